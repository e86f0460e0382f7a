// Sprite collision queries over a 640 x 480 window of 32 x 32 sprites with ragged masks: one
// moving sprite against 1000 sprites (all upright, or half of them turned 30 degrees and scaled
// 1.5), and the full hit list of each of 200 sprites. Two references in this file map pixels
// through both placements and look them up in both masks: "naive" does so over the moving
// sprite's whole rectangle for every candidate, "peer" only over the common part of the two
// rectangles when they meet. All three answer the same (checked before timing); counters give
// queries per second.
#include <benchmark/benchmark.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <random>
#include <vector>

#include "orvane.h"
#include "sprites/sprite_lifecycle.h"

namespace {

constexpr int kW = 640, kH = 480, kSprite = 32;

// A window record with sprites placed on it and committed; no work surface is needed.
class Scene {
public:
    // Scenes with the same count get the same positions and path whether turned or not, because
    // turning draws nothing from rng. window_.app points into this same object, so a Scene has to
    // stay where it was built; users pass it by reference.
    Scene(int count, bool turned) {
        memset(&app_, 0, sizeof(app_));
        memset(&window_, 0, sizeof(window_));
        app_.modeWord = ORV_CODE_32BIT;
        window_.app = &app_;
        window_.workWidth = kW;
        window_.workHeight = kH;
        // The scene creates count + 1 sprites, the candidates and the mover, so this leaves three
        // over.
        orv::sprites::ReplaceSpritePool(&window_, count + 4);
        SetCollisionMode(&window_, 1);
        // A fixed seed, so each run tests the same scene. The draws come in a fixed order: mask
        // holes, sprite positions, then the path.
        std::mt19937 rng(23);
        // A disc with random holes, its hot spot at the centre.
        std::vector<uint32_t> pixels(size_t(kSprite) * kSprite);
        for (int y = 0; y < kSprite; ++y)
            for (int x = 0; x < kSprite; ++x) {
                const int dx = x - 16, dy = y - 16;
                // The && binds before the ?:, and rng is drawn only inside the disc, where about
                // one pixel in eight becomes a hole. At x = 16, y = 1 the sum is 225, which is not
                // below 225, so the pixel stays 0; y = 2 gives 196 and is inside.
                pixels[size_t(y) * kSprite + x] = dx * dx + dy * dy < 15 * 15 && rng() % 8 ? 0xFFFFFF : 0;
            }
        image_ = uint32_t(AddImage(&app_, kSprite, kSprite, 16, 16, 0, 0, 0, ORV_CODE_32BIT, pixels.data(), nullptr));
        for (int i = 0; i < count; ++i) {
            const int x = int(rng() % kW), y = int(rng() % kH);
            Sprite* s = CreateSprite(&window_, x, y, image_, 0, 0, 0, SPRITE_COLLIDABLE, uint32_t(i));
            // Turns the odd-numbered sprites about the positions they already have.
            if (turned && i % 2) TransformSprite(&window_, s, x, y, image_, 1.5f, 1.5f, FALSE, 30.0f, FALSE);
            sprites_.push_back(s);
        }
        // The mover stands outside the window, but queries pass the position to test, so it never
        // has to be moved.
        mover_ = CreateSprite(&window_, -100, -100, image_, 0, 0, 0, SPRITE_COLLIDABLE, 0);
        // Has to come after all creating and transforming, as the references read each sprite's
        // displayed state.
        CommitSprites(&window_);
        for (int i = 0; i < 64; ++i) path_.push_back({int(rng() % kW), int(rng() % kH)});
    }
    ~Scene() {
        orv::sprites::ReleaseSpritePool(&window_);
        BankFreeTable(&app_, 0);
    }
    WindowContext* Window() { return &window_; }
    Sprite* Mover() { return mover_; }
    uint32_t Image() const { return image_; }
    const std::vector<Sprite*>& Sprites() const { return sprites_; }
    const std::vector<POINT>& Path() const { return path_; }

private:
    AppContext app_;
    WindowContext window_;
    uint32_t image_ = 0;
    Sprite* mover_ = nullptr;
    std::vector<Sprite*> sprites_;
    std::vector<POINT> path_;
};

// The reference: one placed mask, mapped pixel by pixel.
struct Placed {
    const CollisionMask* mask;
    // x and y are where the hot spot lies in the window; hx and hy are the same point inside the
    // mask.
    double x, y, cos, sin, sx, sy;
    int hx, hy;
    RECT rect;
    // Maps a window pixel back into the mask: offset from the hot spot, turn, divide by the scale,
    // add the mask's hot spot. With the sprite at (100, 100), 30 degrees, scale 1.5 and hot spot
    // (16, 16), pixel (110, 100) gives a = 5.77 and b = 3.33, so mask pixel (21, 19).
    bool At(int X, int Y) const {
        const double dX = X - x, dY = Y - y;
        const double a = (dX * cos - dY * sin) / sx, b = (dX * sin + dY * cos) / sy;
        // The cast cuts towards zero, so every a between -1 and 1 lands on the hot spot's column.
        // Rounding otherwise would change which pixels meet, and Check demands the same hits as
        // the library.
        const int u = hx + int(a), v = hy + int(b);
        if (u < 0 || v < 0 || u >= mask->width || v >= mask->height) return false;
        // One bit per pixel, lowest bit first: u = 21 is bit 5 of byte 2 in its row.
        return (COLLISION_MASK_BITS(mask)[v * mask->stride + (u >> 3)] >> (u & 7)) & 1;
    }
};

Placed PlacedOf(const CollisionMask* mask, int x, int y, float angle, float sx, float sy, const RECT& rect) {
    double turn = angle * 3.141592653589 / 180;
    double c = cos(turn), s = sin(turn);
    return {mask, double(x), double(y), c, s, sx, sy, mask->hotSpotX, mask->hotSpotY, rect};
}

// Rectangles are half-open. Both ways count a pixel only if it is set in both masks and lies in
// both rectangles, so they must agree.
bool NaiveMeet(const Placed& a, const Placed& b, bool byRects) {
    if (!byRects) {
        for (LONG y = a.rect.top; y < a.rect.bottom; ++y)
            for (LONG x = a.rect.left; x < a.rect.right; ++x)
                if (a.At(x, y) && b.At(x, y) && x >= b.rect.left && x < b.rect.right && y >= b.rect.top &&
                    y < b.rect.bottom)
                    return true;
        return false;
    }
    // The common part of the rectangles. If they do not overlap, a loop has no steps and the
    // result is false.
    const LONG left = a.rect.left > b.rect.left ? a.rect.left : b.rect.left;
    const LONG right = a.rect.right < b.rect.right ? a.rect.right : b.rect.right;
    const LONG top = a.rect.top > b.rect.top ? a.rect.top : b.rect.top;
    const LONG bottom = a.rect.bottom < b.rect.bottom ? a.rect.bottom : b.rect.bottom;
    for (LONG y = top; y < bottom; ++y)
        for (LONG x = left; x < right; ++x)
            if (a.At(x, y) && b.At(x, y)) return true;
    return false;
}

// The moving sprite upright at a position, against the list; every hit or the first one.
int NaiveQuery(Scene& scene, Sprite* mover, int x, int y, bool all, bool byRects, Sprite** first) {
    // One mask serves the mover and all candidates, which holds only because every sprite in a
    // Scene uses the same image.
    const CollisionMask* mask = GetImageMask(scene.Window()->app, int(scene.Image()), 0);
    // At x = 100 with hot spot 16 and width 32 this spans 84 up to, but not including, 116.
    RECT rect = {x - mask->hotSpotX, y - mask->hotSpotY, x - mask->hotSpotX + mask->width,
                 y - mask->hotSpotY + mask->height};
    const Placed m = PlacedOf(mask, x, y, 0, 1, 1, rect);
    int hits = 0;
    for (Sprite* c = FirstSpriteOfLayer(scene.Window(), 0, FALSE); c; c = c->next) {
        // The mover is in the list too and must not count as its own hit.
        if (c == mover) continue;
        const RECT& r = c->displayed.rect;
        // Strict comparisons: rectangles that only share an edge do not meet.
        if (byRects && !(r.left < rect.right && rect.left < r.right && r.top < rect.bottom && rect.top < r.bottom))
            continue;
        const SpriteGeometry& g = c->displayed;
        if (NaiveMeet(m, PlacedOf(mask, g.x, g.y, g.angle, g.xScale, g.yScale, r), byRects)) {
            ++hits;
            if (!all) {
                *first = c;
                return hits;
            }
        }
    }
    *first = nullptr;
    // Reached without a hit, or with all set whatever the count, so first is null for a full list.
    return hits;
}

void Check(Scene& scene, Sprite* mover, bool all) {
    for (const POINT& p : scene.Path()) {
        Sprite* first;
        Sprite* firstNaive;
        const int naive = NaiveQuery(scene, mover, p.x, p.y, all, true, &first);
        // Compares the sprite found as well as the count, so both references must stop at the same
        // list entry.
        if (NaiveQuery(scene, mover, p.x, p.y, all, false, &firstNaive) != naive || firstNaive != first) abort();
        if (all) {
            const int n = FindCollidingSprites(scene.Window(), mover, nullptr, scene.Image(), p.x, p.y, 0, 1, 1, 0);
            if (n != naive) abort();
        } else if (FindCollidingSprite(scene.Window(), mover, scene.Image(), p.x, p.y, 0, 1, 1, 0, 0) != first) {
            abort();
        }
    }
}

// perIteration is the number of queries in one pass of the timing loop: 1 in One, 200 in Lists.
void QueriesPerSecond(benchmark::State& state, int64_t perIteration) {
    state.counters["queries/s"] =
        benchmark::Counter(double(state.iterations() * perIteration), benchmark::Counter::kIsRate);
}

void One(benchmark::State& state, bool turned, int side) {
    Scene scene(1000, turned);
    Check(scene, scene.Mover(), false);
    size_t step = 0;
    for (auto _ : state) {
        // Cycles through the 64 path positions, so the time is a mean over different places.
        const POINT& p = scene.Path()[step++ % scene.Path().size()];
        Sprite* hit;
        if (side)
            NaiveQuery(scene, scene.Mover(), p.x, p.y, false, side == 2, &hit);
        else
            hit = FindCollidingSprite(scene.Window(), scene.Mover(), scene.Image(), p.x, p.y, 0, 1, 1, 0, 0);
        benchmark::DoNotOptimize(hit);
    }
    QueriesPerSecond(state, 1);
}

// Every sprite asks for its full hit list where it stands.
void Lists(benchmark::State& state, int side) {
    Scene scene(200, false);
    Check(scene, scene.Mover(), true);
    // A sprite can hit at most 200 others, the 199 remaining and the mover, so 256 entries are
    // enough.
    std::vector<CollisionHit> hits(256);
    for (auto _ : state) {
        int total = 0;
        for (Sprite* s : scene.Sprites()) {
            // This scene has no turned sprites, so asking at angle 0 and scale 1 matches how each
            // one stands.
            const SpriteGeometry& g = s->displayed;
            Sprite* first;
            total += side ? NaiveQuery(scene, s, g.x, g.y, true, side == 2, &first)
                          : FindCollidingSprites(scene.Window(), s, hits.data(), scene.Image(), g.x, g.y, 0, 1, 1, 0);
        }
        benchmark::DoNotOptimize(total);
    }
    QueriesPerSecond(state, int64_t(scene.Sprites().size()));
}

// side 0: Orvane, 1: naive, 2: peer.
void UprightOrvane(benchmark::State& s) { One(s, false, 0); }
void UprightNaive(benchmark::State& s) { One(s, false, 1); }
void UprightPeer(benchmark::State& s) { One(s, false, 2); }
void TurnedOrvane(benchmark::State& s) { One(s, true, 0); }
void TurnedNaive(benchmark::State& s) { One(s, true, 1); }
void TurnedPeer(benchmark::State& s) { One(s, true, 2); }
void ListsOrvane(benchmark::State& s) { Lists(s, 0); }
void ListsNaive(benchmark::State& s) { Lists(s, 1); }
void ListsPeer(benchmark::State& s) { Lists(s, 2); }

}  // namespace

BENCHMARK(UprightOrvane)->Name("FindCollidingSprite1000/orvane");
BENCHMARK(UprightNaive)->Name("FindCollidingSprite1000/naive")->Unit(benchmark::kMicrosecond);
BENCHMARK(UprightPeer)->Name("FindCollidingSprite1000/peer");
BENCHMARK(TurnedOrvane)->Name("FindCollidingSprite1000Turned/orvane");
BENCHMARK(TurnedNaive)->Name("FindCollidingSprite1000Turned/naive")->Unit(benchmark::kMicrosecond);
BENCHMARK(TurnedPeer)->Name("FindCollidingSprite1000Turned/peer");
BENCHMARK(ListsOrvane)->Name("FindCollidingSprites200/orvane")->Unit(benchmark::kMicrosecond);
BENCHMARK(ListsNaive)->Name("FindCollidingSprites200/naive")->Unit(benchmark::kMicrosecond);
BENCHMARK(ListsPeer)->Name("FindCollidingSprites200/peer")->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
