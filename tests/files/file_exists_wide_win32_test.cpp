// FileExists through the wide-character layer, with real files whose names the ANSI code page
// cannot spell. The wide-API flag cannot be cleared again, so both paths are walked in one case,
// which ctest runs in a process of its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "orvane/streams.h"
#include "orvane/wide.h"

namespace {

// Five letters before ".txt": on the ANSI path the name would become "?????.txt", a pattern that
// the plain file matches.
const wchar_t kForeignName[] = L"\u03b1\u03b2\u03b3\u65e5\u672c.txt";
const wchar_t kPlainName[] = L"plain.txt";

TEST(FileExistsWide, AnsiPathUntilInitWideApiThenTheUtf16Path) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring dir = std::wstring(temp) + L"orvane exists " + std::to_wstring(GetCurrentProcessId()) + L"\\";
    ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr));
    for (const wchar_t* name : {kForeignName, kPlainName}) {
        HANDLE h = CreateFileW((dir + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        CloseHandle(h);
    }
    struct Case {
        std::wstring name;
        int ansiPath, utf16Path;
    };
    const Case cases[] = {
        {dir + kForeignName, 0, 1},  // not found rather than matched as "?????.txt"
        {dir + kPlainName, 1, 1},
        {dir + L"absent.txt", 0, 0},
        {dir + L"\u03b1bsent.txt", 0, 0},
    };
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            ASSERT_EQ(InitWideApi(), 1);
        }
        for (const Case& c : cases) EXPECT_EQ(FileExistsW(c.name.c_str()), round ? c.utf16Path : c.ansiPath) << round;
        EXPECT_EQ(FileExists((std::string("C:\\windows\\system32\\kernel32.dll")).c_str()), 1);
    }
    for (const wchar_t* name : {kForeignName, kPlainName}) DeleteFileW((dir + name).c_str());
    RemoveDirectoryW(dir.c_str());
}

}  // namespace
