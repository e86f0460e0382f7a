// The nearest-entry search that every colour-to-index conversion ends in.
#pragma once

#include "orvane/palette.h"

namespace orv {

// The entry of entries[0..n) nearest to a colour by squared distance: the first exact match,
// else the smallest distance, the highest index among equal distances. With exactly 256 entries
// black gives 0 and every other colour is searched among 1-255, so that index 0 stays black.
// 0 when n is 0 or less.
int NearestEntry(const PALETTEENTRY* entries, int n, OrvColour colour);

// The 24-bit colour of an entry.
inline OrvColour EntryColour(const PALETTEENTRY& e) { return ORV_RGB(e.peRed, e.peGreen, e.peBlue); }

}  // namespace orv
