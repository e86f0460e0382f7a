/*
 * Checks a compressed image's row records, run pairs and pixel ranges against the buffer size, so
 * that decoding can follow its offsets without checks of its own. Each row must fill the width
 * exactly.
 */
#include "blit/kernels/compressed_form.h"

namespace orv {

using kernels::kCompressedHeaderBytes;
using kernels::kCompressedRecordBytes;
using kernels::LoadWord;

bool ValidateCompressedForm(const uint8_t* data, size_t size, int width, int height, int bytesPerPixel) {
    if (!data || width < 1 || height < 1 || bytesPerPixel < 1 || bytesPerPixel > 4) return false;
    // Offsets count from the first record, so everything is measured from there.
    if (size < kCompressedHeaderBytes) return false;
    const uint8_t* const records = data + kCompressedHeaderBytes;
    const uint64_t available = size - kCompressedHeaderBytes;
    // The whole record table must fit before any record is read.
    if (kCompressedRecordBytes * uint64_t(height) > available) return false;
    for (int y = 0; y < height; ++y) {
        uint64_t at = LoadWord(records + kCompressedRecordBytes * y);
        const uint64_t pixelsAt = LoadWord(records + kCompressedRecordBytes * y + 4);
        uint64_t x = 0, copied = 0;
        for (int pairs = 0; x < uint64_t(width); ++pairs, at += 2) {
            // Pairs of 0, 0 do not advance x, so their number is capped at the width.
            if (pairs == width || at + 2 > available) return false;
            const uint32_t skip = records[at], copy = records[at + 1];
            if (x + skip + copy > uint64_t(width)) return false;
            x += skip + copy;
            copied += copy;
        }
        // Copied pixels lie together: 5 of 2 bytes need 10 bytes from pixelsAt.
        if (pixelsAt + copied * uint64_t(bytesPerPixel) > available) return false;
    }
    return true;
}

}  // namespace orv
