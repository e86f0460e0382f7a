// The window scene's collisions: the touching pairs of each frame, the ink that shows them, and
// the ball that falls onto the ledge.
#include "demo/scene_collisions.h"

#include <stddef.h>
#include <stdio.h>
#include <windows.h>

#include "demo/assets.h"
#include "demo/bank_demo.h"
#include "demo/frame_scene.h"

namespace demo {

namespace {

constexpr uint32_t kTouchInk = SPRITE_INK_TRANSPARENT | INK_MONO;  // grey for the frame they touch
constexpr int kLedgeWidth = 110, kLedgeHeight = 14;
constexpr int kFallerSize = 28, kFallerLayer = 1;  // with the balls
constexpr int kFallCycle = 90;                     // frames from one drop to the next
constexpr float kGravity = 0.35f;
constexpr int kMostHits = 64;

// Bouncing balls meet each other, and so do the orbiting stars (turned and scaled).
bool MayTouch(const SpriteMotion& m) { return m.kind == kBounce || m.kind == kOrbit; }

// A brown ledge with a grass top on a key colour, its ends rounded off.
bool MakeLedge(cSurfaceObject* ledge) {
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, 32, 0, 0);
    if (!ledge->Create(kLedgeWidth, kLedgeHeight, prototype)) return false;
    const OrvColour key = ORV_RGB(255, 0, 255);
    ledge->FillRect(0, 0, kLedgeWidth, kLedgeHeight, key);
    ledge->SetTransparentColour(key);
    ledge->FillRect(3, 0, kLedgeWidth - 6, kLedgeHeight, ORV_RGB(120, 70, 30));
    ledge->FillRect(0, 3, kLedgeWidth, kLedgeHeight - 6, ORV_RGB(120, 70, 30));
    ledge->FillRect(3, 0, kLedgeWidth - 6, 4, ORV_RGB(60, 170, 50));
    return true;
}

// The hidden window of the twins; the scene's own is not touched.
WindowContext* OpenTwinWindow(AppContext* app, int width, int height) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "OrvaneDemoTwins";
    RegisterClassA(&wc);  // fails harmlessly when a scene before this one registered it
    WindowParams p = {};
    p.size = offsetof(WindowParams, wrap);
    p.instance = wc.hInstance;
    p.width = -width;
    p.height = -height;
    p.workWidth = -width;
    p.workHeight = -height;
    p.style = WS_OVERLAPPED;
    p.title = "Orvane demo: collision twins";
    p.className = wc.lpszClassName;
    p.cursor = reinterpret_cast<HCURSOR>(1);
    p.kind = WINDOW_KIND_SPRITES;
    WindowContext* c = CreateWindowContext(app, &p);
    return reinterpret_cast<uintptr_t>(c) <= 2 ? nullptr : c;
}

// Where the falling ball is `t` frames after its drop, and whether it stands on the ledge then;
// *landedAt is the frame of its landing (-1 before it).
int FallerY(FrameScene* s, int t, int* landedAt) {
    SceneCollisions& c = *s->collisions;
    float y = 40, speed = 0;
    *landedAt = -1;
    for (int k = 1; k <= t; ++k) {
        speed += kGravity;
        const int from = static_cast<int>(y), to = static_cast<int>(y + speed);
        // Pixel by pixel, so that it stops where its underside first meets the platform.
        for (int at = from + 1; at <= to; ++at) {
            if (TestSpriteAgainstPlane(s->window, c.faller, c.fallerImage, c.fallerX, at, 0, 1, 1, 0, PLANE_PLATFORM)) {
                *landedAt = k;
                return at;
            }
        }
        y += speed;
    }
    return static_cast<int>(y);
}

void PlaceFaller(FrameScene* s, int frame) {
    SceneCollisions& c = *s->collisions;
    const int t = frame % kFallCycle;
    int landedAt;
    const int y = FallerY(s, t, &landedAt);
    MoveSprite(s->window, c.faller, c.fallerX, y, c.fallerImage);
    if (landedAt == t && t > 0) ++c.landings;
}

// The twins take the places the scene's sprites were just given, and are committed, so that the
// queries read this frame.
void PlaceTwins(FrameScene* s) {
    SceneCollisions& c = *s->collisions;
    for (size_t i = 0; i < s->motions.size(); ++i) {
        Sprite* twin = c.twin[i];
        if (!twin) continue;
        const SpriteGeometry& g = s->motions[i].sprite->newState;
        TransformSprite(c.twins, twin, g.x, g.y, s->motions[i].sprite->newImage, g.xScale, g.yScale, FALSE, g.angle,
                        FALSE);
    }
    CommitSprites(c.twins);
}

// Every pair of twins that touch, once, with the middle of their rectangles' common part.
void FindTouches(FrameScene* s, std::vector<bool>* touched) {
    SceneCollisions& c = *s->collisions;
    CollisionHit hits[kMostHits + 1];
    for (size_t i = 0; i < s->motions.size(); ++i) {
        Sprite* twin = c.twin[i];
        if (!twin) continue;
        const SpriteGeometry& g = twin->displayed;
        // Only as many as the list holds: count first.
        if (FindCollidingSprites(c.twins, twin, nullptr, twin->image, g.x, g.y, g.angle, g.xScale, g.yScale, 0) >
            kMostHits)
            continue;
        const int n = FindCollidingSprites(c.twins, twin, hits, twin->image, g.x, g.y, g.angle, g.xScale, g.yScale, 0);
        for (int k = 0; k < n; ++k) {
            const size_t j = hits[k].userData;
            if (j <= i || j >= s->motions.size()) continue;  // each pair once
            const RECT &a = twin->displayed.rect, &b = hits[k].sprite->displayed.rect;
            const int x = ((a.left > b.left ? a.left : b.left) + (a.right < b.right ? a.right : b.right)) / 2;
            const int y = ((a.top > b.top ? a.top : b.top) + (a.bottom < b.bottom ? a.bottom : b.bottom)) / 2;
            s->touches.push_back({s->motions[i].sprite, s->motions[j].sprite, x, y});
            (*touched)[i] = (*touched)[j] = true;
        }
    }
}

}  // namespace

