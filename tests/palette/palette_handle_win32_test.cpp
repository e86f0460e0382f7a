// The GDI palette of a palette object, and the library's nearest-index search beside GDI's own.
#include <gtest/gtest.h>
#include <windows.h>

#include "orvane.h"

namespace {

// Checks the GDI palette behind a PaletteObject: each test builds an object from a local struct
// laid out like a LOGPALETTE, asks GetPaletteHandle for the handle and reads the colours back
// through GDI. The fixture initialises the thread's palettes first, because creation depends on
// it. The object owns the handle, so the tests release the object and do not delete the handle
// themselves.
class PaletteHandleTest : public testing::Test {
protected:
    void SetUp() override {
        defaults_ = InitThreadPalettes();
        ASSERT_NE(defaults_, nullptr);
    }
    void TearDown() override { FreeThreadPalettes(); }

    PaletteObject* defaults_ = nullptr;
};

TEST_F(PaletteHandleTest, MadeOnceWithTheNonStaticColoursMarkedNoCollapse) {
    struct {
        WORD version = 0x300, count = 256;
        PALETTEENTRY entries[256];
    } d;
    // Red equals the index and blue is constant, so every colour is distinct, none is black, and
    // (200, 55, 77) is exactly entry 200 for both searches below.
    for (int i = 0; i < 256; ++i) d.entries[i] = PALETTEENTRY{BYTE(i), BYTE(255 - i), 77, 0};
    PaletteObject* p = CreatePaletteObject(reinterpret_cast<const LOGPALETTE*>(&d));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->paletteHandle, nullptr);
    HPALETTE handle = GetPaletteHandle(p);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(p->paletteHandle, handle);
    EXPECT_EQ(GetPaletteHandle(p), handle) << "kept";

    PALETTEENTRY gdi[256];
    ASSERT_EQ(::GetPaletteEntries(handle, 0, 256, gdi), 256u);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(gdi[i].peRed, p->entries[i].peRed) << i;
        EXPECT_EQ(gdi[i].peGreen, p->entries[i].peGreen) << i;
        EXPECT_EQ(gdi[i].peBlue, p->entries[i].peBlue) << i;
        // The first ten and last ten indices are the static colours and carry no flag; the 236
        // between them do.
        EXPECT_EQ(gdi[i].peFlags, (i >= 10 && i <= 245) ? PC_NOCOLLAPSE : 0) << i;
        EXPECT_EQ(p->entries[i].peFlags, 0) << "the object's own entries keep no flags";
    }
    // GDI's function of the same name still answers for the GDI palette.
    EXPECT_EQ(::GetNearestPaletteIndex(handle, RGB(200, 55, 77)), 200u);
    EXPECT_EQ(GetNearestPaletteIndex(p, RGB(200, 55, 77)), 200);

    ReleasePalette(p);
    EXPECT_EQ(GetObjectType(handle), 0u) << "the GDI palette goes with the object";
    EXPECT_EQ(GetPaletteHandle(nullptr), nullptr);
}

TEST_F(PaletteHandleTest, SmallPalettesGiveGdiTheirOwnCount) {
    struct {
        WORD version = 0x300, count = 16;
        PALETTEENTRY entries[16];
    } d;
    for (int i = 0; i < 16; ++i) d.entries[i] = PALETTEENTRY{BYTE(16 * i), 3, 5, 0};
    PaletteObject* p = CreatePaletteObject(reinterpret_cast<const LOGPALETTE*>(&d));
    ASSERT_NE(p, nullptr);
    HPALETTE handle = GetPaletteHandle(p);
    ASSERT_NE(handle, nullptr);
    // With no buffer, GDI returns the number of entries, which must be 16 and not the 256 slots of
    // the object.
    EXPECT_EQ(::GetPaletteEntries(handle, 0, 0, nullptr), 16u);
    ReleasePalette(p);
}

}  // namespace
