// DIB-section surfaces on real GDI: rows stored bottom-up in the format of their depth, pixels
// shared with GDI both ways, the colour table, the memory context's nesting and the origin.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "orvane/surface.h"

namespace {

// Checks surfaces backed by DIB sections against what GDI itself reports and draws. The tests run
// over both prototypes, and over five depths where the pixel format matters. Each one creates a
// surface from a prototype, works through the surface or its implementation, and takes the memory
// context from GetDC to compare both views. Library and GDI address the same pixel memory, so what
// GDI drew is flushed before the library reads it back.
constexpr int kDepths[] = {8, 15, 16, 24, 32};

// The two bitmap prototypes: a DIB section with a context on demand (type 3) and one that keeps
// its context (type 2 asks for it).
struct DibClass {
    const char* name;
    // The number passed to the prototype lookup, which is separate from the code GetType must
    // later report in typeCode.
    int lookupType;
    int typeCode;
};
// The order counts: the context test takes index 0 as the class whose context comes and goes and
// index 1 as the one that keeps it.
constexpr DibClass kClasses[] = {{"DIB section", 3, SURFACE_TYPE_DIBSECTION},
                                 {"DIB with context", 2, SURFACE_TYPE_DIBDC}};

cSurfaceObject* Prototype(const DibClass& k, int depth) {
    cSurfaceObject* p = nullptr;
    cSurfaceObject::GetSurfacePrototype(&p, depth, k.lookupType, 0);
    return p;
}

std::string Describe(const DibClass& k, int depth) {
    return std::string(k.name) + " at depth " + std::to_string(depth);
}

// What of a colour a depth keeps; GDI and the library fill the dropped low bits differently.
OrvColour Kept(int depth, OrvColour c) {
    // The top byte is no part of the colour. As an example, 0x123456 becomes 0x103050 at depth 15
    // and 0x103450 at depth 16, where green keeps six bits.
    c &= 0xFFFFFF;
    if (depth == 15) return c & 0xF8F8F8;
    if (depth == 16) return c & 0xF8FCF8;
    return c;
}

// Colours every depth shows exactly: at depth 8 entries of the surface's own palette.
std::vector<OrvColour> TestColours(cSurfaceObject& s) {
    // A pixel at depth 8 holds only a palette index, so a colour from outside the palette could
    // not be read back unchanged.
    if (s.GetDepth() == 8)
        return {s.GetPaletteColour(0), s.GetPaletteColour(37), s.GetPaletteColour(130), s.GetPaletteColour(215),
                s.GetPaletteColour(255)};
    // Entry i is drawn at kPoints[i], so both lists need the same length. Entry 3 also fills the
    // band and must differ from an untouched pixel.
    return {0x000000, 0xFFFFFF, 0x123456, 0x08FC80, 0xF80000};
}

struct Point {
    int x, y;
};
// The four corners of a 37 x 5 surface and one point in the middle row. A wrong pitch or a flipped
// row order moves the corners.
constexpr Point kPoints[] = {{0, 0}, {36, 0}, {0, 4}, {36, 4}, {17, 2}};

TEST(DibSectionSurfaces, StoreRowsBottomUpInTheFormatOfTheirDepth) {
    for (const DibClass& k : kClasses) {
        for (int depth : kDepths) {
            SCOPED_TRACE(Describe(k, depth));
            cSurfaceObject s;
            ASSERT_NE(s.Create(37, 5, Prototype(k, depth)), nullptr);
            cSurfaceImplementation* impl = s.implementation;
            EXPECT_EQ(impl->GetType(), k.typeCode);
            EXPECT_EQ(s.GetDepth(), depth);
            // Depth 15 is stored in 16-bit words with one bit unused.
            const int bits = depth == 15 ? 16 : depth;
            // Rows are padded to whole 32-bit units. At depth 24, 37 pixels take 888 bits, which
            // round up to 896, or 112 bytes; at depth 8 they take 40 bytes.
            const int pitch = ((37 * bits + 31) & ~31) / 8;
            EXPECT_EQ(impl->pitch, pitch);
            EXPECT_EQ(s.GetRowStep(), -pitch);
            EXPECT_EQ(impl->firstRow, impl->pixelBase + 4 * pitch) << "row 0 is the last stored row";
            // Lock gives the address of row 0, not the lowest address of the pixels, so callers
            // must walk with the negative row step.
            EXPECT_EQ(s.Lock(), impl->firstRow);

            HDC dc = impl->GetDC();
            ASSERT_NE(dc, nullptr);
            DIBSECTION section = {};
            // GetObject fills a whole DIBSECTION only for a bitmap made as a DIB section; for any
            // other bitmap it returns a smaller size. The returned size therefore proves the kind
            // of bitmap.
            ASSERT_EQ(GetObjectA(GetCurrentObject(dc, OBJ_BITMAP), sizeof section, &section), (int)sizeof section);
            EXPECT_EQ(section.dsBm.bmBits, impl->pixelBase);
            EXPECT_EQ(section.dsBmih.biWidth, 37);
            EXPECT_EQ(section.dsBmih.biHeight, 5) << "a positive height: stored bottom-up";
            EXPECT_EQ(section.dsBmih.biBitCount, bits);
            // Plain BI_RGB at 16 bits means 5-5-5, so the 5-6-5 layout has to be declared through
            // explicit masks.
            if (depth == 16) {
                EXPECT_EQ(section.dsBmih.biCompression, (DWORD)BI_BITFIELDS);
                EXPECT_EQ(section.dsBitfields[0], 0xF800u);
                EXPECT_EQ(section.dsBitfields[1], 0x07E0u);
                EXPECT_EQ(section.dsBitfields[2], 0x001Fu);
            } else if (depth == 15 && section.dsBmih.biCompression == BI_BITFIELDS) {
                // GDI may describe plain 16-bit storage by its implied 5-5-5 masks.
                EXPECT_EQ(section.dsBitfields[0], 0x7C00u);
                EXPECT_EQ(section.dsBitfields[1], 0x03E0u);
                EXPECT_EQ(section.dsBitfields[2], 0x001Fu);
            } else {
                EXPECT_EQ(section.dsBmih.biCompression, (DWORD)BI_RGB);
            }
            if (depth == 8) {
                RGBQUAD table[256];
                ASSERT_EQ(GetDIBColorTable(dc, 0, 256, table), 256u);
                PALETTEENTRY entries[256];
                ASSERT_EQ(s.GetPaletteEntries(entries, 0, 256), 256);
                for (int i = 0; i < 256; ++i) {
                    // Compared by component because RGBQUAD starts with blue and PALETTEENTRY with
                    // red; comparing the raw bytes would fail.
                    EXPECT_EQ(table[i].rgbRed, entries[i].peRed) << i;
                    EXPECT_EQ(table[i].rgbGreen, entries[i].peGreen) << i;
                    EXPECT_EQ(table[i].rgbBlue, entries[i].peBlue) << i;
                }
            }
            impl->ReleaseDC(dc);
        }
    }
}

TEST(DibSectionSurfaces, PixelsAreSharedWithGdiBothWays) {
    for (const DibClass& k : kClasses) {
        for (int depth : kDepths) {
            SCOPED_TRACE(Describe(k, depth));
            cSurfaceObject s;
            ASSERT_NE(s.Create(37, 5, Prototype(k, depth)), nullptr);
            cSurfaceImplementation* impl = s.implementation;
            std::vector<OrvColour> colours = TestColours(s);

            // Written by the library, read by GDI.
            for (size_t i = 0; i < colours.size(); ++i) s.SetPixel(kPoints[i].x, kPoints[i].y, colours[i]);
            HDC dc = impl->GetDC();
            ASSERT_NE(dc, nullptr);
            for (size_t i = 0; i < colours.size(); ++i)
                EXPECT_EQ(Kept(depth, ::GetPixel(dc, kPoints[i].x, kPoints[i].y)), Kept(depth, colours[i]))
                    << "at " << kPoints[i].x << "," << kPoints[i].y;

            // Drawn by GDI, read by the library.
            for (size_t i = 0; i < colours.size(); ++i)
                SetPixelV(dc, kPoints[i].x, kPoints[i].y, colours[(i + 1) % colours.size()]);
            // Right and bottom are exclusive, so this covers columns 5 to 29 of row 1 only. None
            // of the kPoints lies in that row, so the band overwrites none of them.
            RECT band = {5, 1, 30, 2};
            HBRUSH brush = CreateSolidBrush(colours[3]);
            ::FillRect(dc, &band, brush);
            DeleteObject(brush);
            // GDI may batch drawing calls, so they must be flushed before the pixel memory is read
            // directly.
            GdiFlush();
            impl->ReleaseDC(dc);
            OrvColour c = 0;
            for (size_t i = 0; i < colours.size(); ++i) {
                ASSERT_TRUE(s.GetPixel(kPoints[i].x, kPoints[i].y, &c));
                // The colours were shifted by one place for the GDI pass: point 0 now holds colour
                // 1 and point 4 holds colour 0. A value left over from the first pass would not
                // match.
                EXPECT_EQ(Kept(depth, c), Kept(depth, colours[(i + 1) % colours.size()]))
                    << "at " << kPoints[i].x << "," << kPoints[i].y;
            }
            for (Point p : {Point{5, 1}, Point{29, 1}}) {
                ASSERT_TRUE(s.GetPixel(p.x, p.y, &c));
                EXPECT_EQ(Kept(depth, c), Kept(depth, colours[3])) << "inside the band at " << p.x << "," << p.y;
            }
            ASSERT_TRUE(s.GetPixel(30, 1, &c));
            EXPECT_NE(Kept(depth, c), Kept(depth, colours[3])) << "the band ends before column 30";
        }
    }
}

TEST(DibSectionSurfaces, MemoryContextNestsOrLivesWithTheSurface) {
    cSurfaceObject section, kept;
    ASSERT_NE(section.Create(9, 9, Prototype(kClasses[0], 32)), nullptr);
    ASSERT_NE(kept.Create(9, 9, Prototype(kClasses[1], 32)), nullptr);

    HDC outer = section.implementation->GetDC();
    // A second GetDC before any release goes one level deeper and returns the same handle, so each
    // level needs its own ReleaseDC.
    HDC inner = section.implementation->GetDC();
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(inner, outer);
    section.implementation->ReleaseDC(inner);
    // GetObjectType returns 0 for a handle that is no longer valid, which lets the test probe a
    // context after its deletion.
    EXPECT_EQ(GetObjectType(outer), (DWORD)OBJ_MEMDC) << "still held by the outer level";
    section.implementation->ReleaseDC(outer);
    EXPECT_EQ(GetObjectType(outer), 0u) << "the outermost release deletes the memory context";
    section.implementation->ReleaseDC(outer);  // one release too many is harmless
    // This also shows that the surplus release did not upset the nesting count, since a fresh
    // context must still be created.
    HDC again = section.implementation->GetDC();
    ASSERT_NE(again, nullptr);
    DIBSECTION selected = {};
    ASSERT_EQ(GetObjectA(GetCurrentObject(again, OBJ_BITMAP), sizeof selected, &selected), (int)sizeof selected);
    EXPECT_EQ(selected.dsBm.bmBits, section.implementation->pixelBase) << "a new context selects the same bitmap";
    section.implementation->ReleaseDC(again);

    HDC permanent = kept.implementation->GetDC();
    ASSERT_NE(permanent, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kept.implementation->GetDC(), permanent);
        kept.implementation->ReleaseDC(permanent);
    }
    // Matches the first GetDC, the loop having balanced its own calls. No level is held any more,
    // yet the context must remain.
    kept.implementation->ReleaseDC(permanent);
    EXPECT_EQ(GetObjectType(permanent), (DWORD)OBJ_MEMDC) << "kept for the surface's whole life";
}

