// A tiny PCM container for the sound tests ("TPCM", an 18-byte format, a 32-bit data length,
// the data) and the decoder that reads it through the sound filter interface.
#pragma once

#include <stdint.h>
#include <string.h>

#include <vector>

#include "orvane/sound.h"

namespace sound_test {

// Builds small sound files in memory and reads them back as a decoder. Pcm describes the samples,
// MakeTpcm joins that format to the data, and the bytes reach the decoder through a stream such as
// MemoryStream. TpcmDecoder::Open reads the fields in the order MakeTpcm wrote them, and later
// seeks and reads move the stream's own position.
inline WAVEFORMATEX Pcm(int channels, int bits, int rate) {
    WAVEFORMATEX f;
    memset(&f, 0, sizeof f);
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = static_cast<WORD>(channels);
    f.wBitsPerSample = static_cast<WORD>(bits);
    f.nSamplesPerSec = static_cast<DWORD>(rate);
    // Set before nAvgBytesPerSec, which uses it: 2 channels of 16 bits at 8000 Hz give 4 bytes a
    // frame and 32000 a second.
    f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    f.nAvgBytesPerSec = static_cast<DWORD>(rate) * f.nBlockAlign;
    return f;
}

inline std::vector<uint8_t> MakeTpcm(const WAVEFORMATEX& f, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> file = {'T', 'P', 'C', 'M'};
    const auto* header = reinterpret_cast<const uint8_t*>(&f);
    file.insert(file.end(), header, header + sizeof f);
    uint32_t n = static_cast<uint32_t>(data.size());
    const auto* length = reinterpret_cast<const uint8_t*>(&n);
    file.insert(file.end(), length, length + 4);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// Consumes the four bytes, so Open finds the format next; a short read counts as no match.
inline bool IsTpcm(CInputFile* s) {
    uint8_t magic[4] = {};
    int got = 0;
    s->ReadCounted(magic, 4, &got);
    return got == 4 && memcmp(magic, "TPCM", 4) == 0;
}

// Decodes TPCM; live objects are counted so that tests see every decoder released.
class TpcmDecoder final : public CSoundFilter {
public:
    static int& Live() {
        static int live = 0;
        return live;
    }
    TpcmDecoder() { ++Live(); }
    ~TpcmDecoder() { --Live(); }
    // Bit 0 of flags also frees the memory; without it only the destructor runs.
    void* DeletingDestructor(unsigned int flags) override {
        this->~TpcmDecoder();
        if (flags & 1) ::operator delete(this);
        return this;
    }
    void Release() override { delete this; }
    int Open(CInputFile* s) override {
        if (!IsTpcm(s)) return 1;
        int got = 0;
        uint32_t n = 0;
        if (s->ReadCounted(&nativeFormat, sizeof nativeFormat, &got) != 0 || got != sizeof nativeFormat) return 1;
        if (s->ReadCounted(&n, 4, &got) != 0 || got != 4) return 1;
        // Set only once the whole header is read: until then Seek does nothing and ReadRaw returns
        // 9.
        stream_ = s;
        dataStart_ = s->GetPosition();
        dataLength_ = static_cast<int>(n);
        return 0;
    }
    void Close() override { stream_ = nullptr; }
    // Lengths and seeks count converted bytes: with ratio 2, 1000 stored bytes report 2000, and
    // Seek(500) goes to data byte 250.
    int GetLength() override { return static_cast<int>(static_cast<double>(dataLength_) * ratio); }
    int Reserved5() override { return 0; }
    void Seek(int bytePosition) override {
        if (stream_) stream_->Seek(dataStart_ + static_cast<int>(bytePosition / ratio), 0);
    }
    int ReadRaw(void* dst, int bytes, int* got) override {
        *got = 0;
        if (!stream_) return 9;
        // With data at 26, length 100 and position 120, 6 bytes are left, so a request for 16
        // reads 6. At the end it returns 0 with *got 0.
        int left = dataStart_ + dataLength_ - stream_->GetPosition();
        if (bytes > left) bytes = left;
        if (bytes <= 0) return 0;
        return stream_->ReadCounted(dst, bytes, got);
    }

private:
    // Borrowed: Close only forgets it.
    CInputFile* stream_ = nullptr;
    int dataStart_ = 0;
    int dataLength_ = 0;
};

// A memory stream over a copy of bytes.
class MemoryStream {
public:
    explicit MemoryStream(const std::vector<uint8_t>& bytes) : bytes_(bytes) {
        file_.AttachMemory(bytes_.data(), static_cast<int>(bytes_.size()));
    }
    CInputFile* get() { return &file_; }

private:
    // Declared before file_, so the bytes outlive the file attached to them.
    std::vector<uint8_t> bytes_;
    CInputMemFile file_;
};

}  // namespace sound_test
