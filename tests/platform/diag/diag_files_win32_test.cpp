// The six failures a new user met without a clue, each said on the channel with the entry, the
// reason and the names: no plug-ins loaded, a missing file, a text file given as an image, an
// unknown filter ID, a missing folder on saving (SaveSurface and SaveBMP), and a blit onto a null
// surface. The capture takes the lines from OutputDebugStringA, so these cases also show that
// the DLL's writer goes through it.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "orvane.h"

namespace {

using diag_test::Capture;
using diag_test::Joined;

// UTF-8 form of a path, as the narrow entries get it and the expected lines quote it. The first
// call measures with the terminator: L"abc" gives n = 4, so the string gets 3 characters and the
// second call's terminator lands on the string's own. An empty text gives n = 1 and skips the
// second call.
std::string Narrow(const std::wstring& text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
    return out;
}

// Cuts the program's full path before its last backslash, so C:\bin\t.exe gives C:\bin.
std::wstring ProgramDirectory() {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path, n);
    return s.substr(0, s.find_last_of(L'\\'));
}

// Each test gets a new fixture, with its own folder, text file and loaded filters. The folder name
// is the same for all tests of one process, so TearDown must remove it before the next SetUp can
// create it.
class DiagFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(InitWideApi(), 1);
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // The process ID keeps programs running at the same time out of each other's folder. The
        // spaces in the name also put a path with spaces through every entry.
        dir = std::wstring(temp) + L"orvane diag " + std::to_wstring(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
        text = dir + L"\\x.txt";
        HANDLE h = CreateFileW(text.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        // 15 characters of text plus the line end make 17 bytes; the terminator is not written.
        WriteFile(h, "just some words\r\n", 17, &written, nullptr);
        CloseHandle(h);

        plugins = ProgramDirectory() + L"\\plugins";
        loaded.LoadImageFiltersW(plugins.c_str(), 0);
        // With no filters loaded, the cases that expect an unrecognised file or filter ID could
        // not get the messages they name.
        ASSERT_GT(loaded.GetFilterCount(), 0) << "the image plug-ins are built into bin/plugins";
        cSurfaceObject* prototype = nullptr;
        cSurfaceObject::GetSurfacePrototype(&prototype, 24, 0, 0);
        ASSERT_NE(surface.Create(4, 4, prototype), nullptr);
    }
    void TearDown() override {
        DeleteFileW(text.c_str());
        // Windows removes only an empty folder, so the text file goes first, and a case that left
        // a file behind would keep the folder in place.
        RemoveDirectoryW(dir.c_str());
    }
    std::string In(const wchar_t* name) { return Narrow(dir + L"\\" + name); }
    // The tail that several messages share. It is built from the live count, so the expected lines
    // hold for any number of plug-ins.
    std::string Loaded() {
        return std::to_string(loaded.GetFilterCount()) + " filters loaded from '" + Narrow(plugins) + "'";
    }

    struct Case {
        const char* what;
        std::vector<std::string> lines;  // every line the channel says, in order
        std::function<int()> call;       // the failure's result, 0 for every one
    };
    // Runs the cases in order, each under its own capture, so a line belongs to the case that
    // caused it. The comparison is exact: an extra, missing or reordered line fails. Lines() does
    // not use up the text, so it can be read again for the failure message.
    void Expect(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Capture capture;
            EXPECT_EQ(c.call(), 0);
            EXPECT_EQ(capture.Lines(), c.lines) << "said:\n" << Joined(capture.Lines());
        }
    }

    std::wstring dir, text, plugins;
    // No test loads filters into none, which is what the first of the six failures needs.
    CImageFilterMgr loaded, none;
    cSurfaceObject surface;
};

