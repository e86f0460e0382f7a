#include <string.h>

#include "orvane/types.h"
#include "plugins/common/byte_reader.h"
#include "plugins/common/sound_plugin.h"
#include "plugins/common/stream_bytes.h"
#include "plugins/wav/wav_codec.h"

namespace orv::plugins::wav {

namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;
// The fixed tail of the extensible header's sub-format GUID; its first two bytes are the tag.
constexpr uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr int kFmtBytes = 40;  // the extensible header, the longest we read

int ReadExactly(CInputFile* s, void* dst, int size) {
    int got = 0;
    StreamStatus status = s->ReadCounted(dst, size, &got);
    if (got == size) return 0;
    return status && status != STREAM_ERR_EOF ? static_cast<int>(status) : FILTER_ERR_UNKNOWN_FORMAT;
}

// The format chunk's first (at most kFmtBytes) bytes: encoding, channels, bits and rate.
bool ParseFormat(const uint8_t* fmt, uint32_t size, WavLayout* out) {
    ByteReader r(fmt, size);
    uint16_t tag = r.U16LE();
    const int channels = r.U16LE();
    const uint32_t rate = r.U32LE();
    r.U32LE();  // bytes per second: derived, never trusted
    const int blockAlign = r.U16LE();
    const int bits = r.U16LE();
    if (tag == kTagExtensible) {
        const int extra = r.U16LE();
        r.U16LE();  // valid bits: the container's bits are what is read
        r.U32LE();  // channel mask
        const uint16_t subTag = r.U16LE();
        if (r.failed() || extra < 22 || memcmp(r.current(), kGuidTail, sizeof kGuidTail) != 0) return false;
        r.Skip(sizeof kGuidTail);
        tag = subTag;
    }
    if (r.failed()) return false;
    if (tag == kTagPcm && (bits == 8 || bits == 16)) {
        out->encoding = Encoding::kPcm;
    } else if (tag == kTagFloat && (bits == 32 || bits == 64)) {
        out->encoding = Encoding::kFloat;
    } else {
        return false;
    }
    if (channels < 1 || channels > kMaxSoundChannels || rate < kMinSoundRate || rate > kMaxSoundRate) return false;
    if (blockAlign != channels * bits / 8) return false;
    out->channels = channels;
    out->bits = bits;
    out->rate = rate;
    return true;
}

}  // namespace

int ReadLayout(CInputFile* s, WavLayout* out) {
    const int64_t start = s->GetPosition(), length = s->GetLength();
    if (start < 0 || length < start) return FILTER_ERR_UNKNOWN_FORMAT;
    uint8_t riff[12];
    if (int status = ReadExactly(s, riff, sizeof riff)) return status;
    ByteReader header(riff, sizeof riff);
    if (memcmp(riff, "RIFF", 4) != 0 || memcmp(riff + 8, "WAVE", 4) != 0) return FILTER_ERR_UNKNOWN_FORMAT;
    header.Skip(4);
    // The walk ends at the file's end or the RIFF size, whichever comes first: a RIFF size that
    // claims more than the file holds bounds nothing.
    int64_t end = start + 8 + header.U32LE();
    if (end > length) end = length;
    int64_t at = start + 12;
    bool haveFormat = false;
    for (int chunk = 0; chunk < kMaxChunks && at + 8 <= end; ++chunk) {
        if (s->GetPosition() != at && s->Seek(static_cast<int>(at), 0) != at) return FILTER_ERR_UNKNOWN_FORMAT;
        uint8_t head[8];
        if (int status = ReadExactly(s, head, sizeof head)) return status;
        ByteReader r(head, sizeof head);
        r.Skip(4);
        const uint32_t size = r.U32LE();
        const int64_t body = at + 8;
        if (body + size > end) return FILTER_ERR_UNKNOWN_FORMAT;  // a chunk that lies about its size
        if (memcmp(head, "fmt ", 4) == 0) {
            // A second format chunk would make the data's meaning a guess.
            if (haveFormat || size < 16) return FILTER_ERR_UNKNOWN_FORMAT;
            uint8_t fmt[kFmtBytes] = {};
            const int take = size < kFmtBytes ? static_cast<int>(size) : kFmtBytes;
            if (int status = ReadExactly(s, fmt, take)) return status;
            if (!ParseFormat(fmt, static_cast<uint32_t>(take), out)) return FILTER_ERR_UNKNOWN_FORMAT;
            haveFormat = true;
        } else if (memcmp(head, "data", 4) == 0) {
            if (!haveFormat) return FILTER_ERR_UNKNOWN_FORMAT;
            const int frameBytes = out->channels * out->bits / 8;
            if (size > kMaxDataBytes) return FILTER_ERR_UNKNOWN_FORMAT;
            out->dataStart = body;
            out->frames = size / frameBytes;  // a partial last frame is dropped
            return out->frames > 0 ? 0 : FILTER_ERR_UNKNOWN_FORMAT;
        }
        // Chunks are padded to an even size; the pad of the last one may be missing.
        at = body + size + (size & 1);
    }
    return FILTER_ERR_UNKNOWN_FORMAT;
}

int Recognise(CInputFile* stream) {
    uint8_t head[12];
    return PeekBytes(stream, head, sizeof head) == sizeof head && memcmp(head, "RIFF", 4) == 0 &&
                   memcmp(head + 8, "WAVE", 4) == 0
               ? 1
               : 0;
}

}  // namespace orv::plugins::wav
