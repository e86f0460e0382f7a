// The wide-character layer under Wine, with real files whose names the ANSI code page cannot spell.
#include <gtest/gtest.h>
#include <malloc.h>
#include <windows.h>

#include <string.h>
#include <wchar.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orvane/wide.h"

namespace {

// Five letters before ".txt" each: the ANSI path would turn the first into "?????.txt", a pattern
// that matches the second.
const wchar_t kForeignName[] = L"\u03b1\u03b2\u03b3\u65e5\u672c.txt";
const wchar_t kPlainName[] = L"plain.txt";
const wchar_t kForeignLibrary[] = L"\u03a9rvane copy.dll";

// Sets the conversion code page for the length of a block and keeps the value that SetAnsiCodePage
// returns, the one in force before. The destructor writes it back whatever the block has set in
// between.
class CodePageScope {
public:
    explicit CodePageScope(int codePage) : previous_(SetAnsiCodePage(codePage)) {}
    ~CodePageScope() { SetAnsiCodePage(previous_); }

private:
    int previous_;
};

TEST(WideLayerWin32, ConversionsGiveZeroFilledStringsOfTheFixedSize) {
    EXPECT_EQ(WideToAnsi(nullptr, ORV_CONVERSION_CODE_PAGE), nullptr);
    EXPECT_EQ(AnsiToWide(nullptr, ORV_CONVERSION_CODE_PAGE), nullptr);
    struct Case {
        const wchar_t* text;
        int codePage;
        const char* bytes;
    };
    const Case cases[] = {
        {L"", 0, ""},
        {L"plain ascii", 0, "plain ascii"},
        {L"Gr\u00fc\u00dfe", 1252,
         "Gr\xfc\xdf"
         "e"},
        {L"\u03b1\u03b2\u03b3", 1253, "\xe1\xe2\xe3"},
        {L"\u03b1\u03b2\u03b3", CP_UTF8, "\xce\xb1\xce\xb2\xce\xb3"},
        {L"\u65e5\u672c", CP_UTF8, "\xe6\x97\xa5\xe6\x9c\xac"},
        {L"\u00a3a", CP_UTF7, "+AKM-a"},
        // More than three bytes a unit: the string is as long as the text needs.
        {L"\u00a3+\u00a3+\u00a3+\u00a3+", CP_UTF7, "+AKM-+-+AKM-+-+AKM-+-+AKM-+-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code page " << c.codePage << " bytes " << c.bytes);
        // The expected block holds three bytes a unit and three more, or the bytes and their
        // terminator where those need more room. The 11 units of "plain ascii" give 36. The last
        // row has 8 units, so 27, but its 28 bytes of UTF-7 need 29.
        size_t units = wcslen(c.text), bytes = strlen(c.bytes), size = std::max(3 * units + 3, bytes + 1);
        char* ansi = WideToAnsi(c.text, c.codePage);
        ASSERT_NE(ansi, nullptr);
        EXPECT_STREQ(ansi, c.bytes);
        // _msize reads the size of the heap block itself, so this checks the length asked of the
        // allocator. It stops the test on a mismatch because the next line reads all size bytes.
        ASSERT_EQ(_msize(ansi), size);
        EXPECT_TRUE(std::all_of(ansi + bytes, ansi + size, [](char b) { return b == 0; }));
        FreeConvertedString(ansi);

        OrvChar16* wide = AnsiToWide(c.bytes, c.codePage);
        ASSERT_NE(wide, nullptr);
        EXPECT_STREQ(wide, c.text);
        // The other direction allocates one unit for each input byte and one for the terminator.
        // The three Greek letters in UTF-8 are 6 bytes, so the block has 7 units, of which 3 hold
        // text and 4 must be zero.
        ASSERT_EQ(_msize(wide), (bytes + 1) * sizeof(OrvChar16));
        EXPECT_TRUE(std::all_of(wide + units, wide + bytes + 1, [](OrvChar16 u) { return u == 0; }));
        FreeConvertedString(wide);
    }
}

TEST(WideLayerWin32, ConversionCodePageIsTheDefaultOfTheConversions) {
    int start = GetAnsiCodePage();
    {
        CodePageScope greek(1253);
        EXPECT_EQ(GetAnsiCodePage(), 1253);
        char* ansi = WideToAnsi(L"\u03b1\u03b2", ORV_CONVERSION_CODE_PAGE);
        EXPECT_STREQ(ansi, "\xe1\xe2");
        FreeConvertedString(ansi);
        EXPECT_EQ(SetAnsiCodePage(CP_UTF8), 1253);
        // These two bytes are one alpha in UTF-8 but two characters in code page 1253, so the
        // result shows that the new default is in use.
        OrvChar16* wide = AnsiToWide("\xce\xb1", ORV_CONVERSION_CODE_PAGE);
        EXPECT_STREQ(wide, L"\u03b1");
        FreeConvertedString(wide);
    }
    EXPECT_EQ(GetAnsiCodePage(), start);
}

TEST(WideLayerWin32, LogFontConversionsCopyEveryFieldAndClearTheName) {
    LOGFONTA a = {-17, 3, 450, 900, 700, 1, 2, 3, 4, 5, 6, 7, 8, "Courier New"};
    LOGFONTW w;
    // The fill makes a field that the conversion leaves unwritten, or a name that is not cleared
    // to its end, differ from the expected value.
    memset(&w, 0xCC, sizeof(w));
    LogFontAToW(&w, &a);
    EXPECT_EQ(w.lfHeight, -17);
    EXPECT_EQ(w.lfWidth, 3);
    EXPECT_EQ(w.lfEscapement, 450);
    EXPECT_EQ(w.lfOrientation, 900);
    EXPECT_EQ(w.lfWeight, 700);
    const BYTE bytes[] = {w.lfItalic,       w.lfUnderline,     w.lfStrikeOut, w.lfCharSet,
                          w.lfOutPrecision, w.lfClipPrecision, w.lfQuality,   w.lfPitchAndFamily};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[i], i + 1);
    EXPECT_STREQ(w.lfFaceName, L"Courier New");
    EXPECT_TRUE(std::all_of(w.lfFaceName + 11, w.lfFaceName + LF_FACESIZE, [](WCHAR u) { return u == 0; }));

