// The collision planes as a plain array of pixels, one byte each, with every operation written
// pixel by pixel; and a window with a work area, an application and a sprite pool to make real
// planes in. The tests run the same calls on both and compare every pixel.
#pragma once

#include <gtest/gtest.h>
#include <stdint.h>

#include <random>
#include <vector>

#include "masks/mask_fixtures.h"
#include "orvane.h"
#include "sprites/sprite_fixture.h"

namespace planetest {

using masktest::Mask;

// Rounds down to a multiple of 16, also below zero.
inline int64_t Down16(int64_t v) { return v & ~int64_t{15}; }

struct Model {
    // Bounds and clip in window coordinates plus the origin, inclusive.
    int64_t left = 0, top = 0, right = -1, bottom = -1;
    int64_t clipLeft = 0, clipTop = 0, clipRight = -1, clipBottom = -1;
    int64_t originX = 0, originY = 0;
    bool obstacle = false, platform = false;
    std::vector<uint8_t> pixels[2];  // obstacle, platform (the platform one unused when shared)

    int Width() const { return static_cast<int>(right - left + 1); }
    int Rows() const { return static_cast<int>(bottom - top + 1); }
    bool Has(int which) const { return which == 1 ? (platform || obstacle) : obstacle; }
    // The pixels of plane `which` (0 obstacle, 1 platform); the obstacle plane stands in for a
    // platform plane that was not made.
    std::vector<uint8_t>& Plane(int which) { return pixels[which == 1 && platform ? 1 : 0]; }
    uint8_t Get(int which, int i, int j) { return Plane(which)[static_cast<size_t>(j) * Width() + i]; }

    void Make(int64_t l, int64_t t, int64_t r, int64_t b, int planes) {
        left = l, top = t, right = r, bottom = b;
        clipLeft = l, clipTop = t, clipRight = r, clipBottom = b;
        originX = originY = 0;
        obstacle = planes & 1;
        platform = planes & 2;
        for (auto& p : pixels) p.assign(static_cast<size_t>(Width()) * (Rows() > 0 ? Rows() : 0), 0);
    }
    // CreatePlanes over a W x H work area.
    void MakeForWindow(int W, int H, int mx, int my, int planes) {
        Make(-Down16(mx + 15), -my, Down16(W + mx + 31) - 1, H + my - 1, planes);
    }
    void MakeForRect(int W, int H, int l, int t, int r, int b, int planes) {
        Make(l >= 0 ? Down16(l + 15) : Down16(l - 15), t, Down16(std::max(r, W) + 15) - 1, std::max(b, H) - 1, planes);
    }
    void SetClip(const RECT* c) {
        if (!c) {
            clipLeft = left, clipTop = top, clipRight = right, clipBottom = bottom;
            return;
        }
        clipLeft = std::max<int64_t>(c->left, left), clipTop = std::max<int64_t>(c->top, top);
        clipRight = std::min<int64_t>(c->right, right), clipBottom = std::min<int64_t>(c->bottom, bottom);
    }
    bool InClip(int64_t X, int64_t Y) const {
        return X >= clipLeft && X <= clipRight && Y >= clipTop && Y <= clipBottom;
    }
    // Calls f(plane pixels, value) for each plane a write with `planes` and `values` reaches:
    // one plane standing for both is written once, with the obstacle value when that is selected.
    template <class F>
    void ForWrites(int planes, int values, F f) {
        const bool obstacleWritten = obstacle && (planes & 1);
        if (obstacleWritten) f(pixels[0], (values & 1) != 0);
        if (!(planes & 2)) return;
        if (platform)
            f(pixels[1], (values & 2) != 0);
        else if (obstacle && !obstacleWritten)
            f(pixels[0], (values & 2) != 0);
    }
    void Put(std::vector<uint8_t>& p, int64_t X, int64_t Y, bool on) {
        p[static_cast<size_t>(Y - top) * Width() + (X - left)] = on;
    }

