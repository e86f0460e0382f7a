// The buffered file output stream: appends collect in a caller-sized buffer; writes inside the
// file go straight to the system.
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "files/stream_alloc.h"
#include "files/stream_names_win32.h"
#include "platform/vtable_export.h"
#include "orvane/streams.h"

// Writes a file through a memory buffer that is used only for appending. Write collects bytes in
// the buffer and sends it out when it would overflow; until then the file on disk is shorter than
// the stream by pending bytes, which GetLength and GetPosition add back. Seeking inside the file
// flushes and turns buffering off, and seeking to the end turns it on again. CreateNamed and
// AttachHandle both let go of the previous handle first, then set up a new buffer.
ORVANE_EXPORT_VTABLE(COutputBufFile, "_ZTV14COutputBufFile");

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(COutputBufFile, handle) == 4 && offsetof(COutputBufFile, nameW) == 8 &&
              offsetof(COutputBufFile, buffer) == 12 && offsetof(COutputBufFile, writePointer) == 16 &&
              offsetof(COutputBufFile, pending) == 20 && offsetof(COutputBufFile, bufferSize) == 24 &&
              offsetof(COutputBufFile, buffering) == 28 && offsetof(COutputBufFile, nameA) == 32 &&
              sizeof(COutputBufFile) == 36);
#pragma GCC diagnostic pop

