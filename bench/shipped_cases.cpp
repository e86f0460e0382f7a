// The main cases of the host benchmarks (blits, inks, conversions, stretches, turns, deflate and
// inflate), timed through the library's exported interface alone. The same source is built
// twice: against the host library (bin/shipped_cases) and against the shipped Orvane.dll through
// its import library (bin/bench_shipped_win32.exe, run under Wine), so that the two lists of
// times compare the DLL as users run it with the build the host benchmarks measure.
// tools/bench-shipped.sh pairs the lists.
//
// Prints one line per case, "name seconds": the best time of one call over several batches of
// calls (the best, because other work on the machine only ever adds time).
//   shipped_cases [filter]    (filter: a regular expression searched for in the case names)
#include <stdio.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "bench/bench_pictures.h"
#include "bench/stream_data.h"
#include "orvane/compression.h"
#include "orvane/rotation.h"
#include "orvane/stretch.h"
#include "orvane/streams.h"

namespace {

using namespace bench;

// A call to time: false when the library refused it, which spoils the case.
using Run = std::function<bool()>;
// Makes a case's pictures and gives the call to time; an empty call when they cannot be made.
using Prepare = std::function<Run()>;

struct Case {
    std::string name;
    Prepare prepare;
};

constexpr int kSheet = 512;

double Seconds() {
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

// The best time of one call over batches of about 10 ms (at least one call): batches until
// 0.25 s have gone and at least five have run, or three of calls that take longer than 0.2 s.
// The best of many short batches, because the machine's other load comes and goes in bursts
// that a few batches of either build may all meet. Negative when a call failed.
double BestTime(const Run& run) {
    if (!run()) return -1;  // warms caches, the palette's colour cache and the kept pixel blocks
    double start = Seconds();
    bool ok = run();
    const double once = std::max(Seconds() - start, 1e-9);
    const int calls = std::max(1, static_cast<int>(0.01 / once));
    double best = once, spent = 0;
    for (int b = 0; once > 0.2 ? b < 3 : (b < 5 || spent < 0.25); ++b) {
        start = Seconds();
        for (int i = 0; i < calls; ++i) ok &= run();
        const double took = Seconds() - start;
        spent += took;
        best = std::min(best, took / calls);
    }
    return ok ? best : -1;
}

// ---- blits: the pictures of bench_blit.cpp and bench_convert.cpp

struct Pair {
    Picture source, destination;
    Pair(int w, int h, int from, int to) : source(w, h, from), destination(w, h, to) {}
    Run Blit(int mode, int ink, uint32_t param) {
        return [this, mode, ink, param] {
            return source.Object()->Blit(destination.Object(), 0, 0, 0, 0, source.Width(), source.Height(), mode, ink,
                                         param, 0) != 0;
        };
    }
};

// Keeps the pictures alive for as long as the call is.
Run Holding(std::shared_ptr<Pair> pair, int mode, int ink, uint32_t param) {
    Run blit = pair->Blit(mode, ink, param);
    return [pair, blit] { return blit(); };
}

Run Copy(int size) {
    auto p = std::make_shared<Pair>(size, size, 32, 32);
    p->source.DrawOpaque(1);
    return Holding(p, BLIT_OPAQUE, 0, 0);
}

Run Keyed(int depth) {
    SpriteSheet sheet(kSheet, kSheet);
    auto p = std::make_shared<Pair>(kSheet, kSheet, depth, depth);
    p->source.Draw(sheet);
    p->destination.DrawOpaque(2);
    return Holding(p, BLIT_TRANSPARENT, 0, 0);
}

Run AlphaPlane(int depth) {
    SpriteSheet sheet(kSheet, kSheet);
    auto p = std::make_shared<Pair>(kSheet, kSheet, depth, depth);
    p->source.Draw(sheet, true);
    p->destination.DrawOpaque(2);
    return Holding(p, BLIT_TRANSPARENT, 0, 0);
}

Run Ink1(int depth) {
    auto p = std::make_shared<Pair>(kSheet, kSheet, depth, depth);
    p->source.DrawOpaque(3);
    p->destination.DrawOpaque(2);
    return Holding(p, BLIT_OPAQUE, INK_SEMITRANSPARENT, 64);
}

Run Ink(int depth, int ink) {
    SpriteSheet sheet(kSheet, kSheet);
    auto p = std::make_shared<Pair>(kSheet, kSheet, depth, depth);
    p->source.Draw(sheet);
    p->destination.DrawOpaque(2);
    return Holding(p, BLIT_TRANSPARENT, ink, (64u << 24) | 0x3080C0u);
}

Run Convert(int from, int to) {
    auto p = std::make_shared<Pair>(kSheet, kSheet, from, to);
    p->source.DrawOpaque(4);
    return Holding(p, BLIT_OPAQUE, 0, 0);
}

// ---- stretches: the sizes and pixels of bench_stretch.cpp

struct Stretched {
    cSurfaceObject source, destination;
};

Run Stretch(int srcW, int srcH, int destW, int destH, uint32_t flags) {
    auto s = std::make_shared<Stretched>();
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, 32, 0, 0);
    if (!s->source.Create(srcW, srcH, prototype) || !s->destination.Create(destW, destH, prototype)) return {};
    // Smooth areas with some noise, like photographs and painted sprites.
    std::mt19937 random(1);
    for (int y = 0; y < srcH; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(s->source.implementation->firstRow +
                                                    y * s->source.implementation->rowStep);
        for (int x = 0; x < srcW; ++x)
            row[x] = 0xFF000000u | ((x * 255 / srcW) << 16) | ((y * 255 / srcH) << 8) | ((x ^ y) & 0xC0) |
                     (random() & 0x1F);
    }
    return [s, flags] { return s->source.Stretch(&s->destination, flags) != 0; };
}

// ---- turns: bench_rotate.cpp's, each making its destination as CreateRotated does

Run Turn(int size, double angle, int smooth) {
    auto source = std::make_shared<cSurfaceObject>();
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, 32, 0, 0);
    if (!source->Create(size, size, prototype)) return {};
    cSurfaceImplementation* p = source->implementation;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) reinterpret_cast<uint32_t*>(p->firstRow + y * p->rowStep)[x] = TurnedPixel(x, y);
    return [source, angle, smooth] {
        cSurfaceObject made;
        RotationRequestReal request = {&made, angle, smooth, 0};
        return source->CreateRotated(&request) != 0;
    };
}

