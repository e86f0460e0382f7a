// The host build loads no plug-in libraries: a load leaves the manager empty. Entries that the
// internal tests insert carry no module.
#include "filters/filter_entry.h"

namespace orv::filters {

HMODULE RetainModule(const FilterEntry* entry) { return entry->module; }
void ReleaseModule(HMODULE) {}

}  // namespace orv::filters

void CFilterMgr::LoadFiltersW(const OrvChar16*, const OrvChar16*, int) {
    if (list) FreeFilters();
    list = orv::filters::NewList();
}
