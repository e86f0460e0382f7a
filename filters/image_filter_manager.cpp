// CImageFilterMgr: the manager of image plug-ins (".ift"). This unit emits its virtual table.
#include <new>
#include <stdlib.h>

#include "filters/filter_strings.h"
#include "orvane/filter_manager.h"
#include "platform/vtable_export.h"

// Creates, destroys and fills the manager of image plug-ins, leaving the loading itself to
// CFilterMgr with a fixed "*.ift" pattern.
ORVANE_EXPORT_VTABLE(CImageFilterMgr, "_ZTV15CImageFilterMgr");

namespace {

const OrvChar16 kImagePattern[] = {'*', '.', 'i', 'f', 't', 0};

}  // namespace

CImageFilterMgr::CImageFilterMgr() = default;
CImageFilterMgr::CImageFilterMgr(const CImageFilterMgr& other) = default;
// The call names its class because a destructor cannot reach an override further down.
CImageFilterMgr::~CImageFilterMgr() { CImageFilterMgr::FreeFilters(); }

void* CImageFilterMgr::DeletingDestructor(unsigned int flags) {
    this->CImageFilterMgr::~CImageFilterMgr();
    // Bit 0 decides whether the memory is freed too; without it the object is only destroyed.
    if (flags & 1) ::operator delete(this);
    return this;
}

// Image plug-ins hold nothing beyond what every entry holds.
void CImageFilterMgr::FreeFilters() { CFilterMgr::FreeFilters(); }

void CImageFilterMgr::LoadImageFiltersW(const OrvChar16* dir, int userValue) {
    LoadFiltersW(dir, kImagePattern, userValue);
}

void CImageFilterMgr::LoadImageFilters(const char* dir, int userValue) {
    OrvChar16* wide = orv::filters::NewWideArgument(dir);
    LoadFiltersW(wide, kImagePattern, userValue);
    free(wide);
}

// Returns null when memory runs out instead of throwing.
CImageFilterMgr* CImageFilterMgr::NewImageFilterMgr() { return new (std::nothrow) CImageFilterMgr(); }
