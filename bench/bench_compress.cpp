// The deflate and inflate passes between memory streams against zlib's own one-shot
// compress2 and uncompress on the same data: text-like and image-like, 1 MiB and 64 MiB.
#include <benchmark/benchmark.h>
#include <stdint.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "bench/stream_data.h"
#include "orvane/compression.h"

namespace {

using bench::ImageLike;
using bench::TextLike;

// Built on first use and kept for the whole run, so later cases share it. A slot is chosen by kind
// and by whether n exceeds 1 MiB, not by n itself: a third size would get whatever data filled its
// slot first. The reference stays valid because the slots are static.
const std::vector<uint8_t>& Data(bool text, size_t n) {
    static std::vector<uint8_t> cache[2][2];
    std::vector<uint8_t>& slot = cache[text][n > (1u << 20)];
    if (slot.empty()) slot = text ? TextLike(n) : ImageLike(n);
    return slot;
}

// zlib makes the packed data for both inflate sides, so they read identical input. The slots
// follow the same two-size rule as in Data.
const std::vector<uint8_t>& Packed(bool text, size_t n) {
    static std::vector<uint8_t> cache[2][2];
    std::vector<uint8_t>& slot = cache[text][n > (1u << 20)];
    if (slot.empty()) {
        const std::vector<uint8_t>& data = Data(text, n);
        // Holds the room available going in and the packed length coming out; the second resize
        // cuts the buffer to that length, which callers pass on as the input size.
        uLongf size = compressBound(static_cast<uLong>(data.size()));
        slot.resize(size);
        compress2(slot.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION);
        slot.resize(size);
    }
    return slot;
}

void DeflateOrvane(benchmark::State& state, bool text, size_t n) {
    const std::vector<uint8_t>& data = Data(text, n);
    std::vector<uint8_t> room(compressBound(static_cast<uLong>(n)));
    for (auto _ : state) {
        // Fresh streams each time, so every pass starts at the beginning of both buffers.
        CInputMemFile in;
        // The cast only satisfies the parameter type: this buffer is the shared cache, and writing
        // to it would change the input of later cases. 64 MiB still fits in an int.
        in.AttachMemory(const_cast<uint8_t*>(data.data()), static_cast<int>(n));
        COutputMemFile out;
        out.AttachMemory(room.data(), static_cast<int>(room.size()));
        if (CompressStream(&out, &in, static_cast<int>(n), Z_DEFAULT_COMPRESSION) != 0) state.SkipWithError("failed");
        benchmark::DoNotOptimize(out.size);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}

void DeflatePeer(benchmark::State& state, bool text, size_t n) {
    const std::vector<uint8_t>& data = Data(text, n);
    std::vector<uint8_t> room(compressBound(static_cast<uLong>(n)));
    for (auto _ : state) {
        // Set again each time, because compress2 replaces it with the packed length, which would
        // otherwise be the next call's capacity.
        uLongf size = static_cast<uLongf>(room.size());
        if (compress2(room.data(), &size, data.data(), static_cast<uLong>(n), Z_DEFAULT_COMPRESSION) != Z_OK)
            state.SkipWithError("failed");
        benchmark::DoNotOptimize(size);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}

void InflateOrvane(benchmark::State& state, bool text, size_t n) {
    const std::vector<uint8_t>& packed = Packed(text, n);
    // Exactly the unpacked size, with nothing to spare.
    std::vector<uint8_t> room(n);
    for (auto _ : state) {
        CInputMemFile in;
        in.AttachMemory(const_cast<uint8_t*>(packed.data()), static_cast<int>(packed.size()));
        COutputMemFile out;
        out.AttachMemory(room.data(), static_cast<int>(n));
        if (DecompressStream(&out, &in, static_cast<int>(packed.size())) != 0) state.SkipWithError("failed");
        benchmark::DoNotOptimize(out.size);
    }
    // Counts unpacked bytes, as the deflate cases do, so the rates do not depend on how well the
    // data packs.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}

void InflatePeer(benchmark::State& state, bool text, size_t n) {
    const std::vector<uint8_t>& packed = Packed(text, n);
    std::vector<uint8_t> room(n);
    for (auto _ : state) {
        // Capacity in, unpacked length out, so it is reset for each call.
        uLongf size = static_cast<uLongf>(n);
        if (uncompress(room.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK)
            state.SkipWithError("failed");
        benchmark::DoNotOptimize(size);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}

// The value is of no interest; initialising it runs the lambda, which registers the cases before
// main starts. Two kinds, two sizes and four functions give 16 cases, with names such as
// BM_Deflate/text/1MiB/orvane.
const int kRegistered = [] {
    for (bool text : {true, false}) {
        for (size_t n : {size_t(1) << 20, size_t(64) << 20}) {
            const std::string tail = std::string(text ? "/text/" : "/image/") + (n > (1u << 20) ? "64MiB" : "1MiB");
            benchmark::RegisterBenchmark(("BM_Deflate" + tail + "/orvane").c_str(), DeflateOrvane, text, n)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_Deflate" + tail + "/peer").c_str(), DeflatePeer, text, n)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_Inflate" + tail + "/orvane").c_str(), InflateOrvane, text, n)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BM_Inflate" + tail + "/peer").c_str(), InflatePeer, text, n)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return 0;
}();

}  // namespace

BENCHMARK_MAIN();
