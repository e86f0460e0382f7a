// Raw pixel transfer of memory surfaces through an open file: whole rows, or failure.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "orvane.h"

namespace {

// Rows of a memory surface go to a temporary file, come back into a second surface of the same
// size and depth, and are compared byte for byte. The fixture gives each test its own file and
// deletes it afterwards. Handles are opened without sharing, so one must be closed before the next
// Open or the deletion can succeed.
cSurfaceObject* Prototype(int depth) {
    cSurfaceObject* p = nullptr;
    cSurfaceObject::GetSurfacePrototype(&p, depth, 0, 0);
    return p;
}

class RawPixelFile : public testing::Test {
protected:
    void SetUp() override {
        wchar_t folder[MAX_PATH];
        ASSERT_NE(GetTempPathW(MAX_PATH, folder), 0u);
        wchar_t name[MAX_PATH];
        // A unique number of 0 makes Windows pick an unused name and create the file, which
        // reserves it until TearDown.
        ASSERT_NE(GetTempFileNameW(folder, L"orv", 0, name), 0u);
        path_ = name;
    }
    void TearDown() override { DeleteFileW(path_.c_str()); }
    HANDLE Open(DWORD access, DWORD disposition) {
        return CreateFileW(path_.c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    std::wstring path_;
};

TEST_F(RawPixelFile, RowsGoOutAndComeBackWhole) {
    for (int depth : {8, 15, 24, 32}) {
        SCOPED_TRACE(depth);
        cSurfaceObject source;
        ASSERT_NE(source.Create(5, 3, Prototype(depth)), nullptr);
        const int bytes = source.GetRowStep() * 3;
        uint8_t* rows = source.Lock();
        // The step of 7 is coprime to 256, so values repeat only after 256 bytes and a shifted row
        // cannot match by chance.
        for (int i = 0; i < bytes; ++i) rows[i] = static_cast<uint8_t>(i * 7 + depth);

        HANDLE file = Open(GENERIC_WRITE, CREATE_ALWAYS);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(source.implementation->WritePixels(file));
        CloseHandle(file);

        cSurfaceObject copy;
        ASSERT_NE(copy.Create(5, 3, Prototype(depth)), nullptr);
        file = Open(GENERIC_READ, OPEN_EXISTING);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetFileSize(file, nullptr), static_cast<DWORD>(bytes)) << "pitch x height bytes";
        EXPECT_TRUE(copy.implementation->ReadPixels(file));
        CloseHandle(file);
        EXPECT_EQ(memcmp(copy.Lock(), rows, static_cast<size_t>(bytes)), 0);

        // A file one row short cannot fill the surface.
        cSurfaceObject taller;
        // Equal width keeps the pitch, so four rows are wanted from a file of three.
        ASSERT_NE(taller.Create(5, 4, Prototype(depth)), nullptr);
        file = Open(GENERIC_READ, OPEN_EXISTING);
        EXPECT_FALSE(taller.implementation->ReadPixels(file));
        CloseHandle(file);
    }
}

TEST_F(RawPixelFile, SurfacesWithoutRawRowsRefuse) {
    HANDLE file = Open(GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // Never created, yet its implementation can be called; the file handle is good, so the refusal
    // comes from the surface. The last check turns this round: real rows, bad handle.
    cSurfaceObject empty;
    EXPECT_FALSE(empty.implementation->WritePixels(file));
    EXPECT_FALSE(empty.implementation->ReadPixels(file));
    cSurfaceObject memory;
    ASSERT_NE(memory.Create(2, 2, Prototype(24)), nullptr);
    EXPECT_FALSE(memory.implementation->WritePixels(INVALID_HANDLE_VALUE));
    CloseHandle(file);
}

}  // namespace
