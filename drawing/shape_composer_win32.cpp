// Each part of an extended shape (interior, border or stroke) is painted into a pattern with its
// fill, cut out by a mask drawn in white on black with GDI (an AND blit), and the mask is blitted
// onto the surface in transparent mode: black, which no fill produces, is left out.
#include "drawing/shape_composer_win32.h"

#include <stdlib.h>
#include <string.h>

#include "drawing/fill_clip.h"
#include "drawing/line_raster.h"
#include "drawing/surface_context_win32.h"

namespace orv {

namespace {

constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0;

// A fill's anchor moved for one part and put back afterwards. Only the library's own fills say
// where their anchor was; any other fill goes back to (0, 0).
class MovedOffset {
public:
    MovedOffset(CFillData* fill, bool move, int64_t x, int64_t y) : fill_(move ? fill : nullptr) {
        if (!fill_) return;
        const void* table;
        memcpy(&table, fill, sizeof table);
        if (table == _vtbl_CFillDir) {
            savedX_ = static_cast<CFillDir*>(fill)->offsetX;
            savedY_ = static_cast<CFillDir*>(fill)->offsetY;
        } else if (table == _vtbl_CFillMosaic) {
            savedX_ = static_cast<CFillMosaic*>(fill)->offsetX;
            savedY_ = static_cast<CFillMosaic*>(fill)->offsetY;
        }
        fill_->SetOffset(ClampToInt(x), ClampToInt(y));
    }
    ~MovedOffset() {
        if (fill_) fill_->SetOffset(savedX_, savedY_);
    }
    MovedOffset(const MovedOffset&) = delete;
    MovedOffset& operator=(const MovedOffset&) = delete;

private:
    CFillData* fill_;
    int savedX_ = 0, savedY_ = 0;
};

struct Part {
    CFillData* fill;
    bool isBorder;
};

class Composer {
public:
    Composer(cSurfaceObject* surface, const ExtendedShape& shape) : surface_(surface), shape_(shape) {}

    BOOL Run() {
        cSurfaceImplementation* s = surface_->implementation;
        if (s->depth == 0) return 0;
        if (!FindBox()) return 0;
        Part parts[2];
        const int n = ListParts(parts);
        if (n == 0) return 1;
        const int64_t bw = box_.right - box_.left, bh = box_.bottom - box_.top;
        if (bw > INT32_MAX || bh > INT32_MAX) {
            surface_->status = SURFACE_ERR_NOMEM;
            return 0;
        }
        cSurfaceObject* prototype = nullptr;
        cSurfaceObject::GetSurfacePrototype(&prototype, s->depth, 2, 0);
        if (!prototype || !pattern_.Create(static_cast<int>(bw), static_cast<int>(bh), prototype) ||
            !mask_.Create(static_cast<int>(bw), static_cast<int>(bh), prototype)) {
            surface_->status = SURFACE_ERR_NOMEM;
            return 0;
        }
        if (s->depth == 8) {
            pattern_.SetPalette(s->palette, 0);
            mask_.SetPalette(s->palette, 0);
        }
        mask_.FillColour(kBlack);
        for (int i = 0; i < n; ++i) {
            if (!Compose(parts[i])) return 0;
        }
        return 1;
    }

private:
    bool Boxed() const { return shape_.kind == ShapeKind::kRect || shape_.kind == ShapeKind::kEllipse; }

    // Rectangles and ellipses work on their visible part; lines and polygons on their points'
    // bounds widened by the border, at least one pixel so that the outermost points fit.
    bool FindBox() {
        if (Boxed()) {
            const LogicalBox whole = {shape_.left, shape_.top, shape_.right, shape_.bottom};
            box_ = Intersect(whole, LogicalClip(surface_));
            clipped_ = box_.left != whole.left || box_.top != whole.top || box_.right != whole.right ||
                       box_.bottom != whole.bottom;
            return !box_.Empty();
        }
        if (!shape_.points || shape_.count < 1) return false;
        int64_t l = shape_.points[0].x, r = l, t = shape_.points[0].y, b = t;
        for (int i = 1; i < shape_.count; ++i) {
            if (shape_.points[i].x < l) l = shape_.points[i].x;
            if (shape_.points[i].x > r) r = shape_.points[i].x;
            if (shape_.points[i].y < t) t = shape_.points[i].y;
            if (shape_.points[i].y > b) b = shape_.points[i].y;
        }
        const int64_t pad = shape_.width > 1 ? shape_.width : 1;
        box_ = {l - pad, t - pad, r + pad, b + pad};
        return true;
    }

    // Ellipses paint their interior first; rectangles and polygons their border first.
    int ListParts(Part* parts) const {
        const bool border = shape_.border && shape_.width > 0;
        const bool interior = shape_.interior && shape_.filled;
        if (shape_.kind == ShapeKind::kLine) {
            if (!shape_.interior) return 0;
            parts[0] = {shape_.interior, false};
            return 1;
        }
        int n = 0;
        if (shape_.kind == ShapeKind::kEllipse) {
            if (interior) parts[n++] = {shape_.interior, false};
            if (border) parts[n++] = {shape_.border, true};
        } else {
            if (border) parts[n++] = {shape_.border, true};
            if (interior) parts[n++] = {shape_.interior, false};
        }
        return n;
    }

    // Where the box lies on the surface, in its pixel coordinates.
    int SurfaceX() const { return ClampToInt(box_.left - surface_->originX); }
    int SurfaceY() const { return ClampToInt(box_.top - surface_->originY); }

