// CFillFlat: one colour.
#include <new>

#include "orvane/fills.h"
#include "orvane/surface.h"
#include "platform/vtable_export.h"
#include "drawing/fill_clip.h"

// Fills a rectangle with a single stored colour, handing logical coordinates to FillLogicalRect
// and returning its result.
ORVANE_EXPORT_VTABLE(CFillFlat, "_ZTV9CFillFlat");

CFillFlat::CFillFlat(OrvColour c) : colour(c ? c : 8) {}
CFillFlat::CFillFlat(const CFillFlat& other) : CFillData(other), colour(other.colour) {}
CFillFlat::~CFillFlat() {}

CFillFlat& CFillFlat::operator=(const CFillFlat& other) {
    colour = other.colour;
    return *this;
}

CFillData* CFillFlat::DeletingDestructor(unsigned flags) {
    // Qualified: slot 0 stands in for a virtual destructor, so this type's own one is meant.
    this->CFillFlat::~CFillFlat();
    if (flags & 1) ::operator delete(this);
    return this;
}

BOOL CFillFlat::Fill(cSurfaceObject* surface, int left, int top, int right, int bottom, BOOL flag) {
    if (!surface) return 0;
    // The constructor already turns 0 into 8, so this substitution matters only if colour became 0
    // later.
    const OrvColour c = colour == 0 && flag ? 8 : colour;
    // Widening before subtracting keeps extreme edges exact: -2000000000 to 2000000000 is
    // 4000000000 wide, too large for an int.
    return orv::FillLogicalRect(surface, left, top, int64_t{right} - left, int64_t{bottom} - top, c);
}
