// Operations on a caller's bitmap and on an image's pixels that need no window.
#include <stdlib.h>
#include <string.h>

#include "banks/bank.h"
#include "platform/diag.h"
#include "banks/image_layout.h"
#include "banks/image_view.h"
#include "dib/dib_layout.h"
#include "surface/pixel_format.h"
#include "surface/surface_classes.h"

using namespace orv;

extern "C" int ORVANE_CDECL FillDIB(BITMAPINFO* bitmap, OrvColour colour) {
    if (!bitmap) return ORV_REFUSE(kDib, "FillDIB: bitmap is null");
    const BITMAPINFOHEADER& h = bitmap->bmiHeader;
    // The loop below writes whole bytes for each pixel, so formats that pack several pixels into a
    // byte are turned away, as are compressed ones.
    if (h.biBitCount < 8 || (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS))
        return ORV_REFUSE(kDib, "FillDIB: only uncompressed bitmaps of 8 bits or more (%d bits, compression %u)",
                          static_cast<int>(h.biBitCount), static_cast<unsigned>(h.biCompression));
    cDIBSurface dib(&h, kUnknownExtent, nullptr, 1, false);
    if (!dib.depth || !dib.firstRow) return ORV_REFUSE(kDib, "FillDIB: unreadable bitmap header");
    uint32_t pixel = 0;
    ComputeTransparent(dib.depth, dib.palette, colour, &pixel, nullptr);  // the colour as this format stores it
    // Rounds up to whole bytes, so depth 15 gives 2 and depth 24 gives 3.
    const int bytes = (dib.depth + 7) / 8;
    for (int y = 0; y < dib.height; ++y) {
        // The offset is computed at pointer width, so a large bitmap does not overflow int and a
        // negative row step can walk backwards from the first row.
        uint8_t* row = dib.firstRow + static_cast<intptr_t>(y) * dib.rowStep;
        for (int x = 0; x < dib.width; ++x) memcpy(row + x * bytes, &pixel, bytes);
    }
    return 1;
}

// Works in place and in a fixed order: pixels are translated while the bitmap's old colours are
// still known, and only then is the colour table overwritten.
extern "C" int ORVANE_CDECL ConvertDIBToAppPalette(BITMAPINFO* bitmap, AppContext* app, const uint8_t* table) {
    if (!bitmap || !app) return ORV_REFUSE(kDib, "ConvertDIBToAppPalette: bitmap or application is null");
    if (!app->palette) return ORV_REFUSE(kDib, "ConvertDIBToAppPalette: the application has no palette");
    if (bitmap->bmiHeader.biBitCount != 8 || bitmap->bmiHeader.biCompression != BI_RGB) {
        return ORV_REFUSE(kDib, "ConvertDIBToAppPalette: only uncompressed 8-bit bitmaps (%d bits, compression %u)",
                          static_cast<int>(bitmap->bmiHeader.biBitCount),
                          static_cast<unsigned>(bitmap->bmiHeader.biCompression));
    }
    cDIBSurface dib(&bitmap->bmiHeader, kUnknownExtent, nullptr, 1, false);
    if (!dib.depth || !dib.firstRow || !dib.palette)
        return ORV_REFUSE(kDib, "ConvertDIBToAppPalette: unreadable bitmap header");
    if (table) {
        // A table from the caller replaces the colour matching; it maps old pixel values to new
        // ones and so needs an entry for each value the pixels use.
        dib.TranslatePixels(table);
    } else {
        // Every index to the nearest colour: a bitmap's index 0 is a colour like the others.
        uint8_t nearest[256];
        if (BuildPaletteTranslation(nearest, app->palette, dib.palette, 0)) dib.TranslatePixels(nearest);
    }
    // The bitmap's colour table becomes the application palette.
    const BITMAPINFOHEADER& h = bitmap->bmiHeader;
    // A biClrUsed of 0 stands for the full 256 entries. With 16, only 16 are written, because the
    // pixels follow directly and a longer table would overwrite them.
    const int entries = h.biClrUsed && h.biClrUsed < 256 ? static_cast<int>(h.biClrUsed) : 256;
    RGBQUAD* colours = reinterpret_cast<RGBQUAD*>(reinterpret_cast<uint8_t*>(bitmap) + h.biSize);
    for (int i = 0; i < entries; ++i) {
        // Entries past the end of the palette repeat its first colour: with 200 colours, entries
        // 200 to 255 equal entry 0.
        const PALETTEENTRY& e = app->palette->entries[i < app->palette->count ? i : 0];
        colours[i] = {e.peBlue, e.peGreen, e.peRed, 0};
    }
    return 1;
}

extern "C" int ORVANE_CDECL IsImageTransparent(AppContext* app, int handle) {
    auto* item = static_cast<ImageItem*>(BankGetItem(app, BANK_TABLE_IMAGES, handle));
    if (!item)
        return ORV_REFUSE(kBanks, "IsImageTransparent: no image %d in the bank (%d slots)", handle,
                          BankGetCount(app, BANK_TABLE_IMAGES));
    AppContext stored = AppOfImage(app, item);

    cImageSurface image(&stored, item);
    if (!image.firstRow) return ORV_REFUSE(kBanks, "IsImageTransparent: image %d cannot be viewed", handle);
    if (!(item->flags & IMAGE_FLAG_COMPRESSED)) return image.IsFullyTransparent();
    // A compressed image is expanded first.
    const int64_t bytes = StoredImageBytes(item->formatCode, item->width, item->height, false);
    // The extra byte keeps the request nonzero for an image without pixels, so null means only
    // that memory ran out.
    auto* expanded = static_cast<uint8_t*>(malloc(static_cast<size_t>(bytes) + 1));
    if (!expanded) return ORV_REFUSE(kBanks, "IsImageTransparent: no memory to expand image %d", handle);

    cImageSurface plain(&stored, item->width, item->height, item->transparentColour, expanded, nullptr);
    BOOL answer = 0;
    // The opaque copy writes skipped runs as the transparent value, so the test on the plain
    // surface counts them as transparent. If the copy fails, the answer stays 0, the same as for
    // an image with visible pixels.
    if (image.Blit(&plain, 0, 0, 0, 0, item->width, item->height, BLIT_OPAQUE, 0, 0, 0))
        answer = plain.IsFullyTransparent();
    free(expanded);
    return answer;
}
