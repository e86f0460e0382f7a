// The dialog wrappers of the wide-character layer on both paths, driving real dialogs (they need
// the X display that the test session provides).
#include <gtest/gtest.h>
#include <windows.h>
#include <dlgs.h>

#include <string.h>
#include <wchar.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/wide_layer.h"

namespace {

// Dialogs need windows, and windows need the X server: without it the dialogs fail, and the
// test must say why rather than report the wrappers broken (or pass without having run).
std::string MissingDisplay() {
    char display[256];
    DWORD n = GetEnvironmentVariableA("DISPLAY", display, sizeof display);
    if (n == 0 || n >= sizeof display) return "no X server (DISPLAY unset or unreachable): DISPLAY is not set";
    HWND probe = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!probe) {
        return "no X server (DISPLAY unset or unreachable): CreateWindowEx failed with error " +
               std::to_string(GetLastError()) + " (DISPLAY=" + display + ")";
    }
    DestroyWindow(probe);
    return "";
}

class Paths : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        const std::string missing = MissingDisplay();
        ASSERT_TRUE(missing.empty()) << missing;
        orv::wide::SetUseWideApi(GetParam());
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"orvane_dialog_" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
    }
    void TearDown() override {
        for (const std::wstring& name : made_) DeleteFileW(Path(name).c_str());
        RemoveDirectoryW(folder_.c_str());
        orv::wide::SetUseWideApi(false);
    }
    std::wstring Path(const std::wstring& name) const { return folder_ + L"\\" + name; }
    void Make(const std::wstring& name) {
        HANDLE h = CreateFileW(Path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        CloseHandle(h);
        made_.push_back(name);
    }
    bool Wide() const { return GetParam(); }

    std::wstring folder_;
    std::vector<std::wstring> made_;
};

INT_PTR CALLBACK IgnoreEverything(HWND, UINT, WPARAM, LPARAM) { return 0; }

// A dialog with one edit control, from a template in memory.
HWND MakeDialogWithEdit(int id) {
    alignas(4) static WORD buffer[64];
    memset(buffer, 0, sizeof(buffer));
    auto* dlg = reinterpret_cast<DLGTEMPLATE*>(buffer);
    dlg->style = WS_POPUP | DS_MODALFRAME;
    dlg->cdit = 1;
    dlg->cx = 100;
    dlg->cy = 40;
    WORD* p = reinterpret_cast<WORD*>(dlg + 1);
    p += 3;  // no menu, default class, empty title
    p = reinterpret_cast<WORD*>((reinterpret_cast<uintptr_t>(p) + 3) & ~uintptr_t(3));
    auto* item = reinterpret_cast<DLGITEMTEMPLATE*>(p);
    item->style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    item->cx = 90;
    item->cy = 12;
    item->id = static_cast<WORD>(id);
    p = reinterpret_cast<WORD*>(item + 1);
    *p++ = 0xFFFF;
    *p++ = 0x0081;  // edit class
    *p++ = 0;       // empty text
    *p++ = 0;       // no creation data
    return CreateDialogIndirectParamW(nullptr, dlg, nullptr, IgnoreEverything, 0);
}

TEST_P(Paths, SetDlgItemTextSetsTheText) {
    HWND dialog = MakeDialogWithEdit(100);
    ASSERT_NE(dialog, nullptr);
    // The UTF-16 path carries any text; the ANSI path what the code page can spell.
    const wchar_t* text = Wide() ? L"\u03b1\u03b2\u03b3 \u65e5\u672c" : L"Gr\u00fc\u00dfe";
    EXPECT_TRUE(SetDlgItemTextU(dialog, 100, text));
    wchar_t got[64] = {};
    GetDlgItemTextW(dialog, 100, got, 64);
    EXPECT_STREQ(got, text);
    EXPECT_FALSE(SetDlgItemTextU(dialog, 100, nullptr));
    GetDlgItemTextW(dialog, 100, got, 64);
    EXPECT_STREQ(got, text) << "a null text leaves the text";
    DestroyWindow(dialog);
}

