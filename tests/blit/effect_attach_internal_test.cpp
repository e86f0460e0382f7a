// Effect objects attached to a surface implementation that hands out handles like a driver:
// announcements of parameter changes, detaching once, and copies that do not take the attachment.
#include <gtest/gtest.h>

#include <vector>

#include "blit/effect_parameter_array.h"
#include "blit_recording.h"
#include "orvane/effects.h"

namespace {

using namespace blit_test;

// Gives attached effects handle 42 and never clears it itself: the effect must.
class ShaderSurface : public TestSurface<ShaderSurface> {
public:
    std::vector<CEffectEx*> attached, detached;
    // Holds two kinds of entry in order of arrival: parameter indices from change announcements,
    // and detach notes of -1000 minus the type of parameter 0, which cannot be mistaken for an
    // index.
    std::vector<int> changed;
    std::vector<int> surfaceValues;
    void AttachEffect(CEffectEx* effect) override {
        attached.push_back(effect);
        effect->handle = 42;
    }
    void DetachEffect(CEffectEx* effect) override {
        detached.push_back(effect);
        // The parameters are still there while the implementation lets go.
        if (effect->parameters) changed.push_back(-1000 - effect->parameters[0].type);
    }
    void EffectParameterChanged(CEffectEx*, int index) override { changed.push_back(index); }
    int SetEffectSurface(CEffectEx*, int a, int b) override {
        surfaceValues = {a, b};
        // The sum lets a test see that the implementation's own result reaches the caller.
        return a + b;
    }
};

// The literal's implicit terminator ends the last name.
const char kNames[] = "a\0b\0c";
const uint8_t kTypes[] = {EFFECT_PARAM_INT, EFFECT_PARAM_FLOAT, EFFECT_PARAM_TEXTURE};

class EffectAttachment : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture gives up ownership here and keeps a plain pointer, valid for as long as
        // surface holds the implementation.
        shader = MakeSurface<ShaderSurface>(32, 4, 4).release();
        cSurfaceObject::SetImplementation(&surface, shader);
    }
    // The fixture outlives the test body, so effects local to a test can still reach the
    // implementation when their destructors detach them.
    cSurfaceObject surface;
    ShaderSurface* shader = nullptr;  // owned by surface
};

TEST_F(EffectAttachment, AttachAnnouncesChangesAndDetachesOnce) {
    {
        // The inner scope makes the destructor run before the checks that follow it.
        CEffectEx e;
        ASSERT_EQ(e.Initialize(1, 0, 0, 3, kNames, kTypes), 1);
        EXPECT_EQ(e.Attach(nullptr), 0) << "a null surface leaves it unattached";
        EXPECT_EQ(e.Attach(&surface), 1);
        EXPECT_EQ(e.GetHandle(), 42);
        EXPECT_EQ(e.attachedTo, shader);
        EXPECT_EQ(e.Attach(&surface), 1) << "already attached";
        // The second Attach reported success without calling the implementation again.
        EXPECT_EQ(shader->attached.size(), 1u);

        e.SetParameterInt(0, 5);
        e.SetParameterFloat(1, 2.0f);
        e.SetParameterTexture(2, 7);  // not announced
        e.SetParameterInt(2, 7);      // not stored
        e.SetParameterInt(-2, 7);     // extraValue is no parameter
        e.SetParameterInt(3, 7);      // out of range
        // Of the six writes, only the two that stored an integer or float in a matching record
        // were announced.
        EXPECT_EQ(shader->changed, (std::vector<int>{0, 1}));
        EXPECT_EQ(e.SetSurfaceParameter(&surface, 3, 4), 7);
        EXPECT_EQ(shader->surfaceValues, (std::vector<int>{3, 4}));
        EXPECT_EQ(e.SetSurfaceParameter(nullptr, 3, 4), 0);

        // Detaching adds one note to changed, taking it from two entries to three, so the write
        // after it must add none.
        e.Detach();
        EXPECT_EQ(shader->detached.size(), 1u);
        EXPECT_EQ(e.GetHandle(), 0);
        EXPECT_EQ(e.attachedTo, nullptr);
        e.SetParameterInt(0, 6);
        EXPECT_EQ(shader->changed.size(), 3u) << "one detach note; nothing announced after detaching";
        ASSERT_EQ(e.Attach(&surface), 1) << "can attach again";
    }
    EXPECT_EQ(shader->detached.size(), 2u) << "the destructor detaches what is attached";
    EXPECT_EQ(shader->changed.back(), -1000 - EFFECT_PARAM_INT) << "before the parameters are freed";
}

