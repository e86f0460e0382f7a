// The library started on a screen of a given depth (an X server of its own, started by
// run_on_screen.sh, which names its depth in ORVANE_SCREEN_DEPTH): what it measured and saved at
// load, and that surfaces of every prototype depth work there.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "orvane/surface.h"

namespace {

// Bits per pixel that Windows reports for the X screen's depth: Wine shows 24-bit X screens as
// 32 bits per pixel.
int ExpectedBits() {
    const char* depth = std::getenv("ORVANE_SCREEN_DEPTH");
    int d = depth ? std::atoi(depth) : 0;
    return d == 24 ? 32 : d;
}

int ScreenCaps(int index) {
    HDC screen = GetDC(nullptr);
    int value = GetDeviceCaps(screen, index);
    ReleaseDC(nullptr, screen);
    return value;
}

// What of a colour a depth keeps; GDI and the library fill the dropped low bits differently.
OrvColour Kept(int depth, OrvColour c) {
    c &= 0xFFFFFF;
    if (depth == 15) return c & 0xF8F8F8;
    if (depth == 16) return c & 0xF8FCF8;
    return c;
}

// A colour as a bitmap compatible with the screen shows it, read with GetPixel.
OrvColour ShownOnScreen(OrvColour colour) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 1, 1);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    SetPixelV(memory, 0, 0, colour);
    OrvColour shown = ::GetPixel(memory, 0, 0);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shown;
}

class ScreenDepth : public ::testing::Test {
protected:
    int bits = 0;
    void SetUp() override {
        bits = ExpectedBits();
        ASSERT_NE(bits, 0) << "run through ctest (win32.screen.*), which starts the X server of the wanted depth";
        ASSERT_EQ(ScreenCaps(BITSPIXEL) * ScreenCaps(PLANES), bits) << "the X server is not of the wanted depth";
    }
};

// Runs first: nothing may have asked for a system colour before.
TEST_F(ScreenDepth, TheLoadSavedWhatAPaletteScreenNeeds) {
    const bool paletteScreen = (ScreenCaps(RASTERCAPS) & RC_PALETTE) != 0;
    EXPECT_EQ(paletteScreen, bits <= 8);
    EXPECT_EQ(SystemColourCacheFilled != 0, paletteScreen) << "only palette screens fill the cache at load";

    if (paletteScreen) {
        for (int i = 0; i < 29; ++i) {
            if (i == 25) continue;
            EXPECT_EQ(SystemColourCache[i], GetSysColor(i)) << i;
        }
        // The default palette takes the screen's twenty static colours, flags cleared.
        PALETTEENTRY system[256];
        HDC screen = GetDC(nullptr);
        ASSERT_EQ(GetSystemPaletteEntries(screen, 0, 256, system), 256u);
        ReleaseDC(nullptr, screen);
        PaletteObject* defaults = GetDefaultPaletteObject();
        ASSERT_NE(defaults, nullptr);
        for (int i : {0, 1, 7, 9, 246, 250, 255}) {
            EXPECT_EQ(defaults->entries[i].peRed, system[i].peRed) << i;
            EXPECT_EQ(defaults->entries[i].peGreen, system[i].peGreen) << i;
            EXPECT_EQ(defaults->entries[i].peBlue, system[i].peBlue) << i;
            EXPECT_EQ(defaults->entries[i].peFlags, 0) << i;
        }
        ReleasePalette(defaults);
        return;
    }

    // Without a palette the cache is filled on first use; 15- and 16-bit screens keep the colours
    // as a bitmap of the screen's format shows them.
    (void)GetSystemColour(COLOR_WINDOW);
    ASSERT_TRUE(SystemColourCacheFilled);
    int differing = 0;
    for (int i = 0; i < 29; ++i) {
        if (i == 25) continue;
        EXPECT_EQ(SystemColourCache[i], ShownOnScreen(GetSysColor(i))) << i;
        differing += SystemColourCache[i] != GetSysColor(i);
    }
    if (bits == 16) {
        EXPECT_GT(differing, 0) << "no colour was read back from the screen";
    }
}

TEST_F(ScreenDepth, SurfacesOfEveryPrototypeDepthWork) {
    for (int depth : {8, 15, 16, 24, 32}) {
        for (int type : {0, 2, 3}) {
            SCOPED_TRACE("depth " + std::to_string(depth) + " type " + std::to_string(type));
            cSurfaceObject* prototype = nullptr;
            EXPECT_TRUE(cSurfaceObject::GetSurfacePrototype(&prototype, depth, type, 0));
            cSurfaceObject s;
            ASSERT_NE(s.Create(37, 5, prototype), nullptr);
            const OrvColour colour = depth == 8 ? s.GetPaletteColour(100) : 0x0040C080;
            s.SetPixel(36, 4, colour);
            OrvColour c = 0;
            ASSERT_TRUE(s.GetPixel(36, 4, &c));
            EXPECT_EQ(c & 0xFFFFFF, Kept(depth, colour));
            if (type == 0) continue;
            // The bitmap kinds are shared with GDI on this screen too.
            HDC dc = s.implementation->GetDC();
            ASSERT_NE(dc, nullptr);
            EXPECT_EQ(Kept(depth, ::GetPixel(dc, 36, 4)), Kept(depth, colour));
            SetPixelV(dc, 0, 0, colour);
            GdiFlush();
            s.implementation->ReleaseDC(dc);
            ASSERT_TRUE(s.GetPixel(0, 0, &c));
            EXPECT_EQ(Kept(depth, c), Kept(depth, colour));
        }
    }
}

TEST_F(ScreenDepth, TheScreenSurfaceHasTheScreensDepth) {
    cSurfaceObject screen;
    ASSERT_NE(screen.CreateFromDC(nullptr), nullptr);
    EXPECT_EQ(screen.GetDepth(), bits <= 8 ? 8 : bits <= 16 ? 16 : bits <= 24 ? 24 : 32);
    EXPECT_EQ(screen.GetWidth(), ScreenCaps(HORZRES));
}

}  // namespace
