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

// On 15- and 16-bit screens the cache holds the colours as shown: the same pixel as
// GetSysColor's colour, whatever the low bits read back as. Elsewhere exactly GetSysColor's.
testing::AssertionResult IsSystemColour(OrvColour cached, int index) {
    const OrvColour c = GetSysColor(index);
    const int bits = ScreenBits();
    const OrvColour mask = bits == 16 ? 0xF8FCF8 : bits == 15 ? 0xF8F8F8 : 0xFFFFFF;
    if ((cached & mask) == (c & mask) && cached <= 0xFFFFFF) return testing::AssertionSuccess();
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
                EXPECT_EQ(SystemColourCache[i], kPoison) << "entry 25 is never refreshed";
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

}  // namespace
