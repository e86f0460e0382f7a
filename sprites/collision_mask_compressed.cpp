// The solid pixels of an image stored in the compressed form, read from its run bytes only.
#include <string.h>

#include "sprites/collision_mask_rows.h"

namespace orv::masks {
namespace {

uint32_t Word(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

}  // namespace

bool WriteCompressedRows(const uint8_t* form, int width, int height, MaskWriter& out) {
    if (height <= 0 || width <= 0) return true;
    // The form's own total size bounds every read; the run bytes end where the pixel bytes begin.
    const uint64_t total = Word(form);
    const uint64_t records = 4 + 8 * uint64_t(height);
    if (total < records) return false;
    const uint64_t runEnd = 4 + uint64_t{Word(form + 8)};
    if (runEnd < records || runEnd > total) return false;
    for (int y = 0; y < height; ++y) {
        // Each row starts where its own record says, as the copies that draw the image do.
        uint64_t at = 4 + uint64_t{Word(form + 4 + 8 * uint64_t(y))};
        if (at < records || at > runEnd) return false;
        out.StartRow(y);
        int64_t x = 0;
        while (x < width) {
            if (at + 2 > runEnd) return false;  // the row ends before its width
            int skip = form[at], copy = form[at + 1];
            at += 2;
            x += skip;
            if (x >= width) break;
            int64_t solid = copy < width - x ? copy : width - x;  // a pair past the width is cut there
            out.SolidRun(static_cast<int>(x), static_cast<int>(solid));
            x += solid;
        }
    }
    return true;
}

}  // namespace orv::masks
