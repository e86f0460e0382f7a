// The frame cycle against a from-scratch composition: after EraseSprites, CommitSprites and
// DrawSprites the work surface equals the background with every visible sprite drawn on it in
// list order, and the dirty list covers every pixel that changed since the last presentation.
// Random sprite programs run thousands of frames at 8, 16 and 32 bits, with the window's
// background surface and with a save surface per sprite.
#include <stdio.h>

#include <string>

#include "sprites/redraw_fixture.h"

namespace {

using redrawtest::Pixels;

// The transparent colour given to every test image in this file, so one key value per depth marks
// the see-through pixels.
constexpr OrvColour kClear = ORV_RGB(0xFF, 0x00, 0xFF);

// The placement of a scaled and turned image, written out here from its definition: a screen
// point (dX, dY) from the hot spot shows the pixel hx + trunc((dX cos - dY sin) / sx),
// hy + trunc((dX sin + dY cos) / sy); quarter turns are exact, other sines and cosines float.
struct Turn {
    // Cosine and sine of the angle; {1, 0} is no turn.
    double c, s;
};
// Reduces the angle to 0 up to but not including 360 only to recognise quarter turns, so -90
// becomes 270 and gives {0, -1}. Those must be exact: a cosine of 90 degrees that is merely tiny
// could push a coordinate across a whole number and truncate to another pixel.
Turn TurnOf(double degrees) {
    double q = fmod(degrees, 360.0);
    if (q < 0) q += 360.0;
    if (q == 0) return {1, 0};
    if (q == 90) return {0, 1};
    if (q == 180) return {-1, 0};
    if (q == 270) return {0, -1};
    // Works from the angle as given, not from the reduced q, and rounds to float only at the end.
    // More digits of pi or a double result could change which source pixel a screen point
    // truncates to.
    const double r = degrees * 3.141592653589 / 180.0;
    return {static_cast<float>(cos(r)), static_cast<float>(sin(r))};
}
// Maps an offset from the hot spot back to an image pixel and tells whether that pixel exists. At
// 90 degrees (c 0, s 1) and scale 1, the offset (3, -2) gives a = 2, b = 3, so the pixel is (hx +
// 2, hy + 3). Truncation goes towards zero, so offsets of -0.4 and 0.4 both land on the hot spot.
bool Seen(double dX, double dY, const Turn& t, double sx, double sy, int hx, int hy, int w, int h, int* u, int* v) {
    double a = dX * t.c - dY * t.s, b = dX * t.s + dY * t.c;
    if (sx != 1.0) a /= sx;
    if (sy != 1.0) b /= sy;
    // Converting a double outside the int32_t range is undefined, so this must come before the
    // casts. Written as a negated conjunction, it also rejects NaN, which fails every comparison.
    // On this return u and v stay unset.
    if (!(a > -1e9 && a < 1e9 && b > -1e9 && b < 1e9)) return false;
    *u = hx + static_cast<int32_t>(a);
    *v = hy + static_cast<int32_t>(b);
    return *u >= 0 && *u < w && *v >= 0 && *v < h;
}

class FrameCycle : public redrawtest::RedrawWindow {
protected:
    // The composition the frame must equal: the background, then every visible sprite from back
    // to front with its ink.
    Pixels Reference() {
        // The reference has the window's depth, so its raw pixel values compare directly with
        // those of the work surface. The function returns a value, which rules out ASSERT macros
        // here; hence the EXPECTs.
        cSurfaceObject ref;
        EXPECT_NE(ref.Create(background.w, background.h, redrawtest::Prototype(depth_)), nullptr);
        if (depth_ == 8) ref.SetPalette(app.palette, 0);
        for (int y = 0; y < background.h; ++y)
            for (int x = 0; x < background.w; ++x)
                redrawtest::WriteValue(ref.implementation, x, y, background.At(x, y));
        // Later sprites in the list are drawn over earlier ones, so the walk must keep list order.
        for (Sprite* s = FirstSpriteOfLayer(&window, -1, 0); s; s = s->next) {
            if (s->flags & SPRITE_HIDDEN) continue;
            // At parameter 128 a semitransparent sprite adds nothing to the picture. The mask
            // drops SPRITE_INK_TRANSPARENT, which shares the word with the ink number.
            if ((s->ink & 0xFFFF) == INK_SEMITRANSPARENT && s->inkParameter == 128) continue;
            cSurfaceObject image;
            if (!BindImageSurface(&app, static_cast<int>(s->image), &image, IMAGE_BIND_IN_PLACE)) continue;
            // The placement comes from the displayed state, not from newState, so this function
            // must run after the frame's passes.
            const SpriteGeometry& g = s->displayed;
            const int mode = (s->ink & SPRITE_INK_TRANSPARENT) ? BLIT_TRANSPARENT : BLIT_OPAQUE;
            // An upright sprite at its own size needs no resampling, so the image goes straight to
            // the rectangle's corner.
            if (g.angle == 0 && g.xScale == 1 && g.yScale == 1) {
                image.Blit(&ref, g.rect.left, g.rect.top, mode, s->ink & 0xFFFF, s->inkParameter, 0);
                continue;
            }
            const int w = g.rect.right - g.rect.left, h = g.rect.bottom - g.rect.top;
            if (w <= 0 || h <= 0) continue;
            // A scaled or turned sprite is first built pixel by pixel on a surface the size of its
            // rectangle, then blitted once like an upright one.
            cSurfaceObject seen;
            EXPECT_NE(seen.Create(w, h, redrawtest::Prototype(depth_)), nullptr);
            if (depth_ == 8) seen.SetPalette(app.palette, 0);
            // The key colour has to be set before its pixel value is read back on the next line.
            seen.SetTransparentColour(image.GetTransparentColour());
            const uint32_t clear = seen.GetTransparentPixel();
            const Turn t = TurnOf(g.angle);
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) {
                    int u, v;
                    // g.x - g.rect.left is the hot spot's column inside the rectangle. With x 40
                    // and left 25, column 15 has dX 0 and shows the hot spot's own pixel.
                    const bool in = Seen(i - (g.x - g.rect.left), j - (g.y - g.rect.top), t, g.xScale, g.yScale,
                                         g.hotSpotX, g.hotSpotY, g.width, g.height, &u, &v);
                    // Points outside the image get the key value: a transparent blit leaves the
                    // background there, an opaque one draws the key colour.
                    redrawtest::WriteValue(seen.implementation, i, j,
                                           in ? redrawtest::ReadValue(image.implementation, u, v) : clear);
                }
            // The ink is applied here only, on the finished picture, with the same mode and
            // parameter as in the upright case.
            seen.Blit(&ref, g.rect.left, g.rect.top, mode, s->ink & 0xFFFF, s->inkParameter, 0);
        }
        return redrawtest::Snapshot(ref.implementation);
    }

