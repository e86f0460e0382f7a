// The demo's report of surfaces from every prototype and of the palettes.
#include "demo/report.h"

#include <stdio.h>
#include <windows.h>

#include "orvane.h"

namespace demo {

// Tries each of the 15 pairs of surface type and depth with a fresh surface, so one that is
// unavailable costs a single output line and the loop goes on.
void ReportSurfaces() {
    static const int kDepths[] = {8, 15, 16, 24, 32};
    static const char* kTypes[] = {"memory", "DIB section with context", "DIB section"};
    // Paired by index with kTypes; the literal bound of 3 in the loop must change along with both
    // arrays.
    static const int kTypeCodes[] = {0, 2, 3};
    for (int t = 0; t < 3; ++t) {
        for (int depth : kDepths) {
            cSurfaceObject* prototype = nullptr;
            BOOL exact = cSurfaceObject::GetSurfacePrototype(&prototype, depth, kTypeCodes[t], 0);
            cSurfaceObject surface;
            // The short circuit keeps Create from running without an exact prototype match.
            if (!exact || !surface.Create(64, 48, prototype)) {
                printf("  %-26s %2d-bit: not available\n", kTypes[t], depth);
                continue;
            }
            surface.SetPixel(10, 10, ORV_RGB(0x56, 0x34, 0x12));
            OrvColour back = 0;
            surface.GetPixel(10, 10, &back);
            // Packing red highest makes an exact round trip print 563412; depths below 24 bits
            // cannot hold every such colour, so a different value there can be plain rounding.
            printf("  %-26s %2d-bit: 64x48, row step %5d, colour 563412 stored and read back as %06X\n", kTypes[t],
                   depth, surface.GetRowStep(), ORV_RED(back) << 16 | ORV_GREEN(back) << 8 | ORV_BLUE(back));
        }
    }
}

void ReportPalettes() {
    PaletteObject* palette = GetDefaultPaletteObject();
    if (!palette) {
        printf("  no default palette for this thread\n");
        return;
    }
    const PALETTEENTRY& e = palette->entries[GetNearestPaletteIndex(palette, ORV_RGB(255, 128, 0))];
    printf("  default palette: %d entries; nearest to FF8000 is %02X%02X%02X\n", palette->count, e.peRed,
           e.peGreen, e.peBlue);
    // Released only after the printf, because e refers to an entry inside the palette.
    ReleasePalette(palette);
    OrvColour window = GetSystemColour(COLOR_WINDOW);
    printf("  system colour COLOR_WINDOW: %02X%02X%02X\n", ORV_RED(window), ORV_GREEN(window), ORV_BLUE(window));
}

}  // namespace demo
