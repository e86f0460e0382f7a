// The memory output stream: a growable block of its own or a fixed block of the caller's.
#include <stddef.h>
#include <string.h>

#include "files/stream_alloc.h"
#include "platform/vtable_export.h"
#include "orvane/streams.h"

// Collects written bytes in memory, either in a block that grows on demand or in a fixed one
// attached by the caller. The growable flag decides both whether Write may enlarge the block and
// whether the stream frees it. The write pointer can be moved back to overwrite, while size keeps
// the furthest end reached; position never passes size, nor size capacity. DetachBuffer hands the
// block over and leaves the stream empty.
ORVANE_EXPORT_VTABLE(COutputMemFile, "_ZTV14COutputMemFile");

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(COutputMemFile, base) == 4 && offsetof(COutputMemFile, writePointer) == 8 &&
              offsetof(COutputMemFile, capacity) == 12 && offsetof(COutputMemFile, size) == 16 &&
              offsetof(COutputMemFile, growStep) == 20 && offsetof(COutputMemFile, growable) == 24 &&
              sizeof(COutputMemFile) == 28);
#pragma GCC diagnostic pop

namespace {

constexpr int kDefaultGrowStep = 512;

void ReleaseBlock(COutputMemFile* s) {
    // This reads the old growable value, so Allocate and AttachMemory must call it before they set
    // the flag anew.
    if (s->growable && s->base) orv::files::StreamFree(s->base);
    s->base = s->writePointer = nullptr;
    s->capacity = s->size = 0;
}

}  // namespace

COutputMemFile::COutputMemFile()
    : base(nullptr), writePointer(nullptr), capacity(0), size(0), growStep(kDefaultGrowStep), growable(1) {}
COutputMemFile::COutputMemFile(const COutputMemFile&) = default;
COutputMemFile& COutputMemFile::operator=(const COutputMemFile&) = default;

COutputMemFile::~COutputMemFile() {
    if (growable && base) orv::files::StreamFree(base);
}

void* COutputMemFile::DeletingDestructor(unsigned int flags) {
    // Qualified: slot 0 stands in for a virtual destructor, so this type's own one is meant.
    this->COutputMemFile::~COutputMemFile();
    if (flags & 1) ::operator delete(this);
    return this;
}

StreamStatus COutputMemFile::Write(const void* src, int n) {
    if (n < 0) return STREAM_ERR_FAILED;
    long long offset = writePointer - base;
    long long end = offset + n;
    if (end > capacity) {
        // A fixed block takes a write whole or not at all; nothing has been copied at this point.
        if (!growable) return STREAM_ERR_FULL;
        // A zero step (an empty Allocate, a caller's step) would divide by zero.
        long long step = growStep > 0 ? growStep : kDefaultGrowStep;
        // Rounds up to a whole number of steps: with a step of 512, an end of 1000 gives 1511 /
        // 512 = 2 steps, or 1024 bytes.
        long long grown = (end + step - 1) / step * step;
        if (grown > 0x7FFFFFFF) return STREAM_ERR_NOMEM;
        void* block = base;
        if (!orv::files::StreamRealloc(&block, static_cast<size_t>(grown))) return STREAM_ERR_NOMEM;
        base = static_cast<uint8_t*>(block);
        // Resizing may move the block, so the pointer is rebuilt from the offset saved above.
        writePointer = base + offset;
        capacity = static_cast<int>(grown);
    }
    if (n > 0) memcpy(writePointer, src, static_cast<size_t>(n));
    writePointer += n;
    // Overwriting earlier bytes leaves the length alone; only a write past the old end extends it.
    if (end > size) size = static_cast<int>(end);
    return 0;
}

int COutputMemFile::GetLength() { return size; }

int COutputMemFile::GetPosition() { return static_cast<int>(writePointer - base); }

int COutputMemFile::Seek(int offset, int mode) {
    long long current = writePointer - base;
    long long target = current;
    if (mode == 0)
        target = offset;
    else if (mode == 1)
        target = current + offset;
    else if (mode == 2)
        target = static_cast<long long>(size) + offset;
    if (target < 0) target = 0;
    if (target > size) target = size;
    writePointer = base + target;
    return static_cast<int>(target);
}

StreamStatus COutputMemFile::Allocate(int initialSize) {
    if (initialSize < 0) return STREAM_ERR_FAILED;
    ReleaseBlock(this);
    growable = 1;
    growStep = initialSize > 0 ? initialSize : kDefaultGrowStep;
    if (initialSize > 0) {
        base = static_cast<uint8_t*>(orv::files::StreamAlloc(static_cast<size_t>(initialSize)));
        // The old block is already gone here, so on failure the stream is empty but still
        // growable.
        if (!base) return STREAM_ERR_NOMEM;
        capacity = initialSize;
    }
    writePointer = base;
    return 0;
}

StreamStatus COutputMemFile::AttachMemory(void* buffer, int n) {
    if (n < 0 || (n > 0 && !buffer)) return STREAM_ERR_FAILED;
    ReleaseBlock(this);
    // Size stays 0: the caller's bytes count as room to write, not as content.
    growStep = capacity = n;
    base = writePointer = static_cast<uint8_t*>(buffer);
    growable = 0;
    return 0;
}

void* COutputMemFile::DetachBuffer() {
    // Trims the spare capacity of a growable block; if that fails, the larger block is handed out
    // as it is. An attached block is returned untouched.
    if (size > 0 && size < capacity && growable) {
        void* block = base;
        if (orv::files::StreamRealloc(&block, static_cast<size_t>(size))) base = static_cast<uint8_t*>(block);
    }
    void* block = base;
    base = writePointer = nullptr;
    // With capacity at 0, the next write to a growable stream allocates a new block, while a fixed
    // one reports STREAM_ERR_FULL.
    size = capacity = 0;
    return block;
}
