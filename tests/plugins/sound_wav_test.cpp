// The WAV plug-in on files built here: the RIFF walk (padding, unknown chunks, lying sizes),
// the formats it takes and refuses, float samples made 16-bit, length, seeking and conversion.
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <string>

#include "orvane/types.h"
#include "sound_env.h"

namespace {

using namespace sound_plugin_test;

void Put16(Bytes* b, uint32_t v) {
    b->push_back(static_cast<uint8_t>(v));
    b->push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes* b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// The size field counts the body without its pad byte: a body of 3 bytes takes 8 + 3 + 1 = 12
// bytes and claims 3. Without the pad, an odd chunk has to be the last in the file.
void Chunk(Bytes* b, const char* id, const Bytes& body, bool pad = true) {
    b->insert(b->end(), id, id + 4);
    Put32(b, static_cast<uint32_t>(body.size()));
    b->insert(b->end(), body.begin(), body.end());
    if (pad && body.size() % 2) b->push_back(0);
}
// A negative align asks for the matching value, while 0 is written as it stands, so that a bad
// alignment can be tested. Two channels of 16 bits at 22050 Hz give 88200 bytes per second and an
// alignment of 4. The byte rate is unsigned and simply wraps for the 4 GHz case.
Bytes Fmt(int tag, int channels, uint32_t rate, int bits, int align = -1) {
    Bytes f;
    Put16(&f, tag);
    Put16(&f, channels);
    Put32(&f, rate);
    Put32(&f, rate * channels * bits / 8);
    Put16(&f, align >= 0 ? align : channels * bits / 8);
    Put16(&f, bits);
    return f;
}
Bytes Extensible(int subTag, int channels, uint32_t rate, int bits, bool goodGuid = true) {
    Bytes f = Fmt(0xFFFE, channels, rate, bits);
    // Counts what follows: 2 bytes of valid bits, 4 of speaker mask and the 16-byte GUID, whose
    // first 2 bytes are the sub-tag. The whole body is 16 + 2 + 22 = 40 bytes.
    Put16(&f, 22);
    Put16(&f, bits);
    Put32(&f, channels == 2 ? 3 : 4);
    Put16(&f, subTag);
    // A false goodGuid changes just the last byte, so a reader that looked at the sub-tag alone
    // would still take the file.
    const uint8_t tail[14] = {0, 0, 0,    0, 0x10, 0,    0x80,
                              0, 0, 0xAA, 0, 0x38, 0x9B, goodGuid ? uint8_t{0x71} : uint8_t{0}};
    f.insert(f.end(), tail, tail + 14);
    return f;
}
// RIFF around the chunks; riffSize < 0 writes the true size.
Bytes Riff(const Bytes& chunks, int64_t riffSize = -1) {
    Bytes b = {'R', 'I', 'F', 'F'};
    Put32(&b, riffSize < 0 ? static_cast<uint32_t>(chunks.size() + 4) : static_cast<uint32_t>(riffSize));
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}
Bytes Ramp(size_t n) {
    Bytes b(n);
    // 37 is odd, so the bytes pass through all 256 values before they repeat, and a lost or
    // shifted byte shows.
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 37 + 11);
    return b;
}
Bytes Wav(const Bytes& fmt, const Bytes& data) {
    Bytes c;
    Chunk(&c, "fmt ", fmt);
    Chunk(&c, "data", data);
    return Riff(c);
}

// No output format is set, so the data chunk's own bytes must come out. The rates 100 and 200000
// are the ends of the accepted range: 99 and 200001 are among the refused files.
TEST(WavPlugin, PcmFilesDeliverTheirDataBytesInTheirOwnFormat) {
    SoundEnv env;
    struct Case {
        int channels, bits;
        uint32_t rate;
        size_t dataBytes;
    } cases[] = {{1, 8, 11025, 1001},  {2, 8, 8000, 998}, {1, 16, 44100, 2000},
                 {2, 16, 22050, 4004}, {2, 16, 100, 40},  {1, 8, 200000, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.bits) + " bits, " +
                     std::to_string(c.rate) + " Hz");
        const Bytes data = Ramp(c.dataBytes);
        Decoded d(&env.manager, Wav(Fmt(1, c.channels, c.rate, c.bits), data));
        ASSERT_NE(d.decoder, nullptr);
        const WAVEFORMATEX* f = d.decoder->GetNativeFormat();
        // The record is packed: its fields are copied out before comparing.
        EXPECT_EQ(int{f->wFormatTag}, WAVE_FORMAT_PCM);
        EXPECT_EQ(int{f->nChannels}, c.channels);
        EXPECT_EQ(int{f->wBitsPerSample}, c.bits);
        EXPECT_EQ(uint32_t{f->nSamplesPerSec}, c.rate);
        EXPECT_EQ(int{f->nBlockAlign}, c.channels * c.bits / 8);
        EXPECT_EQ(uint32_t{f->nAvgBytesPerSec}, c.rate * f->nBlockAlign);
        EXPECT_EQ(d.decoder->converting, 0);
        const size_t whole = c.dataBytes - c.dataBytes % f->nBlockAlign;  // a partial last frame is dropped
        EXPECT_EQ(d.decoder->GetLength(), static_cast<int>(whole));
        Bytes got;
        // With six frames a piece, each case ends on a short read: 40 bytes of 4-byte frames come
        // as 24 and 16.
        ASSERT_TRUE(d.ReadAll(&got, 6 * f->nBlockAlign));
        EXPECT_EQ(got, Bytes(data.begin(), data.begin() + whole));
    }
}