namespace {

void FreeNames(COutputBufFile* s) {
    free(s->nameA);
    free(s->nameW);
    s->nameA = nullptr;
    s->nameW = nullptr;
}

// Writes what is pending and lets go of the handle, closing it when the stream owns it.
void ReleaseHandle(COutputBufFile* s) {
    // Flushing has to come first, since the pending bytes can only be written while the handle is
    // open.
    if (s->buffering) s->Flush();
    // A stored name is the mark of ownership: CreateNamed keeps one, AttachHandle does not, so an
    // attached handle is left open for its owner. The names may be freed only after this test.
    if ((s->nameA || s->nameW) && s->handle != INVALID_HANDLE_VALUE) CloseHandle(s->handle);
    s->handle = INVALID_HANDLE_VALUE;
    FreeNames(s);
}

// A buffer size of 0 or less would never let a full buffer be written out: such a stream, like
// one whose buffer cannot be allocated, writes unbuffered.
void SetUpBuffer(COutputBufFile* s, int bufferSize) {
    // Pending bytes would be lost here, so callers run ReleaseHandle, which flushes, beforehand.
    orv::files::StreamFree(s->buffer);
    s->buffer = nullptr;
    s->bufferSize = bufferSize;
    s->buffering = 0;
    if (bufferSize > 0) {
        s->buffer = static_cast<uint8_t*>(orv::files::StreamAlloc(static_cast<size_t>(bufferSize)));
        s->buffering = s->buffer ? 1 : 0;
    }
    s->writePointer = s->buffer;
    s->pending = 0;
}

StreamStatus CreateNamed(COutputBufFile* s, const wchar_t* wide, const char* ansiName, int bufferSize) {
    ReleaseHandle(s);
    HANDLE h =
        CreateFileW(wide, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return STREAM_ERR_CREATE;
    s->handle = h;
    SetUpBuffer(s, bufferSize);
    if (ansiName)
        s->nameA = orv::files::CopyName(ansiName);
    else
        s->nameW = orv::files::CopyNameW(wide);
    return 0;
}

int FileSize(HANDLE h) {
    DWORD size = GetFileSize(h, nullptr);
    return size == INVALID_FILE_SIZE ? 0 : static_cast<int>(size);
}

}  // namespace

COutputBufFile::COutputBufFile()
    : handle(INVALID_HANDLE_VALUE),
      nameW(nullptr),
      buffer(nullptr),
      writePointer(nullptr),
      pending(0),
      bufferSize(0),
      buffering(1),
      nameA(nullptr) {}
COutputBufFile::COutputBufFile(const COutputBufFile&) = default;
COutputBufFile& COutputBufFile::operator=(const COutputBufFile&) = default;

COutputBufFile::~COutputBufFile() {
    ReleaseHandle(this);
    // The buffer goes last because ReleaseHandle may still write from it.
    orv::files::StreamFree(buffer);
}

void* COutputBufFile::DeletingDestructor(unsigned int flags) {
    // Qualified: slot 0 stands in for a virtual destructor, so this type's own one is meant.
    this->COutputBufFile::~COutputBufFile();
    if (flags & 1) ::operator delete(this);
    return this;
}

StreamStatus COutputBufFile::Write(const void* src, int n) {
    if (n < 0) return STREAM_ERR_FAILED;
    if (!buffering || !buffer) return FileWrite(handle, src, n);
    const uint8_t* in = static_cast<const uint8_t*>(src);
    // With a buffer of 8, 6 pending and 12 to write, 2 bytes fill the buffer and 8 go out, then 8
    // more go out, and the last 2 stay pending. A sum equal to bufferSize does not enter the loop,
    // so a full buffer waits for the next write. The unsigned sum keeps two large int values from
    // overflowing.
    while (static_cast<unsigned>(pending) + static_cast<unsigned>(n) > static_cast<unsigned>(bufferSize)) {
        int top = bufferSize - pending;
        memcpy(writePointer, in, static_cast<size_t>(top));
        if (StreamStatus s = FileWrite(handle, buffer, bufferSize)) return s;
        writePointer = buffer;
        pending = 0;
        in += top;
        n -= top;
    }
    if (n > 0) memcpy(writePointer, in, static_cast<size_t>(n));
    writePointer += n;
    pending += n;
    return 0;
}

StreamStatus COutputBufFile::Flush() {
    if (!buffering || pending <= 0 || !buffer) return 0;
    if (StreamStatus s = FileWrite(handle, buffer, pending)) return s;
    writePointer = buffer;
    pending = 0;
    return 0;
}

// Adding pending is right because buffered bytes lie past the end of what the system has.
int COutputBufFile::GetLength() { return FileSize(handle) + pending; }

int COutputBufFile::GetPosition() {
    DWORD here = SetFilePointer(handle, 0, nullptr, FILE_CURRENT);
    return (here == INVALID_SET_FILE_POINTER ? 0 : static_cast<int>(here)) + pending;
}

int COutputBufFile::Seek(int offset, int mode) {
    long long target = GetPosition();
    if (mode == 0)
        target = offset;
    else if (mode == 1)
        target += offset;
    else if (mode == 2)
        target = static_cast<long long>(GetLength()) + offset;
    if (target < 0) target = 0;
    // With 100 bytes on disk and 20 pending, Seek(110, 0) flushes and moves back to 110, while
    // Seek(200, 0) is cut to 120 and leaves the 20 bytes pending.
    if (target < GetLength()) {
        if (buffering) {
            Flush();
            // The buffer itself is kept, so that a later seek to the end can switch buffering on
            // again.
            buffering = 0;
        }
        SetFilePointer(handle, static_cast<LONG>(target), nullptr, FILE_BEGIN);
        return static_cast<int>(target);
    }
    // Buffering only ever appends at the end of the file.
    if (buffer) buffering = 1;
    SetFilePointer(handle, 0, nullptr, FILE_END);
    return GetLength();
}

const char* COutputBufFile::GetFileName() { return orv::files::StreamNameA(&nameA, nameW); }

const wchar_t* COutputBufFile::GetFileNameW() { return orv::files::StreamNameW(&nameW, nameA); }

StreamStatus COutputBufFile::Create(const char* name, int bufferSize) {
    wchar_t* wide = orv::files::AnsiToWideName(name);
    StreamStatus status = CreateNamed(this, wide, name ? name : "", bufferSize);
    free(wide);
    return status;
}

StreamStatus COutputBufFile::CreateW(const wchar_t* name, int bufferSize) {
    return CreateNamed(this, name, nullptr, bufferSize);
}

// The caller keeps ownership of the handle: no name is stored, so the stream flushes to it but
// never closes it.
StreamStatus COutputBufFile::AttachHandle(HANDLE h, int bufferSize) {
    ReleaseHandle(this);
    handle = h;
    SetUpBuffer(this, bufferSize);
    return 0;
}
