// The buffered file input stream: a whole file or a byte range, through a 16384-byte
// read-ahead buffer. Reads of a whole buffer or more go straight into the caller's memory.
#include <new>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "files/stream_alloc.h"
#include "files/stream_names_win32.h"
#include "platform/vtable_export.h"
#include "orvane/streams.h"

ORVANE_EXPORT_VTABLE(CInputBufFile, "_ZTV13CInputBufFile");

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(CInputBufFile, handle) == 4 && offsetof(CInputBufFile, position) == 8 &&
              offsetof(CInputBufFile, buffer) == 12 && offsetof(CInputBufFile, readPointer) == 16 &&
              offsetof(CInputBufFile, available) == 20 && offsetof(CInputBufFile, nameW) == 24 &&
              offsetof(CInputBufFile, nameA) == 28 && offsetof(CInputBufFile, rangeStart) == 32 &&
              offsetof(CInputBufFile, rangeLength) == 36 && sizeof(CInputBufFile) == 40);
#pragma GCC diagnostic pop

namespace {

constexpr int kChunk = CInputBufFile::kBufferSize;

// The size of the next system read: a whole chunk, or what is left of a limited range.
// 0 or less means the range is used up.
int NextChunk(const CInputBufFile* s) {
    if (s->rangeLength == 0) return kChunk;
    long long left = static_cast<long long>(s->rangeStart) + s->rangeLength - s->position;
    return left < kChunk ? static_cast<int>(left) : kChunk;
}

// A failed system read counts as no bytes.
int ReadSystem(HANDLE h, void* dst, int size) {
    DWORD got = 0;
    if (h == INVALID_HANDLE_VALUE || !ReadFile(h, dst, static_cast<DWORD>(size), &got, nullptr)) return 0;
    return static_cast<int>(got);
}

void EmptyBuffer(CInputBufFile* s) {
    s->readPointer = s->buffer;
    s->available = 0;
}

void TakeFromBuffer(CInputBufFile* s, uint8_t* dst, int n) {
    if (n <= 0) return;
    memcpy(dst, s->readPointer, static_cast<size_t>(n));
    s->readPointer += n;
    s->available -= n;
    s->position += n;
}

void FreeNames(CInputBufFile* s) {
    free(s->nameA);
    free(s->nameW);
    s->nameA = nullptr;
    s->nameW = nullptr;
}

// A stream opened by name owns its handle; one attached to a caller's handle never closes it.
void ReleaseHandle(CInputBufFile* s) {
    if ((s->nameA || s->nameW) && s->handle != INVALID_HANDLE_VALUE) CloseHandle(s->handle);
    s->handle = INVALID_HANDLE_VALUE;
    FreeNames(s);
}

// Opens the named file, attaches it (a range when ranged), and on success stores the name that
// makes the stream own the handle: the caller's ANSI name, or a copy of the UTF-16 one.
StreamStatus OpenNamed(CInputBufFile* s, const wchar_t* wide, const char* ansiName, bool ranged, int offset,
                       int length) {
    ReleaseHandle(s);
    HANDLE h = CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return STREAM_ERR_OPEN;
    StreamStatus status = ranged ? s->AttachRange(h, offset, length) : s->Attach(h);
    if (status != 0) {
        CloseHandle(h);
        s->handle = INVALID_HANDLE_VALUE;
        return status;
    }
    if (ansiName)
        s->nameA = orv::files::CopyName(ansiName);
    else
        s->nameW = orv::files::CopyNameW(wide);
    return 0;
}

StreamStatus OpenNamedAnsi(CInputBufFile* s, const char* name, bool ranged, int offset, int length) {
    wchar_t* wide = orv::files::AnsiToWideName(name);
    StreamStatus status = OpenNamed(s, wide, name ? name : "", ranged, offset, length);
    free(wide);
    return status;
}

bool EnsureBuffer(CInputBufFile* s) {
    if (!s->buffer) {
        s->buffer = static_cast<uint8_t*>(orv::files::StreamAlloc(kChunk));
        if (!s->buffer) return false;
    }
    EmptyBuffer(s);
    return true;
}

}  // namespace

CInputBufFile::CInputBufFile()
    : handle(INVALID_HANDLE_VALUE),
      position(0),
      buffer(nullptr),
      readPointer(nullptr),
      available(0),
      nameW(nullptr),
      nameA(nullptr),
      rangeStart(0),
      rangeLength(0) {}
CInputBufFile::CInputBufFile(const CInputBufFile&) = default;
CInputBufFile& CInputBufFile::operator=(const CInputBufFile&) = default;

CInputBufFile::~CInputBufFile() {
    orv::files::StreamFree(buffer);
    ReleaseHandle(this);
}

void* CInputBufFile::DeletingDestructor(unsigned int flags) {
    // Qualified: slot 0 stands in for a virtual destructor, so this type's own one is meant.
    this->CInputBufFile::~CInputBufFile();
    if (flags & 1) ::operator delete(this);
    return this;
}

