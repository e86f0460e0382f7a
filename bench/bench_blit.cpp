// Blits through cSurfaceObject::Blit against their peers on the same pixels: the opaque 32-bit
// copy (memcpy of every row, pixman SRC), colour-key copies (SDL with a colour key), the copy
// from the compressed form (SDL with RLE), the 32-bit copy with an alpha plane (pixman OVER with
// an a8 mask) and ink 1 (SDL blend with surface alpha). The 16-bit alpha plane is timed against
// SDL's per-pixel alpha blit of an ARGB8888 sprite onto RGB565, the ADD ink against SDL's additive
// blend, and the inks SDL has no form of against our own scalar reference: the same call with the
// kernels capped at the scalar level.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/blit_scenes.h"
#include "orvane/banks.h"
#include "orvane/window.h"
#include "blit/kernels/processor_level.h"
#include "surface/surface_classes.h"

namespace {

using namespace bench;

// Times the library's blits next to memcpy, pixman and SDL doing the same work. Each benchmark
// makes its pictures and any peer views before the timed loop, so that the loop holds just the
// copy and a ClobberMemory, which keeps the compiler from dropping the writes. The destination is
// not redrawn inside the loop, so later passes write over the result of earlier ones. main
// initialises the library, registers both sides of a scene under one name with a different last
// part, runs them and shuts the library down.
constexpr int kSheet = 512;

// ---- opaque 32-bit copy

void CopyOrvane(benchmark::State& state, int size) {
    Picture source(size, size, 32), destination(size, size, 32);
    source.DrawOpaque(1);
    for (auto _ : state) {
        // The last three arguments are zero for a plain copy; InkOrvane puts an ink and its
        // coefficient in the first two of these places.
        source.Object()->Blit(destination.Object(), 0, 0, 0, 0, size, size, BLIT_OPAQUE, 0, 0, 0);
        benchmark::ClobberMemory();
    }
}

void CopyMemcpy(benchmark::State& state, int size) {
    Picture source(size, size, 32), destination(size, size, 32);
    source.DrawOpaque(1);
    for (auto _ : state) {
        // Goes row by row because a picture's pitch need not equal size * 4. At size 32 each call
        // moves 128 bytes.
        for (int y = 0; y < size; ++y)
            memcpy(destination.Pixels() + y * destination.Pitch(), source.Pixels() + y * source.Pitch(),
                   size_t(size) * 4);
        benchmark::ClobberMemory();
    }
}

void CopyPixman(benchmark::State& state, int size) {
    Picture source(size, size, 32), destination(size, size, 32);
    source.DrawOpaque(1);
    pixman_image_t* s = PixmanView(source);
    pixman_image_t* d = PixmanView(destination);
    for (auto _ : state) {
        // SRC with no mask replaces the destination without blending, which makes it the
        // counterpart of the memcpy loop.
        pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, size, size);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
}

// ---- colour-key copies of a plain surface

void KeyOrvane(benchmark::State& state, int depth) {
    SpriteSheet sheet(kSheet, kSheet);
    Picture source(kSheet, kSheet, depth), destination(kSheet, kSheet, depth);
    source.Draw(sheet);
    destination.DrawOpaque(2);
    for (auto _ : state) {
        source.Object()->Blit(destination.Object(), 0, 0, 0, 0, kSheet, kSheet, BLIT_TRANSPARENT, 0, 0, 0);
        benchmark::ClobberMemory();
    }
}

uint32_t SdlFormat(int depth) {
    return depth == 16 ? SDL_PIXELFORMAT_RGB565 : depth == 24 ? SDL_PIXELFORMAT_BGR24 : SDL_PIXELFORMAT_XRGB8888;
}

// The kernels capped at the scalar reference while it lives.
struct ScalarReference {
    ScalarReference() { orv::kernels::LimitKernelLevel(orv::kernels::KERNEL_SCALAR); }
    ~ScalarReference() {
        orv::kernels::LimitKernelLevel(orv::kernels::KernelLevel(orv::kernels::KERNEL_LEVEL_COUNT - 1));
    }
};

// Serves two scenes: with rle false it is the peer of KeyOrvane, with rle true that of
// CompressedKeyOrvane.
void KeySdl(benchmark::State& state, int depth, bool rle) {
    SpriteSheet sheet(kSheet, kSheet);
    Picture source(kSheet, kSheet, depth), destination(kSheet, kSheet, depth);
    source.Draw(sheet);
    destination.DrawOpaque(2);
    SDL_Surface* s = SdlView(source, SdlFormat(depth));
    SDL_Surface* d = SdlView(destination, SdlFormat(depth));
    // The key is computed from the finished view, so this has to follow SdlView.
    SDL_SetColorKey(s, SDL_TRUE, SdlKey(s));
    if (rle) SDL_SetSurfaceRLE(s, 1);
    SDL_BlitSurface(s, nullptr, d, nullptr);  // the encoding and the blit map are made once, here
    for (auto _ : state) {
        SDL_BlitSurface(s, nullptr, d, nullptr);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(s);
    SDL_FreeSurface(d);
}

// ---- colour-key copy from the compressed form: an image-bank image as the bank stores it

struct CompressedImage {
    // Members are destroyed in reverse order, so object goes before the item buffer and the app
    // whose addresses its implementation was given.
    AppContext app{};
    std::unique_ptr<uint8_t[]> item;
    cSurfaceObject object;

    // Builds a bank item in memory, a header followed directly by the compressed pixels, and puts
    // an image surface over it. The plain picture's own routines measure and write the data, so
    // its depth has to agree with formatCode.
    CompressedImage(Picture& plain, int formatCode) {
        cSurfaceImplementation* p = plain.Info();
        const uint32_t size = p->routines->measureCompressed(p);
        // The trailing parentheses zero the block, so header fields not set below are 0.
        item.reset(new uint8_t[sizeof(ImageItem) + size]());
        auto* header = reinterpret_cast<ImageItem*>(item.get());
        header->bank.headerSize = sizeof(ImageItem);
        header->bank.dataSize = int32_t(size);
        header->width = p->width;
        header->height = p->height;
        header->formatCode = formatCode;
        header->flags = IMAGE_FLAG_COMPRESSED;
        header->transparentColour = kKey;
        // The write gets exactly the measured size as its room; if it reports failure there is
        // nothing valid to time, so the program stops.
        if (!p->routines->writeCompressed(p, item.get() + sizeof(ImageItem), size)) abort();
        // The app and the item header carry the same format code, set before the surface is
        // constructed from both.
        app.modeWord = uint16_t(formatCode);
        cSurfaceObject::SetImplementation(&object, new cImageSurface(&app, header));
    }
};

void CompressedKeyOrvane(benchmark::State& state, int depth) {
    SpriteSheet sheet(kSheet, kSheet);
    Picture source(kSheet, kSheet, depth), destination(kSheet, kSheet, depth);
    source.Draw(sheet);
    destination.DrawOpaque(2);
    // Compression happens here, outside the timed loop; the code is 7 for 16 bits and 8 for 32.
    CompressedImage image(source, depth == 16 ? 7 : 8);
    for (auto _ : state) {
        image.object.Blit(destination.Object(), 0, 0, 0, 0, kSheet, kSheet, BLIT_TRANSPARENT, 0, 0, 0);
        benchmark::ClobberMemory();
    }
}

// ---- 32-bit copy with an alpha plane

void AlphaDepthOrvane(benchmark::State& state, int depth) {
    SpriteSheet sheet(kSheet, kSheet);
    Picture source(kSheet, kSheet, depth), destination(kSheet, kSheet, depth);
    source.Draw(sheet, true);
    destination.DrawOpaque(2);
    for (auto _ : state) {
        source.Object()->Blit(destination.Object(), 0, 0, 0, 0, kSheet, kSheet, BLIT_TRANSPARENT, 0, 0, 0);
        benchmark::ClobberMemory();
    }
}

void AlphaReference(benchmark::State& state, int depth) {
    ScalarReference reference;
    AlphaDepthOrvane(state, depth);
}

// The same sprites as an ARGB8888 surface with their alpha, blended onto RGB565.
void AlphaSdl16(benchmark::State& state) {
    SpriteSheet sheet(kSheet, kSheet);
    Picture destination(kSheet, kSheet, 16);
    destination.DrawOpaque(2);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSheet, kSheet, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) abort();
    for (int y = 0; y < kSheet; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kSheet; ++x) {
            const OrvColour c = sheet.colour[size_t(y) * kSheet + x];
            row[x] = uint32_t(sheet.alpha[size_t(y) * kSheet + x]) << 24 | ORV_RED(c) << 16 | ORV_GREEN(c) << 8 |
                     ORV_BLUE(c);
        }
    }
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    SDL_Surface* d = SdlView(destination, SDL_PIXELFORMAT_RGB565);
    SDL_BlitSurface(s, nullptr, d, nullptr);
    for (auto _ : state) {
        SDL_BlitSurface(s, nullptr, d, nullptr);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(s);
    SDL_FreeSurface(d);
}

void AlphaPixman(benchmark::State& state) {
    SpriteSheet sheet(kSheet, kSheet);
    Picture source(kSheet, kSheet, 32), destination(kSheet, kSheet, 32);
    source.Draw(sheet, true);
    destination.DrawOpaque(2);
    pixman_image_t* s = PixmanView(source);
    pixman_image_t* m = PixmanAlphaView(source);
    pixman_image_t* d = PixmanView(destination);
    for (auto _ : state) {
        // The mask scales the source before OVER blends it, and each pass blends onto the result
        // of the one before.
        pixman_image_composite32(PIXMAN_OP_OVER, s, m, d, 0, 0, 0, 0, 0, 0, kSheet, kSheet);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(s);
    pixman_image_unref(m);
    pixman_image_unref(d);
}

// ---- ink 1 over every pixel: coefficient 64 of 128, SDL's surface alpha 128 of 255

void InkOrvane(benchmark::State& state, int depth) {
    Picture source(kSheet, kSheet, depth), destination(kSheet, kSheet, depth);
    source.DrawOpaque(3);
    destination.DrawOpaque(2);
    for (auto _ : state) {
        // 64 of 128 is exactly one half, so source and destination weigh the same.
        source.Object()->Blit(destination.Object(), 0, 0, 0, 0, kSheet, kSheet, BLIT_OPAQUE, INK_SEMITRANSPARENT, 64,
                              0);
        benchmark::ClobberMemory();
    }
}

// Ink 1 over every pixel, with the kernels capped at the scalar reference (8 bits, which SDL
// blends through no palette of ours).
void InkReference(benchmark::State& state, int depth) {
    ScalarReference reference;
    InkOrvane(state, depth);
}

// ---- the other inks over the sprite sheet's pixels (the key left out), at a coefficient of 64
// and a colour for the blending inks

constexpr uint32_t kInkParam = (64u << 24) | 0x3080C0u;

void InksOrvane(benchmark::State& state, int depth, int ink) {
    SpriteSheet sheet(kSheet, kSheet);
    Picture source(kSheet, kSheet, depth), destination(kSheet, kSheet, depth);
    source.Draw(sheet);
    destination.DrawOpaque(2);
    for (auto _ : state) {
        source.Object()->Blit(destination.Object(), 0, 0, 0, 0, kSheet, kSheet, BLIT_TRANSPARENT, ink, kInkParam, 0);
        benchmark::ClobberMemory();
    }
}

void InksReference(benchmark::State& state, int depth, int ink) {
    ScalarReference reference;
    InksOrvane(state, depth, ink);
}

// The ADD ink against SDL's additive blend of the same sprites (its key left out too).
void AddSdl(benchmark::State& state, int depth) {
    SpriteSheet sheet(kSheet, kSheet);
    Picture source(kSheet, kSheet, depth), destination(kSheet, kSheet, depth);
    source.Draw(sheet);
    destination.DrawOpaque(2);
    SDL_Surface* s = SdlView(source, SdlFormat(depth));
    SDL_Surface* d = SdlView(destination, SdlFormat(depth));
    SDL_SetColorKey(s, SDL_TRUE, SdlKey(s));
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_ADD);
    SDL_BlitSurface(s, nullptr, d, nullptr);
    for (auto _ : state) {
        SDL_BlitSurface(s, nullptr, d, nullptr);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(s);
    SDL_FreeSurface(d);
}

void InkSdl(benchmark::State& state, int depth) {
    Picture source(kSheet, kSheet, depth), destination(kSheet, kSheet, depth);
    source.DrawOpaque(3);
    destination.DrawOpaque(2);
    SDL_Surface* s = SdlView(source, SdlFormat(depth));
    SDL_Surface* d = SdlView(destination, SdlFormat(depth));
    // Neither format from SdlFormat has an alpha channel, so SDL starts with blending off and the
    // surface alpha below would not blend without this. 128 of 255 is about 0.502, as near to one
    // half as that scale gets.
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(s, 128);
    for (auto _ : state) {
        SDL_BlitSurface(s, nullptr, d, nullptr);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(s);
    SDL_FreeSurface(d);
}

void Register(const std::string& name, void (*fn)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name.c_str(), fn);
}
template <class... Args>
void Register(const std::string& name, void (*fn)(benchmark::State&, Args...), Args... args) {
    benchmark::RegisterBenchmark(name.c_str(), fn, args...);
}

}  // namespace

int main(int argc, char** argv) {
    cSurfaceObject::InitLibrary();
    for (int size : {1024, 32}) {
        const std::string c = "Copy32/" + std::to_string(size) + "x" + std::to_string(size);
        Register(c + "/orvane", CopyOrvane, size);
        Register(c + "/memcpy", CopyMemcpy, size);
        Register(c + "/pixman", CopyPixman, size);
    }
    Register("ColourKey24/512x512/orvane", KeyOrvane, 24);
    Register("ColourKey24/512x512/sdl2", KeySdl, 24, false);
    for (int depth : {32, 16}) {
        const std::string d = std::to_string(depth);
        Register("ColourKey" + d + "/512x512/orvane", KeyOrvane, depth);
        Register("ColourKey" + d + "/512x512/sdl2", KeySdl, depth, false);
        Register("ColourKeyCompressed" + d + "/512x512/orvane", CompressedKeyOrvane, depth);
        Register("ColourKeyCompressed" + d + "/512x512/sdl2", KeySdl, depth, true);
    }
    Register("AlphaPlane32/512x512/orvane", AlphaDepthOrvane, 32);
    Register("AlphaPlane32/512x512/pixman", AlphaPixman);
    Register("AlphaPlane16/512x512/orvane", AlphaDepthOrvane, 16);
    Register("AlphaPlane16/512x512/sdl2", AlphaSdl16);
    for (int depth : {32, 24, 16}) {
        const std::string d = std::to_string(depth);
        Register("Ink1SemiTransparent" + d + "/512x512/orvane", InkOrvane, depth);
        Register("Ink1SemiTransparent" + d + "/512x512/sdl2", InkSdl, depth);
    }
    Register("Ink1SemiTransparent8/512x512/orvane", InkOrvane, 8);
    Register("Ink1SemiTransparent8/512x512/reference", InkReference, 8);
    Register("AlphaPlane8/512x512/orvane", AlphaDepthOrvane, 8);
    Register("AlphaPlane8/512x512/reference", AlphaReference, 8);
    Register("AlphaPlane24/512x512/orvane", AlphaDepthOrvane, 24);
    Register("AlphaPlane24/512x512/reference", AlphaReference, 24);
    const struct {
        int ink;
        const char* name;
    } inks[] = {{INK_INVERT, "Ink2Invert"},
                {INK_XOR, "Ink3Xor"},
                {INK_AND, "Ink4And"},
                {INK_OR, "Ink5Or"},
                {INK_BLENDFILL, "Ink6BlendFill"},
                {INK_ANDNOT, "Ink8AndNot"},
                {INK_ADD, "Ink9Add"},
                {INK_MONO, "Ink10Mono"},
                {INK_SUB, "Ink11Sub"},
                {INK_BLENDKEEP, "Ink12BlendKeep"}};
    for (int depth : {32, 16}) {
        const std::string d = std::to_string(depth) + "/512x512/";
        for (const auto& ink : inks) {
            Register(ink.name + d + "orvane", InksOrvane, depth, ink.ink);
            Register(ink.name + d + "reference", InksReference, depth, ink.ink);
        }
        Register("Ink9Add" + d + "sdl2", AddSdl, depth);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    cSurfaceObject::ExitLibrary();
    return 0;
}
