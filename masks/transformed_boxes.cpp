// Box against box, each placed with a hot spot, a size and an angle: the outline of their overlap,
// the pre-test of sprite collisions when masks are not used or a sprite is rotated.
#include <math.h>

#include "blit/rotation_geometry.h"
#include "masks/mask_tests.h"

namespace {

struct Vertex {
    double x, y;
};

// Keeps the part of a convex polygon where side(vertex) >= 0, adding the points where its edges
// cross the boundary; returns the new vertex count.
template <class Side>
int ClipPolygon(const Vertex* in, int n, Vertex* out, Side side) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Vertex& p = in[i];
        const Vertex& q = in[(i + 1) % n];
        double sp = side(p), sq = side(q);
        if (sp >= 0) out[m++] = p;
        if ((sp >= 0) != (sq >= 0)) {
            double t = sp / (sp - sq);
            out[m++] = {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
        }
    }
    return m;
}

// Drops vertices that repeat their predecessor (a box one pixel wide is a segment).
int DropRepeats(Vertex* v, int n) {
    const double same = 1e-7;
    int m = 0;
    for (int i = 0; i < n; ++i) {
        if (m > 0 && fabs(v[i].x - v[m - 1].x) < same && fabs(v[i].y - v[m - 1].y) < same) continue;
        v[m++] = v[i];
    }
    while (m > 1 && fabs(v[0].x - v[m - 1].x) < same && fabs(v[0].y - v[m - 1].y) < same) --m;
    return m;
}

bool Finite(const TransformedBox* b) {
    return isfinite(b->x) && isfinite(b->y) && isfinite(b->hotSpotX) && isfinite(b->hotSpotY) && isfinite(b->width) &&
           isfinite(b->height) && isfinite(b->angle);
}

// The pixels of a box run from -hot spot to size - 1 - hot spot in its own frame.
struct Extent {
    double low, high;
};
Extent PixelExtent(double hot, double size) { return {-hot, size - 1 - hot}; }

// The overlap outline in A's frame: positions keep their values, A's rotation is taken away.
int BoxOverlap(RECT* outRect, POINT* outPoints, const TransformedBox* a, const TransformedBox* b) {
    if (!a || !b || !Finite(a) || !Finite(b)) return 0;
    Extent ax = PixelExtent(a->hotSpotX, a->width), ay = PixelExtent(a->hotSpotY, a->height);
    Extent bx = PixelExtent(b->hotSpotX, b->width), by = PixelExtent(b->hotSpotY, b->height);
    if (ax.high < ax.low || ay.high < ay.low || bx.high < bx.low || by.high < by.low) return 0;
    const double left = a->x + ax.low, right = a->x + ax.high, top = a->y + ay.low, bottom = a->y + ay.high;

    // Where B's hot spot lies in A's frame, and B's angle relative to A's.
    orv::Turn ta = orv::TurnOf(a->angle);
    double bxPos = b->x, byPos = b->y;
    if (!(ta.cos == 1 && ta.sin == 0)) {
        double dX = b->x - a->x, dY = b->y - a->y;
        bxPos = a->x + (dX * ta.cos - dY * ta.sin);
        byPos = a->y + (dX * ta.sin + dY * ta.cos);
    }
    orv::Turn t = orv::TurnOf(b->angle - a->angle);
    const double us[4] = {bx.low, bx.high, bx.high, bx.low}, vs[4] = {by.low, by.low, by.high, by.high};
    Vertex poly[16];
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        poly[i] = {bxPos + us[i] * t.cos + vs[i] * t.sin, byPos - us[i] * t.sin + vs[i] * t.cos};
        minX = fmin(minX, poly[i].x), maxX = fmax(maxX, poly[i].x);
        minY = fmin(minY, poly[i].y), maxY = fmax(maxY, poly[i].y);
    }
    const double edge = 1e-9;  // touching counts
    if (maxX < left - edge || minX > right + edge || maxY < top - edge || minY > bottom + edge) return 0;

    int n = 4;
    if (!(minX >= left - edge && maxX <= right + edge && minY >= top - edge && maxY <= bottom + edge)) {
        Vertex scratch[16];
        n = ClipPolygon(poly, n, scratch, [&](const Vertex& v) { return v.x - (left - edge); });
        n = ClipPolygon(scratch, n, poly, [&](const Vertex& v) { return (right + edge) - v.x; });
        n = ClipPolygon(poly, n, scratch, [&](const Vertex& v) { return v.y - (top - edge); });
        n = ClipPolygon(scratch, n, poly, [&](const Vertex& v) { return (bottom + edge) - v.y; });
        if (n == 0) return 0;
        // The bounds come from every vertex: a repeat dropped below may be the one that reaches a
        // pixel (an overlap one pixel thin has its crossings on both sides of it).
        minX = minY = INFINITY;
        maxX = maxY = -INFINITY;
        for (int i = 0; i < n; ++i) {
            minX = fmin(minX, poly[i].x), maxX = fmax(maxX, poly[i].x);
            minY = fmin(minY, poly[i].y), maxY = fmax(maxY, poly[i].y);
        }
        n = DropRepeats(poly, n);
        if (n > TRANSFORMED_BOX_MAX_POINTS) n = TRANSFORMED_BOX_MAX_POINTS;
    }
    if (outRect) {
        // The pixels inside the outline: from the first whole position to one past the last.
        outRect->left = orv::TruncToInt(ceil(minX - edge));
        outRect->top = orv::TruncToInt(ceil(minY - edge));
        outRect->right = orv::TruncToInt(floor(maxX + edge) + 1);
        outRect->bottom = orv::TruncToInt(floor(maxY + edge) + 1);
    }
    if (outPoints) {
        for (int i = 0; i < n; ++i) outPoints[i] = {orv::TruncToInt(poly[i].x), orv::TruncToInt(poly[i].y)};
    }
    return n;
}

}  // namespace

namespace orv {

void GetBoxCorners(POINT out[4], const TransformedBox* box) {
    BoxCorners(box->x, box->y, box->hotSpotX, box->hotSpotY, box->width, box->height, TurnOf(box->angle), out);
}

}  // namespace orv

int ORVANE_CDECL ClipTransformedBox(RECT* outRect, POINT* outPoints, const TransformedBox* reference,
                                    const TransformedBox* moving) {
    return BoxOverlap(outRect, outPoints, reference, moving);
}

int ORVANE_CDECL TestTransformedBoxes(RECT* outRect, POINT* outPoints, const TransformedBox* a,
                                      const TransformedBox* b) {
    return BoxOverlap(outRect, outPoints, a, b);
}
