// A compressed image drawn out into the plain stored layout.
#include <stdlib.h>
#include <string.h>

#include "sprites/image_layout.h"
#include "sprites/image_view.h"
#include "surface/surface_classes.h"

namespace orv {

uint8_t* ExpandCompressedImage(AppContext* app, ImageItem* item) {
    const int64_t bytes = StoredImageBytes(item->formatCode, item->width, item->height, false);
    if (bytes < 0) return nullptr;
    // The spare byte lets a 3-byte pixel be stored as a 4-byte word at the very end.
    auto* out = static_cast<uint8_t*>(malloc(static_cast<size_t>(bytes) + 1));
    if (!out) return nullptr;
    cImageSurface compressed(app, item);
    cImageSurface plain(app, item->width, item->height, item->transparentColour, out, nullptr);
    const int p = PixelBytesOfCode(item->formatCode);
    const int64_t row = StoredRowBytes(item->formatCode, item->width);
    // The compressed runs write only the solid pixels.
    for (int y = 0; y < item->height; ++y) {
        for (int x = 0; x < item->width; ++x) memcpy(out + y * row + int64_t{x} * p, &plain.transparentPixel, p);
        memset(out + y * row + int64_t{item->width} * p, 0, static_cast<size_t>(row - int64_t{item->width} * p));
    }
    if (!compressed.firstRow || !compressed.Blit(&plain, 0, 0, 0, 0, item->width, item->height, BLIT_OPAQUE, 0, 0, 0)) {
        free(out);
        return nullptr;
    }
    return out;
}

}  // namespace orv
