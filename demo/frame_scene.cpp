// The window scene. The backdrop is drawn once: the sprites' redraw passes keep what lies under
// each of them, so the frame cycle repaints only where sprites were and are.
#include "demo/frame_scene.h"

#include <math.h>
#include <stdio.h>
#include <windows.h>

#include "demo/assets.h"
#include "demo/bank_demo.h"

namespace demo {

namespace {

// Builds and drives a set of sprites over a backdrop that is painted once. BuildFrameScene stores
// the images, paints the backdrop and caption, plans the motions and turns each planned motion
// into a sprite, in that order, because each step uses what the one before it left in FrameScene.
// AnimateFrameScene then computes places from the frame number and the starting values, without
// updating those values, so positions do not accumulate error. The clock is painted through a
// callback that finds the scene by a pointer kept in the sprite, so the FrameScene must stay at
// one address while the clock exists.
constexpr float kPi = 3.14159265f;
constexpr int kStatusHeight = 22;
constexpr int kMargin = 34;  // the largest half-extent of a turned, scaled sprite

// Back and forth between lo and hi, starting at p and moving v per frame.
float Bounce(float p, float v, int frame, float lo, float hi) {
    const float span = hi - lo;
    // A triangle wave: t runs over a there-and-back trip of 2 * span, and its second half is
    // mirrored. With lo 10, hi 110, p 20, v 1 and frame 150, t is 160, past the span of 100, so
    // the result is 10 + (200 - 160) = 50. hi must be greater than lo, since fmodf by zero gives
    // no number.
    float t = fmodf(p - lo + v * static_cast<float>(frame), 2 * span);
    // fmodf keeps the sign of its first argument, so a start below lo or a negative speed can
    // leave t below zero; one full trip brings it back into range.
    if (t < 0) t += 2 * span;
    return lo + (t < span ? t : 2 * span - t);
}

// h is the top of the status strip, not the full height, so the ground ends where the strip
// begins. The order is back to front: sky, grass, horizon line, sun, then houses.
void DrawBackdrop(cSurfaceObject* work, SceneAssets* a, int w, int h) {
    CFillDir sky(ORV_RGB(10, 20, 90), ORV_RGB(150, 190, 250), 1, 0, 0);
    work->FillRectWith(0, 0, w, h, &sky);
    const int ground = h - 70;
    CFillMosaic grass(&a->tile, 0, 0);
    work->FillRectEx(0, ground, w, h, &grass, 0, 0, INK_NONE, 0);
    work->DrawLine(0, ground - 1, w, ground - 1, 2, ORV_RGB(20, 60, 20));
    work->DrawEllipse(w - 90, 40, w - 30, 100, ORV_RGB(255, 240, 120), 3, ORV_RGB(255, 190, 0), 1);
    // Two houses, so that sprites pass in front of something with edges.
    for (int i = 0; i < 2; ++i) {
        // The second house stands 150 to the right and is 15 taller: left 30 and 180, walls 60 and
        // 75 high. The roof overhangs the 80-wide walls by 8 on both sides.
        const int left = 30 + i * 150, top = ground - 60 - i * 15;
        work->DrawRect(left, top, left + 80, ground, ORV_RGB(150, 80, 40), 2, ORV_RGB(60, 30, 10), 1);
        POINT roof[3] = {{left - 8, top}, {left + 40, top - 36}, {left + 88, top}};
        work->DrawPolygon(roof, 3, ORV_RGB(170, 30, 30), 2, ORV_RGB(60, 10, 10), 1);
        work->DrawRect(left + 28, ground - 34, left + 52, ground, ORV_RGB(80, 40, 20), 1, ORV_RGB(40, 20, 10), 1);
    }
}

// Window text in the pen colour; a dark copy behind it keeps it readable over the sky.
void DrawCaption(FrameScene* s) {
    // With an opaque background the second text would wipe out the shadow around its letters.
    SetBackMode(s->window, TRANSPARENT);
    RECT shadow = {2, 8, s->width + 2, 40}, caption = {0, 6, s->width, 38};
    // The shadow goes first, 2 pixels right and down, so that the white text lands on top of it.
    SetPen(s->window, ORV_RGB(0, 0, 40), PS_SOLID, 1);
    DrawWindowText(s->window, s->captionFont, &shadow, "Orvane: sprites and the frame cycle", -1,
                   DT_CENTER | DT_SINGLELINE);
    SetPen(s->window, ORV_RGB(255, 255, 255), PS_SOLID, 1);
    DrawWindowText(s->window, s->captionFont, &caption, "Orvane: sprites and the frame cycle", -1,
                   DT_CENTER | DT_SINGLELINE);
}

void DrawStatus(FrameScene* s, int frame) {
    // The strip is filled before the text is drawn, or the digits of the previous status would
    // show through.
    FillWindowRect(s->window, 0, s->statusTop, s->width - 1, s->height - 1, ORV_RGB(20, 24, 40));
    char text[96];
    // Frames count from 0 inside the program and from 1 on screen. The sprite total adds one for
    // the clock, which has no entry in motions.
    snprintf(text, sizeof text, "frame %d of %d   %d sprites in 3 layers, one drawn by its owner", frame + 1, s->frames,
             static_cast<int>(s->motions.size()) + 1);
    RECT r = {8, s->statusTop + 3, s->width - 8, s->height};
    SetPen(s->window, ORV_RGB(200, 220, 255), PS_SOLID, 1);
    DrawWindowText(s->window, s->statusFont, &r, text, -1, DT_LEFT | DT_SINGLELINE);
}

// The owner-drawn sprite: a clock face whose hand goes round once every 60 frames.
uint32_t ORVANE_CDECL DrawClock(Sprite* sprite, int message, uint32_t) {
    if (message != SPRITE_MSG_DRAW) return 0;
    // userData is the FrameScene pointer that BuildFrameScene passed as a 32-bit value, so this
    // relies on pointers of 32 bits.
    auto* scene = reinterpret_cast<FrameScene*>(static_cast<uintptr_t>(sprite->userData));
    cSurfaceObject* work = GetWindowSurface(scene->window, 0);
    const RECT r = sprite->displayed.rect;
    // Everything is measured from the displayed rectangle, so the face follows the sprite as it
    // moves; a width of 56 gives a radius of 25.
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2, radius = (r.right - r.left) / 2 - 3;
    work->DrawEllipse(r.left + 1, r.top + 1, r.right - 2, r.bottom - 2, ORV_RGB(250, 250, 235), 3, ORV_RGB(40, 40, 60),
                      1);
    for (int i = 0; i < 12; ++i) {
        const float a = kPi * i / 6;
        const int x = cx + static_cast<int>(radius * 0.8f * cosf(a)),
                  y = cy + static_cast<int>(radius * 0.8f * sinf(a));
        work->FillRect(x - 1, y - 1, 3, 3, ORV_RGB(40, 40, 60));
    }
    // Angle 0 points right and y grows downwards, so taking off a quarter turn starts the hand at
    // the top and it runs clockwise. At frame 15 the angle is 0 and the hand points right.
    const float hand = 2 * kPi * static_cast<float>(scene->frame % 60) / 60 - kPi / 2;
    work->DrawLine(cx, cy, cx + static_cast<int>(radius * 0.7f * cosf(hand)),
                   cy + static_cast<int>(radius * 0.7f * sinf(hand)), 3, ORV_RGB(200, 30, 30));
    return 0;
}

struct Images {
    uint32_t balls[3];
    uint32_t stars[2];
};

// The extra balls and star can be locals because StoreImage reads their pixels out and only the
// handles are kept. On failure the handles already stored stay in the bank until the application
// goes.
bool StoreImages(AppContext* app, SceneAssets* a, Images* images) {
    cSurfaceObject green, blue, blueStar;
    if (!MakeBall(&green, 32, ORV_RGB(80, 230, 90)) || !MakeBall(&blue, 40, ORV_RGB(70, 120, 255)) ||
        !MakeStar(&blueStar, 32, ORV_RGB(90, 200, 255)))
        return false;
    cSurfaceObject* balls[3] = {&a->ball, &green, &blue};
    cSurfaceObject* stars[2] = {&a->star, &blueStar};
    for (int i = 0; i < 3; ++i) images->balls[i] = static_cast<uint32_t>(StoreImage(app, balls[i], 0));
    for (int i = 0; i < 2; ++i) images->stars[i] = static_cast<uint32_t>(StoreImage(app, stars[i], 0));
    for (uint32_t h : images->balls)
        if (!h) return false;
    for (uint32_t h : images->stars)
        if (!h) return false;
    return true;
}

// The cast: where each sprite starts and how it moves, in a fixed pattern.
void PlanMotions(FrameScene* s, const Images& im) {
    const float w = static_cast<float>(s->width), top = 44, bottom = static_cast<float>(s->statusTop - kMargin);
    auto add = [s](uint32_t image, Motion kind, float x, float y, float dx, float dy, float spin, float pulse,
                   float phase, uint32_t ink = INK_NONE, uint32_t parameter = 0) {
        // The sprite pointer stays null here; BuildFrameScene fills it in once the whole list is
        // planned.
        s->motions.push_back({nullptr, image, kind, x, y, dx, dy, spin, pulse, phase, ink, parameter});
    };
    // The orbiting stars show the ink effects: each combines the star with what lies under it (the
    // semi-transparent coefficient runs from 0, the star alone, to 128, the background alone).
    static const struct {
        uint32_t effect, parameter;
    } kOrbitInks[] = {{INK_NONE, 0}, {INK_ADD, 0},  {INK_XOR, 0}, {INK_MONO, 0}, {INK_SEMITRANSPARENT, 48},
                      {INK_SUB, 0},  {INK_NONE, 0}, {INK_ADD, 0}};
    // Six stars at even steps between 40 and w - 40, alternating between heights 60 and 110.
    for (int i = 0; i < 6; ++i)
        add(im.stars[i % 2], kStill, 40 + i * (w - 80) / 5, 60.0f + (i % 2) * 50, 0, 0, 0, 0, 0);
    // The remainder scatters the heights without random numbers: for i = 5, 185 % 150 = 35, so y
    // is 44 + 20 + 35 = 99.
    for (int i = 0; i < 10; ++i)
        add(im.stars[(i + 1) % 2], kDrift, i * w / 10, top + 20 + (i * 37) % 150, 1, 0, 0, 0, 0, INK_SEMITRANSPARENT,
            80);
    // The remainders need a work area wider than 60 and taller than 100 pixels, or their divisors
    // drop to zero or below. Only the odd balls get a pulse.
    for (int i = 0; i < 16; ++i)
        add(im.balls[i % 3], kBounce, 30.0f + (i * 53) % (s->width - 60),
            top + (i * 71) % static_cast<int>(bottom - top), 1.5f + (i % 5) * 0.6f, 1.2f + (i % 4) * 0.7f, 0,
            i % 2 ? 0.35f : 0, i * 0.9f);
    // For an orbit x and y are the centre, dx is the angle per frame in radians and dy is the
    // radius, not speeds in pixels. Radii grow by pairs: 60, 60, 72, 72, up to 96.
    for (int i = 0; i < 8; ++i)
        add(im.stars[i % 2], kOrbit, w / 2 + (i % 2 ? 90.0f : -90.0f), (top + bottom) / 2, 0.04f + 0.01f * (i % 3),
            60 + 12.0f * (i / 2), 3.0f + i, 0.4f, i * kPi / 4, kOrbitInks[i].effect, kOrbitInks[i].parameter);
}

Sprite* MakeSprite(FrameScene* s, const SpriteMotion& m, int index) {
    // Drifting and still stars share layer 0, balls are in layer 1 and orbiting stars in layer 2.
    const int layer = m.kind == kBounce ? 1 : m.kind == kOrbit ? 2 : 0;
    Sprite* sprite = CreateSprite(s->window, static_cast<int>(m.x), static_cast<int>(m.y), m.image, layer, index, 0,
                                  SPRITE_RETAINED, 0);
    if (sprite) SetSpriteInk(s->window, sprite, SPRITE_INK_TRANSPARENT | m.ink, m.inkParameter);
    return sprite;
}

}  // namespace

bool BuildFrameScene(FrameScene* s, WindowContext* window, SceneAssets* assets, int frames) {
    // A false return leaves whatever was already made in the scene, where FreeFrameScene finds it.
    s->window = window;
    s->frames = frames;
    s->width = window->workWidth;
    s->height = window->workHeight;
    s->statusTop = s->height - kStatusHeight;
    Images images;
    if (!StoreImages(window->app, assets, &images)) {
        printf("window scene: could not store the images\n");
        return false;
    }
    s->captionFont =
        CreateFontW(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, L"Arial");
    s->statusFont =
        CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, L"Arial");
    // The backdrop and caption must be on the work surface before sprites are drawn, since the
    // redraw passes restore what lay under each sprite. The caption also needs its font, made just
    // above.
    DrawBackdrop(GetWindowSurface(window, 0), assets, s->width, s->statusTop);
    DrawCaption(s);
    PlanMotions(s, images);
    for (size_t i = 0; i < s->motions.size(); ++i) {
        s->motions[i].sprite = MakeSprite(s, s->motions[i], static_cast<int>(i));
        if (!s->motions[i].sprite) {
            printf("window scene: sprite %d could not be made\n", static_cast<int>(i));
            return false;
        }
    }
    s->clock = CreateOwnerDrawnSprite(window, 20, 50, 76, 106, 2, 100, 0, SPRITE_RETAINED,
                                      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(s)), DrawClock);
    if (!s->clock) {
        printf("window scene: the owner-drawn sprite could not be made\n");
        return false;
    }
    return BuildSceneCollisions(s);
}