bool BuildSceneCollisions(FrameScene* s) {
    s->collisions = new SceneCollisions;
    SceneCollisions& c = *s->collisions;
    WindowContext* window = s->window;
    SetCollisionMode(window, 1);
    // The planes: the ground strip and the ledge, their top rows walkable.
    const int ground = s->statusTop - 70;
    cSurfaceObject ledge, faller;
    if (!MakeLedge(&ledge) || !MakeBall(&faller, kFallerSize, ORV_RGB(255, 150, 40))) {
        printf("window scene: could not make the ledge and the falling ball\n");
        return false;
    }
    c.ledge = static_cast<uint32_t>(StoreImage(window->app, &ledge, 0));
    c.fallerImage = static_cast<uint32_t>(StoreImage(window->app, &faller, 0));
    if (!c.ledge || !c.fallerImage || !CreatePlanes(window, 0, 0, PLANES_BOTH)) {
        printf("window scene: could not store the ledge or make the collision planes\n");
        return false;
    }
    const int left = s->width * 3 / 4 - kLedgeWidth / 2, top = ground - 90;
    c.ledgeRect = {left, top, left + kLedgeWidth, top + kLedgeHeight};
    PasteImage(window, c.ledge, left, top, 0);
    FillPlaneRect(window, 0, ground, s->width - 1, s->statusTop - 1, PLANES_OBSTACLE);
    FillPlaneRect(window, 0, ground, s->width - 1, ground + 5, PLANES_BOTH);
    StampImageIntoPlanes(window, c.ledge, left, top, PLANES_OBSTACLE);
    StampImageEdgeIntoPlatformPlane(window, c.ledge, left, top);
    c.fallerX = left + kLedgeWidth / 3;
    c.faller = CreateSprite(window, c.fallerX, 40, c.fallerImage, kFallerLayer, static_cast<int>(s->motions.size()), 0,
                            SPRITE_RETAINED, 0);
    if (c.faller)
        s->motions.push_back(
            {c.faller, c.fallerImage, kFall, static_cast<float>(c.fallerX), 40, 0, 0, 0, 0, 0, INK_NONE, 0});
    // The twins.
    c.twins = OpenTwinWindow(window->app, s->width, s->height);
    if (!c.faller || !c.twins) {
        printf("window scene: could not make the falling ball or the twins' window\n");
        return false;
    }
    SetCollisionMode(c.twins, 1);
    c.twin.assign(s->motions.size(), nullptr);
    c.inkNow.assign(s->motions.size(), 0);
    for (size_t i = 0; i < s->motions.size(); ++i) {
        const SpriteMotion& m = s->motions[i];
        c.inkNow[i] = SPRITE_INK_TRANSPARENT | m.ink;
        if (!MayTouch(m)) continue;
        c.twin[i] = CreateSprite(c.twins, static_cast<int>(m.x), static_cast<int>(m.y), m.image,
                                 GetSpriteLayer(window, m.sprite), static_cast<int>(i), 0, SPRITE_COLLIDABLE,
                                 static_cast<uint32_t>(i));
        if (!c.twin[i]) {
            printf("window scene: twin %d could not be made\n", static_cast<int>(i));
            return false;
        }
    }
    return true;
}

void AnimateSceneCollisions(FrameScene* s, int frame) {
    SceneCollisions* c = s->collisions;
    s->touches.clear();
    if (!c || !c->twins) return;
    ++c->animated;
    PlaceFaller(s, frame);
    PlaceTwins(s);
    std::vector<bool> touched(s->motions.size(), false);
    FindTouches(s, &touched);
    c->touches += static_cast<long>(s->touches.size());
    for (size_t i = 0; i < s->motions.size(); ++i) {
        const SpriteMotion& m = s->motions[i];
        const uint32_t ink = touched[i] ? kTouchInk : SPRITE_INK_TRANSPARENT | m.ink;
        if (ink == c->inkNow[i]) continue;
        SetSpriteInk(s->window, m.sprite, ink, touched[i] ? 0 : m.inkParameter);
        c->inkNow[i] = ink;
    }
}

void FreeSceneCollisions(FrameScene* s) {
    SceneCollisions* c = s->collisions;
    if (!c) return;
    // A scene built afresh to check one frame says nothing; the running one reports.
    if (c->animated > 1)
        printf(
            "Window scene: %ld touching pairs over %d frames shown by a grey ink for that frame; the ball "
            "landed on the ledge %d time%s\n",
            c->touches, c->animated, c->landings, c->landings == 1 ? "" : "s");
    if (c->twins) DestroyWindowContext(c->twins);
    delete c;
    s->collisions = nullptr;
}

}  // namespace demo
