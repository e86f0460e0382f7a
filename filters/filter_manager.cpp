// CFilterMgr: special members, the questions about the entries and the filter objects they
// create. Loading lives in filter_loading_*.cpp. This unit emits the virtual table (its key
// function is the deleting destructor).
#include <new>
#include <stdlib.h>

#include "filters/filter_entry.h"
#include "orvane/filter_impl.h"
#include "platform/vtable_export.h"

ORVANE_EXPORT_VTABLE(CFilterMgr, "_ZTV10CFilterMgr");

// Holds with 4-byte pointers, 4 + 4; another data member would break it.
static_assert(sizeof(CFilterMgr) == 8, "a table pointer and the list pointer");

using namespace orv::filters;

namespace {

// Fallback for the list getters: the first pointer is already the terminator, so callers can walk
// the result without a null check.
const char* const kEmptyListA[1] = {nullptr};
const OrvChar16* const kEmptyListW[1] = {nullptr};
const OrvChar16 kEmptyW[1] = {0};

// Converts *from into *to once; the entry owns the conversion then.
template <typename To, typename From, typename Convert>
void ConvertOnce(To* to, From from, uint32_t* owned, uint32_t flag, Convert convert) {
    // A form that the plug-in supplied or an earlier call converted is kept.
    if (*to || !from) return;
    *to = convert(from);
    // The flag is set only on success, so FreeEntry never frees a plug-in's own string, and a
    // failed conversion is tried again on the next call.
    if (*to) *owned |= flag;
}

// The entry's answer with the stream where it was before the question.
int AskEntry(FilterEntry* e, CInputFile* stream) {
    // A plug-in may move the stream while it looks at it. CreateFilterFor asks several entries in
    // turn, and each has to start from the same position.
    int before = stream->GetPosition();
    int answer = e->canRead(stream);
    if (stream->GetPosition() != before) stream->Seek(before, 0);
    return answer;
}

}  // namespace

CFilterMgr::CFilterMgr() : list(nullptr) {}

// A null list stays null here, whereas CopyList would turn it into an empty one.
CFilterMgr::CFilterMgr(const CFilterMgr& other) : list(other.list ? CopyList(other.list) : nullptr) {}

CFilterMgr::~CFilterMgr() { CFilterMgr::FreeFilters(); }

CFilterMgr& CFilterMgr::operator=(const CFilterMgr& other) {
    // Without this test, self-assignment would free the list before copying it.
    if (this == &other) return *this;
    FreeFilters();
    list = other.list ? CopyList(other.list) : nullptr;
    return *this;
}

void* CFilterMgr::DeletingDestructor(unsigned int flags) {
    this->CFilterMgr::~CFilterMgr();
    // Bit 0 chooses whether the storage goes too: 1 destroys and frees, 0 only destroys.
    if (flags & 1) ::operator delete(this);
    return this;
}

void CFilterMgr::FreeFilters() {
    FreeList(list);
    // The null lets the destructor or a second call run FreeFilters again without freeing twice.
    list = nullptr;
}

void CFilterMgr::Delete() {
    // Callers may call this on a null object (the build keeps null checks of `this`).
    const volatile void* self = this;
    if (!self) return;
    // The object must have come from operator new, as NewFilterMgr's does.
    DeletingDestructor(1);
}

// A null argument is passed on as null, which leaves the manager with an empty list.
void CFilterMgr::LoadFilters(const char* dir, const char* pattern, int userValue) {
    OrvChar16* wideDir = NewWideArgument(dir);
    OrvChar16* widePattern = NewWideArgument(pattern);
    LoadFiltersW(wideDir, widePattern, userValue);
    free(wideDir);
    free(widePattern);
}

int CFilterMgr::GetFilterCount() { return list ? list->count : 0; }

// The converted name is cached in the entry, so the returned pointer lasts until that entry is
// freed by a removal, a new load or FreeFilters.
const char* CFilterMgr::GetFilterNameAt(int i) {
    FilterEntry* e = EntryAt(list, i);
    if (!e) return "";
    ConvertOnce(&e->nameA, e->nameW, &e->ownedFlags, kOwnsNameA, NewAnsiString);
    return e->nameA ? e->nameA : "";
}

const char* CFilterMgr::GetFilterPathAt(int i) {
    FilterEntry* e = EntryAt(list, i);
    if (!e) return "";
    ConvertOnce(&e->pathA, e->pathW, &e->ownedFlags, kOwnsPathA, NewAnsiString);
    return e->pathA ? e->pathA : "";
}

int CFilterMgr::GetFilterIDAt(int i) {
    FilterEntry* e = EntryAt(list, i);
    return e ? e->filterID : 0;
}

// When entries share an id, the first in list order wins. A null list counts as 0 entries, so the
// loop never touches it.
int CFilterMgr::FindFilter(int id) {
    for (int i = 0; i < GetFilterCount(); ++i)
        if (list->entries[i]->filterID == id) return i;
    return -1;
}