// What the hook types into the file name box before it presses OK.
struct Typing {
    std::wstring name;
    bool wide;
    std::wstring shown;  // the file name the dialog opened with
};

UINT_PTR CALLBACK TypeAndAccept(HWND child, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // On the ANSI path this is the ANSI structure; lCustData lies at the same place.
        SetWindowLongPtrW(child, DWLP_USER, reinterpret_cast<OPENFILENAMEW*>(lParam)->lCustData);
    } else if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(CDN_INITDONE)) {
        auto* typing = reinterpret_cast<Typing*>(GetWindowLongPtrW(child, DWLP_USER));
        HWND dialog = GetParent(child);
        for (int control : {cmb13, edt1}) {
            wchar_t shown[MAX_PATH] = {};
            if (GetDlgItemTextW(dialog, control, shown, MAX_PATH) > 0) typing->shown = shown;
            if (typing->wide) {
                SendMessageW(dialog, CDM_SETCONTROLTEXT, control, reinterpret_cast<LPARAM>(typing->name.c_str()));
            } else {
                char ansi[MAX_PATH] = {};
                WideCharToMultiByte(CP_ACP, 0, typing->name.c_str(), -1, ansi, MAX_PATH, nullptr, nullptr);
                SendMessageA(dialog, CDM_SETCONTROLTEXT, control, reinterpret_cast<LPARAM>(ansi));
            }
        }
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    }
    return 0;
}

std::vector<std::wstring> Strings(const wchar_t* buffer, size_t units) {
    std::vector<std::wstring> out;
    for (size_t i = 0; i < units && buffer[i];) {
        out.emplace_back(buffer + i);
        i += out.back().size() + 1;
    }
    return out;
}

struct DialogCase {
    const wchar_t* file;   // made in the folder beforehand unless saving
    const wchar_t* typed;  // what the hook types
    bool save, multiple;
    DWORD structSize;
};

class FileDialog : public Paths {
protected:
    BOOL Run(const DialogCase& c, OPENFILENAMEW* ofn, Typing* typing) {
        typing->name = c.typed;
        typing->wide = Wide();
        ofn->lStructSize = c.structSize;
        ofn->lpstrInitialDir = folder_.c_str();
        ofn->Flags |=
            OFN_EXPLORER | OFN_ENABLEHOOK | (c.multiple ? OFN_ALLOWMULTISELECT : 0) | (c.save ? 0 : OFN_FILEMUSTEXIST);
        ofn->lpfnHook = TypeAndAccept;
        ofn->lCustData = reinterpret_cast<LPARAM>(typing);
        return c.save ? GetSaveFileNameU(ofn) : GetOpenFileNameU(ofn);
    }
};

