// 32-bit stretches on the same pixels: nearest neighbour 2x up and 0.6x down against SDL2's
// SDL_SoftStretch and pixman's nearest transform; resampling 2x up and 0.5x down against
// SDL_SoftStretchLinear, pixman's bilinear transform and pixman's separable convolution with a
// kernel of our filter's support (pixmansep); and resampling 0.5x down at 16 bits against our
// scalar reference. Sources are sprite and screen sized: 320 x 240 for the enlargements, 640 x
// 480 for the reductions. Resampling with transparency kept apart (each pixel divides by its own
// opaque weight) has no peer either: 32-bit down 0.5x against our scalar reference.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <random>
#include <vector>

#include "blit/kernels/processor_level.h"
#include "orvane/stretch.h"
#include "orvane/surface.h"

namespace {

// Times one whole-surface stretch per benchmark iteration, through three runners that take the
// same size record. Each runner fetches its source picture from one cached generator, builds its
// library's surfaces or images outside the timed loop, then repeats only the stretch and reports
// destination pixels as the items processed. Thin functions bind a runner to a size and a filter,
// and the registrations at the end give them their printed names. The reference variants run the
// same path with the kernel level capped for the length of the call.
struct Case {
    int srcW, srcH, destW, destH;
};
constexpr Case kUp2x{320, 240, 640, 480};
// 640 / 384 is about 1.67, so nearest neighbour steps by one or two source pixels in turn, unlike
// the even step of 2 in the halving case.
constexpr Case kDown06{640, 480, 384, 288};
constexpr Case kDown05{640, 480, 320, 240};

// Builds a picture on first use and returns a reference into static storage, which stays valid
// because a filled slot is not resized again.
const std::vector<uint32_t>& Pixels(int w, int h) {
    static std::vector<uint32_t> cache[2];
    // The width alone picks the slot: 320 gives 0 and 640 gives 1. A further source size needs a
    // slot of its own, or it would get a picture made for other dimensions.
    std::vector<uint32_t>& slot = cache[w > 320];
    if (slot.empty()) {
        // The fixed seed gives the same noise on every run, so times from separate runs are for
        // the same pixels.
        std::mt19937 random(1);
        slot.resize(size_t(w) * h);
        // Smooth areas with some noise, like photographs and painted sprites.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                slot[size_t(y) * w + x] =
                    0xFF000000u | ((x * 255 / w) << 16) | ((y * 255 / h) << 8) | ((x ^ y) & 0xC0) | (random() & 0x1F);
    }
    return slot;
}

// The kernels capped at the scalar reference while it lives.
struct ScalarReference {
    ScalarReference() { orv::kernels::LimitKernelLevel(orv::kernels::KERNEL_SCALAR); }
    // Raises the cap to the highest level rather than back to an earlier one, so an instance
    // nested in another would end the outer cap too.
    ~ScalarReference() {
        orv::kernels::LimitKernelLevel(orv::kernels::KernelLevel(orv::kernels::KERNEL_LEVEL_COUNT - 1));
    }
};

// Fills a 32-bit surface, converts it once to the wanted depth, and times only the stretch between
// two surfaces of that depth.
void Orvane(benchmark::State& state, const Case& c, uint32_t flags, int depth = 32) {
    static bool ready = false;
    // The benchmark library may call this function several times while it settles on an iteration
    // count, so the flag keeps the set-up to one call per process.
    if (!ready) {
        cSurfaceObject::InitLibrary();
        ready = true;
    }
    cSurfaceObject *prototype = nullptr, *prototype32 = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, depth, 0, 0);
    cSurfaceObject::GetSurfacePrototype(&prototype32, 32, 0, 0);
    cSurfaceObject pixels32, source, destination;
    if (!pixels32.Create(c.srcW, c.srcH, prototype32) || !source.Create(c.srcW, c.srcH, prototype) ||
        !destination.Create(c.destW, c.destH, prototype)) {
        state.SkipWithError("no surfaces");
        return;
    }
    const std::vector<uint32_t>& pixels = Pixels(c.srcW, c.srcH);
    // Copies row by row because the surface's row step need not equal width * 4.
    for (int y = 0; y < c.srcH; ++y)
        memcpy(pixels32.implementation->firstRow + y * pixels32.implementation->rowStep, &pixels[size_t(y) * c.srcW],
               size_t(c.srcW) * 4);
    // An error reported before the loop makes it run no iterations, so a failed conversion yields
    // no time.
    if (!pixels32.Stretch(&source, 0)) state.SkipWithError("no source pixels");  // equal sizes: a converting blit
    for (auto _ : state) {
        if (!source.Stretch(&destination, flags)) state.SkipWithError("stretch failed");
        benchmark::ClobberMemory();
    }
    // Counting destination pixels makes rates comparable between libraries: 640 x 480 is 307,200
    // items per iteration. The 64-bit iteration count comes first, so the whole product is
    // computed in 64 bits; 7,000 such iterations would already overflow 32.
    state.SetItemsProcessed(state.iterations() * c.destW * c.destH);
}

