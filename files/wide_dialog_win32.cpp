// Dialog texts and the open/save dialogs through the wide-character layer.
#include <limits.h>
#include <string.h>

#include "files/wide_layer.h"

using namespace orv::wide;

namespace {

// A string list of the caller's, in a new ANSI block (null stays null).
char* NewAnsiSpan(const OrvChar16* text, int strings, int codePage) {
    if (!text) return nullptr;
    return NewAnsi(text, SpanOfStrings(text, INT_MAX, strings), codePage);
}

// A result buffer of the caller's: the ANSI call gets as many bytes as the caller has units, so
// whatever it writes comes back within the caller's buffer.
struct ResultBuffer {
    OrvChar16* caller = nullptr;
    int units = 0;
    int strings = 1;  // how many strings the caller's content and the result hold (0: up to an empty one)
    AnsiText ansi;

    ResultBuffer(OrvChar16* buffer, DWORD max, int strings, int codePage) : caller(buffer), strings(strings) {
        if (!buffer || max == 0 || max > INT_MAX) return;
        units = static_cast<int>(max);
        ansi.reset(static_cast<char*>(calloc(max, 1)));
        if (!ansi) return;
        int span = SpanOfStrings(buffer, units, strings);
        // Content that does not fit in the caller's size goes in empty; the dialog still opens.
        if (span > 0 && !WideCharToMultiByte(codePage, 0, buffer, span, ansi.get(), units - 1, nullptr, nullptr))
            memset(ansi.get(), 0, max);
    }

    void CopyBack(int codePage) {
        if (!ansi) return;
        int span = SpanOfStrings(ansi.get(), units, strings);
        memset(caller, 0, static_cast<size_t>(units) * sizeof(OrvChar16));
        if (span > 0) MultiByteToWideChar(codePage, 0, ansi.get(), span, caller, units);
    }
};

// An offset into the ANSI file buffer as the same place in the UTF-16 one.
WORD UnitsBefore(const char* ansi, WORD bytes, int codePage) {
    if (!ansi || bytes == 0) return 0;
    return static_cast<WORD>(MultiByteToWideChar(codePage, 0, ansi, bytes, nullptr, 0));
}

BOOL RunFileDialog(OPENFILENAMEW* ofn, BOOL(WINAPI* wideCall)(OPENFILENAMEW*), BOOL(WINAPI* ansiCall)(OPENFILENAMEA*)) {
    if (UseWideApi()) return wideCall(ofn);
    if (!ofn) return ansiCall(nullptr);
    // Read the caller's structure no further than its own size says (older ones end before pvReserved).
    OPENFILENAMEW in = {};
    memcpy(&in, ofn, ofn->lStructSize < sizeof(in) ? ofn->lStructSize : sizeof(in));
    static_assert(sizeof(OPENFILENAMEA) == sizeof(OPENFILENAMEW), "the two forms share one layout");
    OPENFILENAMEA out;
    memcpy(&out, &in, sizeof(out));

    int codePage = ResolveCodePage(ORV_CONVERSION_CODE_PAGE);
    AnsiText filter(NewAnsiSpan(in.lpstrFilter, 0, codePage));
    AnsiText initialDir(NewAnsiSpan(in.lpstrInitialDir, 1, codePage));
    AnsiText title(NewAnsiSpan(in.lpstrTitle, 1, codePage));
    AnsiText defExt(NewAnsiSpan(in.lpstrDefExt, 1, codePage));
    bool namedTemplate = in.lpTemplateName && !IS_INTRESOURCE(in.lpTemplateName);
    AnsiText templateName(namedTemplate ? NewAnsiSpan(in.lpTemplateName, 1, codePage) : nullptr);
    // The caller's file buffer goes in as one name whatever follows it; an explorer-style multiple
    // selection comes back as a directory and names, ended by an empty one.
    ResultBuffer file(in.lpstrFile, in.nMaxFile, 1, codePage);
    ResultBuffer fileTitle(in.lpstrFileTitle, in.nMaxFileTitle, 1, codePage);
    ResultBuffer customFilter(in.lpstrCustomFilter, in.nMaxCustFilter, 2, codePage);

    out.lpstrFilter = filter.get();
    out.lpstrCustomFilter = customFilter.ansi.get();
    out.lpstrFile = file.ansi.get();
    out.lpstrFileTitle = fileTitle.ansi.get();
    out.lpstrInitialDir = initialDir.get();
    out.lpstrTitle = title.get();
    out.lpstrDefExt = defExt.get();
    if (namedTemplate) out.lpTemplateName = templateName.get();

    if (ansiCall(&out)) {
        file.strings = (out.Flags & OFN_ALLOWMULTISELECT) && (out.Flags & OFN_EXPLORER) ? 0 : 1;
        file.CopyBack(codePage);
        fileTitle.CopyBack(codePage);
        customFilter.CopyBack(codePage);
        ofn->nFilterIndex = out.nFilterIndex;
        ofn->Flags = out.Flags;
        ofn->nFileOffset = UnitsBefore(out.lpstrFile, out.nFileOffset, codePage);
        ofn->nFileExtension = UnitsBefore(out.lpstrFile, out.nFileExtension, codePage);
        return TRUE;
    }
    // Too small a file buffer: its first word holds the size needed, in bytes here, which bounds
    // the units the caller needs.
    if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL && file.ansi && file.units >= 2)
        memcpy(file.caller, file.ansi.get(), sizeof(WORD));
    return FALSE;
}

}  // namespace

BOOL SetDlgItemTextU(HWND dialog, int id, const OrvChar16* text) {
    if (!text) return FALSE;
    if (UseWideApi()) return SetDlgItemTextW(dialog, id, text);
    AnsiText ansi(NewAnsi(text, WideLength(text), ResolveCodePage(ORV_CONVERSION_CODE_PAGE)));
    return SetDlgItemTextA(dialog, id, ansi.get());
}

BOOL GetOpenFileNameU(OPENFILENAMEW* ofn) { return RunFileDialog(ofn, GetOpenFileNameW, GetOpenFileNameA); }

BOOL GetSaveFileNameU(OPENFILENAMEW* ofn) { return RunFileDialog(ofn, GetSaveFileNameW, GetSaveFileNameA); }
