// The dialogs' preview: the selected image read into a surface of its own, and painted scaled
// into the panel's area.
#pragma once

#include <windows.h>

#include "orvane/image_files.h"

namespace orv::filters {

// Images of more pixels than this get their information shown but no preview.
constexpr long long kMaxPreviewPixels = 1ll << 24;

// The context's image (opened, nothing read yet) in a new surface of its size and depth (at
// least 8 bits, with its palette there); null when it cannot be made or read.
cSurfaceObject* ReadPreview(CImageFilter* context);

// Paints the area (a rectangle of dc): the preview centred and scaled down to fit inside a
// one-pixel frame, or, without a preview, an empty sunken area.
void PaintPreview(HDC dc, const RECT& area, cSurfaceObject* preview);

}  // namespace orv::filters
