// The collision masks of stored images, cached in tables 2 and 3 under the image's handle.
#include "orvane/masks.h"
#include "banks/bank.h"
#include "platform/diag.h"
#include "banks/image_view.h"
#include "surface/surface_classes.h"

using namespace orv;

namespace {

// Header bytes of a mask item: the common 16 and the CollisionMask record.
constexpr int kMaskItemHeader = static_cast<int>(sizeof(MaskItem));
// The largest data a bank item may carry after that header.
constexpr int64_t kLargestMaskData = INT32_MAX - 16 - kMaskItemHeader;

ImageItem* ImageOf(AppContext* app, int handle) {
    return static_cast<ImageItem*>(BankGetItem(app, BANK_TABLE_IMAGES, handle));
}

int MaskTableOf(int flags) { return (flags & IMAGE_MASK_PLATFORM) ? BANK_TABLE_PLATFORM_MASKS : BANK_TABLE_MASKS; }

}  // namespace

extern "C" CollisionMask* ORVANE_CDECL BuildImageMask(AppContext* app, int handle, int flags) {
    ImageItem* image = ImageOf(app, handle);
    if (!image)
        return ORV_REFUSE(kMasks, "BuildImageMask: no image %d in the bank (%d slots)", handle,
                          BankGetCount(app, BANK_TABLE_IMAGES));
    if (image->width < 1 || image->height < 1)
        return ORV_REFUSE(kMasks, "BuildImageMask: image %d is empty (%dx%d)", handle, image->width, image->height);
    const int table = MaskTableOf(flags);
    // In 64 bits: a 65535 x 65535 image needs a mask of half a gigabyte, which may not be there.
    const int64_t stride = ((int64_t{image->width} + 15) >> 4) * 2;
    const int64_t dataSize = (int64_t{image->height} * stride + 7) & ~int64_t{7};
    if (dataSize > kLargestMaskData)
        return ORV_REFUSE(kMasks, "BuildImageMask: a mask of %dx%d is too large", image->width, image->height);
    if (!BankSetAt(app, table, handle, kMaskItemHeader, static_cast<int>(dataSize), kBankZeroItem, nullptr))
        return ORV_REFUSE(kMasks, "BuildImageMask: no memory for a mask of %lld bytes", (long long)dataSize);
    auto* item = static_cast<MaskItem*>(BankGetItem(app, table, handle));
    item->bank.references = 1;
    CollisionMask& mask = item->mask;
    mask.bitsOffset = COLLISION_MASK_HEADER_SIZE;
    mask.width = image->width;
    mask.height = image->height;
    mask.stride = static_cast<int32_t>(stride);
    AppContext view = AppOfImage(app, image);
    cImageSurface surface(&view, image);
    if (!surface.BuildCollisionMask(&mask, static_cast<uint32_t>(flags))) {
        // An image whose pixels cannot be read keeps no mask: a blank one would never collide and
        // would stay cached, hiding the fault; without one the next request tries again.
        BankRelease(app, table, handle);
        return ORV_REFUSE(kMasks, "BuildImageMask: the pixels of image %d cannot be read", handle);
    }
    mask.hotSpotX = image->hotSpotX;
    mask.hotSpotY = image->hotSpotY;
    return &mask;
}

extern "C" CollisionMask* ORVANE_CDECL GetImageMask(AppContext* app, int handle, int flags) {
    if (!ImageOf(app, handle))
        return ORV_REFUSE(kMasks, "GetImageMask: no image %d in the bank (%d slots)", handle,
                          BankGetCount(app, BANK_TABLE_IMAGES));

    auto* cached = static_cast<MaskItem*>(BankGetItem(app, MaskTableOf(flags), handle));
    return cached ? &cached->mask : BuildImageMask(app, handle, flags);
}
