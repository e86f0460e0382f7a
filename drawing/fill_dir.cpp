// CFillDir: a directional gradient, drawn by a display driver or as GDI bands.
#include <new>

#include "orvane/fills.h"
#include "orvane/surface.h"
#include "platform/vtable_export.h"
#include "surface/prototype_registry.h"
#include "drawing/fill_clip.h"
#include "drawing/gdi_drawing.h"

// Paints a two-colour gradient along one axis. Both fill methods first offer the job to the
// display driver, which gets only corner colours and a box; if its code is not one of the two
// accepted, they describe the gradient in a GradientRequest for PaintGradient, whose result they
// return. The stored offsets shift the pattern in FillSurface's band path alone.
ORVANE_EXPORT_VTABLE(CFillDir, "_ZTV8CFillDir");

// A colour of 0 is stored as 8, while copying and assignment take the fields unchanged.
CFillDir::CFillDir(OrvColour c1, OrvColour c2, int v, int x, int y)
    : offsetX(x), offsetY(y), colour1(c1 ? c1 : 8), colour2(c2 ? c2 : 8), vertical(v) {}
CFillDir::CFillDir(const CFillDir& other)
    : CFillData(other),
      offsetX(other.offsetX),
      offsetY(other.offsetY),
      colour1(other.colour1),
      colour2(other.colour2),
      vertical(other.vertical) {}
CFillDir::~CFillDir() {}

CFillDir& CFillDir::operator=(const CFillDir& other) {
    offsetX = other.offsetX;
    offsetY = other.offsetY;
    colour1 = other.colour1;
    colour2 = other.colour2;
    vertical = other.vertical;
    return *this;
}

CFillData* CFillDir::DeletingDestructor(unsigned flags) {
    // Qualified: slot 0 stands in for a virtual destructor, so this type's own one is meant.
    this->CFillDir::~CFillDir();
    // Bit 0 also releases the memory; with it clear only the destructor runs and the storage
    // remains.
    if (flags & 1) ::operator delete(this);
    return this;
}

uint32_t CFillDir::SetOffset(int x, int y) {
    offsetX = x;
    offsetY = y;
    // Packs y above the low 16 bits of x: x = -1, y = 2 gives 0x0002FFFF. The mask keeps a
    // negative x from disturbing y's half.
    return (static_cast<uint32_t>(y) << 16) + (static_cast<uint32_t>(x) & 0xFFFF);
}

namespace {

// Display drivers draw the gradient themselves from its four corner colours.
bool DrivenByDriver(cSurfaceObject* surface, const CFillDir& fill, int x, int y, int64_t width, int64_t height) {
    const int code = surface->GetDriverCode();
    if (code != orv::kDriverCode5 && code != orv::kDriverCode6) return false;
    const OrvColour a = fill.colour1, b = fill.colour2;
    // Top-left, top-right, bottom-right, bottom-left.
    const OrvColour vertical[4] = {a, a, b, b}, horizontal[4] = {a, b, b, a};
    surface->FillGradientDriver(x, y, orv::ClampToInt(width), orv::ClampToInt(height),
                                fill.vertical ? vertical : horizontal, 0);
    return true;
}

}  // namespace

BOOL CFillDir::Fill(cSurfaceObject* surface, int left, int top, int right, int bottom, BOOL flag) {
    if (!surface) return 0;
    const int64_t width = int64_t{right} - left, height = int64_t{bottom} - top;
    if (DrivenByDriver(surface, *this, left, top, width, height)) return 1;
    // Bands are placed in pixel coordinates, so the origin comes off here, after the driver was
    // given the logical ones: left 10 with originX 4 starts at 6.
    const int64_t x = int64_t{left} - surface->originX, y = int64_t{top} - surface->originY;
    orv::GradientRequest r = {};
    r.colour1 = colour1;
    r.colour2 = colour2;
    r.vertical = vertical != 0;
    r.noBlack = flag != 0;
    r.acrossFrom = vertical ? x : y;
    r.acrossTo = vertical ? x + width : y + height;
    r.start = vertical ? y : x;
    r.length = vertical ? height : width;
    return orv::PaintGradient(surface, r);
}

BOOL CFillDir::FillSurface(cSurfaceObject* surface, int width, int height, BOOL flag) {
    if (!surface) return 0;
    if (DrivenByDriver(surface, *this, 0, 0, width, height)) return 1;
    orv::GradientRequest r = {};
    r.colour1 = colour1;
    r.colour2 = colour2;
    r.vertical = vertical != 0;
    r.noBlack = flag != 0;
    r.acrossFrom = 0;
    // Bands span the whole surface across the axis; the width and height arguments only set the
    // length along it.
    r.acrossTo = vertical ? surface->implementation->width : surface->implementation->height;
    r.shifted = true;
    r.extent = vertical ? height : width;
    // With height 100, 50 colour steps and offsetY 5, bands are 2 pixels high: two steps are
    // skipped and the first band covers only row 0.
    r.offset = vertical ? offsetY : offsetX;
    return orv::PaintGradient(surface, r);
}
