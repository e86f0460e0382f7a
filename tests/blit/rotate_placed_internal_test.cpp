// The placed turn against the mapping the collision masks use, applied pixel by pixel as the
// reference: every destination pixel (i, j) takes source pixel SeenPixel(i - placeX, j - placeY)
// where that lies inside the source and keeps its byte otherwise. Random angles (quarter turns,
// a hair beside them, negative, past 360), scales (tiny, huge, negative, mixed signs), hot spots
// and placements (far outside, near the int limits), sizes from one pixel to a few hundred, every
// depth, alpha planes, rows stored bottom-up, at every processor level.
#include <gtest/gtest.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <random>
#include <vector>

#include "blit/kernels/kernel_levels.h"
#include "blit/rotate_placed.h"
#include "blit/rotate_test_images.h"
#include "blit/rotation_geometry.h"

namespace {

using rotate_test::BytesOf;
using rotate_test::Raw;

// The bytes of a surface's rows (or of its alpha plane), top row first.
std::vector<uint8_t> RowsOf(const uint8_t* first, int rowStep, int rowBytes, int h) {
    std::vector<uint8_t> out(static_cast<size_t>(rowBytes) * h);
    for (int y = 0; y < h; ++y) memcpy(&out[static_cast<size_t>(y) * rowBytes], first + y * rowStep, rowBytes);
    return out;
}

// What the destination's rows must hold after the turn: `before`, with every pixel that the
// masks' mapping places on the source replaced. Returns how many pixels it replaced.
int Expected(const std::vector<uint8_t>& sourceRows, int sw, int sh, std::vector<uint8_t>& rows, int dw, int dh,
             int bytes, const orv::PlacedTurn& p) {
    const orv::Turn t = orv::TurnOf(p.angle);
    int shown = 0;
    for (int j = 0; j < dh; ++j)
        for (int i = 0; i < dw; ++i) {
            int u, v;
            if (!orv::SeenPixel(static_cast<double>(int64_t{i} - p.placeX), static_cast<double>(int64_t{j} - p.placeY),
                                t, p.scaleX, p.scaleY, p.hotX, p.hotY, sw, sh, &u, &v))
                continue;
            memcpy(&rows[(static_cast<size_t>(j) * dw + i) * bytes],
                   &sourceRows[(static_cast<size_t>(v) * sw + u) * bytes], bytes);
            ++shown;
        }
    return shown;
}

// Turns the surface's rows upside down in place and makes it address them bottom-up (row 0 at
// the end of the buffer), as a DIB does; a second call undoes it.
void FlipStorage(Raw& r) {
    cSurfaceImplementation* s = r.s.implementation;
    const int bytes = s->width * BytesOf(r.depth);
    std::vector<uint8_t> rows = RowsOf(s->firstRow, s->rowStep, bytes, s->height);
    s->firstRow += static_cast<intptr_t>(s->height - 1) * s->rowStep;
    s->rowStep = -s->rowStep;
    for (int y = 0; y < s->height; ++y)
        memcpy(s->firstRow + y * s->rowStep, &rows[static_cast<size_t>(y) * bytes], bytes);
}

struct Case {
    int depth;
    int sw, sh, dw, dh;
    orv::PlacedTurn turn;
    bool alpha, destinationAlpha, bottomUp;
};

// Values drawn from tables of the awkward ones and from ranges.
class Cases {
public:
    explicit Cases(uint32_t seed) : rng_(seed) {}

