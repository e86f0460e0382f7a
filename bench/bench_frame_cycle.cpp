// The frame cycle of a 640 x 480 window in software mode with 32 x 32 colour-keyed sprites:
// Orvane's erase, commit and draw passes against SDL2 redrawing the background and every sprite
// with SDL_BlitSurface, on the same pixels; sprites turned and scaled against SDL2_gfx's
// rotozoomSurface of each sprite and its blit. Each Orvane case also reports the dirty area it
// marked over the area that really changed (counter dirty/changed, measured after the timing).
#include <SDL2/SDL2_rotozoom.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <random>
#include <vector>

#include "bench/blit_scenes.h"
#include "orvane.h"
#include "sprites/sprite_lifecycle.h"

namespace {

using namespace bench;

constexpr int kW = 640, kH = 480, kSprite = 32;

uint32_t SdlFormat(int depth) { return depth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_XRGB8888; }

// A 32 x 32 disc of the sprite sheet's kind on the key colour.
void DrawSprite(Picture& p) {
    SpriteSheet sheet(64, 64);
    p.Object()->SetTransparentColour(kKey);
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x) p.Object()->SetPixel(x, y, sheet.colour[size_t(y + 16) * 64 + x + 16]);
}

// Where the sprites go, the same for both sides: a position each, moved by small steps.
struct Motion {
    std::vector<int> x, y;
    std::mt19937 rng{17};
    explicit Motion(int n) : x(size_t(n)), y(size_t(n)) {
        for (int i = 0; i < n; ++i)
            x[size_t(i)] = int(rng() % (kW - kSprite)), y[size_t(i)] = int(rng() % (kH - kSprite));
    }
    void Step(int i) {
        x[size_t(i)] = (x[size_t(i)] + int(rng() % 7) - 3 + (kW - kSprite)) % (kW - kSprite);
        y[size_t(i)] = (y[size_t(i)] + int(rng() % 7) - 3 + (kH - kSprite)) % (kH - kSprite);
    }
};

// A window record over a picture, as the window layer makes one, with the sprite image in the bank.
class Scene {
public:
    Scene(int depth, int count) : work_(kW, kH, depth), background_(kW, kH, depth), image_(kSprite, kSprite, depth) {
        background_.DrawOpaque(3);
        background_.Object()->Blit(work_.Object(), 0, 0, 0, 0, kW, kH, BLIT_OPAQUE, 0, 0, 0);
        DrawSprite(image_);
        app_.modeWord = uint16_t(depth == 16 ? ORV_CODE_16BIT : ORV_CODE_32BIT);
        app_.palette = GetDefaultPaletteObject();
        window_.app = &app_;
        window_.workSurface = work_.Object();
        window_.workWidth = kW;
        window_.workHeight = kH;
        window_.dirtyList = calloc(1, sizeof(DirtyList));
        orv::sprites::ReplaceSpritePool(&window_, count + 2);
        std::vector<uint8_t> pixels(size_t(ImageDataSize(kSprite, kSprite, app_.modeWord)));
        const int bytes = depth / 8;
        for (int y = 0; y < kSprite; ++y)
            memcpy(&pixels[size_t(y) * kSprite * bytes], image_.Pixels() + y * image_.Pitch(), size_t(kSprite) * bytes);
        handle_ = uint32_t(AddImage(&app_, kSprite, kSprite, 0, 0, 0, 0, kKey, app_.modeWord, pixels.data(), nullptr));
    }
    ~Scene() {
        orv::sprites::ReleaseSpritePool(&window_);
        if (window_.background) cSurfaceObject::DeleteSurface(window_.background);
        free(window_.dirtyList);
        BankFreeTable(&app_, 0);
        ReleasePalette(app_.palette);
    }
    WindowContext* Window() { return &window_; }
    uint32_t Image() const { return handle_; }
    Picture& Work() { return work_; }
    Picture& Background() { return background_; }
    Picture& SpriteImage() { return image_; }
    void Frame() {
        EraseSprites(&window_);
        CommitSprites(&window_);
        DrawSprites(&window_);
    }

private:
    AppContext app_ = {};
    WindowContext window_ = {};
    Picture work_, background_, image_;
    uint32_t handle_ = 0;
};

