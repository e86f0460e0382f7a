// Sound filters' output formats and converting reads under formats and data from the input:
// bytes 0-17 the native format, 18-35 the output format, 36-39 the read size, the rest the PCM
// a decoder delivers.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "orvane/sound.h"

namespace {

// Serves a borrowed block of memory as the PCM; the block must outlive the object. The position
// at_ stays within 0 to size_.
class BytesDecoder final : public CSoundFilter {
public:
    BytesDecoder(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // Only bit 0 frees the memory; an object on the stack must be destroyed without it.
    void* DeletingDestructor(unsigned int flags) override {
        this->~BytesDecoder();
        if (flags & 1) ::operator delete(this);
        return this;
    }
    void Release() override {}
    int Open(CInputFile*) override { return 0; }
    void Close() override {}
    int GetLength() override { return static_cast<int>(size_); }
    int Reserved5() override { return 0; }
    // Clamping at both ends keeps size_ - at_ in ReadRaw from wrapping below zero.
    void Seek(int position) override { at_ = position < 0 ? 0 : static_cast<size_t>(position) > size_ ? size_ : static_cast<size_t>(position); }
    int ReadRaw(void* dst, int bytes, int* got) override {
        size_t n = bytes < 0 ? 0 : static_cast<size_t>(bytes);
        // Running out of data is a short or zero count with status 0, not an error.
        if (n > size_ - at_) n = size_ - at_;
        memcpy(dst, data_ + at_, n);
        at_ += n;
        *got = static_cast<int>(n);
        return 0;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 40) return 0;
    BytesDecoder decoder(data + 40, size - 40);
    memcpy(&decoder.nativeFormat, data, 18);
    WAVEFORMATEX out;
    memcpy(&out, data + 18, 18);
    uint32_t readSize;
    memcpy(&readSize, data + 36, 4);
    // Below 1 MiB, so the size fits an int and the buffer stays small.
    readSize %= 1u << 20;
    if (decoder.SetOutputFormat(&out) != 0) {
        // A read is still made after a refused format; its result is ignored.
        uint8_t probe[16];
        int got = 0;
        decoder.Read(probe, sizeof probe, &got);
        return 0;
    }
    // The extra byte gives Read a real buffer even when readSize is 0.
    std::vector<uint8_t> buffer(readSize + 1);
    for (int i = 0; i < 4; ++i) {
        // Starts at -1 so that a successful Read which leaves the count unset traps below.
        int got = -1;
        if (decoder.Read(buffer.data(), static_cast<int>(readSize), &got) != 0) break;
        if (got < 0 || static_cast<uint32_t>(got) > readSize) __builtin_trap();
        if (static_cast<uint32_t>(got) < readSize) break;
    }
    return 0;
}
