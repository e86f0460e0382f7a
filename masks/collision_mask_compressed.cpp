// The solid pixels of an image stored in the compressed form, read from its run bytes only.
#include <string.h>

#include "blit/kernels/compressed_form.h"
#include "masks/collision_mask_rows.h"

namespace orv::masks {

bool WriteCompressedRows(const uint8_t* form, int width, int height, MaskWriter& out) {
    if (height <= 0 || width <= 0) return true;
    // The form's total size, in its leading word, bounds every read.
    const uint64_t total = kernels::LoadWord(form);
    const uint64_t records = kernels::kCompressedHeaderBytes + kernels::kCompressedRecordBytes * uint64_t(height);
    if (total < records) return false;
    for (int y = 0; y < height; ++y) {
        // Each row starts where its own record says, as the copies that draw the image do.
        uint64_t at = kernels::kCompressedHeaderBytes +
                      uint64_t{kernels::LoadWord(form + kernels::kCompressedHeaderBytes +
                                                 kernels::kCompressedRecordBytes * uint64_t(y))};
        out.StartRow(y);
        int64_t x = 0;
        while (x < width) {
            if (at + 2 > total) return false;  // the data ends before the row does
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

bool WriteCompressedMask(const uint8_t* form, int width, int height, int bytesPerPixel, MaskWriter& out) {
    // The same check as where images enter the bank: a form it refuses gives no mask.
    if (!ValidateCompressedForm(form, kernels::LoadWord(form), width, height, bytesPerPixel)) return false;
    return WriteCompressedRows(form, width, height, out);
}

}  // namespace orv::masks
