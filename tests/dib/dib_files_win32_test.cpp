// BMP files, packed bitmaps in open files and bitmap resources on the real file system.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "dib/dib_support.h"
#include "orvane/streams.h"

namespace {

using dibtest::MemoryPrototype;

// Named after this process too, so that no other run's file is ever taken for ours.
std::wstring TempName(const wchar_t* leaf) {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    // GetTempPathW ends its result with a backslash, so the leaf is appended directly: process
    // 1234 and "a.bmp" give a path ending in "\1234_a.bmp".
    return std::wstring(dir) + std::to_wstring(GetCurrentProcessId()) + L"_" + leaf;
}

// A file that cannot be opened gives an empty vector, so a caller sees it as a wrong size.
std::vector<uint8_t> FileBytes(const std::wstring& name) {
    HANDLE h = FileOpenW(name.c_str(), 0);
    std::vector<uint8_t> out(h == INVALID_HANDLE_VALUE ? 0 : FileGetLength(h));
    if (h != INVALID_HANDLE_VALUE) {
        FileRead(h, out.data(), static_cast<int>(out.size()));
        FileCloseHandle(h);
    }
    return out;
}

// Only the low 24 bits count, so a difference in the top byte is ignored. The loops follow the
// size of a alone; the size of b is not compared. Both colours start at 0, so a read that writes
// nothing compares as black.
int Mismatches(cSurfaceObject& a, cSurfaceObject& b) {
    int wrong = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) {
            OrvColour p = 0, q = 0;
            a.GetPixel(x, y, &p);
            b.GetPixel(x, y, &q);
            wrong += (p & 0xFFFFFF) != (q & 0xFFFFFF);
        }
    return wrong;
}

TEST(BmpFiles, EveryDepthSavesAndLoadsBackUnderUtf16AndAnsiNames) {
    // A name outside the ANSI code page for the UTF-16 form.
    const std::wstring wide = TempName(L"orvane_dib_\u03a9\u043c\u0438\u0440.bmp");
    // Unlike the wide name, this one has no directory and lands in the current one.
    const std::string ansi = "orvane_dib_ansi.bmp";
    for (int depth : {8, 15, 16, 24, 32}) {
        SCOPED_TRACE(depth);
        cSurfaceObject s;
        // An odd width makes most depths pad their rows: 37 pixels take 40 bytes at 8 bits, 76 at
        // 15 and 16, 112 at 24, and 148 at 32, where no padding is needed.
        ASSERT_TRUE(s.Create(37, 5, MemoryPrototype(depth)));
        dibtest::DrawPattern(s);
        ASSERT_TRUE(s.SaveBMP(wide.c_str(), 0)) << std::hex << s.status;
        std::vector<uint8_t> file = FileBytes(wide);
        // At 8 bits that is 14 + 1064 + 5 rows of 40 bytes = 1278.
        ASSERT_EQ(file.size(), size_t(14 + s.GetDIBSize()));
        BITMAPFILEHEADER head;
        memcpy(&head, file.data(), 14);
        // The two characters "BM" read as a little-endian word.
        EXPECT_EQ(head.bfType, 0x4D42);
        EXPECT_EQ(head.bfSize, file.size());
        // The rows start behind whatever the depth puts after the info header: 14 + 1064 at 8
        // bits, 14 + 52 at 16 with its three masks, 14 + 40 at 24.
        EXPECT_EQ(head.bfOffBits, uint32_t(14 + DIBHeaderSize(depth)));

        cSurfaceObject back;
        ASSERT_TRUE(back.LoadBMP(wide.c_str(), DIB_LOAD_RAWPALETTE)) << std::hex << back.status;
        EXPECT_EQ(back.GetDepth(), depth);
        EXPECT_EQ(Mismatches(s, back), 0);

        ASSERT_TRUE(s.SaveBMP(ansi.c_str(), 0));
        cSurfaceObject viaAnsi;
        ASSERT_TRUE(viaAnsi.LoadBMP(ansi.c_str(), DIB_LOAD_RAWPALETTE));
        EXPECT_EQ(Mismatches(s, viaAnsi), 0);
    }
    DeleteFileW(wide.c_str());
    DeleteFileA(ansi.c_str());
}

// File header, info header, the full 256-entry table, then ten rows padded to 12 bytes.
TEST(BmpFiles, EightBitTenByTenHasTheStoredSizeAndPixelOffset) {
    cSurfaceObject s;
    ASSERT_TRUE(s.Create(10, 10, MemoryPrototype(8)));
    const std::wstring name = TempName(L"orvane_dib_8.bmp");
    ASSERT_TRUE(s.SaveBMP(name.c_str(), 0));
    std::vector<uint8_t> file = FileBytes(name);
    EXPECT_EQ(file.size(), 14u + 40 + 1024 + 120);
    // 1078 is 0x436, stored as 0x36 and 0x04. The upper two bytes of the field are not looked at.
    EXPECT_EQ(file[10] | (file[11] << 8), 1078);
    DeleteFileW(name.c_str());
}

