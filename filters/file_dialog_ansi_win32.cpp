// The ANSI form of the image file dialogs: the caller's strings and buffers in UTF-16 for the
// UTF-16 form, and the buffers back in the caller's code page when a name was confirmed.
#include <windows.h>
#include <commdlg.h>
#include <cderr.h>

#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "files/wide_layer.h"
#include "orvane/file_dialogs.h"

using namespace orv::wide;

namespace {

OrvChar16* NewWideOf(const char* text, int codePage) {
    return text ? NewWide(text, SpanOfStrings(text, INT_MAX, 1), codePage) : nullptr;
}

// A result buffer of the caller's, given to the UTF-16 dialog as as many units as it has bytes.
class WideBuffer {
public:
    WideBuffer(char* caller, DWORD bytes, int strings, int codePage) : caller_(caller) {
        if (!caller || bytes == 0 || bytes > INT_MAX / 2) return;
        size_ = static_cast<int>(bytes);
        wide_.reset(static_cast<OrvChar16*>(calloc(bytes, sizeof(OrvChar16))));
        if (!wide_) return;
        int span = SpanOfStrings(caller, size_, strings);
        // Content that does not fit goes in empty; the dialog still opens.
        if (span > 0 && !MultiByteToWideChar(codePage, 0, caller, span, wide_.get(), size_ - 1))
            memset(wide_.get(), 0, static_cast<size_t>(size_) * sizeof(OrvChar16));
    }
    OrvChar16* get() const { return wide_.get(); }
    // The result in the caller's bytes; false when it does not fit there (the caller's buffer
    // then holds an empty string).
    bool CopyBack(int strings, int codePage) {
        if (!wide_) return true;
        int span = SpanOfStrings(wide_.get(), size_, strings);
        memset(caller_, 0, static_cast<size_t>(size_));
        if (span == 0) return true;
        if (WideCharToMultiByte(codePage, 0, wide_.get(), span, caller_, size_, nullptr, nullptr)) return true;
        memset(caller_, 0, static_cast<size_t>(size_));
        return false;
    }

private:
    char* caller_ = nullptr;
    int size_ = 0;
    WideText wide_;
};

// An offset into the UTF-16 file buffer as the same place in the ANSI one.
WORD BytesBefore(const OrvChar16* wide, WORD units, int codePage) {
    if (!wide || units == 0) return 0;
    return static_cast<WORD>(WideCharToMultiByte(codePage, 0, wide, units, nullptr, 0, nullptr, nullptr));
}

}  // namespace

extern "C" int ORVANE_CDECL ImageFileDialog(OPENFILENAMEA* ofn, int open, CImageFilterMgr* manager, int* filterID,
                                            int type) {
    if (!ofn) return 0;
    OPENFILENAMEA in = {};
    memcpy(&in, ofn, ofn->lStructSize < sizeof in ? ofn->lStructSize : sizeof in);
    static_assert(sizeof(OPENFILENAMEA) == sizeof(OPENFILENAMEW), "the two forms share one layout");
    OPENFILENAMEW wide;
    memcpy(&wide, &in, sizeof wide);

    const int codePage = ResolveCodePage(ORV_CONVERSION_CODE_PAGE);
    WideText title(NewWideOf(in.lpstrTitle, codePage));
    WideText initialDir(NewWideOf(in.lpstrInitialDir, codePage));
    WideText defExt(NewWideOf(in.lpstrDefExt, codePage));
    const bool namedTemplate = in.lpTemplateName && !IS_INTRESOURCE(in.lpTemplateName);
    WideText templateName(namedTemplate ? NewWideOf(in.lpTemplateName, codePage) : nullptr);
    const bool multiple = (in.Flags & OFN_ALLOWMULTISELECT) != 0;
    WideBuffer file(in.lpstrFile, in.nMaxFile, 1, codePage);
    WideBuffer fileTitle(in.lpstrFileTitle, in.nMaxFileTitle, 1, codePage);
    WideBuffer customFilter(in.lpstrCustomFilter, in.nMaxCustFilter, 2, codePage);

    wide.lpstrFilter = nullptr;  // the library's list replaces it
    wide.lpstrTitle = title.get();
    wide.lpstrInitialDir = initialDir.get();
    wide.lpstrDefExt = defExt.get();
    if (namedTemplate) wide.lpTemplateName = templateName.get();
    wide.lpstrFile = file.get();
    wide.lpstrFileTitle = fileTitle.get();
    wide.lpstrCustomFilter = customFilter.get();

    int confirmed = ImageFileDialogW(&wide, open, manager, filterID, type);
    if (confirmed) {
        // A multiple selection comes back as a directory and names, ended by an empty one.
        bool fits = file.CopyBack(multiple ? 0 : 1, codePage);
        fits = fileTitle.CopyBack(1, codePage) && fits;
        customFilter.CopyBack(2, codePage);
        if (!fits) return 0;
        ofn->nFilterIndex = wide.nFilterIndex;
        ofn->nFileOffset = BytesBefore(file.get(), wide.nFileOffset, codePage);
        ofn->nFileExtension = BytesBefore(file.get(), wide.nFileExtension, codePage);
        ofn->Flags = (ofn->Flags & ~(OFN_READONLY | OFN_EXTENSIONDIFFERENT)) |
                     (wide.Flags & (OFN_READONLY | OFN_EXTENSIONDIFFERENT));
        return 1;
    }
    // Too small a file buffer: its first word holds the units needed; a character may take
    // two bytes in the caller's code page.
    if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL && file.get() && in.nMaxFile >= 2) {
        unsigned needed = static_cast<unsigned>(*reinterpret_cast<const WORD*>(file.get())) * 2u;
        WORD bytes = static_cast<WORD>(needed > 0xFFFF ? 0xFFFF : needed);
        memcpy(in.lpstrFile, &bytes, sizeof bytes);
    }
    return 0;
}