// Every file holds the same 301 data bytes, and the result must equal them exactly: a pad byte or
// a later chunk taken as sound would make it longer.
TEST(WavPlugin, TheChunkWalkSkipsUnknownChunksHonoursPaddingAndStopsAtTheData) {
    SoundEnv env;
    const Bytes data = Ramp(301);  // odd: the pad byte follows
    Bytes c;
    // The format chunk starts at 12 + 8 + 3 + 1 = 24; a walk that ignored the pad would look for
    // it at 23.
    Chunk(&c, "LIST", Ramp(3));  // odd chunk before the format
    Chunk(&c, "fmt ", Fmt(1, 1, 8000, 8));
    Chunk(&c, "fact", Ramp(4));
    Chunk(&c, "data", data);
    Chunk(&c, "junk", Ramp(9));  // after the data: never read
    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"padded chunks", Riff(c)},
        {"a RIFF size past the file", Riff(c, 0xFFFFFFF0u)},
        {"no pad after the last chunk",
         [&] {
             Bytes last;
             Chunk(&last, "fmt ", Fmt(1, 1, 8000, 8));
             Chunk(&last, "data", data, false);
             return Riff(last);
         }()},
        {"a format chunk longer than 16 bytes",
         [&] {
             Bytes f = Fmt(1, 1, 8000, 8);
             // Three bytes beyond the 16 that matter, which the walk has to step over by the
             // chunk's size.
             Put16(&f, 0);
             f.push_back(0xEE);  // 19 bytes, odd
             Bytes x;
             Chunk(&x, "fmt ", f);
             Chunk(&x, "data", data);
             return Riff(x);
         }()},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Decoded d(&env.manager, k.file);
        ASSERT_NE(d.decoder, nullptr);
        Bytes got;
        ASSERT_TRUE(d.ReadAll(&got));
        EXPECT_EQ(got, data);
    }
}

