// The BMP reader on hostile and unusual files built byte by byte: every refusal gives its
// status before anything is allocated, valid files with short tables or gaps still load.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <climits>
#include <cstring>
#include <vector>

#include "orvane/dib.h"
#include "dib/dib_import.h"
#include "dib/dib_layout.h"
#include "dib/dib_reader.h"
#include "surface/surface_classes.h"

namespace {

// A BMP file: file header, 40-byte header, `table` bytes (masks or colours), `gap` bytes, rows.
struct BmpFile {
    // Untouched, this describes a valid file: 3 x 2 pixels of 24 bits, with rows of 9 bytes padded
    // to 12, matching the 24 bytes in rows. A test then changes only what it is about.
    BITMAPINFOHEADER h = {40, 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint8_t> table;
    size_t gap = 0;
    std::vector<uint8_t> rows = std::vector<uint8_t>(24, 0x5A);
    bool fileHeader = true;
    // A value of -1 cannot be mistaken for a stored offset, so an offset of 0 can be written on
    // purpose.
    int64_t offBits = -1;  // -1: where the rows really start

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out;
        const uint32_t start = fileHeader ? 14 : 0;
        // The true start of the rows counts the file header only if there is one: 14 + 40 + 12 =
        // 66 for a table of three colours.
        const uint32_t pixels = static_cast<uint32_t>(start + 40 + table.size() + gap);
        if (fileHeader) {
            BITMAPFILEHEADER f = {0x4D42, static_cast<DWORD>(pixels + rows.size()), 0, 0,
                                  offBits < 0 ? pixels : static_cast<DWORD>(offBits)};
            out.resize(14);
            memcpy(out.data(), &f, 14);
        }
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&h);
        out.insert(out.end(), p, p + 40);
        out.insert(out.end(), table.begin(), table.end());
        // The filler differs from the row bytes, so a reader that takes the gap for pixels is
        // noticed.
        out.insert(out.end(), gap, 0xEE);
        out.insert(out.end(), rows.begin(), rows.end());
        return out;
    }
};

struct Result {
    uint32_t status;
    std::vector<uint8_t> packed;
};

// A size of 0 sets no limit of its own, as the cases that run into the end of the file show;
// another value bounds the bitmap. The reader's block is copied into the result and then released
// with free, so it has to come from malloc.
Result Read(const std::vector<uint8_t>& file, int size = 0) {
    orv::MemoryByteSource source(file.data(), file.size());
    uint8_t* out = nullptr;
    size_t bytes = 0;
    Result r{orv::ReadPackedDib(source, size, &out, &bytes), {}};
    if (out) r.packed.assign(out, out + bytes);
    free(out);
    return r;
}

// Entry i is stored as blue i, green 100 + i and red 200, so each entry has its own colour.
std::vector<uint8_t> Entries(int n) {
    std::vector<uint8_t> t(4 * n);
    for (int i = 0; i < n; ++i) t[4 * i] = uint8_t(i), t[4 * i + 1] = uint8_t(100 + i), t[4 * i + 2] = uint8_t(200);
    return t;
}

