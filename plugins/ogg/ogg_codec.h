// The Ogg Vorbis plug-in's decoder and the stb_vorbis calls behind it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "orvane/filter_impl.h"
#include "orvane/sound.h"

namespace orv::plugins::ogg {

constexpr int kFilterID = ORV_FILTER_ID('O', 'G', 'G', 'V');

// The decoder of the "OGGV" filter, or null when memory is short.
CSoundFilter* NewDecoder();
// 1 when the stream starts with an Ogg page carrying a Vorbis identification header; the
// position stays where it was.
int Recognise(CInputFile* stream);

// stb_vorbis behind a small interface, so that only ogg_stb.cpp sees stb.
class VorbisStream {
public:
    VorbisStream() = default;
    ~VorbisStream() { Close(); }
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    // Opens the file in memory (which must outlive the stream): 0, FILTER_ERR_NOMEM, or
    // FILTER_ERR_UNKNOWN_FORMAT for a file stb refuses or whose channels, rate or length lie
    // outside what the decoder delivers.
    int Open(const uint8_t* data, size_t size);
    void Close();
    int channels() const { return channels_; }
    uint32_t rate() const { return rate_; }
    int64_t frames() const { return frames_; }
    // Up to frames frames of interleaved 16-bit samples; the frames decoded (fewer at the end
    // or when the data is damaged).
    int Decode(int16_t* dst, int frames);
    // Decoding continues at that frame; false when the file cannot be sought there.
    bool SeekFrame(int64_t frame);

private:
    void* vorbis_ = nullptr;
    void* arena_ = nullptr;
    int channels_ = 0;
    uint32_t rate_ = 0;
    int64_t frames_ = 0;
};

}  // namespace orv::plugins::ogg
