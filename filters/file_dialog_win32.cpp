// The image file dialogs: the filters that qualify, the file-type list built from them, the
// panel template and the hook, and the chosen filter's ID. The dialog runs on a copy of the
// caller's structure, so that none of the list, hook or template (all freed or the library's)
// stays behind in it.
#include <windows.h>
#include <commdlg.h>

#include <stdlib.h>
#include <string.h>

#include "files/wide_layer.h"
#include "filters/file_dialog_filter_list.h"
#include "filters/file_dialog_resources.h"
#include "orvane/file_dialogs.h"
#include "orvane/image_files.h"
#include "surface/module_win32.h"

using namespace orv::filters;

namespace {

constexpr int kTextUnits = 256;

// Whether entry i reads what the dialog is for and, for saving, writes it.
bool Qualifies(CImageFilterMgr* manager, int i, bool open, int type) {
    bool reads = ((type & IMAGE_DIALOG_IMAGES) && manager->FilterReadsImagesAt(i)) ||
                 ((type & IMAGE_DIALOG_ANIMATIONS) && manager->FilterReadsAnimationsAt(i));
    if (!reads || open) return reads;
    CImageFilter probe(manager);
    if (!probe.SelectFilterByID(manager->GetFilterIDAt(i))) return false;
    return ((type & IMAGE_DIALOG_IMAGES) && probe.WritesImages()) ||
           ((type & IMAGE_DIALOG_ANIMATIONS) && probe.WritesAnimations());
}

// Resizable dialogs exist after version 4.0 of the 9x platform and after version 4 of NT.
bool SystemResizesDialogs() {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(&version)) return false;
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) return version.dwMajorVersion > 4;
    return version.dwMajorVersion > 4 || (version.dwMajorVersion == 4 && version.dwMinorVersion > 0);
}

// The panel, unless the caller brought a template of its own: in memory when the resource can
// be locked, else by module and number.
void UsePanel(OPENFILENAMEW* ofn) {
    bool own = (ofn->Flags & OFN_ENABLETEMPLATEHANDLE) || ((ofn->Flags & OFN_ENABLETEMPLATE) && ofn->lpTemplateName);
    if (own) return;
    HMODULE module = orv::LibraryModule();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(ORV_DIALOG_TEMPLATE), reinterpret_cast<LPCWSTR>(RT_DIALOG));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    void* locked = loaded ? LockResource(loaded) : nullptr;
    if (locked) {
        ofn->hInstance = static_cast<HINSTANCE>(locked);
        ofn->lpTemplateName = nullptr;
        ofn->Flags = (ofn->Flags & ~OFN_ENABLETEMPLATE) | OFN_ENABLETEMPLATEHANDLE;
    } else {
        ofn->hInstance = module;
        ofn->lpTemplateName = MAKEINTRESOURCEW(ORV_DIALOG_TEMPLATE);
        ofn->Flags = (ofn->Flags & ~OFN_ENABLETEMPLATEHANDLE) | OFN_ENABLETEMPLATE;
    }
}

// The filters of the manager that the dialog lists, in the manager's order.
DialogFilter* QualifyingFilters(CImageFilterMgr* manager, bool open, int type, int* count) {
    *count = 0;
    int entries = manager ? manager->GetFilterCount() : 0;
    auto* filters = static_cast<DialogFilter*>(calloc(entries > 0 ? entries : 1, sizeof(DialogFilter)));
    if (!filters) return nullptr;
    for (int i = 0; i < entries; ++i) {
        if (!Qualifies(manager, i, open, type)) continue;
        filters[(*count)++] = {manager->GetFilterNameAtW(i), manager->GetFilterExtsAtW(i), manager->GetFilterIDAt(i)};
    }
    return filters;
}

// The output flags of the dialog, the only ones the caller's structure takes back.
constexpr DWORD kResultFlags = OFN_READONLY | OFN_EXTENSIONDIFFERENT;

}  // namespace

extern "C" int ORVANE_CDECL ImageFileDialogW(OPENFILENAMEW* ofn, int open, CImageFilterMgr* manager, int* filterID,
                                             int type) {
    if (!ofn) return 0;
    int count = 0;
    DialogFilter* filters = QualifyingFilters(manager, open != 0, type, &count);
    if (!filters) return 0;
    HMODULE module = orv::LibraryModule();
    OrvChar16 combined[kTextUnits], line[kTextUnits], allFiles[kTextUnits];
    const int title = (type == IMAGE_DIALOG_IMAGES)       ? ORV_STRING_IMAGE_FILES
                      : (type == IMAGE_DIALOG_ANIMATIONS) ? ORV_STRING_ANIMATION_FILES
                                                          : ORV_STRING_GRAPHIC_FILES;
    LoadStringU(module, title, combined, kTextUnits);
    LoadStringU(module, ORV_STRING_FILTER_LINE, line, kTextUnits);
    LoadStringU(module, ORV_STRING_ALL_FILES, allFiles, kTextUnits);
    DialogFilterList list;
    const bool built = BuildDialogFilterList(filters, count, {combined, line, allFiles}, open != 0, filterID, &list);
    free(filters);
    if (!built) return 0;

    // Read the caller's structure no further than its own size says.
    OPENFILENAMEW work = {};
    DWORD size = ofn->lStructSize < sizeof work ? ofn->lStructSize : sizeof work;
    memcpy(&work, ofn, size);
    work.lStructSize = size;
    work.lpstrFilter = list.filter;
    if (list.preselect) work.nFilterIndex = static_cast<DWORD>(list.preselect);
    if (!open && list.defaultExtensions[0]) work.lpstrDefExt = list.defaultExtensions;
    // The template and the hook's notifications exist only in the explorer-style dialog.
    work.Flags |= OFN_EXPLORER | OFN_ENABLEHOOK;
    if (SystemResizesDialogs()) work.Flags |= OFN_ENABLESIZING;
    UsePanel(&work);
    work.lpfnHook = ImageDialogHook;
    PreviewData data = {manager, nullptr, type, 0, list.defaultExtensions, list.leadingEntries};
    work.lCustData = reinterpret_cast<LPARAM>(&data);

    const BOOL confirmed = open ? GetOpenFileNameU(&work) : GetSaveFileNameU(&work);
    if (confirmed) {
        ofn->nFilterIndex = work.nFilterIndex;
        ofn->nFileOffset = work.nFileOffset;
        ofn->nFileExtension = work.nFileExtension;
        ofn->Flags = (ofn->Flags & ~kResultFlags) | (work.Flags & kResultFlags);
        if (filterID) *filterID = open ? data.filterID : ListedIDAt(list, static_cast<int>(work.nFilterIndex));
    }
    cSurfaceObject::DeleteSurface(data.preview);
    FreeDialogFilterList(&list);
    return confirmed ? 1 : 0;
}
