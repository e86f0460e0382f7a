// The frame cycle of a 640 x 480 window in software mode with 32 x 32 colour-keyed sprites:
// Orvane's erase, commit and draw passes against SDL2 redrawing the background and every sprite
// with SDL_BlitSurface, on the same pixels; sprites turned and scaled against SDL2_gfx's
// rotozoomSurface of each sprite and its blit; sprites with an alpha plane against SDL2 blending
// an ARGB8888 sprite. Each Orvane case also reports the dirty area it marked over the area that
// really changed (counter dirty/changed, measured after the timing), and the least any list can
// hold that marks each changed sprite's whole rectangles, unmerged (marks/changed): the part of
// the first that merging adds, and the part no list of whole rectangles can avoid (a sprite
// moving under others changes few pixels).
#include <SDL2/SDL2_rotozoom.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bench/blit_scenes.h"
#include "orvane.h"
#include "sprites/sprite_lifecycle.h"

namespace {

using namespace bench;

constexpr int kW = 640, kH = 480, kSprite = 32;

uint32_t SdlFormat(int depth) { return depth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_XRGB8888; }

// A 32 x 32 disc of the sprite sheet's kind on the key colour, with the sheet's alpha plane when
// asked (opaque in the middle, fading over the rim, 0 outside).
void DrawSprite(Picture& p, std::vector<uint8_t>* alpha) {
    SpriteSheet sheet(64, 64);
    p.Object()->SetTransparentColour(kKey);
    for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x) p.Object()->SetPixel(x, y, sheet.colour[size_t(y + 16) * 64 + x + 16]);
    if (!alpha) return;
    alpha->resize(size_t(kSprite) * kSprite);  // rows of 32 bytes: already a multiple of 4
    for (int y = 0; y < kSprite; ++y)
        memcpy(&(*alpha)[size_t(y) * kSprite], &sheet.alpha[size_t(y + 16) * 64 + 16], kSprite);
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
    Scene(int depth, int count, bool withAlpha = false)
        : work_(kW, kH, depth), background_(kW, kH, depth), image_(kSprite, kSprite, depth) {
        background_.DrawOpaque(3);
        background_.Object()->Blit(work_.Object(), 0, 0, 0, 0, kW, kH, BLIT_OPAQUE, 0, 0, 0);
        DrawSprite(image_, withAlpha ? &alpha_ : nullptr);
        app_.modeWord = uint16_t(depth == 16 ? ORV_CODE_16BIT : ORV_CODE_32BIT);
        app_.palette = GetDefaultPaletteObject();
        window_.app = &app_;
        window_.workSurface = work_.Object();
        window_.workWidth = kW;
        window_.workHeight = kH;
        window_.dirtyList = calloc(1, sizeof(DirtyList));
        orv::sprites::ReplaceSpritePool(&window_, count + 2);
        const uint32_t format = app_.modeWord | (withAlpha ? ADDIMAGE_ALPHA : 0u);
        std::vector<uint8_t> pixels(size_t(ImageDataSize(kSprite, kSprite, format)));
        const int bytes = depth / 8;
        for (int y = 0; y < kSprite; ++y)
            memcpy(&pixels[size_t(y) * kSprite * bytes], image_.Pixels() + y * image_.Pitch(), size_t(kSprite) * bytes);
        if (withAlpha) memcpy(&pixels[size_t(kSprite) * kSprite * bytes], alpha_.data(), alpha_.size());
        handle_ = uint32_t(AddImage(&app_, kSprite, kSprite, 0, 0, 0, 0, kKey, format, pixels.data(), nullptr));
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
    std::vector<uint8_t> alpha_;
    uint32_t handle_ = 0;
};

// The dirty area marked over the pixels that changed, over some frames of the same program; and
// what any list that marks each changed sprite's whole rectangles would hold at least: the union
// of those rectangles, not merged into larger ones, over the same changed pixels.
struct DirtyRatios {
    double listed = 0, marked = 0;
};
template <class Step>
DirtyRatios DirtyOverChanged(Scene& scene, int depth, Step step) {
    const int bytes = depth / 8;
    std::vector<uint8_t> before(size_t(kW) * kH * bytes), marks(size_t(kW) * kH);
    double dirty = 0, changed = 0, marked = 0;
    auto mark = [&](RECT r) {
        const int l = r.left < 0 ? 0 : int(r.left), t = r.top < 0 ? 0 : int(r.top);
        const int rr = r.right > kW ? kW : int(r.right), b = r.bottom > kH ? kH : int(r.bottom);
        for (int y = t; y < b; ++y)
            if (rr > l) memset(&marks[size_t(y) * kW + l], 1, size_t(rr - l));
    };
    for (int frame = 0; frame < 60; ++frame) {
        for (int y = 0; y < kH; ++y)
            memcpy(&before[size_t(y) * kW * bytes], scene.Work().Pixels() + y * scene.Work().Pitch(),
                   size_t(kW) * bytes);
        ClearDirtyRects(scene.Window());
        step();
        // The passes mark a changed sprite where it was and, one pixel larger, where it goes.
        std::fill(marks.begin(), marks.end(), 0);
        for (Sprite* s = FirstSpriteOfLayer(scene.Window(), -1, 0); s; s = s->next) {
            if (!(s->flags & SPRITE_CHANGED)) continue;
            if (!(s->savedArea.left == -1 && s->savedArea.top == -1)) mark(s->displayed.rect);
            const RECT& n = s->newState.rect;
            mark(RECT{n.left, n.top, n.right + 1, n.bottom + 1});
        }
        scene.Frame();
        const DirtyList* list = GetDirtyList(scene.Window());
        for (int i = 0; i < list->count; ++i) {
            const RECT& r = list->rects[i];
            const int l = r.left < 0 ? 0 : r.left, t = r.top < 0 ? 0 : r.top;
            const int rr = r.right > kW ? kW : r.right, b = r.bottom > kH ? kH : r.bottom;
            if (rr > l && b > t) dirty += double(rr - l) * (b - t);
        }
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                changed += memcmp(&before[(size_t(y) * kW + x) * bytes],
                                  scene.Work().Pixels() + y * scene.Work().Pitch() + x * bytes, size_t(bytes)) != 0;
                marked += marks[size_t(y) * kW + x];
            }
    }
    if (changed == 0) return {};
    return {dirty / changed, marked / changed};
}

