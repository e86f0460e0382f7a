// Screenshots of what reached a window or the screen: read back through a device context, not
// from the surface the frame was drawn on.
#pragma once

#include <windows.h>

#include <vector>

#include "orvane.h"

namespace demo {

struct Screenshot {
    int width = 0, height = 0;
    std::vector<OrvColour> pixels;  // top row first
    OrvColour At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The client area's width x height pixels from the window's device context; false when GDI
// could not give them.
bool CaptureWindow(HWND window, int width, int height, Screenshot* shot);
// The area of the screen (screen pixels, right and bottom exclusive) from the screen's device
// context: the window frames, menu bars and whatever else is shown there; false when GDI could not
// give them.
bool CaptureScreen(const RECT& area, Screenshot* shot);
// Writes the screenshot as a PNG file through the image plug-in; false on failure.
bool SaveScreenshot(CImageFilterMgr* filters, const Screenshot& shot, const char* name);
// How many different colours it holds, counting up to `limit`.
int CountColours(const Screenshot& shot, int limit);
// How many pixels differ between two screenshots of one size.
int CountDifferent(const Screenshot& a, const Screenshot& b);
// How many pixels of the screenshot differ from the surface's at the same place.
int CountDifferentFromSurface(const Screenshot& shot, cSurfaceObject* surface);
// How many pixels of the surface's top-left width x height differ from the screenshot's, whose
// (left, top) shows the surface's (0, 0); only the colour bits in mask count (0xFFFFFF: all), so
// that a display of fewer bits per pixel can be allowed for. Pixels outside the screenshot count
// as different.
int CountDifferentFromSurfaceAt(const Screenshot& shot, int left, int top, cSurfaceObject* surface, int width,
                                int height, OrvColour mask);

}  // namespace demo