TEST(DibReader, HostileHeadersGiveTheirStatusAndNoAllocation) {
    // kBad is expected when the header contradicts itself, is not supported or exceeds the given
    // size, kEof when the file ends before the data it announces.
    const uint32_t kBad = SURFACE_ERR_NO_DC, kEof = STREAM_ERR_EOF;
    struct Case {
        const char* what;
        BmpFile file;
        int size;
        uint32_t status;
    };
    std::vector<Case> cases;
    // The edit works on a fresh valid file, so cases do not affect each other.
    auto add = [&](const char* what, auto edit, int size, uint32_t status) {
        BmpFile f;
        edit(f);
        cases.push_back({what, f, size, status});
    };
    add("core header", [](BmpFile& f) { f.h.biSize = 12; }, 0, kBad);
    add("version 4 header", [](BmpFile& f) { f.h.biSize = 108; }, 0, kBad);
    add("version 5 header", [](BmpFile& f) { f.h.biSize = 124; }, 0, kBad);
    add("headerless, not 40", [](BmpFile& f) { f.fileHeader = false, f.h.biSize = 56; }, 0, kBad);
    for (uint32_t c : {1u, 2u, 4u, 5u, 6u, 0x7FFFFFFFu})
        add("compression", [c](BmpFile& f) { f.h.biCompression = c; }, 0, kBad);
    for (int bits : {0, 2, 3, 12, 20, 33, 64, 0xFFFF})
        add("bit count", [bits](BmpFile& f) { f.h.biBitCount = WORD(bits); }, 0, kBad);
    add("masks at 8 bits", [](BmpFile& f) { f.h.biBitCount = 8, f.h.biCompression = BI_BITFIELDS; }, 0, kBad);
    add("masks at 24 bits", [](BmpFile& f) { f.h.biCompression = BI_BITFIELDS; }, 0, kBad);
    add("foreign 16-bit masks",
        [](BmpFile& f) {
            f.h.biBitCount = 16, f.h.biCompression = BI_BITFIELDS;
            // These are the masks 0x0F00, 0x00F0 and 0x000F, a 4-4-4 layout that is neither 5-5-5
            // nor 5-6-5.
            f.table = {0, 0x0F, 0, 0, 0xF0, 0, 0, 0, 0x0F, 0, 0, 0};
        },
        0, kBad);
    add("width 0", [](BmpFile& f) { f.h.biWidth = 0; }, 0, kBad);
    add("negative width", [](BmpFile& f) { f.h.biWidth = -5; }, 0, kBad);
    add("height 0", [](BmpFile& f) { f.h.biHeight = 0; }, 0, kBad);
    add("height INT_MIN", [](BmpFile& f) { f.h.biHeight = INT_MIN; }, 0, kBad);
    // A row takes 280000 bytes, and 70000 of them are about 19.6 GB. The negative height shows
    // that its sign does not get around the limit.
    add("rows beyond 2 GB", [](BmpFile& f) { f.h.biWidth = 70000, f.h.biHeight = -70000, f.h.biBitCount = 32; }, 0, kBad);
    add("row beyond 2 GB", [](BmpFile& f) { f.h.biWidth = 0x7FFFFFFF, f.h.biBitCount = 32; }, 0, kBad);
    // Rows of 30000 bytes make 300 MB, within the limit, so only the length of the file can refuse
    // this one.
    add("absurd size, short file", [](BmpFile& f) { f.h.biWidth = 10000, f.h.biHeight = 10000; }, 0, kEof);
    // Header and rows take 40 + 24 = 64 bytes, more than the 40 allowed.
    add("larger than the size given", [](BmpFile& f) {}, 40, kBad);
    add("pixel offset past the end", [](BmpFile& f) { f.offBits = 0x7FFFFFF0; }, 0, kEof);
    // With a size given, an offset beyond it is a bad header and not an early end, unlike the case
    // before.
    add("pixel offset past the size", [](BmpFile& f) { f.offBits = 1000; }, 100, kBad);
    add("pixel offset inside the header", [](BmpFile& f) { f.offBits = 20; }, 0, kBad);
    // Offset 54 is directly behind the two headers, which leaves zero bytes for the table that
    // 8-bit pixels need.
    add("no room for any colour",
        [](BmpFile& f) { f.h.biBitCount = 8, f.offBits = 54, f.rows.assign(16, 1); }, 0, kBad);
    add("masks without room",
        [](BmpFile& f) {
            f.h.biBitCount = 16, f.h.biCompression = BI_BITFIELDS;
            f.table = {0, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0};
            // The masks take bytes 54 to 65, so an offset of 54 would place the rows on top of
            // them.
            f.offBits = 54;
        },
        0, kBad);
    add("truncated rows", [](BmpFile& f) { f.rows.resize(23); }, 0, kEof);
    // The header announces 200 colours, but the file ends after 10, without any rows.
    add("truncated colour table", [](BmpFile& f) { f.h.biBitCount = 8, f.h.biClrUsed = 200, f.table = Entries(10), f.rows.clear(); }, 0, kEof);

    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<uint8_t> bytes = k.file.Bytes();
        Result r = Read(bytes, k.size);
        EXPECT_EQ(r.status, k.status) << std::hex << r.status;
        // A refusal must not hand out data along with its status.
        EXPECT_TRUE(r.packed.empty());
        // The same bytes cut anywhere never read past what is there.
        for (size_t cut = 0; cut < bytes.size(); cut += 7) Read(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
    }
    EXPECT_EQ(Read({'B', 'M', 1, 2}).status, kEof) << "shorter than a file header";
    // The letters "BM" are missing, which decides the status even though 14 bytes are also too few
    // for a 40-byte header.
    EXPECT_EQ(Read(std::vector<uint8_t>(14, 'x')).status, kBad) << "neither a file header nor a bitmap header";
}

