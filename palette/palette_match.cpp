// Rearranging an image palette for a 256-colour palette display, whose twenty static colours
// (0-9 and 246-255) cannot be changed.
#include <stdlib.h>
#include <string.h>

#include "orvane/palette.h"
#include "palette/default_palettes.h"
#include "palette/palette_registry.h"
#include "palette/palette_search.h"
#include "surface/pixel_format.h"

namespace orv {

namespace {

int AbsoluteDistance(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return abs(a.peRed - b.peRed) + abs(a.peGreen - b.peGreen) + abs(a.peBlue - b.peBlue);
}

// Searches entries[from..to] for the entry nearest to the colour, keeping the first of equal
// distances; false when it stopped at an exact match.
bool SearchNearest(const PALETTEENTRY* entries, int from, int to, const PALETTEENTRY& colour, int* best,
                   int* bestDistance) {
    for (int j = from; j <= to; ++j) {
        const int distance = AbsoluteDistance(entries[j], colour);
        if (distance < *bestDistance) {
            *best = j;
            *bestDistance = distance;
            if (distance == 0) return false;
        }
    }
    return true;
}

// The static colours are those of the thread's default palette (the built-in one when the
// thread has none).
void ReadStaticColours(PALETTEENTRY* out) {
    PaletteObject* defaults = GetDefaultPaletteObject();
    memcpy(out, defaults ? defaults->entries : DefaultPalette256().palPalEntry, sizeof(PALETTEENTRY) * 256);
    ReleasePalette(defaults);
}

bool IsStaticSlot(int i) { return i < 10 || i >= 246; }

void Identity(uint8_t* table) {
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i);
}

}  // namespace

}  // namespace orv

extern "C" PaletteObject* ORVANE_CDECL MatchSystemPalette(PaletteObject* palette, uint8_t* table) {
    using namespace orv;
    if (!palette) return nullptr;
    uint8_t ownTable[256];
    if (!table) table = ownTable;

    PALETTEENTRY system[256];
    ReadStaticColours(system);
    PALETTEENTRY work[256];
    memcpy(work, palette->entries, sizeof(work));
    Identity(table);

    // Move the entry nearest to each static colour into that colour's slot. origin[s] is the
    // input index whose colour slot s now holds, and table[p] the slot that holds p's colour.
    uint8_t origin[256];
    Identity(origin);
    for (int step = 0; step < 20; ++step) {
        const int i = step < 10 ? step : 236 + step;  // 0-9, then 246-255
        int best = i, bestDistance = 0x7FFFFFFF;
        if (SearchNearest(work, i, 255, system[i], &best, &bestDistance) && i >= 246) {
            SearchNearest(work, 10, 245, system[i], &best, &bestDistance);
        }
        if (best == i) continue;
        // When the colour of slot i is also elsewhere it survives there, and nothing moves.
        bool duplicated = false;
        for (int k = 0; k < 256 && !duplicated; ++k) {
            duplicated = k != i && EntryColour(work[k]) == EntryColour(work[i]);
        }
        if (duplicated) continue;
        const PALETTEENTRY held = work[i];
        work[i] = work[best];
        work[best] = held;
        const uint8_t from = origin[i];
        origin[i] = origin[best];
        origin[best] = from;
        table[origin[i]] = static_cast<uint8_t>(i);
        table[origin[best]] = static_cast<uint8_t>(best);
    }
    // A colour left in a static slot is overwritten below: its pixels go to a copy of it, if any.
    for (int p = 0; p < 256; ++p) {
        if (!IsStaticSlot(table[p])) continue;
        for (int k = 10; k < 246; ++k) {
            if (EntryColour(work[k]) == EntryColour(palette->entries[p])) {
                table[p] = static_cast<uint8_t>(k);
                break;
            }
        }
    }

    for (int i = 0; i < 256; ++i) {
        if (IsStaticSlot(i)) {
            work[i] = system[i];
            work[i].peFlags = 0;
        } else {
            work[i].peFlags = PC_NOCOLLAPSE;
            if (ColourKey15(EntryColour(work[i])) == 0) work[i] = PALETTEENTRY{8, 0, 0, PC_NOCOLLAPSE};
        }
    }

    bool same = true;
    for (int i = 0; i < 256 && same; ++i) same = EntryColour(work[i]) == EntryColour(palette->entries[i]);
    if (!same) {
        if (PaletteObject* matched = CreatePaletteFromEntries(0x300, 256, work)) return matched;
    }
    // The input palette stands (also when memory is short), and so do its pixels.
    Identity(table);
    return AddRefPalette(palette);
}
