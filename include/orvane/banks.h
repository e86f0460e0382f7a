// Bank items that callers and image surfaces read in place.
//
// What it is for: an application context (orvane/window.h) keeps its images and fonts in banks,
// stored once and named by handles 1, 2, ...; sprites and collision tests name images by handle.
//
// Ownership: the bank owns every item; AddImage and AddFont give a reference, AddRef* adds one and
// Release* drops one, and the last release frees the item with its masks and driver copy.
// DestroyAppContext frees everything. Pointers the bank hands out (BankGetItem, GetImageMask,
// GetImageDriverCopy) stay the bank's and live as long as the item.
//
// Watch out: images are stored in the application's format, which starts at 8 bits: call
// SetDisplayFormat(app, ORV_CODE_32BIT) (or 24, 16, 15) before storing true-colour images.
// AddImage's pixels are rows from the top; at 32 bits blue, green, red, unused; the alpha plane
// (ADDIMAGE_ALPHA) follows with rows padded to 4 bytes.
//
// Results: handles (0 on failure), 1/0, or reference counts, as each entry says. No status word.
//
// Example:
//   AppContext* app = CreateAppContext(GetModuleHandleA(NULL), NULL);
//   SetDisplayFormat(app, ORV_CODE_32BIT);
//   int ball = AddImage(app, 16, 16, 8, 8, 0, 0, 0, ORV_CODE_32BIT | ADDIMAGE_ALPHA, pixels, NULL);
//   const CollisionMask* mask = GetImageMask(app, ball, 0);
//   ...
//   DestroyAppContext(app);
#pragma once

#include "orvane/dib.h"
#include "orvane/masks.h"
#include "orvane/palette.h"
#include "orvane/types.h"

struct AppContext;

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

// A bank table: a 16-byte header and capacity item pointers; handle h lives in slot h - 1.
struct BankTable {
    int32_t count;     // highest handle ever stored, never lowered
    int32_t capacity;  // number of slots
    uint32_t flags;    // BANK_TABLE_LOCKED
    int32_t reserved;
    BankItemHeader* slots[1];
};

#define BANK_TABLE_LOCKED 0x1
#define BANK_TABLE_IMAGES 0
#define BANK_TABLE_SAMPLES 1
#define BANK_TABLE_MASKS 2
#define BANK_TABLE_PLATFORM_MASKS 3
#define BANK_TABLE_DRIVER_COPIES 4
#define BANK_TABLE_FONTS 5

#ifdef __cplusplus
class cSurfaceImplementation;
class cSurfaceObject;
#endif

// A display-driver copy of an image (table 4), kept under the image's handle.
struct DriverCopyItem {
    BankItemHeader bank;
    cSurfaceImplementation* surface;
    int32_t flags;     // DRIVER_COPY_KEEP
    uint32_t lastUse;  // milliseconds
};

#define DRIVER_COPY_KEEP 0x1

// Modes of BindImageSurface.
#define IMAGE_BIND_IN_PLACE 0  // the stored pixels themselves, compressed ones included
#define IMAGE_BIND_PLAIN 1     // a compressed image as an uncompressed copy; others in place
#define IMAGE_BIND_DRIVER 2    // through the display driver when the application draws through one

// A collision mask of an image (tables 2 and 3), kept under the image's handle; its bits follow.
struct MaskItem {
    BankItemHeader bank;
    CollisionMask mask;
};

// GetImageMask and BuildImageMask: the platform mask instead of the full one.
#define IMAGE_MASK_PLATFORM 0x1

#define IMAGE_FLAG_ALPHA 0x10
#define IMAGE_FLAG_COMPRESSED 0x40

// A description of a stored image (32 bytes).
struct ImageInfo {
    uint32_t checksum;
    int32_t references;
    int32_t dataSize;
    uint16_t width;
    uint16_t height;
    uint8_t formatCode;
    uint8_t flags;
    uint8_t reserved[2];
    int16_t hotSpotX;
    int16_t hotSpotY;
    int16_t actionX;
    int16_t actionY;
    uint32_t transparentColour;
};

// A font of the font bank (table 5).
struct FontItem {
    BankItemHeader bank;
    int32_t reserved;
    LOGFONTW font;
};

