// The image a scaled or turned sprite is drawn from, made once per change of its new state.
//
// Without smoothing the image goes through the placement the collision masks use, so that the
// sprite shows exactly the pixels where its mask is solid; with smoothing it is resampled and
// turned by the stretch and rotation operations, which show a filtered picture instead.
#include "blit/rotate_placed.h"
#include "orvane/banks.h"
#include "orvane/stretch.h"
#include "sprites/sprite_redraw.h"

namespace orv::sprites {
namespace {

void ReleaseCache(Sprite* s) {
    if (s->transformCache) s->transformCache->Release();
    s->transformCache = nullptr;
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
    // A fresh cache each time: a reused one would keep alpha values where the new picture has none.
    ReleaseCache(s);
    if (!Transformed(g)) return;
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
    cSurfaceImplementation* cache = model->CreateSimilar(static_cast<int>(w), static_cast<int>(h));
    if (!cache) return;
    cache->SetTransparentColour(item->transparentColour);
    cache->FillRect(0, 0, cache->width, cache->height, cache->GetTransparentColour());
    const bool done = (s->flags & (SPRITE_SMOOTH_SCALE | SPRITE_SMOOTH_ROTATE)) ? DrawSmoothed(s, image, cache)
                                                                                : DrawPlaced(image, cache, g);
    if (!done) {
        cache->Release();
        return;
    }
    s->transformCache = cache;
}

}  // namespace orv::sprites
