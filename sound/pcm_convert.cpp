// PCM conversion, written once over the sample formats: each native frame is widened to signed
// 16-bit samples, mixed to the output channels and narrowed to the output bits.
#include "sound/pcm_convert.h"

#include <string.h>

namespace orv::sound {

namespace {

// 8-bit samples are unsigned around 128, 16-bit samples signed.
template <int Bits>
struct Sample;

// Widening puts 0..255 on the 16-bit scale: 0 gives -32768, 128 gives 0 and 255 gives 32512.
// Narrowing drops the low byte and adds 128 back, so an 8-bit sample that is widened and narrowed
// again comes out unchanged.
template <>
struct Sample<8> {
    typedef uint8_t Type;
    static int Widen(Type s) { return (static_cast<int>(s) - 128) * 256; }
    static Type Narrow(int s) { return static_cast<Type>((s >> 8) + 128); }
};

// The working scale is already 16-bit. The narrowing cast loses nothing, as what reaches it is one
// widened sample or the mean of two.
template <>
struct Sample<16> {
    typedef int16_t Type;
    static int Widen(Type s) { return s; }
    static Type Narrow(int s) { return static_cast<Type>(s); }
};

// The rate changes by up/down without interpolation: each down-th native frame is read and written
// up times. With up 1 and down 2, frames 0, 2, 4 are kept; with up 2 and down 1 every frame is
// doubled. down must be positive for the source to advance. Returns the frames written, at most
// outFrames.
template <int InBits, int InChannels, int OutBits, int OutChannels>
int ORVANE_CDECL Convert(void* dst, const void* src, int nativeFrames, int outFrames, int up, int down) {
    typedef typename Sample<InBits>::Type In;
    typedef typename Sample<OutBits>::Type Out;
    const auto* in = static_cast<const uint8_t*>(src);
    auto* out = static_cast<uint8_t*>(dst);
    int written = 0;
    for (int frame = 0; frame < nativeFrames && written < outFrames; frame += down) {
        In s[2];
        memcpy(s, in + static_cast<size_t>(frame) * InChannels * sizeof(In), InChannels * sizeof(In));
        int left = Sample<InBits>::Widen(s[0]);
        int right = InChannels == 2 ? Sample<InBits>::Widen(s[InChannels - 1]) : left;
        Out o[2];
        if (OutChannels == 1) {
            // Mono input has left equal to right, so the mean is the sample itself; stereo 1000
            // and -500 give 250.
            o[0] = Sample<OutBits>::Narrow((left + right) >> 1);
        } else {
            o[0] = Sample<OutBits>::Narrow(left);
            o[OutChannels - 1] = Sample<OutBits>::Narrow(right);
        }
        for (int r = 0; r < up && written < outFrames; ++r, ++written)
            memcpy(out + static_cast<size_t>(written) * OutChannels * sizeof(Out), o, OutChannels * sizeof(Out));
    }
    return written;
}

// Indexed by [input bits is 16][input channels - 1][output bits is 16][output channels - 1].
const SoundConverter kConverters[2][2][2][2] = {
    {{{Convert<8, 1, 8, 1>, Convert<8, 1, 8, 2>}, {Convert<8, 1, 16, 1>, Convert<8, 1, 16, 2>}},
     {{Convert<8, 2, 8, 1>, Convert<8, 2, 8, 2>}, {Convert<8, 2, 16, 1>, Convert<8, 2, 16, 2>}}},
    {{{Convert<16, 1, 8, 1>, Convert<16, 1, 8, 2>}, {Convert<16, 1, 16, 1>, Convert<16, 1, 16, 2>}},
     {{Convert<16, 2, 8, 1>, Convert<16, 2, 8, 2>}, {Convert<16, 2, 16, 1>, Convert<16, 2, 16, 2>}}},
};

bool Convertible(const WAVEFORMATEX& f) {
    return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
           (f.wBitsPerSample == 8 || f.wBitsPerSample == 16);
}

}  // namespace

// The format check comes first because it keeps the indices within the table. 16-bit stereo to
// 8-bit mono picks [1][1][0][0], Convert<16, 2, 8, 1>. Sample rates are not looked at here; the
// caller expresses them through up and down.
SoundConverter FindConverter(const WAVEFORMATEX& from, const WAVEFORMATEX& to) {
    if (!Convertible(from) || !Convertible(to)) return nullptr;
    return kConverters[from.wBitsPerSample == 16][from.nChannels - 1][to.wBitsPerSample == 16][to.nChannels - 1];
}

}  // namespace orv::sound