    // What a failure prints: the sprites whose rectangles hold the pixel, from back to front.
    std::string SpritesAt(int x, int y) {
        std::string out;
        for (Sprite* s = FirstSpriteOfLayer(&window, -1, 0); s; s = s->next) {
            const RECT& r = s->displayed.rect;
            // Right and bottom edges are exclusive. Hidden sprites are listed too; the printed
            // flags tell them apart.
            if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
            char line[200];
            snprintf(line, sizeof line, "\n  flags %#x key %d ink %#x/%u angle %g scale %g,%g rect %ld,%ld,%ld,%ld",
                     s->flags, s->layerKey, s->ink, s->inkParameter, s->displayed.angle, s->displayed.xScale,
                     s->displayed.yScale, static_cast<long>(r.left), static_cast<long>(r.top),
                     static_cast<long>(r.right), static_cast<long>(r.bottom));
            out += line;
        }
        return out;
    }

    // Every pixel that differs from the last presented frame lies in a dirty rectangle.
    void ExpectDirtyCovers(const Pixels& presented, const Pixels& now, int frame, double* changed, double* dirty) {
        const DirtyList* list = Dirty();
        for (int i = 0; i < list->count; ++i) {
            const RECT& r = list->rects[i];
            // Clips to the surface so that only visible area counts: a rectangle from -5 to 10
            // adds a width of 10. Overlapping rectangles are each counted in full.
            const int l = r.left < 0 ? 0 : r.left, t = r.top < 0 ? 0 : r.top;
            const int rr = r.right > now.w ? now.w : r.right, b = r.bottom > now.h ? now.h : r.bottom;
            if (rr > l && b > t) *dirty += static_cast<double>(rr - l) * (b - t);
        }
        for (int y = 0; y < now.h; ++y)
            for (int x = 0; x < now.w; ++x) {
                if (presented.At(x, y) == now.At(x, y)) continue;
                *changed += 1;
                bool covered = false;
                for (int i = 0; i < list->count && !covered; ++i) {
                    const RECT& r = list->rects[i];
                    covered = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                }
                // A fatal failure leaves only this helper, so the caller has to test
                // HasFatalFailure itself.
                ASSERT_TRUE(covered) << "frame " << frame << ": pixel " << x << "," << y << " changed unmarked";
            }
    }

