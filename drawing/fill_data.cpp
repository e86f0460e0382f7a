// CFillData: the abstract fill object. Its table is the one exported for the base class.
#include <new>

#include "orvane/fills.h"
#include "orvane/surface.h"
#include "platform/vtable_export.h"

ORVANE_EXPORT_VTABLE(CFillData, "_ZTV9CFillData");

CFillData::CFillData() {}
CFillData::CFillData(const CFillData&) {}
CFillData::~CFillData() {}
CFillData& CFillData::operator=(const CFillData&) { return *this; }

CFillData* CFillData::DeletingDestructor(unsigned flags) {
    // Qualified: slot 0 stands in for a virtual destructor, so this type's own one is meant.
    this->CFillData::~CFillData();
    if (flags & 1) ::operator delete(this);
    return this;
}

uint32_t CFillData::SetOffset(int, int) { return 0; }

BOOL CFillData::FillSurface(cSurfaceObject* surface, int, int, BOOL flag) {
    if (!surface) return 0;
    return Fill(surface, 0, 0, surface->implementation->width, surface->implementation->height, flag);
}