// What the font calls take and give: the common fields and a LOGFONT in either form.
struct FontInfoA {
    uint32_t checksum;
    int32_t references;
    int32_t dataSize;
    LOGFONTA font;
};
struct FontInfoW {
    uint32_t checksum;
    int32_t references;
    int32_t dataSize;
    LOGFONTW font;
};

#define ADDFONT_SHARE 0x100

#pragma pack(push, 1)
// A LOGFONT in 50 bytes: the five numbers in 16 bits, the byte fields, an ANSI face name.
struct PackedFont {
    int16_t height;
    int16_t width;
    int16_t escapement;
    int16_t orientation;
    int16_t weight;
    uint8_t italic, underline, strikeOut, charSet;
    uint8_t outPrecision, clipPrecision, quality, pitchAndFamily;
    char faceName[32];
};
#pragma pack(pop)

// Flags of AddImage (the source format code is in the low four bits).
#define ADDIMAGE_FORMAT_MASK 0x0F
#define ADDIMAGE_TRANSPARENCY_BLOCK 0x10
#define ADDIMAGE_SHARE 0x20
#define ADDIMAGE_COMPRESS 0x80
#define ADDIMAGE_RLE_1BYTE 0x100
#define ADDIMAGE_RLE_2BYTE 0x200
#define ADDIMAGE_RLE_3BYTE 0x400
#define ADDIMAGE_ALPHA 0x1000
#define ADDIMAGE_COMPRESSED_FORM 0x4000