    Case Next(int depth) {
        Case c = {};
        c.depth = depth;
        const int sizes[] = {1, 1, 2, 3, 7, 8, 9, 13, 32, 37, 64, 150, 300};
        c.sw = Pick(sizes), c.sh = Pick(sizes);
        if (int64_t{c.sw} * c.sh > 20000) c.sh = 20000 / c.sw;
        orv::PlacedTurn& p = c.turn;
        p.angle = Angle();
        p.scaleX = Scale();
        p.scaleY = Chance(3) ? p.scaleX : Scale();
        const int hots[] = {0, 0, c.sw / 2, c.sw - 1, c.sw, -1, -40, c.sw + 25, INT_MIN, INT_MAX, INT_MIN + 1, 1 << 30};
        const int hotsY[] = {0,   0,         c.sh / 2, c.sh - 1, c.sh,        -1,
                             -40, c.sh + 25, INT_MIN,  INT_MAX,  INT_MIN + 1, 1 << 30};
        p.hotX = Chance(2) ? Range(0, c.sw - 1) : Pick(hots);
        p.hotY = Chance(2) ? Range(0, c.sh - 1) : Pick(hotsY);
        if (Chance(2)) {
            // Most of the time the sprites' own arrangement: the destination is the turned and
            // scaled box, the hot spot placed where the box puts it.
            RECT box = {0, 0, orv::ScaledSize(c.sw, p.scaleX), orv::ScaledSize(c.sh, p.scaleY)};
            POINT hot = {orv::ScaledSize(p.hotX, p.scaleX), orv::ScaledSize(p.hotY, p.scaleY)};
            orv::RotateRectInPlace(&box, &hot, nullptr, p.angle);
            c.dw = Bounded(box.right), c.dh = Bounded(box.bottom);
            p.placeX = hot.x, p.placeY = hot.y;
        } else {
            const int dsizes[] = {1, 2, 5, 9, 16, 37, 61, 120, 200};
            c.dw = Pick(dsizes), c.dh = Pick(dsizes);
            const int places[] = {0, -1, c.dw, c.dw / 2, -300, c.dw + 300, INT_MIN, INT_MAX, 1 << 30, -(1 << 30)};
            const int placesY[] = {0, -1, c.dh, c.dh / 2, -300, c.dh + 300, INT_MIN, INT_MAX, 1 << 30, -(1 << 30)};
            p.placeX = Chance(2) ? Range(-c.dw, 2 * c.dw) : Pick(places);
            p.placeY = Chance(2) ? Range(-c.dh, 2 * c.dh) : Pick(placesY);
        }
        c.alpha = Chance(4);
        c.destinationAlpha = c.alpha && !Chance(4);
        c.bottomUp = Chance(4);
        return c;
    }

private:
    float Angle() {
        const float exact[] = {0,
                               90,
                               180,
                               270,
                               360,
                               -90,
                               -270,
                               450,
                               720,
                               -720,
                               89.9999f,
                               90.0001f,
                               179.9999f,
                               270.0001f,
                               359.9f,
                               0.0001f,
                               -0.0001f,
                               45,
                               30,
                               -30,
                               1e6f,
                               -12345.6f,
                               nextafterf(90, 0),
                               nextafterf(90, 180),
                               nextafterf(-180, 0),
                               89.99f};
        if (Chance(2)) return Pick(exact);
        if (Chance(3)) return static_cast<float>(90 * Range(-8, 8)) + Uniform(-1e-3f, 1e-3f);
        return Uniform(-1000, 1000);
    }
    float Scale() {
        // Powers of two among them: their quotients are taken as products.
        const float exact[] = {1,     1,      -1, 1.25f, 0.5f, 2,     -0.25f, 4,     0x1p-20f,   0x1p20f,    1e-3f,
                               1e-6f, 1e-30f, 3,  1e3f,  1e6f, 1e30f, -0.75f, -2.5f, 1.0000001f, 0.9999999f, 1e-45f};
        if (Chance(2)) return Pick(exact);
        const float s = Uniform(0.05f, 4);
        return Chance(4) ? -s : s;
    }
    // Destinations stay at most a few hundred pixels a side, so that huge scales stay cheap.
    static int Bounded(int size) { return size < 1 ? 1 : size > 300 ? 300 : size; }

    template <class T, size_t N>
    T Pick(const T (&values)[N]) {
        return values[rng_() % N];
    }
    bool Chance(int oneIn) { return rng_() % static_cast<unsigned>(oneIn) == 0; }
    int Range(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng_); }

    std::mt19937 rng_;
};

std::string Describe(const Case& c) {
    const orv::PlacedTurn& p = c.turn;
    char text[256];
    snprintf(text, sizeof text, "%d bits, %dx%d into %dx%d, angle %.9g, scale %.9g,%.9g, hot %d,%d, placed %d,%d%s%s",
             c.depth, c.sw, c.sh, c.dw, c.dh, static_cast<double>(p.angle), static_cast<double>(p.scaleX),
             static_cast<double>(p.scaleY), p.hotX, p.hotY, p.placeX, p.placeY, c.alpha ? ", alpha" : "",
             c.bottomUp ? ", bottom-up" : "");
    return text;
}

