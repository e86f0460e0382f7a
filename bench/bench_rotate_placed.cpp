// The placed turn a scaled and turned sprite is drawn with, into a destination made once: a
// 32 x 32 sprite and a 256 x 256 image at 32 and 8 bits, by 33 degrees at scales of 1.25, 1 and 2, and unturned
// at 1.25. Beside it, "naive" is the mapping tested at every destination pixel, as the collision masks apply it (what
// the turn did before it bounded its columns), and SDL2_gfx's rotozoomSurface of the 32-bit image without smoothing
// (which makes its destination).
#include <SDL2/SDL.h>
#include <SDL2/SDL2_rotozoom.h>
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "blit/rotate_placed.h"
#include "blit/rotation_geometry.h"
#include "orvane/surface.h"

namespace {

// Times drawing one generated picture, scaled and turned, by Orvane's placed turn, by a per-pixel
// loop and by SDL2_gfx. A Scene prepares the source, a destination sized to the turned box and the
// placement; the first two ways share it, so they do the same job and their times compare
// directly. The SDL2_gfx loop fills its own source from the same pixel function. Benchmarks are
// registered from a table of shapes during static initialisation, before main runs them.
uint32_t PixelAt(int x, int y) {
    uint32_t v = static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u;
    // The shift folds high bits into the low ones, which the 8-bit pictures are cut from; the OR
    // makes every 32-bit pixel opaque.
    return (v ^ (v >> 13)) | 0xFF000000u;
}

// Everything a timed loop needs is built in the constructor, so no surface is created while the
// clock runs. depth is in bits and becomes 4 or 1 bytes per pixel here.
struct Scene {
    cSurfaceObject source, destination;
    orv::PlacedTurn turn;
    int bytes;
    Scene(int depth, int size, float scale, float angle) : bytes(depth / 8) {
        static bool started = [] {
            cSurfaceObject::InitLibrary();
            return true;
        }();
        (void)started;
        cSurfaceObject* prototype = nullptr;
        // One prototype serves source and destination, so both have the same depth and pixels can
        // be copied across as raw bytes.
        cSurfaceObject::GetSurfacePrototype(&prototype, depth, 0, 0);
        source.Create(size, size, prototype);
        cSurfaceImplementation* s = source.implementation;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const uint32_t v = PixelAt(x, y);
                // Copies the whole value at 32 bits and only its first byte in memory at 8.
                memcpy(s->firstRow + y * s->rowStep + x * bytes, &v, static_cast<size_t>(bytes));
            }
        RECT box = {0, 0, orv::ScaledSize(size, scale), orv::ScaledSize(size, scale)};
        // The hot spot is the source's centre, 16 of 32 for the sprite, scaled like the box so
        // that the two stay in step.
        POINT hot = {orv::ScaledSize(size / 2, scale), orv::ScaledSize(size / 2, scale)};
        orv::RotateRectInPlace(&box, &hot, nullptr, angle);
        // right and bottom serve as width and height, which relies on the box starting at 0, 0.
        destination.Create(box.right, box.bottom, prototype);
        // The first pair is the hot spot in unscaled source pixels; the last is the point in the
        // destination where it lands.
        turn = {size / 2, size / 2, scale, scale, angle, hot.x, hot.y};
    }
    cSurfaceImplementation* Destination() { return destination.implementation; }
};

void PlacedOrvane(benchmark::State& state, int depth, int size, float scale, float angle) {
    Scene scene(depth, size, scale, angle);
    for (auto _ : state) {
        orv::RotatePlaced(scene.source.implementation, scene.Destination(), scene.turn);
        // Nothing reads the destination back, so this makes the compiler treat its pixels as used.
        benchmark::ClobberMemory();
    }
    // Counts the whole destination, including corners that the turned picture does not cover.
    state.SetItemsProcessed(state.iterations() * scene.Destination()->width * scene.Destination()->height);
}

