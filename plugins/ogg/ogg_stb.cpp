// stb_vorbis, compiled here alone. Every allocation it makes, its per-frame scratch included,
// comes from one arena of ours: a hostile file can neither grow the heap without bound nor ask
// for a huge block on the stack (stb's default for scratch space).
#include "plugins/common/plugin_memory.h"
#include "plugins/common/sound_plugin.h"
#include "plugins/ogg/ogg_codec.h"

// The header carries the implementation too; the whole of it is static to this file.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

#include "orvane/types.h"

namespace orv::plugins::ogg {

namespace {

// Real files need a few hundred kilobytes; the arena starts small and grows only while stb
// reports that it ran out, up to the bound.
constexpr int kFirstArena = 256 << 10;
constexpr int kMaxArena = 16 << 20;

stb_vorbis* Handle(void* p) { return static_cast<stb_vorbis*>(p); }

}  // namespace

int VorbisStream::Open(const uint8_t* data, size_t size) {
    Close();
    if (!data || size == 0 || size > 0x7FFFFFFF) return FILTER_ERR_UNKNOWN_FORMAT;
    for (int arena = kFirstArena; arena <= kMaxArena; arena *= 4) {
        arena_ = PluginAlloc(static_cast<size_t>(arena));
        if (!arena_) return FILTER_ERR_NOMEM;
        stb_vorbis_alloc alloc = {static_cast<char*>(arena_), arena};
        int error = 0;
        vorbis_ = stb_vorbis_open_memory(data, static_cast<int>(size), &error, &alloc);
        if (vorbis_) break;
        PluginFree(arena_);
        arena_ = nullptr;
        if (error != VORBIS_outofmem) return FILTER_ERR_UNKNOWN_FORMAT;
    }
    if (!vorbis_) return FILTER_ERR_UNKNOWN_FORMAT;
    const stb_vorbis_info info = stb_vorbis_get_info(Handle(vorbis_));
    const unsigned int samples = stb_vorbis_stream_length_in_samples(Handle(vorbis_));
    // The length comes from the last page's granule position: a file without one, or with one
    // that an int of bytes cannot hold, is refused.
    const int64_t frameBytes = static_cast<int64_t>(info.channels) * 2;
    if (info.channels < 1 || info.channels > kMaxSoundChannels || info.sample_rate < kMinSoundRate ||
        info.sample_rate > kMaxSoundRate || samples == 0 || samples == SAMPLE_unknown ||
        static_cast<int64_t>(samples) * frameBytes > 0x7FFFFFFF) {
        Close();
        return FILTER_ERR_UNKNOWN_FORMAT;
    }
    channels_ = info.channels;
    rate_ = info.sample_rate;
    frames_ = samples;
    return 0;
}

void VorbisStream::Close() {
    if (vorbis_) stb_vorbis_close(Handle(vorbis_));
    vorbis_ = nullptr;
    PluginFree(arena_);
    arena_ = nullptr;
    channels_ = 0;
    rate_ = 0;
    frames_ = 0;
}

int VorbisStream::Decode(int16_t* dst, int frames) {
    if (!vorbis_ || frames <= 0) return 0;
    int got = stb_vorbis_get_samples_short_interleaved(Handle(vorbis_), channels_, dst, frames * channels_);
    return got < 0 ? 0 : got > frames ? frames : got;
}

bool VorbisStream::SeekFrame(int64_t frame) {
    if (!vorbis_) return false;
    if (frame <= 0) return stb_vorbis_seek_start(Handle(vorbis_)) != 0;
    return stb_vorbis_seek(Handle(vorbis_), static_cast<unsigned int>(frame)) != 0;
}

}  // namespace orv::plugins::ogg