    // Applies random operations, runs a frame, then checks the pixels and the dirty list, over and
    // over. A seed repeats its program within one build; the order in which a call's several pick
    // arguments are evaluated is up to the compiler.
    void RunProgram(int depth, bool ownSaves, int frames, uint32_t seed) {
        const int W = 97, H = 61;
        MakeWindow(depth, W, H, ownSaves ? DISPLAY_FLAG_NO_BACKGROUND : 0, seed);
        std::mt19937 rng(seed);
        // The hot spots lie inside the image, on its first pixel and, for the 9 by 16 image, on
        // its last; the 1 by 1 image is the smallest case.
        const uint32_t images[] = {
            AddRandomImage(13, 7, 6, 3, kClear, 3, rng), AddRandomImage(20, 11, 0, 0, kClear, 4, rng),
            AddRandomImage(9, 16, 8, 15, kClear, 2, rng), AddRandomImage(37, 5, 18, 2, kClear, 5, rng),
            AddRandomImage(1, 1, 0, 0, kClear, 0, rng)};
        const uint32_t inks[][2] = {{SPRITE_INK_TRANSPARENT, 0},
                                    {0, 0},
                                    {SPRITE_INK_TRANSPARENT | INK_SEMITRANSPARENT, 64},
                                    {SPRITE_INK_TRANSPARENT | INK_SEMITRANSPARENT, 128},
                                    {SPRITE_INK_TRANSPARENT | INK_ADD, 0},
                                    {SPRITE_INK_TRANSPARENT | INK_XOR, 0}};
        // Quarter turns take the exact path of TurnOf, the others the float one. 359.9 is nearly
        // upright yet must still be resampled.
        const float angles[] = {0, 90, 180, 270, 30, 12.5f, 359.9f, 200};
        const float scales[] = {1, 2, 0.5f, 1.5f, 0.75f};
        std::vector<Sprite*> live;
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        // Ranges from -20 to size + 19, so -20 to 116 across the width of 97: sprites also start
        // partly or wholly outside the window.
        auto coord = [&](int size) { return pick(size + 40) - 20; };
        Pixels presented = redrawtest::Snapshot(Work());
        double changed = 0, dirty = 0;
        for (int frame = 0; frame < frames; ++frame) {
            // Zero to three operations; a frame with none must still match the reference.
            const int ops = pick(4);
            for (int op = 0; op < ops; ++op) {
                // With no sprite alive, only creation is possible. It is the one case that does
                // not use s, which is null then.
                const int what = live.empty() ? 0 : pick(12);
                Sprite* s = live.empty() ? nullptr : live[static_cast<size_t>(pick(static_cast<int>(live.size())))];
                switch (what) {
                    case 0:
                        if (live.size() < 20) {
                            // Two sprites in three are retained, and one in four gets SPRITE_BACK.
                            const uint32_t flags = (pick(3) ? SPRITE_RETAINED : 0u) | (pick(4) ? 0u : SPRITE_BACK);
                            Sprite* made = CreateSprite(&window, coord(W), coord(H), images[pick(5)], pick(3), pick(4),
                                                        0, flags, 0);
                            ASSERT_NE(made, nullptr);
                            live.push_back(made);
                        }
                        break;
                    case 1:
                        DeleteSprite(&window, s);
                        // The pointer must leave the list too, or a later operation could pick the
                        // deleted sprite.
                        live.erase(std::find(live.begin(), live.end(), s));
                        break;
                    case 2:
                    case 3:
                        // Steps of up to 5 pixels either way start from newState, so several moves
                        // before one frame add up.
                        MoveSprite(&window, s, s->newState.x + pick(11) - 5, s->newState.y + pick(11) - 5, s->newImage);
                        break;
                    case 4:
                        MoveSprite(&window, s, coord(W), coord(H), images[pick(5)]);
                        break;
                    case 5:
                        ScaleSprite(&window, s, scales[pick(5)], scales[pick(5)], 0);
                        break;
                    case 6:
                        RotateSprite(&window, s, angles[pick(8)], 0);
                        break;
                    case 7: {
                        const auto& ink = inks[pick(6)];
                        SetSpriteInk(&window, s, ink[0], ink[1]);
                        break;
                    }
                    case 8:
                        SetSpriteLayer(&window, s, pick(3));
                        break;
                    case 9: {
                        // The swap partner is drawn from the same list, so a sprite may be swapped
                        // with itself.
                        const int order = pick(3);
                        if (order == 0) MoveSpriteToFront(&window, s);
                        if (order == 1) MoveSpriteToBack(&window, s);
                        if (order == 2)
                            SwapSprites(&window, s, live[static_cast<size_t>(pick(static_cast<int>(live.size())))]);
                        break;
                    }
                    case 10:
                        // A pending hide counts as hidden, so a sprite hidden earlier in the same
                        // frame is shown again before the erase pass sees it.
                        ShowSprite(&window, s, (s->flags & (SPRITE_HIDDEN | SPRITE_HIDE_PENDING)) ? 1 : 0);
                        break;
                    case 11:
                        TransformSprite(&window, s, coord(W), coord(H), images[pick(5)], scales[pick(5)],
                                        scales[pick(5)], 0, angles[pick(8)], 0);
                        break;
                }
            }
            Frame();
            const Pixels now = redrawtest::Snapshot(Work());
            const Pixels want = Reference();
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    ASSERT_EQ(now.At(x, y), want.At(x, y))
                        << "depth " << depth << (ownSaves ? " own saves" : " background") << ", frame " << frame
                        << ": pixel " << x << "," << y << "; sprites there:" << SpritesAt(x, y);
            ExpectDirtyCovers(presented, now, frame, &changed, &dirty);
            if (HasFatalFailure()) return;
            // What PresentWindow does to the list.
            ClearDirtyRects(&window);
            // The snapshot moves on together with the emptied list. Rectangles left from older
            // frames could cover a change that the current frame failed to mark.
            presented = now;
        }
        // Reports how much more is marked than changed; 1.00 would mean equal areas. The figure is
        // printed, not tested.
        printf("depth %d, %s: dirty area / changed area %.2f over %d frames\n", depth,
               ownSaves ? "own saves" : "background surface", changed > 0 ? dirty / changed : 0.0, frames);
    }
};