void Report(benchmark::State& state, const DirtyRatios& r) {
    state.counters["dirty/changed"] = r.listed;
    state.counters["marks/changed"] = r.marked;
}

void MovingOrvane(benchmark::State& state, int depth, bool withAlpha = false) {
    const int count = int(state.range(0)), moving = int(state.range(1));
    Scene scene(depth, count, withAlpha);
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
    Report(state, DirtyOverChanged(scene, depth, step));
}

// The peer's frame: move the sprites, copy the whole background, blit every sprite. Takes the
// sprite surface.
void RedrawSdl(benchmark::State& state, Scene& scene, int depth, SDL_Surface* sprite) {
    const int count = int(state.range(0)), moving = int(state.range(1));
    Motion motion(count);
    SDL_Surface* work = SdlView(scene.Work(), SdlFormat(depth));
    SDL_Surface* background = SdlView(scene.Background(), SdlFormat(depth));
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

void MovingSdl(benchmark::State& state, int depth) {
    Scene scene(depth, 0);
    SDL_Surface* sprite = SdlView(scene.SpriteImage(), SdlFormat(depth));
    SDL_SetColorKey(sprite, SDL_TRUE, SdlKey(sprite));
    RedrawSdl(state, scene, depth, sprite);
}

// The same sprite as SDL blends one with its alpha: ARGB8888 in blend mode.
SDL_Surface* SdlAlphaSprite() {
    SpriteSheet sheet(64, 64);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSprite, kSprite, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) abort();
    for (int y = 0; y < kSprite; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kSprite; ++x) {
            const size_t at = size_t(y + 16) * 64 + x + 16;
            const OrvColour c = sheet.colour[at];
            row[x] = uint32_t(sheet.alpha[at]) << 24 | ORV_RED(c) << 16 | ORV_GREEN(c) << 8 | ORV_BLUE(c);
        }
    }
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    return s;
}

void AlphaOrvane(benchmark::State& state, int depth) { MovingOrvane(state, depth, true); }

void AlphaSdl(benchmark::State& state, int depth) {
    Scene scene(depth, 0, true);
    RedrawSdl(state, scene, depth, SdlAlphaSprite());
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
    Report(state, DirtyOverChanged(scene, 32, step));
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
void Alpha32Orvane(benchmark::State& s) { AlphaOrvane(s, 32); }
void Alpha32Sdl(benchmark::State& s) { AlphaSdl(s, 32); }
void Alpha16Orvane(benchmark::State& s) { AlphaOrvane(s, 16); }
void Alpha16Sdl(benchmark::State& s) { AlphaSdl(s, 16); }

// 200 sprites with an alpha plane, a tenth of them moving each frame.
void AlphaCases(benchmark::internal::Benchmark* b) {
    b->Args({200, 20})->ArgNames({"sprites", "moving"})->Unit(benchmark::kMicrosecond);
}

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
BENCHMARK(Alpha32Orvane)->Name("FrameCycleAlpha32/orvane")->Apply(AlphaCases);
BENCHMARK(Alpha32Sdl)->Name("FrameCycleAlpha32/sdl2")->Apply(AlphaCases);
BENCHMARK(Alpha16Orvane)->Name("FrameCycleAlpha16/orvane")->Apply(AlphaCases);
BENCHMARK(Alpha16Sdl)->Name("FrameCycleAlpha16/sdl2")->Apply(AlphaCases);
BENCHMARK(TurnedOrvane)->Name("FrameCycleTurned32/orvane")->Arg(200)->ArgName("sprites")->Unit(benchmark::kMicrosecond);
BENCHMARK(TurnedSdl)->Name("FrameCycleTurned32/sdl2gfx")->Arg(200)->ArgName("sprites")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    cSurfaceObject::InitLibrary();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
