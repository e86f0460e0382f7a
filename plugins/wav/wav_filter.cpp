// The WAV decoder: PCM passes through as it is; IEEE float samples become 16-bit PCM.
#include <math.h>
#include <string.h>

#include "orvane/types.h"
#include "plugins/common/owned_filter.h"
#include "plugins/common/sound_plugin.h"
#include "plugins/wav/wav_codec.h"

namespace orv::plugins::wav {

namespace {

// Float samples read per piece.
constexpr int kFloatPiece = 4096;

// Full scale 1.0 is 32768, rounded to nearest and clipped; NaN is silence.
int16_t FloatToPcm16(double x) {
    // Only NaN differs from itself. It would slip past both clip tests below, and converting it to
    // an integer is undefined.
    if (x != x) return 0;
    // 0.5 gives 16384 and -1.0 gives -32768; 1.0 gives 32768, one too many, and is clipped to
    // 32767.
    double v = floor(x * 32768.0 + 0.5);
    if (v > 32767.0) return 32767;
    if (v < -32768.0) return -32768;
    return static_cast<int16_t>(v);
}

template <class Float>
void FloatsToPcm16(int16_t* dst, const uint8_t* src, int count) {
    for (int i = 0; i < count; ++i) {
        Float x;
        // Copied out because a byte buffer need not be aligned for Float.
        memcpy(&x, src + static_cast<size_t>(i) * sizeof x, sizeof x);
        dst[i] = FloatToPcm16(x);
    }
}

// Turns the stream's data chunk into native PCM frames. Open reads the layout and sets the
// formats; after that frame_ says where playback is, and Seek and ReadRaw derive the file position
// from it. PCM bytes pass unchanged, float samples go through a stack buffer.
class WavDecoder : public CSoundFilter {
public:
    int Open(CInputFile* stream) override {
        // Cleared first, so after a failed layout read the decoder counts as closed.
        stream_ = nullptr;
        if (!stream) return FILTER_ERR_NOT_OPEN;
        if (int status = ReadLayout(stream, &layout_)) return status;
        const int bits = layout_.encoding == Encoding::kPcm ? layout_.bits : 16;
        nativeFormat = PcmFormat(layout_.channels, bits, layout_.rate);
        outputFormat = nativeFormat;
        // The two frame sizes differ for float data: a stereo 64-bit frame is 16 bytes in the file
        // but 4 as 16-bit PCM.
        fileFrameBytes_ = layout_.channels * layout_.bits / 8;
        nativeFrameBytes_ = nativeFormat.nBlockAlign;
        stream_ = stream;
        frame_ = 0;
        return SeekStream() ? 0 : FILTER_ERR_UNKNOWN_FORMAT;
    }
    void Close() override { stream_ = nullptr; }
    int GetLength() override {
        if (!stream_) return 0;
        return ScaledLength(layout_.frames * nativeFrameBytes_, ratio, outputFormat.nBlockAlign);
    }
    int Reserved5() override { return 0; }
    void Seek(int bytePosition) override {
        if (!stream_) return;
        // Dividing by ratio gives native bytes, then rounded down to a whole frame: native byte 10
        // with 4-byte frames is frame 2. Positions past the end stop at the frame count, where
        // ReadRaw delivers nothing.
        double native = bytePosition > 0 ? static_cast<double>(bytePosition) / ratio : 0.0;
        int64_t frame = static_cast<int64_t>(native) / nativeFrameBytes_;
        frame_ = frame < layout_.frames ? frame : layout_.frames;
        SeekStream();
    }
    int ReadRaw(void* dst, int bytes, int* got) override {
        int ignored = 0;
        if (!got) got = &ignored;
        *got = 0;
        if (!stream_) return FILTER_ERR_NOT_OPEN;
        if (!dst || bytes <= 0) return 0;
        int64_t frames = bytes / nativeFrameBytes_;
        if (frames > layout_.frames - frame_) frames = layout_.frames - frame_;
        if (frames <= 0) return 0;
        // Consecutive reads need no seek. One is made when the stream was moved meanwhile or a
        // read stopped inside a frame.
        if (stream_->GetPosition() != FilePosition() && !SeekStream()) return STREAM_ERR_READ;
        const int delivered = layout_.encoding == Encoding::kPcm
                                  ? ReadPcm(static_cast<uint8_t*>(dst), static_cast<int>(frames))
                                  : ReadFloat(static_cast<int16_t*>(dst), static_cast<int>(frames));
        frame_ += delivered;
        *got = delivered * nativeFrameBytes_;
        // Can be an error even when frames arrived, so one call may report both.
        return status_;
    }

private:
    int64_t FilePosition() const { return layout_.dataStart + frame_ * fileFrameBytes_; }
    bool SeekStream() { return stream_->Seek(static_cast<int>(FilePosition()), 0) == FilePosition(); }

    // Whole frames read; a stream that ends early ends the data there, and a failing one also
    // leaves its status.
    int ReadFrames(uint8_t* dst, int frames) {
        status_ = 0;
        int got = 0;
        StreamStatus status = stream_->ReadCounted(dst, frames * fileFrameBytes_, &got);
        if (status && status != STREAM_ERR_EOF) status_ = static_cast<int>(status);
        if (got < 0) got = 0;
        if (got > frames * fileFrameBytes_) got = frames * fileFrameBytes_;
        return got / fileFrameBytes_;
    }
    int ReadPcm(uint8_t* dst, int frames) { return ReadFrames(dst, frames); }
    int ReadFloat(int16_t* dst, int frames) {
        uint8_t piece[kFloatPiece * 8];
        // The 32768 bytes hold 4096 stereo 32-bit frames, or 2048 stereo 64-bit ones.
        const int pieceFrames = static_cast<int>(sizeof piece) / fileFrameBytes_;
        int done = 0;
        while (done < frames) {
            const int ask = frames - done < pieceFrames ? frames - done : pieceFrames;
            const int arrived = ReadFrames(piece, ask);
            const int samples = arrived * layout_.channels;
            int16_t* out = dst + static_cast<size_t>(done) * layout_.channels;
            if (layout_.bits == 32) {
                FloatsToPcm16<float>(out, piece, samples);
            } else {
                FloatsToPcm16<double>(out, piece, samples);
            }
            done += arrived;
            // A short read means the end or a failure; asking again could loop without progress.
            if (arrived < ask) break;
        }
        return done;
    }

    CInputFile* stream_ = nullptr;
    WavLayout layout_ = {};
    int fileFrameBytes_ = 1;
    int nativeFrameBytes_ = 1;
    // Next frame to deliver, from 0 to layout_.frames.
    int64_t frame_ = 0;
    int status_ = 0;
};

}  // namespace

CSoundFilter* NewDecoder() { return Owned<WavDecoder>::New(); }

}  // namespace orv::plugins::wav