TEST(DibSectionSurfaces, OriginIsTheContextsWindowOrigin) {
    for (const DibClass& k : kClasses) {
        SCOPED_TRACE(k.name);
        cSurfaceObject s;
        ASSERT_NE(s.Create(40, 30, Prototype(k, 24)), nullptr);
        cSurfaceImplementation* impl = s.implementation;
        EXPECT_EQ(impl->UsesDeviceOrigin(), 1);
        s.SetOrigin(10, 20);
        // The origin is packed with y in the high word and x in the low word, here 0x0014000A.
        EXPECT_EQ(impl->GetOrigin(), (20u << 16) | 10u);
        HDC dc = impl->GetDC();
        ASSERT_NE(dc, nullptr);
        POINT origin = {};
        GetWindowOrgEx(dc, &origin);
        EXPECT_EQ(origin.x, 10);
        EXPECT_EQ(origin.y, 20);
        // GDI takes logical coordinates: (10, 20) is pixel (0, 0).
        SetPixelV(dc, 10, 20, 0x00C08040);
        // Less the origin, (49, 49) is pixel (39, 29), the last one of the 40 x 30 surface.
        SetPixelV(dc, 49, 49, 0x00204080);
        GdiFlush();
        OrvColour c = 0;
        // The implementation takes raw pixel positions, while the surface takes logical ones and
        // subtracts the origin: both reads must reach the same pixel.
        ASSERT_TRUE(impl->GetPixel(0, 0, &c));
        EXPECT_EQ(c, 0x00C08040u);
        ASSERT_TRUE(s.GetPixel(10, 20, &c));
        EXPECT_EQ(c, 0x00C08040u);
        ASSERT_TRUE(s.GetPixel(49, 49, &c));
        EXPECT_EQ(c, 0x00204080u);

        // A context that exists takes a new origin at once.
        s.OffsetOrigin(-10, -20);
        GetWindowOrgEx(dc, &origin);
        EXPECT_EQ(origin.x, 0);
        EXPECT_EQ(origin.y, 0);
        impl->ReleaseDC(dc);
    }
}

