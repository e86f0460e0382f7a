// The hook of the image file dialogs: the information panel follows the selection, OK is
// refused on files no filter reads, and a change of type sets that type's default extension.
// The hook runs in the child dialog of the panel; the system dialog is its parent. On the ANSI
// path of the wide-character layer the dialog is an ANSI one, and so are its messages' texts.
#include <windows.h>
#include <commdlg.h>

#include <stdlib.h>

#include "files/wide_layer.h"
#include "filters/file_dialog_filter_list.h"
#include "filters/file_dialog_preview.h"
#include "filters/file_dialog_resources.h"
#include "orvane/file_dialogs.h"
#include "orvane/image_files.h"
#include "orvane/streams.h"
#include "surface/module_win32.h"

using namespace orv::wide;

namespace {

constexpr int kPathUnits = 260;

PreviewData* DataOf(HWND dialog) { return reinterpret_cast<PreviewData*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

// The path the system dialog has selected, in `path` (kPathUnits + 1 units); "" when none.
void SelectedPath(HWND dialog, OrvChar16* path) {
    path[0] = 0;
    HWND system = GetParent(dialog);
    if (UseWideApi()) {
        LRESULT n = SendMessageW(system, CDM_GETFILEPATH, kPathUnits, reinterpret_cast<LPARAM>(path));
        if (n <= 0 || n > kPathUnits) path[0] = 0;
        path[kPathUnits] = 0;
        return;
    }
    // Up to two bytes a character in the ANSI code pages the system offers.
    char ansi[2 * kPathUnits + 2] = {};
    LRESULT n = SendMessageA(system, CDM_GETFILEPATH, sizeof ansi - 1, reinterpret_cast<LPARAM>(ansi));
    if (n <= 0 || n >= static_cast<LRESULT>(sizeof ansi)) return;
    int units = MultiByteToWideChar(ResolveCodePage(ORV_CONVERSION_CODE_PAGE), 0, ansi, -1, path, kPathUnits + 1);
    if (units <= 0) path[0] = 0;
    path[kPathUnits] = 0;
}

void SetNumber(HWND dialog, int id, long long value) {
    OrvChar16 text[24];
    OrvChar16 digits[24];
    int n = 0;
    unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value) : value;
    do digits[n++] = static_cast<OrvChar16>('0' + magnitude % 10);
    while ((magnitude /= 10) != 0);
    int k = 0;
    if (value < 0) text[k++] = '-';
    while (n > 0) text[k++] = digits[--n];
    text[k] = 0;
    SetDlgItemTextU(dialog, id, text);
}

void SetLibraryString(HWND dialog, int id, int string) {
    OrvChar16 text[128];
    LoadStringU(orv::LibraryModule(), string, text, 128);
    SetDlgItemTextU(dialog, id, text);
}

void InvalidatePreview(HWND dialog) {
    HWND area = GetDlgItem(dialog, ORV_DIALOG_PREVIEW);
    if (!area) return;
    RECT r;
    GetWindowRect(area, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    InvalidateRect(dialog, &r, FALSE);
}

void ShowSelection(HWND dialog, PreviewData* data) {
    const bool animations = (data->kind & IMAGE_DIALOG_ANIMATIONS) != 0;
    static const OrvChar16 kEmpty[] = {0};
    for (int id = ORV_DIALOG_FORMAT; id <= ORV_DIALOG_DEPTH; ++id) SetDlgItemTextU(dialog, id, kEmpty);
    if (animations) {
        ShowWindow(GetDlgItem(dialog, ORV_DIALOG_FRAMES_LABEL), SW_SHOW);
        ShowWindow(GetDlgItem(dialog, ORV_DIALOG_FRAMES), SW_SHOW);
        SetDlgItemTextU(dialog, ORV_DIALOG_FRAMES, kEmpty);
    }
    cSurfaceObject::DeleteSurface(data->preview);
    data->preview = nullptr;

    OrvChar16 path[kPathUnits + 1];
    SelectedPath(dialog, path);
    if (path[0] && FileExistsW(path)) {
        CImageFilter context(data->manager);
        if (!data->manager || context.OpenFileW(path) != 0) {
            SetLibraryString(dialog, ORV_DIALOG_FORMAT, ORV_STRING_UNKNOWN_FORMAT);
        } else {
            SetNumber(dialog, ORV_DIALOG_WIDTH, context.GetWidth());
            SetNumber(dialog, ORV_DIALOG_HEIGHT, context.GetHeight());
            SetNumber(dialog, ORV_DIALOG_DEPTH, context.GetDepth());
            if (animations) SetNumber(dialog, ORV_DIALOG_FRAMES, context.IsAnimation() ? context.GetFrameCount() : 1);
            SetDlgItemTextU(dialog, ORV_DIALOG_FORMAT, context.GetFilterDisplayNameW());
            data->preview = orv::filters::ReadPreview(&context);
            context.Close();
        }
    }
    InvalidatePreview(dialog);
}

// The name the dialog is about to return: the result buffer (where a default extension has
// been added to a typed name), or for multiple selections the selected path.
void ConfirmedPath(HWND dialog, const OPENFILENAMEW* ofn, OrvChar16* path) {
    path[0] = 0;
    if (ofn && !(ofn->Flags & OFN_ALLOWMULTISELECT) && ofn->lpstrFile) {
        if (UseWideApi()) {
            lstrcpynW(path, ofn->lpstrFile, kPathUnits + 1);
        } else {
            const char* ansi = reinterpret_cast<const OPENFILENAMEA*>(ofn)->lpstrFile;
            if (MultiByteToWideChar(ResolveCodePage(ORV_CONVERSION_CODE_PAGE), 0, ansi, -1, path, kPathUnits + 1) <= 0)
                path[0] = 0;
            path[kPathUnits] = 0;
        }
    }
    if (!path[0]) SelectedPath(dialog, path);
}

// OK on a file that exists but that no filter reads is refused; otherwise the reading filter's
// ID is kept for the caller.
UINT_PTR ConfirmFile(HWND dialog, PreviewData* data, const OPENFILENAMEW* ofn) {
    OrvChar16 path[kPathUnits + 1];
    ConfirmedPath(dialog, ofn, path);
    int id = 0;
    if (path[0] && FileExistsW(path)) {
        CImageFilter context(data->manager);
        if (data->manager && context.OpenFileW(path) == 0) {
            id = context.GetID();
            context.Close();
        } else {
            OrvChar16 text[128], title[128];
            LoadStringU(orv::LibraryModule(), ORV_STRING_UNKNOWN_FORMAT, text, 128);
            HWND system = GetParent(dialog);
            if (UseWideApi()) {
                if (GetWindowTextW(system, title, 128) <= 0) title[0] = 0;
                MessageBoxW(system, text, title, MB_OK | MB_ICONWARNING);
            } else {
                char ansiTitle[256] = {};
                GetWindowTextA(system, ansiTitle, sizeof ansiTitle);
                AnsiText ansi(NewAnsi(text, WideLength(text), ResolveCodePage(ORV_CONVERSION_CODE_PAGE)));
                MessageBoxA(system, ansi.get(), ansiTitle, MB_OK | MB_ICONWARNING);
            }
            SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
            return 1;
        }
    }
    data->filterID = id;
    return 0;
}

void SetDefaultExtension(HWND dialog, PreviewData* data, const OPENFILENAMEW* ofn) {
    if (!ofn) return;
    const OrvChar16* ext = orv::filters::DefaultExtensionAt(data->defaultExtensions, data->leadingEntries,
                                                            static_cast<int>(ofn->nFilterIndex));
    if (!ext || !ext[0]) return;
    HWND system = GetParent(dialog);
    if (UseWideApi()) {
        SendMessageW(system, CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(ext));
    } else {
        AnsiText ansi(NewAnsi(ext, WideLength(ext), ResolveCodePage(ORV_CONVERSION_CODE_PAGE)));
        if (ansi) SendMessageA(system, CDM_SETDEFEXT, 0, reinterpret_cast<LPARAM>(ansi.get()));
    }
}

UINT_PTR Paint(HWND dialog, PreviewData* data) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    if (!dc) return 0;
    HWND area = GetDlgItem(dialog, ORV_DIALOG_PREVIEW);
    if (area) {
        RECT r;
        GetWindowRect(area, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        orv::filters::PaintPreview(dc, r, data ? data->preview : nullptr);
    }
    EndPaint(dialog, &paint);
    return 1;
}

}  // namespace

extern "C" UINT_PTR CALLBACK ImageDialogHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            // The ANSI structure has lCustData where the UTF-16 one has it.
            const auto* ofn = reinterpret_cast<const OPENFILENAMEW*>(lParam);
            SetWindowLongPtrA(dialog, DWLP_USER, ofn ? ofn->lCustData : 0);
            return 1;
        }
        case WM_NOTIFY: {
            PreviewData* data = DataOf(dialog);
            const auto* note = reinterpret_cast<const OFNOTIFYW*>(lParam);
            if (!data || !note) return 0;
            switch (note->hdr.code) {
                case CDN_SELCHANGE:
                    ShowSelection(dialog, data);
                    return 0;
                case CDN_FILEOK:
                    return ConfirmFile(dialog, data, note->lpOFN);
                case CDN_TYPECHANGE:
                    SetDefaultExtension(dialog, data, note->lpOFN);
                    return 0;
                default:
                    return 0;
            }
        }
        case WM_PAINT:
            return Paint(dialog, DataOf(dialog));
        default:
            return 0;
    }
}
