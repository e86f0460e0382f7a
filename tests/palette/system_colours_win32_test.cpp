// The cache of the 29 system colours and its two exported data items.
#include <gtest/gtest.h>
#include <windows.h>

#include <climits>

#include "orvane.h"

namespace {

int ScreenBits() {
    HDC screen = GetDC(nullptr);
    const int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    ReleaseDC(nullptr, screen);
    return bits;
}

constexpr OrvColour kPoison = 0x00ABCDEF;

// Empties the cache and marks every slot, so that a refill is visible.
void Poison() {
    SystemColourCacheFilled = FALSE;
    for (OrvColour& c : SystemColourCache) c = kPoison;
}

// A colour as a screen-compatible bitmap shows it.
OrvColour Shown(OrvColour colour) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 1, 1);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    SetPixel(memory, 0, 0, colour);
    const OrvColour shown = GetPixel(memory, 0, 0);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shown;
}

// On 15- and 16-bit screens the cache holds the colours as shown: drawn again, a cached colour
// gives the pixel that the system colour gives. Elsewhere it is exactly GetSysColor's colour.
testing::AssertionResult IsSystemColour(OrvColour cached, int index) {
    const OrvColour c = GetSysColor(index);
    const int bits = ScreenBits();
    const bool ok = (bits == 15 || bits == 16) ? Shown(cached) == Shown(c) : cached == c;
    if (ok) return testing::AssertionSuccess();
    return testing::AssertionFailure() << std::hex << cached << " is not system colour " << std::dec << index << " ("
                                       << std::hex << c << ") on a " << std::dec << bits << "-bit screen";
}

TEST(SystemColours, FirstUseFillsTheCacheForEveryIndex) {
    for (int index : {5, 28, 40}) {
        SCOPED_TRACE(index);
        Poison();
        const OrvColour c = GetSystemColour(index);
        EXPECT_TRUE(SystemColourCacheFilled);
        if (index > 28) {
            EXPECT_EQ(c, GetSysColor(index));
        } else {
            EXPECT_TRUE(IsSystemColour(c, index));
        }
        for (int i = 0; i < 29; ++i) {
            if (i == 25) {
                // Entry 25 is not taken from GetSysColor; a 15- or 16-bit screen still shows it.
                const bool deep = ScreenBits() > 16;
                EXPECT_EQ(deep ? SystemColourCache[i] : Shown(SystemColourCache[i]), deep ? kPoison : Shown(kPoison));
            } else {
                EXPECT_TRUE(IsSystemColour(SystemColourCache[i], i));
            }
        }
    }
    // Later calls answer from the cache.
    SystemColourCache[3] = 0x123456;
    EXPECT_EQ(GetSystemColour(3), 0x123456u);
    EXPECT_EQ(GetSystemColour(40), GetSysColor(40));
}

TEST(SystemColours, NegativeIndicesLeaveTheCacheAlone) {
    Poison();
    EXPECT_EQ(GetSystemColour(-1), GetSysColor(-1));
    EXPECT_EQ(GetSystemColour(INT_MIN), GetSysColor(INT_MIN));
    EXPECT_FALSE(SystemColourCacheFilled);
    EXPECT_EQ(SystemColourCache[0], kPoison);
}

TEST(SystemColours, RefreshOnlyWhenCachedRefillsOnlyAFilledCache) {
    Poison();
    RefreshSystemColoursIfCached();
    EXPECT_FALSE(SystemColourCacheFilled);
    EXPECT_EQ(SystemColourCache[7], kPoison);

    RefreshSystemColours();
    EXPECT_TRUE(SystemColourCacheFilled);
    EXPECT_TRUE(IsSystemColour(SystemColourCache[7], 7));
    SystemColourCache[7] = kPoison;
    RefreshSystemColoursIfCached();
    EXPECT_TRUE(IsSystemColour(SystemColourCache[7], 7));
}

// On a palette screen the thread's default palette takes the screen's twenty static colours.
TEST(DisplayPalette, TheDefaultPaletteTakesTheStaticColoursOfAPaletteScreen) {
    PaletteObject* defaults = InitThreadPalettes();
    ASSERT_NE(defaults, nullptr);
    HDC screen = GetDC(nullptr);
    const bool palette = (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0;
    PALETTEENTRY system[256] = {};
    if (palette) {
        ASSERT_EQ(GetSystemPaletteEntries(screen, 0, 256, system), 256u);
    }
    ReleaseDC(nullptr, screen);
    const OrvColour builtIn[20] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
                                   0xC0C0C0, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF,
                                   0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    for (int n = 0; n < 20; ++n) {
        const int i = n < 10 ? n : 236 + n;
        const PALETTEENTRY& e = defaults->entries[i];
        OrvColour expected = palette ? ORV_RGB(system[i].peRed, system[i].peGreen, system[i].peBlue) : builtIn[n];
        if (i > 0 && expected == 0) expected = ORV_RGB(8, 0, 0);  // only entry 0 stays pure black
        EXPECT_EQ(ORV_RGB(e.peRed, e.peGreen, e.peBlue), expected) << i;
        EXPECT_EQ(e.peFlags, 0) << i;
    }
    FreeThreadPalettes();
}

}  // namespace
