// Surfaces bound to stored images: in place, as a plain copy of a compressed image, or as the
// display driver's copy of the image, which is kept in the driver-copy table.
#include <new>

#include "banks/driver_copy_cache.h"
#include "platform/diag.h"
#include "banks/image_view.h"
#include "platform/os.h"
#include "surface/prototype_registry.h"
#include "surface/surface_classes.h"

using namespace orv;

namespace {

ImageItem* ImageOf(AppContext* app, int handle) {
    return static_cast<ImageItem*>(BankGetItem(app, BANK_TABLE_IMAGES, handle));
}

// The driver the application draws through; copies are made by its kind-7 prototype.
int DriverCodeOf(const AppContext* app) {
    return (app->modeWord & APP_MODE_DRIVER_CODE6) ? kDriverCode6 : kDriverCode5;
}

// A new driver copy of the image, stored in the driver-copy table with the flags; null when the
// driver has no prototype or cannot take the pixels. Nothing is kept on failure.
cSurfaceImplementation* MakeDriverCopy(AppContext* app, int handle, int flags) {
    ImageItem* item = ImageOf(app, handle);
    if (!item)
        return ORV_REFUSE(kBanks, "GetImageDriverCopy: no image %d in the bank (%d slots)", handle,
                          BankGetCount(app, BANK_TABLE_IMAGES));
    // A copy made after a change of format must still read the image in the format it was stored in.
    AppContext stored = AppOfImage(app, item);
    cImageSurface image(&stored, item);
    if (!image.firstRow) return ORV_REFUSE(kBanks, "GetImageDriverCopy: image %d cannot be viewed", handle);
    // An empty registry entry holds the error implementation, which makes nothing.
    cSurfaceImplementation* prototype =
        cSurfaceObject::GetImplementation(&DriverPrototype(DriverCodeOf(app), SURFACE_KIND_DRIVER_IMAGE));
    cSurfaceImplementation* copy = prototype->CreateSimilar(item->width, item->height);
    if (!copy)
        return ORV_REFUSE(kBanks, "GetImageDriverCopy: the display driver makes no %dx%d image surface", item->width,
                          item->height);
    if (copy->CopyFromDriver(&image) && StoreDriverCopy(app, handle, copy, flags, os::MillisecondCount())) return copy;
    copy->Release();
    return ORV_REFUSE(kBanks, "GetImageDriverCopy: the display driver cannot take the pixels of image %d", handle);
}

// The image bound in place, or for IMAGE_BIND_PLAIN a compressed image expanded into a plain copy.
// The object is emptied first; it stays empty on failure.
BOOL BindInMemory(AppContext* app, ImageItem* item, cSurfaceObject* object, int mode) {
    object->ReleaseImplementation();
    AppContext stored = AppOfImage(app, item);
    cImageSurface* image = new (std::nothrow) cImageSurface(&stored, item);
    if (!image) return ORV_REFUSE(kBanks, "BindImageSurface: no memory for a surface");
    if (!image->firstRow) {
        image->Release();  // an item too short for its size has no pixels to show
        return ORV_REFUSE(kBanks, "BindImageSurface: the image item is too short for its %dx%d pixels", item->width,
                          item->height);
    }
    if (mode != IMAGE_BIND_PLAIN || !(item->flags & IMAGE_FLAG_COMPRESSED)) {
        cSurfaceObject::SetImplementation(object, image);
        return 1;
    }
    cSurfaceImplementation* plain = image->CreateSimilar(image->width, image->height);
    BOOL copied =
        plain && image->Blit(plain, 0, 0, 0, 0, image->width, image->height, BLIT_OPAQUE, 0, 0, BLIT_COPYALPHA);
    image->Release();
    if (!copied) {
        if (plain) plain->Release();
        return ORV_REFUSE(kBanks, "BindImageSurface: cannot expand the compressed image into a plain copy");
    }
    cSurfaceObject::SetImplementation(object, plain);
    return 1;
}

}  // namespace

extern "C" cSurfaceImplementation* ORVANE_CDECL GetImageDriverCopy(AppContext* app, int handle, int flags) {
    DriverCopyItem* kept = UseDriverCopy(app, handle, os::MillisecondCount());
    if (kept && kept->surface) return kept->surface;
    return MakeDriverCopy(app, handle, flags);
}

extern "C" int ORVANE_CDECL BindImageSurface(AppContext* app, int handle, cSurfaceObject* object, int mode) {
    if (!app || !object) return ORV_REFUSE(kBanks, "BindImageSurface: application or surface object is null");
    if (mode == IMAGE_BIND_DRIVER && (app->modeWord & APP_MODE_DRIVER)) {
        cSurfaceImplementation* copy = GetImageDriverCopy(app, handle, 0);
        if (!copy) return 0;  // GetImageDriverCopy said why
        // The copy stays in the table; the object gets a surface of its own from it. A driver that
        // makes none leaves the object as it was rather than empty under a result of success.
        cSurfaceImplementation* made = copy->CreateSimilar(copy->width, copy->height);
        if (!made) return ORV_REFUSE(kBanks, "BindImageSurface: the display driver makes no copy of image %d", handle);
        cSurfaceObject::SetImplementation(object, made);
        return 1;
    }
    ImageItem* item = ImageOf(app, handle);
    if (!item)
        return ORV_REFUSE(kBanks, "BindImageSurface: no image %d in the bank (%d slots)", handle,
                          BankGetCount(app, BANK_TABLE_IMAGES));
    return BindInMemory(app, item, object, mode);
}

extern "C" void ORVANE_CDECL UnbindImageSurface(cSurfaceObject* object) {
    if (object) object->ReleaseImplementation();
}
