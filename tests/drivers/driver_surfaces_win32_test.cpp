// The stand-in driver loaded as both ortkd3d9.dll and ortkd3d8.dll: its prototypes are found,
// surfaces made from them are driver objects used through the shared virtual table, tiny ones
// are made as DIB sections, and unloading lets the next request load the driver again.
#include <cstring>

#include "driver_scenario.h"

namespace {

using namespace scenario;

class GoodDriver : public ::testing::Test {
protected:
    void SetUp() override { RequireDriverFiles(true, true); }

    static cSurfaceObject* DriverPrototype(int kind, int driverCode) {
        Lookup l = Find(32, kind, driverCode);
        return l.prototype;
    }
};

TEST_F(GoodDriver, EachKindComesFromTheDriverOfItsCode) {
    ExpectLookups({
        {32, 4, 5, Entry::Driver, 32, 1},
        {32, 5, 5, Entry::Driver, 32, 1},
        {32, 6, 5, Entry::Driver, 32, 1},
        {32, 7, 5, Entry::Driver, 32, 1},
        {32, 4, 6, Entry::Driver, 32, 1},
        {32, 5, 6, Entry::Driver, 32, 1},
        {32, 6, 6, Entry::Driver, 32, 1},
        {32, 7, 6, Entry::Driver, 32, 1},
        // The driver's own depth is used: a request for another depth gets it with result 0.
        {24, 4, 5, Entry::Driver, 32, 0},
        {8, 6, 6, Entry::Driver, 32, 0},
        {32, 1, 5, Entry::DibSection, 32, 1},
        {16, 2, 6, Entry::DibSection, 16, 1},
    });
    for (int code : {5, 6}) {
        for (int kind = 4; kind <= 7; ++kind) {
            cSurfaceObject* p = DriverPrototype(kind, code);
            EXPECT_EQ(p->GetSurfaceKind(), kind);
            EXPECT_EQ(p->GetDriverCode(), code);
        }
    }
    EXPECT_EQ(DriverCount(kDriver9, "inits"), 1);
    EXPECT_EQ(DriverCount(kDriver8, "inits"), 1);
}

TEST_F(GoodDriver, SurfacesAreDriverObjectsUsedThroughTheVirtualTable) {
    int before = DriverLiveObjects(kDriver9);
    {
        cSurfaceObject s;
        ASSERT_NE(s.Create(9, 9, DriverPrototype(4, 5)), nullptr);
        EXPECT_EQ(DriverLiveObjects(kDriver9), before + 1);
        EXPECT_EQ(s.implementation->GetType(), 9);
        EXPECT_EQ(s.GetSurfaceKind(), 4);
        EXPECT_EQ(s.GetDriverCode(), 5);
        EXPECT_EQ(s.GetDepth(), 32);
        EXPECT_EQ(s.GetRowStep(), 36);
        EXPECT_TRUE(s.IsValid());

        // Lock, SetPixel and GetPixel are the library's base bodies, reached through the driver's table.
        uint8_t* rows = s.Lock();
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(rows) % 8, 0u);
        for (int y = 0; y < 9; ++y) std::memset(rows + y * 36, 0, 36);
        s.SetOrigin(3, 2);
        s.SetPixel(11, 10, ORV_RGB(0x12, 0x34, 0x56));  // pixel (8, 8)
        const uint8_t* stored = rows + 8 * 36 + 8 * 4;
        EXPECT_EQ(stored[0], 0x56);
        EXPECT_EQ(stored[1], 0x34);
        EXPECT_EQ(stored[2], 0x12);
        OrvColour c = 0;
        EXPECT_TRUE(s.GetPixel(11, 10, &c));
        EXPECT_EQ(c, ORV_RGB(0x12, 0x34, 0x56));
        EXPECT_FALSE(s.GetPixel(12, 10, &c)) << "outside the clip rectangle";
        s.SetClipRect(3, 2, 4, 4);
        int x, y, w, h;
        s.GetClipRect(&x, &y, &w, &h);
        EXPECT_EQ(x, 3);
        EXPECT_EQ(w, 4);
        s.Unlock(rows);

        // The alpha channel is the library's; the driver's destructor frees it through the base destructor.
        ASSERT_NE(s.CreateAlphaChannel(), nullptr);
        s.SetTransparentColour(ORV_RGB(1, 2, 3));
        EXPECT_EQ(s.GetTransparentPixel(), 0x00010203u);
    }
    EXPECT_EQ(DriverLiveObjects(kDriver9), before) << "released through the driver's deleting destructor";

