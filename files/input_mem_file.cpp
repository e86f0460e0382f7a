// The memory input stream: reads a block the caller attached or the stream allocated.
#include <new>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "platform/vtable_export.h"
#include "orvane/streams.h"

// Serves reads from one memory block as if it were a file. Allocate and AttachMemory both drop the
// previous block and start at the first byte of the new one; owned records whether the block must
// be freed here. Reads and seeks move current, position and remaining together, so position plus
// remaining is the length, which is stored nowhere else.
ORVANE_EXPORT_VTABLE(CInputMemFile, "_ZTV13CInputMemFile");

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// The 4 bytes before base hold the virtual table pointer, so these offsets fit only where pointers
// are 4 bytes wide.
static_assert(offsetof(CInputMemFile, base) == 4 && offsetof(CInputMemFile, current) == 8 &&
              offsetof(CInputMemFile, position) == 12 && offsetof(CInputMemFile, remaining) == 16 &&
              offsetof(CInputMemFile, owned) == 20 && sizeof(CInputMemFile) == 24);
#pragma GCC diagnostic pop

namespace {

void ReleaseBlock(CInputMemFile* s) {
    if (s->owned && s->base) free(s->base);
    s->base = s->current = nullptr;
    s->position = s->remaining = 0;
    s->owned = 0;
}

}  // namespace

CInputMemFile::CInputMemFile() : base(nullptr), current(nullptr), position(0), remaining(0), owned(0) {}
CInputMemFile::CInputMemFile(const CInputMemFile&) = default;
CInputMemFile& CInputMemFile::operator=(const CInputMemFile&) = default;

CInputMemFile::~CInputMemFile() {
    if (owned && base) free(base);
}

void* CInputMemFile::DeletingDestructor(unsigned int flags) {
    // Qualified: slot 0 stands in for a virtual destructor, so this type's own one is meant.
    this->CInputMemFile::~CInputMemFile();
    if (flags & 1) ::operator delete(this);
    return this;
}

StreamStatus CInputMemFile::Read(void* dst, int size) {
    if (size == 0) return 0;
    if (size < 0) return STREAM_ERR_FAILED;
    StreamStatus status = 0;
    // A short read still delivers: with 3 bytes left and a size of 8, 3 are copied and
    // STREAM_ERR_EOF comes back.
    if (remaining < size) {
        if (remaining == 0) return STREAM_ERR_EOF;
        size = remaining;
        status = STREAM_ERR_EOF;
    }
    memcpy(dst, current, static_cast<size_t>(size));
    current += size;
    position += size;
    remaining -= size;
    return status;
}

StreamStatus CInputMemFile::ReadCounted(void* dst, int size, int* bytesRead) {
    int before = position;
    StreamStatus status = Read(dst, size);
    // The status alone can't tell a partial read from an empty one, so the count is how far
    // position moved.
    if (bytesRead) *bytesRead = position - before;
    return status;
}

StreamStatus CInputMemFile::ReadByte(uint8_t* out) {
    if (remaining <= 0) return STREAM_ERR_EOF;
    *out = *current++;
    ++position;
    --remaining;
    return 0;
}

int CInputMemFile::GetPosition() { return position; }

int CInputMemFile::GetLength() { return position + remaining; }

int CInputMemFile::Seek(int offset, int mode) {
    long long length = static_cast<long long>(position) + remaining;
    long long target = position;
    if (mode == 0)
        target = offset;
    else if (mode == 1)
        target = static_cast<long long>(position) + offset;
    else if (mode == 2)
        target = length + offset;
    // With length 10 and position 4, Seek(-3, 2) gives 7 with 3 left, and Seek(20, 1) is cut from
    // 24 to 10.
    if (target < 0) target = 0;
    if (target > length) target = length;
    position = static_cast<int>(target);
    current = base + position;
    remaining = static_cast<int>(length - target);
    return position;
}

HANDLE CInputMemFile::Detach() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)); }

// Hands out a pointer into the block instead of a copy, good only while the stream keeps that
// block. Unlike Read it is all or nothing: too large a size returns null and moves nothing.
void* CInputMemFile::ReadBlock(int size) {
    if (size <= 0 || size > remaining) return nullptr;
    void* block = current;
    Seek(size, 1);
    return block;
}

StreamStatus CInputMemFile::Allocate(int size) {
    if (size < 0) return STREAM_ERR_FAILED;
    uint8_t* block = static_cast<uint8_t*>(malloc(size ? static_cast<size_t>(size) : 1));
    if (!block) return STREAM_ERR_NOMEM;
    // The old block goes only once the new one exists, so a failed allocation leaves the stream as
    // it was.
    ReleaseBlock(this);
    base = current = block;
    remaining = size;
    owned = 1;
    return 0;
}

StreamStatus CInputMemFile::AttachMemory(void* data, int size) {
    if (size < 0 || (size > 0 && !data)) return STREAM_ERR_FAILED;
    ReleaseBlock(this);
    base = current = static_cast<uint8_t*>(data);
    remaining = size;
    return 0;
}

extern "C" CInputMemFile* ORVANE_CDECL NewInputMemFile(void) { return new (std::nothrow) CInputMemFile(); }