    BOOL Compose(const Part& part) {
        cSurfaceImplementation* s = surface_->implementation;
        const int bw = pattern_.implementation->width, bh = pattern_.implementation->height;
        // A clipped rectangle or ellipse keeps its pattern anchored to the shape's corner.
        MovedOffset moved(part.fill, Boxed() && clipped_, box_.left - shape_.left, box_.top - shape_.top);
        const int64_t shapeW = Boxed() ? shape_.right - shape_.left : bw;
        const int64_t shapeH = Boxed() ? shape_.bottom - shape_.top : bh;
        part.fill->FillSurface(&pattern_, ClampToInt(shapeW), ClampToInt(shapeH), 1);
        // Without a border a rectangle is its whole box: no mask is needed.
        if (shape_.kind == ShapeKind::kRect && shape_.width <= 0) {
            pattern_.implementation->Blit(s, SurfaceX(), SurfaceY(), 0, 0, bw, bh, BLIT_TRANSPARENT, shape_.effect,
                                          shape_.param, shape_.flags);
            return 1;
        }
        if (!DrawMask(part)) return 0;
        pattern_.implementation->Blit(mask_.implementation, 0, 0, 0, 0, bw, bh, BLIT_OPAQUE, INK_AND, 0, 0);
        mask_.implementation->Blit(s, SurfaceX(), SurfaceY(), 0, 0, bw, bh, BLIT_TRANSPARENT, shape_.effect,
                                   shape_.param, shape_.flags);
        mask_.FillColour(kBlack);
        return 1;
    }

    int LocalX(int64_t x) const { return ClampToInt(x - box_.left); }
    int LocalY(int64_t y) const { return ClampToInt(y - box_.top); }

    bool DrawMask(const Part& part) {
        const int w = shape_.width;
        if (shape_.kind == ShapeKind::kLine && w == 1) {
            // One-pixel strokes are plotted, as the plain lines are.
            cSurfaceImplementation* m = mask_.implementation;
            Bresenham(LocalX(shape_.points[0].x), LocalY(shape_.points[0].y), LocalX(shape_.points[1].x),
                      LocalY(shape_.points[1].y),
                      [&](int64_t x, int64_t y) { m->SetPixel(static_cast<int>(x), static_cast<int>(y), kWhite); });
            return true;
        }
        SurfaceContext context(mask_.implementation);
        if (!context) {
            surface_->status = SURFACE_ERR_NO_DC;
            return false;
        }
        HDC dc = context.dc();
        switch (shape_.kind) {
            case ShapeKind::kLine: {
                PenAndBrush pen(dc, w < 0 ? 0 : w, kWhite, false, 0);
                MoveToEx(dc, LocalX(shape_.points[0].x), LocalY(shape_.points[0].y), nullptr);
                LineTo(dc, LocalX(shape_.points[1].x), LocalY(shape_.points[1].y));
                return true;
            }
            case ShapeKind::kRect:
            case ShapeKind::kEllipse:
                DrawBoxPart(dc, part.isBorder);
                return true;
            case ShapeKind::kPolygon:
                return DrawPolygonPart(dc, part.isBorder);
        }
        return false;
    }

    // The pen stays inside the box: it shrinks by w / 2 at the top left and (w - 1) / 2 at the
    // bottom right.
    void DrawBoxPart(HDC dc, bool isBorder) {
        const int w = shape_.width > 0 ? shape_.width : 0;
        int l = LocalX(shape_.left), t = LocalY(shape_.top), r = LocalX(shape_.right), b = LocalY(shape_.bottom);
        const bool ellipse = shape_.kind == ShapeKind::kEllipse;
        if (ellipse && !isBorder && w == 0) {
            PenAndBrush tools(dc, PenAndBrush::kNoPen, 0, true, kWhite);
            Ellipse(dc, l, t, r, b);
            return;
        }
        l += w / 2;
        t += w / 2;
        r -= (w - 1) / 2;
        b -= (w - 1) / 2;
        if (isBorder) {
            // Ellipses fill black inside their border, rectangles leave it alone (it is black).
            PenAndBrush tools(dc, w, kWhite, ellipse, kBlack);
            ellipse ? Ellipse(dc, l, t, r, b) : Rectangle(dc, l, t, r, b);
        } else {
            // The interior is what a black pen of the border's width leaves white.
            PenAndBrush tools(dc, ellipse ? w - 1 : w, kBlack, true, kWhite);
            ellipse ? Ellipse(dc, l, t, r, b) : Rectangle(dc, l, t, r, b);
        }
    }

    bool DrawPolygonPart(HDC dc, bool isBorder) {
        POINT* local = static_cast<POINT*>(calloc(static_cast<size_t>(shape_.count), sizeof(POINT)));
        if (!local) {
            surface_->status = SURFACE_ERR_NOMEM;
            return false;
        }
        for (int i = 0; i < shape_.count; ++i) local[i] = POINT{LocalX(shape_.points[i].x), LocalY(shape_.points[i].y)};
        const int w = shape_.width;
        {
            if (isBorder) {
                PenAndBrush tools(dc, w, kWhite, false, 0);
                Polygon(dc, local, shape_.count);
            } else {
                PenAndBrush tools(dc, w > 0 ? w : PenAndBrush::kNoPen, kBlack, true, kWhite);
                Polygon(dc, local, shape_.count);
            }
        }
        free(local);
        return true;
    }

    cSurfaceObject* surface_;
    const ExtendedShape& shape_;
    LogicalBox box_ = {};
    bool clipped_ = false;
    cSurfaceObject pattern_, mask_;
};

}  // namespace

BOOL ComposeShape(cSurfaceObject* surface, const ExtendedShape& shape) { return Composer(surface, shape).Run(); }

}  // namespace orv
