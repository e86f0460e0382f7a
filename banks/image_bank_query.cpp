// Reference counts, descriptions and pixel export of stored images.
#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include "banks/bank.h"
#include "banks/driver_copy_cache.h"
#include "banks/image_layout.h"
#include "banks/image_view.h"
#include "banks/rle_codec.h"
#include "platform/diag.h"
#include "surface/surface_classes.h"

using namespace orv;

namespace {

ImageItem* ItemOf(AppContext* app, int handle) {
    return static_cast<ImageItem*>(BankGetItem(app, BANK_TABLE_IMAGES, handle));
}

// Ties the expansion buffer to the scope of GetImageData, so each later return frees it; an
// uncompressed image leaves the pointer null, and freeing null does nothing.
struct Temporary {
    uint8_t* bytes = nullptr;
    ~Temporary() { free(bytes); }
};

// The uncompressed stored pixels of a compressed image, drawn over the transparent value.
uint8_t* Expand(AppContext* app, ImageItem* item, int64_t bytes) {
    // The caller passes one byte more than the pixels need, so an image without pixels still asks
    // for a nonzero size and null can only mean that memory ran out.
    auto* out = static_cast<uint8_t*>(malloc(static_cast<size_t>(bytes)));
    if (!out) return nullptr;
    AppContext stored = AppOfImage(app, item);
    cImageSurface compressed(&stored, item);
    cImageSurface plain(&stored, item->width, item->height, item->transparentColour, out, nullptr);
    const int p = PixelBytesOfCode(item->formatCode);
    const int64_t row = StoredRowBytes(item->formatCode, item->width);
    for (int y = 0; y < item->height; ++y) {
        for (int x = 0; x < item->width; ++x) memcpy(out + y * row + int64_t{x} * p, &plain.transparentPixel, p);
        // The row padding is zeroed because malloc leaves it undefined and GetImageData exports
        // whole rows. At 8 bits and width 5 a row takes 6 bytes, so one is cleared; at 24 bits it
        // takes 18, so three are.
        memset(out + y * row + int64_t{item->width} * p, 0, static_cast<size_t>(row - int64_t{item->width} * p));
    }
    if (!compressed.firstRow || !compressed.Blit(&plain, 0, 0, 0, 0, item->width, item->height, BLIT_OPAQUE, 0, 0, 0)) {
        // Ownership passes to the caller only on success, so the failure path has to free the
        // buffer itself.
        free(out);
        return nullptr;
    }
    return out;
}

}  // namespace

// Drops one reference. While BankRelease reports a nonzero result, that result is returned and the
// driver copy and masks stay.
extern "C" int ORVANE_CDECL ReleaseImage(AppContext* app, int handle) {
    int remaining = BankRelease(app, BANK_TABLE_IMAGES, handle);
    if (remaining != 0) return remaining;
    // Both caches are keyed by the image's handle. Left behind, a mask would be served for
    // whatever image next took that handle, since GetImageMask returns a cached one without
    // comparing it to the image.
    ReleaseImageCache(app, handle);
    ReleaseImageMasks(app, handle);
    return 0;
}

extern "C" int ORVANE_CDECL AddRefImage(AppContext* app, int handle) {
    if (int references = BankAddRef(app, BANK_TABLE_IMAGES, handle)) return references;
    return ORV_REFUSE(kBanks, "AddRefImage: no image %d in the bank (%d slots)", handle,
                      BankGetCount(app, BANK_TABLE_IMAGES));
}

extern "C" int ORVANE_CDECL ReleaseImageMasks(AppContext* app, int handle) {
    for (int t : {BANK_TABLE_PLATFORM_MASKS, BANK_TABLE_MASKS}) {
        BankTable* table = BankTableOf(app, t);
        // Handles start at 1 and slots at 0, so handle 1 is slot 0. A handle past the end of a
        // mask table, or one with an empty slot, is simply skipped.
        if (!table || handle < 1 || handle > table->count || !table->slots[handle - 1]) continue;
        // The item is freed whatever its reference count, so a pointer obtained earlier from
        // GetImageMask is invalid from here on.
        free(table->slots[handle - 1]);
        table->slots[handle - 1] = nullptr;
    }
    return 0;
}

extern "C" int ORVANE_CDECL ReleaseImageCache(AppContext* app, int handle) {
    ReleaseDriverCopy(app, handle);
    return 0;
}

