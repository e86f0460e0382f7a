// StretchImageToBuffer: a stored image stretched into a caller's buffer in the stored layout.
#include <string.h>

#include "banks/bank.h"
#include "platform/diag.h"
#include "banks/image_layout.h"
#include "banks/image_view.h"
#include "surface/surface_classes.h"

using namespace orv;

namespace {

// Row padding is part of the layout: zero, as in a stored image.
void ClearRowPadding(uint8_t* buffer, int code, int width, int height) {
    const int64_t row = StoredRowBytes(code, width);
    const int64_t used = int64_t{width} * PixelBytesOfCode(code);
    if (row == used) return;
    for (int y = 0; y < height; ++y) memset(buffer + y * row + used, 0, static_cast<size_t>(row - used));
}

}  // namespace

extern "C" int ORVANE_CDECL StretchImageToBuffer(AppContext* app, int handle, int width, int height, void* buffer) {
    auto* item = static_cast<ImageItem*>(BankGetItem(app, BANK_TABLE_IMAGES, handle));
    width &= 0xFFFF;
    height &= 0xFFFF;
    if (!item)
        return ORV_REFUSE(kBanks, "StretchImageToBuffer: no image %d in the bank (%d slots)", handle,
                          BankGetCount(app, BANK_TABLE_IMAGES));
    if (!buffer) return ORV_REFUSE(kBanks, "StretchImageToBuffer: buffer is null");
    if (!width || !height) return ORV_REFUSE(kBanks, "StretchImageToBuffer: empty size %dx%d", width, height);
    int code = app->modeWord & APP_MODE_FORMAT_MASK;
    // Callers of the 16-bit format read 15-bit pixels from the buffer.
    if (code == ORV_CODE_16BIT) code = ORV_CODE_15BIT;
    if (!IsStorableCode(code) || StoredImageBytes(code, width, height, false) < 0)
        return ORV_REFUSE(kBanks, "StretchImageToBuffer: no %dx%d buffer in the display format %d", width, height,
                          code);

    // Compressed images are stretched too: their opaque copies write skipped runs as the
    // transparent value.
    AppContext sourceApp = AppOfImage(app, item);
    cImageSurface source(&sourceApp, item);

    AppContext targetApp = AppInFormat(app, code);
    auto* pixels = static_cast<uint8_t*>(buffer);
    cImageSurface target(&targetApp, width, height, item->transparentColour, pixels, nullptr);
    if (!source.firstRow || !target.firstRow)
        return ORV_REFUSE(kBanks, "StretchImageToBuffer: image %d cannot be viewed", handle);
    ClearRowPadding(pixels, code, width, height);
    if (!source.Stretch(&target, 0, 0, width, height, 0, 0, item->width, item->height, BLIT_OPAQUE, 0, 0, 0))
        return ORV_REFUSE(kBanks, "StretchImageToBuffer: the stretch of image %d failed", handle);
    return 1;
}
