/* A C program on the library's headers: every public header included (each one is also
   compiled alone as C99 and as C++, see CMakeLists.txt), the records laid out as C++ lays them
   out, and a few flat functions called. It prints each failed check and exits with 1. */
#include <stddef.h>
#include <stdio.h>

#include "orvane.h"
#include "orvane/banks.h"
#include "orvane/compression.h"
#include "orvane/config.h"
#include "orvane/dib.h"
#include "orvane/effects.h"
#include "orvane/file_dialogs.h"
#include "orvane/fills.h"
#include "orvane/filter_impl.h"
#include "orvane/filter_manager.h"
#include "orvane/filters.h"
#include "orvane/image_files.h"
#include "orvane/masks.h"
#include "orvane/memory.h"
#include "orvane/palette.h"
#include "orvane/planes.h"
#include "orvane/rotation.h"
#include "orvane/streams.h"
#include "orvane/sound.h"
#include "orvane/stretch.h"
#include "orvane/surface.h"
#include "orvane/types.h"
#include "orvane/wide.h"
#include "orvane/window.h"

/* C99 has no static_assert: an array of negative size stops the compiler instead. */
#define C_LAYOUT(name, condition) typedef char layout_##name[(condition) ? 1 : -1]

/* The sizes and offsets the C++ headers assert, seen from C. */
C_LAYOUT(collision_mask, sizeof(CollisionMask) == COLLISION_MASK_HEADER_SIZE && offsetof(CollisionMask, stride) == 12);
/* Each of these checks costs nothing at run time: a false condition gives the typedef an array
   size of -1 and the build stops there. A changed field therefore has to be matched here as well
   as in the C++ headers. */
C_LAYOUT(transformed_box, sizeof(TransformedBox) == 56 && offsetof(TransformedBox, angle) == 48);
C_LAYOUT(palette_object, sizeof(PaletteObject) == 1044 && offsetof(PaletteObject, references) == 1040);
C_LAYOUT(rotation_request, sizeof(RotationRequest) == 16 && offsetof(RotationRequest, fillColour) == 12);
C_LAYOUT(rotation_request_real, sizeof(RotationRequestReal) == 24 && offsetof(RotationRequestReal, angle) == 8 &&
                                    offsetof(RotationRequestReal, fillColour) == 20);
/* With elements at 28 and a size of 32, only four bytes remain for it, so the 16-byte elements
   can't sit inline at the end of the list. */
C_LAYOUT(indexed_list,
         sizeof(IndexedList) == 32 && offsetof(IndexedList, elements) == 28 && sizeof(IndexedListElement) == 16);
C_LAYOUT(app_context, sizeof(AppContext) == 1028 && offsetof(AppContext, windowListStorage) == 992 &&
                          offsetof(AppContext, directDraw) == 1024);
/* 214 isn't a multiple of four, so the size holds only while the record is packed tighter than
   natural alignment; the same goes for planeBuffer at offset 86 below. */
C_LAYOUT(window_context, sizeof(WindowContext) == 214 && offsetof(WindowContext, layerSurface) == 210);
C_LAYOUT(window_planes, offsetof(WindowContext, planeStride) == 64 && offsetof(WindowContext, planeBuffer) == 86 &&
                            offsetof(WindowContext, planeSize) == 98 && offsetof(WindowContext, planeClipLeft) == 174 &&
                            offsetof(WindowContext, planeOriginY) == 190);
C_LAYOUT(window_params, sizeof(WindowParams) == 80 && offsetof(WindowParams, kind) == 68);
C_LAYOUT(image_item, sizeof(ImageItem) == 56 && offsetof(ImageItem, transparentColour) == 48);
C_LAYOUT(image_info, sizeof(ImageInfo) == 32 && offsetof(ImageInfo, hotSpotX) == 20);
C_LAYOUT(font_info, sizeof(FontInfoA) == 72 && sizeof(FontInfoW) == 104 && sizeof(PackedFont) == 50);
C_LAYOUT(sample_item, sizeof(SampleItem) == 28 && offsetof(SampleItem, nameLength) == 24);
C_LAYOUT(sample_info, sizeof(SampleInfo) == 24 && offsetof(SampleInfo, nameLength) == 20);
C_LAYOUT(sample_records, sizeof(SampleDeferredRecord) == 20 && sizeof(SampleExternalRecord) == 24);
C_LAYOUT(channel_record, sizeof(ChannelRecord) == 28 && offsetof(ChannelRecord, volume) == 16);
C_LAYOUT(polygon_args, sizeof(PolygonExArgs) == 40);
/* The table of routines is measured in pointers, not in a fixed number of bytes as most of these
   records are. */
C_LAYOUT(pixel_info, offsetof(PixelInfo, routines) == 88 && sizeof(SurfaceRoutines) == 14 * sizeof(void*));
C_LAYOUT(filter_list, sizeof(FilterList) == 12);
C_LAYOUT(preview_data, sizeof(PreviewData) == 24 && offsetof(PreviewData, defaultExtensions) == 16 &&
                           offsetof(PreviewData, leadingEntries) == 20);