TEST(BmpFiles, FailuresReportTheFileStatus) {
    cSurfaceObject s;
    EXPECT_FALSE(s.LoadBMP(L"Z:\\no\\such\\orvane.bmp", 0));
    EXPECT_EQ(s.status, STREAM_ERR_OPEN);
    // The cast picks the narrow overload; a bare nullptr would fit both.
    EXPECT_FALSE(s.LoadBMP(static_cast<const char*>(nullptr), 0));
    EXPECT_EQ(s.status, STREAM_ERR_OPEN);
    // This surface is also the source of the file cut below and the one that must survive the last
    // failed load.
    ASSERT_TRUE(s.Create(2, 2, MemoryPrototype(24)));
    EXPECT_FALSE(s.SaveBMP("Z:\\no\\such\\dir\\orvane.bmp", 0));
    EXPECT_EQ(s.status, STREAM_ERR_CREATE);

    // A truncated file ends as one; a file that is not a bitmap is refused.
    const std::wstring name = TempName(L"orvane_dib_cut.bmp");
    ASSERT_TRUE(s.SaveBMP(name.c_str(), 0));
    std::vector<uint8_t> file = FileBytes(name);
    // The whole file is 14 + 40 + 2 rows of 8 = 70 bytes. One length, 69, loses the last byte of
    // the rows, the other, 10, ends inside the file header.
    for (auto [bytes, status] : {std::pair<size_t, uint32_t>{file.size() - 1, STREAM_ERR_EOF}, {10, STREAM_ERR_EOF}}) {
        HANDLE h = FileCreateW(name.c_str());
        FileWrite(h, file.data(), static_cast<int>(bytes));
        FileCloseHandle(h);
        cSurfaceObject t;
        EXPECT_FALSE(t.LoadBMP(name.c_str(), 0));
        EXPECT_EQ(t.status, status) << bytes;
    }
    HANDLE h = FileCreateW(name.c_str());
    // Sixty bytes are more than the 54 of both headers, so the content is what gets refused here
    // and not an early end.
    FileWrite(h, "GIF89a........................................................", 60);
    FileCloseHandle(h);
    EXPECT_FALSE(s.LoadBMP(name.c_str(), 0));
    EXPECT_EQ(s.status, SURFACE_ERR_NO_DC);
    EXPECT_EQ(s.GetWidth(), 2) << "a failed import leaves the surface";
    DeleteFileW(name.c_str());
}

// SaveDIB writes a packed bitmap without file header at the file position; LoadDIBFile reads
// one from the position of an open file, bounded by the size it is given.
TEST(PackedFiles, SaveDibThenLoadDibFileAtAPosition) {
    cSurfaceObject s;
    ASSERT_TRUE(s.Create(9, 4, MemoryPrototype(16)));
    dibtest::DrawPattern(s);
    const std::wstring name = TempName(L"orvane_dib_packed.bin");
    HANDLE h = FileCreateW(name.c_str());
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    FileWrite(h, "prefix", 6);
    ASSERT_TRUE(s.SaveDIB(h, 0)) << std::hex << s.status;
    // Bytes behind the bitmap let a read that goes too far show up in the file position instead of
    // stopping at the end of the file.
    FileWrite(h, "after", 5);
    FileCloseHandle(h);

    h = FileOpenW(name.c_str(), 0);
    FileSeekBegin(h, 6);
    cSurfaceObject back;
    ASSERT_TRUE(back.LoadDIBFile(h, s.GetDIBSize(), 0)) << std::hex << back.status;
    EXPECT_EQ(back.GetDepth(), 16);
    EXPECT_EQ(Mismatches(s, back), 0);
    // The bitmap takes 52 + 4 rows of 20 = 132 bytes, so the position must be 138.
    EXPECT_EQ(FileGetPosition(h), 6 + s.GetDIBSize()) << "the read stops at the bitmap's end";
    FileSeekBegin(h, 6);
    // The file still holds the missing byte, so the status is that of an unusable bitmap and not
    // STREAM_ERR_EOF.
    EXPECT_FALSE(back.LoadDIBFile(h, s.GetDIBSize() - 1, 0)) << "larger than the size it is given";
    EXPECT_EQ(back.status, SURFACE_ERR_NO_DC);
    FileCloseHandle(h);
    DeleteFileW(name.c_str());
}

TEST(BitmapResources, LoadFromTheModuleAndMissingOnesFail) {
    cSurfaceObject s;
    // A null name gives the module of the running executable, so the bitmap must be linked into
    // the test program as resource 100.
    ASSERT_TRUE(s.LoadDIBResource(GetModuleHandleW(nullptr), 100, 0)) << std::hex << s.status;
    ASSERT_EQ(s.GetWidth(), 3);
    ASSERT_EQ(s.GetHeight(), 2);
    const OrvColour want[2][3] = {{ORV_RGB(255, 0, 0), ORV_RGB(0, 255, 0), ORV_RGB(0, 0, 255)},
                                  {ORV_RGB(255, 255, 255), ORV_RGB(128, 128, 128), 0}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // Starting at 1 keeps the black pixel at (2, 1) from passing when nothing was written.
            OrvColour c = 1;
            ASSERT_TRUE(s.GetPixel(x, y, &c));
            EXPECT_EQ(c & 0xFFFFFF, want[y][x]) << x << "," << y;
        }
    // After the failed load the surface must still hold the 3 pixel wide image from before.
    EXPECT_FALSE(s.LoadDIBResource(GetModuleHandleW(nullptr), 101, 0));
    EXPECT_EQ(s.GetWidth(), 3);
}

}  // namespace