// The dirty area marked over the pixels that changed, over some frames of the same program.
template <class Step>
double DirtyOverChanged(Scene& scene, int depth, Step step) {
    const int bytes = depth / 8;
    std::vector<uint8_t> before(size_t(kW) * kH * bytes);
    double dirty = 0, changed = 0;
    for (int frame = 0; frame < 20; ++frame) {
        for (int y = 0; y < kH; ++y)
            memcpy(&before[size_t(y) * kW * bytes], scene.Work().Pixels() + y * scene.Work().Pitch(),
                   size_t(kW) * bytes);
        ClearDirtyRects(scene.Window());
        step();
        scene.Frame();
        const DirtyList* list = GetDirtyList(scene.Window());
        for (int i = 0; i < list->count; ++i) {
            const RECT& r = list->rects[i];
            const int l = r.left < 0 ? 0 : r.left, t = r.top < 0 ? 0 : r.top;
            const int rr = r.right > kW ? kW : r.right, b = r.bottom > kH ? kH : r.bottom;
            if (rr > l && b > t) dirty += double(rr - l) * (b - t);
        }
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                changed += memcmp(&before[(size_t(y) * kW + x) * bytes],
                                  scene.Work().Pixels() + y * scene.Work().Pitch() + x * bytes, size_t(bytes)) != 0;
    }
    return changed > 0 ? dirty / changed : 0;
}

void MovingOrvane(benchmark::State& state, int depth) {
    const int count = int(state.range(0)), moving = int(state.range(1));
    Scene scene(depth, count);
    Motion motion(count);
    std::vector<Sprite*> sprites;
    for (int i = 0; i < count; ++i)
        sprites.push_back(CreateSprite(scene.Window(), motion.x[size_t(i)], motion.y[size_t(i)], scene.Image(), 0, 0, 0,
                                       SPRITE_RETAINED, 0));
    scene.Frame();
    int next = 0;
    auto step = [&] {
        for (int k = 0; k < moving; ++k, next = (next + 1) % count) {
            motion.Step(next);
            MoveSprite(scene.Window(), sprites[size_t(next)], motion.x[size_t(next)], motion.y[size_t(next)],
                       scene.Image());
        }
    };
    for (auto _ : state) {
        step();
        scene.Frame();
        ClearDirtyRects(scene.Window());
        benchmark::ClobberMemory();
    }
    state.counters["dirty/changed"] = DirtyOverChanged(scene, depth, step);
}

