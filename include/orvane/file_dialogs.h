// The image file dialogs: the system's open and save dialogs with a file-type list built from
// the loaded image filters and a panel that shows the selected file's format, size, depth,
// frame count and a scaled preview.
#pragma once

#include "orvane/filter_manager.h"
#include "orvane/surface.h"
#include "orvane/types.h"

#include <stddef.h>

#if defined(_WIN32)
#include <commdlg.h>
#endif

// The type argument of ImageFileDialog: which filters the list offers.
#define IMAGE_DIALOG_IMAGES 1      // filters that read still images
#define IMAGE_DIALOG_ANIMATIONS 2  // filters that read animations; the panel shows the frame count

// What ImageDialogHook works with, handed to it in the structure's lCustData. ImageFileDialogW
// makes one for each dialog; a caller that installs the hook in a dialog of its own fills one
// likewise and deletes the preview afterwards (cSurfaceObject::DeleteSurface).
struct PreviewData {
    CImageFilterMgr* manager;  // the filters that read the selected file
    cSurfaceObject* preview;   // the selected file's image (owned), or null
    int32_t kind;              // the type argument (IMAGE_DIALOG_ flags)
    int32_t filterID;          // set on OK: the ID of the filter that reads the chosen file, 0 if none
    // The first extension of each filter listed, in order, each ended by a zero and the list by
    // an empty string (two zeros); null for none.
    OrvChar16* defaultExtensions;
    // The dialog's file-type entries before the first filter's one: 1 when the list starts with
    // an entry that combines every filter (open dialogs), else 0.
    int32_t leadingEntries;
};
#ifdef __cplusplus
static_assert(sizeof(PreviewData) == 24 && offsetof(PreviewData, leadingEntries) == 20, "PreviewData layout");
#endif

#if defined(_WIN32)
ORVANE_EXTERN_C_BEGIN
// Runs the open dialog (open nonzero) or the save dialog for the caller's structure, with a
// file-type list built from the manager's filters that read what `type` asks for (and, for
// saving, write it), the panel (unless the caller gave a template of its own), and the hook.
// The dialog runs on a copy: the caller's structure keeps its own list, hook, template and
// lCustData. Open dialogs list first an entry that combines every filter (when there is one),
// then one per filter, then all files; save dialogs one per filter, and complete typed names
// with the chosen type's first extension.
// filterID: null, or in: the ID of the filter to preselect (none found: nFilterIndex stays);
// out, on success: the ID of the filter that reads the chosen file (open dialogs; 0 for a
// file that does not exist) or of the chosen type (save dialogs; 0 for none).
// Returns nonzero when the user confirmed a file name, which is then in the caller's buffers
// (lpstrFile, lpstrFileTitle, nFileOffset, nFileExtension, nFilterIndex, the OFN_READONLY
// and OFN_EXTENSIONDIFFERENT flags); 0 on cancel, on failure (CommDlgExtendedError), or when
// memory for the list is short (the dialog is not shown).
ORVANE_API int ORVANE_CDECL ImageFileDialogW(OPENFILENAMEW* ofn, int open, CImageFilterMgr* manager, int* filterID,
                                             int type);
// The ANSI form: its strings and buffers are converted with the conversion code page
// (orvane/wide.h), the file and file-title buffers and the custom filter converted back on
// success; 0 when the chosen name does not fit the caller's buffer in its code page. The
// buffers hold as many bytes as their size fields say.
ORVANE_API int ORVANE_CDECL ImageFileDialog(OPENFILENAMEA* ofn, int open, CImageFilterMgr* manager, int* filterID,
                                            int type);
// The hook of the dialogs: the panel's information and preview follow the selection; OK on a
// file that exists but that no filter reads is refused with a message box ("Unknown format");
// a change of file type sets the default extension to that type's first one.
// WM_INITDIALOG expects the structure's lCustData to point to a PreviewData.
ORVANE_API UINT_PTR CALLBACK ImageDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
ORVANE_EXTERN_C_END
#endif
