// Fill objects: what the extended shapes and FillRectWith paint with (a flat colour, a
// directional gradient or a tiled image), and the argument record of DrawPolygonEx.
//
// Ownership: fill objects are yours (on the stack is fine); the shapes only read them. A mosaic's
// tile must outlive the fill. Gradients (CFillDir) need a device context; flat and mosaic fills
// work on every surface, memory ones included.
//
// Example:
//   CFillFlat green(ORV_RGB(0, 160, 0));
//   memory.DrawEllipseEx(0, 0, 40, 20, &green, 0, NULL, 0, 0, INK_NONE, 0, TRUE);
//
// The virtual-table order is shared with callers' code that derives from these classes: never
// reorder, insert or remove an operation. There is no C++ virtual destructor; slot 0 is the
// deleting destructor that takes flags (bit 0: free the memory).
#pragma once

#include "orvane/types.h"

#ifdef __cplusplus
class cSurfaceObject;

class CFillData {
public:
    CFillData();
    // Copies the other fill's state.
    CFillData(const CFillData& other);
    ~CFillData();
    // Takes the other fill's state; returns this fill.
    CFillData& operator=(const CFillData& other);

    // Slot 0 of the virtual table: destroys the object and, with flags bit 0, frees its memory
    // (as `delete`); returns the object's address.
    virtual CFillData* DeletingDestructor(unsigned flags);
    // Moves the pattern's anchor; returns (y << 16) + (x AND 0xFFFF), or 0 for fills without one.
    virtual uint32_t SetOffset(int x, int y);
    // Paints the whole surface; width and height are the extent of the shape being painted.
    // flag set: never produce pure black (0), which the shapes use as their transparent colour.
    virtual BOOL FillSurface(cSurfaceObject* surface, int width, int height, BOOL flag);
    // Paints the rectangle left <= x < right, top <= y < bottom in logical coordinates.
    virtual BOOL Fill(cSurfaceObject* surface, int left, int top, int right, int bottom, BOOL flag) = 0;
};

class CFillFlat : public CFillData {
public:
    OrvColour colour;

    // A colour of 0 is stored as 8 (red 8), so that the fill never hides as black.
    explicit CFillFlat(OrvColour colour);
    // Copies the colour.
    CFillFlat(const CFillFlat& other);
    ~CFillFlat();
    // Takes the other fill's colour; returns this fill.
    CFillFlat& operator=(const CFillFlat& other);

    // Slot 0 of the virtual table: destroys the object and, with flags bit 0, frees its memory
    // (as `delete`); returns the object's address.
    CFillData* DeletingDestructor(unsigned flags) override;
    BOOL Fill(cSurfaceObject* surface, int left, int top, int right, int bottom, BOOL flag) override;
};

// Solid bands, one per colour step, from colour1 to colour2 (top to bottom when vertical is
// non-zero, left to right otherwise). Gradients need a device context or a display driver.
class CFillDir : public CFillData {
public:
    int32_t offsetX;
    int32_t offsetY;
    OrvColour colour1;
    OrvColour colour2;
    int32_t vertical;

    // Colours of 0 are stored as 8 (red 8).
    CFillDir(OrvColour colour1, OrvColour colour2, int vertical, int offsetX, int offsetY);
    // Copies colours, direction and offset.
    CFillDir(const CFillDir& other);
    ~CFillDir();
    // Takes the other gradient's colours, direction and offset; returns this fill.
    CFillDir& operator=(const CFillDir& other);

    // Slot 0 of the virtual table: destroys the object and, with flags bit 0, frees its memory
    // (as `delete`); returns the object's address.
    CFillData* DeletingDestructor(unsigned flags) override;
    uint32_t SetOffset(int x, int y) override;
    BOOL FillSurface(cSurfaceObject* surface, int width, int height, BOOL flag) override;
    BOOL Fill(cSurfaceObject* surface, int left, int top, int right, int bottom, BOOL flag) override;
};

// Tiles a surface: the point (x, y) shows tile pixel ((x + offsetX) mod width, (y + offsetY) mod
// height). The tile is not owned and must outlive the fill.
class CFillMosaic : public CFillData {
public:
    cSurfaceObject* tile;
    int32_t offsetX;
    int32_t offsetY;

    // Tiles `tile` (not owned) with the pattern moved by (offsetX, offsetY) pixels.
    CFillMosaic(cSurfaceObject* tile, int offsetX, int offsetY);
    // Shares the other fill's tile and copies its offset.
    CFillMosaic(const CFillMosaic& other);
    ~CFillMosaic();
    // Takes the other fill's tile and offset; returns this fill.
    CFillMosaic& operator=(const CFillMosaic& other);

    // Slot 0 of the virtual table: destroys the object and, with flags bit 0, frees its memory
    // (as `delete`); returns the object's address.
    CFillData* DeletingDestructor(unsigned flags) override;
    uint32_t SetOffset(int x, int y) override;
    BOOL Fill(cSurfaceObject* surface, int left, int top, int right, int bottom, BOOL flag) override;
};

static_assert(sizeof(CFillFlat) == 8 && sizeof(CFillDir) == 24 && sizeof(CFillMosaic) == 16, "fill layouts");

#endif  // __cplusplus

#define ORVANE_FILL_VIRTUAL_COUNT 4

#if defined(_WIN32)
// The exported virtual tables, from their first slot (the deleting destructor).
ORVANE_EXTERN_C ORVANE_API void* const _vtbl_CFillData[ORVANE_FILL_VIRTUAL_COUNT];
// The virtual table of CFillDir.
ORVANE_EXTERN_C ORVANE_API void* const _vtbl_CFillDir[ORVANE_FILL_VIRTUAL_COUNT];
// The virtual table of CFillFlat.
ORVANE_EXTERN_C ORVANE_API void* const _vtbl_CFillFlat[ORVANE_FILL_VIRTUAL_COUNT];
// The virtual table of CFillMosaic.
ORVANE_EXTERN_C ORVANE_API void* const _vtbl_CFillMosaic[ORVANE_FILL_VIRTUAL_COUNT];
#endif

// The arguments of DrawPolygonEx, in the order of the other extended shapes.
struct PolygonExArgs {
    const POINT* points;
    int32_t count;
    CFillData* interior;
    int32_t borderWidth;
    CFillData* border;
    uint32_t flags;
    int32_t ignored;
    uint32_t effect;
    uint32_t param;
    int32_t filled;
};

#ifdef __cplusplus
static_assert(sizeof(PolygonExArgs) == 40, "polygon argument record");
#endif