struct Program {
    int depth;
    bool ownSaves;
};
// FrameCycle already is a test fixture, so only the parameter interface is added to it.
class FrameCycleProgram : public FrameCycle, public ::testing::WithParamInterface<Program> {};

TEST_P(FrameCycleProgram, FramesEqualTheCompositionAndTheDirtyListCoversTheChanges) {
    // Each combination gets its own seed: depth 8 gives 1016 and 1017, depth 16 gives 1032 and
    // 1033, depth 32 gives 1064 and 1065.
    RunProgram(GetParam().depth, GetParam().ownSaves, 1500, 1000u + GetParam().depth * 2u + GetParam().ownSaves);
}

INSTANTIATE_TEST_SUITE_P(DepthsAndStores, FrameCycleProgram,
                         ::testing::Values(Program{8, false}, Program{8, true}, Program{16, false}, Program{16, true},
                                           Program{32, false}, Program{32, true}),
                         [](const ::testing::TestParamInfo<Program>& info) {
                             // Test names must be unique and free of punctuation, as in
                             // 8Background or 16OwnSaves.
                             return std::to_string(info.param.depth) +
                                    (info.param.ownSaves ? "OwnSaves" : "Background");
                         });

// A sprite that changes its size, angle, scale, ink and image frame after frame (smaller after
// larger too) draws from a cache surface it keeps; each frame must still equal the composition,
// and its cache must hold the very bytes of a fresh one, which a hidden twin, made anew each
// frame in the same state, has.
class TransformCacheReuse : public FrameCycle, public ::testing::WithParamInterface<int> {
protected:
    // An image whose 32-bit pixels carry a non-zero fourth byte, which the cache's key pixels
    // must not inherit.
    uint32_t AddMarkedImage(int w, int h, int hx, int hy, std::mt19937& rng) {
        const uint32_t clear = TransparentValue(kClear);
        const int bytes = depth_ == 8 ? 1 : depth_ == 16 ? 2 : 4;
        // Rows at 8 bits are padded to an even length, so a width of 13 would take 14 bytes.
        const int pitch = depth_ == 8 ? (w + 1) & ~1 : w * bytes;
        std::vector<uint8_t> data(static_cast<size_t>(pitch) * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t v = static_cast<uint32_t>(rng()) & redrawtest::ValueMask(depth_);
                // Every fifth pixel along a row is the key, shifted by one per row, so each image
                // surely has see-through pixels.
                if (v == clear || (x + y) % 5 == 0) v = clear;
                // Set after the key test, so key pixels carry the extra byte as well.
                if (bytes == 4) v |= 0xA5000000u;
                memcpy(&data[static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * bytes], &v,
                       static_cast<size_t>(bytes));
            }
        const int handle =
            AddImage(&app, w, h, hx, hy, 0, 0, kClear, redrawtest::CodeOfDepth(depth_), data.data(), nullptr);
        EXPECT_GT(handle, 0);
        return static_cast<uint32_t>(handle);
    }
};

