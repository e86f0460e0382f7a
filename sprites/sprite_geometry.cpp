// Sprite rectangles from the image, position, scales and angle.
#include "sprites/sprite_geometry.h"

#include <math.h>
#include <stdint.h>

#include "orvane/banks.h"
#include "orvane/palette.h"
#include "orvane/rotation.h"

namespace orv::sprites {

namespace {

int32_t Clamp(int64_t v) { return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v); }

// trunc(value * scale), kept inside the 32-bit range.
int32_t Scaled(int32_t value, float scale) {
    const float product = static_cast<float>(value) * scale;
    if (!(product > -2147483648.0f)) return product != product ? 0 : INT32_MIN;
    if (!(product < 2147483648.0f)) return INT32_MAX;
    return static_cast<int32_t>(product);
}

// (x - hx, y - hy) to (x - hx + w, y - hy + h), without overflow at extreme positions.
RECT Placed(int32_t x, int32_t y, int32_t hx, int32_t hy, int32_t w, int32_t h) {
    const int64_t left = int64_t{x} - hx, top = int64_t{y} - hy;
    return {Clamp(left), Clamp(top), Clamp(left + w), Clamp(top + h)};
}

}  // namespace

void TakeImageShape(WindowContext* window, uint32_t image, uint32_t flags, SpriteGeometry* g) {
    const auto* item =
        window && window->app && image <= INT32_MAX
            ? static_cast<const ImageItem*>(BankGetItem(window->app, BANK_TABLE_IMAGES, static_cast<int>(image)))
            : nullptr;
    if (!item) {
        g->width = g->height = 1;
        g->hotSpotX = g->hotSpotY = 0;
        return;
    }
    g->width = item->width;
    g->height = item->height;
    const bool topLeft = flags & SPRITE_TOP_LEFT;
    g->hotSpotX = topLeft ? 0 : item->hotSpotX;
    g->hotSpotY = topLeft ? 0 : item->hotSpotY;
}

void ComputeNewRect(Sprite* sprite) {
    SpriteGeometry& g = sprite->newState;
    int32_t w = g.width, h = g.height, hx = g.hotSpotX, hy = g.hotSpotY;
    if (g.xScale != 1.0f) {
        hx = Scaled(hx, g.xScale);
        w = Scaled(w, g.xScale);
    }
    if (g.yScale != 1.0f) {
        hy = Scaled(hy, g.yScale);
        h = Scaled(h, g.yScale);
    }
    if (g.angle == 0.0f) {
        g.rect = Placed(g.x, g.y, hx, hy, w, h);
        return;
    }
    RECT box = {0, 0, w, h};
    POINT hot = {hx, hy};
    RotateRect(&box, &hot, nullptr, g.angle);
    g.rect = Placed(g.x, g.y, hot.x, hot.y, box.right, box.bottom);
}

float NormaliseAngle(float angle) {
    if (!isfinite(angle)) return 0.0f;
    float a = fmodf(angle, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // A tiny negative remainder rounds up to 360 itself; -0 becomes 0.
    if (a >= 360.0f || a == 0.0f) a = 0.0f;
    return a;
}

float NonNegativeScale(float scale) { return scale > 0.0f ? scale : 0.0f; }

uint32_t EraseColourFor(WindowContext* window, OrvColour colour) {
    // Applications run at format 3 (8 bits, the application palette) or in a true-colour format,
    // where no index exists and the colour is kept as given.
    AppContext* app = window->app;
    if (!app || (app->modeWord & APP_MODE_FORMAT_MASK) != ORV_CODE_8BIT || !app->palette) return colour;
    const int index = GetNearestPaletteIndex(app->palette, colour);
    return (index & 0xFFFF) == 0xFFFF ? colour : static_cast<uint32_t>(index);
}

}  // namespace orv::sprites