ORVANE_EXTERN_C_BEGIN
    // Stores an image of width x height (1..65535) in the application's image bank, converted to
    // the application's format (SetDisplayFormat: it starts at 8 bits). flags: the source format
    // code in the low four bits (0: the application's), ADDIMAGE_ALPHA when an alpha plane follows,
    // ADDIMAGE_SHARE to share an equal image already stored, ADDIMAGE_COMPRESS, the ADDIMAGE_RLE_*
    // encodings. pixels: rows from the top (not bottom-up), at 32 bits blue, green, red, unused;
    // at 24 bits blue, green, red with rows of an even pixel count; at 8 bits indices into palette
    // (null: the application's), rows of an even count; then the alpha plane, one byte a pixel,
    // rows padded to 4 bytes. Null pixels store a blank image. Hot spot and action point are in
    // pixels from the top left. Returns the handle (1, 2, ...), or 0 (null application, empty size,
    // unknown format, no memory).
    ORVANE_API int ORVANE_CDECL AddImage(AppContext * app, int width, int height, int hotSpotX, int hotSpotY,
                                         int actionX, int actionY, OrvColour transparent, int flags, const void* pixels,
                                         PaletteObject* palette);
    // Drops a reference; the last frees the image with its masks and driver copy. Returns the
    // references left (0 when freed or already empty), -1 for a handle outside the table.
    ORVANE_API int ORVANE_CDECL ReleaseImage(AppContext * app, int handle);
    // Adds a reference; returns the new count, 0 when there is no such image.
    ORVANE_API int ORVANE_CDECL AddRefImage(AppContext * app, int handle);
    // Describes the stored image into info; 1, or 0 for no image or a null info.
    ORVANE_API int ORVANE_CDECL GetImageInfo(AppContext * app, int handle, ImageInfo* info);
    // Bytes of the stored pixels (+ alpha with 0x1000) for a format code in the low four bits;
    // 0 when the size does not fit.
    ORVANE_API int ORVANE_CDECL ImageDataSize(int width, int height, int flags);
    // Frees the image's collision masks (both kinds); they are built again on next use. Returns 0.
    ORVANE_API int ORVANE_CDECL ReleaseImageMasks(AppContext * app, int handle);
    // The image's mask (IMAGE_MASK_PLATFORM: its platform mask), built on first use and kept until
    // the image's last release or ReleaseImageMasks; null when there is no image or no mask can be made.
    ORVANE_API CollisionMask* ORVANE_CDECL GetImageMask(AppContext * app, int handle, int flags);
    // Builds that mask again from the image as it is now; null, with no mask kept, on failure.
    ORVANE_API CollisionMask* ORVANE_CDECL BuildImageMask(AppContext * app, int handle, int flags);
    // The image stretched to width x height (low 16 bits) into a buffer laid out as the pixels of
    // an uncompressed image of that size in the application's format; at format 7 the buffer
    // holds 15-bit pixels. 1, or 0 when nothing was drawn.
    ORVANE_API int ORVANE_CDECL StretchImageToBuffer(AppContext * app, int handle, int width, int height, void* buffer);
    // GetImageInfo of the image as a sprite would show it scaled, then turned: checksum and data
    // size 0; size, hot spot and action point scaled (truncated) and turned with RotateRect.
    ORVANE_API int ORVANE_CDECL GetTransformedImageInfo(AppContext * app, int handle, float angle, float xScale,
                                                        float yScale, ImageInfo* info);
    // Releases the image's display-driver copy (see GetImageDriverCopy), if it has one. Returns 0.
    ORVANE_API int ORVANE_CDECL ReleaseImageCache(AppContext * app, int handle);
    // The display-driver copy of an image: a surface implementation of the driver the application
    // draws through (ortkd3d8.dll when its mode word has APP_MODE_DRIVER_CODE6, else ortkd3d9.dll),
    // holding the image's pixels. Made on first use from the driver's kind-7 prototype and kept
    // under the image's handle in bank table 4 with `flags` (DRIVER_COPY_KEEP: never evicted, its
    // time of last use stays 0); later calls return the same copy, and refresh its time of last use
    // unless it is kept (their flags are then ignored). The copy belongs to the bank: draw with it,
    // never release it. It lives until ReleaseImageCache, the image's last release, or eviction:
    // after a present of a driver window, copies not kept and unused for more than 10 seconds are
    // released. Null when there is no image, the driver is not loaded (SetDisplayFormat with
    // APP_MODE_DRIVER loads it), or it cannot copy the image; nothing is kept then. Sets no status.
    ORVANE_API cSurfaceImplementation* ORVANE_CDECL GetImageDriverCopy(AppContext * app, int handle, int flags);
    // Gives the surface object an implementation that shows the image, read in the format the
    // image was stored in:
    //   IMAGE_BIND_IN_PLACE (0): the image's own pixels in the bank, not copied; a compressed image
    //     stays compressed (IsCompressed reports 1). The image must stay in the bank while the
    //     object holds this implementation: no reference is taken. Drawing into it changes the
    //     stored image. A compressed image cannot be drawn into (drawing leaves it unchanged) and
    //     has no pixel rows: do not use the *Fast pixel accessors on it.
    //   IMAGE_BIND_PLAIN (1): as 0, but a compressed image becomes an uncompressed copy of its own,
    //     with the alpha plane when the image has one.
    //   IMAGE_BIND_DRIVER (2): when the application draws through a display driver (APP_MODE_DRIVER),
    //     a new surface that the image's driver copy makes of its own size (GetImageDriverCopy; what
    //     it holds is the driver's business); otherwise as 0.
    // The object's previous implementation is released when the new one is given; its origin is
    // kept. Returns 1, or 0 for a null application or object, no image, a driver that fails, or no
    // memory. Without an image, or when the driver fails, the object is left as it was; running out
    // of memory after that leaves it empty. The object's status word is not changed.
    ORVANE_API int ORVANE_CDECL BindImageSurface(AppContext * app, int handle, cSurfaceObject* object, int mode);
    // Releases what BindImageSurface gave the object, leaving it empty (the same as
    // cSurfaceObject::ReleaseImplementation). A null object is ignored.
    ORVANE_API void ORVANE_CDECL UnbindImageSurface(cSurfaceObject * object);
    // 40 + colour table + bits of the bitmap a format code is written as (0: the application's).
    ORVANE_API int ORVANE_CDECL FillDIBHeader(AppContext * app, int code, int width, int height, BITMAPINFO* out);
    // Target format 0: 8 bits for images of format 3, 24 bits for true colour. Null buffer: size.
    ORVANE_API int ORVANE_CDECL ImageToDIB(AppContext * app, int handle, int code, void* buffer);
    // Stores a packed bitmap (header, colour table, rows; 1 to 32 bits) as an image in the
    // application's format, with info's hot spot and action point (info may be null). flags:
    // ADDIMAGE_ALPHA when alpha bytes follow the bits (one a pixel, rows of 4-byte multiples in the
    // bitmap's row order), ADDIMAGE_SHARE to share an equal stored image. The handle, or 0.
    ORVANE_API int ORVANE_CDECL AddImageFromDIB(AppContext * app, const ImageInfo* info, const BITMAPINFO* bitmap,
                                                OrvColour transparent, int flags);
    // As AddImageFromDIB with no transparent colour and ADDIMAGE_SHARE.
    ORVANE_API int ORVANE_CDECL AddImageFromDIBShared(AppContext * app, const ImageInfo* info,
                                                      const BITMAPINFO* bitmap);
    // Stores a font (info->font) in the font bank; ADDFONT_SHARE shares an equal one. The handle, or 0.
    ORVANE_API int ORVANE_CDECL AddFont(AppContext * app, int flags, const FontInfoW* info);
    // As AddFont with an ANSI LOGFONT.
    ORVANE_API int ORVANE_CDECL AddFontA(AppContext * app, int flags, const FontInfoA* info);
    // Drops a reference to the font; the references left, -1 for a handle outside the table.
    ORVANE_API int ORVANE_CDECL ReleaseFont(AppContext * app, int handle);
    // Adds a reference; the new count, or 0 when there is no such font.
    ORVANE_API int ORVANE_CDECL AddRefFont(AppContext * app, int handle);
    // Describes the stored font with an ANSI LOGFONT; 1, or 0 when there is none.
    ORVANE_API int ORVANE_CDECL GetFontInfoA(AppContext * app, int handle, FontInfoA* info);
    // Describes the stored font with a UTF-16 LOGFONT; 1, or 0 when there is none.
    ORVANE_API int ORVANE_CDECL GetFontInfoW(AppContext * app, int handle, FontInfoW* info);
    // A new GDI font from the stored one, which the caller deletes (DeleteObject); null when there
    // is no such font or GDI makes none.
    ORVANE_API HFONT ORVANE_CDECL CreateBankFont(AppContext * app, int handle);
    // A new GDI font from a packed description, which the caller deletes (DeleteObject); null when
    // GDI makes none.
    ORVANE_API HFONT ORVANE_CDECL CreatePackedFont(const PackedFont* font);
    // Face names keep at most 31 characters and always end with a zero.
    ORVANE_API void ORVANE_CDECL PackedFontToLogFontA(LOGFONTA * dst, const PackedFont* src);
    // Packs a LOGFONTA (the numbers cut to 16 bits, the face name to 31 characters).
    ORVANE_API void ORVANE_CDECL LogFontAToPackedFont(PackedFont * dst, const LOGFONTA* src);
    // As PackedFontToLogFontA into a UTF-16 LOGFONT.
    ORVANE_API void ORVANE_CDECL PackedFontToLogFontW(LOGFONTW * dst, const PackedFont* src);
    // As LogFontAToPackedFont from a UTF-16 LOGFONT (the face name converted to ANSI).
    ORVANE_API void ORVANE_CDECL LogFontWToPackedFont(PackedFont * dst, const LOGFONTW* src);
    // Fills a bitmap of 8 to 32 bits per pixel with one colour.
    ORVANE_API int ORVANE_CDECL FillDIB(BITMAPINFO * bitmap, OrvColour colour);
    // Remaps an 8-bit bitmap through the table, or else to the application palette, and writes
    // that palette into its colour table.
    ORVANE_API int ORVANE_CDECL ConvertDIBToAppPalette(BITMAPINFO * bitmap, AppContext * app, const uint8_t* table);
    // 1 when every pixel of the image is transparent (nothing would show), else 0.
    ORVANE_API int ORVANE_CDECL IsImageTransparent(AppContext * app, int handle);
    // Mode 1, 2, 4: run-length encoded with 1-, 2- or 3-byte pixels; 0 raw. Null buffer: size only.
    ORVANE_API int ORVANE_CDECL GetImageData(AppContext * app, int handle, int mode, void* buffer);

    // Frees every item and the table (the image table takes the mask and cache tables with it).
    ORVANE_API int ORVANE_CDECL BankFreeTable(AppContext * app, int table);
    // Lock bookkeeping for callers; nothing in the library consults it. Table -1 names none.
    ORVANE_API int ORVANE_CDECL BankLockTable(AppContext * app, int table);
    // Clears the lock flag of the table set by BankLockTable. Returns 0.
    ORVANE_API int ORVANE_CDECL BankUnlockTable(AppContext * app, int table);
    // The item stored under the handle in the table (BANK_TABLE_*), read in place and owned by the
    // bank; null for no item.
    ORVANE_API void* ORVANE_CDECL BankGetItem(AppContext * app, int table, int handle);
    // The highest handle the table has used (slots may be empty); 0 without a table.
    ORVANE_API int ORVANE_CDECL BankGetCount(AppContext * app, int table);
