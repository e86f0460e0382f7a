// One loaded plug-in of a filter manager, the entry list, and the platform seam that loads
// and unloads plug-in libraries.
#pragma once

#include "filters/filter_strings.h"
#include "orvane/filter_manager.h"

// Fifteen 32-bit fields in this order. Strings and lists the plug-in returned are its own; the
// converted ones are the entry's, as ownedFlags says.
struct FilterEntry {
    HMODULE module;
    char* pathA;  // converted on demand from pathW
    const char* nameA;
    const char* const* extsA;
    const char* const* depsA;
    OrvChar16* pathW;  // always owned
    const OrvChar16* nameW;
    const OrvChar16* const* extsW;
    const OrvChar16* const* depsW;
    uint32_t priority;
    int32_t userValue;
    int32_t filterID;
    uint32_t ownedFlags;
    FilterCreateFunction create;
    FilterCanReadFileFunction canRead;
};

static_assert(sizeof(FilterEntry) == 60, "fifteen 32-bit fields");

namespace orv::filters {

// Which converted strings an entry owns.
enum : uint32_t {
    kOwnsNameA = 0x01,
    kOwnsExtsA = 0x02,
    kOwnsDepsA = 0x04,
    kOwnsPathA = 0x08,
    kOwnsNameW = 0x10,
    kOwnsExtsW = 0x20,
    kOwnsDepsW = 0x40,
};

// The entry at i, or null for an index outside the list.
FilterEntry* EntryAt(const FilterList* list, int i);
// A new empty list, or null.
FilterList* NewList();
// Inserts before the first entry whose priority is >= the new one's; false when the array
// cannot grow (the entry is then the caller's).
bool InsertByPriority(FilterList* list, FilterEntry* entry);
// Unloads the plug-in and frees the entry and everything it owns.
void FreeEntry(FilterEntry* entry);
// Frees every entry and the list.
void FreeList(FilterList* list);
// A copy that holds its own reference to each plug-in library; null when memory is short.
FilterList* CopyList(const FilterList* list);

// The platform seam (filter_modules_*.cpp): one more reference to an entry's library, and
// letting one go.
HMODULE RetainModule(const FilterEntry* entry);
void ReleaseModule(HMODULE module);

}  // namespace orv::filters
