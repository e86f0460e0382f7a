// Bounds-checked reading of file headers in memory. A read past the end yields zeros and sets
// the failure flag, so a parser can read a whole header and test once.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace orv::plugins {

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t position() const { return position_; }
    size_t size() const { return size_; }
    size_t remaining() const { return size_ - position_; }
    bool failed() const { return failed_; }
    bool AtEnd() const { return position_ >= size_; }
    const uint8_t* current() const { return data_ + position_; }

    // Moves to an absolute offset; past the end fails.
    void SeekTo(size_t offset) {
        if (offset > size_) {
            failed_ = true;
            position_ = size_;
        } else {
            position_ = offset;
        }
    }
    void Skip(size_t count) {
        if (count > remaining()) {
            failed_ = true;
            position_ = size_;
        } else {
            position_ += count;
        }
    }
    uint8_t U8() {
        if (position_ >= size_) {
            failed_ = true;
            return 0;
        }
        return data_[position_++];
    }
    uint16_t U16LE() {
        uint16_t lo = U8();
        return static_cast<uint16_t>(lo | (U8() << 8));
    }
    uint16_t U16BE() {
        uint16_t hi = U8();
        return static_cast<uint16_t>((hi << 8) | U8());
    }
    uint32_t U32LE() {
        uint32_t lo = U16LE();
        return lo | (static_cast<uint32_t>(U16LE()) << 16);
    }
    uint32_t U32BE() {
        uint32_t hi = U16BE();
        return (hi << 16) | U16BE();
    }
    int32_t S32LE() { return static_cast<int32_t>(U32LE()); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
    bool failed_ = false;
};

}  // namespace orv::plugins