TEST_P(TransformCacheReuse, FramesAndCachesEqualFreshOnes) {
    const int W = 97, H = 61;
    MakeWindow(GetParam(), W, H, 0, 77);
    std::mt19937 rng(78);
    const uint32_t images[] = {AddRandomImage(13, 7, 6, 3, kClear, 3, rng), AddRandomImage(37, 5, 18, 2, kClear, 4, rng),
                               AddMarkedImage(20, 11, 4, 9, rng)};
    struct Step {
        int image;
        float sx, sy, angle;
        uint32_t ink, parameter;
    };
    // The order matters: kept goes through all steps with one sprite, so each step meets the cache
    // the earlier ones left behind.
    const Step steps[] = {
        {0, 2, 2, 30, SPRITE_INK_TRANSPARENT, 0},
        {0, 1.5f, 1.5f, 45, SPRITE_INK_TRANSPARENT, 0},  // smaller after larger
        {0, 0.5f, 0.75f, 200, SPRITE_INK_TRANSPARENT, 0},
        {1, 2, 1, 12.5f, SPRITE_INK_TRANSPARENT | INK_SEMITRANSPARENT, 64},
        {1, 1, 1, 90, SPRITE_INK_TRANSPARENT, 0},
        {2, 1.25f, 1.25f, 359.9f, SPRITE_INK_TRANSPARENT | INK_ADD, 0},
        {2, 2, 2, 0, SPRITE_INK_TRANSPARENT, 0},
        {2, 1.5f, 0.5f, 10, SPRITE_INK_TRANSPARENT, 0},
        {0, 1, 1, 0, SPRITE_INK_TRANSPARENT, 0},  // upright: no cache
        {0, 1.5f, 2, 77, SPRITE_INK_TRANSPARENT, 0},
        {2, 0.5f, 0.5f, 180, 0, 0},
        {2, 3, 3, 33, SPRITE_INK_TRANSPARENT | INK_XOR, 0},  // larger than any before
        {1, 0.75f, 1.5f, 300, SPRITE_INK_TRANSPARENT, 0},
    };
    Sprite* kept = CreateSprite(&window, 40, 30, images[0], 0, 0, 0, SPRITE_RETAINED, 0);
    ASSERT_NE(kept, nullptr);
    Frame();
    int reused = 0;
    // The cache's pixel block at the last step that had one. It is only compared, never read
    // through.
    const uint8_t* lastBlock = nullptr;
    for (size_t k = 0; k < std::size(steps); ++k) {
        const Step& step = steps[k];
        Sprite* twin = CreateSprite(&window, 40, 30, images[step.image], 0, 0, 0, SPRITE_RETAINED, 0);
        ASSERT_NE(twin, nullptr);
        // Hidden before its first frame, the twin stays out of both the work surface and the
        // reference.
        ShowSprite(&window, twin, 0);
        for (Sprite* s : {kept, twin}) {
            // Both sprites get the same calls with the same values, so any difference between
            // their caches comes from reuse.
            TransformSprite(&window, s, 40 + static_cast<int>(k % 3), 30 - static_cast<int>(k % 2),
                            images[step.image], step.sx, step.sy, 0, step.angle, 0);
            SetSpriteInk(&window, s, step.ink, step.parameter);
        }
        Frame();
        SCOPED_TRACE("depth " + std::to_string(GetParam()) + ", step " + std::to_string(k));
        const Pixels now = redrawtest::Snapshot(Work());
        const Pixels want = Reference();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) ASSERT_EQ(now.At(x, y), want.At(x, y)) << "pixel " << x << "," << y;
        cSurfaceImplementation* cache = kept->transformCache;
        cSurfaceImplementation* fresh = twin->transformCache;
        ASSERT_EQ(cache == nullptr, fresh == nullptr);
        if (cache) {
            ASSERT_EQ(cache->width, fresh->width);
            ASSERT_EQ(cache->height, fresh->height);
            ASSERT_EQ(cache->transparentPixel, fresh->transparentPixel);
            // Compares only the bytes of real pixels. The two surfaces may have different row
            // steps, so each row is found with its own surface's step.
            const size_t rowBytes = static_cast<size_t>(cache->width) * static_cast<size_t>(cache->bytesPerPixel);
            for (int y = 0; y < cache->height; ++y)
                ASSERT_EQ(memcmp(cache->firstRow + static_cast<ptrdiff_t>(y) * cache->rowStep,
                                 fresh->firstRow + static_cast<ptrdiff_t>(y) * fresh->rowStep, rowBytes),
                          0)
                    << "cache row " << y;
            // An unchanged block address counts as one reuse. The first step cannot count, since
            // lastBlock is still null.
            reused += cache->pixelBase == lastBlock;
            lastBlock = cache->pixelBase;
        }
        // Deleting the twin here makes the next step build its cache from nothing.
        DeleteSprite(&window, twin);
        ClearDirtyRects(&window);
    }
    // The test means something only if surfaces were in fact kept.
    EXPECT_GE(reused, 4);
}

INSTANTIATE_TEST_SUITE_P(Depths, TransformCacheReuse, ::testing::Values(8, 16, 32),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

}  // namespace