void Sdl(benchmark::State& state, const Case& c, bool linear) {
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, c.srcW, c.srcH, 32, SDL_PIXELFORMAT_ARGB8888);
    // Both surfaces share one 32-bit format, which SDL's soft stretches require, as they do not
    // convert.
    SDL_Surface* destination = SDL_CreateRGBSurfaceWithFormat(0, c.destW, c.destH, 32, SDL_PIXELFORMAT_ARGB8888);
    const std::vector<uint32_t>& pixels = Pixels(c.srcW, c.srcH);
    for (int y = 0; y < c.srcH; ++y)
        memcpy(static_cast<uint8_t*>(source->pixels) + y * source->pitch, &pixels[size_t(y) * c.srcW],
               size_t(c.srcW) * 4);
    for (auto _ : state) {
        // Null rectangles mean the whole of each surface.
        const int result = linear ? SDL_SoftStretchLinear(source, nullptr, destination, nullptr)
                                  : SDL_SoftStretch(source, nullptr, destination, nullptr);
        if (result != 0) state.SkipWithError(SDL_GetError());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c.destW * c.destH);
    SDL_FreeSurface(source);
    SDL_FreeSurface(destination);
}

// The separable convolution that does our filter's work: enlarging, a tent over one source pixel
// either side (2 taps); reducing, a tent over one destination pixel either side (2 / scale source
// pixels), as our filter's support is.
std::vector<pixman_fixed_t> ConvolutionOfOurSupport(const Case& c) {
    // The reconstruction kernel is the tent when enlarging or at equal size, and an impulse when
    // reducing; the sampling kernel below is the reverse, so exactly one tent acts on each axis.
    auto axis = [](int from, int to) { return to >= from ? PIXMAN_KERNEL_LINEAR : PIXMAN_KERNEL_IMPULSE; };
    auto sample = [](int from, int to) { return to >= from ? PIXMAN_KERNEL_IMPULSE : PIXMAN_KERNEL_LINEAR; };
    int count = 0;
    // The scale is source over destination. Halving gives 2.0, so the tent spans 4 source pixels
    // per axis; doubling gives 0.5 and 2 taps. The last two arguments are subsample bits: 4 bits
    // make 16 phases per axis.
    pixman_fixed_t* values = pixman_filter_create_separable_convolution(
        &count, pixman_double_to_fixed(double(c.srcW) / c.destW), pixman_double_to_fixed(double(c.srcH) / c.destH),
        axis(c.srcW, c.destW), axis(c.srcH, c.destH), sample(c.srcW, c.destW), sample(c.srcH, c.destH), 4, 4);
    std::vector<pixman_fixed_t> out(values, values + count);
    // Pixman allocates the array with malloc and leaves it to the caller, so it is freed once
    // copied.
    free(values);
    return out;
}

void Pixman(benchmark::State& state, const Case& c, pixman_filter_t filter) {
    // Pixman images use these buffers in place, so the vectors must outlive both images.
    std::vector<uint32_t> from = Pixels(c.srcW, c.srcH), to(size_t(c.destW) * c.destH);
    pixman_image_t* source = pixman_image_create_bits(PIXMAN_x8r8g8b8, c.srcW, c.srcH, from.data(), c.srcW * 4);
    pixman_image_t* destination = pixman_image_create_bits(PIXMAN_x8r8g8b8, c.destW, c.destH, to.data(), c.destW * 4);
    pixman_transform_t scale;
    // Pixman's transform maps destination to source, hence the inverse ratio: 320 / 640 = 0.5 for
    // a 2x enlargement.
    pixman_transform_init_scale(&scale, pixman_double_to_fixed(double(c.srcW) / c.destW),
                                pixman_double_to_fixed(double(c.srcH) / c.destH));
    pixman_image_set_transform(source, &scale);
    std::vector<pixman_fixed_t> params;
    // The other filters take no parameters and get an empty list.
    if (filter == PIXMAN_FILTER_SEPARABLE_CONVOLUTION) params = ConvolutionOfOurSupport(c);
    if (!pixman_image_set_filter(source, filter, params.data(), int(params.size()))) state.SkipWithError("no filter");
    // Filter taps beyond the border repeat the edge pixel; by default they would read transparent
    // black and darken the edges.
    pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, destination, 0, 0, 0, 0, 0, 0, c.destW, c.destH);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * c.destW * c.destH);
    pixman_image_unref(source);
    pixman_image_unref(destination);
}

