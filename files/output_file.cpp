// The abstract output stream and its byte-order writes.
#include "platform/vtable_export.h"
#include "orvane/streams.h"

// Turns 16-bit and 32-bit integers into bytes of a fixed order and passes them to Write in a
// single call, whose status is returned unchanged. The bytes are cut out by shifting, so the
// result does not depend on the byte order of the processor.
ORVANE_EXPORT_VTABLE(COutputFile, "_ZTV11COutputFile");

COutputFile::COutputFile() = default;
COutputFile::COutputFile(const COutputFile&) = default;
COutputFile::~COutputFile() = default;
COutputFile& COutputFile::operator=(const COutputFile&) = default;

void* COutputFile::DeletingDestructor(unsigned int flags) {
    // Qualified: slot 0 stands in for a virtual destructor, so this type's own one is meant.
    this->COutputFile::~COutputFile();
    if (flags & 1) ::operator delete(this);
    return this;
}

StreamStatus COutputFile::WriteUInt16(const uint16_t& v) {
    // Low byte first: 0x1234 is written as 34 12.
    const uint8_t bytes[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    return Write(bytes, 2);
}

StreamStatus COutputFile::WriteUInt32(const uint32_t& v) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                              static_cast<uint8_t>(v >> 24)};
    return Write(bytes, 4);
}

StreamStatus COutputFile::WriteUInt16BE(const uint16_t& v) {
    // High byte first: 0x1234 is written as 12 34.
    const uint8_t bytes[2] = {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    return Write(bytes, 2);
}

StreamStatus COutputFile::WriteUInt32BE(const uint32_t& v) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                              static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    return Write(bytes, 4);
}
