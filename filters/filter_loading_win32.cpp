// Loading plug-in libraries into a filter manager: the directory search, the required exports,
// and the module references of the entries.
#include <windows.h>

#include <stdlib.h>
#include <string.h>

#include "filters/filter_entry.h"
#include "orvane/wide.h"
#include "platform/diag.h"

using namespace orv::filters;

namespace {

// dir, a backslash unless dir is empty or ends in one, then name; null when memory is short.
OrvChar16* JoinPath(const OrvChar16* dir, const OrvChar16* name) {
    size_t dirLength = wcslen(dir), nameLength = wcslen(name);
    bool separator = dirLength > 0 && dir[dirLength - 1] != L'\\';
    size_t units = dirLength + (separator ? 1 : 0) + nameLength + 1;
    auto* path = static_cast<OrvChar16*>(malloc(units * sizeof(OrvChar16)));
    if (!path) return nullptr;
    memcpy(path, dir, dirLength * sizeof(OrvChar16));
    if (separator) path[dirLength] = L'\\';
    memcpy(path + dirLength + (separator ? 1 : 0), name, (nameLength + 1) * sizeof(OrvChar16));
    return path;
}

template <typename F>
F Export(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The entry of the library at path (which it takes over), or null when the library cannot be
// loaded or lacks a required export.
FilterEntry* LoadEntry(OrvChar16* path, int userValue) {
    HMODULE module = LoadLibraryU(path);
    if (!module) {
        ORV_SAY(kFilters, "LoadFilters: '%s' cannot be loaded as a library (system error %lu)",
                orv::diag::Text16(path).c_str(), GetLastError());
        free(path);
        return nullptr;
    }
    auto create = Export<FilterCreateFunction>(module, "CreateFilter");
    auto canRead = Export<FilterCanReadFileFunction>(module, "CanReadFile");
    auto getID = Export<FilterGetIDFunction>(module, "GetFilterID");
    auto getName = Export<FilterGetNameFunction>(module, "GetFilterName");
    auto getNameW = Export<FilterGetNameWFunction>(module, "GetFilterNameW");
    auto* e = static_cast<FilterEntry*>(calloc(1, sizeof(FilterEntry)));
    if (!create || !getID || (!getName && !getNameW) || !e) {
        ORV_SAY(kFilters, "LoadFilters: '%s' is no filter library: %s", orv::diag::Text16(path).c_str(),
                !e        ? "no memory for its entry"
                : !create ? "it does not export CreateFilter"
                : !getID  ? "it does not export GetFilterID"
                          : "it exports neither GetFilterName nor GetFilterNameW");
        FreeLibrary(module);
        free(path);
        free(e);
        return nullptr;
    }
    e->module = module;
    e->pathW = path;
    e->create = create;
    e->canRead = canRead;
    auto getPriority = Export<FilterGetPriorityFunction>(module, "GetPriority");
    e->priority = getPriority ? getPriority() : FILTER_PRIORITY_DEFAULT;
    e->userValue = userValue;
    e->filterID = getID();
    if (getNameW) {
        e->nameW = getNameW();
    } else {
        e->nameA = getName();
    }
    // Only one form of each list is fetched; the other is converted when asked for.
    if (auto extsW = Export<FilterGetListWFunction>(module, "GetFilterExtsW")) {
        e->extsW = extsW();
    } else if (auto exts = Export<FilterGetListFunction>(module, "GetFilterExts")) {
        e->extsA = exts();
    }
    if (auto depsW = Export<FilterGetListWFunction>(module, "GetDependenciesW")) {
        e->depsW = depsW();
    } else if (auto deps = Export<FilterGetListFunction>(module, "GetDependencies")) {
        e->depsA = deps();
    }
    return e;
}

}  // namespace

namespace orv::filters {

// One more reference to the library that holds the entry's code.
HMODULE RetainModule(const FilterEntry* entry) {
    HMODULE module = nullptr;
    if (!entry->module) return nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(entry->create), &module))
        return nullptr;
    return module;
}

void ReleaseModule(HMODULE module) { FreeLibrary(module); }

}  // namespace orv::filters

void CFilterMgr::LoadFiltersW(const OrvChar16* dir, const OrvChar16* pattern, int userValue) {
    if (list) FreeFilters();
    list = NewList();
    if (!list) return (void)ORV_SAY(kFilters, "LoadFilters: no memory for the filter list");
    if (!dir || !pattern) return (void)ORV_SAY(kFilters, "LoadFilters: %s is null", dir ? "pattern" : "dir");
    OrvChar16* search = JoinPath(dir, pattern);
    if (!search) return;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileU(search, &found);
    if (find == INVALID_HANDLE_VALUE) {
        ORV_SAY(kFilters, "LoadFilters: no file matches '%s': %s", orv::diag::Text16(search).c_str(),
                orv::diag::FileTrouble(search, false).c_str());
        free(search);
        return;
    }
    free(search);

    do {
        OrvChar16* path = JoinPath(dir, found.cFileName);
        FilterEntry* e = path ? LoadEntry(path, userValue) : nullptr;
        if (e && !InsertByPriority(list, e)) FreeEntry(e);
    } while (FindNextFileU(find, &found));
    FindClose(find);
}