ORVANE_EXTERN_C_END

// A sound sample of the sample bank (table 1): the 28 bytes below, then the name (nameLength
// UTF-16 units, zero-terminated and zero-padded), then the data (header size 28 + 2 x nameLength).
struct SampleItem {
    BankItemHeader bank;
    uint32_t flags;      // SAMPLE_TYPE_MASK, SAMPLE_DEFERRED, SAMPLE_EXTERNAL
    int32_t reserved;    // 0
    int32_t nameLength;  // UTF-16 units: (characters + 4) rounded down to a multiple of 4
};

#define SAMPLE_TYPE_MASK 0x0F
#define SAMPLE_WAVE 1  // a sound file that a sound filter decodes
#define SAMPLE_MIDI 2  // music: the zero-terminated file name that the music player opens
// The data is a SampleDeferredRecord: the sample is read from a file on its first play.
#define SAMPLE_DEFERRED 0x10
// The data is a SampleExternalRecord: the sample is streamed from a byte range of a file.
#define SAMPLE_EXTERNAL 0x20
// AddSample: an identical sample already stored gains a reference and its handle is returned.
#define SAMPLE_SHARE 0x10000

// The data of a SAMPLE_DEFERRED sample. On its first play, size bytes are read from the file at
// offset; when compressed is nonzero they are a 32-bit length followed by a zlib stream that
// inflates to exactly that many bytes. What is read (or inflated) is the block: nameLength
// UTF-16 units of name and their terminating zero unit when nameLength is nonzero, then the
// sample's data. The block replaces the record in the bank under the same handle.
struct SampleDeferredRecord {
    HANDLE file;  // open, readable; stays the caller's
    int32_t offset;
    int32_t size;
    int32_t nameLength;
    int32_t compressed;
};

