// Drawing on a window: GDI and surface drawing into the work surface, each call marking the
// pixels it touched so that the next presentation shows them.
#include <windows.h>

#include "surface/surface_classes.h"
#include "window/dirty_list.h"
#include "window/dirty_marking.h"
#include "window/driver_present.h"

using namespace orv;

namespace {

// Draws text, filled rectangles, outlines and polylines into a window's work surface. Each drawing
// first asks HasWork, which turns down a null context and a work surface that is absent or has the
// error surface behind it. The GDI paths then call BeforeDrawing, hold a WorkDC and give
// MarkLogical the same area, while text and colour fills use the surface's own methods. Outlines
// and polylines on a driver's frame surface go out as DrawLine calls. The setters only store
// colours, pen and background mode in the context, where later drawings read them.
bool HasWork(WindowContext* c) {
    return c && c->workSurface && c->workImplementation && c->workImplementation != ErrorSurface();
}

// Call it only after HasWork has passed, since workImplementation is read without a check.
bool DrawsThroughDriver(WindowContext* c) { return IsDriverFrameSurface(c->workImplementation->GetType()); }

uint16_t PaletteIndexOf(WindowContext* c, OrvColour colour) {
    if (colour & ORV_PALETTE_INDEX_FLAG) return static_cast<uint16_t>(colour & 0xFF);
    return static_cast<uint16_t>(FindNearestColourIndex(c->app, 0, colour));  // 0xFFFF: no palette
}

// The width the window's pen draws with: GDI's default one-pixel pen until SetPen made one.
int DrawnPenWidth(WindowContext* c) { return c->pen ? c->penWidthMinusOne + 1 : 1; }

// How far past the path a pen's pixels may lie: GDI centres wide pens on the path.
int64_t PenReach(WindowContext* c) {
    // A pen of width 5 gives 5 / 2 + 1 = 3 pixels, one of width 2 gives 2, and a one-pixel pen
    // gives 0.
    int w = DrawnPenWidth(c);
    return w > 1 ? w / 2 + 1 : 0;
}

// The work surface's context with its clip rectangle applied, as every GDI drawing of surfaces.
class WorkDC {
public:
    // surface_ is declared before dc_, so it is already set when dc_ is initialised from it. Users
    // must test get(): after a failed GetDC it is null and the destructor does nothing.
    explicit WorkDC(WindowContext* c) : surface_(c->workSurface), dc_(surface_->GetDC()) {
        if (dc_) clip_ = surface_->ClipDeviceContext(dc_);
    }
    ~WorkDC() {
        if (!dc_) return;
        cSurfaceObject::RestoreDeviceClip(dc_, clip_);
        surface_->ReleaseDC(dc_);
    }
    HDC get() const { return dc_; }

private:
    cSurfaceObject* surface_;
    HDC dc_;
    HRGN clip_ = nullptr;
};

// The window's pen, background mode, raster operation and background colour, put back after.
class WindowPenState {
public:
    // Declare it after the WorkDC: destructors run in reverse order, so the old state goes back
    // before the context is released.
    WindowPenState(WindowContext* c, HDC dc) : dc_(dc) {
        if (c->pen) previousPen_ = SelectObject(dc, c->pen);
        previousMode_ = SetBkMode(dc, c->backgroundMode);
        previousRop_ = SetROP2(dc, c->rasterOperation);
        previousColour_ = SetBkColor(dc, c->backgroundColour);
    }
    ~WindowPenState() {
        // The window's pen must leave the context here, because SetPen deletes it later and GDI
        // does not delete a pen that is still selected.
        if (previousPen_) SelectObject(dc_, previousPen_);
        if (previousMode_) SetBkMode(dc_, previousMode_);
        if (previousRop_) SetROP2(dc_, previousRop_);
        if (previousColour_ != CLR_INVALID) SetBkColor(dc_, previousColour_);
    }

private:
    HDC dc_;
    HGDIOBJ previousPen_ = nullptr;
    int previousMode_ = 0;
    int previousRop_ = 0;
    // Zero cannot mean "nothing to put back" here as it does for the modes, because it is a valid
    // colour, black.
    COLORREF previousColour_ = CLR_INVALID;
};

template <typename Char>
int DrawText(WindowContext* c, HFONT font, RECT* rect, const Char* text, int count, UINT flags) {
    if (!HasWork(c) || !rect || !text) return 0;
    cSurfaceObject* s = c->workSurface;
    auto draw = [&](UINT format) {
        if constexpr (sizeof(Char) == 1) {
            return s->DrawTextA(text, count, rect, format, c->penColour, font, 0, 0, 0, 0, 0, 0, 0);
        } else {
            return s->DrawTextW(text, count, rect, format, c->penColour, font, 0, 0, 0, 0, 0, 0, 0);
        }
    };
    if (flags & WINDOW_TEXT_MEASURE) {
        UINT format = (flags & WINDOW_TEXT_ALIGN_MASK) | DT_WORDBREAK | DT_EXPANDTABS | DT_CALCRECT;
        if (!(flags & WINDOW_TEXT_PREFIXES)) format |= DT_NOPREFIX;
        const LONG right = rect->right;
        int result = draw(format);
        // Measuring may move the right edge to fit the text. It is put back so that the caller
        // keeps its wrapping width and reads the height from the bottom edge.
        rect->right = right;
        return result;
    }
    BeforeDrawing(c, rect->left, rect->top, rect->right, rect->bottom);
    int result = draw(flags);
    MarkLogical(c, rect->left, rect->top, rect->right, rect->bottom);
    return result;
}

// Right and bottom are exclusive, so {10, 10, 20, 20} is outlined along coordinates 10 and 19.
// Each line starts where the one before ended, and the last closes the outline at the top left
// corner.
void DriverOutline(WindowContext* c, const RECT& r) {
    const int a = c->penWidthMinusOne + 1;
    cSurfaceObject* s = c->workSurface;
    s->DrawLine(r.left, r.top, r.right - 1, r.top, a, c->penColour);
    s->DrawLine(r.right - 1, r.top, r.right - 1, r.bottom - 1, a, c->penColour);
    s->DrawLine(r.right - 1, r.bottom - 1, r.left, r.bottom - 1, a, c->penColour);
    s->DrawLine(r.left, r.bottom - 1, r.left, r.top, a, c->penColour);
}

}  // namespace

