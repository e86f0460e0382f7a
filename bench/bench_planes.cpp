// A 64 x 64 sprite against the obstacle plane of a 640 x 480 window, upright, turned by 30
// degrees and scaled by 1.5, against a straightforward per-pixel test on the same plane. The
// sprite (a disc with a notch) hangs in a V-shaped valley: in the miss cases its box reaches into
// both slopes but the disc stays a few pixels above them, so every test looks at the whole
// overlap; in the hit cases it sits a few pixels lower. "Turning" gives every test a new angle,
// as a sprite that spins every frame does: no kept picture of the turned mask can serve it.
#include <benchmark/benchmark.h>
#include <math.h>
#include <string.h>

#include <vector>

#include "orvane.h"
#include "sprites/sprite_lifecycle.h"

namespace {

constexpr int kSize = 64, kHot = 32, kWidth = 640, kHeight = 480, kValleyX = 320, kValleyY = 380;
constexpr int kMissY = 330, kHitY = 338;

struct Scene {
    AppContext app;
    WindowContext window;
    Sprite* sprite = nullptr;
    std::vector<uint8_t> shape = std::vector<uint8_t>(kSize * kSize, 0);

    Scene() {
        memset(&app, 0, sizeof app);
        memset(&window, 0, sizeof window);
        app.modeWord = ORV_CODE_32BIT;
        app.palette = GetDefaultPaletteObject();
        window.app = &app;
        window.workWidth = kWidth;
        window.workHeight = kHeight;
        window.collisionMode = 1;
        orv::sprites::ReplaceSpritePool(&window, 16);
        CreatePlanes(&window, 0, 0, PLANES_OBSTACLE);
        // The valley: ground from 380 - |x - 320| down.
        for (int x = 0; x <= window.planeRight; ++x) {
            const int top = kValleyY - (x > kValleyX ? x - kValleyX : kValleyX - x);
            FillPlaneRect(&window, x, top < 0 ? 0 : top, x, kHeight - 1, PLANES_OBSTACLE);
        }
        std::vector<uint8_t> pixels(kSize * kSize * 4);
        const uint8_t key[4] = {0x08, 0x00, 0xF8, 0x00}, paint[4] = {0x40, 0x80, 0x20, 0x00};
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const double dx = x - 31.5, dy = y - 31.5;
                const bool notch = y < 16 && x >= 24 && x < 40;
                shape[y * kSize + x] = dx * dx + dy * dy < 32 * 32 && !notch;
                memcpy(&pixels[(y * kSize + x) * 4], shape[y * kSize + x] ? paint : key, 4);
            }
        const int image = AddImage(&app, kSize, kSize, kHot, kHot, 0, 0, ORV_RGB(0xF8, 0x00, 0x08), ORV_CODE_32BIT,
                                   pixels.data(), nullptr);
        sprite = CreateSprite(&window, 0, 0, static_cast<uint32_t>(image), 0, 0, 0, SPRITE_COLLIDABLE, 0);
    }
    bool PlaneBit(int x, int y) const {
        const int i = x + window.planeOriginX - window.planeLeft, j = y + window.planeOriginY - window.planeTop;
        if (i < 0 || j < 0 || i >= window.planeStride * 8 || j > window.planeBottom - window.planeTop) return false;
        return (window.planeBuffer[window.obstacleOffset + j * window.planeStride + (i >> 3)] >> (i & 7)) & 1;
    }
    bool Solid(int u, int v) const { return u >= 0 && v >= 0 && u < kSize && v < kSize && shape[v * kSize + u]; }
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

// Every pixel of the box the placed sprite can reach that the plane has set, mapped back into
// the sprite by the placement rule.
bool PerPixel(const Scene& s, int x, int y, float angle, float scale) {
    const double r = angle * 3.141592653589 / 180.0;
    const double c = angle == 0 ? 1 : static_cast<float>(cos(r)), n = angle == 0 ? 0 : static_cast<float>(sin(r));
    const int reach = static_cast<int>(kSize * scale * 0.75) + 2;
    for (int Y = y - reach; Y <= y + reach; ++Y)
        for (int X = x - reach; X <= x + reach; ++X) {
            if (!s.PlaneBit(X, Y)) continue;
            const double dX = X - x, dY = Y - y;
            if (angle == 0) {
                // Upright and scaled by the top-left corner, as the scaled test places it.
                const int left = x - static_cast<int>(kHot * scale), top = y - static_cast<int>(kHot * scale);
                if (X < left || Y < top || X >= left + static_cast<int>(kSize * scale) ||
                    Y >= top + static_cast<int>(kSize * scale))
                    continue;
                if (s.Solid(static_cast<int>((X - left) / scale), static_cast<int>((Y - top) / scale))) return true;
                continue;
            }
            const int u = kHot + static_cast<int>((dX * c - dY * n) / scale);
            const int v = kHot + static_cast<int>((dX * n + dY * c) / scale);
            if (s.Solid(u, v)) return true;
        }
    return false;
}

void Orvane(benchmark::State& state, int y, float angle, float scale, bool expected) {
    Scene& s = TheScene();
    if (!s.sprite) return state.SkipWithError("no sprite");
    if (TestSpriteAgainstPlane(&s.window, s.sprite, 0, kValleyX, y, angle, scale, scale, 0, PLANE_OBSTACLE) !=
            expected ||
        PerPixel(s, kValleyX, y, angle, scale) != expected)
        return state.SkipWithError("the scene does not give the intended answer");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TestSpriteAgainstPlane(&s.window, s.sprite, 0, kValleyX, y, angle, scale, scale, 0, PLANE_OBSTACLE));
    state.counters["tests/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void Naive(benchmark::State& state, int y, float angle, float scale) {
    Scene& s = TheScene();
    for (auto _ : state) benchmark::DoNotOptimize(PerPixel(s, kValleyX, y, angle, scale));
    state.counters["tests/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// A new angle for every test, between 29 and 31 degrees: the answers stay those of 30 degrees.
float TurningAngle(uint32_t i) { return 29.0f + static_cast<float>(i % 1000) / 500.0f; }

void TurningOrvane(benchmark::State& state) {
    Scene& s = TheScene();
    uint32_t i = 0;
    for (int k = 0; k < 1000; ++k)
        if (TestSpriteAgainstPlane(&s.window, s.sprite, 0, kValleyX, kMissY, TurningAngle(k), 1, 1, 0, PLANE_OBSTACLE))
            return state.SkipWithError("a turning sprite touches the slopes");
    for (auto _ : state)
        benchmark::DoNotOptimize(TestSpriteAgainstPlane(&s.window, s.sprite, 0, kValleyX, kMissY, TurningAngle(i++), 1,
                                                        1, 0, PLANE_OBSTACLE));
    state.counters["tests/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void TurningNaive(benchmark::State& state) {
    Scene& s = TheScene();
    uint32_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(PerPixel(s, kValleyX, kMissY, TurningAngle(i++), 1));
    state.counters["tests/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK_CAPTURE(Orvane, upright_miss, kMissY, 0.0f, 1.0f, false)->Name("SpriteAgainstPlaneUpright/miss/orvane");
BENCHMARK_CAPTURE(Naive, upright_miss, kMissY, 0.0f, 1.0f)->Name("SpriteAgainstPlaneUpright/miss/naive");
BENCHMARK_CAPTURE(Orvane, upright_hit, kHitY, 0.0f, 1.0f, true)->Name("SpriteAgainstPlaneUpright/hit/orvane");
BENCHMARK_CAPTURE(Naive, upright_hit, kHitY, 0.0f, 1.0f)->Name("SpriteAgainstPlaneUpright/hit/naive");
BENCHMARK_CAPTURE(Orvane, rotated_miss, kMissY, 30.0f, 1.0f, false)->Name("SpriteAgainstPlaneRotated30/miss/orvane");
BENCHMARK_CAPTURE(Naive, rotated_miss, kMissY, 30.0f, 1.0f)->Name("SpriteAgainstPlaneRotated30/miss/naive");
BENCHMARK_CAPTURE(Orvane, rotated_hit, kHitY, 30.0f, 1.0f, true)->Name("SpriteAgainstPlaneRotated30/hit/orvane");
BENCHMARK_CAPTURE(Naive, rotated_hit, kHitY, 30.0f, 1.0f)->Name("SpriteAgainstPlaneRotated30/hit/naive");
BENCHMARK_CAPTURE(Orvane, scaled_miss, 305, 0.0f, 1.5f, false)->Name("SpriteAgainstPlaneScaled15/miss/orvane");
BENCHMARK_CAPTURE(Naive, scaled_miss, 305, 0.0f, 1.5f)->Name("SpriteAgainstPlaneScaled15/miss/naive");
BENCHMARK(TurningOrvane)->Name("SpriteAgainstPlaneTurning/miss/orvane");
BENCHMARK(TurningNaive)->Name("SpriteAgainstPlaneTurning/miss/naive");
BENCHMARK_MAIN();
