// Hostile files through the plug-ins: cut short, lying about their size, absurdly large, empty,
// with thousands of frames or scans. Each is refused with a status (the plug-ins refuse
// everything of the kind with FILTER_ERR_UNKNOWN_FORMAT) and nothing crashes.
#include <gtest/gtest.h>

#include <string>

#include "bmp_maker.h"
#include "gif_maker.h"
#include "orvane/filters.h"
#include "plugin_env.h"
#include "stb_makers.h"
#include "test_image.h"

namespace {

using namespace plugin_test;

// Overwrites four bytes in place, most significant first as PNG stores its integers: 100000
// (0x000186A0) becomes 00 01 86 A0. Nothing checks the range, so at + 3 must lie inside the
// buffer.
void PutBE32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
// Least significant byte first, as BMP, TGA and GIF store their fields. Bits above the sixteenth
// are dropped, and both bytes must already exist.
void PutLE16(Bytes& b, size_t at, unsigned v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void PutLE32(Bytes& b, size_t at, uint32_t v) {
    // The low half goes first, so the four bytes end up in little-endian order.
    PutLE16(b, at, v & 0xFFFF);
    PutLE16(b, at + 2, v >> 16);
}

// Takes its own copy, so the caller's file stays whole for the next case. The size must not exceed
// the file's, since resize would then pad with zeros instead of cutting.
Bytes Cut(Bytes b, size_t size) {
    b.resize(size);
    return b;
}

// A GIF of count 1x1 frames at (x, y) on a width x height screen.
Bytes ManyFrames(int width, int height, int count, int x = 0, int y = 0) {
    GifPlan plan;
    plan.width = width;
    plan.height = height;
    plan.palette = IndexedPattern(1, 1, 256, 0).paletteRgb;
    // The colour index wraps after 255, which keeps it inside the 256-entry table however many
    // frames are asked for. A count of 0 gives a file with a screen and no frame at all.
    for (int i = 0; i < count; ++i) plan.frames.push_back({x, y, 1, 1, {static_cast<uint8_t>(i)}, -1, 1, {}});
    return MakeGif(plan);
}

// A JPEG frame header of the kind and size, and scans of nothing.
Bytes Jpeg(uint8_t frameMarker, int width, int height, int scans) {
    // Start of image, then the frame segment. Its length of 11 covers itself (2), the precision
    // (1), height and width (2 each), the component count (1) and one component (3). Height comes
    // before width.
    Bytes b = {0xFF,
               0xD8,
               0xFF,
               frameMarker,
               0,
               11,
               8,
               static_cast<uint8_t>(height >> 8),
               static_cast<uint8_t>(height),
               static_cast<uint8_t>(width >> 8),
               static_cast<uint8_t>(width),
               1,
               1,
               0x11,
               0};
    // Each scan is a complete 12-byte segment naming the single component, followed by two bytes
    // of data, so 2000 scans cost only 24000 bytes of file.
    for (int i = 0; i < scans; ++i) b.insert(b.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0, 0x12, 0x34});
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

// A baseline frame, then a Huffman table whose sixteen code counts add up to more than 256.
Bytes JpegOverfullHuffmanTable() {
    Bytes b = Jpeg(0xC0, 16, 16, 0);
    b.resize(b.size() - 2);  // before the end marker
    // The segment length counts its own two bytes, the table's class and number, sixteen counts
    // and the symbols, but not the marker: 2 + 1 + 16 + 272 = 291, written as 0x01 0x23.
    const int codes = 16 * 17, length = 2 + 1 + 16 + codes;
    b.insert(b.end(), {0xFF, 0xC4, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 0x00});
    // Seventeen codes for each of the sixteen code lengths, 272 in all, with as many symbols after
    // them. The segment is therefore complete, and only the sum of its counts is wrong.
    b.insert(b.end(), 16, 17);
    b.insert(b.end(), codes, 0);
    b.insert(b.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 63, 0, 0x12, 0x34, 0xFF, 0xD9});
    return b;
}

// The name goes into the test's trace, so a failure tells which file it was.
struct HostileCase {
    std::string name;
    Bytes file;
};

// Builds small valid files first, then derives the bad ones from them by cutting, by patching
// single fields, or by generating files with extreme sizes and counts.
std::vector<HostileCase> Cases() {
    const TestImage image = Pattern(37, 5, 1, true);
    const Bytes png = StbPng(image, 4), bmp = StbBmp(image, 3), tga = StbTga(image, 3, false);
    const IndexedImage indexed = IndexedPattern(37, 5, 16, 1);
    const Bytes rle8 = MakePalettizedBmp(IndexedPattern(37, 5, 256, 1), {8, BmpCoding::kRle8, 40, false});
    GifPlan gif;
    gif.width = 9;
    gif.height = 4;
    gif.palette = indexed.paletteRgb;
    // The 16-colour palette is filled up with black to the 256 entries GifPlan asks for. The GIF
    // offsets further down count on those 768 bytes.
    gif.palette.resize(768);
    gif.frames.push_back({0, 0, 9, 4, IndexedPattern(9, 4, 16, 0).indices, -1, 1, {}});
    const Bytes oneFrame = MakeGif(gif);
    // The signature takes 8 bytes and IHDR 25: length 4, type 4, data 13, CRC 4. So offset 33 is
    // the length field of the next chunk.
    const size_t idat = 8 + 25;  // the first chunk after IHDR

    std::vector<HostileCase> cases = {
        {"empty", {}},
        {"png signature only", Cut(png, 8)},
        {"png inside IHDR", Cut(png, 20)},
        {"png after IHDR", Cut(png, idat)},
        {"png inside IDAT", Cut(png, idat + 20)},
        {"png without IEND", Cut(png, png.size() - 12)},
        {"png one byte short", Cut(png, png.size() - 1)},
        {"bmp pixels cut short", Cut(bmp, bmp.size() - 10)},
        {"bmp header cut short", Cut(bmp, 30)},
        {"bmp rle8 without its end", Cut(rle8, rle8.size() - 30)},
        {"tga pixels cut short", Cut(tga, tga.size() - 5)},
        {"gif header only", Cut(oneFrame, 13)},
        {"gif inside its only frame", Cut(oneFrame, oneFrame.size() - 8)},
        {"gif screen 65535x65535", ManyFrames(65535, 65535, 1)},
        {"gif screen 0x0", ManyFrames(0, 0, 1)},
        {"gif 3000 frames", ManyFrames(4, 4, 3000)},
        {"gif frames times screen too much work", ManyFrames(2048, 2048, 200)},
        {"gif no frames", ManyFrames(4, 4, 0)},
        // Frames past the screen are drawn on a canvas that holds them, bounded as screens are.
        {"gif frame 60000 to the right of the screen", ManyFrames(4, 4, 1, 60000, 0)},
        {"gif frame 20000 below the screen", ManyFrames(4, 4, 1, 0, 20000)},
        {"gif frame making a canvas of 2100x2100", ManyFrames(4, 4, 1, 2099, 2099)},
        {"gif frames times canvas too much work", ManyFrames(4, 4, 200, 1999, 1999)},
        {"jpeg height 0", Jpeg(0xC0, 16, 0, 1)},
        {"jpeg 65535x65535", Jpeg(0xC0, 65535, 65535, 1)},
        {"jpeg lossless", Jpeg(0xC3, 16, 16, 1)},
        {"jpeg arithmetic", Jpeg(0xC9, 16, 16, 1)},
        {"jpeg 2000 scans of 1024x1024", Jpeg(0xC2, 1024, 1024, 2000)},
        {"jpeg without a frame", {0xFF, 0xD8, 0xFF, 0xD9}},
        {"jpeg huffman table of 272 codes", JpegOverfullHuffmanTable()},
    };
    // The file is passed by value, so each change hits a fresh copy and the lies never add up from
    // case to case.
    auto lie = [&](const char* name, Bytes file, auto&& change) {
        change(file);
        cases.push_back({name, std::move(file)});
    };
    // IHDR's data starts at 16, after the signature and the chunk's length and type: width at 16,
    // height at 20, bit depth at 24.
    lie("png width 0", png, [](Bytes& b) { PutBE32(b, 16, 0); });
    lie("png height 0", png, [](Bytes& b) { PutBE32(b, 20, 0); });
    lie("png 100000x100000", png, [](Bytes& b) { PutBE32(b, 16, 100000), PutBE32(b, 20, 100000); });
    lie("png 16385 wide", png, [](Bytes& b) { PutBE32(b, 16, 16385); });
    lie("png 8000x8000", png, [](Bytes& b) { PutBE32(b, 16, 8000), PutBE32(b, 20, 8000); });
    lie("png bit depth 3", png, [](Bytes& b) { b[24] = 3; });
    lie("png chunk longer than the file", png, [&](Bytes& b) { PutBE32(b, idat, 0x7FFFFFF0); });
    lie("png empty first IDAT", png, [&](Bytes& b) {
        // A well-formed chunk of length 0 with its type and CRC, put in front of the real image
        // data, which stays in the file.
        const uint8_t empty[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
        b.insert(b.begin() + static_cast<ptrdiff_t>(idat), empty, empty + sizeof empty);
    });
    // BMP fields patched here: pixel data offset at 10, width at 18, height at 22, bits per pixel
    // at 28, compression at 30.
    lie("bmp width 0", bmp, [](Bytes& b) { PutLE32(b, 18, 0); });
    lie("bmp height 0", bmp, [](Bytes& b) { PutLE32(b, 22, 0); });
    lie("bmp 100000x100000", bmp, [](Bytes& b) { PutLE32(b, 18, 100000), PutLE32(b, 22, 100000); });
    lie("bmp taller than its pixels", bmp, [](Bytes& b) { PutLE32(b, 22, 500); });
    lie("bmp 7 bits a pixel", bmp, [](Bytes& b) { PutLE16(b, 28, 7); });
    lie("bmp jpeg compression", bmp, [](Bytes& b) { PutLE32(b, 30, 4); });
    lie("bmp pixels past the end", bmp, [](Bytes& b) { PutLE32(b, 10, 0x7FFFFFFF); });
    // A negative height means top row first, which the format does not allow together with
    // run-length coding.
    lie("bmp rle top-down", rle8, [](Bytes& b) { PutLE32(b, 22, static_cast<uint32_t>(-5)); });
    // 54 is 14 bytes of file header plus 40 of info header, so the pixels claim to begin where the
    // palette should be.
    lie("bmp palette but no room for it", rle8, [](Bytes& b) { PutLE32(b, 10, 54); });
    lie("tga width 0", tga, [](Bytes& b) { PutLE16(b, 12, 0); });
    lie("tga 65535x65535", tga, [](Bytes& b) { PutLE16(b, 12, 65535), PutLE16(b, 14, 65535); });
    // Before the image descriptor come 13 bytes of header and screen descriptor, the 768-byte
    // table and an 8-byte graphic control extension. Within the descriptor the width is at 5 and
    // the height at 7; the code size follows at 10, as there is no local table.
    lie("gif frame of height 0", oneFrame, [](Bytes& b) { PutLE16(b, 13 + 768 + 8 + 7, 0); });
    lie("gif frame of width 0", oneFrame, [](Bytes& b) { PutLE16(b, 13 + 768 + 8 + 5, 0); });
    lie("gif code size 12", oneFrame, [](Bytes& b) { b[13 + 768 + 8 + 10] = 12; });
    return cases;
}

// Each file goes both ways in: Open must return the exact status, and Load must return 0. One
// environment serves all cases, so a refusal must also leave the manager usable for the next file.
TEST(Hostile, EveryHostileFileIsRefusedWithAStatus) {
    PluginEnv env;
    for (const HostileCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        {
            CImageFilter context(&env.manager);
            EXPECT_EQ(env.Open(&context, c.file), FILTER_ERR_UNKNOWN_FORMAT);
        }
        cSurfaceObject surface;
        EXPECT_EQ(env.Load(c.file, &surface), 0);
    }
}

// Every prefix of valid files: a PNG cut anywhere is refused; the others may give what they
// hold, but never anything outside the image.
TEST(Hostile, FilesCutAtEveryLengthNeverReadPastTheirEnd) {
    const TestImage image = Pattern(9, 4, 5, true);
    GifPlan gif;
    gif.width = 9;
    gif.height = 4;
    gif.palette = IndexedPattern(1, 1, 256, 0).paletteRgb;
    gif.frames.push_back({0, 0, 9, 4, IndexedPattern(9, 4, 256, 0).indices, 3, 1, {}});
    // The middle frame restores the previous screen, so cuts also fall around a frame whose
    // disposal needs a saved copy.
    gif.frames.push_back({2, 1, 5, 2, IndexedPattern(5, 2, 256, 1).indices, -1, 3, {}});
    gif.frames.push_back({0, 0, 9, 4, IndexedPattern(9, 4, 256, 2).indices, -1, 1, {}});
    const struct {
        const char* name;
        Bytes file;
        bool mustFail;
    } files[] = {
        {"png", StbPng(image, 4), true},
        {"bmp", StbBmp(image, 4), false},
        {"bmp rle4", MakePalettizedBmp(IndexedPattern(9, 4, 16, 2), {4, BmpCoding::kRle4, 40, false}), false},
        {"tga rle", StbTga(image, 4, true), false},
        {"jpeg", StbJpeg(image, 80), false},
        {"gif", MakeGif(gif), false},
    };
    PluginEnv env;
    for (const auto& f : files) {
        // The step grows with the length: every size up to 16, then 18, 20 and so on, and 171
        // after 160. Headers are cut densely and long data more sparsely; the whole file is never
        // tried.
        for (size_t n = 0; n < f.file.size(); n += 1 + n / 16) {
            SCOPED_TRACE(testing::Message() << f.name << " cut to " << n << " of " << f.file.size());
            cSurfaceObject surface;
            const int loaded = env.Load(Cut(f.file, n), &surface);
            if (f.mustFail) {
                EXPECT_EQ(loaded, 0);
            }
            // A file that loads in spite of the cut must still have the full 9x4 size, not just
            // the rows that were there.
            if (loaded) {
                EXPECT_EQ(surface.GetWidth(), 9);
                EXPECT_EQ(surface.GetHeight(), 4);
            }
        }
    }
}

}  // namespace
