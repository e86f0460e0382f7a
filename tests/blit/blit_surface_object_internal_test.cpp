// The surface object's blits: how logical coordinates reach the implementation, and the driver
// paths of the whole-surface copy and the fractional blit.
#include <gtest/gtest.h>

#include <cstring>

#include "blit_recording.h"

namespace {

using namespace blit_test;

OrvColour ORVANE_CDECL KeepDestination(OrvColour d, OrvColour, uint32_t) { return d; }

int SeenNeighbourhoods = 0;
OrvColour SeenSourceCentre = 0;
OrvColour ORVANE_CDECL CountNeighbourhood(const OrvColour* d, const OrvColour* s, uint32_t) {
    if (SeenNeighbourhoods++ == 0) SeenSourceCentre = s[4];
    return d[4];
}

int Bits(float f) {
    int b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// A 10 x 8 source object with origin (3, 4) and a 12 x 10 destination object with origin (10, 20):
// logical source (x, y) is pixel (x - 3, y - 4), logical destination (x, y) pixel (x - 10, y - 20).
class SurfaceObjectBlit : public ::testing::Test {
protected:
    void SetUp() override {
        Calls().clear();
        cSurfaceObject::SetImplementation(&source, MakeSurface(32, 10, 8).release());
        cSurfaceObject::SetImplementation(&destination, MakeSurface(32, 12, 10).release());
        source.SetOrigin(3, 4);
        destination.SetOrigin(10, 20);
    }
    void ExpectOneCall(int entry, int dx, int dy, int sx, int sy, int w, int h, const char* what) {
        ASSERT_EQ(Calls().size(), 1u) << what;
        const KernelCall& c = Calls()[0];
        EXPECT_EQ(c.entry, entry) << what;
        EXPECT_TRUE(c.destX == dx && c.destY == dy && c.srcX == sx && c.srcY == sy && c.width == w && c.height == h)
            << what << ": " << c.destX << "," << c.destY << " from " << c.srcX << "," << c.srcY << " " << c.width << "x"
            << c.height;
        Calls().clear();
    }
    cSurfaceObject source, destination;
};

TEST_F(SurfaceObjectBlit, BlockBlitTranslatesBothPositions) {
    EXPECT_EQ(source.Blit(&destination, 12, 21, 5, 6, 2, 2, 1, 0, 0, 0), 1);
    ExpectOneCall(3, 2, 1, 2, 2, 2, 2, "block");
    EXPECT_EQ(source.Blit(nullptr, 12, 21, 5, 6, 2, 2, 1, 0, 0, 0), 0);
}

// The whole-surface form asks for the block at source pixel (-3, -4) of the source's size;
// clipping keeps the part that lies on the source and moves the destination along.
TEST_F(SurfaceObjectBlit, WholeSurfaceBlitStartsAtLogicalZeroOfTheSource) {
    EXPECT_EQ(source.Blit(&destination, 12, 21, 0, 0, 0, 0), 1);
    ExpectOneCall(5, 5, 5, 0, 0, 7, 4, "whole surface");
    EXPECT_EQ(source.Blit(nullptr, 12, 21, 0, 0, 0, 0), 0);
}

TEST_F(SurfaceObjectBlit, PlainCopyGoesToLogicalZeroWithTheAlphaPlane) {
    destination.SetOrigin(-2, -1);
    ASSERT_NE(source.CreateAlphaChannel(), nullptr);
    EXPECT_EQ(source.Blit(&destination), 1);
    ExpectOneCall(5, 2, 1, 0, 0, 10, 8, "plain copy");
    EXPECT_TRUE(destination.HasAlphaChannel()) << "copying the alpha plane creates the destination's";
    EXPECT_EQ(source.Blit(static_cast<cSurfaceObject*>(nullptr)), 0);

    // Public kinds 6 and 7 (driver types 11, 12, 15, 16) copy the implementation themselves.
    for (int type : {11, 12, 15, 16}) {
        cSurfaceObject driver;
        Owned<DriverSurface> made = MakeSurface<DriverSurface>(32, 4, 4);
        made->type = type;
        DriverSurface* raw = made.release();
        cSurfaceObject::SetImplementation(&driver, raw);
        EXPECT_EQ(source.Blit(&driver), 1) << type;
        EXPECT_EQ(raw->copiedFrom, source.implementation) << type;
        EXPECT_TRUE(raw->blitArguments.empty()) << type;
    }
    EXPECT_TRUE(Calls().empty());
}

TEST_F(SurfaceObjectBlit, MixingBlitsTranslateExceptTheWholeSurfaceForm) {
    EXPECT_EQ(source.BlitMix(&destination, 12, 21, 5, 6, 2, 2, 1, KeepDestination, 77), 1);
    ExpectOneCall(7, 2, 1, 2, 2, 2, 2, "block mix");
    EXPECT_EQ(source.BlitMix(&destination, KeepDestination, 77, 0), 1);
    ExpectOneCall(8, 0, 0, 0, 0, 10, 8, "whole-surface mix at pixel (0, 0)");
    EXPECT_EQ(source.BlitMix(nullptr, KeepDestination, 77, 0), 0);
    EXPECT_EQ(source.BlitMix(nullptr, 12, 21, 5, 6, 2, 2, 1, KeepDestination, 77), 0);
}

TEST_F(SurfaceObjectBlit, NeighbourhoodBlitUsesTheCentreAsMargins) {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) source.implementation->SetPixel(x, y, ORV_RGB(x, y, 1));
    SeenNeighbourhoods = 0;
    EXPECT_EQ(source.BlitCallback(&destination, 12, 21, 5, 6, 2, 2, 3, 3, 1, 1, CountNeighbourhood, 0), 1);
    EXPECT_EQ(SeenNeighbourhoods, (2 + 2) * (2 + 2)) << "the block and a border of one";
    // The first output is at (-1, -1) of the block: the source around pixel (2 - 1, 2 - 1).
    EXPECT_EQ(SeenSourceCentre, ORV_RGB(1, 1, 1));
    EXPECT_EQ(source.BlitCallback(nullptr, 12, 21, 5, 6, 2, 2, 3, 3, 1, 1, CountNeighbourhood, 0), 0);
}

TEST_F(SurfaceObjectBlit, FractionalBlitReachesTheDriverWithTranslatedValues) {
    cSurfaceObject driver;
    DriverSurface* raw = MakeSurface<DriverSurface>(32, 4, 4).release();
    cSurfaceObject::SetImplementation(&driver, raw);
    driver.SetOrigin(10, 20);
    raw->driverResult = 1;
    EXPECT_EQ(source.BlitEx(&driver, 12.5f, 21.25f, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111), 1);
    // Source first, the floats as their bits, the third and fourth of the twelve values moved
    // by the source origin.
    std::vector<int> expected = {static_cast<int>(reinterpret_cast<intptr_t>(source.implementation)),
                                 Bits(2.5f),
                                 Bits(1.25f),
                                 100,
                                 101,
                                 99,
                                 99,
                                 104,
                                 105,
                                 106,
                                 107,
                                 108,
                                 109,
                                 110,
                                 111};
    EXPECT_EQ(raw->blitExArguments, expected);
    raw->driverResult = 0;
    EXPECT_EQ(source.BlitEx(&driver, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(source.BlitEx(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
    // The library's own surfaces carry no fractional blit.
    EXPECT_EQ(source.BlitEx(&destination, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 0);
}

}  // namespace