C_LAYOUT(effect_parameter, sizeof(EffectParameter) == 8);
C_LAYOUT(screen_format, sizeof(ScreenFormat) == 32 && offsetof(ScreenFormat, reserved) == 12);
C_LAYOUT(display_mode, sizeof(DisplayMode) == 12 && offsetof(DisplayMode, bitsPerPixel) == 8);

static int failures = 0;

/* A failed check is counted and the run goes on, so one run reports every failure, but later code
   can't assume that an earlier check held. */
static void check(int ok, const char* what) {
    if (!ok) {
        printf("failed: %s\n", what);
        ++failures;
    }
}

int main(void) {
    void* block = NULL;
    /* 0x02 has bit 1 set, so pixels count from the low bit of the byte: pixel 0 is clear and pixel
       1 set. */
    static const uint8_t bits[2] = {0x02, 0x00}; /* a 2x1 mask: pixel 1 set */
    /* Static storage starts zeroed, so the plane fields hold no stray pointers before
       CreatePlanes. */
    static WindowContext window; /* a record of our own: the planes need no real window */
    LogPalette256 description;
    PaletteObject* palette;
    ScreenFormat formats[5];
    int i;

    check(CompactHeap(0, 0) == 0, "CompactHeap(0, 0) == 0");
    check(MemAlloc(100, &block) == 1 && block != NULL, "MemAlloc(100) gives a block");
    check(MemSize(block) >= 100, "MemSize of that block >= 100");
    check(MemFree(&block) == 1 && block == NULL, "MemFree frees and clears the pointer");
    /* 3 pixels of 24 bits take 9 bytes, rounded up to a multiple of four: 12. */
    check(DIBPitch(3, 24) == 12, "DIBPitch(3, 24) == 12");
    /* A 40-byte header, 256 palette entries of 4 bytes and two rows of 2 pixels padded to 4 bytes:
       40 + 1024 + 8 = 1072. */
    check(DIBSize(2, 2, 8) == 40 + 4 * 256 + 2 * 4, "DIBSize(2, 2, 8) == 1072");
    check(TestMaskPoint(bits, 1, 0, 2, 1) == 1 && TestMaskPoint(bits, 0, 0, 2, 1) == 0, "TestMaskPoint");
    check(ImageDataSize(3, 2, ORV_CODE_24BIT) > 0, "ImageDataSize of a 3x2 24-bit image");
    /* The work size must be set before CreatePlanes, which gets no other dimensions here. */
    window.workWidth = 32;
    window.workHeight = 8;
    check(CreatePlanes(&window, 0, 0, PLANES_BOTH) == 1 && window.planeStride == 6, "CreatePlanes over 32 x 8");
    /* Both planes exist but only the platform one is filled, so the probe at (4, 2) must read 1
       there and 0 in the obstacle plane. */
    check(FillPlaneRect(&window, 3, 2, 5, 2, PLANES_PLATFORM) == 1, "FillPlaneRect");
    check(TestPlanePoint(&window, 4, 2, PLANE_PLATFORM) == 1 && TestPlanePoint(&window, 4, 2, PLANE_OBSTACLE) == 0,
          "TestPlanePoint reads the plane it is asked for");
    FreePlanes(&window);
    check(window.planeBuffer == NULL && window.obstacleOffset == -1, "FreePlanes");

    description.palVersion = 0x300;
    /* Only the first three of the 256 entries are filled in; the rest stay uninitialised, so the
       count must not exceed 3. */
    description.palNumEntries = 3;
    for (i = 0; i < 3; ++i) {
        /* The reds become 0, 100 and 200. A search for 190 is 10 away from entry 2 and 90 from
           entry 1; one for 90 is nearest to entry 1. */
        description.palPalEntry[i].peRed = (BYTE)(i * 100);
        description.palPalEntry[i].peGreen = 0;
        description.palPalEntry[i].peBlue = 0;
        description.palPalEntry[i].peFlags = 0;
    }
    check(FindNearestColor((const LOGPALETTE*)&description, 190, 0, 0) == 2, "FindNearestColor finds entry 2");
    /* Palettes are registered per thread. */
    check(InitThreadPalettes() != NULL, "InitThreadPalettes");
    palette = CreatePaletteObject((const LOGPALETTE*)&description);
    check(palette != NULL && palette->entries[2].peRed == 200, "CreatePaletteObject keeps the entries");
    /* check doesn't stop on a null palette, so the calls that use it need their own guard. */
    if (palette) {
        check(GetNearestPaletteIndexCached(palette, ORV_RGB(90, 0, 0)) == 1, "GetNearestPaletteIndexCached");
        ReleasePalette(palette);
    }
    FreeThreadPalettes();
    /* There is room for five, so an extra format would show in the count. The count is tested
       first, which keeps unfilled entries from being read. */
    check(EnumScreenFormats(formats, 5, 0) == 4 && formats[1].depth == 15 && formats[3].formatCode == 3,
          "EnumScreenFormats lists four formats");
    check(SetChannelCount(NULL, 3) == 0 && GetMasterVolume(NULL, SAMPLE_WAVE) == 0, "channel calls ignore a null context");
    check(FILTER_ID_PNG == ORV_FILTER_ID('P', 'N', 'G', ' '), "FILTER_ID_PNG spells 'PNG '");

    printf("%s: %d failed\n", failures ? "FAILED" : "ok", failures);
    return failures ? 1 : 0;
}
