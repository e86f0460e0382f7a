/*
 * Clips a stretch's destination rectangle one axis at a time, horizontal first, against the clip
 * rectangle cut down to the surface. The visible fields are complete only when ClipStretch returns
 * true, since an axis that fails leaves its fields unwritten.
 */
#include "blit/stretch_geometry.h"

namespace orv {

namespace {

// One axis: [pos, pos + size) against [low, high).
bool ClipAxis(int64_t pos, int64_t size, int64_t low, int64_t high, int* visible, int* visibleSize) {
    // With pos -5, size 20 and bounds 0 to 10, the low cut leaves 15 and the high cut, measured
    // from the unchanged pos + size, leaves 10.
    int64_t from = pos, length = size;
    if (from < low) {
        length = pos + size - low;
        from = low;
    }
    if (pos + size > high) length -= pos + size - high;
    if (length < 1) return false;
    *visible = static_cast<int>(from);
    *visibleSize = static_cast<int>(length);
    return true;
}

}  // namespace

bool ClipStretch(const PixelInfo& d, StretchGeometry* g) {
    // The clip rectangle, kept inside the pixels whatever its fields say.
    const int64_t left = d.clipLeft > 0 ? d.clipLeft : 0, top = d.clipTop > 0 ? d.clipTop : 0;
    const int64_t right = d.clipRight < d.width ? d.clipRight : d.width;
    const int64_t bottom = d.clipBottom < d.height ? d.clipBottom : d.height;
    if (!ClipAxis(g->destX, g->destWidth, left, right, &g->visX, &g->visWidth)) return false;
    if (!ClipAxis(g->destY, g->destHeight, top, bottom, &g->visY, &g->visHeight)) return false;
    g->clipped =
        g->visX != g->destX || g->visWidth != g->destWidth || g->visY != g->destY || g->visHeight != g->destHeight;
    return true;
}

}  // namespace orv
