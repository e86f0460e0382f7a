// Reading a BMP file, or a packed bitmap without a file header, from a byte source into memory.
// Everything the headers say is checked against the bytes that are really there before
// anything is allocated; this is the platform-free part of cSurfaceObject::LoadDIBFile.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "orvane/types.h"

namespace orv {

// Bytes read in order from a file position or from memory.
class DibByteSource {
public:
    // Stream status: 0, or STREAM_ERR_EOF when fewer bytes are left, or another read error.
    virtual uint32_t Read(void* destination, uint32_t bytes) = 0;
    virtual uint32_t Skip(uint32_t bytes) = 0;
    // Bytes left, or -1 when the source cannot tell.
    virtual int64_t Remaining() = 0;

protected:
    ~DibByteSource() = default;
};

class MemoryByteSource final : public DibByteSource {
public:
    MemoryByteSource(const uint8_t* data, size_t size) : data_(data), left_(size) {}
    uint32_t Read(void* destination, uint32_t bytes) override;
    uint32_t Skip(uint32_t bytes) override;
    int64_t Remaining() override { return static_cast<int64_t>(left_); }

private:
    const uint8_t* data_;
    size_t left_;
};

// Reads a BMP file (signature BM, 40-byte header, pixels at the file header's offset) or a
// headerless packed bitmap with a 40-byte header. `size` > 0 bounds the bytes the bitmap may
// take from the current position, file header included. On success returns 0 and a packed
// bitmap from malloc in *out (header, masks, colour table with biClrUsed set to its entries,
// rows), its length in *bytes. Otherwise the read status, or SURFACE_ERR_NO_DC for a header
// that is not a bitmap the library reads or that does not fit the bytes there are.
uint32_t ReadPackedDib(DibByteSource& source, int size, uint8_t** out, size_t* bytes);

}  // namespace orv
