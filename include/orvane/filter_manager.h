// The filter managers: the plug-in libraries of one directory, loaded and kept in priority
// order, with their names, IDs, extensions and dependencies, and the filter objects they create.
//
// A plug-in library exports these functions by name (all __cdecl):
//   "CreateFilter"       required   void* CreateFilter(int userValue): a new filter object or null
//   "GetFilterID"        required   int GetFilterID(void): a four-character code (ORV_FILTER_ID)
//   "GetFilterName"      one of     const char* GetFilterName(void)
//   "GetFilterNameW"     the two    const OrvChar16* GetFilterNameW(void)
//   "CanReadFile"        optional   int CanReadFile(CInputFile* stream): nonzero if it recognises it
//   "GetPriority"        optional   unsigned GetPriority(void): lower comes first; FILTER_PRIORITY_DEFAULT
//   "GetFilterExts", "GetFilterExtsW", "GetDependencies", "GetDependenciesW"   optional
//                                   null-terminated arrays of strings (extensions without the dot;
//                                   file names the plug-in needs)
// Everything a plug-in returns stays the plug-in's. Filter objects run the plug-in's code, so
// they are released before the manager unloads the plug-ins.
//
// The virtual-table order is an interface (callers reach the operations through it): never
// reorder, insert or remove one. Indexed operations take 0 <= i < GetFilterCount(); any other
// index reads as "", an empty list, 0, -1 or null and changes nothing.
#pragma once

#include "orvane/streams.h"
#include "orvane/types.h"

#define FILTER_PRIORITY_DEFAULT 8192u

// The plug-in exports.
typedef void*(ORVANE_CDECL* FilterCreateFunction)(int userValue);
typedef int(ORVANE_CDECL* FilterCanReadFileFunction)(CInputFile* stream);
typedef int(ORVANE_CDECL* FilterGetIDFunction)(void);
typedef const char*(ORVANE_CDECL* FilterGetNameFunction)(void);
typedef const OrvChar16*(ORVANE_CDECL* FilterGetNameWFunction)(void);
typedef unsigned int(ORVANE_CDECL* FilterGetPriorityFunction)(void);
typedef const char* const*(ORVANE_CDECL* FilterGetListFunction)(void);
typedef const OrvChar16* const*(ORVANE_CDECL* FilterGetListWFunction)(void);

struct FilterEntry;

// The entry list: a growable array of entries in ascending priority.
struct FilterList {
    FilterEntry** entries;
    int32_t count;
    int32_t capacity;
};

#ifdef __cplusplus
class CFilterMgr {
public:
    CFilterMgr();
    // A copy holds its own references to the same plug-in libraries.
    CFilterMgr(const CFilterMgr& other);
    // Unloads every plug-in.
    ~CFilterMgr();
    // Unloads this manager's plug-ins and takes references to the other's; returns this.
    CFilterMgr& operator=(const CFilterMgr& other);

    // 0. Runs the destructor; bit 0 of flags also frees the memory. Returns the object.
    virtual void* DeletingDestructor(unsigned int flags);
    // 1. Replaces the list by the plug-ins matching pattern in dir (none for a null dir).
    virtual void LoadFiltersW(const OrvChar16* dir, const OrvChar16* pattern, int userValue);
    // 2. The ANSI twin (conversion code page).
    virtual void LoadFilters(const char* dir, const char* pattern, int userValue);
    // 3. Unloads every plug-in and deletes the list.
    virtual void FreeFilters();
    // 4. Destroys and frees the object; nothing for a null object. The body is the streams'
    // Delete (CInputFile::Delete, ordinal 398): both call slot 0 with flags 1.
    virtual void Delete();
    // 5-11. Questions about the entries.
    virtual int GetFilterCount();
    // The display name of entry i, owned by the manager ("" outside the list).
    virtual const char* GetFilterNameAt(int i);
    // The path of entry i's library, owned by the manager ("" outside the list).
    virtual const char* GetFilterPathAt(int i);
    // The four-character ID of entry i (FILTER_ID_*); 0 outside the list.
    virtual int GetFilterIDAt(int i);
    // Index of the first entry with that ID, or -1.
    virtual int FindFilter(int id);
    // Entry i's file extensions (without the dot), a null-terminated list owned by the manager.
    virtual const char* const* GetFilterExtsAt(int i);
    // The files entry i's plug-in needs, a null-terminated list owned by the manager.
    virtual const char* const* GetDependenciesAt(int i);
    // 12. The entry's "CanReadFile" answer with the stream's position restored; 0 without one.
    virtual int CanReadFileAt(int i, CInputFile* stream);
    // 13-15. Filter objects: from the first plug-in that recognises the stream (position restored),
    // from the first with the ID, or from entry i.
    virtual void* CreateFilterFor(CInputFile* stream);
    // A new filter object (a CFilterImpl*) from the first entry with the ID; null when none makes one.
    // Release it (its Release operation) before the manager unloads its plug-in.
    virtual void* CreateFilterByID(int id);
    // A new filter object from entry i; null outside the list or when the plug-in makes none.
    virtual void* CreateFilterAt(int i);
    // 16. Unloads entry i and closes the gap.
    virtual void RemoveFilterAt(int i);
    // 17-20. The UTF-16 forms.
    virtual const OrvChar16* GetFilterNameAtW(int i);
    // GetFilterPathAt in UTF-16.
    virtual const OrvChar16* GetFilterPathAtW(int i);
    // GetFilterExtsAt in UTF-16.
    virtual const OrvChar16* const* GetFilterExtsAtW(int i);
    // GetDependenciesAt in UTF-16.
    virtual const OrvChar16* const* GetDependenciesAtW(int i);

    // What entry i's filter object answers (0 when none can be created).
    int FilterReadsImagesAt(int i);
    // The same for animations.
    int FilterReadsAnimationsAt(int i);
    // A heap manager, destroyed with Delete; null when memory is short.
    static CFilterMgr* NewFilterMgr();

    FilterList* list;  // null until the first load
};

#endif  // __cplusplus

#define ORVANE_FILTER_MGR_VIRTUAL_COUNT 21

#ifdef __cplusplus
// The manager of image plug-ins (".ift").
class CImageFilterMgr : public CFilterMgr {
public:
    CImageFilterMgr();
    // A copy holding its own references to the same plug-in libraries.
    CImageFilterMgr(const CImageFilterMgr& other);
    ~CImageFilterMgr();
    // As CFilterMgr's assignment.
    CImageFilterMgr& operator=(const CImageFilterMgr& other) = default;

    void* DeletingDestructor(unsigned int flags) override;
    void FreeFilters() override;

    // LoadFiltersW(dir, "*.ift", userValue).
    void LoadImageFiltersW(const OrvChar16* dir, int userValue);
    // LoadFilters(dir, "*.ift", userValue): replaces the list by the image plug-ins in dir (a
    // folder path, ANSI); GetFilterCount tells how many loaded.
    void LoadImageFilters(const char* dir, int userValue);
    // A heap image manager, destroyed with Delete; null when memory is short.
    static CImageFilterMgr* NewImageFilterMgr();
};

#endif  // __cplusplus

#if defined(_WIN32)
ORVANE_EXTERN_C_BEGIN
    // The exported virtual tables, from their first slot.
    ORVANE_API extern void* const _vtbl_CFilterMgr[ORVANE_FILTER_MGR_VIRTUAL_COUNT];
    // The virtual table of CImageFilterMgr.
    ORVANE_API extern void* const _vtbl_CImageFilterMgr[ORVANE_FILTER_MGR_VIRTUAL_COUNT];
ORVANE_EXTERN_C_END
#endif