// Runs one case at one level and compares every byte of the colour rows and of the alpha plane.
void Check(const Case& c, std::mt19937& rng, int* shownTotal) {
    const int bytes = BytesOf(c.depth);
    Raw src(c.depth, c.sw, c.sh), dst(c.depth, c.dw, c.dh);
    src.Randomise(rng);
    dst.Randomise(rng);
    if (c.alpha) src.RandomAlpha(rng);
    if (c.destinationAlpha) dst.RandomAlpha(rng);
    const std::vector<uint8_t> sourceRows = RowsOf(src->firstRow, src->rowStep, c.sw * bytes, c.sh);
    std::vector<uint8_t> want = RowsOf(dst->firstRow, dst->rowStep, c.dw * bytes, c.dh);
    *shownTotal += Expected(sourceRows, c.sw, c.sh, want, c.dw, c.dh, bytes, c.turn);
    std::vector<uint8_t> wantAlpha, sourceAlpha;
    if (c.alpha) {
        sourceAlpha = RowsOf(src->alphaFirstRow, src->alphaRowStep, c.sw, c.sh);
        if (c.destinationAlpha) {
            wantAlpha = RowsOf(dst->alphaFirstRow, dst->alphaRowStep, c.dw, c.dh);
            Expected(sourceAlpha, c.sw, c.sh, wantAlpha, c.dw, c.dh, 1, c.turn);
        }
    }
    if (c.bottomUp) FlipStorage(src), FlipStorage(dst);
    ASSERT_TRUE(orv::RotatePlaced(src.s.implementation, dst.s.implementation, c.turn));
    if (c.bottomUp) FlipStorage(src), FlipStorage(dst);

    const std::vector<uint8_t> got = RowsOf(dst->firstRow, dst->rowStep, c.dw * bytes, c.dh);
    for (int j = 0; j < c.dh; ++j)
        for (int i = 0; i < c.dw; ++i) {
            const size_t at = (static_cast<size_t>(j) * c.dw + i) * bytes;
            ASSERT_EQ(memcmp(&got[at], &want[at], bytes), 0) << "pixel " << i << "," << j;
        }
    if (!c.alpha) return;
    ASSERT_NE(dst->alphaBase, nullptr);
    const std::vector<uint8_t> gotAlpha = RowsOf(dst->alphaFirstRow, dst->alphaRowStep, c.dw, c.dh);
    if (c.destinationAlpha) {
        for (size_t k = 0; k < gotAlpha.size(); ++k)
            ASSERT_EQ(gotAlpha[k], wantAlpha[k]) << "alpha " << k % c.dw << "," << k / c.dw;
        return;
    }
    // A new plane: the shown pixels carry the source's alpha.
    const orv::Turn t = orv::TurnOf(c.turn.angle);
    const orv::PlacedTurn& p = c.turn;
    for (int j = 0; j < c.dh; ++j)
        for (int i = 0; i < c.dw; ++i) {
            int u, v;
            if (orv::SeenPixel(static_cast<double>(int64_t{i} - p.placeX), static_cast<double>(int64_t{j} - p.placeY),
                               t, p.scaleX, p.scaleY, p.hotX, p.hotY, c.sw, c.sh, &u, &v)) {
                ASSERT_EQ(gotAlpha[static_cast<size_t>(j) * c.dw + i], sourceAlpha[static_cast<size_t>(v) * c.sw + u])
                    << "alpha " << i << "," << j;
            }
        }
}

class RotatePlaced : public klevels::LevelTest {};
// One depth a test, so that the depths run side by side.
class RotatePlacedAtDepth : public klevels::LevelTest, public testing::WithParamInterface<int> {};

TEST_P(RotatePlacedAtDepth, EveryPixelIsTheMasksMappingAtEveryLevel) {
    const int depth = GetParam();
    for (klevels::KernelLevel level : klevels::Levels()) {
        orv::kernels::LimitKernelLevel(level);
        SCOPED_TRACE(klevels::kLevelNames[level]);
        // The same cases at every level.
        Cases cases(1000u + static_cast<uint32_t>(depth));
        std::mt19937 rng(7u * static_cast<uint32_t>(depth));
        int shown = 0;
        for (int n = 0; n < 400; ++n) {
            const Case c = cases.Next(depth);
            SCOPED_TRACE(Describe(c));
            Check(c, rng, &shown);
            if (HasFatalFailure()) return;
        }
        // The cases must draw plenty, or they test nothing.
        EXPECT_GT(shown, 200000);
    }
}
INSTANTIATE_TEST_SUITE_P(Depths, RotatePlacedAtDepth, testing::ValuesIn(rotate_test::kDepths));