// The data of a SAMPLE_EXTERNAL sample: each play streams the size - skip bytes from
// offset + skip of the file, the open handle (read from that range; it stays the caller's) or,
// when the handle is -1, the file of that UTF-16 name, opened for each play.
struct SampleExternalRecord {
    HANDLE file;
    int32_t offset;
    int32_t size;
    int32_t skip;  // 0 .. size
    int32_t reserved;
    const OrvChar16* name;
};

// What GetSampleInfo and GetSampleInfoW report (24 bytes).
struct SampleInfo {
    uint32_t checksum;
    int32_t references;
    int32_t size;  // data size + nameLength
    uint32_t flags;
    int32_t reserved;    // 0
    int32_t nameLength;  // bytes of the name in the form of the call, terminating zero and padding included
};

ORVANE_EXTERN_C_BEGIN
    // Stores a sample in the application's sample bank: flags (low 16 bits kept: the type in
    // SAMPLE_TYPE_MASK, SAMPLE_DEFERRED, SAMPLE_EXTERNAL; SAMPLE_SHARE shares an identical sample),
    // a name (null: empty) and size bytes of data (null data: zeros). Returns the new handle, or 0
    // for a null application, a negative size or no memory.
    ORVANE_API int ORVANE_CDECL AddSample(AppContext * app, int flags, const OrvChar16* name, const void* data, int size);
    // AddSample with an ANSI name (the conversion code page).
    ORVANE_API int ORVANE_CDECL AddSampleA(AppContext * app, int flags, const char* name, const void* data, int size);
    // AddSample at a given handle: a sample already there is replaced and its reference count kept
    // (1 in an empty slot). Returns the handle, or 0 (the old sample stays).
    ORVANE_API int ORVANE_CDECL AddSampleAt(AppContext * app, int flags, int handle, const OrvChar16* name,
                                            const void* data, int size);
    // AddSampleAt with an ANSI name (the conversion code page).
    ORVANE_API int ORVANE_CDECL AddSampleAtA(AppContext * app, int flags, int handle, const char* name,
                                             const void* data, int size);
    // One reference fewer; the last frees the sample. Remaining references, -1 for a bad handle.
    ORVANE_API int ORVANE_CDECL FreeSample(AppContext * app, int handle);
    // One reference more; the new count, 0 when there is no sample.
    ORVANE_API int ORVANE_CDECL AddRefSample(AppContext * app, int handle);
    // The first handle (from 1 up) whose type is type and whose name equals name, ignoring case; 0
    // if none.
    ORVANE_API int ORVANE_CDECL FindSample(AppContext * app, int type, const OrvChar16* name);
    // FindSample with an ANSI name (the conversion code page).
    ORVANE_API int ORVANE_CDECL FindSampleA(AppContext * app, int type, const char* name);
    // The data size; also copies the data into dst when it is not null. 0 for a bad handle.
    ORVANE_API int ORVANE_CDECL GetSampleData(AppContext * app, int handle, void* dst);
    // The stored data itself (valid while the sample is in the bank), or null.
    ORVANE_API void* ORVANE_CDECL GetSampleDataPointer(AppContext * app, int handle);
    // Describes the sample with the name counted in its ANSI form; 1, or 0 for a bad handle.
    ORVANE_API int ORVANE_CDECL GetSampleInfo(AppContext * app, int handle, SampleInfo * out);
    // The same with the name counted in its UTF-16 form.
    ORVANE_API int ORVANE_CDECL GetSampleInfoW(AppContext * app, int handle, SampleInfo * out);
    // The name in ANSI into buf of size bytes (cut to fit, always zero-terminated); 1, or 0 for a
    // bad handle, a null buffer or a size below 1.
    ORVANE_API int ORVANE_CDECL GetSampleName(AppContext * app, int handle, char* buf, int size);
    // The name into buf of size UTF-16 units (cut to fit, always zero-terminated); 1 or 0.
    ORVANE_API int ORVANE_CDECL GetSampleNameW(AppContext * app, int handle, OrvChar16 * buf, int size);
    // Replaces every flag bit but the type (SAMPLE_TYPE_MASK) with those of flags; 1, or 0.
    ORVANE_API int ORVANE_CDECL SetSampleFlags(AppContext * app, int handle, int flags);