    // Every kind of both drivers makes surfaces of its own type.
    for (int code : {5, 6}) {
        for (int kind = 4; kind <= 7; ++kind) {
            cSurfaceObject s;
            ASSERT_NE(s.Create(16, 12, DriverPrototype(kind, code)), nullptr);
            EXPECT_EQ(s.implementation->GetType(), (code == 5 ? 9 : 13) + kind - 4);
            s.SetPixel(15, 11, 0x00ABCDEF);
            EXPECT_EQ(s.GetPixelFast(15, 11), 0x00ABCDEFu);
        }
    }
}

TEST_F(GoodDriver, TinySurfacesAreMadeAsDibSections) {
    struct Case {
        int kind, code, width, height, type;
    } cases[] = {
        {4, 5, 4, 4, SURFACE_TYPE_DIBSECTION},
        {4, 5, 8, 8, SURFACE_TYPE_DIBSECTION},
        {4, 5, 0, 0, SURFACE_TYPE_DIBSECTION},
        {4, 5, 9, 9, 9},
        {4, 5, 9, 1, 9},
        {4, 5, 1, 9, 9},
        {4, 6, 4, 4, SURFACE_TYPE_DIBSECTION},
        {4, 6, 9, 2, 13},
        // Kind 5 stays with the driver when made from that driver's own kind-5 entry.
        {5, 5, 4, 4, 10},
        {5, 6, 4, 4, 14},
        // Kinds 6 and 7 are never substituted.
        {6, 5, 2, 2, 11},
        {7, 6, 1, 1, 16},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("kind " + std::to_string(k.kind) + " code " + std::to_string(k.code) + " " +
                     std::to_string(k.width) + "x" + std::to_string(k.height));
        cSurfaceObject s;
        ASSERT_NE(s.Create(k.width, k.height, DriverPrototype(k.kind, k.code)), nullptr);
        EXPECT_EQ(s.implementation->GetType(), k.type);
        EXPECT_EQ(s.GetDepth(), 32);
    }

    // A kind-5 driver surface that is not the registry entry, used as a prototype, is substituted.
    for (int code : {5, 6}) {
        cSurfaceObject kind5;
        ASSERT_NE(kind5.Create(9, 9, DriverPrototype(5, code)), nullptr);
        cSurfaceObject tiny, large;
        ASSERT_NE(tiny.Create(4, 4, &kind5), nullptr);
        EXPECT_EQ(tiny.implementation->GetType(), SURFACE_TYPE_DIBSECTION) << code;
        ASSERT_NE(large.Create(9, 4, &kind5), nullptr);
        EXPECT_EQ(large.implementation->GetType(), code == 5 ? 10 : 14);
    }
}

TEST_F(GoodDriver, UnloadingLetsALaterRequestLoadTheDriverAgain) {
    ExpectLookups({{32, 4, 5, Entry::Driver, 32, 1}, {32, 4, 6, Entry::Driver, 32, 1}});
    int loads9 = DriverCount(kDriver9, "loads"), loads8 = DriverCount(kDriver8, "loads");
    ASSERT_TRUE(DriverLoaded(kDriver9));

    cSurfaceObject::UnloadSurfaceDrivers();
    EXPECT_FALSE(DriverLoaded(kDriver9));
    EXPECT_FALSE(DriverLoaded(kDriver8));

    ExpectLookups({{32, 4, 5, Entry::Driver, 32, 1}});
    EXPECT_TRUE(DriverLoaded(kDriver9));
    EXPECT_FALSE(DriverLoaded(kDriver8)) << "only the driver asked for is loaded";
    EXPECT_EQ(DriverCount(kDriver9, "loads"), loads9 + 1);
    EXPECT_EQ(DriverCount(kDriver8, "loads"), loads8);
    EXPECT_EQ(DriverLiveObjects(kDriver9), 4) << "a fresh module with its four prototypes";

    cSurfaceObject s;
    ASSERT_NE(s.Create(10, 10, Find(32, 6, 5).prototype), nullptr);
    EXPECT_EQ(s.implementation->GetType(), 11);
}

}  // namespace
