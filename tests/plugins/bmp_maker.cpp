/*
 * Builds small BMP files in memory, byte by byte, so that tests control the exact layout. Each
 * public function starts with a 14-byte file header whose size and pixel offset are zero, appends
 * an info header, and patches those two fields at bytes 2 and 10 once their values are known.
 * Palettized images then pass row by row through a packer or a run-length encoder, while bitfield
 * images write their channels directly. Everything goes out little-endian through the same few
 * helpers.
 */
#include "bmp_maker.h"

namespace plugin_test {

namespace {

void Put16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Low half first; Put16 drops the bits above 16, so the first call needs no mask.
void Put32(Bytes& out, uint32_t v) {
    Put16(out, v);
    Put16(out, v >> 16);
}

// Overwrites four bytes that must already exist; it never grows the buffer.
void Patch32(Bytes& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The header of infoSize bytes; width and height as signed 32-bit (16-bit in the core header).
void InfoHeader(Bytes& out, int infoSize, int width, int height, int bits, int compression, int colours) {
    Put32(out, static_cast<uint32_t>(infoSize));
    // The 12-byte core header ends after the bit count, so compression and colours are dropped
    // here.
    if (infoSize == 12) {
        Put16(out, static_cast<uint32_t>(width));
        Put16(out, static_cast<uint32_t>(height));
        Put16(out, 1);
        Put16(out, static_cast<uint32_t>(bits));
        return;
    }
    Put32(out, static_cast<uint32_t>(width));
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(bits));
    Put32(out, static_cast<uint32_t>(compression));
    Put32(out, 0);  // image size
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, static_cast<uint32_t>(colours));
    Put32(out, 0);
    // Larger headers get zeros for their extra fields. Apart from 12, infoSize must be at least
    // 40, or this would cut off fields just written.
    out.resize(out.size() + static_cast<size_t>(infoSize - 40), 0);
}

// Bits bits per index, most significant first, padded to 4 bytes.
Bytes PackedRow(const uint8_t* indices, int width, int bits) {
    // Rounds up to whole 32-bit units: 5 pixels of 4 bits are 20 bits, (20 + 31) / 32 * 4 = 4
    // bytes.
    Bytes row((static_cast<size_t>(width) * bits + 31) / 32 * 4, 0);
    for (int x = 0; x < width; ++x) {
        const int bit = x * bits;
        // With 4 bits, pixel 0 shifts by 4 and pixel 1 by 0. An index must fit in its bits, or it
        // spills into the pixel before it.
        row[bit / 8] |= static_cast<uint8_t>(indices[x] << (8 - bits - bit % 8));
    }
    return row;
}

// Runs where at least two equal pixels follow each other, literal (absolute) groups of three or
// more between them, single pixels as runs of one.
void Rle8Row(Bytes& out, const uint8_t* p, int width) {
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < 255 && p[x + run] == p[x]) ++run;
        if (run >= 2) {
            out.insert(out.end(), {static_cast<uint8_t>(run), p[x]});
            x += run;
            continue;
        }
        int literal = 1;
        // Stops before a pixel that equals its successor, leaving it to start a run: 1 2 3 4 4
        // gives a literal of three, then a run of two.
        while (x + literal < width && literal < 255 && p[x + literal] != p[x + literal - 1] &&
               !(x + literal + 1 < width && p[x + literal + 1] == p[x + literal]))
            ++literal;
        // After a zero byte, the values 0, 1 and 2 are escape codes, so a group of one or two
        // can't be written as a literal.
        if (literal >= 3) {
            out.insert(out.end(), {0, static_cast<uint8_t>(literal)});
            out.insert(out.end(), p + x, p + x + literal);
            // Literal data is padded to an even number of bytes; the count leaves the padding out.
            if (literal & 1) out.push_back(0);
        } else {
            for (int i = 0; i < literal; ++i) out.insert(out.end(), {1, p[x + i]});
        }
        x += literal;
    }
}

// Alternating pairs as runs where they last four pixels or more; literal groups of three or
// more otherwise.
void Rle4Row(Bytes& out, const uint8_t* p, int width) {
    // Counts the pixels from x on that repeat the pair p[x], p[x + 1]. The second pixel always
    // matches itself, so the result is 1 only at the last pixel of the row.
    auto alternation = [&](int x) {
        int n = 1;
        while (x + n < width && n < 255 && p[x + n] == p[x + (n & 1)]) ++n;
        return n;
    };
    int x = 0;
    while (x < width) {
        int run = alternation(x);
        // A short run is also taken when it reaches the end of the row, which covers the lone last
        // pixel.
        if (run >= 4 || x + run == width) {
            const uint8_t second = run > 1 ? p[x + 1] : 0;
            out.insert(out.end(), {static_cast<uint8_t>(run), static_cast<uint8_t>(p[x] << 4 | second)});
            x += run;
            continue;
        }
        int literal = 1;
        while (x + literal < width && literal < 255 && alternation(x + literal) < 4) ++literal;
        if (literal >= 3) {
            out.insert(out.end(), {0, static_cast<uint8_t>(literal)});
            // Two pixels share a byte, the first in the high half, and the byte count is made
            // even: 1 2 3 4 5 becomes 00 05 12 34 50 00.
            Bytes packed((static_cast<size_t>(literal) + 1) / 2, 0);
            for (int i = 0; i < literal; ++i) packed[i / 2] |= static_cast<uint8_t>(p[x + i] << ((i & 1) ? 0 : 4));
            if (packed.size() & 1) packed.push_back(0);
            out.insert(out.end(), packed.begin(), packed.end());
        } else {
            for (int i = 0; i < literal; ++i) out.insert(out.end(), {1, static_cast<uint8_t>(p[x + i] << 4)});
        }
        x += literal;
    }
}

}  // namespace

