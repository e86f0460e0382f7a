// Effect objects through the exported interface: initial state, the parameter table, typed
// reads and writes, flags, and copies that share the parameters.
#include <gtest/gtest.h>

#include <cstdint>

#include "orvane/effects.h"

namespace {

// Names one after the other, each zero-terminated.
const char kNames[] = "alpha\0Colour\0tex\0count";
// Types pair with the names by position, so "tex" is index 2 and the one texture.
const uint8_t kTypes[] = {EFFECT_PARAM_FLOAT, EFFECT_PARAM_COLOUR, EFFECT_PARAM_TEXTURE, EFFECT_PARAM_INT};

TEST(EffectObject, StartsOpaqueAndEmpty) {
    CEffectEx e;
    EXPECT_EQ(e.GetRGBA(), 0xFFFFFFFFu);
    EXPECT_EQ(e.GetFlags(), 0u);
    EXPECT_EQ(e.GetHandle(), 0);
    EXPECT_EQ(e.GetUserValue(), 0);
    EXPECT_EQ(e.GetShortValue(), 0);
    EXPECT_EQ(e.GetParameterCount(), 0);
    EXPECT_EQ(e.GetParameterType(0), 0);
    EXPECT_EQ(e.GetParameterInt(0), 0);
    // With no name table the search fails with -1 and does not read through a null pointer.
    EXPECT_EQ(e.FindParameter("alpha"), -1);
    EXPECT_EQ(e.effectId, 0);
    EXPECT_EQ(e.parameters, nullptr);
    EXPECT_EQ(e.attachedTo, nullptr);

    // A heap effect from CreateEffect is given back through DeleteEffect, which also accepts null.
    CEffectEx* made = CreateEffect();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetRGBA(), 0xFFFFFFFFu);
    EXPECT_EQ(made->GetParameterInt(-2), 0) << "a heap effect starts with extraValue 0";
    DeleteEffect(made);
    DeleteEffect(nullptr);
}

TEST(EffectObject, InitializeDescribesTheParameters) {
    CEffectEx e;
    EXPECT_EQ(e.Initialize(42, 7, 0x00000005u, 4, kNames, kTypes), 1);
    EXPECT_EQ(e.effectId, 42);
    EXPECT_EQ(e.GetUserValue(), 7);
    EXPECT_EQ(e.GetParameterCount(), 4);
    // The caller passed 5; Initialize added 0x10000000 because one of the types is a texture.
    EXPECT_EQ(e.GetFlags(), 0x10000005u) << "a texture parameter sets bit 28";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(e.GetParameterType(i), kTypes[i]) << i;
    // Index 4 is one past the last record. Type queries outside the table answer 0 on either side.
    EXPECT_EQ(e.GetParameterType(4), 0);
    EXPECT_EQ(e.GetParameterType(-1), 0);

    // Lookups ignore case but need the whole name: "alph" is too short and "alphas" too long to
    // match "alpha".
    struct Case {
        const char* name;
        int index;
    } lookups[] = {{"alpha", 0}, {"ALPHA", 0}, {"colour", 1},  {"COLOUR", 1}, {"Tex", 2},
                   {"count", 3}, {"alph", -1}, {"alphas", -1}, {"", -1}};
    for (const Case& k : lookups) EXPECT_EQ(e.FindParameter(k.name), k.index) << k.name;
    EXPECT_EQ(e.FindParameter(nullptr), -1);

    // Without types every record is an integer; without names nothing is found.
    CEffectEx plain;
    EXPECT_EQ(plain.Initialize(1, 2, 0, 2, nullptr, nullptr), 1);
    EXPECT_EQ(plain.GetParameterType(1), EFFECT_PARAM_INT);
    EXPECT_EQ(plain.FindParameter("alpha"), -1);
    // Without a texture among the parameters, bit 28 stays clear.
    EXPECT_EQ(plain.GetFlags(), 0u);
}

TEST(EffectObject, TypedReadsAndWrites) {
    CEffectEx e;
    ASSERT_EQ(e.Initialize(1, 0, 0, 4, kNames, kTypes), 1);
    // Float parameter 0.
    e.SetParameterInt(0, 7);
    // The integer was converted when it was written, so the record holds 7.0 and not the bit
    // pattern of 7.
    EXPECT_EQ(e.GetParameterFloat(0), 7.0f);
    EXPECT_EQ(e.GetParameterInt(0), 7);
    e.SetParameterFloat(0, 2.75f);
    EXPECT_EQ(e.GetParameterFloat(0), 2.75f);
    EXPECT_EQ(e.GetParameterInt(0), 2) << "truncated";
    e.SetParameterFloat(0, -2.75f);
    // Rounding is toward zero, where rounding down would give -3.
    EXPECT_EQ(e.GetParameterInt(0), -2);
    e.SetParameterFloat(0, 3.0e9f);
    // 3.0e9 is above the largest 32-bit integer, 2147483647.
    EXPECT_EQ(e.GetParameterInt(0), INT32_MIN) << "out of range reads as the processor's 0x80000000";
    // Colour parameter 1 holds an integer.
    e.SetParameterInt(1, 0x00FF8040);
    EXPECT_EQ(e.GetParameterInt(1), 0x00FF8040);
    // Here the fraction is lost on writing, since the record holds an integer: -3.9 is stored as
    // -3 and reads back as -3.0. Parameter 0 kept its 2.75 and was cut only when read as an
    // integer.
    e.SetParameterFloat(1, -3.9f);
    EXPECT_EQ(e.GetParameterInt(1), -3);
    EXPECT_EQ(e.GetParameterFloat(1), -3.0f);
    // Texture parameter 2: only the texture calls reach it.
    e.SetParameterTexture(2, 0xABCDu);
    e.SetParameterInt(2, 5);
    e.SetParameterFloat(2, 5.0f);
    // The texture value survives both writes above, and the integer and float reads of it give 0
    // and not a converted handle.
    EXPECT_EQ(e.GetParameterTexture(2), 0xABCDu);
    EXPECT_EQ(e.GetParameterInt(2), 0);
    EXPECT_EQ(e.GetParameterFloat(2), 0.0f);
    e.SetParameterTexture(3, 9);
    EXPECT_EQ(e.GetParameterTexture(3), 0u);
    EXPECT_EQ(e.GetParameterInt(3), 0) << "a texture value never lands in an integer parameter";
    // Out of range: ignored, reads 0; -2 is extraValue for the integer calls only.
    e.SetParameterInt(4, 1);
    e.SetParameterFloat(-1, 1.0f);
    EXPECT_EQ(e.GetParameterInt(4), 0);
    EXPECT_EQ(e.GetParameterFloat(-1), 0.0f);
    // The integer calls treat -2 as a name for extraValue, although no record has that index. The
    // float read of the same index gives 0.
    e.SetParameterInt(-2, 99);
    EXPECT_EQ(e.GetParameterInt(-2), 99);
    EXPECT_EQ(e.extraValue, 99);
    EXPECT_EQ(e.GetParameterFloat(-2), 0.0f);
}

