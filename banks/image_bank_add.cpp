// AddImage: images enter the bank in the application's format, converted, decoded from the
// run-length form or taken in the compressed form, which is checked once here.
#include <stdlib.h>
#include <string.h>

#include "blit/kernels/compressed_form.h"
#include "banks/bank.h"
#include "banks/image_layout.h"
#include "banks/image_view.h"
#include "banks/rle_codec.h"
#include "banks/sixteen_colour_source.h"
#include "platform/diag.h"
#include "surface/surface_classes.h"

using namespace orv;

namespace {

constexpr int kRleFlags = ADDIMAGE_RLE_1BYTE | ADDIMAGE_RLE_2BYTE | ADDIMAGE_RLE_3BYTE;

int RlePixelBytes(int flags) {
    if (flags & ADDIMAGE_RLE_1BYTE) return 1;
    if (flags & ADDIMAGE_RLE_2BYTE) return 2;
    if (flags & ADDIMAGE_RLE_3BYTE) return 3;
    return 0;
}

OrvColour SnapTransparent(const AppContext* app, int code, OrvColour colour) {
    if (colour == 0) return 0;  // 0 names no transparent colour
    switch (code) {
        case ORV_CODE_8BIT: {
            if (!app->palette) return colour;
            int index = GetNearestPaletteIndex(app->palette, colour);
            if (index < 0 || index >= app->palette->count) return colour;
            const PALETTEENTRY& e = app->palette->entries[index];
            return ORV_RGB(e.peRed, e.peGreen, e.peBlue);
        }
        case ORV_CODE_15BIT:
            return colour & 0xF8F8F8;
        case ORV_CODE_16BIT:
            return colour & 0xF8FCF8;
        default:
            return colour;
    }
}

ImageItem* ItemOf(AppContext* app, int handle) {
    return static_cast<ImageItem*>(BankGetItem(app, BANK_TABLE_IMAGES, handle));
}

// A block freed on every path out of AddImage.
struct Temporary {
    uint8_t* bytes = nullptr;
    ~Temporary() { free(bytes); }
};

// Checks compressed data from outside: the total in its first word against what the rows use.
bool CompressedFormIsSound(const uint8_t* data, int width, int height, int pixelBytes) {
    uint32_t total;
    memcpy(&total, data, 4);
    const uint64_t least = 4 + 8 * uint64_t(height);
    if (total < least || total > INT32_MAX - 1024) return false;
    uint32_t firstPixels;
    memcpy(&firstPixels, data + 8, 4);
    if (uint64_t{firstPixels} + 4 > total) return false;
    return ValidateCompressedForm(data, total, width, height, pixelBytes);
}

// The uncompressed item filled from source pixels of another format (or palette) by a blit.
bool FillByBlit(AppContext* app, ImageItem* item, int sourceCode, const uint8_t* pixels, PaletteObject* sourcePalette) {
    AppContext sourceApp = orv::AppInFormat(app, sourceCode);
    if (sourcePalette) sourceApp.palette = sourcePalette;
    cImageSurface source(&sourceApp, item->width, item->height, 0, const_cast<uint8_t*>(pixels), nullptr);
    cImageSurface target(app, item);
    if (!source.firstRow || !target.firstRow) return false;
    return source.Blit(&target, 0, 0, 0, 0, item->width, item->height, BLIT_OPAQUE, 0, 0, 0) != 0;
}

// The item header followed by the compressed form of its pixels, in a block of the caller's;
// the size of the form, 0 on failure.
uint32_t PackCompressed(AppContext* app, ImageItem* item, uint8_t** packed) {
    cImageSurface surface(app, item);
    if (!surface.firstRow || !surface.routines || !surface.routines->measureCompressed) return 0;
    uint32_t size = surface.routines->measureCompressed(surface.Info());
    if (!size) return 0;
    *packed = static_cast<uint8_t*>(malloc(sizeof(ImageItem) + size));
    if (!*packed) return 0;
    memcpy(*packed, item, sizeof(ImageItem));
    uint8_t* data = *packed + sizeof(ImageItem);
    if (surface.routines->writeCompressed(surface.Info(), data, size) != size) return 0;
    memcpy(data, &size, 4);  // the total size lives in the first word
    return size;
}

// Replaces the uncompressed item by its compressed form; the new handle, 0 on failure. The
// uncompressed item goes on every path, so a failed AddImage leaves nothing in the bank.
int Compress(AppContext* app, int handle) {
    Temporary packed;
    const uint32_t size = PackCompressed(app, ItemOf(app, handle), &packed.bytes);
    BankRelease(app, BANK_TABLE_IMAGES, handle);
    if (!size) return 0;
    int compressed = BankAdd(app, BANK_TABLE_IMAGES, sizeof(ImageItem), static_cast<int>(size), 0, packed.bytes);
    if (compressed) ItemOf(app, compressed)->flags |= IMAGE_FLAG_COMPRESSED;
    return compressed;
}

// A compressed form whose pixel bytes come run-length encoded: the part before them (the total,
// the row records and the runs) is taken as it is and the pixel bytes are decoded after it,
// never past the total the form declares.
uint8_t* DecodeCompressedPixels(const uint8_t* source, int flags, uint32_t* total) {
    uint32_t declared, firstPixels;
    memcpy(&declared, source, 4);
    memcpy(&firstPixels, source + 8, 4);
    const uint64_t prefix = uint64_t{firstPixels} + 4;
    if (declared > INT32_MAX - 1024 || prefix > declared) return nullptr;
    auto* form = static_cast<uint8_t*>(malloc(declared));
    if (!form) return nullptr;
    memcpy(form, source, static_cast<size_t>(prefix));
    const size_t room = declared - static_cast<size_t>(prefix);
    const ptrdiff_t written = RleDecode(source + prefix, SIZE_MAX, RlePixelBytes(flags), form + prefix, room);
    // The spare byte at the end may or may not have been encoded with the pixels.
    if (written < 0 || (static_cast<size_t>(written) != room && static_cast<size_t>(written) + 1 != room)) {
        free(form);
        return nullptr;
    }
    if (static_cast<size_t>(written) + 1 == room) form[declared - 1] = 0;
    *total = declared;
    return form;
}

int AddCompressedForm(AppContext* app, int width, int height, int code, int flags, const uint8_t* pixels) {
    const int pixelBytes = PixelBytesOfCode(code);
    Temporary decoded;
    uint32_t total = 0;
    if (flags & kRleFlags) {
        // No length tells where an alpha plane would start.
        if (flags & ADDIMAGE_ALPHA)
            return ORV_REFUSE(kBanks, "AddImage: a run-length encoded compressed form cannot carry an alpha plane");
        decoded.bytes = DecodeCompressedPixels(pixels, flags, &total);
        if (!decoded.bytes)
            return ORV_REFUSE(kBanks, "AddImage: the run-length encoded pixels of the compressed form do not decode");
        pixels = decoded.bytes;
    }
    if (!CompressedFormIsSound(pixels, width, height, pixelBytes))
        return ORV_REFUSE(kBanks, "AddImage: the compressed form does not describe a %dx%d image", width, height);
    memcpy(&total, pixels, 4);
    const bool alpha = flags & ADDIMAGE_ALPHA;
    const int64_t alphaBytes = alpha ? AlphaRowBytes(width) * height : 0;
    if (int64_t{total} + alphaBytes > INT32_MAX - 1024)
        return ORV_REFUSE(kBanks, "AddImage: the compressed form of %u bytes is too large", total);
    const int dataSize = static_cast<int>(total + alphaBytes);
    int handle = BankAdd(app, BANK_TABLE_IMAGES, sizeof(ImageItem), dataSize, 0, nullptr);
    if (!handle) return ORV_REFUSE(kBanks, "AddImage: no memory for an item of %d bytes", dataSize);
    ImageItem* item = ItemOf(app, handle);
    memcpy(item + 1, pixels, static_cast<size_t>(dataSize));
    item->flags = IMAGE_FLAG_COMPRESSED | (alpha ? IMAGE_FLAG_ALPHA : 0);
    return handle;
}

}  // namespace

