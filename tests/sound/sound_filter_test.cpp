// Decoders' output formats: reading in the native format, every converter against reference
// arithmetic, reads larger than the conversion buffer, and the formats that are refused.
#include <gtest/gtest.h>

#include <math.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "sound_test_util.h"

namespace {

using sound_test::MakeTpcm;
using sound_test::MemoryStream;
using sound_test::Pcm;
using sound_test::TpcmDecoder;

// Fills the vector from a linear congruential generator, so the same n and seed give the same
// bytes in each run and a failing comparison can be repeated. The unsigned arithmetic wraps by
// definition.
std::vector<uint8_t> RandomBytes(size_t n, unsigned seed) {
    std::vector<uint8_t> v(n);
    for (auto& b : v) {
        seed = seed * 1103515245u + 12345u;
        // Takes bits 16 to 23, because the low bits of a generator modulo 2^32 repeat after very
        // short periods.
        b = static_cast<uint8_t>(seed >> 16);
    }
    return v;
}

// Sample c of native frame i as a signed 16-bit value.
int Reference16(const std::vector<uint8_t>& data, const WAVEFORMATEX& f, int i, int c) {
    // 8-bit samples are unsigned with silence at 128, so 0 gives -32768, 128 gives 0 and 255 gives
    // 32512. The largest 16-bit value, 32767, is not reached.
    if (f.wBitsPerSample == 8) return (data[static_cast<size_t>(i) * f.nChannels + c] - 128) * 256;
    size_t at = (static_cast<size_t>(i) * f.nChannels + c) * 2;
    // The bytes are stored low byte first, and the cast brings the sign back: FF FF is 65535 as an
    // int and -1 after it.
    return static_cast<int16_t>(data[at] | (data[at + 1] << 8));
}

// The expected output: output frame k shows native frame (k / up) * down, mixed down by the
// floor of the mean and narrowed by the top byte.
std::vector<uint8_t> Expected(const std::vector<uint8_t>& data, const WAVEFORMATEX& in, const WAVEFORMATEX& out) {
    // Whole native frames: 148 bytes of 16-bit stereo are 148 / 4 = 37 frames.
    int frames = static_cast<int>(data.size()) / (in.nChannels * in.wBitsPerSample / 8);
    int up = 1, down = 1;
    // The factors are whole numbers, cut by integer division: 8000 to 24000 gives up = 3, while
    // 22050 to 8000 gives down = 2 and not 2.76. One of the two stays 1.
    if (out.nSamplesPerSec > in.nSamplesPerSec) {
        up = static_cast<int>(out.nSamplesPerSec / in.nSamplesPerSec);
    } else {
        down = static_cast<int>(in.nSamplesPerSec / out.nSamplesPerSec);
    }
    // Going down, the count is rounded up because frame 0 is shown too: 37 frames with down = 3
    // give (37 + 2) / 3 = 13, taken from frames 0, 3, ... 36.
    int outFrames = up > 1 ? frames * up : (frames + down - 1) / down;
    std::vector<uint8_t> v;
    for (int k = 0; k < outFrames; ++k) {
        int i = (k / up) * down;
        int left = Reference16(data, in, i, 0);
        // For mono input nChannels - 1 is 0, so right equals left: stereo output repeats the
        // sample and the mean of the two leaves it unchanged.
        int right = Reference16(data, in, i, in.nChannels - 1);
        int samples[2] = {left, right};
        // Division by 2.0 and floor round towards minus infinity. For -3 and 0 the result is -2,
        // where integer division would give -1 and differ from an arithmetic shift.
        if (out.nChannels == 1) samples[0] = static_cast<int>(floor((left + right) / 2.0));
        for (int c = 0; c < out.nChannels; ++c) {
            if (out.wBitsPerSample == 8) {
                // Floor again matters below zero: -1 becomes -1 + 128 = 127, where truncation
                // would give 128.
                v.push_back(static_cast<uint8_t>(static_cast<int>(floor(samples[c] / 256.0)) + 128));
            } else {
                v.push_back(static_cast<uint8_t>(samples[c] & 0xFF));
                v.push_back(static_cast<uint8_t>((samples[c] >> 8) & 0xFF));
            }
        }
    }
    return v;
}

// A decoder together with the data it was opened on. The stream is declared first so that it
// outlives the decoder, as members are destroyed in reverse order. The check is an EXPECT because
// the fatal ASSERT macros cannot be used in a constructor.
struct Opened {
    explicit Opened(const WAVEFORMATEX& f, const std::vector<uint8_t>& data) : stream(MakeTpcm(f, data)) {
        EXPECT_EQ(decoder.Open(stream.get()), 0);
    }
    MemoryStream stream;
    TpcmDecoder decoder;
};

// Reads everything in pieces of `piece` bytes.
std::vector<uint8_t> ReadAll(CSoundFilter& d, int piece, int* status) {
    // One buffer serves each call, so a piece has to be copied into the result before the next
    // Read overwrites it.
    std::vector<uint8_t> all, buffer(static_cast<size_t>(piece));
    *status = 0;
    for (;;) {
        int got = -1;
        *status = d.Read(buffer.data(), piece, &got);
        // On a failure the pieces read so far are returned and the caller learns of the error
        // through status.
        if (*status) break;
        all.insert(all.end(), buffer.begin(), buffer.begin() + got);
        // A short piece marks the end. With 4004 bytes and pieces of 333 there are 12 full reads
        // and one of 8; when the size is an exact multiple, one more read returning 0 ends the
        // loop.
        if (got < piece) break;
    }
    return all;
}

TEST(SoundFilter, NativeFormatReadsAsReadRawDoes) {
    const WAVEFORMATEX f = Pcm(2, 16, 22050);
    // 1001 frames of 4 bytes.
    const auto data = RandomBytes(4 * 1001, 7);
    Opened a(f, data);
    EXPECT_EQ(a.decoder.converting, 0);
    EXPECT_EQ(a.decoder.ratio, 1.0f);
    EXPECT_EQ(a.decoder.conversionBuffer, nullptr);
    // Asking for the native format explicitly has to leave the decoder as Open did: no conversion
    // and no buffer allocated.
    ASSERT_EQ(a.decoder.SetOutputFormat(a.decoder.GetNativeFormat()), 0);
    EXPECT_EQ(a.decoder.converting, 0);
    EXPECT_EQ(a.decoder.conversionBuffer, nullptr);
    EXPECT_EQ(memcmp(a.decoder.GetOutputFormat(), &f, sizeof f), 0);
    int status = 0;
    // 333 is not a multiple of the 4-byte frame, so unconverted reads may begin and end inside a
    // frame.
    EXPECT_EQ(ReadAll(a.decoder, 333, &status), data);
    EXPECT_EQ(status, 0);
    Opened b(f, data);
    // Eight bytes more than the data, so that the call has to report a short count of 4004 with
    // status 0.
    std::vector<uint8_t> raw(data.size() + 8);
    int got = 0;
    EXPECT_EQ(b.decoder.ReadRaw(raw.data(), static_cast<int>(raw.size()), &got), 0);
    raw.resize(static_cast<size_t>(got));
    EXPECT_EQ(raw, data);
}

TEST(SoundFilter, EveryConverterMatchesTheReferenceInOneReadAndInPieces) {
    // Equal rates, the factors 2 and 3 upwards, 2 and 3 downwards, and 22050 to 8000, whose
    // quotient is not whole.
    struct Rates {
        int in, out;
    } rates[] = {{11025, 11025}, {11025, 22050}, {8000, 24000}, {44100, 22050}, {48000, 16000}, {22050, 8000}};
    for (int inChannels : {1, 2})
        for (int inBits : {8, 16})
            for (int outChannels : {1, 2})
                for (int outBits : {8, 16})
                    for (const auto& r : rates) {
                        const WAVEFORMATEX in = Pcm(inChannels, inBits, r.in);
                        const WAVEFORMATEX out = Pcm(outChannels, outBits, r.out);
                        // Equal formats are not converted, so the check for converting == 1 below
                        // would fail on them.
                        if (memcmp(&in, &out, sizeof in) == 0) continue;
                        std::string what = std::to_string(inChannels) + "x" + std::to_string(inBits) + "@" +
                                           std::to_string(r.in) + " -> " + std::to_string(outChannels) + "x" +
                                           std::to_string(outBits) + "@" + std::to_string(r.out);
                        // 37 frames and an odd tail; the rates keep frame counts whole.
                        const auto data = RandomBytes(static_cast<size_t>(in.nBlockAlign) * 37,
                                                      static_cast<unsigned>(inChannels * 7 + inBits + r.in));
                        const auto expected = Expected(data, in, out);
                        Opened whole(in, data);
                        ASSERT_EQ(whole.decoder.SetOutputFormat(&out), 0) << what;
                        EXPECT_EQ(whole.decoder.converting, 1) << what;
                        int status = 0;
                        EXPECT_EQ(ReadAll(whole.decoder, 1 << 16, &status), expected) << what;
                        EXPECT_EQ(status, 0) << what;
                        // Pieces of whole output groups give the same bytes.
                        int up = r.out > r.in ? r.out / r.in : 1;
                        // A second decoder, since the first has been read to its end.
                        Opened pieces(in, data);
                        ASSERT_EQ(pieces.decoder.SetOutputFormat(&out), 0) << what;
                        // For 8000 to 24000 in 16-bit stereo a piece is 4 * 3 * 5 = 60 bytes, that
                        // is 15 output frames made from 5 native ones. A piece therefore does not
                        // end between the repeats of one native frame.
                        EXPECT_EQ(ReadAll(pieces.decoder, out.nBlockAlign * up * 5, &status), expected) << what;
                        float bytesIn = static_cast<float>(in.nBlockAlign) * r.in;
                        float bytesOut = static_cast<float>(out.nBlockAlign) * r.out;
                        // The ratio follows the nominal byte rates and not the whole-number
                        // factor: 22050 to 8000 with unchanged samples is about 0.363, although
                        // every second frame is taken.
                        EXPECT_NEAR(whole.decoder.ratio, bytesOut / bytesIn, 1e-3) << what;
                    }
}

TEST(SoundFilter, EightBitMonoSilenceBecomesZeroInBothChannels) {
    const std::vector<uint8_t> silence(100, 128);
    Opened a(Pcm(1, 8, 8000), silence);
    const WAVEFORMATEX out = Pcm(2, 16, 8000);
    ASSERT_EQ(a.decoder.SetOutputFormat(&out), 0);
    // Filled with 99 so that a sample the converter leaves unwritten fails the test. 100 mono
    // bytes become 100 frames of 4 bytes, hence 400.
    std::vector<int16_t> samples(200, 99);
    int got = 0;
    ASSERT_EQ(a.decoder.Read(samples.data(), 400, &got), 0);
    EXPECT_EQ(got, 400);
    for (int16_t s : samples) ASSERT_EQ(s, 0);
}

// A read longer than the conversion buffer (1.2 s of native data) is converted in pieces.
TEST(SoundFilter, ReadsLongerThanTheConversionBufferStayInside) {
    const WAVEFORMATEX in = Pcm(1, 8, 8000), out = Pcm(2, 16, 16000);
    const auto data = RandomBytes(8000 * 3, 11);  // 3 seconds
    Opened a(in, data);
    ASSERT_EQ(a.decoder.SetOutputFormat(&out), 0);
    const auto expected = Expected(data, in, out);
    // 2.4 s at once, then the rest.
    std::vector<uint8_t> first(static_cast<size_t>(out.nAvgBytesPerSec) * 24 / 10);
    int got = 0;
    ASSERT_EQ(a.decoder.Read(first.data(), static_cast<int>(first.size()), &got), 0);
    ASSERT_EQ(got, static_cast<int>(first.size()));
    EXPECT_TRUE(std::equal(first.begin(), first.end(), expected.begin()));
    int status = 0;
    // 38400 of the 192000 expected bytes are left, less than one piece, so a single short read
    // collects them.
    auto rest = ReadAll(a.decoder, static_cast<int>(first.size()), &status);
    EXPECT_EQ(first.size() + rest.size(), expected.size());
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), expected.begin() + static_cast<long>(first.size())));
}

