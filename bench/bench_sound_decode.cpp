// The sound plug-ins' decoders against their limits on the same data: WAV through the plug-in
// against a plain memcpy of the same PCM in the same pieces, and Ogg Vorbis through the plug-in
// (stb_vorbis) against libvorbisfile's ov_read. Each iteration opens the file and decodes it
// whole into 64 KiB pieces. The sound is 10 s of 44.1 kHz stereo tones and noise; oggenc
// (vorbis-tools) encodes it once at start-up, at quality 4.
#include <benchmark/benchmark.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vorbis/vorbisfile.h>

#include <string>
#include <vector>

#include "orvane/streams.h"
#include "plugins/ogg/ogg_codec.h"
#include "plugins/wav/wav_codec.h"

namespace {

// Times decoding a whole in-memory sound file to PCM, through the plug-ins and through a yardstick
// for each format. One synthetic WAV is built and kept, and the Ogg file is encoded from it on
// first use, so both formats carry the same sound. Each loop counts the bytes it produced, and
// Finish checks the last count against the length that the constants give, so a decoder that stops
// short is reported as an error instead of looking fast.
constexpr int kRate = 44100, kSeconds = 10, kPiece = 65536;

// Writes the low bytes of v, lowest first, as WAV fields need: 44100 (0xAC44) in 4 bytes becomes
// 44 AC 00 00.
void Put(std::vector<uint8_t>* b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::vector<uint8_t> MakeWav() {
    // A frame is two 16-bit channels, 4 bytes, so 441000 frames make 1764000 bytes.
    const uint32_t frames = kRate * kSeconds, data = frames * 4;
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8-byte header: 36 more header bytes follow before the
    // samples, giving 1764036.
    Put(&b, 36 + data, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // A 16-byte format chunk: PCM, two channels, the rate, 176400 bytes a second, 4 bytes a frame,
    // 16 bits a sample.
    Put(&b, 16, 4);
    Put(&b, 1, 2);
    Put(&b, 2, 2);
    Put(&b, kRate, 4);
    Put(&b, kRate * 4, 4);
    Put(&b, 4, 2);
    Put(&b, 16, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put(&b, data, 4);
    uint32_t noise = 1;
    for (uint32_t i = 0; i < frames; ++i) {
        // A fixed seed and wrapping unsigned arithmetic give the same noise, and so the same file,
        // on every run.
        noise = noise * 1103515245u + 12345u;
        const double t = static_cast<double>(i) / kRate;
        // Takes 15 bits, 0 to 32767, and maps them to -1 up to just under 1.
        const double n = (static_cast<int>((noise >> 16) & 0x7FFF) - 16384) / 16384.0;
        // The weights add up to at most 0.7, and to 0.65 on the right, so the scaled samples fit
        // in 16 bits without clipping.
        const double left = 0.4 * sin(2 * M_PI * 440 * t) + 0.2 * sin(2 * M_PI * 1250 * t) + 0.1 * n;
        const double right = 0.4 * sin(2 * M_PI * 660 * t) + 0.15 * sin(2 * M_PI * 97 * t) + 0.1 * n;
        Put(&b, static_cast<uint16_t>(static_cast<int16_t>(left * 32767)), 2);
        Put(&b, static_cast<uint16_t>(static_cast<int16_t>(right * 32767)), 2);
    }
    return b;
}

const std::vector<uint8_t>& Wav() {
    static const std::vector<uint8_t> wav = MakeWav();
    return wav;
}

// The WAV encoded by oggenc; empty when it could not be run.
const std::vector<uint8_t>& Ogg() {
    static std::vector<uint8_t> ogg;
    static bool made = false;
    if (made) return ogg;
    // Set before the attempt, so a failure is remembered too: later calls return the empty vector
    // at once and do not run oggenc again.
    made = true;
    // A writable array, because mkdtemp replaces the X characters with the name it chose.
    char dir[] = "/tmp/orvane-bench-XXXXXX";
    if (!mkdtemp(dir)) return ogg;
    const std::string wav = std::string(dir) + "/in.wav", out = std::string(dir) + "/out.ogg";
    FILE* f = fopen(wav.c_str(), "wb");
    if (!f) return ogg;
    fwrite(Wav().data(), 1, Wav().size(), f);
    fclose(f);
    const std::string command = "oggenc -Q -q 4 -o '" + out + "' '" + wav + "'";
    // The output is read only if oggenc reported success; otherwise ogg stays empty and the
    // benchmarks that need it skip.
    if (system(command.c_str()) == 0 && (f = fopen(out.c_str(), "rb"))) {
        uint8_t buffer[65536];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) ogg.insert(ogg.end(), buffer, buffer + n);
        fclose(f);
    }
    // The files go first, since rmdir removes only an empty directory.
    remove(wav.c_str());
    remove(out.c_str());
    rmdir(dir);
    return ogg;
}

// Opens and decodes the file whole through a plug-in decoder; the bytes decoded.
int64_t DecodeThroughPlugin(CSoundFilter* (*create)(), const std::vector<uint8_t>& file, uint8_t* out) {
    CInputMemFile in;
    in.AttachMemory(const_cast<uint8_t*>(file.data()), static_cast<int>(file.size()));
    CSoundFilter* decoder = create();
    int64_t total = 0;
    // Zero means success. If opening fails, total stays 0 and Finish reports the mismatch.
    if (decoder->Open(&in) == 0) {
        // Asks for the decoder's own format.
        decoder->SetOutputFormat(&decoder->nativeFormat);
        // A failed Read or one that yields nothing ends the loop. Each piece overwrites the last
        // in out, so only the count is kept.
        int got = 0;
        while (decoder->Read(out, kPiece, &got) == 0 && got > 0) total += got;
        decoder->Close();
    }
    decoder->Release();
    return total;
}

// bytes is what one iteration decoded; multiplied by the iterations it gives the throughput.
void Finish(benchmark::State& state, int64_t bytes, int64_t expected) {
    if (bytes != expected) state.SkipWithError("the decoders disagree on the length");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}

void BM_DecodeWav_orvane(benchmark::State& state) {
    std::vector<uint8_t> out(kPiece);
    int64_t bytes = 0;
    for (auto _ : state) {
        bytes = DecodeThroughPlugin(orv::plugins::wav::NewDecoder, Wav(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    Finish(state, bytes, static_cast<int64_t>(kRate) * kSeconds * 4);
}

void BM_DecodeWav_memcpy(benchmark::State& state) {
    std::vector<uint8_t> out(kPiece);
    const std::vector<uint8_t>& wav = Wav();
    // 44 is the length of the header MakeWav writes, so the copy covers samples only.
    const size_t pcm = 44, size = wav.size() - pcm;
    int64_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (size_t at = 0; at < size; at += kPiece) {
            // The last piece is shorter: 26 full pieces leave 60064 of the 1764000 bytes.
            const size_t n = size - at < static_cast<size_t>(kPiece) ? size - at : kPiece;
            memcpy(out.data(), wav.data() + pcm + at, n);
            // Done for each piece, so that a copy which the next one overwrites cannot be dropped.
            benchmark::DoNotOptimize(out.data());
            bytes += static_cast<int64_t>(n);
        }
    }
    Finish(state, bytes, static_cast<int64_t>(kRate) * kSeconds * 4);
}

void BM_DecodeOgg_orvane(benchmark::State& state) {
    // This first call also does any encoding, before the timed loop starts.
    if (Ogg().empty()) {
        state.SkipWithError("oggenc could not make the file (vorbis-tools)");
        return;
    }
    std::vector<uint8_t> out(kPiece);
    int64_t bytes = 0;
    for (auto _ : state) {
        bytes = DecodeThroughPlugin(orv::plugins::ogg::NewDecoder, Ogg(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    Finish(state, bytes, static_cast<int64_t>(kRate) * kSeconds * 4);
}

// The file as vorbisfile sees it: borrowed bytes and a read position, which the callbacks keep
// between 0 and the size.
struct Memory {
    const std::vector<uint8_t>* bytes;
    size_t at;
};

// Follows fread: clamps the request to what is left and returns whole items, 0 at the end. An item
// size of 0 returns 0 rather than dividing by it.
size_t MemoryRead(void* dst, size_t size, size_t count, void* source) {
    auto* m = static_cast<Memory*>(source);
    size_t n = size * count, left = m->bytes->size() - m->at;
    if (n > left) n = left;
    memcpy(dst, m->bytes->data() + m->at, n);
    m->at += n;
    return size ? n / size : 0;
}

int MemorySeek(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<Memory*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->at)
                                            : static_cast<ogg_int64_t>(m->bytes->size());
    ogg_int64_t to = base + offset;
    // A target outside the file is refused with the position unchanged; the very end is allowed,
    // as vorbisfile seeks there to learn the length.
    if (to < 0 || to > static_cast<ogg_int64_t>(m->bytes->size())) return -1;
    m->at = static_cast<size_t>(to);
    return 0;
}

long MemoryTell(void* source) { return static_cast<long>(static_cast<Memory*>(source)->at); }

void BM_DecodeOgg_peer(benchmark::State& state) {
    if (Ogg().empty()) {
        state.SkipWithError("oggenc could not make the file (vorbis-tools)");
        return;
    }
    std::vector<uint8_t> out(kPiece);
    // No close callback, since the bytes belong to Ogg() and there is nothing to close.
    const ov_callbacks callbacks = {MemoryRead, MemorySeek, nullptr, MemoryTell};
    int64_t bytes = 0;
    for (auto _ : state) {
        // A new position for each iteration makes every decode start at the first byte.
        Memory m = {&Ogg(), 0};
        OggVorbis_File vf;
        bytes = 0;
        if (ov_open_callbacks(&m, &vf, nullptr, 0, callbacks) == 0) {
            int section = 0;
            // ov_read fills at most one packet per call: loop until the piece is full, as the
            // plug-in's Read does.
            for (;;) {
                long piece = 0, n = 0;
                // 0, 2, 1 ask for little-endian, 16-bit, signed samples, the layout the expected
                // length assumes. A return of zero or below ends the piece.
                while (piece < kPiece && (n = ov_read(&vf, reinterpret_cast<char*>(out.data()) + piece, kPiece - piece,
                                                      0, 2, 1, &section)) > 0)
                    piece += n;
                bytes += piece;
                // A piece left short means that the stream ended or failed.
                if (piece < kPiece) break;
            }
            ov_clear(&vf);
        }
        benchmark::DoNotOptimize(out.data());
    }
    Finish(state, bytes, static_cast<int64_t>(kRate) * kSeconds * 4);
}

}  // namespace

BENCHMARK(BM_DecodeWav_orvane)->Name("BM_DecodeWav/orvane")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeWav_memcpy)->Name("BM_DecodeWav/memcpy")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeOgg_orvane)->Name("BM_DecodeOgg/orvane")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOgg_peer)->Name("BM_DecodeOgg/peer")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
