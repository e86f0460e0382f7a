// Getting a file's bytes out of an input stream: the whole rest of it for decoding, or the first
// few bytes to recognise it, with the stream's position put back.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "orvane/streams.h"

namespace orv::plugins {

// A block of bytes owned by the plug-in's allocator.
class ByteBuffer {
public:
    ByteBuffer() = default;
    ~ByteBuffer() { Clear(); }
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    void Clear();
    // Makes room for capacity bytes, keeping the first size(); false when memory is short.
    bool Reserve(size_t capacity);
    uint8_t* end() { return data_ + size_; }
    void Grow(size_t count) { size_ += count; }
    size_t capacity() const { return capacity_; }

private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// Reads from the stream's position to its end. 0; FILTER_ERR_UNKNOWN_FORMAT for an empty rest
// or one longer than kMaxFileBytes; FILTER_ERR_NOMEM; or the stream's failing status.
int ReadToEnd(CInputFile* stream, ByteBuffer* out);

// Copies up to size bytes from the stream's position into out and puts the position back;
// returns how many there were.
int PeekBytes(CInputFile* stream, uint8_t* out, int size);

}  // namespace orv::plugins
