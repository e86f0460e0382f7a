// Borrowing an implementation's device context for GDI drawing, with the context's clipping
// narrowed to the surface clip rectangle for the time of the borrowing.
#pragma once

#include <windows.h>

#include "orvane/surface.h"

namespace orv {

class SurfaceContext {
public:
    explicit SurfaceContext(cSurfaceImplementation* surface);
    ~SurfaceContext();
    SurfaceContext(const SurfaceContext&) = delete;
    SurfaceContext& operator=(const SurfaceContext&) = delete;

    explicit operator bool() const { return dc_ != nullptr; }
    HDC dc() const { return dc_; }
    // Where pixel (0, 0) lies in the context's logical coordinates: the device origin for
    // implementations that apply one to their context, else (0, 0).
    int originX() const { return originX_; }
    int originY() const { return originY_; }

private:
    cSurfaceImplementation* surface_;
    HDC dc_;
    HRGN saved_ = nullptr;
    int originX_ = 0;
    int originY_ = 0;
};

// Selects a pen and a brush into a context and puts the previous ones back, deleting its own.
class PenAndBrush {
public:
    // A pen width below 0 selects the null pen; a null brush is selected when brush is false.
    PenAndBrush(HDC dc, int penWidth, COLORREF penColour, bool brush, COLORREF brushColour);
    ~PenAndBrush();
    PenAndBrush(const PenAndBrush&) = delete;
    PenAndBrush& operator=(const PenAndBrush&) = delete;

    static constexpr int kNoPen = -1;

private:
    HDC dc_;
    HGDIOBJ pen_, brush_, previousPen_, previousBrush_;
};

}  // namespace orv