    LOGFONTA back;
    memset(&back, 0xCC, sizeof(back));
    wcscpy(w.lfFaceName, L"Gr\u00fc\u00dfe");
    LogFontWToA(&back, &w);
    // The fields before the face name have the same types and layout in both structures, five LONG
    // values and eight bytes, so one memcmp covers them all.
    EXPECT_EQ(memcmp(&back, &a, offsetof(LOGFONTA, lfFaceName)), 0);
    char system[LF_FACESIZE] = {};
    // Not every ANSI code page can spell these letters, so the expected name is what the system
    // itself makes of it, not a fixed string.
    WideCharToMultiByte(CP_ACP, 0, w.lfFaceName, -1, system, LF_FACESIZE, nullptr, nullptr);
    EXPECT_STREQ(back.lfFaceName, system);
    size_t length = strlen(system);
    EXPECT_TRUE(std::all_of(back.lfFaceName + length, back.lfFaceName + LF_FACESIZE, [](CHAR b) { return b == 0; }));

    // Names that fill the whole field come back terminated.
    memset(a.lfFaceName, 'x', LF_FACESIZE);
    // The source name has no terminator in its 32 characters, so reading it must stop at the end
    // of the field; 31 are kept and the last unit becomes the terminator.
    LogFontAToW(&w, &a);
    EXPECT_EQ(wcsnlen(w.lfFaceName, LF_FACESIZE), LF_FACESIZE - 1u);
    for (WCHAR& u : w.lfFaceName) u = L'y';
    LogFontWToA(&back, &w);
    EXPECT_EQ(strnlen(back.lfFaceName, LF_FACESIZE), LF_FACESIZE - 1u);

    LogFontAToW(nullptr, &a);
    LogFontWToA(&back, nullptr);
}