// Each file must fail both ways: Open on the WAV decoder returns the status, and FindDecoder gets
// no decoder from the whole manager.
TEST(WavPlugin, HostileFilesAreRefusedWithTheUnknownFormatStatus) {
    SoundEnv env;
    const Bytes fmt = Fmt(1, 2, 22050, 16);
    const Bytes data = Ramp(400);
    const Bytes good = Wav(fmt, data);
    // The good file is 12 + 8 + 16 + 8 + 400 = 444 bytes, so a cut at 30 falls inside the format
    // body (20 to 35), and a cut at 36 right after it.
    auto Truncated = [&](size_t n) { return Bytes(good.begin(), good.begin() + n); };
    // Chunk writes the true size, so a false one is put in by hand. The body stays 400 bytes: a
    // claim of 401 reaches one byte past the file.
    auto WithSize = [&](const char* id, const Bytes& body, uint32_t claimed) {
        Bytes c;
        Chunk(&c, "fmt ", fmt);
        c.insert(c.end(), id, id + 4);
        Put32(&c, claimed);
        c.insert(c.end(), body.begin(), body.end());
        return Riff(c);
    };
    auto Only = [&](const char* id, const Bytes& body) {
        Bytes c;
        Chunk(&c, id, body);
        return Riff(c);
    };
    Bytes many;
    // The format and data behind these empty chunks are valid, so it is the number of chunks that
    // must get the file refused.
    for (int i = 0; i < 1100; ++i) Chunk(&many, "junk", {});
    Chunk(&many, "fmt ", fmt);
    Chunk(&many, "data", data);
    Bytes dataFirst, twoFormats, lyingFmt;
    Chunk(&dataFirst, "data", data);
    Chunk(&dataFirst, "fmt ", fmt);
    Chunk(&twoFormats, "fmt ", fmt);
    Chunk(&twoFormats, "fmt ", fmt);
    Chunk(&twoFormats, "data", data);
    lyingFmt.insert(lyingFmt.end(), {'f', 'm', 't', ' '});
    // The body starts at offset 20, and 20 + 0x7FFFFFF0 is more than a signed 32-bit number holds:
    // a bounds check that adds them in that type would overflow.
    Put32(&lyingFmt, 0x7FFFFFF0u);
    lyingFmt.insert(lyingFmt.end(), fmt.begin(), fmt.end());

    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"RIFF alone", Truncated(4)},
        {"truncated in the RIFF header", Truncated(11)},
        {"truncated in the format chunk", Truncated(30)},
        {"truncated in the data", Truncated(good.size() - 1)},
        {"truncated before the data chunk's header", Truncated(36)},
        {"wrong magic RIFX",
         [&] {
             Bytes b = good;
             b[3] = 'X';
             return b;
         }()},
        {"wrong form type",
         [&] {
             Bytes b = good;
             b[11] = 'X';
             return b;
         }()},
        {"a data size past the file", WithSize("data", data, 401)},
        {"a data size of 4 GB", WithSize("data", data, 0xFFFFFFFFu)},
        {"a format size past the file", Riff(lyingFmt)},
        {"no format chunk", Only("data", data)},
        {"no data chunk", Only("fmt ", fmt)},
        {"the data before the format", Riff(dataFirst)},
        {"two format chunks", Riff(twoFormats)},
        {"a format chunk of 14 bytes", Wav(Bytes(fmt.begin(), fmt.begin() + 14), data)},
        {"no whole frame", Wav(fmt, Ramp(3))},
        {"an empty data chunk", Wav(fmt, {})},
        {"ADPCM", Wav(Fmt(2, 2, 22050, 4, 1024), data)},
        {"24-bit PCM", Wav(Fmt(1, 2, 22050, 24), data)},
        {"4-bit PCM", Wav(Fmt(1, 1, 22050, 4, 1), data)},
        {"16-bit float", Wav(Fmt(3, 1, 22050, 16), data)},
        {"no channel", Wav(Fmt(1, 0, 22050, 16), data)},
        {"three channels", Wav(Fmt(1, 3, 22050, 16), data)},
        {"65535 channels", Wav(Fmt(1, 65535, 22050, 16, 2), data)},
        {"a rate of 0", Wav(Fmt(1, 2, 0, 16), data)},
        {"a rate of 99 Hz", Wav(Fmt(1, 2, 99, 16), data)},
        {"a rate of 200001 Hz", Wav(Fmt(1, 2, 200001, 16), data)},
        {"a rate of 4 GHz", Wav(Fmt(1, 2, 0xFFFFFFFFu, 16), data)},
        {"a block alignment of 0", Wav(Fmt(1, 2, 22050, 16, 0), data)},
        {"a block alignment that disagrees", Wav(Fmt(1, 2, 22050, 16, 2), data)},
        {"extensible with another GUID", Wav(Extensible(1, 2, 22050, 16, false), data)},
        {"extensible with 24-bit PCM", Wav(Extensible(1, 2, 22050, 24), data)},
        {"extensible cut short",
         [&] {
             Bytes ext = Extensible(1, 2, 22050, 16);
             // Leaves the GUID, which starts at byte 24, its first 6 bytes, while the count before
             // it still says 22.
             ext.resize(30);
             return Wav(ext, data);
         }()},
        {"1100 chunks before the format", Riff(many)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(OpenStatus(&env.manager, kWav, k.file), FILTER_ERR_UNKNOWN_FORMAT);
        Decoded d(&env.manager, k.file);
        EXPECT_EQ(d.decoder, nullptr);
    }
}

