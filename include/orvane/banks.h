// Bank items that callers and image surfaces read in place.
#pragma once

#include "orvane/types.h"

// The 16 bytes every bank item starts with.
struct BankItemHeader {
    int32_t headerSize;  // bytes before the variable data, these 16 included
    int32_t dataSize;    // bytes of variable data
    int32_t references;
    uint32_t checksum;  // 16-bit checksum in a 32-bit word
};

// An image of the image bank (table 0); its pixels start at offset 56, followed by the alpha
// plane when IMAGE_FLAG_ALPHA is set.
struct ImageItem {
    BankItemHeader bank;
    int32_t width;
    int32_t height;
    int32_t formatCode;
    int32_t flags;
    int32_t hotSpotX;
    int32_t hotSpotY;
    int32_t actionX;
    int32_t actionY;
    uint32_t transparentColour;
    int32_t reserved;
};

#define IMAGE_FLAG_ALPHA 0x10
#define IMAGE_FLAG_COMPRESSED 0x40

#ifdef __cplusplus
static_assert(sizeof(BankItemHeader) == 16, "bank item header");
static_assert(offsetof(ImageItem, width) == 16 && offsetof(ImageItem, flags) == 28, "image item layout");
static_assert(offsetof(ImageItem, transparentColour) == 48 && sizeof(ImageItem) == 56, "image item layout");
#endif