// A folder of its own, emptied and removed afterwards. It sits inside a parent of its own too:
// a listing shows "..", and the shared temporary directory's times change whenever another
// test running beside this one makes a file there.
class Folder {
public:
    Folder() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        parent_ = std::wstring(temp) + L"orvane_wide_" + std::to_wstring(GetCurrentProcessId());
        path_ = parent_ + L"\\listed";
        CreateDirectoryW(parent_.c_str(), nullptr);
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    // RemoveDirectoryW takes only an empty directory, so the files go first, then the listed
    // folder, then its parent. A library copied here must be unloaded by then, as Windows does not
    // delete a file that is mapped as a running image.
    ~Folder() {
        for (const std::wstring& name : made_) DeleteFileW(Path(name.c_str()).c_str());
        RemoveDirectoryW(path_.c_str());
        RemoveDirectoryW(parent_.c_str());
    }
    std::wstring Path(const wchar_t* name) const { return path_ + L"\\" + name; }
    void Write(const wchar_t* name, const char* content) {
        HANDLE h = CreateFileW(Path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written;
        WriteFile(h, content, static_cast<DWORD>(strlen(content)), &written, nullptr);
        CloseHandle(h);
        made_.push_back(name);
    }
    void Copy(const wchar_t* from, const wchar_t* name) {
        ASSERT_TRUE(CopyFileW(from, Path(name).c_str(), FALSE));
        made_.push_back(name);
    }

private:
    std::wstring parent_, path_;
    std::vector<std::wstring> made_;
};

// The last element is a spare slot that the next find call fills. The call that finds no more
// leaves its slot unused and pop_back drops it, so the result has one element per entry. A pattern
// without a match gives an empty list.
std::vector<WIN32_FIND_DATAW> ListWithSystem(const std::wstring& pattern) {
    std::vector<WIN32_FIND_DATAW> found(1);
    HANDLE h = FindFirstFileW(pattern.c_str(), &found[0]);
    if (h == INVALID_HANDLE_VALUE) return {};
    for (found.emplace_back(); FindNextFileW(h, &found.back()); found.emplace_back()) {
    }
    found.pop_back();
    FindClose(h);
    return found;
}

// The same walk through the layer's functions, kept step for step like ListWithSystem so that a
// difference between the lists comes from the layer. The handle is closed with the system's
// FindClose.
std::vector<WIN32_FIND_DATAW> ListWithLayer(const std::wstring& pattern) {
    std::vector<WIN32_FIND_DATAW> found(1);
    HANDLE h = FindFirstFileU(pattern.c_str(), &found[0]);
    if (h == INVALID_HANDLE_VALUE) return {};
    for (found.emplace_back(); FindNextFileU(h, &found.back()); found.emplace_back()) {
    }
    found.pop_back();
    FindClose(h);
    return found;
}

bool IsAscii(const wchar_t* s) {
    return std::all_of(s, s + wcslen(s), [](wchar_t c) { return c < 0x80; });
}

// Every field of each entry the ANSI code page can spell (every entry on the UTF-16 path).
void ExpectSameListing(const std::wstring& pattern, bool allNames) {
    std::vector<WIN32_FIND_DATAW> expected = ListWithSystem(pattern), got = ListWithLayer(pattern);
    ASSERT_EQ(got.size(), expected.size());
    ASSERT_GE(expected.size(), 4u);  // ".", "..", and the files
    for (size_t i = 0; i < got.size(); ++i) {
        const WIN32_FIND_DATAW &e = expected[i], &g = got[i];
        SCOPED_TRACE(testing::Message() << "entry " << i);
        EXPECT_EQ(g.dwFileAttributes, e.dwFileAttributes);
        // The creation, access and write times lie one after the other in the structure, so the
        // three are compared as one block.
        EXPECT_EQ(memcmp(&g.ftCreationTime, &e.ftCreationTime, 3 * sizeof(FILETIME)), 0);
        EXPECT_EQ(g.nFileSizeHigh, e.nFileSizeHigh);
        EXPECT_EQ(g.nFileSizeLow, e.nFileSizeLow);
        EXPECT_EQ(g.dwReserved0, e.dwReserved0);
        EXPECT_EQ(g.dwReserved1, e.dwReserved1);
        if (allNames || IsAscii(e.cFileName)) {
            EXPECT_STREQ(g.cFileName, e.cFileName);
        }
        if (allNames || IsAscii(e.cAlternateFileName)) {
            EXPECT_STREQ(g.cAlternateFileName, e.cAlternateFileName);
        }
    }
}

// LoadStringU gives what LoadStringW gives for the (plain English) strings of user32.
void ExpectStringsAsTheSystemLoadsThem() {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    int loaded = 0;
    for (UINT id = 0; id < 48; ++id) {
        SCOPED_TRACE(id);
        wchar_t expected[256] = {}, got[256];
        int n = LoadStringW(user32, id, expected, 256);
        // The fill shows whether LoadStringU writes the terminator itself, also for an id that has
        // no string, where the buffer must come back as an empty string.
        wmemset(got, L'#', 256);
        EXPECT_EQ(LoadStringU(user32, id, got, 256), n);
        EXPECT_STREQ(got, n > 0 ? expected : L"");
        if (n > 3) {
            wmemset(got, L'#', 256);
            // Four units hold three characters and the terminator, so a longer string is cut and
            // the return value is the 3 copied, not the full length.
            EXPECT_EQ(LoadStringU(user32, id, got, 4), 3);
            EXPECT_EQ(std::wstring(got), std::wstring(expected, 3));
        }
        loaded += n > 0;
    }
    EXPECT_GT(loaded, 0);
}

void ExpectFontAsAsked() {
    LOGFONTW asked = {};
    asked.lfHeight = -20;
    asked.lfWeight = FW_BOLD;
    asked.lfItalic = 1;
    wcscpy(asked.lfFaceName, L"Arial");
    HFONT font = CreateFontIndirectU(&asked);
    ASSERT_NE(font, nullptr);
    LOGFONTW made;
    // GetObjectW returns the logical font the handle was made from, not the face the system picks
    // to draw with, so the check holds without Arial installed.
    ASSERT_EQ(GetObjectW(font, sizeof(made), &made), static_cast<int>(sizeof(made)));
    EXPECT_EQ(made.lfHeight, -20);
    EXPECT_EQ(made.lfWeight, FW_BOLD);
    EXPECT_EQ(made.lfItalic, 1);
    EXPECT_STREQ(made.lfFaceName, L"Arial");
    DeleteObject(font);
    EXPECT_EQ(CreateFontIndirectU(nullptr), nullptr);
}

std::wstring ModulePath(const wchar_t* module) {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(GetModuleHandleW(module), path, MAX_PATH);
    return std::wstring(path, n);
}

// The wide-API flag cannot be cleared again, so both paths are walked in this one case, which
// ctest runs in a process of its own like every case.
TEST(WideLayerWin32, AnsiPathUntilInitWideApiThenTheUtf16Path) {
    Folder folder;
    folder.Write(kPlainName, "plain");
    folder.Write(kForeignName, "abc");
    folder.Copy(ModulePath(L"Orvane.dll").c_str(), kForeignLibrary);
    WIN32_FIND_DATAW found;

    // The ANSI path: the foreign name is not found, and no other file is found in its place.
    HANDLE h = FindFirstFileU(folder.Path(kForeignName).c_str(), &found);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    if (h != INVALID_HANDLE_VALUE) FindClose(h);
    h = FindFirstFileU(folder.Path(kPlainName).c_str(), &found);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(found.cFileName, kPlainName);
    EXPECT_EQ(found.nFileSizeLow, 5u);
    FindClose(h);
    ExpectSameListing(folder.Path(L"*"), false);
    EXPECT_EQ(LoadLibraryU(folder.Path(kForeignLibrary).c_str()), nullptr);
    // kernel32 is already in the process, so loading it returns the same handle and raises its
    // count; FreeLibrary takes that one reference back.
    HMODULE kernel = LoadLibraryU(L"kernel32.dll");
    EXPECT_EQ(kernel, GetModuleHandleW(L"kernel32.dll"));
    FreeLibrary(kernel);
    ExpectStringsAsTheSystemLoadsThem();
    ExpectFontAsAsked();
    EXPECT_EQ(FindFirstFileU(folder.Path(L"*").c_str(), nullptr), INVALID_HANDLE_VALUE);

    ASSERT_EQ(InitWideApi(), 1);

    h = FindFirstFileU(folder.Path(kForeignName).c_str(), &found);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(found.cFileName, kForeignName);
    EXPECT_EQ(found.nFileSizeLow, 3u);
    EXPECT_FALSE(FindNextFileU(h, &found));
    FindClose(h);
    ExpectSameListing(folder.Path(L"*"), true);
    HMODULE copy = LoadLibraryU(folder.Path(kForeignLibrary).c_str());
    ASSERT_NE(copy, nullptr);
    // A copy under another path and name is a module of its own, with a handle apart from that of
    // the Orvane.dll already loaded.
    EXPECT_NE(copy, GetModuleHandleW(L"Orvane.dll"));
    wchar_t loadedFrom[MAX_PATH];
    GetModuleFileNameW(copy, loadedFrom, MAX_PATH);
    EXPECT_EQ(std::wstring(loadedFrom), folder.Path(kForeignLibrary));
    FreeLibrary(copy);
    ExpectStringsAsTheSystemLoadsThem();
    ExpectFontAsAsked();
}

}  // namespace
