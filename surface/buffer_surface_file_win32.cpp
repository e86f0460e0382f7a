// Raw pixel transfer of a memory surface to and from an open file.
#include <windows.h>

#include "surface/surface_classes.h"

namespace {

// 1 only when every byte of the rows went through.
BOOL TransferRows(cBufferSurface* s, HANDLE file, bool write) {
    if (!s->firstRow || file == INVALID_HANDLE_VALUE || !file) return 0;
    int64_t total = static_cast<int64_t>(s->pitch) * s->height;
    if (total <= 0 || total > 0x7FFFFFFF) return 0;
    DWORD done = 0;
    BOOL ok = write ? WriteFile(file, s->firstRow, static_cast<DWORD>(total), &done, nullptr)
                    : ReadFile(file, s->firstRow, static_cast<DWORD>(total), &done, nullptr);
    return ok && done == static_cast<DWORD>(total);
}

}  // namespace

BOOL cBufferSurface::ReadPixels(HANDLE file) { return TransferRows(this, file, false); }
BOOL cBufferSurface::WritePixels(HANDLE file) { return TransferRows(this, file, true); }