TEST_P(FileDialog, ResultsComeBackInUtf16) {
    // On the ANSI path only names the code page can spell can be picked at all.
    const wchar_t* name = Wide() ? L"\u03b1\u03b2\u03b3 \u65e5\u672c.txt" : L"caf\u00e9 plain.txt";
    const DialogCase cases[] = {
        {name, name, false, false, sizeof(OPENFILENAMEW)},
        {name, name, false, false, OPENFILENAME_SIZE_VERSION_400W},
        {nullptr, name, true, false, sizeof(OPENFILENAMEW)},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.save ? "save" : "open") << " size " << c.structSize);
        if (c.file) Make(c.file);
        wchar_t file[MAX_PATH], title[MAX_PATH], custom[64] = L"Mine\0*.mine";
        wcscpy(file, L"an initial name longer than any result, which must not show through.txt");
        wmemset(title, L'#', MAX_PATH);
        OPENFILENAMEW ofn = {};
        ofn.lpstrFilter = L"Text files\0*.txt\0Everything\0*.*\0";
        ofn.nFilterIndex = 2;
        ofn.lpstrCustomFilter = custom;
        ofn.nMaxCustFilter = 64;
        ofn.lpstrFile = file;
        ofn.nMaxFile = MAX_PATH;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = MAX_PATH;
        ofn.lpstrTitle = L"Pick a file";
        ofn.lpstrDefExt = L"txt";
        Typing typing;
        ASSERT_TRUE(Run(c, &ofn, &typing)) << "dialog error " << CommDlgExtendedError();
        std::wstring expected = Path(name);
        EXPECT_STREQ(file, expected.c_str());
        EXPECT_EQ(ofn.nFileOffset, folder_.size() + 1);
        EXPECT_EQ(ofn.nFileExtension, expected.size() - 3);
        EXPECT_STREQ(title, name);
        EXPECT_EQ(ofn.nFilterIndex, 2u);
        if (!Wide()) {
            // The converted result replaces the whole buffer, and the custom filter comes back with
            // the pattern of the filter used, as the system leaves it.
            EXPECT_TRUE(std::all_of(file + expected.size(), file + MAX_PATH, [](wchar_t u) { return u == 0; }));
            EXPECT_EQ(Strings(custom, 64), (std::vector<std::wstring>{L"Mine", L"*.*"}));
        }
        made_.push_back(name);  // saved names are the test's to remove too
    }
}

TEST_P(FileDialog, SeveralFilesComeBackAsAList) {
    Make(L"first.txt");
    Make(L"second.txt");
    wchar_t file[MAX_PATH] = {};
    OPENFILENAMEW ofn = {};
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    Typing typing;
    ASSERT_TRUE(Run({L"", L"\"first.txt\" \"second.txt\"", false, true, sizeof(OPENFILENAMEW)}, &ofn, &typing));
    EXPECT_EQ(Strings(file, MAX_PATH), (std::vector<std::wstring>{folder_, L"first.txt", L"second.txt"}));
    EXPECT_EQ(ofn.nFileOffset, folder_.size() + 1);
}

// One file picked where several may be: the path alone, even where the caller's initial name was
// longer and the initial content held more strings after it.
TEST_P(FileDialog, OneFileOfAMultipleSelectionComesBackAlone) {
    Make(L"only.txt");
    wchar_t file[MAX_PATH];
    wmemset(file, L'#', MAX_PATH);
    std::wstring initial = std::wstring(150, L'n') + L'\0' + L"left" + L'\0' + L"over";  // no empty string
    ASSERT_GT(initial.size(), Path(L"only.txt").size() + 10);
    wmemcpy(file, initial.data(), initial.size());
    OPENFILENAMEW ofn = {};
    ofn.lpstrFile = file;
    ofn.nMaxFile = MAX_PATH;
    Typing typing;
    ASSERT_TRUE(Run({L"", L"only.txt", false, true, sizeof(OPENFILENAMEW)}, &ofn, &typing));
    EXPECT_EQ(typing.shown, std::wstring(150, L'n')) << "the initial name is one string";
    EXPECT_EQ(Strings(file, MAX_PATH), (std::vector<std::wstring>{Path(L"only.txt")}));
    EXPECT_EQ(ofn.nFileOffset, folder_.size() + 1);
}

TEST_P(FileDialog, TooSmallABufferReportsTheSizeNeeded) {
    Make(L"plain name.txt");
    wchar_t file[8] = {};
    OPENFILENAMEW ofn = {};
    ofn.lpstrFile = file;
    ofn.nMaxFile = 8;
    Typing typing;
    EXPECT_FALSE(Run({L"", L"plain name.txt", false, false, sizeof(OPENFILENAMEW)}, &ofn, &typing));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    EXPECT_GE(file[0], Path(L"plain name.txt").size());
}

INSTANTIATE_TEST_SUITE_P(WideDialog, Paths, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Utf16" : "Ansi"; });
INSTANTIATE_TEST_SUITE_P(WideDialog, FileDialog, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Utf16" : "Ansi"; });

}  // namespace