    void Clear(int values) {
        ForWrites(3, values, [&](std::vector<uint8_t>& p, bool on) { std::fill(p.begin(), p.end(), on); });
    }
    bool Fill(int l, int t, int r, int b, int values) {
        bool any = false;
        ForWrites(3, values, [&](std::vector<uint8_t>& p, bool on) {
            for (int64_t Y = int64_t{t} + originY; Y <= int64_t{b} + originY; ++Y)
                for (int64_t X = int64_t{l} + originX; X <= int64_t{r} + originX; ++X)
                    if (InClip(X, Y)) Put(p, X, Y, on), any = true;
        });
        return any;
    }
    void Stamp(const Mask& m, int x, int y, int planes, int values) {
        ForWrites(planes, values, [&](std::vector<uint8_t>& p, bool on) {
            for (int v = 0; v < m.h(); ++v)
                for (int u = 0; u < m.w(); ++u) {
                    int64_t X = int64_t{x} + originX + u, Y = int64_t{y} + originY + v;
                    if (m.Get(u, v) && InClip(X, Y)) Put(p, X, Y, on);
                }
        });
    }
    void StampEdge(const Mask& m, int x, int y) {
        if (!Has(1)) return;
        std::vector<uint8_t>& p = Plane(1);
        int64_t lastColumn = clipRight;
        if (clipRight - left <= 120) lastColumn = std::min(clipRight + 16, right);
        for (int u = 0; u < m.w(); ++u) {
            int64_t X = int64_t{x} + originX + u;
            if (X < clipLeft || X > lastColumn) continue;
            int first = 0;
            while (first < m.h() && !m.Get(u, first)) ++first;
            for (int v = first; v < first + 6 && v < m.h(); ++v) {
                int64_t Y = int64_t{y} + originY + v;
                if (Y < clipTop) continue;
                if (Y > clipBottom) break;
                Put(p, X, Y, m.Get(u, v));
            }
        }
    }
    // The shift ScrollPlanes makes, with the new origin; false when nothing moves.
    bool Scroll(int dx, int dy, int64_t* columnsOut = nullptr) {
        int64_t s = originX - dx;
        int64_t c = s >= 0 ? s / 8 : -((-s + 7) / 8);
        originX = s - 8 * c;
        if (columnsOut) *columnsOut = c;
        if (c == 0 && dy == 0) return false;
        for (int k = 0; k < 2; ++k) {
            if (!(k == 0 ? obstacle : platform)) continue;
            std::vector<uint8_t> old = pixels[k];
            for (int j = 0; j < Rows(); ++j)
                for (int i = 0; i < Width(); ++i) {
                    int64_t si = i + 8 * c, sj = int64_t{j} - dy;
                    if (si >= 0 && si < Width() && sj >= 0 && sj < Rows())
                        pixels[k][static_cast<size_t>(j) * Width() + i] = old[static_cast<size_t>(sj) * Width() + si];
                }
        }
        return true;
    }
    // The plane as a mask, for the per-pixel sprite references.
    Mask AsMask(int which) {
        Mask m(Width(), Rows() > 0 ? Rows() : 0);
        for (int j = 0; j < Rows(); ++j)
            for (int i = 0; i < Width(); ++i)
                if (Get(which, i, j)) m.Set(i, j);
        return m;
    }
};

// The pixel (i, j) of a window's plane read from its buffer.
inline int RealPixel(const WindowContext& w, int offset, int i, int j) {
    return (w.planeBuffer[offset + j * w.planeStride + (i >> 3)] >> (i & 7)) & 1;
}

// The window's plane fields and every pixel of its planes against the model.
inline void ExpectSame(const WindowContext& w, Model& m) {
    ASSERT_EQ(+w.planeLeft, m.left);
    ASSERT_EQ(+w.planeTop, m.top);
    ASSERT_EQ(+w.planeRight, m.right);
    ASSERT_EQ(+w.planeBottom, m.bottom);
    ASSERT_EQ(+w.planeStride, m.Width() / 8);
    ASSERT_EQ(+w.planeSize, m.Width() / 8 * m.Rows());
    ASSERT_EQ(+w.planeClipLeft, m.clipLeft);
    ASSERT_EQ(+w.planeClipTop, m.clipTop);
    ASSERT_EQ(+w.planeClipRight, m.clipRight);
    ASSERT_EQ(+w.planeClipBottom, m.clipBottom);
    ASSERT_EQ(+w.planeOriginX, m.originX);
    ASSERT_EQ(+w.planeOriginY, m.originY);
    ASSERT_EQ(+w.obstacleOffset, m.obstacle ? 0 : -1);
    ASSERT_EQ(+w.platformOffset, m.platform ? (m.obstacle ? +w.planeSize : 0) : (m.obstacle ? 0 : -1));
    for (int which = 0; which < 2; ++which) {
        const int offset = which ? w.platformOffset : w.obstacleOffset;
        if (offset < 0) continue;
        for (int j = 0; j < m.Rows(); ++j)
            for (int i = 0; i < m.Width(); ++i)
                if (RealPixel(w, offset, i, j) != m.Get(which, i, j)) {
                    FAIL() << (which ? "platform" : "obstacle") << " plane pixel " << i << "," << j << " is "
                           << RealPixel(w, offset, i, j) << ", the model has " << int{m.Get(which, i, j)};
                }
    }
}

// A random mask with its hot spot somewhere inside or near it.
inline Mask RandomMask(std::mt19937& rng, int maxW, int maxH, double density) {
    const int w = 1 + static_cast<int>(rng() % maxW), h = 1 + static_cast<int>(rng() % maxH);
    Mask m(w, h, static_cast<int>(rng() % (w + 2)) - 1, static_cast<int>(rng() % (h + 2)) - 1);
    m.Fill(rng, density);
    return m;
}

// A window of the test's own (work area kWorkWidth x kWorkHeight) with an application and a sprite
// pool; the planes are freed at the end.
class PlaneWindow : public spritetest::SpriteWindow {
protected:
    static constexpr int kWorkWidth = 100, kWorkHeight = 60;
    void SetUp() override {
        SpriteWindow::SetUp();
        window.workWidth = kWorkWidth;
        window.workHeight = kWorkHeight;
        window.obstacleOffset = window.platformOffset = -1;
    }
    void TearDown() override {
        FreePlanes(&window);
        EXPECT_EQ(+window.planeBuffer, nullptr);
        // The masks the bank built for the images.
        BankFreeTable(&app, 2);
        BankFreeTable(&app, 3);
        SpriteWindow::TearDown();
    }
    // Makes planes (over the window with margins 7, 5 unless asked otherwise) on both sides.
    void Make(int planes, int mx = 7, int my = 5) {
        ASSERT_EQ(CreatePlanes(&window, mx, my, planes), 1);
        model.MakeForWindow(kWorkWidth, kWorkHeight, mx, my, planes);
    }
    Model model;
};

}  // namespace planetest