void BM_NearestUp2x_orvane(benchmark::State& s) { Orvane(s, kUp2x, 0); }
void BM_NearestUp2x_sdl2(benchmark::State& s) { Sdl(s, kUp2x, false); }
void BM_NearestUp2x_pixman(benchmark::State& s) { Pixman(s, kUp2x, PIXMAN_FILTER_NEAREST); }
void BM_NearestDown06_orvane(benchmark::State& s) { Orvane(s, kDown06, 0); }
void BM_NearestDown06_sdl2(benchmark::State& s) { Sdl(s, kDown06, false); }
void BM_NearestDown06_pixman(benchmark::State& s) { Pixman(s, kDown06, PIXMAN_FILTER_NEAREST); }
void BM_ResampleUp2x_orvane(benchmark::State& s) { Orvane(s, kUp2x, STRETCH_RESAMPLE); }
void BM_ResampleUp2x_sdl2(benchmark::State& s) { Sdl(s, kUp2x, true); }
void BM_ResampleUp2x_pixman(benchmark::State& s) { Pixman(s, kUp2x, PIXMAN_FILTER_BILINEAR); }
void BM_ResampleUp2x_pixmansep(benchmark::State& s) { Pixman(s, kUp2x, PIXMAN_FILTER_SEPARABLE_CONVOLUTION); }
void BM_ResampleDown05_orvane(benchmark::State& s) { Orvane(s, kDown05, STRETCH_RESAMPLE); }
void BM_ResampleDown05_sdl2(benchmark::State& s) { Sdl(s, kDown05, true); }
// Bilinear reads only 2 x 2 source pixels even when reducing, while the separable kernel here
// covers 4 x 4, so the two pixman times measure different amounts of work.
void BM_ResampleDown05_pixman(benchmark::State& s) { Pixman(s, kDown05, PIXMAN_FILTER_BILINEAR); }
void BM_ResampleDown05_pixmansep(benchmark::State& s) { Pixman(s, kDown05, PIXMAN_FILTER_SEPARABLE_CONVOLUTION); }
// 16 bits, which games of this kind run at: no peer resamples RGB565, so our scalar reference.
void BM_Resample16Down05_orvane(benchmark::State& s) { Orvane(s, kDown05, STRETCH_RESAMPLE, 16); }
void BM_Resample16Down05_reference(benchmark::State& s) {
    // Must be a named local declared before the call, so that the cap holds until the timed loop
    // has ended.
    ScalarReference reference;
    Orvane(s, kDown05, STRETCH_RESAMPLE, 16);
}
void BM_ResampleKeptDown05_orvane(benchmark::State& s) { Orvane(s, kDown05, STRETCH_RESAMPLE_TRANSPARENT); }
void BM_ResampleKeptDown05_reference(benchmark::State& s) {
    ScalarReference reference;
    Orvane(s, kDown05, STRETCH_RESAMPLE_TRANSPARENT);
}

}  // namespace

// Names read family, size, library, so a filter on the leading part runs one comparison with its
// peers side by side.
BENCHMARK(BM_NearestUp2x_orvane)->Name("NearestStretch32/up2x/orvane");
BENCHMARK(BM_NearestUp2x_sdl2)->Name("NearestStretch32/up2x/sdl2");
BENCHMARK(BM_NearestUp2x_pixman)->Name("NearestStretch32/up2x/pixman");
BENCHMARK(BM_NearestDown06_orvane)->Name("NearestStretch32/down0.6x/orvane");
BENCHMARK(BM_NearestDown06_sdl2)->Name("NearestStretch32/down0.6x/sdl2");
BENCHMARK(BM_NearestDown06_pixman)->Name("NearestStretch32/down0.6x/pixman");
BENCHMARK(BM_ResampleUp2x_orvane)->Name("ResampleStretch32/up2x/orvane");
BENCHMARK(BM_ResampleUp2x_sdl2)->Name("ResampleStretch32/up2x/sdl2");
BENCHMARK(BM_ResampleUp2x_pixman)->Name("ResampleStretch32/up2x/pixman");
BENCHMARK(BM_ResampleUp2x_pixmansep)->Name("ResampleStretch32/up2x/pixmansep");
BENCHMARK(BM_ResampleDown05_orvane)->Name("ResampleStretch32/down0.5x/orvane");
BENCHMARK(BM_ResampleDown05_sdl2)->Name("ResampleStretch32/down0.5x/sdl2");
BENCHMARK(BM_ResampleDown05_pixman)->Name("ResampleStretch32/down0.5x/pixman");
BENCHMARK(BM_ResampleDown05_pixmansep)->Name("ResampleStretch32/down0.5x/pixmansep");
BENCHMARK(BM_Resample16Down05_orvane)->Name("ResampleStretch16/down0.5x/orvane");
BENCHMARK(BM_Resample16Down05_reference)->Name("ResampleStretch16/down0.5x/reference");
BENCHMARK(BM_ResampleKeptDown05_orvane)->Name("ResampleKept32/down0.5x/orvane");
BENCHMARK(BM_ResampleKeptDown05_reference)->Name("ResampleKept32/down0.5x/reference");

BENCHMARK_MAIN();