extern "C" int ORVANE_CDECL AddImage(AppContext* app, int width, int height, int hotSpotX, int hotSpotY, int actionX,
                                     int actionY, OrvColour transparent, int flags, const void* data,
                                     PaletteObject* palette) {
    width &= 0xFFFF;
    height &= 0xFFFF;
    if (!app) return ORV_REFUSE(kBanks, "AddImage: application is null");
    if (!width || !height) return ORV_REFUSE(kBanks, "AddImage: image is empty (%dx%d)", width, height);
    const int code = app->modeWord & APP_MODE_FORMAT_MASK;
    int sourceCode = (flags & ADDIMAGE_FORMAT_MASK) ? (flags & ADDIMAGE_FORMAT_MASK) : code;
    const bool alpha = flags & ADDIMAGE_ALPHA;
    const auto* pixels = static_cast<const uint8_t*>(data);
    Temporary widened;
    if (sourceCode == ORV_CODE_4BIT_PACKED || sourceCode == ORV_CODE_4BIT_PLANAR) {
        // Sixteen-colour sources become 8-bit indices first; they come neither encoded nor compressed.
        if (flags & (kRleFlags | ADDIMAGE_COMPRESSED_FORM))
            return ORV_REFUSE(
                kBanks, "AddImage: sixteen-colour pixels come neither encoded nor compressed (flags 0x%X)", flags);
        const int64_t sourceBytes =
            SixteenColourSourceBytes(sourceCode, width, height, flags & ADDIMAGE_TRANSPARENCY_BLOCK);
        const int64_t indexBytes = StoredImageBytes(ORV_CODE_8BIT, width, height, false);
        const int64_t bytes = StoredImageBytes(ORV_CODE_8BIT, width, height, alpha);
        if (sourceBytes < 0 || bytes < 0)
            return ORV_REFUSE(kBanks, "AddImage: a %dx%d image is too large", width, height);
        if (pixels) {
            widened.bytes = static_cast<uint8_t*>(malloc(static_cast<size_t>(bytes)));
            if (!widened.bytes) return ORV_REFUSE(kBanks, "AddImage: no memory for %lld bytes", (long long)bytes);
            WidenSixteenColours(sourceCode, width, height, flags & ADDIMAGE_TRANSPARENCY_BLOCK, pixels,
                                static_cast<uint8_t>(app->paletteAttribute), widened.bytes);
            // The alpha plane follows everything else the source holds, and keeps its rows.
            if (alpha)
                memcpy(widened.bytes + indexBytes, pixels + sourceBytes, static_cast<size_t>(bytes - indexBytes));
            pixels = widened.bytes;
        }
        sourceCode = ORV_CODE_8BIT;
    }
    if (!IsStorableCode(code))
        return ORV_REFUSE(kBanks, "AddImage: the application's display format code %d stores no images", code);
    if (!IsStorableCode(sourceCode))
        return ORV_REFUSE(kBanks, "AddImage: unknown source format code %d (flags 0x%X)", sourceCode, flags);

    int handle = 0;
    if (pixels && (flags & ADDIMAGE_COMPRESSED_FORM)) {
        if (sourceCode != code)  // the compressed form is stored as it comes
            return ORV_REFUSE(kBanks, "AddImage: a compressed form of format %d cannot enter a bank of format %d",
                              sourceCode, code);
        handle = AddCompressedForm(app, width, height, code, flags, pixels);
    } else {
        const int64_t storedBytes = StoredImageBytes(code, width, height, alpha);
        const int64_t sourceBytes = StoredImageBytes(sourceCode, width, height, alpha);
        if (storedBytes < 0 || sourceBytes < 0)
            return ORV_REFUSE(kBanks, "AddImage: a %dx%d image is too large", width, height);
        Temporary decoded;
        if (pixels && (flags & kRleFlags)) {
            const int64_t pixelPart = StoredImageBytes(sourceCode, width, height, false);
            decoded.bytes = static_cast<uint8_t*>(malloc(static_cast<size_t>(sourceBytes) + 1));
            if (!decoded.bytes) return ORV_REFUSE(kBanks, "AddImage: no memory for %lld bytes", (long long)sourceBytes);
            // The interface gives no length for the stream; the output bound is what protects.
            size_t consumed = 0;
            ptrdiff_t written = RleDecode(pixels, SIZE_MAX, RlePixelBytes(flags), decoded.bytes,
                                          static_cast<size_t>(pixelPart), &consumed);
            if (written != pixelPart)
                return ORV_REFUSE(kBanks, "AddImage: the run-length pixels decode to %d of the %lld bytes expected",
                                  static_cast<int>(written), (long long)pixelPart);
            if (alpha)
                memcpy(decoded.bytes + pixelPart, pixels + consumed, static_cast<size_t>(sourceBytes - pixelPart));
            pixels = decoded.bytes;
        }
        handle =
            BankAdd(app, BANK_TABLE_IMAGES, sizeof(ImageItem), static_cast<int>(storedBytes), kBankZeroItem, nullptr);
        if (!handle) return ORV_REFUSE(kBanks, "AddImage: no memory for an item of %lld bytes", (long long)storedBytes);
        ImageItem* item = ItemOf(app, handle);
        item->width = width;
        item->height = height;
        item->formatCode = code;
        item->flags = alpha ? IMAGE_FLAG_ALPHA : 0;
        item->transparentColour = SnapTransparent(app, code, transparent);
        uint8_t* stored = reinterpret_cast<uint8_t*>(item + 1);
        const int64_t alphaBytes = alpha ? AlphaRowBytes(width) * height : 0;
        if (pixels) {
            const bool samePalette = !palette || (sourceCode == ORV_CODE_8BIT && code == ORV_CODE_8BIT);
            if (sourceCode == code && samePalette) {
                memcpy(stored, pixels, static_cast<size_t>(storedBytes));
            } else {
                PaletteObject* sourcePalette =
                    (palette && sourceCode == ORV_CODE_8BIT && palette->version == 0x300 && palette->count == 256) ? palette
                                                                                                       : nullptr;
                if (!FillByBlit(app, item, sourceCode, pixels, sourcePalette)) {
                    BankRelease(app, BANK_TABLE_IMAGES, handle);
                    return ORV_REFUSE(kBanks, "AddImage: cannot convert the pixels from format %d to %d", sourceCode,
                                      code);
                }
                if (alpha) memcpy(stored + storedBytes - alphaBytes, pixels + sourceBytes - alphaBytes, alphaBytes);
            }
            if (palette && sourceCode == ORV_CODE_8BIT && code == ORV_CODE_8BIT && app->palette && palette != app->palette) {
                // The stored indices name the caller's palette: move them to the current one.
                uint8_t table[256];
                if (BuildPaletteTranslation(table, app->palette, palette, 0)) {
                    for (int64_t i = 0; i < storedBytes - alphaBytes; ++i) stored[i] = table[stored[i]];
                }
            }
        }
        if ((flags & ADDIMAGE_COMPRESS) && !alpha) {
            handle = Compress(app, handle);
            if (!handle) return ORV_REFUSE(kBanks, "AddImage: cannot compress the %dx%d image", width, height);
        }
    }
    if (!handle) return 0;  // AddCompressedForm said why
    ImageItem* item
 = ItemOf(app, handle);
    item->width = width;
    item->height = height;
    item->formatCode = code;
    item->hotSpotX = static_cast<int16_t>(hotSpotX);
    item->hotSpotY = static_cast<int16_t>(hotSpotY);
    item->actionX = static_cast<int16_t>(actionX);
    item->actionY = static_cast<int16_t>(actionY);
    item->transparentColour = SnapTransparent(app, code, transparent);
    item->reserved = 0;
    item->bank.checksum = ImageItemChecksum(item);
    if (flags & ADDIMAGE_SHARE) handle = BankShare(app, BANK_TABLE_IMAGES, handle);
    return handle;
}