// Every destination pixel through the masks' own test.
template <int kBytes>
void PlacedNaive(benchmark::State& state, int size, float scale, float angle) {
    Scene scene(kBytes * 8, size, scale, angle);
    const cSurfaceImplementation* s = scene.source.implementation;
    cSurfaceImplementation* d = scene.Destination();
    const orv::PlacedTurn& p = scene.turn;
    for (auto _ : state) {
        // Worked out inside the loop because RotatePlaced also starts from the bare angle on each
        // draw.
        const orv::Turn t = orv::TurnOf(p.angle);
        for (int j = 0; j < d->height; ++j) {
            uint8_t* out = d->firstRow + j * d->rowStep;
            // out advances in the loop header, so it keeps pace with i when a pixel is not covered
            // and is left as it was.
            for (int i = 0; i < d->width; ++i, out += kBytes) {
                int u, v;
                // i and j are widened before the subtraction so that it cannot overflow an int. u
                // and v are used only when the test succeeds.
                if (orv::SeenPixel(static_cast<double>(int64_t{i} - p.placeX),
                                   static_cast<double>(int64_t{j} - p.placeY), t, p.scaleX, p.scaleY, p.hotX, p.hotY,
                                   s->width, s->height, &u, &v))
                    memcpy(out, s->firstRow + v * s->rowStep + u * kBytes, kBytes);
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * d->width * d->height);
}

void PlacedSdl(benchmark::State& state, int size, float scale, float angle) {
    SDL_Surface* source = SDL_CreateRGBSurface(0, size, size, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(source->pixels) + y * source->pitch)[x] = PixelAt(x, y);
    for (auto _ : state) {
        SDL_Surface* made = rotozoomSurface(source, angle, scale, SMOOTHING_OFF);
        benchmark::DoNotOptimize(made->pixels);
        SDL_FreeSurface(made);
    }
    SDL_FreeSurface(source);
}

struct Shape {
    int size;
    float scale, angle;
};
// Six shapes with five registrations each make 30 benchmarks.
constexpr Shape kShapes[] = {{32, 1.25f, 33}, {256, 1.25f, 33}, {256, 1.0f, 33},
                             {256, 2.0f, 33}, {32, 1.25f, 0},   {256, 1.25f, 0}};

std::string NameOf(int depth, Shape shape, const char* side) {
    char name[80];
    // %g drops trailing zeros, so a scale of 1.0 prints as scale1; a full name reads
    // RotatePlaced32/256/scale1.25/angle33/naive.
    snprintf(name, sizeof name, "RotatePlaced%d/%d/scale%g/angle%g/%s", depth, shape.size,
             static_cast<double>(shape.scale), static_cast<double>(shape.angle), side);
    return name;
}

// The value is of no interest: initialising it is what runs the registrations. kShapes is a
// compile-time constant, so it is ready by then.
const bool kRegistered = [] {
    for (Shape shape : kShapes) {
        benchmark::RegisterBenchmark(NameOf(32, shape, "orvane").c_str(), PlacedOrvane, 32, shape.size, shape.scale,
                                     shape.angle);
        // The naive loop takes its pixel size as a template argument, 4 here and 1 for 8 bits, so
        // each copy has a length fixed at compile time.
        benchmark::RegisterBenchmark(NameOf(32, shape, "naive").c_str(), PlacedNaive<4>, shape.size, shape.scale,
                                     shape.angle);
        benchmark::RegisterBenchmark(NameOf(32, shape, "sdl2gfx").c_str(), PlacedSdl, shape.size, shape.scale,
                                     shape.angle);
        benchmark::RegisterBenchmark(NameOf(8, shape, "orvane").c_str(), PlacedOrvane, 8, shape.size, shape.scale,
                                     shape.angle);
        benchmark::RegisterBenchmark(NameOf(8, shape, "naive").c_str(), PlacedNaive<1>, shape.size, shape.scale,
                                     shape.angle);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
