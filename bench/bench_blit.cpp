// Blits through cSurfaceObject::Blit against their peers on the same pixels: the opaque 32-bit
// copy (memcpy of every row, pixman SRC), colour-key copies (SDL with a colour key), the copy
// from the compressed form (SDL with RLE), the 32-bit copy with an alpha plane (pixman OVER with
// an a8 mask) and ink 1 (SDL blend with surface alpha).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/blit_scenes.h"
#include "orvane/banks.h"
#include "orvane/window.h"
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

// Depth 16 maps to RGB565 and any other value to 32-bit XRGB, so a further depth needs its own
// case here.
uint32_t SdlFormat(int depth) { return depth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_XRGB8888; }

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

void AlphaOrvane(benchmark::State& state) {
    SpriteSheet sheet(kSheet, kSheet);
    Picture source(kSheet, kSheet, 32), destination(kSheet, kSheet, 32);
    source.Draw(sheet, true);
    destination.DrawOpaque(2);
    for (auto _ : state) {
        source.Object()->Blit(destination.Object(), 0, 0, 0, 0, kSheet, kSheet, BLIT_TRANSPARENT, 0, 0, 0);
        benchmark::ClobberMemory();
    }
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

// Takes the benchmarks without extra arguments. The template below would match them too with an
// empty pack, but overload resolution prefers the non-template.
void Register(const std::string& name, void (*fn)(benchmark::State&)) { benchmark::RegisterBenchmark(name.c_str(), fn); }
// Args is deduced from both the function pointer and the values, so the types must agree exactly:
// an int parameter needs an int, not a size_t.
template <class... Args>
void Register(const std::string& name, void (*fn)(benchmark::State&, Args...), Args... args) {
    benchmark::RegisterBenchmark(name.c_str(), fn, args...);
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the run, because the benchmarks create their surfaces when they are
    // called.
    cSurfaceObject::InitLibrary();
    for (int size : {1024, 32}) {
        const std::string c = "Copy32/" + std::to_string(size) + "x" + std::to_string(size);
        Register(c + "/orvane", CopyOrvane, size);
        Register(c + "/memcpy", CopyMemcpy, size);
        Register(c + "/pixman", CopyPixman, size);
    }
    for (int depth : {32, 16}) {
        const std::string d = std::to_string(depth);
        Register("ColourKey" + d + "/512x512/orvane", KeyOrvane, depth);
        Register("ColourKey" + d + "/512x512/sdl2", KeySdl, depth, false);
        Register("ColourKeyCompressed" + d + "/512x512/orvane", CompressedKeyOrvane, depth);
        // Same SDL function as the line two above, now with run-length encoding on.
        Register("ColourKeyCompressed" + d + "/512x512/sdl2", KeySdl, depth, true);
    }
    Register("AlphaPlane32/512x512/orvane", AlphaOrvane);
    Register("AlphaPlane32/512x512/pixman", AlphaPixman);
    for (int depth : {32, 16}) {
        const std::string d = std::to_string(depth);
        Register("Ink1SemiTransparent" + d + "/512x512/orvane", InkOrvane, depth);
        Register("Ink1SemiTransparent" + d + "/512x512/sdl2", InkSdl, depth);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // By now every benchmark has returned and its local pictures are gone.
    cSurfaceObject::ExitLibrary();
    return 0;
}
