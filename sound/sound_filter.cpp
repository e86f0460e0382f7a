// CSoundFilter: the decoder base class, its output format and the converting read. This unit
// emits the virtual table (its key function is SetOutputFormat).
#include <stdlib.h>
#include <string.h>

#include <new>

#include "platform/vtable_export.h"
#include "sound/pcm_convert.h"
#include "sound/sound_shared.h"

ORVANE_EXPORT_VTABLE(CSoundFilter, "_ZTV12CSoundFilter");

using orv::sound::FrameBytes;

namespace {

// Rates a conversion accepts: enough for any real sound, and small enough that 1.2 seconds of
// data stays a modest allocation.
const uint32_t kMaxConvertRate = 200000;

bool SameLayout(const WAVEFORMATEX& a, const WAVEFORMATEX& b) {
    return a.nChannels == b.nChannels && a.nSamplesPerSec == b.nSamplesPerSec && a.wBitsPerSample == b.wBitsPerSample;
}

// 1.2 seconds of data in the format, in bytes.
int64_t BufferBytes(const WAVEFORMATEX& f) { return static_cast<int64_t>(FrameBytes(f)) * f.nSamplesPerSec * 120 / 100; }

}  // namespace

namespace orv::sound {

int FrameBytes(const WAVEFORMATEX& f) { return f.nChannels * (f.wBitsPerSample / 8); }

}  // namespace orv::sound

CSoundFilter::CSoundFilter()
    : outputFormat(), nativeFormat(), converting(0), ratio(1.0f), conversionBuffer(nullptr), converter(nullptr),
      rateUp(1), rateDown(1) {}

CSoundFilter::CSoundFilter(const CSoundFilter& other)
    : outputFormat(other.outputFormat), nativeFormat(other.nativeFormat), converting(other.converting),
      ratio(other.ratio), conversionBuffer(nullptr), converter(other.converter), rateUp(other.rateUp),
      rateDown(other.rateDown) {
    // The buffer is scratch space: the copy needs its own, not the contents.
    if (other.conversionBuffer) conversionBuffer = static_cast<uint8_t*>(malloc(static_cast<size_t>(BufferBytes(nativeFormat))));
}

CSoundFilter::~CSoundFilter() { free(conversionBuffer); }

CSoundFilter& CSoundFilter::operator=(const CSoundFilter& other) {
    if (this == &other) return *this;
    free(conversionBuffer);
    conversionBuffer = nullptr;
    outputFormat = other.outputFormat;
    nativeFormat = other.nativeFormat;
    converting = other.converting;
    ratio = other.ratio;
    converter = other.converter;
    rateUp = other.rateUp;
    rateDown = other.rateDown;
    if (other.conversionBuffer) conversionBuffer = static_cast<uint8_t*>(malloc(static_cast<size_t>(BufferBytes(nativeFormat))));
    return *this;
}

int CSoundFilter::SetOutputFormat(const WAVEFORMATEX* format) {
    free(conversionBuffer);
    conversionBuffer = nullptr;
    converter = nullptr;
    rateUp = rateDown = 1;
    ratio = 1.0f;
    // From here on a refusal leaves converting set with no converter, so that Read fails
    // rather than deliver data in a format the caller did not ask for.
    converting = 1;
    if (!format) return FILTER_ERR_BAD_ARG;
    memcpy(&outputFormat, format, sizeof outputFormat);
    if (SameLayout(nativeFormat, outputFormat)) {
        converting = 0;
        return 0;
    }
    const WAVEFORMATEX& in = nativeFormat;
    const WAVEFORMATEX& out = outputFormat;
    if (in.nSamplesPerSec == 0 || out.nSamplesPerSec == 0 || in.nSamplesPerSec > kMaxConvertRate ||
        out.nSamplesPerSec > kMaxConvertRate)
        return FILTER_ERR_BAD_ARG;
    SoundConverter routine = orv::sound::FindConverter(in, out);
    if (!routine) return FILTER_ERR_BAD_ARG;
    if (out.nSamplesPerSec > in.nSamplesPerSec) {
        rateUp = static_cast<int32_t>(out.nSamplesPerSec / in.nSamplesPerSec);
    } else {
        rateDown = static_cast<int32_t>(in.nSamplesPerSec / out.nSamplesPerSec);
    }
    int64_t nativeBytes = BufferBytes(in);
    conversionBuffer = static_cast<uint8_t*>(malloc(static_cast<size_t>(nativeBytes)));
    if (!conversionBuffer) return FILTER_ERR_NOMEM;
    converter = routine;
    ratio = static_cast<float>(BufferBytes(out)) / static_cast<float>(nativeBytes);
    return 0;
}

int CSoundFilter::Read(void* dst, int bytes, int* got) {
    int ignored = 0;
    if (!got) got = &ignored;
    *got = 0;
    if (!converting) return ReadRaw(dst, bytes, got);
    if (!converter || !conversionBuffer) return FILTER_ERR_BAD_ARG;
    if (!dst || bytes <= 0) return 0;
    const int inFrame = FrameBytes(nativeFormat), outFrame = FrameBytes(outputFormat);
    // Whole groups of rateDown frames per piece, so that down-sampling keeps its phase.
    int bufferFrames = static_cast<int>(BufferBytes(nativeFormat) / inFrame);
    bufferFrames -= bufferFrames % rateDown;
    const int wanted = bytes / outFrame;
    int produced = 0;
    auto* out = static_cast<uint8_t*>(dst);
    while (produced < wanted) {
        int remaining = wanted - produced;
        int64_t need = static_cast<int64_t>((remaining + rateUp - 1) / rateUp) * rateDown;
        int frames = need < bufferFrames ? static_cast<int>(need) : bufferFrames;
        int asked = frames * inFrame, arrived = 0;
        int status = ReadRaw(conversionBuffer, asked, &arrived);
        if (status) {
            *got = produced * outFrame;
            return status;
        }
        if (arrived < 0) arrived = 0;
        if (arrived > asked) arrived = asked;  // a plug-in that claims more than it was given
        produced += converter(out + static_cast<size_t>(produced) * outFrame, conversionBuffer, arrived / inFrame,
                              remaining, rateUp, rateDown);
        if (arrived < asked) break;  // the end of the data
    }
    *got = produced * outFrame;
    return 0;
}

const WAVEFORMATEX* CSoundFilter::GetNativeFormat() { return &nativeFormat; }
const WAVEFORMATEX* CSoundFilter::GetOutputFormat() { return &outputFormat; }
