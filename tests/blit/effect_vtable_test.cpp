// The effect object's virtual table is an interface: its order is fixed, and under Windows the
// exported table is the one live objects use.
#include <gtest/gtest.h>

#include "vtable_slot.h"

#include <cstring>

#include "orvane/effects.h"
#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

using orv_test::SlotOf;

TEST(EffectVtable, OrderIsFixed) {
    EXPECT_EQ(SlotOf(&CEffectEx::DeletingDestructor), 0);
    EXPECT_EQ(SlotOf(&CEffectEx::Initialize), 1);
    EXPECT_EQ(SlotOf(&CEffectEx::GetHandle), 3);
    EXPECT_EQ(SlotOf(&CEffectEx::FindParameter), 7);
    EXPECT_EQ(SlotOf(&CEffectEx::GetRGBA), 8);
    EXPECT_EQ(SlotOf(&CEffectEx::GetParameterTexture), 13);
    EXPECT_EQ(SlotOf(&CEffectEx::SetFlags), 15);
    EXPECT_EQ(SlotOf(&CEffectEx::SetParameterTexture), 18);
    EXPECT_EQ(SlotOf(&CEffectEx::GetUserValue), ORVANE_EFFECT_VIRTUAL_COUNT - 1);
}

#if defined(_WIN32)
TEST(EffectVtable, ExportedTableIsWhatLiveObjectsUse) {
    CEffectEx onStack;
    CEffectEx* onHeap = CreateEffect();
    ASSERT_NE(onHeap, nullptr);
    for (CEffectEx* e : {&onStack, onHeap}) EXPECT_EQ(*reinterpret_cast<void* const* const*>(e), &_vtbl_CEffectEx[0]);
    DeleteEffect(onHeap);
    // Bodies exported at their own ordinals sit in their slots.
    HMODULE dll = GetModuleHandleA("Orvane.dll");
    struct {
        int ordinal, slot;
    } bodies[] = {{913, 1}, {859, 2}, {929, 4}, {465, 8}, {518, 9}, {985, 10}, {725, 14}, {1007, 18}, {976, 20}};
    for (auto b : bodies)
        EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(dll, MAKEINTRESOURCEA(b.ordinal))), _vtbl_CEffectEx[b.slot])
            << b.ordinal;
}
#endif

}  // namespace
