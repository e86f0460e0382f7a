// Turned copies of a 32-bit image: by 30 degrees (nearest and bilinear) against SDL2_gfx's
// rotozoomSurface and pixman's bilinear transform, and the quarter turn of 1024 x 1024 against
// SDL2_gfx's rotateSurface90Degrees. Every side makes its destination in the timed loop, as the
// SDL2_gfx calls do: Orvane through CreateRotated, pixman by creating its destination image.
#include <SDL2/SDL.h>
#include <SDL2/SDL2_rotozoom.h>
#include <benchmark/benchmark.h>
#include <math.h>
#include <pixman.h>

#include <random>

#include "bench/bench_pictures.h"
#include "orvane/rotation.h"

namespace {

using bench::TurnedPixel;

// Times whole-image turns of one generated picture through three libraries. Each benchmark builds
// its source before the timed loop; every pass then makes a turned copy, marks it as used and lets
// it go, so allocation and release are part of the figure. Thin wrappers fix the smoothing, and
// for Orvane the angle and size, of shared loops. Items processed count source pixels, so rates
// stay comparable even where libraries choose different destination sizes.
constexpr int kTurnSize = 512, kQuarterSize = 1024;
constexpr double kAngle = 30;

// The static's initialiser runs on the first call only, so every image can call this without
// starting the library twice.
void InitOnce() {
    static bool done = [] {
        cSurfaceObject::InitLibrary();
        return true;
    }();
    (void)done;
}

struct OrvaneImage {
    cSurfaceObject s;
    explicit OrvaneImage(int size) {
        InitOnce();
        cSurfaceObject* prototype = nullptr;
        cSurfaceObject::GetSurfacePrototype(&prototype, 32, 0, 0);
        s.Create(size, size, prototype);
        cSurfaceImplementation* p = s.implementation;
        // rowStep is in bytes, so it is applied before the cast; x then counts whole pixels.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) reinterpret_cast<uint32_t*>(p->firstRow + y * p->rowStep)[x] = TurnedPixel(x, y);
    }
};

SDL_Surface* SdlImage(int size) {
    // The masks put alpha in the top byte, then red, green and blue, the layout of pixman's
    // a8r8g8b8, so one TurnedPixel value means the same colour in both.
    SDL_Surface* s = SDL_CreateRGBSurface(0, size, size, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = TurnedPixel(x, y);
    return s;
}

void TurnOrvane(benchmark::State& state, int smooth, double angle, int size) {
    OrvaneImage source(size);
    for (auto _ : state) {
        // Declared inside the loop so that each pass starts from a fresh surface and its
        // destruction is timed, like the explicit frees of the other libraries.
        cSurfaceObject made;
        RotationRequestReal request = {&made, angle, smooth, 0};
        if (!source.s.CreateRotated(&request)) state.SkipWithError("CreateRotated failed");
        benchmark::DoNotOptimize(made.implementation->firstRow);
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}

void Turn30NearestOrvane(benchmark::State& state) { TurnOrvane(state, 0, kAngle, kTurnSize); }
void Turn30SmoothOrvane(benchmark::State& state) { TurnOrvane(state, 1, kAngle, kTurnSize); }
// 270 degrees counter-clockwise is one clockwise quarter turn.
void QuarterTurnOrvane(benchmark::State& state) { TurnOrvane(state, 0, 270, kQuarterSize); }

void TurnSdl(benchmark::State& state, int smooth) {
    SDL_Surface* source = SdlImage(kTurnSize);
    for (auto _ : state) {
        // A zoom of 1.0 leaves only the turn.
        SDL_Surface* made = rotozoomSurface(source, kAngle, 1.0, smooth);
        if (!made) state.SkipWithError("rotozoomSurface failed");
        benchmark::DoNotOptimize(made->pixels);
        SDL_FreeSurface(made);
    }
    SDL_FreeSurface(source);
    state.SetItemsProcessed(state.iterations() * kTurnSize * kTurnSize);
}
void Turn30NearestSdl(benchmark::State& state) { TurnSdl(state, SMOOTHING_OFF); }
void Turn30SmoothSdl(benchmark::State& state) { TurnSdl(state, SMOOTHING_ON); }

void QuarterTurnSdl(benchmark::State& state) {
    SDL_Surface* source = SdlImage(kQuarterSize);
    for (auto _ : state) {
        // The second argument counts clockwise quarter turns, so 1 matches Orvane's 270 degrees.
        SDL_Surface* made = rotateSurface90Degrees(source, 1);
        if (!made) state.SkipWithError("rotateSurface90Degrees failed");
        benchmark::DoNotOptimize(made->pixels);
        SDL_FreeSurface(made);
    }
    SDL_FreeSurface(source);
    state.SetItemsProcessed(state.iterations() * kQuarterSize * kQuarterSize);
}

// pixman maps destination pixels back through the inverse transform: about the destination's
// centre, turned, to the source's centre.
void Turn30SmoothPixman(benchmark::State& state) {
    // pixman works on this buffer in place and does not take it over, so the vector has to outlive
    // the source image.
    std::vector<uint32_t> pixels(kTurnSize * kTurnSize);
    for (int y = 0; y < kTurnSize; ++y)
        for (int x = 0; x < kTurnSize; ++x) pixels[y * kTurnSize + x] = TurnedPixel(x, y);
    pixman_image_t* source =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kTurnSize, kTurnSize, pixels.data(), kTurnSize * 4);
    int w = kTurnSize, h = kTurnSize;
    // Goes in as the source size and comes back as the destination's: a 512 square turned by 30
    // degrees spans about 512 * (0.866 + 0.5), or 699 pixels, each way.
    cSurfaceObject::GetRotatedSize(&w, &h, static_cast<float>(kAngle));
    const double r = kAngle * M_PI / 180;
    pixman_transform_t t;
    // Each later call applies its step after the ones already in t, so the order matters: the
    // destination's centre goes to 0, 0, stays there through the turn and lands on 256, 256 in the
    // source.
    pixman_transform_init_translate(&t, pixman_double_to_fixed(-w / 2.0), pixman_double_to_fixed(-h / 2.0));
    pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(cos(r)), pixman_double_to_fixed(-sin(r)));
    pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(kTurnSize / 2.0),
                               pixman_double_to_fixed(kTurnSize / 2.0));
    pixman_image_set_transform(source, &t);
    pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (auto _ : state) {
        // With no bits given, pixman allocates and clears the pixels itself, and the unref below
        // frees them with the image.
        pixman_image_t* made = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0);
        // SRC overwrites the destination instead of blending; pixels that map outside the source
        // come out transparent.
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, made, 0, 0, 0, 0, 0, 0, w, h);
        benchmark::DoNotOptimize(pixman_image_get_data(made));
        pixman_image_unref(made);
    }
    pixman_image_unref(source);
    state.SetItemsProcessed(state.iterations() * kTurnSize * kTurnSize);
}

}  // namespace

// The part before the slash names the work and the part after it the library, so a filter such as
// Rotate30Smooth picks all three rivals.
BENCHMARK(Turn30NearestOrvane)->Name("Rotate30Nearest512/orvane")->Unit(benchmark::kMicrosecond);
BENCHMARK(Turn30NearestSdl)->Name("Rotate30Nearest512/sdl2gfx")->Unit(benchmark::kMicrosecond);
BENCHMARK(Turn30SmoothOrvane)->Name("Rotate30Smooth512/orvane")->Unit(benchmark::kMicrosecond);
BENCHMARK(Turn30SmoothSdl)->Name("Rotate30Smooth512/sdl2gfx")->Unit(benchmark::kMicrosecond);
BENCHMARK(Turn30SmoothPixman)->Name("Rotate30Smooth512/pixman")->Unit(benchmark::kMicrosecond);
BENCHMARK(QuarterTurnOrvane)->Name("QuarterTurn1024/orvane")->Unit(benchmark::kMicrosecond);
BENCHMARK(QuarterTurnSdl)->Name("QuarterTurn1024/sdl2gfx")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Takes the library's own flags, such as the filter, out of argv, so it must come before the
    // run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