// ---- deflate and inflate between memory streams: bench_compress.cpp's data

constexpr int kLevel = -1;  // zlib's default level

struct Streamed {
    std::vector<uint8_t> data, packed, room;
};

std::shared_ptr<Streamed> StreamData(bool text, size_t n) {
    auto s = std::make_shared<Streamed>();
    s->data = text ? TextLike(n) : ImageLike(n);
    s->room.resize(n + n / 8 + 4096);
    CInputMemFile in;
    in.AttachMemory(s->data.data(), static_cast<int>(n));
    COutputMemFile out;
    out.AttachMemory(s->room.data(), static_cast<int>(s->room.size()));
    if (CompressStream(&out, &in, static_cast<int>(n), kLevel) != 0) return nullptr;
    s->packed.assign(s->room.begin(), s->room.begin() + out.size);
    return s;
}

Run Deflate(bool text, size_t n) {
    auto s = StreamData(text, n);
    if (!s) return {};
    return [s, n] {
        CInputMemFile in;
        in.AttachMemory(s->data.data(), static_cast<int>(n));
        COutputMemFile out;
        out.AttachMemory(s->room.data(), static_cast<int>(s->room.size()));
        return CompressStream(&out, &in, static_cast<int>(n), kLevel) == 0;
    };
}

Run Inflate(bool text, size_t n) {
    auto s = StreamData(text, n);
    if (!s) return {};
    return [s, n] {
        CInputMemFile in;
        in.AttachMemory(s->packed.data(), static_cast<int>(s->packed.size()));
        COutputMemFile out;
        out.AttachMemory(s->room.data(), static_cast<int>(n));
        return DecompressStream(&out, &in, static_cast<int>(s->packed.size())) == 0;
    };
}