TEST(DibReader, ShortTablesGapsAndHeaderlessBitmapsLoad) {
    struct Case {
        const char* what;
        BmpFile file;
        uint32_t colours;
    };
    std::vector<Case> cases;
    BmpFile f;
    // Both rows are padded to 4 bytes: 0, 1, 2 is the bottom one and 2, 1, 0 the top one. The
    // object f is changed step by step from here on, and each case keeps a copy of its state at
    // that moment.
    f.h.biBitCount = 8, f.h.biClrUsed = 3, f.table = Entries(3), f.rows = {0, 1, 2, 0, 2, 1, 0, 0};
    cases.push_back({"three colours", f, 3});
    f.h.biClrUsed = 100000;  // bounded by 2^bits, then by the pixel offset
    cases.push_back({"a count beyond 256 and an offset", f, 3});
    // Now the count comes from the offset: 66 - 54 = 12 bytes, three entries.
    f.h.biClrUsed = 0;
    cases.push_back({"no count, only the offset", f, 3});
    f.h.biClrUsed = 3, f.gap = 9;
    cases.push_back({"a gap before the rows", f, 3});
    // Without a file header there is no offset, so biClrUsed alone tells where the rows begin.
    f.gap = 0, f.fileHeader = false;
    cases.push_back({"no file header", f, 3});
    // An offset of 0 counts as none given and not as one inside the header, which is refused.
    f.fileHeader = true, f.offBits = 0;
    cases.push_back({"a pixel offset of 0", f, 3});

    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::vector<uint8_t> bytes = k.file.Bytes();
        Result r = Read(bytes, static_cast<int>(bytes.size()));
        ASSERT_EQ(r.status, 0u) << std::hex << r.status;
        BITMAPINFOHEADER h;
        memcpy(&h, r.packed.data(), 40);
        // The header handed out carries the count really read, even where the file said 0 or
        // 100000.
        EXPECT_EQ(h.biClrUsed, k.colours);
        // 40 + 12 + 8 = 60 bytes: neither the file header nor the gap is passed on.
        ASSERT_EQ(r.packed.size(), 40 + 4 * k.colours + 8);
        EXPECT_EQ(std::vector<uint8_t>(r.packed.end() - 8, r.packed.end()), k.file.rows) << "rows, not table bytes";

        cSurfaceObject s;
        ASSERT_TRUE(orv::ImportDib(&s, reinterpret_cast<BITMAPINFOHEADER*>(r.packed.data()), r.packed.size(), nullptr,
                                   DIB_LOAD_RAWPALETTE));
        OrvColour c = 0;
        ASSERT_TRUE(s.GetPixel(0, 0, &c));  // the top row is stored last: 2, 1, 0
        EXPECT_EQ(c & 0xFFFFFF, ORV_RGB(200, 102, 2)) << "entry 2 of the short table";
    }
}

TEST(DibWrapper, BoundedByTheBytesBehindTheHeader) {
    std::vector<uint8_t> dib(40 + 1024 + 8, 0);
    BITMAPINFOHEADER h = {40, 3, 2, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    memcpy(dib.data(), &h, 40);
    auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
    // The lengths fail one after the other: no header, a header one byte short, no table, a table
    // one byte short, and rows one byte short.
    for (size_t extent : {size_t{0}, size_t{39}, size_t{40}, size_t{1063}, dib.size() - 1}) {
        cDIBSurface s(header, extent, nullptr, 1, true);
        // The constructor returns no result, so depth 0 and a null pixelBase are what tell a
        // refusal.
        EXPECT_EQ(s.depth, 0) << extent;
        EXPECT_EQ(s.pixelBase, nullptr);
    }
    cDIBSurface whole(header, dib.size(), nullptr, 1, true);
    EXPECT_EQ(whole.depth, 8);
    // An 8-bit header with biClrUsed 0 has a full table, so the rows start at 40 + 1024.
    EXPECT_EQ(whole.pixelBase, dib.data() + 1064);
    uint8_t own[8] = {};
    cDIBSurface tableOnly(header, 1064, own, 1, true);
    EXPECT_EQ(tableOnly.depth, 8) << "rows elsewhere: only the table must be there";
    orv::DibLayout d;
    // The same 1064 bytes that were enough with separate rows are refused by this call.
    EXPECT_FALSE(orv::ReadDibLayout(header, 1064, orv::DibTable::kColoursUsed, false, true, &d));
}

}  // namespace
