// The Ogg Vorbis decoder: the whole file in memory, decoded to 16-bit PCM as it is read.
#include <string.h>

#include "orvane/types.h"
#include "plugins/common/owned_filter.h"
#include "plugins/common/sound_plugin.h"
#include "plugins/common/stream_bytes.h"
#include "plugins/ogg/ogg_codec.h"

namespace orv::plugins::ogg {

namespace {

class OggDecoder : public CSoundFilter {
public:
    int Open(CInputFile* stream) override {
        Close();
        if (!stream) return FILTER_ERR_NOT_OPEN;
        if (int status = ReadToEnd(stream, &file_)) return status;
        if (int status = vorbis_.Open(file_.data(), file_.size())) {
            file_.Clear();
            return status;
        }
        nativeFormat = PcmFormat(vorbis_.channels(), 16, vorbis_.rate());
        outputFormat = nativeFormat;
        frameBytes_ = nativeFormat.nBlockAlign;
        frame_ = 0;
        open_ = true;
        return 0;
    }
    void Close() override {
        vorbis_.Close();
        file_.Clear();
        open_ = false;
    }
    int GetLength() override {
        if (!open_) return 0;
        return ScaledLength(vorbis_.frames() * frameBytes_, ratio, outputFormat.nBlockAlign);
    }
    int Reserved5() override { return 0; }
    void Seek(int bytePosition) override {
        if (!open_) return;
        double native = bytePosition > 0 ? static_cast<double>(bytePosition) / ratio : 0.0;
        int64_t frame = static_cast<int64_t>(native) / frameBytes_;
        if (frame > vorbis_.frames()) frame = vorbis_.frames();
        // A file that cannot be sought there has nothing more to give.
        frame_ = vorbis_.SeekFrame(frame) ? frame : vorbis_.frames();
    }
    int ReadRaw(void* dst, int bytes, int* got) override {
        int ignored = 0;
        if (!got) got = &ignored;
        *got = 0;
        if (!open_) return FILTER_ERR_NOT_OPEN;
        if (!dst || bytes <= 0) return 0;
        int64_t frames = bytes / frameBytes_;
        // The length the file declares is what is delivered, even if more data follows.
        if (frames > vorbis_.frames() - frame_) frames = vorbis_.frames() - frame_;
        if (frames <= 0) return 0;
        const int decoded = vorbis_.Decode(static_cast<int16_t*>(dst), static_cast<int>(frames));
        frame_ += decoded;
        *got = decoded * frameBytes_;
        return 0;
    }

private:
    ByteBuffer file_;
    VorbisStream vorbis_;
    bool open_ = false;
    int frameBytes_ = 2;
    int64_t frame_ = 0;
};

}  // namespace

CSoundFilter* NewDecoder() { return Owned<OggDecoder>::New(); }

int Recognise(CInputFile* stream) {
    // The first page: "OggS", version 0, the beginning-of-stream flag, its segment table, and
    // then the identification packet "\x01vorbis".
    uint8_t head[27 + 255 + 7];
    const int got = PeekBytes(stream, head, sizeof head);
    if (got < 27 || memcmp(head, "OggS", 4) != 0 || head[4] != 0 || !(head[5] & 0x02)) return 0;
    const int packet = 27 + head[26];
    return packet + 7 <= got && memcmp(head + packet, "\x01vorbis", 7) == 0 ? 1 : 0;
}

}  // namespace orv::plugins::ogg