extern "C" void ORVANE_CDECL SetBackColour(WindowContext* c, OrvColour colour) {
    if (!c) return;
    c->backgroundColour = colour;
    c->backgroundIndex = PaletteIndexOf(c, colour);
}

// The width is stored less one: 5 becomes 4, and zero or less becomes 0, a one-pixel pen. It is
// stored even when CreatePen fails, which is why DrawnPenWidth looks at the pen first.
extern "C" void ORVANE_CDECL SetPen(WindowContext* c, OrvColour colour, int style, int width) {
    if (!c) return;
    c->penColour = colour;
    c->penIndex = PaletteIndexOf(c, colour);
    c->penWidthMinusOne = width > 0 ? width - 1 : 0;
    HPEN pen = CreatePen(style, width, colour);
    if (c->pen) DeleteObject(c->pen);
    c->pen = pen;  // null (no GDI objects left) draws with the context's default pen
}

extern "C" void ORVANE_CDECL SetBackMode(WindowContext* c, int mode) {
    if (c) c->backgroundMode = mode;
}

extern "C" int ORVANE_CDECL DrawWindowText(WindowContext* c, HFONT font, RECT* rect, const char* text, int count,
                                           UINT flags) {
    return DrawText(c, font, rect, text, count, flags);
}

extern "C" int ORVANE_CDECL DrawWindowTextW(WindowContext* c, HFONT font, RECT* rect, const OrvChar16* text, int count,
                                            UINT flags) {
    return DrawText(c, font, rect, text, count, flags);
}

extern "C" void ORVANE_CDECL FillWindowRectBrush(WindowContext* c, int left, int top, int right, int bottom,
                                                 HBRUSH brush) {
    if (!HasWork(c) || !brush) return;
    BeforeDrawing(c, left, top, right, bottom);
    WorkDC dc(c);
    if (!dc.get()) return;
    MarkLogical(c, left, top, right, bottom);
    RECT r = {left, top, right, bottom};
    FillRect(dc.get(), &r, brush);
}

// Right and bottom are inclusive here, unlike in FillWindowRectBrush: left 10 and right 19 fill 10
// pixels, and the area is marked up to 20.
extern "C" void ORVANE_CDECL FillWindowRect(WindowContext* c, int left, int top, int right, int bottom,
                                            OrvColour colour) {
    if (!HasWork(c)) return;
    // The sums need 64 bits: left 0 and right INT32_MAX make a width of 2147483648, which is
    // clamped to INT32_MAX for the surface.
    const int64_t width = int64_t{right} - left + 1, height = int64_t{bottom} - top + 1;
    if (width < 1 || height < 1) return;
    BeforeDrawing(c, left, top, int64_t{right} + 1, int64_t{bottom} + 1);
    c->workSurface->FillRect(left, top, static_cast<int>(width > INT32_MAX ? INT32_MAX : width),
                             static_cast<int>(height > INT32_MAX ? INT32_MAX : height), colour);
    MarkLogical(c, left, top, int64_t{right} + 1, int64_t{bottom} + 1);
}

