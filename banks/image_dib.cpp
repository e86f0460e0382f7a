// Images to and from packed device-independent bitmaps.
#include <string.h>

#include "banks/bank.h"
#include "platform/diag.h"
#include "banks/image_layout.h"
#include "banks/image_view.h"
#include "palette/default_palettes.h"
#include "dib/dib_layout.h"
#include "surface/surface_classes.h"

using namespace orv;

namespace {

ImageItem* ItemOf(AppContext* app, int handle) {
    return static_cast<ImageItem*>(BankGetItem(app, BANK_TABLE_IMAGES, handle));
}

// Bits per pixel of the bitmap a format code is written as: true colour beyond 8 bits is 24.
int DibBitsOfCode(int code) {
    // Indexed by format code. The 15, 16 and 32-bit codes all become 24, and 0 tells the callers
    // that no bitmap form exists.
    static const int kBits[ORV_CODE_32BIT + 1] = {0, 1, 4, 8, 24, 4, 24, 24, 24};
    return code >= ORV_CODE_1BIT && code <= ORV_CODE_32BIT ? kBits[code] : 0;
}

// Writes all 1 << bits entries, so the table must have room for 256 of them at 8 bits, 16 at 4 and
// 2 at 1.
void FillColourTable(const AppContext* app, int code, int bits, RGBQUAD* table) {
    const int entries = 1 << bits;
    for (int i = 0; i < entries; ++i) {
        // Starts out black, which is what an 8-bit entry stays when there is no palette or it has
        // fewer colours than the table.
        PALETTEENTRY e = {};
        if (bits == 8) {
            if (code == ORV_CODE_8BIT && app->palette && i < app->palette->count) {
                e = app->palette->entries[i];
            } else if (code != ORV_CODE_8BIT) {
                e = DefaultPalette256().palPalEntry[i];
            }
        } else if (bits == 4) {
            e = StandardPalette16().palPalEntry[i];
        } else {
            e.peRed = e.peGreen = e.peBlue = i ? 255 : 0;
        }
        // Copied by field name because the two structures order their colours differently:
        // PALETTEENTRY begins with red, RGBQUAD with blue.
        table[i].rgbRed = e.peRed;
        table[i].rgbGreen = e.peGreen;
        table[i].rgbBlue = e.peBlue;
        table[i].rgbReserved = 0;
    }
}

int64_t DibImageBytes(int bits, int width, int height) {
    // Rounds each row up to a multiple of 4 bytes. At 24 bits and width 5, (120 + 31) >> 3 is 18,
    // which the mask lowers to 16, enough for the 15 bytes used.
    return (((int64_t{bits} * width + 31) >> 3) & ~int64_t{3}) * height;
}

}  // namespace

// Returns the size of the whole packed bitmap but writes only the header and colour table, never
// the pixels. With a null out it just measures, which ImageToDIB uses to learn the size first.
extern "C" int ORVANE_CDECL FillDIBHeader(AppContext* app, int code, int width, int height, BITMAPINFO* out) {
    if (!app) return ORV_REFUSE(kBanks, "FillDIBHeader: application is null");
    if (code == ORV_CODE_DEFAULT) code = app->modeWord & APP_MODE_FORMAT_MASK;
    const int bits = DibBitsOfCode(code);
    if (!bits) return ORV_REFUSE(kBanks, "FillDIBHeader: format code %d has no bitmap form", code);
    if (width < 0 || height < 0) return ORV_REFUSE(kBanks, "FillDIBHeader: negative size %dx%d", width, height);
    const int64_t imageBytes = DibImageBytes(bits, width, height);
    const int64_t tableBytes = bits <= 8 ? 4 << bits : 0;
    // An 8-bit 5x3 bitmap takes 40 + 1024 + 8 * 3 = 1088 bytes. The sum is kept in 64 bits so that
    // the limit is tested before narrowing to int.
    const int64_t total = 40 + tableBytes + imageBytes;
    if (total > INT32_MAX) return ORV_REFUSE(kBanks, "FillDIBHeader: a %dx%d bitmap is too large", width, height);
    if (out) {
        BITMAPINFOHEADER& h = out->bmiHeader;
        memset(&h, 0, sizeof h);
        h.biSize = 40;
        h.biWidth = width;
        // A positive height declares the rows bottom-up.
        h.biHeight = height;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(bits);
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(imageBytes);
        if (tableBytes) FillColourTable(app, code, bits, out->bmiColors);
    }
    return static_cast<int>(total);
}

