// Blits between depths through cSurfaceObject::Blit against SDL_BlitSurface between the same
// formats on the same pixels: every pair of 15, 16, 24 and 32 bits, and 16, 24 and 32 to 8 bits
// (into the 8-bit surface's palette).
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/blit_scenes.h"

namespace {

using namespace bench;

constexpr int kSize = 512;

uint32_t SdlFormat(int depth) {
    switch (depth) {
        case 8:
            return SDL_PIXELFORMAT_INDEX8;
        case 15:
            return SDL_PIXELFORMAT_RGB555;
        case 16:
            return SDL_PIXELFORMAT_RGB565;
        case 24:
            return SDL_PIXELFORMAT_BGR24;  // bytes blue, green, red
        default:
            return SDL_PIXELFORMAT_XRGB8888;
    }
}

void ConvertOrvane(benchmark::State& state, int from, int to) {
    Picture source(kSize, kSize, from), destination(kSize, kSize, to);
    source.DrawOpaque(4);
    // The first blit fills the 8-bit palette's colour cache, as the peer's first blit makes its map.
    source.Object()->Blit(destination.Object(), 0, 0, 0, 0, kSize, kSize, BLIT_OPAQUE, 0, 0, 0);
    for (auto _ : state) {
        source.Object()->Blit(destination.Object(), 0, 0, 0, 0, kSize, kSize, BLIT_OPAQUE, 0, 0, 0);
        benchmark::ClobberMemory();
    }
}

void ConvertSdl(benchmark::State& state, int from, int to) {
    Picture source(kSize, kSize, from), destination(kSize, kSize, to);
    source.DrawOpaque(4);
    SDL_Surface* s = SdlView(source, SdlFormat(from));
    SDL_Surface* d = SdlView(destination, SdlFormat(to));
    if (to == 8) {
        // The 8-bit surface's own palette.
        const PaletteObject* palette = destination.Info()->palette;
        SDL_Color colours[256] = {};
        for (int i = 0; palette && i < 256; ++i) {
            colours[i] =
                SDL_Color{palette->entries[i].peRed, palette->entries[i].peGreen, palette->entries[i].peBlue, 255};
        }
        SDL_SetPaletteColors(d->format->palette, colours, 0, 256);
    }
    SDL_BlitSurface(s, nullptr, d, nullptr);
    for (auto _ : state) {
        SDL_BlitSurface(s, nullptr, d, nullptr);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(s);
    SDL_FreeSurface(d);
}

}  // namespace

int main(int argc, char** argv) {
    cSurfaceObject::InitLibrary();
    std::vector<std::pair<int, int>> pairs = {{32, 8}, {24, 8}, {16, 8}};
    for (int from : {15, 16, 24, 32})
        for (int to : {15, 16, 24, 32})
            if (from != to) pairs.emplace_back(from, to);
    for (auto [from, to] : pairs) {
        const std::string name = "Convert" + std::to_string(from) + "To" + std::to_string(to) + "/512x512/";
        benchmark::RegisterBenchmark((name + "orvane").c_str(), ConvertOrvane, from, to);
        benchmark::RegisterBenchmark((name + "sdl2").c_str(), ConvertSdl, from, to);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cSurfaceObject::ExitLibrary();
    return 0;
}