extern "C" int ORVANE_CDECL DrawWindowRect(WindowContext* c, const RECT* rect) {
    if (!HasWork(c) || !rect) return 0;
    if (DrawsThroughDriver(c)) {
        DriverOutline(c, *rect);
        return 1;
    }
    const int64_t reach = PenReach(c);
    BeforeDrawing(c, int64_t{rect->left} - reach, int64_t{rect->top} - reach, int64_t{rect->right} + reach,
                  int64_t{rect->bottom} + reach);
    WorkDC dc(c);
    if (!dc.get()) return 0;
    MarkLogical(c, int64_t{rect->left} - reach, int64_t{rect->top} - reach, int64_t{rect->right} + reach,
                int64_t{rect->bottom} + reach);
    // DrawFocusRect draws by XOR, so the same call again erases the outline. It has its own
    // pattern, so the window's pen is not selected for it.
    if (c->rasterOperation == R2_XORPEN && c->penWidthMinusOne == 0) {
        DrawFocusRect(dc.get(), rect);
        return 1;
    }
    WindowPenState state(c, dc.get());
    // Rectangle fills its inside with the selected brush; the null brush leaves those pixels
    // alone.
    HGDIOBJ brush = SelectObject(dc.get(), GetStockObject(NULL_BRUSH));
    Rectangle(dc.get(), rect->left, rect->top, rect->right, rect->bottom);
    if (brush) SelectObject(dc.get(), brush);
    return 1;
}

extern "C" int ORVANE_CDECL DrawWindowRectInclusive(WindowContext* c, const int16_t* rectangle) {
    if (!rectangle) return 0;
    // The inclusive {10, 10, 19, 19} becomes {10, 10, 20, 20}. The 16-bit values widen to int
    // first, so 32767 + 1 does not overflow.
    RECT r = {rectangle[0], rectangle[1], rectangle[2] + 1, rectangle[3] + 1};
    return DrawWindowRect(c, &r);
}

// The count is of segments, so the array must hold count + 1 points; INT32_MAX is refused because
// that sum would overflow.
extern "C" void ORVANE_CDECL DrawPolyline(WindowContext* c, const POINT* points, int count) {
    if (!HasWork(c) || !points || count < 1 || count == INT32_MAX) return;
    if (DrawsThroughDriver(c)) {
        const int a = c->penWidthMinusOne + 1;
        for (int i = 0; i < count; ++i)
            c->workSurface->DrawLine(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, a, c->penColour);
        return;
    }
    // GDI draws every point but the last one's final pixel, and wide pens beyond the points.
    int64_t minX = points[0].x, minY = points[0].y, maxX = minX, maxY = minY;
    for (int i = 1; i <= count; ++i) {
        if (points[i].x < minX) minX = points[i].x;
        if (points[i].x > maxX) maxX = points[i].x;
        if (points[i].y < minY) minY = points[i].y;
        if (points[i].y > maxY) maxY = points[i].y;
    }
    const int64_t reach = PenReach(c);
    // One segment from (5, 5) to (15, 5) with a pen of width 3 has reach 2, so the area runs from
    // (3, 3) to the exclusive corner (18, 8).
    BeforeDrawing(c, minX - reach, minY - reach, maxX + 1 + reach, maxY + 1 + reach);
    WorkDC dc(c);
    if (!dc.get()) return;
    WindowPenState state(c, dc.get());
    MarkLogical(c, minX - reach, minY - reach, maxX + 1 + reach, maxY + 1 + reach);
    Polyline(dc.get(), points, count + 1);
}

extern "C" HDC ORVANE_CDECL GetWorkDC(WindowContext* c) { return HasWork(c) ? c->workSurface->GetDC() : nullptr; }

// The context goes back through the current work surface, so release it before another surface is
// attached.
extern "C" void ORVANE_CDECL ReleaseWorkDC(WindowContext* c, HDC dc) {
    if (HasWork(c) && dc) c->workSurface->ReleaseDC(dc);
}
