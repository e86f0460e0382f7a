// cSurfaceObject: a surface written as a packed bitmap to an open file, or as a BMP file.
#include <stdlib.h>
#include <windows.h>

#include "files/stream_names_win32.h"
#include "orvane/dib.h"
#include "orvane/streams.h"
#include "orvane/surface.h"
#include "dib/dib_layout.h"
#include "platform/diag.h"

namespace {

// The surface as a packed bitmap in zeroed memory (so nothing the heap held reaches a file);
// null with the status set when it cannot be made.
uint8_t* ExportToMemory(cSurfaceObject* s, uint32_t flags, int* headerBytes, int* totalBytes) {
    // A size of zero or less takes the same path as a failed calloc, so both end as
    // SURFACE_ERR_NOMEM.
    const int total = s->GetDIBSize();
    uint8_t* memory = total > 0 ? static_cast<uint8_t*>(calloc(static_cast<size_t>(total), 1)) : nullptr;
    if (!memory) {
        s->status = SURFACE_ERR_NOMEM;
        return ORV_REFUSE(kDib, "SaveBMP: no memory for a bitmap of %d bytes", total);
    }
    // ExportDIB leaves the reason in the surface's status, which the message reads after the
    // buffer has been freed.
    if (!s->ExportDIB(reinterpret_cast<BITMAPINFOHEADER*>(memory), nullptr, flags)) {
        free(memory);
        return ORV_REFUSE(kDib, "SaveBMP: the surface cannot be exported as a bitmap (status 0x%08X)",
                          static_cast<unsigned>(s->status));
    }
    *headerBytes = orv::DibHeaderBytes(s->GetDepth());
    *totalBytes = total;
    // The caller owns the buffer from here and releases it with free.
    return memory;
}

}  // namespace

BOOL cSurfaceObject::SaveDIB(HANDLE file, uint32_t flags) {
    // Refused before the size is asked for, so this case gets its own status rather than one from
    // ExportToMemory.
    if (implementation->IsDeviceOnly()) {
        status = SURFACE_ERR_NEEDS_PALETTE;
        return ORV_REFUSE(kDib, "SaveDIB: the surface has no pixels in memory (a device surface)");
    }
    int headerBytes = 0, total = 0;
    uint8_t* memory = ExportToMemory(this, flags, &headerBytes, &total);
    if (!memory) return 0;  // ExportToMemory said why
    // The buffer always has room for the whole bitmap; with DIB_EXPORT_HEADERONLY just the part in
    // front of the rows is written. No BITMAPFILEHEADER goes out, and the handle stays open for
    // the caller.
    status = FileWrite(file, memory, (flags & DIB_EXPORT_HEADERONLY) ? headerBytes : total);
    free(memory);
    if (status)
        return ORV_REFUSE(kDib, "SaveDIB: writing to the file failed (status 0x%08X)", static_cast<unsigned>(status));
    return 1;
}

BOOL cSurfaceObject::SaveBMP(const wchar_t* name, uint32_t flags) {
    // A null name is turned into the invalid handle, so both failures share one status and differ
    // just in the message.
    HANDLE file = name ? FileCreateW(name) : INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE) {
        status = STREAM_ERR_CREATE;
        if (!name) return ORV_REFUSE(kDib, "SaveBMP: name is null");
        return ORV_REFUSE(kDib, "SaveBMP: cannot create '%s': %s", orv::diag::Text16(name).c_str(),
                          orv::diag::FileTrouble(name, true).c_str());
    }
    int headerBytes = 0, total = 0;
    uint8_t* memory = ExportToMemory(this, flags, &headerBytes, &total);
    BOOL written = 0;
    if (memory) {
        // 0x4D42 is stored low byte first and so reads as "BM" in the file. Size and pixel offset
        // both count this 14-byte header: with a 40-byte bitmap header and no table, the rows
        // start at 54, which is the offset ReadPackedDib takes as pixelsAt.
        BITMAPFILEHEADER head = {};
        head.bfType = 0x4D42;
        head.bfSize = static_cast<DWORD>(total) + sizeof head;
        head.bfOffBits = static_cast<DWORD>(headerBytes) + sizeof head;
        status = FileWrite(file, &head, sizeof head);
        if (status == 0) status = FileWrite(file, memory, total);
        written = status == 0;
        free(memory);
    }
    FileCloseHandle(file);
    // When there was no buffer, ExportToMemory has already reported the reason, so this message is
    // for failed writes.
    if (memory && !written)
        return ORV_REFUSE(kDib, "SaveBMP: writing '%s' failed (status 0x%08X)", orv::diag::Text16(name).c_str(),
                          static_cast<unsigned>(status));
    return written;
}

BOOL cSurfaceObject::SaveBMP(const char* name, uint32_t flags) {
    // A null result has two causes, and the name tells them apart: with a name it counts as lack
    // of memory, without one as a file that cannot be created.
    wchar_t* wide = orv::files::AnsiToWideName(name);
    if (!wide) {
        status = name ? SURFACE_ERR_NOMEM : STREAM_ERR_CREATE;
        return name ? ORV_REFUSE(kDib, "SaveBMP: no memory to convert the name")
                    : ORV_REFUSE(kDib, "SaveBMP: name is null");
    }
    BOOL saved = SaveBMP(wide, flags);
    free(wide);
    return saved;
}
