// CFilterImpl's palettes and conversion tables: the source palette, the output format, the
// inverse table for 8-bit output from deeper images, and the index remap between palettes.
//
// Palette counts come from plug-ins and files. Every read of a palette stops at 256 entries,
// the room the 1028-byte blocks have, whatever palNumEntries says.
#include <stdlib.h>
#include <string.h>

#include "filters/filter_tables.h"
#include "orvane/filter_impl.h"
#include "platform/diag.h"

using namespace orv::filters;

namespace {

bool SameColour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

// The first n entries of both palettes have the same red, green and blue.
bool SameColours(const LOGPALETTE* a, const LOGPALETTE* b, int n) {
    for (int i = 0; i < n; ++i)
        if (!SameColour(Entries(a)[i], Entries(b)[i])) return false;
    return true;
}

// A 1028-byte image of the palette: header, the usable entries, zeros after them.
void FillPaletteBlock(uint8_t (&block)[kPaletteBytes], const LOGPALETTE* palette) {
    memset(block, 0, sizeof block);
    int n = UsableEntries(palette);
    LOGPALETTE* out = reinterpret_cast<LOGPALETTE*>(block);
    out->palVersion = palette->palVersion;
    out->palNumEntries = static_cast<WORD>(n);
    memcpy(out->palPalEntry, palette->palPalEntry, static_cast<size_t>(n) * sizeof(PALETTEENTRY));
}

template <typename T>
bool EnsureBlock(T** block, size_t bytes) {
    if (!*block) *block = static_cast<T*>(NewZeroed(bytes));
    return *block != nullptr;
}

}  // namespace

