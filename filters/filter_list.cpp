// The entry list of a filter manager: priority order, growth, and freeing entries with what
// they own.
#include <stdlib.h>
#include <string.h>

#include "filters/filter_entry.h"

namespace orv::filters {

namespace {

// Drops the converted strings of an entry (the copy converts again when asked).
void ForgetConverted(FilterEntry* e) {
    // Only flagged pointers are cleared. After the struct copy in CopyList they still name the
    // source entry's buffers, which both entries would otherwise free. Unflagged ones came from
    // the plug-in and stay usable.
    if (e->ownedFlags & kOwnsPathA) e->pathA = nullptr;
    if (e->ownedFlags & kOwnsNameA) e->nameA = nullptr;
    if (e->ownedFlags & kOwnsExtsA) e->extsA = nullptr;
    if (e->ownedFlags & kOwnsDepsA) e->depsA = nullptr;
    if (e->ownedFlags & kOwnsNameW) e->nameW = nullptr;
    if (e->ownedFlags & kOwnsExtsW) e->extsW = nullptr;
    if (e->ownedFlags & kOwnsDepsW) e->depsW = nullptr;
    e->ownedFlags = 0;
}

// Makes room for one more pointer; a failure leaves the list as it was. Capacity runs 0, 4, 8, 16.
bool Grow(FilterList* list) {
    if (list->count < list->capacity) return true;
    int capacity = list->capacity < 4 ? 4 : list->capacity * 2;
    // The result goes to a separate variable because a failed realloc leaves the old array
    // allocated and still in use. A null array, as in a new list, is simply allocated.
    void* grown = realloc(list->entries, static_cast<size_t>(capacity) * sizeof(FilterEntry*));
    if (!grown) return false;
    list->entries = static_cast<FilterEntry**>(grown);
    list->capacity = capacity;
    return true;
}

}  // namespace

FilterEntry* EntryAt(const FilterList* list, int i) {
    if (!list || i < 0 || i >= list->count) return nullptr;
    return list->entries[i];
}

FilterList* NewList() { return static_cast<FilterList*>(calloc(1, sizeof(FilterList))); }

// Keeps priorities ascending. A new entry goes before those of equal priority: adding 5 to 1, 5, 9
// stops at index 1. On false the caller still owns the entry.
bool InsertByPriority(FilterList* list, FilterEntry* entry) {
    if (!Grow(list)) return false;
    int at = 0;
    while (at < list->count && list->entries[at]->priority < entry->priority) ++at;
    memmove(list->entries + at + 1, list->entries + at, static_cast<size_t>(list->count - at) * sizeof(FilterEntry*));
    list->entries[at] = entry;
    ++list->count;
    return true;
}

void FreeEntry(FilterEntry* e) {
    if (!e) return;
    if (e->module) ReleaseModule(e->module);
    // The path has no flag because the entry owns it whenever it is set.
    free(e->pathW);
    if (e->ownedFlags & kOwnsPathA) free(e->pathA);
    if (e->ownedFlags & kOwnsNameA) free(const_cast<char*>(e->nameA));
    if (e->ownedFlags & kOwnsExtsA) free(const_cast<char**>(e->extsA));
    if (e->ownedFlags & kOwnsDepsA) free(const_cast<char**>(e->depsA));
    if (e->ownedFlags & kOwnsNameW) free(const_cast<OrvChar16*>(e->nameW));
    if (e->ownedFlags & kOwnsExtsW) free(const_cast<OrvChar16**>(e->extsW));
    if (e->ownedFlags & kOwnsDepsW) free(const_cast<OrvChar16**>(e->depsW));
    free(e);
}

void FreeList(FilterList* list) {
    if (!list) return;
    for (int i = 0; i < list->count; ++i) FreeEntry(list->entries[i]);
    free(list->entries);
    free(list);
}

FilterList* CopyList(const FilterList* list) {
    FilterList* copy = NewList();
    if (!copy || !list) return copy;
    for (int i = 0; i < list->count; ++i) {
        const FilterEntry* from = list->entries[i];
        auto* e = static_cast<FilterEntry*>(malloc(sizeof(FilterEntry)));
        if (!e) continue;
        *e = *from;
        // This and the next two assignments must come before any FreeEntry(e), which would
        // otherwise free or release what the source entry holds.
        ForgetConverted(e);
        e->pathW = nullptr;
        e->module = RetainModule(from);
        // A source without a module is copied; only a failed retain drops the entry, so the copy
        // may be shorter than the source.
        if (from->module && !e->module) {
            e->module = nullptr;
            FreeEntry(e);
            continue;
        }
        e->pathW = CopyWideString(from->pathW);
        // The list is already in order: appending keeps it.
        if (!Grow(copy)) {
            // This also gives back the module reference taken above.
            FreeEntry(e);
            continue;
        }
        copy->entries[copy->count++] = e;
    }
    return copy;
}

}  // namespace orv::filters