// Returns the bitmap's size, and with a null buffer does nothing more. Otherwise the buffer must
// hold that many bytes, and the blit converts the pixels to the bitmap's format.
extern "C" int ORVANE_CDECL ImageToDIB(AppContext* app, int handle, int code, void* buffer) {
    ImageItem* item = ItemOf(app, handle);
    if (!item)
        return ORV_REFUSE(kBanks, "ImageToDIB: no image %d in the bank (%d slots)", handle,
                          BankGetCount(app, BANK_TABLE_IMAGES));
    if (code == ORV_CODE_DEFAULT) {
        if (item->formatCode == ORV_CODE_8BIT) {
            code = ORV_CODE_8BIT;
        } else if (item->formatCode == ORV_CODE_24BIT || item->formatCode >= ORV_CODE_15BIT) {
            code = ORV_CODE_24BIT;
        } else {
            return ORV_REFUSE(kBanks, "ImageToDIB: image %d of format %d has no default bitmap form", handle,
                              item->formatCode);
        }
    } else if (!DibBitsOfCode(code)) {
        return ORV_REFUSE(kBanks, "ImageToDIB: format code %d has no bitmap form", code);
    }
    // The colour table of an 8-bit bitmap is the image's palette.
    AppContext view = orv::AppOfImage(app, item);
    const int size = FillDIBHeader(&view, code, item->width, item->height, nullptr);
    if (!size || !buffer) return size;
    auto* info = static_cast<BITMAPINFO*>(buffer);
    // The header has to be in the buffer before the surface is built, because the surface takes
    // its size and format from it.
    FillDIBHeader(&view, code, item->width, item->height, info);
    cDIBSurface dib(&info->bmiHeader, static_cast<size_t>(size), nullptr, 1, false);
    cImageSurface image(&view, item);
    if (!dib.depth || !image.firstRow) return ORV_REFUSE(kBanks, "ImageToDIB: image %d cannot be viewed", handle);
    if (!image.Blit(&dib, 0, 0, 0, 0, item->width, item->height, BLIT_OPAQUE, 0, 0, 0))
        return ORV_REFUSE(kBanks, "ImageToDIB: cannot copy image %d into the bitmap", handle);
    return size;
}

