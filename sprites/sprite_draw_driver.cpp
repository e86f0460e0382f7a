// The draw pass when the work surface belongs to a display driver: nothing is saved, every
// visible sprite is painted on every frame, and layers with an effect are first collected in a
// layer surface that is then put onto the work surface with the layer's effect.
//
// What the driver is asked to do beyond the plain blit has no fixed meaning in the surface
// interface; the library uses these reserved operations and argument order, which its drivers
// implement (the library's own surfaces do nothing for them):
//   DriverReserved12 on the layer surface: begin collecting a layer (the library has just filled
//     it with its transparent colour);
//   DriverReserved13 on the layer surface: the layer is complete;
//   BlitEx(destination, x, y, width, height, srcX, srcY, hotX, hotY, xScale, yScale, angle,
//          mode | smooth scaling 0x100 | smooth rotation 0x200 | edge smoothing 0x400, effect,
//          parameter), the floats passed as their bits.
#include <string.h>

#include "orvane/banks.h"
#include "orvane/effects.h"
#include "sprites/sprite_layers.h"
#include "sprites/sprite_redraw.h"

namespace orv::sprites {
namespace {

int Bits(float value) {
    int bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

bool Intersects(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// What the layer surface holds where no sprite of the layer was drawn; it is its transparent colour,
// so that compositing puts only the layer's sprites onto the work surface.
constexpr OrvColour kLayerKey = ORV_RGB(0xFF, 0x00, 0xFF);

// The layer surface: the work surface's size and format, made once per window.
cSurfaceImplementation* LayerSurfaceOf(WindowContext* window, cSurfaceImplementation* work) {
    if (window->layerSurface) return cSurfaceObject::GetImplementation(window->layerSurface);
    cSurfaceImplementation* made = work->CreateSimilar(work->width, work->height);
    if (!made) return nullptr;
    made->SetTransparentColour(kLayerKey);
    cSurfaceObject* holder = cSurfaceObject::NewSurface();
    if (!holder) {
        made->Release();
        return nullptr;
    }
    cSurfaceObject::SetImplementation(holder, made);
    window->layerSurface = holder;
    return made;
}

class LayerPass {
public:
    LayerPass(WindowContext* window, cSurfaceImplementation* work) : window_(window), work_(work) {}
    ~LayerPass() { Finish(); }

    // Starts the sprites of a layer: where they go, or null when the layer shows nothing.
    cSurfaceImplementation* Start(int index) {
        Finish();
        const LayerRecord* layer = GetLayer(window_, index);
        switch (LayerTreatmentOf(layer)) {
            case LayerTreatment::kDirect:
                return work_;
            case LayerTreatment::kHidden:
                return nullptr;
            case LayerTreatment::kCollected:
                break;
        }
        cSurfaceImplementation* target = LayerSurfaceOf(window_, work_);
        if (!target) return work_;  // without a layer surface the sprites still show
        target->FillRect(0, 0, target->width, target->height, target->GetTransparentColour());
        target->DriverReserved12();
        collecting_ = target;
        effect_ = layer->effect;
        param_ = layer->parameter;
        return target;
    }
    void Finish() {
        if (!collecting_) return;
        collecting_->DriverReserved13();
        collecting_->Blit(work_, 0, 0, 0, 0, collecting_->width, collecting_->height, BLIT_TRANSPARENT,
                          effect_ & SPRITE_INK_EFFECT_MASK, param_, 0);
        collecting_ = nullptr;
    }

private:
    WindowContext* window_;
    cSurfaceImplementation* work_;
    cSurfaceImplementation* collecting_ = nullptr;
    uint32_t effect_ = 0, param_ = 0;
};

void Paint(WindowContext* window, Sprite* s, cSurfaceImplementation* target) {
    const InkBlit ink = InkBlitOf(s->ink, s->inkParameter);
    const SpriteGeometry& g = s->displayed;
    if (s->flags & SPRITE_OWNER_DRAWN) {
        CallRoutine(s, SPRITE_MSG_DRAW);
    } else if (s->transformCache) {
        s->transformCache->Blit(target, g.rect.left, g.rect.top, 0, 0, s->transformCache->width,
                                s->transformCache->height, ink.mode, ink.effect, ink.param, ink.flags);
    } else if (cSurfaceImplementation* copy = window->app && s->image <= INT32_MAX
                                                  ? GetImageDriverCopy(window->app, static_cast<int>(s->image), 0)
                                                  : nullptr) {
        if (g.angle == 0.0f && g.xScale == 1.0f && g.yScale == 1.0f) {
            copy->Blit(target, g.rect.left, g.rect.top, 0, 0, copy->width, copy->height, ink.mode, ink.effect,
                       ink.param, ink.flags);
        } else {
            const int modeFlags = ink.mode | ((s->flags & SPRITE_SMOOTH_SCALE) ? 0x100 : 0) |
                                  ((s->flags & SPRITE_SMOOTH_ROTATE) ? 0x200 : 0) |
                                  ((ink.flags & BLIT_ANTIALIAS) ? 0x400 : 0);
            copy->BlitEx(target, static_cast<float>(g.x), static_cast<float>(g.y), copy->width, copy->height, 0, 0,
                         g.hotSpotX, g.hotSpotY, Bits(g.xScale), Bits(g.yScale), Bits(g.angle), modeFlags,
                         static_cast<int>(ink.effect), static_cast<int>(ink.param));
        }
    }
}

}  // namespace

void DrawSpritesThroughDriver(WindowContext* window, SpritePoolHead* head, cSurfaceImplementation* work) {
    const RECT bounds = ClipOf(work);
    LayerPass pass(window, work);
    bool started = false;
    int layer = 0;
    cSurfaceImplementation* target = work;
    for (Sprite* s = head->first; s; s = s->next) {
        if ((s->flags & SPRITE_HIDDEN) || !Intersects(s->displayed.rect, bounds)) continue;
        if (!started || s->layerKey / 2 != layer) {
            started = true;
            layer = s->layerKey / 2;
            target = pass.Start(layer);
        }
        if (target) Paint(window, s, target);
        s->flags &= ~(SPRITE_CHANGED | SPRITE_NEIGHBOUR_CHANGED);
    }
}

}  // namespace orv::sprites
