// GetTransformedImageInfo: how large a stored image shows scaled and turned, and where its hot
// spot and action point land.
#include "blit/rotation_geometry.h"
#include "banks/bank.h"
#include "platform/diag.h"

using namespace orv;

// Works on numbers only and touches no pixels: size and points are scaled first, then turned
// together, so the order matters when the two scales differ.
extern "C" int ORVANE_CDECL GetTransformedImageInfo(AppContext* app, int handle, float angle, float xScale,
                                                    float yScale, ImageInfo* info) {
    auto* item = static_cast<ImageItem*>(BankGetItem(app, BANK_TABLE_IMAGES, handle));
    if (!item)
        return ORV_REFUSE(kBanks, "GetTransformedImageInfo: no image %d in the bank (%d slots)", handle,
                          BankGetCount(app, BANK_TABLE_IMAGES));
    if (!info) return ORV_REFUSE(kBanks, "GetTransformedImageInfo: info is null");

    int width = item->width, height = item->height;
    POINT hot = {item->hotSpotX, item->hotSpotY};
    POINT action = {item->actionX, item->actionY};
    // The exact test against 1.0f leaves an unscaled axis with its stored integers. The points go
    // through the same ScaledSize as the size, so they keep their place relative to the image.
    if (xScale != 1.0f) {
        width = ScaledSize(width, xScale);
        hot.x = ScaledSize(hot.x, xScale);
        action.x = ScaledSize(action.x, xScale);
    }
    if (yScale != 1.0f) {
        height = ScaledSize(height, yScale);
        hot.y = ScaledSize(hot.y, yScale);
        action.y = ScaledSize(action.y, yScale);
    }
    if (angle != 0.0f) {
        // The box starts at 0,0 and its right and bottom are read back as the new size, which
        // relies on its corner being at 0,0 again after the turn. Both points are passed along so
        // that they move with the box.
        RECT box = {0, 0, width, height};
        RotateRectInPlace(&box, &hot, &action, angle);
        width = box.right;
        height = box.bottom;
    }
    // Not the stored image: no checksum, no data.
    info->checksum = 0;
    info->dataSize = 0;
    // The reference count, like the format, flags and transparent colour below, is that of the
    // stored item.
    info->references = item->bank.references;
    info->width = static_cast<uint16_t>(width);
    info->height = static_cast<uint16_t>(height);
    info->formatCode = static_cast<uint8_t>(item->formatCode);
    info->flags = static_cast<uint8_t>(item->flags);
    info->reserved[0] = info->reserved[1] = 0;
    info->hotSpotX = static_cast<int16_t>(hot.x);
    info->hotSpotY = static_cast<int16_t>(hot.y);
    info->actionX = static_cast<int16_t>(action.x);
    info->actionY = static_cast<int16_t>(action.y);
    info->transparentColour = item->transparentColour;
    return 1;
}