StreamStatus CInputBufFile::Read(void* dst, int n) {
    if (n == 0) return 0;
    if (n < 0) return STREAM_ERR_FAILED;
    uint8_t* out = static_cast<uint8_t*>(dst);
    if (available >= n) {
        TakeFromBuffer(this, out, n);
        return 0;
    }
    int head = available;
    TakeFromBuffer(this, out, head);
    out += head;
    n -= head;
    if (n >= kChunk) {
        // Whole buffers go straight into the caller's memory, in one system read: the same bytes
        // and end of file as buffer-sized pieces, with fewer calls. The buffer then no longer
        // holds the bytes just before the position, so a backward seek must not find them there.
        EmptyBuffer(this);
        const int whole = n - n % kChunk;
        int want = whole;
        if (rangeLength != 0) {
            long long left = static_cast<long long>(rangeStart) + rangeLength - position;
            if (left <= 0) return STREAM_ERR_EOF;
            if (left < want) want = static_cast<int>(left);
        }
        int got = ReadSystem(handle, out, want);
        position += got;
        if (got < whole) return STREAM_ERR_EOF;
        out += got;
        n -= got;
    }
    if (n == 0) return 0;
    int chunk = NextChunk(this);
    if (chunk <= 0) return STREAM_ERR_EOF;
    if (!buffer) return STREAM_ERR_FAILED;
    readPointer = buffer;
    available = ReadSystem(handle, buffer, chunk);
    if (n <= available) {
        TakeFromBuffer(this, out, n);
        return 0;
    }
    TakeFromBuffer(this, out, available);
    return STREAM_ERR_EOF;
}

StreamStatus CInputBufFile::ReadCounted(void* dst, int size, int* bytesRead) {
    int before = position;
    StreamStatus status = Read(dst, size);
    if (bytesRead) *bytesRead = position - before;
    return status;
}

StreamStatus CInputBufFile::ReadByte(uint8_t* out) {
    if (available <= 0) return Read(out, 1);
    *out = *readPointer++;
    --available;
    ++position;
    return 0;
}

int CInputBufFile::GetPosition() { return position - rangeStart; }

int CInputBufFile::GetLength() { return rangeLength; }

int CInputBufFile::Seek(int offset, int mode) {
    if (mode == 1) {
        if (offset == 0) return GetPosition();
        if ((offset > 0 && offset <= available) ||
            (offset < 0 && -static_cast<long long>(offset) <= readPointer - buffer)) {
            readPointer += offset;
            available -= offset;
            position += offset;
            return GetPosition();
        }
    }
    long long target = rangeStart;
    if (mode == 0)
        target = static_cast<long long>(rangeStart) + offset;
    else if (mode == 1)
        target = static_cast<long long>(position) + offset;
    else if (mode == 2)
        target = static_cast<long long>(rangeStart) + rangeLength + offset;
    EmptyBuffer(this);
    long long end = static_cast<long long>(rangeStart) + rangeLength;
    if (target > end) target = end;
    if (target < rangeStart) target = rangeStart;
    DWORD moved = SetFilePointer(handle, static_cast<LONG>(target), nullptr, FILE_BEGIN);
    if (moved != INVALID_SET_FILE_POINTER) position = static_cast<int>(moved);
    return position - rangeStart;
}

StreamStatus CInputBufFile::Attach(HANDLE h) {
    rangeStart = rangeLength = 0;
    if (h == INVALID_HANDLE_VALUE) return 0;
    if (!EnsureBuffer(this)) return STREAM_ERR_NOMEM;
    ReleaseHandle(this);
    handle = h;
    int here = FileGetPosition(h);
    rangeStart = position = here < 0 ? 0 : here;
    int length = FileGetLength(h);
    // The whole size of the file, also when the handle stood past its start (callers see it).
    rangeLength = length < 0 ? 0 : length;
    return 0;
}

StreamStatus CInputBufFile::AttachRange(HANDLE h, int offset, int length) {
    // A negative range cannot be read; its remainder would become a huge read size.
    if (offset < 0 || length < 0) return STREAM_ERR_FAILED;
    rangeStart = offset;
    rangeLength = length;
    if (h == INVALID_HANDLE_VALUE) return 0;
    if (!EnsureBuffer(this)) return STREAM_ERR_NOMEM;
    ReleaseHandle(this);
    handle = h;
    position = offset;
    SetFilePointer(h, offset, nullptr, FILE_BEGIN);
    return 0;
}

StreamStatus CInputBufFile::AttachFile(HANDLE h) { return Attach(h); }

HANDLE CInputBufFile::Detach() {
    if (handle == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
    // The handle then stands right after the bytes the caller received.
    SetFilePointer(handle, position, nullptr, FILE_BEGIN);
    EmptyBuffer(this);
    HANDLE h = handle;
    handle = INVALID_HANDLE_VALUE;
    FreeNames(this);
    return h;
}

StreamStatus CInputBufFile::Open(const char* name) { return OpenNamedAnsi(this, name, false, 0, 0); }

StreamStatus CInputBufFile::OpenW(const wchar_t* name) { return OpenNamed(this, name, nullptr, false, 0, 0); }

StreamStatus CInputBufFile::OpenRange(const char* name, int offset, int length) {
    return OpenNamedAnsi(this, name, true, offset, length);
}

StreamStatus CInputBufFile::OpenRangeW(const wchar_t* name, int offset, int length) {
    return OpenNamed(this, name, nullptr, true, offset, length);
}

const char* CInputBufFile::GetFileName() { return orv::files::StreamNameA(&nameA, nameW); }

const wchar_t* CInputBufFile::GetFileNameW() { return orv::files::StreamNameW(&nameW, nameA); }

extern "C" CInputBufFile* ORVANE_CDECL NewInputBufFile(void) { return new (std::nothrow) CInputBufFile(); }
