// Blits with DIB sections (rows bottom-up) on either side go through the general blit; a
// device-only destination is refused by it.
#include <gtest/gtest.h>
#include <windows.h>

#include "blit_test_images.h"

namespace {

using blit_images::Exact;
using blit_images::Image;

const OrvColour kBackground = ORV_RGB(24, 40, 56);

TEST(BlitDibSection, MemoryAndDibSectionsBlitBothWaysWithClipping) {
    struct Way {
        const char* what;
        int sourceType, destinationType;
    } ways[] = {{"memory to DIB section", 0, 3}, {"DIB section to memory", 3, 0}, {"DIB section to DIB section", 3, 3}};
    for (int depth : {16, 24, 32}) {
        for (const Way& w : ways) {
            SCOPED_TRACE(testing::Message() << w.what << ", depth " << depth);
            Image source(depth, 5, 3, 0, w.sourceType), destination(depth, 7, 5, kBackground, w.destinationType);
            ASSERT_EQ(source->GetType(), w.sourceType == 3 ? SURFACE_TYPE_DIBSECTION : SURFACE_TYPE_MEMORY);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 5; ++x) source.s.SetPixel(x, y, Exact(x, y));
            destination.s.SetClipRect(1, 1, 5, 3);
            // From source (-1, 0): the block lands one pixel right of (0, 1); the source and the
            // clip rectangle both end at x 6, the source at y 4.
            ASSERT_EQ(source.s.Blit(&destination.s, 0, 1, -1, 0, 9, 9, BLIT_OPAQUE, 0, 0, 0), 1);
            destination.s.ResetClipRect();
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 7; ++x) {
                    int sx = x - 1, sy = y - 1;
                    bool drawn = x >= 1 && x < 6 && y >= 1 && y < 4 && sx < 5 && sy < 3;
                    EXPECT_EQ(destination.At(x, y), drawn ? Exact(sx, sy) : kBackground) << x << "," << y;
                }
        }
    }
}

TEST(BlitDibSection, DeviceOnlyDestinationsAreRefusedByTheGeneralBlit) {
    Image source(32, 2, 2);
    cSurfaceObject screen;
    ASSERT_NE(screen.CreateFromDC(nullptr), nullptr);
    ASSERT_TRUE(screen.implementation->IsDeviceOnly());
    EXPECT_EQ(source->Blit(screen.implementation, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0), 0);
    EXPECT_EQ(source.s.BlitMix(&screen, 0, 0, 0, 0, 2, 2, 0, nullptr, 0), 0);
}

}  // namespace
