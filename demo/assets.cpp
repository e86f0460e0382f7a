// The demo's generated images.
#include "demo/assets.h"

#include <math.h>

namespace demo {

namespace {

cSurfaceObject* MemoryPrototype(int depth) {
    cSurfaceObject* p = nullptr;
    cSurfaceObject::GetSurfacePrototype(&p, depth, 0, 0);
    return p;
}

}  // namespace

// On failure the ball may already have been created without its alpha plane, so callers should not
// draw it after a false result.
bool MakeBall(cSurfaceObject* ball, int size, OrvColour colour) {
    if (!ball->Create(size, size, MemoryPrototype(32)) || !ball->CreateAlphaChannel()) return false;
    uint8_t* alpha = ball->GetAlphaChannel();
    int step = ball->GetAlphaRowStep();
    float r = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distances are measured from pixel centres, hence the 0.5, which keeps the disc
            // symmetrical for odd and even sizes.
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            float d = sqrtf(dx * dx + dy * dy) / r;
            // Lit from the top left: brighter towards the highlight, darker at the rim.
            float light = 1.0f - 0.6f * sqrtf((dx + r * 0.35f) * (dx + r * 0.35f) + (dy + r * 0.35f) * (dy + r * 0.35f)) / r;
            // At the lower right rim the formula gives about 0.10, and in the corner beyond it
            // goes negative, which would make negative channels.
            if (light < 0.2f) light = 0.2f;
            int red = static_cast<int>(ORV_RED(colour) * light), green = static_cast<int>(ORV_GREEN(colour) * light),
                blue = static_cast<int>(ORV_BLUE(colour) * light);
            ball->SetPixel(x, y, ORV_RGB(red, green, blue));
            // Coverage ramps over the outer 1.5 pixels: 0.75 pixels inside the edge gives alpha
            // 127, and anything outside the circle 0.
            float cover = (1.0f - d) * r;  // pixels from the edge
            alpha[y * step + x] = cover <= 0 ? 0 : cover >= 1.5f ? 255 : static_cast<uint8_t>(cover / 1.5f * 255);
        }
    }
    return true;
}

bool MakeTile(cSurfaceObject* tile, int size, OrvColour a, OrvColour b) {
    if (!tile->Create(size, size, MemoryPrototype(32))) return false;
    // With an odd size the lower right square takes the spare pixel: size 5 gives squares of 2 and
    // 3.
    int half = size / 2;
    tile->FillRect(0, 0, size, size, a);
    tile->FillRect(0, 0, half, half, b);
    tile->FillRect(half, half, size - half, size - half, b);
    return true;
}

bool MakeStar(cSurfaceObject* star, int size, OrvColour colour) {
    if (!star->Create(size, size, MemoryPrototype(24))) return false;
    // A star drawn in exactly this colour would count as transparent too.
    const OrvColour key = ORV_RGB(255, 0, 255);
    star->FillRect(0, 0, size, size, key);
    star->SetTransparentColour(key);
    POINT points[10];
    for (int i = 0; i < 10; ++i) {
        // Points are 36 degrees apart, starting straight up because y grows downwards. Even ones
        // are tips, odd ones notches: for size 100 the radii are 48 and 22.
        float angle = 3.14159265f * (i / 5.0f) - 3.14159265f / 2;
        float radius = (i % 2 ? 0.22f : 0.48f) * size;
        points[i].x = static_cast<LONG>(size / 2.0f + radius * cosf(angle));
        points[i].y = static_cast<LONG>(size / 2.0f + radius * sinf(angle));
    }
    // The arguments only point at fill and points, so both must outlive the draw call.
    CFillFlat fill(colour);
    PolygonExArgs args = {};
    args.points = points;
    args.count = 10;
    args.interior = &fill;
    args.filled = 1;
    return star->DrawPolygonEx(&args);
}

}  // namespace demo
