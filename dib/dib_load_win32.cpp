// cSurfaceObject: bitmaps imported from open files, file names and bitmap resources.
#include <stdlib.h>
#include <windows.h>

#include "files/stream_names_win32.h"
#include "orvane/streams.h"
#include "dib/dib_import.h"
#include "dib/dib_reader.h"
#include "platform/diag.h"

namespace {

// The file from its current position on.
class FileByteSource final : public orv::DibByteSource {
public:
    // Borrows the handle: nothing here closes it, so whoever opened the file still has to.
    explicit FileByteSource(HANDLE h) : handle_(h) {}
    uint32_t Read(void* destination, uint32_t bytes) override {
        return FileRead(handle_, destination, static_cast<int>(bytes));
    }
    uint32_t Skip(uint32_t bytes) override {
        // The seek reports failure as -1, which is turned into a status; 0 means the bytes were
        // skipped.
        return FileSeekCurrent(handle_, static_cast<int>(bytes)) == -1 ? STREAM_ERR_READ : 0;
    }
    int64_t Remaining() override {
        int position = FileGetPosition(handle_), length = FileGetLength(handle_);
        if (position < 0 || length < 0) return -1;
        // A position past the end leaves 0 bytes, not a negative count, because -1 already means
        // that the length is unknown. At position 14 of 1000 bytes, 986 remain.
        return length >= position ? length - position : 0;
    }

private:
    HANDLE handle_;
};

}  // namespace

// Reads the bitmap into one packed block and imports it from there. The file stays open, with its
// position moved by the reading.
BOOL cSurfaceObject::LoadDIBFile(HANDLE file, int size, uint32_t flags) {
    FileByteSource source(file);
    uint8_t* packed = nullptr;
    size_t bytes = 0;
    status = orv::ReadPackedDib(source, size, &packed, &bytes);
    if (status)
        return ORV_REFUSE(kDib, "LoadDIBFile: no bitmap could be read (status 0x%08X)", static_cast<unsigned>(status));
    // Passing the byte count as the extent keeps ImportDib inside the block, and null pixels tell
    // it that the rows follow the table.
    BOOL loaded =
        orv::ImportDib(this, reinterpret_cast<const BITMAPINFOHEADER*>(packed), bytes, nullptr, flags, "LoadDIBFile");
    free(packed);
    return loaded;
}

BOOL cSurfaceObject::LoadBMP(const wchar_t* name, uint32_t flags) {
    status = SURFACE_OK;
    // A null name takes the same path as a file that cannot be opened, so both set STREAM_ERR_OPEN
    // and differ only in the message.
    HANDLE file = name ? FileOpenW(name, 0) : INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE) {
        status = STREAM_ERR_OPEN;
        if (!name) return ORV_REFUSE(kDib, "LoadBMP: name is null");
        return ORV_REFUSE(kDib, "LoadBMP: cannot open '%s': %s", orv::diag::Text16(name).c_str(),
                          orv::diag::FileTrouble(name, false).c_str());
    }
    // The bytes there are bound the read, so a truncated file ends as one.
    BOOL loaded = LoadDIBFile(file, 0, flags);
    // Closed whether or not the import succeeded; the status LoadDIBFile left is kept.
    FileCloseHandle(file);
    return loaded;
}

BOOL cSurfaceObject::LoadBMP(const char* name, uint32_t flags) {
    wchar_t* wide = orv::files::AnsiToWideName(name);
    // Null means either a null name or a failed conversion, and `name` tells which.
    if (!wide) {
        status = name ? SURFACE_ERR_NOMEM : STREAM_ERR_OPEN;
        return name ? ORV_REFUSE(kDib, "LoadBMP: no memory to convert the name")
                    : ORV_REFUSE(kDib, "LoadBMP: name is null");
    }
    BOOL loaded = LoadBMP(wide, flags);
    free(wide);
    return loaded;
}

BOOL cSurfaceObject::LoadDIBResource(HMODULE module, int number, uint32_t flags) {
    // Integer resource names have 16 bits, so higher bits are dropped: 0x10065 looks up 101.
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(number & 0xFFFF), MAKEINTRESOURCEW(2));  // RT_BITMAP
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    // A failure in any of the three lookups ends here as null data. A bitmap resource has no file
    // header, so its data starts directly with the BITMAPINFOHEADER.
    if (!data) {
        status = SURFACE_ERR_NO_DC;
        return ORV_REFUSE(kDib, "LoadDIBResource: no bitmap resource %d in the module", number & 0xFFFF);
    }

    // A module's resources are outside data too: the import stays inside the resource's bytes.
    BOOL ok = orv::ImportDib(this, static_cast<const BITMAPINFOHEADER*>(data), SizeofResource(module, found), nullptr,
                             flags, "LoadDIBResource");
    FreeResource(loaded);
    return ok;
}
