// The two built-in palette descriptions: the 16-entry standard palette and the 256-entry
// default palette of every 8-bit prototype.
#pragma once

#include "orvane/types.h"

namespace orv {

// A palette description laid out as a LOGPALETTE with room for n entries.
template <int N>
struct PaletteDescription {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[N];
};

PaletteDescription<16>& StandardPalette16();
PaletteDescription<256>& DefaultPalette256();

// On a display with a hardware palette the descriptions take its colours: 16 colours replace
// the standard palette, 256 colours the twenty static colours (0-9, 246-255) of the default one.
// Flags are cleared. Other sizes change nothing.
void ApplyDisplayPalette(const PALETTEENTRY* system, int colours);

}  // namespace orv