void AnimateFrameScene(FrameScene* s, int frame) {
    WindowContext* window = s->window;
    const float w = static_cast<float>(s->width), top = 44, bottom = static_cast<float>(s->statusTop - kMargin);
    const float f = static_cast<float>(frame);
    for (SpriteMotion& m : s->motions) {
        switch (m.kind) {
            case kStill:
            case kFall:  // placed with the collisions, below
                break;
            case kDrift: {
                // frame / 2 is an integer division, giving one step every two frames. Stars wrap
                // 20 pixels outside either edge: with w 640, a start of 64 and frame 1240, 684
                // wraps to 4 and x is -16.
                const float x = fmodf(m.x + m.dx * static_cast<float>(frame / 2), w + 40) - 20;
                MoveSprite(window, m.sprite, static_cast<int>(x), static_cast<int>(m.y), m.image);
                break;
            }
            case kBounce: {
                const int x = static_cast<int>(Bounce(m.x, m.dx, frame, 24, w - 24));
                const int y = static_cast<int>(Bounce(m.y, m.dy, frame, top, bottom));
                if (m.pulse == 0) {
                    MoveSprite(window, m.sprite, x, y, m.image);
                } else {
                    // A pulse of 0.35 swings the scale between 0.65 and 1.35.
                    const float scale = 1 + m.pulse * sinf(f * 0.12f + m.phase);
                    TransformSprite(window, m.sprite, x, y, m.image, scale, scale, TRUE, 0, FALSE);
                }
                break;
            }
            case kOrbit: {
                const float a = m.phase + m.dx * f;
                // The 0.6 flattens the circle into an ellipse, so the largest radius of 96 reaches
                // less than 58 pixels up or down.
                const int x = static_cast<int>(m.x + m.dy * cosf(a)), y = static_cast<int>(m.y + m.dy * 0.6f * sinf(a));
                const float scale = 1 + m.pulse * sinf(f * 0.08f + m.phase);
                TransformSprite(window, m.sprite, x, y, m.image, scale, scale, FALSE, m.spin * f, TRUE);
                break;
            }
        }
    }
    // The clock drifts along the top and its hand moves: its routine paints it anew.
    s->frame = frame;
    // The clock is 56 wide, so a left edge of at most w - 66 keeps its right edge 10 pixels inside
    // the work area.
    const int cx = static_cast<int>(Bounce(20, 1.0f, frame, 10, w - 66));
    SetSpriteRect(window, s->clock, cx, 50, cx + 56, 106);
    SetSpriteState(window, s->clock, SPRITE_STATE_CHANGED);
    if (frame % 10 == 0) DrawStatus(s, frame);
    AnimateSceneCollisions(s, frame);
}

// Null checks let this run on a scene whose build stopped early. The window is not destroyed here,
// and it must still exist when this is called.
void FreeFrameScene(FrameScene* s) {
    FreeSceneCollisions(s);
    // This takes every sprite of the window, the clock included, so the pointers in motions and
    // clock are dead from here on and are cleared below.
    if (s->window) DestroyAllSprites(s->window);
    if (s->captionFont) DeleteObject(s->captionFont);
    if (s->statusFont) DeleteObject(s->statusFont);
    s->captionFont = s->statusFont = nullptr;
    s->motions.clear();
    s->clock = nullptr;
}

}  // namespace demo
