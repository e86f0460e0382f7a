// The image a scaled or turned sprite is drawn from, made once per change of its new state.
//
// Without smoothing the image goes through the placement the collision masks use, so that the
// sprite shows exactly the pixels where its mask is solid; with smoothing it is resampled and
// turned by the stretch and rotation operations, which show a filtered picture instead.
//
// A sprite that changes every frame gets a new cache every frame, so the surface it gives up is
// kept aside (in the pool's index) and refitted to the next size when its pixel block is large
// enough: allocating and first touching fresh pages cost more than the turn itself.
#include <math.h>
#include <string.h>

#include "blit/rotate_placed.h"
#include "orvane/banks.h"
#include "orvane/stretch.h"
#include "sprites/sprite_index.h"
#include "sprites/sprite_redraw.h"

namespace orv::sprites {
namespace {

// Largest block made with room for other angles; larger caches are made to measure.
constexpr int64_t kMostRoomyBytes = int64_t{1} << 20;

void ReleaseCache(Sprite* s) {
    if (s->transformCache) s->transformCache->Release();
    s->transformCache = nullptr;
}

bool QuarterTurn(float angle) { return angle == 0.0f || angle == 90.0f || angle == 180.0f || angle == 270.0f; }

// The spare, refitted to w x h, when it is the block last made for the sprite, holds w x h and
// has the model's format; null otherwise (the spare is then released).
cSurfaceImplementation* Refitted(SpareCache& spare, const cSurfaceImplementation* model, int w, int h) {
    cSurfaceImplementation* kept = spare.surface;
    spare.surface = nullptr;
    if (!kept) return nullptr;
    const bool fits = kept->pixelBase == spare.block && kept->firstRow && h <= spare.rows &&
                      int64_t{w} * kept->bytesPerPixel <= kept->pitch && kept->depth == model->depth &&
                      kept->formatIndex == model->formatIndex && kept->bottomUp == model->bottomUp &&
                      kept->palette == model->palette;
    if (!fits) {
        kept->Release();
        return nullptr;
    }
    // As a fresh cache starts: no alpha plane, the whole surface in the clip.
    if (kept->alphaBase) kept->FreeAlphaBuffer();
    kept->width = w;
    kept->height = h;
    kept->SetClipRect(0, 0, w, h);
    return kept;
}

// Every pixel of the cache the key colour, byte for byte as a fresh surface filled with it (its
// zeroed fourth bytes of 32-bit pixels included): the first row is filled so, and the others are
// copied from it in 16-byte pieces, which the fill routine's pixel-by-pixel stores are far slower
// than.
void ClearToKey(cSurfaceImplementation* cache) {
    const int w = cache->width, h = cache->height;
    const size_t rowBytes = size_t(w) * size_t(cache->bytesPerPixel);
    if (!cache->Lock()) {
        cache->FillRect(0, 0, w, h, cache->GetTransparentColour());
        return;
    }
    uint8_t* first = cache->firstRow;
    // What a failed fill leaves in a fresh surface: zeros.
    memset(first, 0, rowBytes);
    cache->FillRect(0, 0, w, 1, cache->GetTransparentColour());
    // 48 bytes hold whole pixels of every size, so any 16-byte piece of a row is a piece of them.
    constexpr size_t kPeriod = 48, kPiece = 16;
    uint8_t pattern[kPeriod];
    const bool patterned = rowBytes >= kPeriod;
    if (patterned) memcpy(pattern, first, kPeriod);
    for (int y = 1; y < h; ++y) {
        uint8_t* row = first + ptrdiff_t(y) * cache->rowStep;
        if (!patterned) {
            memcpy(row, first, rowBytes);
            continue;
        }
        size_t at = 0, phase = 0;
        for (; at + kPiece <= rowBytes; at += kPiece, phase = phase + kPiece == kPeriod ? 0 : phase + kPiece)
            memcpy(row + at, pattern + phase, kPiece);
        memcpy(row + at, pattern + phase, rowBytes - at);
    }
    cache->Unlock();
}

// A new cache of w x h; a turned one gets a block that holds it at any angle when that is small.
cSurfaceImplementation* MadeCache(SpareCache* spare, cSurfaceImplementation* model, int w, int h, float angle) {
    int roomW = w, roomH = h;
    if (!QuarterTurn(angle)) {
        // The box of a turned image lies within a square of its diagonal, plus truncation.
        const double side = ceil(sqrt(double(w) * w + double(h) * h)) + 2;
        const double bytes = side * side * (model->bytesPerPixel > 0 ? model->bytesPerPixel : 1);
        if (bytes <= double(kMostRoomyBytes)) roomW = roomH = static_cast<int>(side);
    }
    cSurfaceImplementation* cache = model->CreateSimilar(roomW, roomH);
    if (!cache && (roomW != w || roomH != h)) {
        roomW = w;
        roomH = h;
        cache = model->CreateSimilar(w, h);
    }
    if (!cache) return nullptr;
    if (roomW != w || roomH != h) {
        cache->width = w;
        cache->height = h;
        cache->SetClipRect(0, 0, w, h);
    }
    if (spare) *spare = {nullptr, cache->pixelBase, roomH};
    return cache;
}

bool Transformed(const SpriteGeometry& g) { return g.angle != 0.0f || g.xScale != 1.0f || g.yScale != 1.0f; }

// Stretch flags: the alpha plane goes along; smoothing resamples, keeping transparent pixels
// apart when the sprite is drawn transparently.
uint32_t StretchFlagsOf(const Sprite* s) {
    if (!(s->flags & SPRITE_SMOOTH_SCALE)) return STRETCH_COPYALPHA;
    if (s->ink & SPRITE_INK_TRANSPARENT) return STRETCH_COPYALPHA | STRETCH_RESAMPLE | STRETCH_RESAMPLE_TRANSPARENT;
    return STRETCH_COPYALPHA | STRETCH_RESAMPLE;
}

bool DrawPlaced(cSurfaceImplementation* image, cSurfaceImplementation* cache, const SpriteGeometry& g) {
    const PlacedTurn turn = {g.hotSpotX,
                             g.hotSpotY,
                             g.xScale,
                             g.yScale,
                             g.angle,
                             static_cast<int>(int64_t{g.x} - g.rect.left),
                             static_cast<int>(int64_t{g.y} - g.rect.top)};
    return RotatePlaced(image, cache, turn) != 0;
}

bool DrawSmoothed(const Sprite* s, cSurfaceImplementation* image, cSurfaceImplementation* cache) {
    const SpriteGeometry& g = s->newState;
    const uint32_t stretch = StretchFlagsOf(s);
    if (g.angle == 0.0f)
        return image->Stretch(cache, 0, 0, cache->width, cache->height, 0, 0, image->width, image->height, BLIT_OPAQUE,
                              0, 0, stretch) != 0;
    cSurfaceImplementation* turned = image;
    cSurfaceImplementation* scaled = nullptr;
    if (g.xScale != 1.0f || g.yScale != 1.0f) {
        const int w = static_cast<int>(static_cast<float>(g.width) * g.xScale);
        const int h = static_cast<int>(static_cast<float>(g.height) * g.yScale);
        scaled = w > 0 && h > 0 ? image->CreateSimilar(w, h) : nullptr;
        if (!scaled) return false;
        scaled->SetTransparentColour(image->GetTransparentColour());
        if (!image->Stretch(scaled, 0, 0, w, h, 0, 0, image->width, image->height, BLIT_OPAQUE, 0, 0, stretch)) {
            scaled->Release();
            return false;
        }
        turned = scaled;
    }
    BOOL done;
    if (g.angle == 90.0f || g.angle == 270.0f)
        done = turned->Rotate90(cache, g.angle == 270.0f);
    else
        done = turned->Rotate(cache, g.angle, (s->flags & SPRITE_SMOOTH_ROTATE) != 0, image->GetTransparentColour(), 1);
    if (scaled) scaled->Release();
    return done != 0;
}

}  // namespace

void RebuildTransformCache(WindowContext* window, Sprite* s) {
    if (s->flags & (SPRITE_OWNER_DRAWN | SPRITE_DRIVER)) return;
    const SpriteGeometry& g = s->newState;
    SpriteIndex* index = IndexOf(PoolOf(window));
    SpareCache* spare = index ? &index->SpareOf(s) : nullptr;
    if (s->transformCache) {
        if (spare) {
            SetCacheAside(PoolOf(window), s);
        } else {
            ReleaseCache(s);
        }
    }
    if (!Transformed(g)) {
        if (spare && spare->surface) spare->surface->Release();
        if (spare) *spare = SpareCache{};
        return;
    }
    const int64_t w = int64_t{g.rect.right} - g.rect.left, h = int64_t{g.rect.bottom} - g.rect.top;
    if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return;
    AppContext* app = window->app;
    if (!app) return;
    const auto* item =
        static_cast<const ImageItem*>(BankGetItem(app, BANK_TABLE_IMAGES, static_cast<int>(s->newImage)));
    if (!item) return;
    // Compressed images are expanded first: their bytes are not rows the turn can read.
    cSurfaceObject source;
    if (!BindImageSurface(app, static_cast<int>(s->newImage), &source, IMAGE_BIND_PLAIN)) return;
    cSurfaceImplementation* image = source.implementation;
    cSurfaceImplementation* model =
        app->defaultSurface && app->defaultSurface->depth == image->depth ? app->defaultSurface : image;
    cSurfaceImplementation* cache = spare ? Refitted(*spare, model, static_cast<int>(w), static_cast<int>(h)) : nullptr;
    if (!cache) cache = MadeCache(spare, model, static_cast<int>(w), static_cast<int>(h), g.angle);
    if (!cache) return;
    cache->SetTransparentColour(item->transparentColour);
    ClearToKey(cache);
    const bool done = (s->flags & (SPRITE_SMOOTH_SCALE | SPRITE_SMOOTH_ROTATE)) ? DrawSmoothed(s, image, cache)
                                                                                : DrawPlaced(image, cache, g);
    if (!done) {
        cache->Release();
        return;
    }
    s->transformCache = cache;
}

void SetCacheAside(SpritePoolHead* head, Sprite* s) {
    if (!s->transformCache) return;
    SpriteIndex* index = IndexOf(head);
    if (!index) {
        ReleaseCache(s);
        return;
    }
    SpareCache& spare = index->SpareOf(s);
    if (spare.surface) spare.surface->Release();
    spare.surface = s->transformCache;
    s->transformCache = nullptr;
}

}  // namespace orv::sprites