void MovingSdl(benchmark::State& state, int depth) {
    const int count = int(state.range(0)), moving = int(state.range(1));
    Scene scene(depth, 0);
    Motion motion(count);
    SDL_Surface* work = SdlView(scene.Work(), SdlFormat(depth));
    SDL_Surface* background = SdlView(scene.Background(), SdlFormat(depth));
    SDL_Surface* sprite = SdlView(scene.SpriteImage(), SdlFormat(depth));
    SDL_SetColorKey(sprite, SDL_TRUE, SdlKey(sprite));
    int next = 0;
    for (auto _ : state) {
        for (int k = 0; k < moving; ++k, next = (next + 1) % count) motion.Step(next);
        SDL_BlitSurface(background, nullptr, work, nullptr);
        for (int i = 0; i < count; ++i) {
            SDL_Rect at = {motion.x[size_t(i)], motion.y[size_t(i)], 0, 0};
            SDL_BlitSurface(sprite, nullptr, work, &at);
        }
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(sprite);
    SDL_FreeSurface(background);
    SDL_FreeSurface(work);
}

constexpr float kScale = 1.25f;

void TurnedOrvane(benchmark::State& state) {
    const int count = int(state.range(0));
    Scene scene(32, count);
    Motion motion(count);
    std::vector<Sprite*> sprites;
    for (int i = 0; i < count; ++i)
        sprites.push_back(CreateSprite(scene.Window(), motion.x[size_t(i)], motion.y[size_t(i)], scene.Image(), 0, 0, 0,
                                       SPRITE_RETAINED, 0));
    scene.Frame();
    float angle = 0;
    auto step = [&] {
        angle = angle >= 357 ? 0 : angle + 3;
        for (int i = 0; i < count; ++i) {
            motion.Step(i);
            TransformSprite(scene.Window(), sprites[size_t(i)], motion.x[size_t(i)], motion.y[size_t(i)], scene.Image(),
                            kScale, kScale, 0, angle + float(i % 7), 0);
        }
    };
    for (auto _ : state) {
        step();
        scene.Frame();
        ClearDirtyRects(scene.Window());
        benchmark::ClobberMemory();
    }
    state.counters["dirty/changed"] = DirtyOverChanged(scene, 32, step);
}

void TurnedSdl(benchmark::State& state) {
    const int count = int(state.range(0));
    Scene scene(32, 0);
    Motion motion(count);
    SDL_Surface* work = SdlView(scene.Work(), SdlFormat(32));
    SDL_Surface* background = SdlView(scene.Background(), SdlFormat(32));
    SDL_Surface* sprite = SdlView(scene.SpriteImage(), SdlFormat(32));
    SDL_SetColorKey(sprite, SDL_TRUE, SdlKey(sprite));
    float angle = 0;
    for (auto _ : state) {
        angle = angle >= 357 ? 0 : angle + 3;
        SDL_BlitSurface(background, nullptr, work, nullptr);
        for (int i = 0; i < count; ++i) {
            motion.Step(i);
            SDL_Surface* turned = rotozoomSurface(sprite, angle + float(i % 7), kScale, SMOOTHING_OFF);
            SDL_Rect at = {motion.x[size_t(i)], motion.y[size_t(i)], 0, 0};
            SDL_BlitSurface(turned, nullptr, work, &at);
            SDL_FreeSurface(turned);
        }
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(sprite);
    SDL_FreeSurface(background);
    SDL_FreeSurface(work);
}

void Moving32Orvane(benchmark::State& s) { MovingOrvane(s, 32); }
void Moving32Sdl(benchmark::State& s) { MovingSdl(s, 32); }
void Moving16Orvane(benchmark::State& s) { MovingOrvane(s, 16); }
void Moving16Sdl(benchmark::State& s) { MovingSdl(s, 16); }

// Sprites and how many of them move each frame: the goal cases, then the cost against what moved.
void Cases(benchmark::internal::Benchmark* b) {
    for (auto [count, moving] : {std::pair{1000, 100}, {100, 10}, {1000, 1000}, {1000, 1}, {1000, 10}, {1000, 300}})
        b->Args({count, moving});
    b->ArgNames({"sprites", "moving"})->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(Moving32Orvane)->Name("FrameCycle32/orvane")->Apply(Cases);
BENCHMARK(Moving32Sdl)->Name("FrameCycle32/sdl2")->Apply(Cases);
BENCHMARK(Moving16Orvane)->Name("FrameCycle16/orvane")->Apply(Cases);
BENCHMARK(Moving16Sdl)->Name("FrameCycle16/sdl2")->Apply(Cases);
BENCHMARK(TurnedOrvane)->Name("FrameCycleTurned32/orvane")->Arg(200)->ArgName("sprites")->Unit(benchmark::kMicrosecond);
BENCHMARK(TurnedSdl)->Name("FrameCycleTurned32/sdl2gfx")->Arg(200)->ArgName("sprites")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    cSurfaceObject::InitLibrary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