// Creates an image in the application's current format and draws the bitmap into it. From info
// only the hot spot and action point are used; size comes from the bitmap header, and a null info
// sets both points to 0.
extern "C" int ORVANE_CDECL AddImageFromDIB(AppContext* app, const ImageInfo* info, const BITMAPINFO* bitmap,
                                            OrvColour transparent, int flags) {
    if (!app) return ORV_REFUSE(kBanks, "AddImageFromDIB: application is null");
    if (!bitmap) return ORV_REFUSE(kBanks, "AddImageFromDIB: bitmap is null");
    // No buffer length is passed in, so the caller must supply a bitmap whose pixels, and alpha
    // rows if requested, are complete.
    cDIBSurface dib(&bitmap->bmiHeader, kUnknownExtent, nullptr, 1, false);
    if (!dib.depth)
        return ORV_REFUSE(kBanks, "AddImageFromDIB: unreadable bitmap header (%d bits, compression %u)",
                          static_cast<int>(bitmap->bmiHeader.biBitCount),
                          static_cast<unsigned>(bitmap->bmiHeader.biCompression));
    if (dib.width < 1 || dib.height < 1 || dib.width > 0xFFFF || dib.height > 0xFFFF)
        return ORV_REFUSE(kBanks, "AddImageFromDIB: size %dx%d is outside 1..65535", dib.width, dib.height);
    if (dib.depth <= 8 && !dib.palette)
        return ORV_REFUSE(kBanks, "AddImageFromDIB: a %d-bit bitmap without a colour table", dib.depth);
    const int code = app->modeWord & APP_MODE_FORMAT_MASK;
    const bool alpha = flags & ADDIMAGE_ALPHA;
    // Both trailing pointers are null because the contents come later: the blit draws the pixels
    // and the loop below copies the alpha plane.
    const int handle = AddImage(app, dib.width, dib.height, info ? info->hotSpotX : 0, info ? info->hotSpotY : 0,
                                info ? info->actionX : 0, info ? info->actionY : 0, transparent,
                                (alpha ? ADDIMAGE_ALPHA : 0) | code, nullptr, nullptr);
    ImageItem* item = ItemOf(app, handle);
    if (!item) return 0;  // AddImage said why
    AppContext stored = orv::AppOfImage(app, item);
    cImageSurface image(&stored, item);
    bool drawn = image.firstRow && dib.Blit(&image, 0, 0, 0, 0, dib.width, dib.height, BLIT_OPAQUE, 0, 0, 0);
    // When both sides hold palette indices, the copied ones still refer to the bitmap's colour
    // table, so they are remapped once the blit is done.
    if (drawn && image.depth == 8 && dib.depth <= 8) image.RemapFromPalette(dib.palette);
    if (!drawn) {
        // The image is already in the bank here, so it is released rather than left there without
        // its pixels.
        ReleaseImage(app, handle);
        return ORV_REFUSE(kBanks, "AddImageFromDIB: cannot copy the %d-bit bitmap into the image", dib.depth);
    }
    if (alpha) {
        // The alpha bytes follow the bits, one per pixel in rows of the bitmap's order.
        const size_t pitch = static_cast<size_t>(DIBPitch(dib.width, bitmap->bmiHeader.biBitCount));
        const auto* bits = static_cast<const uint8_t*>(DIBPixelAddress(&bitmap->bmiHeader));
        // For a 24-bit 5x3 bitmap the pitch is 16, so alpha starts 48 bytes after the first pixel
        // byte and its rows lie 8 bytes apart.
        const uint8_t* alphaRows = bits + pitch * dib.height;
        const size_t alphaRow = static_cast<size_t>(AlphaRowBytes(dib.width));
        uint8_t* plane = reinterpret_cast<uint8_t*>(item + 1) + item->bank.dataSize - alphaRow * dib.height;
        const bool bottomUp = bitmap->bmiHeader.biHeight > 0;
        for (int y = 0; y < dib.height; ++y) {
            // The stored plane runs from the top down. For a bottom-up bitmap of height 3, row 0
            // is therefore read from alpha row 2. Only the width is copied, not the padding.
            memcpy(plane + alphaRow * y, alphaRows + alphaRow * (bottomUp ? dib.height - 1 - y : y), dib.width);
        }
    }
    // Pixels and alpha have changed since AddImage returned, so the checksum is taken again, after
    // the last write and before BankShare gets the handle.
    item->bank.checksum = ImageItemChecksum(item);
    // With ADDIMAGE_SHARE the caller must use the handle returned by BankShare, which need not be
    // the one just added.
    return (flags & ADDIMAGE_SHARE) ? BankShare(app, BANK_TABLE_IMAGES, handle) : handle;
}

extern "C" int ORVANE_CDECL AddImageFromDIBShared(AppContext* app, const ImageInfo* info, const BITMAPINFO* bitmap) {
    return AddImageFromDIB(app, info, bitmap, 0, ADDIMAGE_SHARE);
}
