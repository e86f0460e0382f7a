#include "plugins/bmp/bmp_indices.h"

#include "orvane/types.h"

namespace orv::plugins::bmp {

namespace {

// Index x of a packed row of 1, 4 or 8 bits a pixel, most significant bits first.
inline uint8_t PackedIndex(const uint8_t* row, int x, int bits) {
    switch (bits) {
        case 1:
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4:
            return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
        default:
            return row[x];
    }
}

void DecodeUncompressed(const uint8_t* data, const BmpHeader& h, uint8_t* out) {
    for (int fileRow = 0; fileRow < h.height; ++fileRow) {
        const uint8_t* row = data + h.dataOffset + static_cast<size_t>(fileRow) * h.rowBytes;
        const int y = h.topDown ? fileRow : h.height - 1 - fileRow;
        uint8_t* to = out + static_cast<size_t>(y) * static_cast<size_t>(h.width);
        for (int x = 0; x < h.width; ++x) to[x] = PackedIndex(row, x, h.bitsPerPixel);
    }
}

// Run-length codes draw bottom-up from the lower left; what falls outside the image is dropped.
class RunWriter {
public:
    RunWriter(const BmpHeader& h, uint8_t* out) : width_(h.width), height_(h.height), out_(out) {}
    void Put(uint8_t index) {
        if (x_ < width_ && y_ < height_)
            out_[static_cast<size_t>(height_ - 1 - y_) * static_cast<size_t>(width_) + x_] = index;
        if (x_ < width_) ++x_;  // further pixels of an overlong line all fall outside
    }
    // The pixels of a run that still land in the line: the work stays bounded by the image
    // whatever the runs claim.
    int Visible(int count) const { return count < width_ - x_ ? count : width_ - x_; }
    void EndLine() {
        x_ = 0;
        ++y_;
    }
    void Move(int dx, int dy) {
        x_ = x_ + dx > width_ ? width_ : x_ + dx;
        y_ = y_ + dy > height_ ? height_ : y_ + dy;
    }
    bool Done() const { return y_ >= height_; }

private:
    int width_, height_;
    uint8_t* out_;
    int x_ = 0, y_ = 0;
};

int DecodeRunLength(const uint8_t* data, size_t size, const BmpHeader& h, uint8_t* out) {
    const bool four = h.compression == kRle4;
    RunWriter writer(h, out);
    size_t at = h.dataOffset;
    while (!writer.Done()) {
        if (size - at < 2) return FILTER_ERR_UNKNOWN_FORMAT;
        const int count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) {
            // A run: one index, or two alternating ones in RLE4.
            const int visible = writer.Visible(count);
            for (int i = 0; i < visible; ++i) writer.Put(four ? ((i & 1) ? value & 0x0F : value >> 4) : value);
            continue;
        }
        switch (value) {
            case 0:
                writer.EndLine();
                break;
            case 1:
                return 0;  // end of bitmap
            case 2:
                if (size - at < 2) return FILTER_ERR_UNKNOWN_FORMAT;
                writer.Move(data[at], data[at + 1]);
                at += 2;
                break;
            default: {
                // value literal indices, padded to a 16-bit boundary.
                const size_t bytes = four ? (static_cast<size_t>(value) + 1) / 2 : static_cast<size_t>(value);
                const size_t padded = (bytes + 1) & ~size_t{1};
                if (size - at < bytes) return FILTER_ERR_UNKNOWN_FORMAT;
                for (int i = 0; i < value; ++i) {
                    const uint8_t b = data[at + (four ? i / 2 : i)];
                    writer.Put(four ? ((i & 1) ? b & 0x0F : b >> 4) : b);
                }
                at += padded <= size - at ? padded : size - at;
                break;
            }
        }
    }
    return 0;
}

}  // namespace

int DecodeIndices(const uint8_t* data, size_t size, const BmpHeader& header, uint8_t* out) {
    if (header.compression == kRgb) {
        DecodeUncompressed(data, header, out);
        return 0;
    }
    return DecodeRunLength(data, size, header, out);
}

}  // namespace orv::plugins::bmp
