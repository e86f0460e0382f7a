/*
 * Builds GIF89a files from a plan and works out the screens a decoder should show for them.
 * MakeGif writes the header, then for each frame its control block, descriptor, optional palette
 * and the data that Lzw packs through BitWriter. ComposeGif draws the same plan straight from its
 * indices without touching the encoded bytes, so its screens can be compared with decoded ones.
 */
#include "gif_maker.h"

namespace plugin_test {

namespace {

// Low byte first: 320 becomes 0x40, 0x01.
void Put16(Bytes& out, int v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Packs codes from the lowest bit up. Code 256 in 9 bits gives 0x00, 0x01, and the next code
// starts at bit 1 of that second byte.
class BitWriter {
public:
    void Put(int code, int width) {
        for (int i = 0; i < width; ++i) {
            if (bit_ == 0) bytes_.push_back(0);
            bytes_.back() |= static_cast<uint8_t>(((code >> i) & 1) << bit_);
            bit_ = (bit_ + 1) & 7;
        }
    }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
    // Next free bit in the last byte; 0 means a new byte must be opened.
    int bit_ = 0;
};

// Writes each index as a plain 9-bit code and never refers to a table entry. For 300 indices that
// is two clears, 300 codes and an end: 303 codes, 341 bytes, in blocks of 255 and 86.
Bytes Lzw(const std::vector<uint8_t>& indices) {
    const int clear = 256, end = 257;
    BitWriter bits;
    // Starts at the limit so that the first index is preceded by a clear.
    int sinceClear = 254;
    for (uint8_t index : indices) {
        // After a clear the decoder adds a table entry per code; the 255th would widen codes.
        if (sinceClear == 254) {
            bits.Put(clear, 9);
            sinceClear = 0;
        }
        bits.Put(index, 9);
        ++sinceClear;
    }
    bits.Put(end, 9);
    Bytes out = {8};  // minimum code size
    const Bytes& data = bits.bytes();
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = data.size() - at < 255 ? data.size() - at : 255;
        out.push_back(static_cast<uint8_t>(n));
        out.insert(out.end(), data.begin() + static_cast<ptrdiff_t>(at), data.begin() + static_cast<ptrdiff_t>(at + n));
    }
    // A block of length zero ends the image data.
    out.push_back(0);
    return out;
}

const uint8_t* Colour(const GifPlan& plan, const GifFrame& frame, int index) {
    const std::vector<uint8_t>& table = frame.localPalette.empty() ? plan.palette : frame.localPalette;
    return &table[static_cast<size_t>(index) * 3];
}

}  // namespace

Bytes MakeGif(const GifPlan& plan) {
    static const char kSignature[] = "GIF89a";
    Bytes out(kSignature, kSignature + 6);
    Put16(out, plan.width);
    Put16(out, plan.height);
    // The palette is copied unpadded, so it must hold exactly 768 bytes.
    out.push_back(plan.palette.empty() ? 0 : 0xF7);  // a global table of 256 entries
    out.push_back(0);
    out.push_back(0);
    out.insert(out.end(), plan.palette.begin(), plan.palette.end());
    for (const GifFrame& f : plan.frames) {
        const uint8_t flags = static_cast<uint8_t>((f.disposal & 7) << 2 | (f.transparent >= 0 ? 1 : 0));
        // A negative transparent index leaves the flag bit clear, so its 0xFF byte is ignored.
        out.insert(out.end(), {0x21, 0xF9, 4, flags, 10, 0, static_cast<uint8_t>(f.transparent & 0xFF), 0});
        out.push_back(0x2C);
        Put16(out, f.x);
        Put16(out, f.y);
        Put16(out, f.width);
        Put16(out, f.height);
        out.push_back(f.localPalette.empty() ? 0 : 0x87);
        out.insert(out.end(), f.localPalette.begin(), f.localPalette.end());
        Bytes data = Lzw(f.indices);
        out.insert(out.end(), data.begin(), data.end());
    }
    if (plan.trailer) out.push_back(0x3B);
    return out;
}

std::vector<TestImage> ComposeGif(const GifPlan& plan) {
    std::vector<TestImage> screens;
    TestImage screen{plan.width, plan.height, std::vector<uint8_t>(static_cast<size_t>(plan.width) * plan.height * 4)};
    for (size_t n = 0; n < plan.frames.size(); ++n) {
        const GifFrame& f = plan.frames[n];
        // Kept for disposal 3, which puts back what this frame covered.
        const TestImage before = screen;
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                const int index = f.indices[static_cast<size_t>(y) * f.width + x];
                // Frames reaching past the screen are clipped to it.
                if (index == f.transparent || f.x + x >= plan.width || f.y + y >= plan.height) continue;
                const uint8_t* c = Colour(plan, f, index);
                uint8_t* p = screen.At(f.x + x, f.y + y);
                p[0] = c[0];
                p[1] = c[1];
                p[2] = c[2];
                p[3] = 255;
            }
        }
        // Saved before disposal, since disposal only affects what the next frame draws on.
        screens.push_back(screen);
        if (f.disposal == 3) screen = before;
    }
    return screens;
}

}  // namespace plugin_test