ORVANE_EXTERN_C_END

#ifdef __cplusplus
static_assert(offsetof(BankTable, flags) == 8 && offsetof(BankTable, slots) == 16, "bank table layout");
static_assert(offsetof(MaskItem, mask) == 16 && sizeof(MaskItem) == 60, "mask item layout");
static_assert(offsetof(DriverCopyItem, flags) == 20 && sizeof(DriverCopyItem) == 28, "driver copy layout");
static_assert(offsetof(ImageInfo, width) == 12 && offsetof(ImageInfo, formatCode) == 16, "image info layout");
static_assert(offsetof(ImageInfo, hotSpotX) == 20 && sizeof(ImageInfo) == 32, "image info layout");
static_assert(offsetof(FontItem, font) == 20 && sizeof(FontItem) == 112, "font item layout");
static_assert(sizeof(FontInfoA) == 72 && sizeof(FontInfoW) == 104, "font info layout");
static_assert(offsetof(PackedFont, italic) == 10 && offsetof(PackedFont, faceName) == 18, "packed font layout");
static_assert(sizeof(PackedFont) == 50, "packed font layout");
static_assert(sizeof(BankItemHeader) == 16, "bank item header");
static_assert(sizeof(SampleItem) == 28 && offsetof(SampleItem, nameLength) == 24, "sample item layout");
static_assert(sizeof(SampleDeferredRecord) == 20 && sizeof(SampleExternalRecord) == 24, "sample records");
static_assert(sizeof(SampleInfo) == 24 && offsetof(SampleInfo, nameLength) == 20, "sample info layout");
static_assert(offsetof(ImageItem, width) == 16 && offsetof(ImageItem, flags) == 28, "image item layout");
static_assert(offsetof(ImageItem, transparentColour) == 48 && sizeof(ImageItem) == 56, "image item layout");
#endif