TEST(SoundFilter, RefusedOutputFormatsMakeReadFailUntilOneIsAccepted) {
    const WAVEFORMATEX native = Pcm(2, 16, 22050);
    WAVEFORMATEX notPcm = Pcm(2, 16, 44100);
    notPcm.wFormatTag = 3;
    WAVEFORMATEX zeroRate = Pcm(2, 16, 44100);
    zeroRate.nSamplesPerSec = 0;
    const struct {
        const char* what;
        WAVEFORMATEX format;
        // Passes a null pointer in place of the format; the format stored in that row is then not
        // used.
        bool null;
    } cases[] = {
        {"three channels", Pcm(3, 16, 22050), false},
        {"24 bits", Pcm(2, 24, 22050), false},
        {"4 bits", Pcm(2, 4, 22050), false},
        {"not PCM", notPcm, false},
        {"a rate of 0", zeroRate, false},
        {"a rate far too high", Pcm(2, 16, 5000000), false},
        {"no format", native, true},
    };
    for (const auto& c : cases) {
        Opened a(native, RandomBytes(400, 3));
        EXPECT_EQ(a.decoder.SetOutputFormat(c.null ? nullptr : &c.format), FILTER_ERR_BAD_ARG) << c.what;
        uint8_t buffer[64];
        // Starts at -1, so the 0 expected afterwards proves that the failing Read wrote the count.
        int got = -1;
        EXPECT_EQ(a.decoder.Read(buffer, sizeof buffer, &got), FILTER_ERR_BAD_ARG) << c.what;
        EXPECT_EQ(got, 0) << c.what;
        // 400 native bytes are 100 frames, and one byte a frame still fills the 64-byte buffer
        // after the refusal.
        const WAVEFORMATEX good = Pcm(1, 8, 22050);
        ASSERT_EQ(a.decoder.SetOutputFormat(&good), 0) << c.what;
        EXPECT_EQ(a.decoder.Read(buffer, sizeof buffer, &got), 0) << c.what;
        EXPECT_EQ(got, 64) << c.what;
    }
    // A native rate of 0 (a bad header) cannot be converted from either.
    WAVEFORMATEX badNative = native;
    // Opening still succeeds with this header; the refusal comes from SetOutputFormat, where the
    // rate would be a divisor.
    badNative.nSamplesPerSec = 0;
    Opened a(badNative, RandomBytes(40, 5));
    const WAVEFORMATEX out = Pcm(2, 16, 44100);
    EXPECT_EQ(a.decoder.SetOutputFormat(&out), FILTER_ERR_BAD_ARG);
}

TEST(SoundFilter, CopiesHaveTheirOwnConversionBuffer) {
    Opened a(Pcm(1, 8, 8000), RandomBytes(80, 9));
    const WAVEFORMATEX out = Pcm(2, 16, 16000);
    ASSERT_EQ(a.decoder.SetOutputFormat(&out), 0);
    {
        TpcmDecoder b;
        // Assigns through the base class, so the conversion state is copied and the derived part
        // of b stays as it was constructed.
        static_cast<CSoundFilter&>(b) = a.decoder;
        EXPECT_NE(b.conversionBuffer, nullptr);
        EXPECT_NE(b.conversionBuffer, a.decoder.conversionBuffer);
        EXPECT_EQ(b.converter, a.decoder.converter);
        EXPECT_EQ(b.rateUp, 2);
        CSoundFilter& self = b;
        // Self-assignment must keep the buffer: freeing the old one before copying would lose it.
        self = self;
        EXPECT_NE(b.conversionBuffer, nullptr);
    }
    // Still usable after the copy is gone.
    std::vector<uint8_t> buffer(320);
    int got = 0;
    EXPECT_EQ(a.decoder.Read(buffer.data(), 320, &got), 0);
    EXPECT_EQ(got, 320);
}

}  // namespace
