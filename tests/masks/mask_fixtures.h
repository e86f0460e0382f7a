// Masks built by hand for the collision tests, and the straightforward per-pixel answers that the
// library's tests must agree with.
#pragma once

#include <math.h>

#include <random>
#include <vector>

#include "orvane/masks.h"

namespace masktest {

// A CollisionMask block with its bits, set pixel by pixel.
class Mask {
public:
    Mask(int w, int h, int hx = 0, int hy = 0) : w_(w), h_(h), stride_(((w + 15) >> 4) * 2) {
        block_.assign(COLLISION_MASK_HEADER_SIZE + static_cast<size_t>(stride_) * h, 0);
        CollisionMask* m = header();
        m->bitsOffset = COLLISION_MASK_HEADER_SIZE;
        m->width = w;
        m->height = h;
        m->stride = stride_;
        m->hotSpotX = hx;
        m->hotSpotY = hy;
    }
    CollisionMask* header() { return reinterpret_cast<CollisionMask*>(block_.data()); }
    const CollisionMask* header() const { return reinterpret_cast<const CollisionMask*>(block_.data()); }
    const uint8_t* bits() const { return block_.data() + COLLISION_MASK_HEADER_SIZE; }
    int w() const { return w_; }
    int h() const { return h_; }
    int hx() const { return header()->hotSpotX; }
    int hy() const { return header()->hotSpotY; }
    void Set(int x, int y, bool on = true) {
        uint8_t& b = block_[COLLISION_MASK_HEADER_SIZE + y * stride_ + (x >> 3)];
        b = on ? (b | (1 << (x & 7))) : (b & ~(1 << (x & 7)));
    }
    bool Get(int x, int y) const {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return false;
        return (bits()[y * stride_ + (x >> 3)] >> (x & 7)) & 1;
    }
    // Every pixel set with the given chance.
    void Fill(std::mt19937& rng, double density) {
        std::bernoulli_distribution on(density);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) Set(x, y, on(rng));
    }
    void FillAll() {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) Set(x, y);
    }

private:
    int w_, h_, stride_;
    std::vector<uint8_t> block_;
};

// The sine and cosine of an angle in degrees: exact at whole quarter turns, otherwise through
// the library's constant 3.141592653589, kept to 32-bit precision.
inline void CosSin(float angle, double* c, double* s) {
    double q = fmod(static_cast<double>(angle), 360.0);
    if (q < 0) q += 360;
    const double exact[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int k = 0; k < 4; ++k) {
        if (q == 90.0 * k) {
            *c = exact[k][0];
            *s = exact[k][1];
            return;
        }
    }
    double r = angle * 3.141592653589 / 180.0;
    *c = static_cast<float>(cos(r));
    *s = static_cast<float>(sin(r));
}

// The pixel of a placed image that (dX, dY), taken from where its hot spot lies, shows.
inline bool Seen(double dX, double dY, double c, double s, double sx, double sy, int hx, int hy, int w, int h, int* u,
                 int* v) {
    double qu = (dX * c - dY * s) / sx, qv = (dX * s + dY * c) / sy;
    if (!(fabs(qu) < 1e9 && fabs(qv) < 1e9)) return false;
    *u = hx + static_cast<int>(qu);
    *v = hy + static_cast<int>(qv);
    return *u >= 0 && *u < w && *v >= 0 && *v < h;
}

// A and B (top-left corners) share a set pixel.
inline bool ReferenceMaskMask(const Mask& a, int xA, int yA, const Mask& b, int xB, int yB) {
    for (int y = 0; y < a.h(); ++y)
        for (int x = 0; x < a.w(); ++x)
            if (a.Get(x, y) && b.Get(x + xA - xB, y + yA - yB)) return true;
    return false;
}

// A against B scaled by its top-left corner to trunc(size * scale).
inline bool ReferenceScaled(const Mask& a, int xA, int yA, const Mask& b, int xB, int yB, float sx, float sy) {
    if (sx == 0 || sy == 0) return false;
    int sw = static_cast<int>(b.w() * static_cast<double>(sx)), sh = static_cast<int>(b.h() * static_cast<double>(sy));
    for (int y = 0; y < a.h(); ++y) {
        for (int x = 0; x < a.w(); ++x) {
            int ex = x + xA - xB, ey = y + yA - yB;  // distance from B's top-left
            if (!a.Get(x, y) || ex < 0 || ey < 0 || ex >= sw || ey >= sh) continue;
            if (b.Get(static_cast<int>(ex / static_cast<double>(sx)), static_cast<int>(ey / static_cast<double>(sy))))
                return true;
        }
    }
    return false;
}

// A (top-left at (xA, yA)) against B placed with its hot spot (hx, hy) at (xB, yB), scaled and
// rotated; b null means a solid wB x hB box. A foot height f > 0 keeps A's rows from the lowest
// corner of B's box minus f.
inline bool ReferenceTransformed(const Mask& a, int xA, int yA, const Mask* b, int wB, int hB, int xB, int yB, int hx,
                                 int hy, float sx, float sy, float angle, int foot) {
    if (sx == 0 || sy == 0) return false;
    double c, s;
    CosSin(angle, &c, &s);
    double ox = xB - xA, oy = yB - yA;
    int firstRow = -1000000;
    if (foot > 0) {
        // B's box: hot spot and size already scaled, corners at -hot spot and size - hot spot.
        double bhx = hx * (double)sx, bhy = hy * (double)sy, bw = wB * (double)sx, bh = hB * (double)sy;
        double lx[3] = {-bhx, bw - bhx, bw - bhx};
        double ly[3] = {-bhy, -bhy, bh - bhy};
        int cy[4];
        for (int k = 0; k < 3; ++k) cy[k] = static_cast<int>(oy - lx[k] * s + ly[k] * c);
        cy[3] = cy[0] + cy[2] - cy[1];
        int bottom = cy[0];
        for (int k = 1; k < 4; ++k) bottom = cy[k] > bottom ? cy[k] : bottom;
        firstRow = bottom - foot;
    }
    for (int y = (firstRow > 0 ? firstRow : 0); y < a.h(); ++y) {
        for (int x = 0; x < a.w(); ++x) {
            int u, v;
            if (a.Get(x, y) && Seen(x - ox, y - oy, c, s, sx, sy, hx, hy, wB, hB, &u, &v) && (!b || b->Get(u, v)))
                return true;
        }
    }
    return false;
}

// The mask placed with its hot spot at (px, py) shows a set pixel inside rect.
inline bool ReferenceMaskInRect(const RECT& r, const Mask& m, int px, int py, float sx, float sy, float angle) {
    if (sx == 0 || sy == 0) return false;
    double c, s;
    CosSin(angle, &c, &s);
    for (int Y = r.top; Y < r.bottom; ++Y) {
        for (int X = r.left; X < r.right; ++X) {
            int u, v;
            if (Seen(X - px, Y - py, c, s, sx, sy, m.hx(), m.hy(), m.w(), m.h(), &u, &v) && m.Get(u, v)) return true;
        }
    }
    return false;
}

}  // namespace masktest