TEST(WavPlugin, FloatAndExtensibleFilesBecomeSixteenBitPcm) {
    SoundEnv env;
    const double values[] = {0.0, 0.5, -0.5, 1.0, -1.0, 1.5, -2.0, 1.0 / 65536, -1.0 / 32768, NAN, 0.25, -0.999};
    // Each value times 32768, rounded and clamped to 16 bits: 1.0 gives 32768 and so 32767, 1.0 /
    // 65536 gives 0.5 and so 1, -0.999 gives -32735.232 and so -32735. NaN must come out as 0.
    const int16_t expected[] = {0, 16384, -16384, 32767, -32768, 32767, -32768, 1, -1, 0, 8192, -32735};
    Bytes f32, f64;
    for (double v : values) {
        float f = static_cast<float>(v);
        const auto* p = reinterpret_cast<const uint8_t*>(&f);
        f32.insert(f32.end(), p, p + 4);
        const auto* q = reinterpret_cast<const uint8_t*>(&v);
        f64.insert(f64.end(), q, q + 8);
    }
    Bytes expectedBytes(reinterpret_cast<const uint8_t*>(expected),
                        reinterpret_cast<const uint8_t*>(expected) + sizeof expected);
    struct Case {
        const char* what;
        Bytes file;
        int channels;
    } cases[] = {
        {"32-bit float stereo", Wav(Fmt(3, 2, 44100, 32), f32), 2},
        {"64-bit float mono", Wav(Fmt(3, 1, 44100, 64), f64), 1},
        {"extensible 32-bit float", Wav(Extensible(3, 2, 44100, 32), f32), 2},
        {"extensible 64-bit float", Wav(Extensible(3, 1, 44100, 64), f64), 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Decoded d(&env.manager, k.file);
        ASSERT_NE(d.decoder, nullptr);
        EXPECT_EQ(int{d.decoder->GetNativeFormat()->wBitsPerSample}, 16);
        EXPECT_EQ(int{d.decoder->GetNativeFormat()->nChannels}, k.channels);
        // The length counts the 16-bit output, 12 x 2 = 24 bytes, not the 48 or 96 bytes of floats
        // in the file.
        EXPECT_EQ(d.decoder->GetLength(), static_cast<int>(sizeof expected));
        Bytes got;
        ASSERT_TRUE(d.ReadAll(&got, 4));
        EXPECT_EQ(got, expectedBytes);
    }
    const Bytes pcm = Ramp(64);
    Decoded ext(&env.manager, Wav(Extensible(1, 2, 32000, 16), pcm));
    ASSERT_NE(ext.decoder, nullptr);
    Bytes got;
    ASSERT_TRUE(ext.ReadAll(&got));
    EXPECT_EQ(got, pcm);
}

TEST(WavPlugin, SeekingAndTheLibraryConverterWorkOnTheDecodedData) {
    SoundEnv env;
    const Bytes data = Ramp(1000);  // 8-bit mono
    Decoded d(&env.manager, Wav(Fmt(1, 1, 11025, 8), data));
    ASSERT_NE(d.decoder, nullptr);
    // A seek to 5000 is held to the end at 1000, which leaves nothing to read, and one to -7 to
    // the start. ReadAll runs to the end each time, so the next seek also has to bring the decoder
    // back from there.
    struct Seek {
        int to;
        size_t from;
    } seeks[] = {{0, 0}, {500, 500}, {999, 999}, {1000, 1000}, {5000, 1000}, {-7, 0}, {17, 17}};
    for (const Seek& s : seeks) {
        SCOPED_TRACE(s.to);
        d.decoder->Seek(s.to);
        Bytes got;
        ASSERT_TRUE(d.ReadAll(&got, 100));
        EXPECT_EQ(got, Bytes(data.begin() + s.from, data.end()));
    }
    // To 16-bit stereo at twice the rate: each byte becomes (s - 128) * 256 four times.
    WAVEFORMATEX wide = {};
    wide.wFormatTag = WAVE_FORMAT_PCM;
    wide.nChannels = 2;
    wide.wBitsPerSample = 16;
    wide.nSamplesPerSec = 22050;
    wide.nBlockAlign = 4;
    wide.nAvgBytesPerSec = 22050 * 4;
    ASSERT_EQ(d.decoder->SetOutputFormat(&wide), 0);
    // 1000 native frames, doubled by the rate, at 4 bytes each.
    EXPECT_EQ(d.decoder->GetLength(), 8000);
    d.decoder->Seek(400);  // output bytes: native frame 50
    Bytes got;
    ASSERT_TRUE(d.ReadAll(&got, 800));
    ASSERT_EQ(got.size(), size_t{7600});
    for (size_t i = 0; i < got.size() / 2; ++i) {
        int16_t v;
        memcpy(&v, &got[i * 2], 2);
        // Samples 0 to 3 all come from data[50], which is 69, and must be (69 - 128) * 256 =
        // -15104. The converter has to repeat values: blending neighbours would fail here.
        ASSERT_EQ(v, (data[50 + i / 4] - 128) * 256) << "sample " << i;
    }
}

}  // namespace