TEST(DibSectionSurfaces, PaletteGoesIntoTheColourTable) {
    // LOGPALETTE already contains one entry, so 255 more make room for 256. The alignment makes
    // the byte array fit for use as that structure.
    alignas(LOGPALETTE) unsigned char storage[sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY)] = {};
    LOGPALETTE* description = reinterpret_cast<LOGPALETTE*>(storage);
    description->palVersion = 0x300;
    description->palNumEntries = 256;
    PALETTEENTRY* entries = description->palPalEntry;
    for (int i = 0; i < 256; ++i)
        entries[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), 0};

    for (const DibClass& k : kClasses) {
        SCOPED_TRACE(k.name);
        cSurfaceObject s;
        ASSERT_NE(s.Create(9, 9, Prototype(k, 8)), nullptr);
        // The surface keeping its context reloads the table at once, the other at its next GetDC.
        HDC held = k.typeCode == SURFACE_TYPE_DIBDC ? s.implementation->GetDC() : nullptr;
        ASSERT_TRUE(s.SetLogPalette(description, FALSE));
        // Stores the index itself, so the colour GDI reports for this pixel depends on entry 7 of
        // the table alone.
        s.SetPixelIndex(3, 4, 7);
        HDC dc = s.implementation->GetDC();
        ASSERT_NE(dc, nullptr);
        if (held) {
            EXPECT_EQ(dc, held);
        }
        RGBQUAD table[256];
        ASSERT_EQ(GetDIBColorTable(dc, 0, 256, table), 256u);
        // Entry i was set to (i, 255 - i, i / 2): entry 7 is (7, 248, 3) and the blue of entry 200
        // is 100.
        EXPECT_EQ(table[7].rgbRed, 7);
        EXPECT_EQ(table[7].rgbGreen, 248);
        EXPECT_EQ(table[200].rgbBlue, 100);
        EXPECT_EQ(::GetPixel(dc, 3, 4), RGB(7, 248, 3));
        s.implementation->ReleaseDC(dc);
    }
}

}  // namespace