const char* const* CFilterMgr::GetFilterExtsAt(int i) {
    FilterEntry* e = EntryAt(list, i);
    if (!e) return kEmptyListA;
    ConvertOnce(&e->extsA, e->extsW, &e->ownedFlags, kOwnsExtsA, NewAnsiList);
    return e->extsA ? e->extsA : kEmptyListA;
}

const char* const* CFilterMgr::GetDependenciesAt(int i) {
    FilterEntry* e = EntryAt(list, i);
    if (!e) return kEmptyListA;
    ConvertOnce(&e->depsA, e->depsW, &e->ownedFlags, kOwnsDepsA, NewAnsiList);
    return e->depsA ? e->depsA : kEmptyListA;
}

int CFilterMgr::CanReadFileAt(int i, CInputFile* stream) {
    FilterEntry* e = EntryAt(list, i);
    // canRead is an optional export, so an entry may lack it; such an entry answers 0.
    if (!e || !e->canRead || !stream) return 0;
    return AskEntry(e, stream);
}

// Entries are asked in list order. One that accepts the stream but fails to create a filter does
// not end the search; the next entry is asked.
void* CFilterMgr::CreateFilterFor(CInputFile* stream) {
    if (!stream) return nullptr;
    for (int i = 0; i < GetFilterCount(); ++i) {
        FilterEntry* e = list->entries[i];
        if (!e->canRead || !AskEntry(e, stream)) continue;
        if (void* made = e->create(e->userValue)) return made;
    }
    return nullptr;
}

void* CFilterMgr::CreateFilterByID(int id) {
    for (int i = 0; i < GetFilterCount(); ++i) {
        FilterEntry* e = list->entries[i];
        if (e->filterID != id) continue;
        // Several entries may share the id, so a failed creation moves on to the next match.
        if (void* made = e->create(e->userValue)) return made;
    }
    return nullptr;
}

void* CFilterMgr::CreateFilterAt(int i) {
    FilterEntry* e = EntryAt(list, i);
    return e ? e->create(e->userValue) : nullptr;
}

void CFilterMgr::RemoveFilterAt(int i) {
    FilterEntry* e = EntryAt(list, i);
    if (!e) return;
    FreeEntry(e);
    // Closing the gap keeps the priority order and lowers later indices by one: removing index 1
    // of 4 moves 2 to 1 and 3 to 2. Loops that remove entries must allow for this.
    for (int k = i + 1; k < list->count; ++k) list->entries[k - 1] = list->entries[k];
    --list->count;
}

const OrvChar16* CFilterMgr::GetFilterNameAtW(int i) {
    FilterEntry* e = EntryAt(list, i);
    if (!e) return kEmptyW;
    ConvertOnce(&e->nameW, e->nameA, &e->ownedFlags, kOwnsNameW, NewWideString);
    return e->nameW ? e->nameW : kEmptyW;
}

const OrvChar16* CFilterMgr::GetFilterPathAtW(int i) {
    FilterEntry* e = EntryAt(list, i);
    // The path is stored wide, so nothing is converted; it can be null in a copied entry when
    // memory ran short.
    return e && e->pathW ? e->pathW : kEmptyW;
}

const OrvChar16* const* CFilterMgr::GetFilterExtsAtW(int i) {
    FilterEntry* e = EntryAt(list, i);
    if (!e) return kEmptyListW;
    ConvertOnce(&e->extsW, e->extsA, &e->ownedFlags, kOwnsExtsW, NewWideList);
    return e->extsW ? e->extsW : kEmptyListW;
}

const OrvChar16* const* CFilterMgr::GetDependenciesAtW(int i) {
    FilterEntry* e = EntryAt(list, i);
    if (!e) return kEmptyListW;
    ConvertOnce(&e->depsW, e->depsA, &e->ownedFlags, kOwnsDepsW, NewWideList);
    return e->depsW ? e->depsW : kEmptyListW;
}

// Only a filter object can answer this, so one is created for the question and released
// afterwards. The result is 0 when the index is out of range or creation fails.
int CFilterMgr::FilterReadsImagesAt(int i) {
    auto* filter = static_cast<CFilterImpl*>(CreateFilterAt(i));
    if (!filter) return 0;
    // The answer is taken before Release, after which the object may no longer be used.
    int answer = filter->ReadsImages();
    filter->Release();
    return answer;
}

int CFilterMgr::FilterReadsAnimationsAt(int i) {
    auto* filter = static_cast<CFilterImpl*>(CreateFilterAt(i));
    if (!filter) return 0;
    int answer = filter->ReadsAnimations();
    filter->Release();
    return answer;
}

// Returns null when memory is short, instead of throwing.
CFilterMgr* CFilterMgr::NewFilterMgr() { return new (std::nothrow) CFilterMgr(); }
