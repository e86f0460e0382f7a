// cSurfaceObject::FloodFill: a scan-line seed fill with an explicit stack of segments (Heckbert's
// algorithm), spreading over pixels within a tolerance of the seed's colour.
#include <stdlib.h>

#include "blit/scoped_surfaces.h"
#include "orvane/surface.h"
#include "drawing/fill_clip.h"

namespace {

// A filled run of line y from xl to xr; the next line to explore is y + dy.
struct Segment {
    int32_t y, xl, xr, dy;
};

// A full stack drops further segments: the spread may then stay incomplete.
constexpr int kStackSegments = 10000;

inline int Distance(int a, int b) { return a > b ? a - b : b - a; }

class SeedFill {
public:
    SeedFill(cSurfaceImplementation* surface, cSurfaceImplementation* target, OrvColour seed, OrvColour fill, int index,
             int tolerance)
        : s_(surface), target_(target), seed_(seed), fill_(fill), index_(index), tolerance_(tolerance) {}

    bool Run(Segment* stack, int x, int y) {
        stack_ = stack;
        left_ = right_ = x;
        top_ = bottom_ = y;
        Push(y, x, x, 1);
        Push(y + 1, x, x, -1);
        while (count_ > 0) {
            const Segment seg = stack_[--count_];
            const int dy = seg.dy, line = seg.y + dy, x1 = seg.xl, x2 = seg.xr;
            int cx = x1;
            for (; cx >= 0 && Inside(cx, line); --cx) Paint(cx, line);
            bool skipping = cx >= x1;
            int l = cx + 1;
            if (!skipping) {
                if (l < x1) Push(line, l, x1 - 1, -dy);  // leak on the left
                cx = x1 + 1;
            }
            do {
                if (!skipping) {
                    for (; cx < s_->width && Inside(cx, line); ++cx) Paint(cx, line);
                    Push(line, l, cx - 1, dy);
                    if (cx > x2 + 1) Push(line, x2 + 1, cx - 1, -dy);  // leak on the right
                }
                skipping = false;
                for (++cx; cx <= x2 && !Inside(cx, line); ++cx) {
                }
                l = cx;
            } while (cx <= x2);
        }
        return true;
    }

    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;

private:
    void Push(int y, int xl, int xr, int dy) {
        if (count_ < kStackSegments && y + dy >= 0 && y + dy < s_->height) stack_[count_++] = Segment{y, xl, xr, dy};
    }

    // Close enough to the seed colour on the surface, and not yet filled in the target. The
    // flags byte of palette colours takes no part.
    bool Inside(int x, int y) {
        OrvColour c;
        if (!s_->GetPixel(x, y, &c)) return false;
        if (Distance(ORV_RED(c), ORV_RED(seed_)) > tolerance_ ||
            Distance(ORV_GREEN(c), ORV_GREEN(seed_)) > tolerance_ ||
            Distance(ORV_BLUE(c), ORV_BLUE(seed_)) > tolerance_)
            return false;
        if (target_ != s_ && !target_->GetPixel(x, y, &c)) return false;
        return (c & 0xFFFFFFu) != fill_;
    }

    void Paint(int x, int y) {
        if (index_ >= 0) {
            target_->SetPixelIndex(x, y, static_cast<uint32_t>(index_));
        } else {
            target_->SetPixel(x, y, fill_);
        }
        if (x < left_) left_ = x;
        if (x > right_) right_ = x;
        if (y < top_) top_ = y;
        if (y > bottom_) bottom_ = y;
    }

    cSurfaceImplementation* s_;
    cSurfaceImplementation* target_;
    OrvColour seed_, fill_;
    int index_;
    int tolerance_;
    Segment* stack_ = nullptr;
    int count_ = 0;
};

// The fill colour as the surface will store it, so that filled pixels read back equal to it.
OrvColour StoredColour(cSurfaceImplementation* s, OrvColour colour, int* index) {
    OrvColour f = colour & 0xFFFFFFu;
    *index = -1;
    if (s->depth == 15) return f & 0xF8F8F8u;
    if (s->depth == 16) return f & 0xF8FCF8u;
    if (s->depth == 8) {
        *index = s->GetNearestIndex(f);
        return s->GetPaletteColour(*index) & 0xFFFFFFu;
    }
    return f;
}

}  // namespace

BOOL cSurfaceObject::FloodFill(int x, int y, int* left, int* top, int* right, int* bottom, OrvColour colour,
                               uint32_t flags, int tolerance, int, uint32_t effect, uint32_t param) {
    cSurfaceImplementation* s = implementation;
    const int px = orv::ToPixel(x, originX), py = orv::ToPixel(y, originY);
    auto report = [&](int l, int t, int r, int b) {
        if (left) *left = orv::ToPixel(l, -originX);
        if (top) *top = orv::ToPixel(t, -originY);
        if (right) *right = orv::ToPixel(r, -originX);
        if (bottom) *bottom = orv::ToPixel(b, -originY);
    };
    // Nothing to fill: the box stays at the seed point.
    report(px, py, px, py);
    int index;
    const OrvColour fill = StoredColour(s, colour, &index);
    OrvColour seed;
    if (!s->GetPixel(px, py, &seed) || (seed & 0xFFFFFFu) == fill) return 0;

    // With an effect the fill is drawn onto a black copy first and composed through Blit.
    cSurfaceImplementation* made = nullptr;
    if (fill != 0 && param != 0) {
        made = s->CreateSimilar(s->width, s->height);
        if (!made) {
            status = SURFACE_ERR_NOMEM;
            return 0;
        }
        made->FillRect(0, 0, s->width, s->height, 0);
        made->SetTransparentColour(0);
        int cx = 0, cy = 0, cw = 0, ch = 0;
        s->GetClipRect(&cx, &cy, &cw, &ch);
        made->SetClipRect(cx, cy, cw, ch);
    }
    orv::TemporarySurface copy(made);
    cSurfaceImplementation* target = made ? made : s;
    Segment* stack = static_cast<Segment*>(malloc(sizeof(Segment) * kStackSegments));
    if (!stack) {
        status = SURFACE_ERR_NOMEM;
        return 0;
    }
    SeedFill filler(s, target, seed, fill, index, tolerance);
    filler.Run(stack, px, py);
    free(stack);
    if (target != s) target->Blit(s, 0, 0, 0, 0, s->width, s->height, BLIT_TRANSPARENT, effect, param, flags);
    report(filler.left_, filler.top_, filler.right_ + 1, filler.bottom_ + 1);
    return 1;
}

BOOL cSurfaceObject::FloodFill(int x, int y, OrvColour colour, uint32_t flags, int tolerance, int ignored,
                               uint32_t effect, uint32_t param) {
    return FloodFill(x, y, nullptr, nullptr, nullptr, nullptr, colour, flags, tolerance, ignored, effect, param);
}