// A sprite-sized image at every whole degree and a few scales: the common case, where most of
// every row shows the image, compared whole at every level.
TEST_F(RotatePlaced, SpriteSizedImagesAtEveryDegree) {
    std::mt19937 rng(99);
    for (klevels::KernelLevel level : klevels::Levels()) {
        orv::kernels::LimitKernelLevel(level);
        SCOPED_TRACE(klevels::kLevelNames[level]);
        for (float scale : {1.0f, 1.25f, 0.6f, -1.5f, 2.0f, -0.5f})
            for (int degrees = -360; degrees <= 360; degrees += 7) {
                Case c = {32,   32,   32,   0, 0, {16, 16, scale, scale, static_cast<float>(degrees), 0, 0},
                          true, true, false};
                const float size = fabsf(scale);  // a negative scale mirrors the image about its hot spot
                RECT box = {0, 0, orv::ScaledSize(32, size), orv::ScaledSize(32, size)};
                POINT hot = {orv::ScaledSize(16, size), orv::ScaledSize(16, size)};
                orv::RotateRectInPlace(&box, &hot, nullptr, c.turn.angle);
                c.dw = box.right < 1 ? 1 : box.right, c.dh = box.bottom < 1 ? 1 : box.bottom;
                c.turn.placeX = hot.x, c.turn.placeY = hot.y;
                SCOPED_TRACE(Describe(c));
                int shown = 0;
                Check(c, rng, &shown);
                if (HasFatalFailure()) return;
                EXPECT_GT(shown, 0);
            }
    }
}

// A turn of a surface into itself: each pixel reads the source as the pixels before it left it,
// as the per-pixel mapping did, at every level.
TEST_F(RotatePlaced, InPlaceEachPixelReadsWhatThePixelsBeforeItLeft) {
    struct Turn {
        float angle, scale;
    } turns[] = {{0, 1}, {33, 1}, {33, 1.25f}, {90, 1}, {180, 0.5f}, {-45, -1}, {359.9f, 2}};
    std::mt19937 rng(17);
    for (klevels::KernelLevel level : klevels::Levels()) {
        orv::kernels::LimitKernelLevel(level);
        SCOPED_TRACE(klevels::kLevelNames[level]);
        for (int depth : rotate_test::kDepths)
            for (Turn turn : turns) {
                const int w = 37, h = 23, bytes = BytesOf(depth);
                const orv::PlacedTurn p = {w / 2, h / 2, turn.scale, turn.scale, turn.angle, w / 2 + 3, h / 2 - 2};
                Raw r(depth, w, h);
                r.Randomise(rng);
                r.RandomAlpha(rng);
                SCOPED_TRACE(testing::Message() << depth << " bits, angle " << turn.angle << ", scale " << turn.scale);
                // The mapping applied pixel by pixel to the rows themselves.
                std::vector<uint8_t> want = RowsOf(r->firstRow, r->rowStep, w * bytes, h);
                std::vector<uint8_t> wantAlpha = RowsOf(r->alphaFirstRow, r->alphaRowStep, w, h);
                const orv::Turn t = orv::TurnOf(p.angle);
                for (int j = 0; j < h; ++j)
                    for (int i = 0; i < w; ++i) {
                        int u, v;
                        if (!orv::SeenPixel(i - p.placeX, j - p.placeY, t, p.scaleX, p.scaleY, p.hotX, p.hotY, w, h, &u,
                                            &v))
                            continue;
                        memmove(&want[(static_cast<size_t>(j) * w + i) * bytes],
                                &want[(static_cast<size_t>(v) * w + u) * bytes], bytes);
                        wantAlpha[static_cast<size_t>(j) * w + i] = wantAlpha[static_cast<size_t>(v) * w + u];
                    }
                ASSERT_TRUE(orv::RotatePlaced(r.s.implementation, r.s.implementation, p));
                ASSERT_EQ(RowsOf(r->firstRow, r->rowStep, w * bytes, h), want);
                ASSERT_EQ(RowsOf(r->alphaFirstRow, r->alphaRowStep, w, h), wantAlpha);
            }
    }
}

}  // namespace