extern "C" int ORVANE_CDECL FindNearestColor(const LOGPALETTE* pal, int red, int green, int blue) {
    const int n = UsableEntries(pal);
    int best = 0, bestDistance = 0;
    for (int i = 0; i < n; ++i) {
        const PALETTEENTRY& e = Entries(pal)[i];
        int d = abs(red - e.peRed) + abs(green - e.peGreen) + abs(blue - e.peBlue);
        if (d == 0) return i;
        if (i == 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int CFilterImpl::InitPalette(int count) {
    // More entries than the block holds would make every later palette read overrun it.
    if (count < 0 || count > kMaxPaletteEntries)
        return ORV_REFUSE(kFilters, "InitPalette: %d entries is outside 0..%d", count, kMaxPaletteEntries);
    if (!sourcePalette) {
        sourcePalette = static_cast<LOGPALETTE*>(NewZeroed(kPaletteBytes));
        if (!sourcePalette) return ORV_REFUSE(kFilters, "InitPalette: no memory for the palette");
    } else {
        memset(sourcePalette->palPalEntry, 0, kMaxPaletteEntries * sizeof(PALETTEENTRY));
    }
    sourcePalette->palVersion = 0x300;
    sourcePalette->palNumEntries = static_cast<WORD>(count);
    return 1;
}

int CFilterImpl::SetOutputFormat(int depth, const LOGPALETTE* palette) {
    switch (depth) {
        case 8: {
            if (!palette || palette->palNumEntries > kMaxPaletteEntries) return FILTER_ERR_BAD_ARG;
            outputDepth = 8;
            outputBytesPerPixel = 1;
            if (imageDepth == 8 && palette == GetPalette()) {
                // The image's own palette: indices are delivered as they are.
                FreeBlock(reinterpret_cast<void**>(&targetPalette));
                FreeBlock(reinterpret_cast<void**>(&savedSourcePalette));
                FreeBlock(reinterpret_cast<void**>(&paletteRemap));
                FreeBlock(reinterpret_cast<void**>(&inverseTable));
                conversionNeeded = 0;
                return 0;
            }
            uint8_t block[kPaletteBytes];
            FillPaletteBlock(block, palette);
            bool changed = !targetPalette;
            if (!EnsureBlock(&targetPalette, kPaletteBytes)) return FILTER_ERR_NOMEM;
            if (changed || memcmp(targetPalette, block, sizeof block) != 0) {
                // Whatever the tables hold was made for another palette.
                memcpy(targetPalette, block, sizeof block);
                rebuildInverse = 1;
                FreeBlock(reinterpret_cast<void**>(&savedSourcePalette));
                FreeBlock(reinterpret_cast<void**>(&paletteRemap));
            }
            break;
        }
        case 15:
        case 16:
        case 24:
        case 32:
            outputDepth = depth;
            outputBytesPerPixel = (depth + 1) / 8;
            FreeBlock(reinterpret_cast<void**>(&targetPalette));
            rebuildInverse = 1;
            break;
        default:
            return FILTER_ERR_BAD_ARG;
    }
    return PrepareConversion() ? 0 : FILTER_ERR_NOMEM;
}

int CFilterImpl::PrepareConversion() {
    conversionNeeded = imageDepth != outputDepth;
    if (outputDepth != 8 || !targetPalette) return 1;
    switch (imageDepth) {
        case 15:
        case 16:
        case 24:
        case 32: {
            if (!inverseTable) {
                if (!EnsureBlock(&inverseTable, kInverseBytes))
                    return ORV_REFUSE(kFilters, "SetOutputFormat: no memory for the colour lookup table");
                rebuildInverse = 1;
            }
            if (rebuildInverse) {
                memset(inverseTable, FILTER_INVERSE_UNSET, kInverseBytes);
                const int n = UsableEntries(targetPalette);
                for (int i = 0; i < n; ++i) {
                    const PALETTEENTRY& e = Entries(targetPalette)[i];
                    inverseTable[InverseKey(e.peRed, e.peGreen, e.peBlue)] = static_cast<uint8_t>(i);
                }
                rebuildInverse = 0;
            }
            return 1;
        }
        case 8: {
            if (!sourcePalette) return 1;
            if (!RemapFor8BitImage()) return 0;
            // The remap now fits the target; an inverse table made for an older one goes with the
            // flag, and is rebuilt should it be needed again.
            if (rebuildInverse) {
                FreeBlock(reinterpret_cast<void**>(&inverseTable));
                rebuildInverse = 0;
            }
            return 1;
        }
        default:
            return 1;
    }
}

// Keeps, drops or rebuilds paletteRemap for an 8-bit image and an 8-bit output.
int CFilterImpl::RemapFor8BitImage() {
    const int sourceCount = UsableEntries(sourcePalette), targetCount = UsableEntries(targetPalette);
    if (savedSourcePalette && paletteRemap && !rebuildInverse) {
        if (UsableEntries(savedSourcePalette) != sourceCount) return BuildPaletteRemap();
        if (SameColours(savedSourcePalette, sourcePalette, sourceCount)) {
            conversionNeeded = 1;  // the remap still fits both palettes
            return 1;
        }
    }
    // Indices can be copied unchanged only when every source index names the same colour in the
    // target: a target with fewer entries cannot hold them all.
    if (targetCount > sourceCount && SameColours(targetPalette, sourcePalette, sourceCount)) {
        FreeBlock(reinterpret_cast<void**>(&savedSourcePalette));
        FreeBlock(reinterpret_cast<void**>(&paletteRemap));
        return 1;
    }
    return BuildPaletteRemap();
}

int CFilterImpl::BuildPaletteRemap() {
    if (!sourcePalette || !targetPalette) return ORV_REFUSE(kFilters, "BuildPaletteRemap: a palette is missing");
    if (!EnsureBlock(&savedSourcePalette, kPaletteBytes) || !EnsureBlock(&paletteRemap, kRemapBytes))
        return ORV_REFUSE(kFilters, "BuildPaletteRemap: no memory for the remap");

    conversionNeeded = 1;
    uint8_t block[kPaletteBytes];
    FillPaletteBlock(block, sourcePalette);
    memcpy(savedSourcePalette, block, sizeof block);
    memset(paletteRemap, 0, kRemapBytes);
    const int n = UsableEntries(sourcePalette);
    for (int i = 0; i < n; ++i) {
        const PALETTEENTRY& e = Entries(sourcePalette)[i];
        paletteRemap[i] = static_cast<uint8_t>(FindNearestColor(targetPalette, e.peRed, e.peGreen, e.peBlue));
    }
    return 1;
}
