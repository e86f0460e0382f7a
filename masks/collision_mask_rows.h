// Writing the bits of a mask as the builder finds solid pixels.
#pragma once

#include <stdint.h>

namespace orv::masks {

// Sets the bit of every solid pixel reported, row by row. For the platform variant each column
// has a counter that starts at six: a solid pixel sets its bit only while its column's counter is
// above zero, and uses one up; transparent pixels leave it alone.
class MaskWriter {
public:
    MaskWriter(uint8_t* bits, int stride, uint8_t* columnCounters)
        : bits_(bits), stride_(stride), counters_(columnCounters) {}
    void StartRow(int y) { row_ = bits_ + static_cast<intptr_t>(y) * stride_; }
    void Solid(int x) {
        if (counters_) {
            if (!counters_[x]) return;
            --counters_[x];
        }
        row_[x >> 3] |= static_cast<uint8_t>(1u << (x & 7));
    }
    void SolidRun(int x, int count) {
        for (int end = x + count; x < end; ++x) Solid(x);
    }

private:
    uint8_t* bits_;
    int stride_;
    uint8_t* counters_;
    uint8_t* row_ = nullptr;
};

// The solid pixels of an image stored in the compressed form (the leading word holds the form's
// total size, then one record per row whose first offset, counted from the first record, gives
// the row's run bytes: pairs of transparent and solid counts). Every pair is clipped to what
// remains of its row, and nothing is read past the total size. False when the data ends before
// a row does.
bool WriteCompressedRows(const uint8_t* form, int width, int height, MaskWriter& out);

// As WriteCompressedRows, for a form that passes the check the image bank makes where images
// enter (records and runs inside the total size, runs adding up to exactly the width, the
// copied pixels inside); false, with nothing written, for any other.
bool WriteCompressedMask(const uint8_t* form, int width, int height, int bytesPerPixel, MaskWriter& out);

}  // namespace orv::masks