std::vector<Case> Cases() {
    std::vector<Case> c;
    auto add = [&c](std::string name, Prepare prepare) { c.push_back({std::move(name), std::move(prepare)}); };
    for (int size : {1024, 32})
        add("Copy32/" + std::to_string(size) + "x" + std::to_string(size), [size] { return Copy(size); });
    for (int depth : {32, 24, 16}) add("ColourKey" + std::to_string(depth) + "/512x512", [depth] { return Keyed(depth); });
    for (int depth : {32, 24, 16, 8})
        add("AlphaPlane" + std::to_string(depth) + "/512x512", [depth] { return AlphaPlane(depth); });
    for (int depth : {32, 24, 16, 8})
        add("Ink1SemiTransparent" + std::to_string(depth) + "/512x512", [depth] { return Ink1(depth); });
    const struct {
        int ink;
        const char* name;
    } inks[] = {{INK_INVERT, "Ink2Invert"},   {INK_XOR, "Ink3Xor"},         {INK_AND, "Ink4And"},
                {INK_OR, "Ink5Or"},           {INK_BLENDFILL, "Ink6BlendFill"}, {INK_ANDNOT, "Ink8AndNot"},
                {INK_ADD, "Ink9Add"},         {INK_MONO, "Ink10Mono"},      {INK_SUB, "Ink11Sub"},
                {INK_BLENDKEEP, "Ink12BlendKeep"}};
    for (int depth : {32, 16})
        for (const auto& ink : inks)
            add(ink.name + std::to_string(depth) + "/512x512", [depth, k = ink.ink] { return Ink(depth, k); });
    std::vector<std::pair<int, int>> pairs = {{32, 8}, {24, 8}, {16, 8}};
    for (int from : {15, 16, 24, 32})
        for (int to : {15, 16, 24, 32})
            if (from != to) pairs.emplace_back(from, to);
    for (auto [from, to] : pairs)
        add("Convert" + std::to_string(from) + "To" + std::to_string(to) + "/512x512",
            [from, to] { return Convert(from, to); });
    add("NearestStretch32/up2x", [] { return Stretch(320, 240, 640, 480, 0); });
    add("NearestStretch32/down0.6x", [] { return Stretch(640, 480, 384, 288, 0); });
    add("ResampleStretch32/up2x", [] { return Stretch(320, 240, 640, 480, STRETCH_RESAMPLE); });
    add("ResampleStretch32/down0.5x", [] { return Stretch(640, 480, 320, 240, STRETCH_RESAMPLE); });
    add("Rotate30Nearest512", [] { return Turn(512, 30, 0); });
    add("Rotate30Smooth512", [] { return Turn(512, 30, 1); });
    add("QuarterTurn1024", [] { return Turn(1024, 270, 0); });  // one clockwise quarter turn
    for (bool text : {true, false}) {
        for (size_t n : {size_t(1) << 20, size_t(64) << 20}) {
            const std::string tail = std::string(text ? "/text/" : "/image/") + (n > (1u << 20) ? "64MiB" : "1MiB");
            add("BM_Deflate" + tail, [text, n] { return Deflate(text, n); });
            add("BM_Inflate" + tail, [text, n] { return Inflate(text, n); });
        }
    }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    const std::regex filter(argc > 1 ? argv[1] : "");
    cSurfaceObject::InitLibrary();
    int failed = 0;
    for (const Case& c : Cases()) {
        if (!std::regex_search(c.name, filter)) continue;
        const Run run = c.prepare();
        if (!run) {
            fprintf(stderr, "%s: the pictures or data could not be made\n", c.name.c_str());
            ++failed;
            continue;
        }
        const double seconds = BestTime(run);
        if (seconds < 0) {
            fprintf(stderr, "%s: the library refused the call\n", c.name.c_str());
            ++failed;
            continue;
        }
        printf("%s %.9g\n", c.name.c_str(), seconds);
        fflush(stdout);
    }
    cSurfaceObject::ExitLibrary();
    return failed ? 1 : 0;
}