TEST(EffectObject, ColourFlagsAndShortValue) {
    CEffectEx e;
    // The return value is the new colour, not the earlier 0xFFFFFFFF.
    EXPECT_EQ(e.SetRGBA(0x80FFFFFFu), 0x80FFFFFFu);
    EXPECT_EQ(e.GetRGBA(), 0x80FFFFFFu);
    ASSERT_EQ(e.Initialize(1, 0, 0x0000000Fu, 4, kNames, kTypes), 1);
    // The flags go from 0x1000000F to 0x10000000, and the difference between the two, 0x0F, is
    // returned.
    EXPECT_EQ(e.SetFlags(0), 0x0000000Fu) << "the bits that changed";
    EXPECT_EQ(e.GetFlags(), 0x10000000u) << "bit 28 stays";
    // Only the low 28 bits of the argument count, so bits 29 to 31 are neither stored nor reported
    // as changed.
    EXPECT_EQ(e.SetFlags(0xF0000003u), 0x00000003u) << "bits 28-31 are not replaced";
    EXPECT_EQ(e.GetFlags(), 0x10000003u);
    // The argument comes back in full even though only its low 16 bits are stored, so the return
    // value can differ from a later read.
    EXPECT_EQ(e.SetShortValue(0x12345), 0x12345);
    EXPECT_EQ(e.GetShortValue(), 0x2345) << "16 bits are kept";
    EXPECT_EQ(e.SetShortValue(-2), -2);
    EXPECT_EQ(e.GetShortValue(), -2) << "sign-extended";
}

TEST(EffectObject, CopiesShareTheParametersAndAreFreedOnce) {
    CEffectEx* original = CreateEffect();
    ASSERT_NE(original, nullptr);
    ASSERT_EQ(original->Initialize(5, 6, 0, 4, kNames, kTypes), 1);
    original->SetRGBA(0x40FFFFFF);
    {
        CEffectEx copy(*original);
        EXPECT_EQ(copy.parameters, original->parameters);
        EXPECT_EQ(copy.GetRGBA(), 0x40FFFFFFu);
        EXPECT_EQ(copy.effectId, 5);
        EXPECT_EQ(copy.FindParameter("tex"), 2);
        copy.SetParameterInt(3, 1234);
        EXPECT_EQ(original->GetParameterInt(3), 1234) << "changes through a copy are seen by the original";

        CEffectEx assigned;
        // This effect starts with an array of its own, which the assignment below must let go of
        // before it shares the other one.
        ASSERT_EQ(assigned.Initialize(9, 9, 0, 2, nullptr, nullptr), 1);
        assigned = copy;
        EXPECT_EQ(assigned.parameters, original->parameters);
        EXPECT_EQ(assigned.effectId, 5);
        CEffectEx& same = assigned;
        // The reference names the object itself, so this is a self-assignment. It must leave the
        // effect holding the same live array, which the next read confirms.
        assigned = same;
        EXPECT_EQ(assigned.GetParameterInt(3), 1234);
    }
    // Both copies are gone; the original still owns a live array (ASan would see a freed one).
    EXPECT_EQ(original->GetParameterInt(3), 1234);
    // The copy has to be made before the original is deleted, so that the array never runs out of
    // holders.
    CEffectEx survivor(*original);
    DeleteEffect(original);
    EXPECT_EQ(survivor.GetParameterInt(3), 1234) << "the last holder keeps the array alive";
}

// The shared getter bodies at 518, 524 and 527 read the same fields when called by name.
TEST(EffectObject, SharedGetterBodiesReadTheEffectsFields) {
    CEffectEx e;
    ASSERT_EQ(e.Initialize(1, 0x5A5A, 0x0ABC, 0, nullptr, nullptr), 1);
    // The handle is set by hand, without an Attach, and goes back to 0 before the destructor runs.
    e.handle = 0x77;
    // Naming the class in the call selects its own body directly, without virtual dispatch.
    EXPECT_EQ(e.CEffectEx::GetFlags(), 0x0ABCu);
    EXPECT_EQ(e.CEffectEx::GetUserValue(), 0x5A5A);
    EXPECT_EQ(e.CEffectEx::GetHandle(), 0x77);
    e.handle = 0;
}

}  // namespace