// Returns the headers alone. The offset and file size count a table of four-byte colours and
// dataSize bytes of pixels, neither of which is appended: with a 40-byte header and 256 colours
// the offset is 54 + 1024 = 1078.
Bytes BmpHeaders(int width, int height, int bits, int compression, int infoSize, int colours, uint32_t dataSize) {
    Bytes out = {'B', 'M'};
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    InfoHeader(out, infoSize, width, height, bits, compression, colours);
    const uint32_t offset = static_cast<uint32_t>(out.size()) + static_cast<uint32_t>(colours) * 4;
    Patch32(out, 2, offset + dataSize);
    Patch32(out, 10, offset);
    return out;
}

Bytes MakePalettizedBmp(const IndexedImage& image, const PalettizedBmp& kind) {
    const int compression = kind.coding == BmpCoding::kRle8 ? 1 : kind.coding == BmpCoding::kRle4 ? 2 : 0;
    Bytes out = {'B', 'M'};
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    InfoHeader(out, kind.infoSize, image.width, kind.topDown ? -image.height : image.height, kind.bits, compression,
               image.count());
    for (int i = 0; i < image.count(); ++i) {
        const uint8_t* c = &image.paletteRgb[static_cast<size_t>(i) * 3];
        // The palette is held as red, green, blue and stored as blue, green, red; entries after a
        // core header lack the fourth byte.
        out.insert(out.end(), {c[2], c[1], c[0]});
        if (kind.infoSize != 12) out.push_back(0);
    }
    Patch32(out, 10, static_cast<uint32_t>(out.size()));
    for (int r = 0; r < image.height; ++r) {
        // Files run bottom row first unless the height is negative, so r counts rows in file order
        // and y in image order.
        const int y = kind.topDown ? r : image.height - 1 - r;
        const uint8_t* row = &image.indices[static_cast<size_t>(y) * image.width];
        switch (kind.coding) {
            case BmpCoding::kRgb: {
                Bytes packed = PackedRow(row, image.width, kind.bits);
                out.insert(out.end(), packed.begin(), packed.end());
                break;
            }
            case BmpCoding::kRle8:
                Rle8Row(out, row, image.width);
                break;
            case BmpCoding::kRle4:
                Rle4Row(out, row, image.width);
                break;
        }
        // Ends each encoded row with 0 0, and the last with 0 1, which marks the end of the
        // bitmap.
        if (kind.coding != BmpCoding::kRgb) out.insert(out.end(), {0, static_cast<uint8_t>(r + 1 == image.height)});
    }
    Patch32(out, 2, static_cast<uint32_t>(out.size()));
    return out;
}

Bytes MakeBitfieldsBmp(const TestImage& image, int bits, int infoSize) {
    Bytes out = {'B', 'M'};
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    InfoHeader(out, infoSize, image.width, image.height, bits, 3, 0);
    const uint32_t masks32[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    const uint32_t masks16[4] = {0xF800, 0x07E0, 0x001F, 0};
    const uint32_t* masks = bits == 32 ? masks32 : masks16;
    // After a 40-byte header the three colour masks follow as separate data, moving the pixels to
    // byte 66. Larger headers hold four masks inside, and must be at least 60 bytes for the
    // patches to land within them.
    if (infoSize == 40) {
        for (int i = 0; i < 3; ++i) Put32(out, masks[i]);
    } else {
        for (int i = 0; i < 4; ++i) Patch32(out, 14 + 40 + 4 * i, masks[i]);
        Patch32(out, 14 + 56, 0x73524742);  // 'sRGB'
    }
    Patch32(out, 10, static_cast<uint32_t>(out.size()));
    for (int y = image.height - 1; y >= 0; --y) {
        // Padding is measured from the row's start, because the pixel data itself may begin at an
        // offset that isn't a multiple of 4.
        size_t start = out.size();
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            if (bits == 32) {
                out.insert(out.end(), {p[2], p[1], p[0], p[3]});
            } else {
                // Keeps the top 5, 6 and 5 bits to match masks16, so white becomes 0xFFFF; alpha
                // is dropped.
                Put16(out, static_cast<uint32_t>((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3));
            }
        }
        while ((out.size() - start) % 4) out.push_back(0);
    }
    Patch32(out, 2, static_cast<uint32_t>(out.size()));
    return out;
}

}  // namespace plugin_test
