// The implementation interface is shared with separately built drivers: its table order and
// field layout must never move.
#include <gtest/gtest.h>

#include "vtable_slot.h"

#include <cstring>

#include "orvane/surface.h"

namespace {

using orv_test::SlotOf;

// The slots are samples along the table. A virtual function inserted between SetFormat at 13 and
// GetType at 15 would move GetType and every later sample by one.
TEST(SurfaceAbi, VirtualTableOrderIsFixed) {
    EXPECT_EQ(SlotOf(&cSurfaceImplementation::DeletingDestructor), 0);
    EXPECT_EQ(SlotOf(&cSurfaceImplementation::Release), 1);
    EXPECT_EQ(SlotOf(&cSurfaceImplementation::CreateSimilar), 2);
    EXPECT_EQ(SlotOf(&cSurfaceImplementation::SetFormat), 13);
    EXPECT_EQ(SlotOf(&cSurfaceImplementation::GetType), 15);
    EXPECT_EQ(SlotOf(&cSurfaceImplementation::Lock), 20);
    EXPECT_EQ(SlotOf(&cSurfaceImplementation::SetPixel), 29);
    EXPECT_EQ(SlotOf(&cSurfaceImplementation::Blit), 33);
    EXPECT_EQ(SlotOf(&cSurfaceImplementation::GetPalette), 61);
    EXPECT_EQ(SlotOf(&cSurfaceImplementation::BuildCollisionMask), 74);
    EXPECT_EQ(SlotOf(&cSurfaceImplementation::GetSharedInstance), 84);
    EXPECT_EQ(SlotOf(&cSurfaceImplementation::BlitExDriver), 93);
    // Ties the last function to the declared count, so one added at the end needs the count raised
    // as well.
    EXPECT_EQ(SlotOf(&cSurfaceImplementation::OnObjectDestroyed), ORVANE_SURFACE_VIRTUAL_COUNT - 1);
}

TEST(SurfaceAbi, FieldLayoutIsFixed) {
    // Offset 4 leaves room for the table pointer of a 32-bit build, so these numbers hold for
    // 4-byte pointers.
    EXPECT_EQ(offsetof(cSurfaceImplementation, width), 4u);
    EXPECT_EQ(offsetof(cSurfaceImplementation, transparentPixel), 40u);
    EXPECT_EQ(offsetof(cSurfaceImplementation, pixelBase), 52u);
    EXPECT_EQ(offsetof(cSurfaceImplementation, alphaBase), 76u);
    EXPECT_EQ(offsetof(cSurfaceImplementation, routines), 92u);
    // With routines at 92, a size of 96 leaves nothing behind that pointer.
    EXPECT_EQ(sizeof(cSurfaceImplementation), 96u);
    EXPECT_EQ(offsetof(cSurfaceObject, status), 12u);
    EXPECT_EQ(sizeof(cSurfaceObject), 16u);
}

}  // namespace