extern "C" int ORVANE_CDECL GetImageInfo(AppContext* app, int handle, ImageInfo* info) {
    ImageItem* item = ItemOf(app, handle);
    if (!item)
        return ORV_REFUSE(kBanks, "GetImageInfo: no image %d in the bank (%d slots)", handle,
                          BankGetCount(app, BANK_TABLE_IMAGES));
    if (!info) return ORV_REFUSE(kBanks, "GetImageInfo: info is null");
    info->checksum = item->bank.checksum;
    info->references = item->bank.references;
    info->dataSize = item->bank.dataSize;
    info->width = static_cast<uint16_t>(item->width);
    info->height = static_cast<uint16_t>(item->height);
    info->formatCode = static_cast<uint8_t>(item->formatCode);
    info->flags = static_cast<uint8_t>(item->flags);
    info->reserved[0] = info->reserved[1] = 0;
    info->hotSpotX = static_cast<int16_t>(item->hotSpotX);
    info->hotSpotY = static_cast<int16_t>(item->hotSpotY);
    info->actionX = static_cast<int16_t>(item->actionX);
    info->actionY = static_cast<int16_t>(item->actionY);
    info->transparentColour = item->transparentColour;
    return 1;
}

extern "C" int ORVANE_CDECL ImageDataSize(int width, int height, int flags) {
    // The low four bits of flags are the format code. An 8-bit 5x3 image with alpha gives 6 * 3 +
    // 8 * 3 = 42 bytes.
    int64_t bytes = StoredImageBytes(flags & 0xF, width & 0xFFFF, height & 0xFFFF, flags & ADDIMAGE_ALPHA);
    if (bytes < 0)
        return ORV_REFUSE(kBanks, "ImageDataSize: a %dx%d image of format %d is too large", width & 0xFFFF,
                          height & 0xFFFF, flags & 0xF);
    return static_cast<int>(bytes);
}

// With a null buffer this only returns the size, so callers ask first, allocate, then call again
// with the same mode.
extern "C" int ORVANE_CDECL GetImageData(AppContext* app, int handle, int mode, void* buffer) {
    ImageItem* item = ItemOf(app, handle);
    if (!item)
        return ORV_REFUSE(kBanks, "GetImageData: no image %d in the bank (%d slots)", handle,
                          BankGetCount(app, BANK_TABLE_IMAGES));
    const bool alpha = item->flags & IMAGE_FLAG_ALPHA;
    const int64_t pixelBytes = StoredImageBytes(item->formatCode, item->width, item->height, false);
    const int64_t alphaBytes = alpha ? AlphaRowBytes(item->width) * item->height : 0;
    if (pixelBytes < 0 || pixelBytes + alphaBytes > INT32_MAX)
        return ORV_REFUSE(kBanks, "GetImageData: image %d is too large to export", handle);
    const uint8_t* data = reinterpret_cast<const uint8_t*>(item + 1);
    Temporary expanded;
    if (item->flags & IMAGE_FLAG_COMPRESSED) {
        expanded.bytes = Expand(app, item, pixelBytes + 1);
        if (!expanded.bytes) return ORV_REFUSE(kBanks, "GetImageData: cannot expand the compressed image %d", handle);
    }
    const uint8_t* pixels = expanded.bytes ? expanded.bytes : data;
    // The alpha plane is found from the end of the data, because compressed pixels in front of it
    // need not take pixelBytes.
    const uint8_t* alphaPlane = alpha ? data + item->bank.dataSize - alphaBytes : nullptr;
    // The lowest set mode bit wins: mode 6 gives 2-byte units. Without a mode bit, or with an
    // alpha plane, the export is raw.
    const int p = (mode & 1) ? 1 : (mode & 2) ? 2 : (mode & 4) ? 3 : 0;
    if (!p || alpha) {
        if (buffer) {
            memcpy(buffer, pixels, static_cast<size_t>(pixelBytes));
            if (alpha) memcpy(static_cast<uint8_t*>(buffer) + pixelBytes, alphaPlane, static_cast<size_t>(alphaBytes));
        }
        return static_cast<int>(pixelBytes + alphaBytes);
    }
    // Units run over the whole plane, row padding included. An 8-bit 4x1 image has 4 bytes, which
    // mode 4 refuses because 4 % 3 is 1.
    if (pixelBytes % p)
        return ORV_REFUSE(kBanks, "GetImageData: %lld bytes of pixels are no whole number of %d-byte units",
                          (long long)pixelBytes, p);
    const size_t count = static_cast<size_t>(pixelBytes / p);
    size_t size =
        buffer ? RleEncode(pixels, count, p, static_cast<uint8_t*>(buffer)) : RleEncodedSize(pixels, count, p);
    if (size > INT32_MAX) return ORV_REFUSE(kBanks, "GetImageData: the encoded image is too large");
    return static_cast<int>(size);
}