TEST_F(DiagFiles, TheSixFailuresSayWhy) {
    const std::string x = Narrow(text);
    const int unknown = ORV_FILTER_ID('X', 'Y', 'Z', 'W');
    // The expected lines are built before Expect starts, while the calls run inside it. The
    // lambdas can therefore hold x and unknown by reference, and each In() temporary lives until
    // the call that uses its c_str() returns. The unknown ID is the one case with two lines: the
    // filter lookup reports first, then the save that relied on it.
    Expect({
        {"no plug-ins loaded",
         {"orvane[images]: LoadImageFile: no image filters loaded, so nothing can read '" + x +
          "' (LoadFilters found none)"},
         [&] { return LoadImageFile(&none, x.c_str(), &surface, nullptr, 0); }},
        {"a missing file",
         {"orvane[images]: LoadImageFile: cannot open '" + In(L"missing.png") + "': no such file"},
         [&] { return LoadImageFile(&loaded, In(L"missing.png").c_str(), &surface, nullptr, 0); }},
        {"a text file given as an image",
         {"orvane[images]: LoadImageFile: no filter recognises '" + x + "' (" + Loaded() + ")"},
         [&] { return LoadImageFile(&loaded, x.c_str(), &surface, nullptr, 0); }},
        {"an unknown filter ID",
         {"orvane[filters]: SelectFilterByID: no filter with ID 'XYZW' (" + Loaded() + ")",
          "orvane[images]: SaveSurface: cannot save '" + In(L"out.img") + "': no filter with ID 'XYZW' (" + Loaded() +
              ")"},
         [&] { return SaveSurface(&loaded, In(L"out.img").c_str(), &surface, unknown); }},
        {"a missing folder for SaveSurface",
         {"orvane[images]: SaveSurface: cannot create '" + In(L"nowhere\\out.bmp") + "': the folder '" +
          In(L"nowhere") + "' does not exist"},
         [&] { return SaveSurface(&loaded, In(L"nowhere\\out.bmp").c_str(), &surface, 0); }},
        {"a missing folder for SaveBMP",
         {"orvane[dib]: SaveBMP: cannot create '" + In(L"nowhere\\out.bmp") + "': the folder '" + In(L"nowhere") +
          "' does not exist"},
         [&] { return surface.SaveBMP(In(L"nowhere\\out.bmp").c_str(), 0); }},
        {"a blit onto a null surface",
         {"orvane[blit]: Blit: destination is null"},
         [&] { return surface.Blit(nullptr, 0, 0, 0, 0, 4, 4, BLIT_OPAQUE, 0, 0, 0); }},
    });
}

// The remaining entries that open files or folders, checked the same way. A manager of its own
// takes the failed load, so the filters in loaded and the count quoted by Loaded() stay as they
// were.
TEST_F(DiagFiles, LoadingAndQueriesSayWhy) {
    const std::string x = Narrow(text);
    CImageFilterMgr empty;
    Expect({
        {"plug-ins from a folder that is not there",
         {"orvane[filters]: LoadFilters: no file matches '" + In(L"nowhere\\*.ift") + "': the folder '" +
          In(L"nowhere") + "' does not exist"},
         [&] {
             // The load's own result is not looked at; the count of 0 afterwards serves as the
             // failure result Expect wants.
             empty.LoadImageFiltersW((dir + L"\\nowhere").c_str(), 0);
             return empty.GetFilterCount();
         }},
        {"an image in a folder that is not there",
         {"orvane[images]: LoadImageFile: cannot open '" + In(L"nowhere\\a.png") + "': the folder '" + In(L"nowhere") +
          "' does not exist"},
         [&] { return LoadImageFile(&loaded, In(L"nowhere\\a.png").c_str(), &surface, nullptr, 0); }},
        {"a question about a text file",
         {"orvane[images]: CanLoadImageFile: no filter recognises '" + x + "' (" + Loaded() + ")"},
         [&] { return CanLoadImageFile(&loaded, x.c_str()); }},
        {"a palette of a missing file",
         {"orvane[images]: GetImageFilePalette: cannot open '" + In(L"missing.gif") + "': no such file"},
         [&] {
             // Only a place for the result: the case checks the return value and the line said,
             // not the entries.
             LogPalette256 palette;
             return GetImageFilePalette(&loaded, In(L"missing.gif").c_str(), reinterpret_cast<LOGPALETTE*>(&palette));
         }},
        {"a bitmap that is not there",
         {"orvane[dib]: LoadBMP: cannot open '" + In(L"missing.bmp") + "': no such file"},
         [&] { return surface.LoadBMP(In(L"missing.bmp").c_str(), 0); }},
    });
}

}  // namespace