TEST_F(EffectAttachment, CopiesShareParametersButNotTheAttachment) {
    CEffectEx original;
    ASSERT_EQ(original.Initialize(1, 0, 0, 3, kNames, kTypes), 1);
    ASSERT_EQ(original.Attach(&surface), 1);
    EffectParameter* shared = original.parameters;
    {
        CEffectEx copy(original);
        EXPECT_EQ(copy.GetHandle(), 0);
        EXPECT_EQ(copy.attachedTo, nullptr);
        EXPECT_EQ(copy.parameters, shared);
        EXPECT_EQ(orv::ParameterArrayHolders(shared), 2);
        copy.SetParameterInt(0, 11);
        EXPECT_EQ(original.GetParameterInt(0), 11);
        EXPECT_TRUE(shader->changed.empty()) << "the copy is not attached";
    }
    EXPECT_TRUE(shader->detached.empty()) << "destroying a copy detaches nothing";
    EXPECT_EQ(orv::ParameterArrayHolders(shared), 1);

    // Becoming a copy of another ends the attachment of the object assigned to.
    CEffectEx other;
    ASSERT_EQ(other.Initialize(2, 0, 0, 1, nullptr, nullptr), 1);
    // The first array had original as its one remaining holder, so shared must not be read after
    // this assignment.
    original = other;
    EXPECT_EQ(shader->detached.size(), 1u);
    EXPECT_EQ(original.GetHandle(), 0);
    EXPECT_EQ(original.parameters, other.parameters);
    EXPECT_EQ(orv::ParameterArrayHolders(other.parameters), 2);
}

TEST_F(EffectAttachment, InitializeLetsGoOfTheEarlierArray) {
    CEffectEx e;
    ASSERT_EQ(e.Initialize(1, 0, 0, 3, kNames, kTypes), 1);
    // The extra holder keeps the first array alive, so its count can still be read below and its
    // address cannot be reused for the new array.
    CEffectEx keeper(e);
    EffectParameter* first = e.parameters;
    ASSERT_EQ(e.Initialize(1, 0, 0, 2, nullptr, nullptr), 1);
    EXPECT_NE(e.parameters, first);
    EXPECT_EQ(orv::ParameterArrayHolders(first), 1) << "the copy still holds the first array";
    EXPECT_EQ(keeper.GetParameterType(2), EFFECT_PARAM_TEXTURE);
    // A count of zero leaves no array at all, not an empty one.
    ASSERT_EQ(e.Initialize(1, 0, 0, 0, nullptr, nullptr), 1);
    EXPECT_EQ(e.parameters, nullptr);
    EXPECT_EQ(e.GetParameterCount(), 0);
}

// The count is a public 16-bit field: reads never go past the records that were allocated.
TEST_F(EffectAttachment, IndicesAreCheckedAgainstTheAllocatedRecords) {
    CEffectEx e;
    ASSERT_EQ(e.Initialize(1, 0, 0, 2, nullptr, nullptr), 1);
    // The field now claims 1000 parameters while two records exist, so index 500 passes a check
    // against the field alone.
    e.parameterCount = 1000;
    EXPECT_EQ(e.GetParameterInt(500), 0);
    e.SetParameterInt(500, 1);
    // The true count is back before the effect is destroyed.
    e.parameterCount = 2;
    CEffectEx wide;
    ASSERT_EQ(wide.Initialize(1, 0, 0, 70000, nullptr, nullptr), 1);
    // The count wraps to 70000 - 65536 = 4464 in 16 bits, so 4463 is the highest index that lies
    // within both the field and the array.
    EXPECT_EQ(wide.GetParameterCount(), static_cast<int16_t>(70000));
    wide.SetParameterInt(4463, 3);
    EXPECT_EQ(wide.GetParameterInt(4463), 3);
}

}  // namespace
