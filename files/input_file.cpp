// The abstract input stream: the typed and block reads every input stream shares.
#include <limits.h>
#include <stdlib.h>

#include "platform/vtable_export.h"
#include "orvane/streams.h"

// Builds multi-byte reads on the stream's ReadByte, ReadCounted and Read, so a concrete stream
// supplies just the raw bytes. Single values are put together byte by byte in the order the
// method's name gives. Arrays arrive in one bulk read into the caller's memory, and the BE forms
// then reverse each element in place. A failing status goes straight back to the caller, and bytes
// already consumed are not put back.
ORVANE_EXPORT_VTABLE(CInputFile, "_ZTV10CInputFile");

namespace {

template <typename T>
void SwapBytes(T* values, int count) {
    for (int i = 0; i < count; ++i) {
        T v = values[i], r = 0;
        // Peels bytes off v from the low end and pushes them into r: 0x1234 gives 0x34, then
        // 0x3412.
        for (unsigned b = 0; b < sizeof(T); ++b) r = static_cast<T>((r << 8) | ((v >> (8 * b)) & 0xFF));
        values[i] = r;
    }
}

// One read of count elements; a byte count past INT_MAX cannot be asked for.
template <typename T>
StreamStatus ReadElements(CInputFile* in, T* dst, int count, bool bigEndian) {
    // Multiplied in 64 bits, since 0x40000000 four-byte elements would wrap to 0 in 32. A negative
    // count gives a negative product and is refused too.
    long long bytes = static_cast<long long>(count) * static_cast<long long>(sizeof(T));
    if (bytes < 0 || bytes > INT_MAX) return STREAM_ERR_FAILED;
    int got = 0;
    StreamStatus status = in->ReadCounted(dst, static_cast<int>(bytes), &got);
    // After a failed read the elements that did arrive stay in stream order.
    if (status == 0 && bigEndian) SwapBytes(dst, count);
    return status;
}

}  // namespace

CInputFile::CInputFile() = default;
CInputFile::CInputFile(const CInputFile&) = default;
CInputFile::~CInputFile() = default;
CInputFile& CInputFile::operator=(const CInputFile&) = default;

void* CInputFile::DeletingDestructor(unsigned int flags) {
    // Qualified: slot 0 stands in for a virtual destructor, so this type's own one is meant.
    this->CInputFile::~CInputFile();
    // Bit 0 asks for the memory to be freed as well; without it the object is just destroyed.
    if (flags & 1) ::operator delete(this);
    return this;
}

void CInputFile::Delete() {
    // Callers may call this on a null object (the build keeps null checks of `this`).
    const volatile void* self = this;
    if (!self) return;
    DeletingDestructor(1);
}

// Bytes 34 12 give 0x1234. *out is written once both bytes have arrived, so a failure leaves it
// untouched.
StreamStatus CInputFile::ReadUInt16(uint16_t* out) {
    uint8_t lo, hi;
    if (StreamStatus s = ReadByte(&lo)) return s;
    if (StreamStatus s = ReadByte(&hi)) return s;
    *out = static_cast<uint16_t>(lo | (hi << 8));
    return 0;
}

StreamStatus CInputFile::ReadUInt16BE(uint16_t* out) {
    uint8_t hi, lo;
    if (StreamStatus s = ReadByte(&hi)) return s;
    if (StreamStatus s = ReadByte(&lo)) return s;
    *out = static_cast<uint16_t>(lo | (hi << 8));
    return 0;
}

// Low half first: 78 56 34 12 gives 0x12345678.
StreamStatus CInputFile::ReadUInt32(uint32_t* out) {
    uint16_t lo, hi;
    if (StreamStatus s = ReadUInt16(&lo)) return s;
    if (StreamStatus s = ReadUInt16(&hi)) return s;
    *out = lo | (static_cast<uint32_t>(hi) << 16);
    return 0;
}

StreamStatus CInputFile::ReadUInt32BE(uint32_t* out) {
    uint16_t hi, lo;
    if (StreamStatus s = ReadUInt16BE(&hi)) return s;
    if (StreamStatus s = ReadUInt16BE(&lo)) return s;
    *out = lo | (static_cast<uint32_t>(hi) << 16);
    return 0;
}

StreamStatus CInputFile::ReadInt32(int32_t* out) { return ReadUInt32(reinterpret_cast<uint32_t*>(out)); }

StreamStatus CInputFile::ReadInt32BE(int32_t* out) { return ReadUInt32BE(reinterpret_cast<uint32_t*>(out)); }

StreamStatus CInputFile::ReadUInt16Array(uint16_t* dst, int count) { return ReadElements(this, dst, count, false); }

StreamStatus CInputFile::ReadUInt32Array(uint32_t* dst, int count) { return ReadElements(this, dst, count, false); }

StreamStatus CInputFile::ReadInt32Array(int32_t* dst, int count) {
    return ReadUInt32Array(reinterpret_cast<uint32_t*>(dst), count);
}

StreamStatus CInputFile::ReadUInt16ArrayBE(uint16_t* dst, int count) { return ReadElements(this, dst, count, true); }

StreamStatus CInputFile::ReadUInt32ArrayBE(uint32_t* dst, int count) { return ReadElements(this, dst, count, true); }

StreamStatus CInputFile::ReadInt32ArrayBE(int32_t* dst, int count) {
    return ReadUInt32ArrayBE(reinterpret_cast<uint32_t*>(dst), count);
}

// Null stands for a size of 0 or less, no memory, or a failed read alike. The caller owns the
// block and returns it through FreeBlock, which matches the malloc here.
void* CInputFile::ReadBlock(int size) {
    if (size <= 0) return nullptr;
    void* block = malloc(static_cast<size_t>(size));
    if (!block) return nullptr;
    if (Read(block, size) != 0) {
        free(block);
        return nullptr;
    }
    return block;
}

void CInputFile::FreeBlock(void* p) {
    if (p) free(p);
}
