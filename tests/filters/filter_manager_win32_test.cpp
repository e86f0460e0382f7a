// The filter manager with real plug-in libraries under Wine: which libraries are loaded and in
// what order, their names and lists in both encodings, identification and creation, removal,
// copies, and a plug-in directory whose name the ANSI code page cannot spell.
#include <gtest/gtest.h>
#include <windows.h>

#include <limits.h>
#include <string.h>
#include <wchar.h>

#include <algorithm>
#include <string>
#include <vector>

#include "filter_test_util.h"
#include "orvane/filters.h"
#include "orvane/wide.h"

namespace {

using namespace filter_test;

// Two of the probe libraries answer with this ID: the one that makes no object and the one that
// does. Searches by ID therefore have to deal with duplicates.
const int kPrb1 = ORV_FILTER_ID('P', 'R', 'B', '1');
const int kPrbW = ORV_FILTER_ID('P', 'R', 'B', 'W');
const int kPrbP = ORV_FILTER_ID('P', 'R', 'B', 'P');

// The file name part of a path.
std::wstring BaseName(const OrvChar16* path) {
    // Relies on wchar_t being 16 bits wide on Windows. If there is no backslash, find_last_of
    // gives npos, and adding one wraps to 0, so the whole string is returned.
    std::wstring s(path);
    return s.substr(s.find_last_of(L'\\') + 1);
}

// The expected list: priorities 50 and 100 first, then the two at 8192 with the one found later
// standing earlier.
std::vector<std::wstring> ExpectedOrder(const std::wstring& directory) {
    std::vector<std::wstring> order = {L"probe_null.ift", L"probe_first.ift"};
    std::vector<std::wstring> found = FoundNames(directory, L"*.ift"), defaults;
    // Inserting at the front reverses the order of discovery. If the directory lists probe_plain
    // and then probe_wide, the result is probe_wide, probe_plain.
    for (const std::wstring& n : found)
        if (n == L"probe_wide.ift" || n == L"probe_plain.ift") defaults.insert(defaults.begin(), n);
    order.insert(order.end(), defaults.begin(), defaults.end());
    return order;
}

// The two libraries of default priority change places with the directory's listing order, so the
// tests look up their index and do not assume one. The result is -1 if the ID is missing.
int IndexOf(CFilterMgr& m, int id) { return m.FindFilter(id); }

// Copies the strings up to the closing null so that whole lists compare by text. The list pointer
// itself must not be null.
template <typename C>
std::vector<std::basic_string<C>> ListOf(const C* const* list) {
    std::vector<std::basic_string<C>> out;
    for (; *list; ++list) out.emplace_back(*list);
    return out;
}

typedef int(ORVANE_CDECL* LiveObjectsFunction)(void);

// Finds the loaded library by the path the manager reports and asks it how many of its filter
// objects exist. GetModuleHandleW adds no reference, so this does not keep the library loaded. A
// library without the export gives -1, which cannot be confused with a count of zero.
int LiveObjects(CFilterMgr& m, int i) {
    HMODULE module = GetModuleHandleW(m.GetFilterPathAtW(i));
    auto live =
        reinterpret_cast<LiveObjectsFunction>(reinterpret_cast<void*>(GetProcAddress(module, "ProbeLiveObjects")));
    return live ? live() : -1;
}

class ProbeManager : public testing::Test {
protected:
    void SetUp() override {
        // The wide calls have to be set up before the load. A failed ASSERT in SetUp also keeps
        // the test body from running on an unprepared manager.
        ASSERT_EQ(InitWideApi(), 1);
        // The 77 is passed on to each plug-in's create function, and a later test reads it back
        // from an object.
        manager.LoadFiltersW(ProbeDirectory().c_str(), L"*.ift", 77);
    }
    CFilterMgr manager;
};

TEST_F(ProbeManager, LoadsOnlyLibrariesWithTheRequiredExportsInPriorityOrder) {
    std::vector<std::wstring> expected = ExpectedOrder(ProbeDirectory());
    ASSERT_EQ(manager.GetFilterCount(), 4) << "no CreateFilter, no GetFilterID, no name and no library are skipped";
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(BaseName(manager.GetFilterPathAtW(i)), expected[i]) << i;
        EXPECT_EQ(manager.GetFilterPathAtW(i), ProbeDirectory() + L"\\" + expected[i]);
    }
    EXPECT_EQ(manager.GetFilterIDAt(0), kPrb1);
    EXPECT_EQ(manager.GetFilterIDAt(1), kPrb1);
    // Entries 0 and 1 share this ID, and the search reports the first of them.
    EXPECT_EQ(manager.FindFilter(kPrb1), 0);
    EXPECT_EQ(manager.FindFilter(ORV_FILTER_ID('N', 'O', 'N', 'E')), -1);
    EXPECT_STREQ(manager.GetFilterPathAt(1), Narrow(manager.GetFilterPathAtW(1)).c_str());
    // The libraries that were skipped are unloaded again.
    for (const wchar_t* skipped : {L"probe_nocreate.ift", L"probe_noid.ift", L"probe_noname.ift"})
        EXPECT_EQ(GetModuleHandleW((ProbeDirectory() + L"\\" + skipped).c_str()), nullptr) << skipped;
}

TEST_F(ProbeManager, NamesComeFromOneFormAndConvertOnce) {
    // Index 1 is fixed, because probe_first has priority 100 and only probe_null, at 50, stands
    // before it. The other two must be looked up.
    const int first = 1, wide = IndexOf(manager, kPrbW), plain = IndexOf(manager, kPrbP);
    // ANSI only: the UTF-16 form is its conversion.
    EXPECT_STREQ(manager.GetFilterNameAt(first), "Probe PRB1");
    EXPECT_STREQ(manager.GetFilterNameAtW(first), L"Probe PRB1");
    // UTF-16 only: the ANSI form is converted once and then handed out again.
    EXPECT_STREQ(manager.GetFilterNameAtW(wide), L"Probe \u03a9 PRBW");
    const char* ansi = manager.GetFilterNameAt(wide);
    EXPECT_STREQ(ansi, Narrow(L"Probe \u03a9 PRBW").c_str());
    // The same address on the second call shows that the converted string is kept. Callers may
    // hold the pointer while the entry exists.
    EXPECT_EQ(manager.GetFilterNameAt(wide), ansi);
    const OrvChar16* converted = manager.GetFilterNameAtW(first);
    EXPECT_EQ(manager.GetFilterNameAtW(first), converted);
    // Both exported: only the UTF-16 one is fetched.
    EXPECT_STREQ(manager.GetFilterNameAtW(plain), L"Probe \u03a9 PRBP");
    // The ANSI answer is derived from the UTF-16 name, not taken from the plug-in's own ANSI
    // export.
    EXPECT_STREQ(manager.GetFilterNameAt(plain), Narrow(L"Probe \u03a9 PRBP").c_str());
}

TEST_F(ProbeManager, ListsInBothEncodingsAndEmptyListsForNone) {
    const int first = 1, wide = IndexOf(manager, kPrbW), plain = IndexOf(manager, kPrbP);
    using WideList = std::vector<std::wstring>;
    using AnsiList = std::vector<std::string>;
    EXPECT_EQ(ListOf(manager.GetFilterExtsAt(first)), (AnsiList{"pba", "pbb"}));
    EXPECT_EQ(ListOf(manager.GetFilterExtsAtW(first)), (WideList{L"pba", L"pbb"}));
    EXPECT_EQ(ListOf(manager.GetDependenciesAt(first)), (AnsiList{"one.dll"}));
    EXPECT_EQ(ListOf(manager.GetDependenciesAtW(first)), (WideList{L"one.dll"}));
    EXPECT_EQ(ListOf(manager.GetFilterExtsAtW(wide)), (WideList{L"pbw", L"\u03c9x", L"caf\u00e9"}));
    // What becomes of the non-ASCII characters depends on the system code page, so the expected
    // text goes through Narrow and is not spelled out.
    EXPECT_EQ(ListOf(manager.GetFilterExtsAt(wide)), (AnsiList{"pbw", Narrow(L"\u03c9x"), Narrow(L"caf\u00e9")}));
    EXPECT_EQ(ListOf(manager.GetDependenciesAt(wide)), (AnsiList{Narrow(L"w\u00e9.dll"), Narrow(L"\u65e5.dll")}));
    const char* const* once = manager.GetFilterExtsAt(wide);
    EXPECT_EQ(manager.GetFilterExtsAt(wide), once);
    // This library supplies no lists. The manager must still return a list holding only the
    // closing null, so that callers can walk it without testing the pointer.
    for (int i : {plain}) {
        ASSERT_NE(manager.GetFilterExtsAt(i), nullptr);
        EXPECT_EQ(manager.GetFilterExtsAt(i)[0], nullptr);
        EXPECT_EQ(manager.GetFilterExtsAtW(i)[0], nullptr);
        EXPECT_EQ(manager.GetDependenciesAt(i)[0], nullptr);
        EXPECT_EQ(manager.GetDependenciesAtW(i)[0], nullptr);
    }
}

TEST_F(ProbeManager, IdentificationRestoresTheStreamAndGoesOnPastNullObjects) {
    char data[32] = "xxPRB1 and more bytes after it";
    CInputMemFile stream;
    ASSERT_EQ(stream.AttachMemory(data, sizeof data), 0u);
    // Puts the stream on the "P" of "PRB1". The plug-ins look at the current position, so the two
    // leading bytes also show that the manager returns there and not to 0.
    stream.Seek(2, 0);
    // probe_null reads twelve bytes, says yes and makes nothing; probe_first makes the object.
    EXPECT_EQ(manager.CanReadFileAt(0, &stream), 1);
    EXPECT_EQ(stream.GetPosition(), 2);
    // Entry 0 says yes but makes nothing, so the search must continue, with the stream set back to
    // 2, until entry 1 makes the object.
    auto* made = static_cast<CFilterImpl*>(manager.CreateFilterFor(&stream));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(stream.GetPosition(), 2);
    EXPECT_EQ(made->GetID(), kPrb1);
    EXPECT_EQ(made->Reserved33(), 77) << "CreateFilter receives the load's user value";
    made->Release();
    // A library without "CanReadFile" is never asked.
    EXPECT_EQ(manager.CanReadFileAt(IndexOf(manager, kPrbW), &stream), 0);
    // The stream reads this array in place, so changing the bytes changes what the plug-ins see
    // without attaching again.
    memcpy(data + 2, "PRBW", 4);
    // The library with this ID has no CanReadFile, so the stream stays unrecognised even though
    // the library could make the filter.
    EXPECT_EQ(manager.CreateFilterFor(&stream), nullptr);
    EXPECT_EQ(stream.GetPosition(), 2);
    memcpy(data + 2, "PRBP", 4);
    made = static_cast<CFilterImpl*>(manager.CreateFilterFor(&stream));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetID(), kPrbP);
    made->Release();
    EXPECT_EQ(manager.CreateFilterFor(nullptr), nullptr);
}

TEST_F(ProbeManager, CreationByIdAndIndexAndTheReadsQueries) {
    auto* byId = static_cast<CFilterImpl*>(manager.CreateFilterByID(kPrb1));
    ASSERT_NE(byId, nullptr) << "the first entry with the ID makes nothing; the next one does";
    EXPECT_EQ(byId->GetID(), kPrb1);
    // The single live object belongs to the library at index 1, which shows that the search went
    // past the first entry with the same ID.
    EXPECT_EQ(LiveObjects(manager, 1), 1);
    byId->Release();
    EXPECT_EQ(manager.CreateFilterByID(ORV_FILTER_ID('N', 'O', 'N', 'E')), nullptr);
    // Creation by index tries just that one entry and, unlike creation by ID, does not go on to
    // the next.
    EXPECT_EQ(manager.CreateFilterAt(0), nullptr);
    auto* at = static_cast<CFilterImpl*>(manager.CreateFilterAt(IndexOf(manager, kPrbW)));
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->GetID(), kPrbW);
    at->Release();

    const int first = 1, wide = IndexOf(manager, kPrbW), plain = IndexOf(manager, kPrbP);
    EXPECT_EQ(manager.FilterReadsImagesAt(first), 1);
    EXPECT_EQ(manager.FilterReadsAnimationsAt(first), 0);
    EXPECT_EQ(manager.FilterReadsImagesAt(wide), 0);
    EXPECT_EQ(manager.FilterReadsAnimationsAt(wide), 1);
    EXPECT_EQ(manager.FilterReadsAnimationsAt(plain), 1);
    EXPECT_EQ(manager.FilterReadsImagesAt(0), 0) << "no object can be made";
    // Each query makes a temporary object to ask. A count above zero here would mean one was not
    // released, and its code would be lost once the library is unloaded.
    for (int i : {first, wide, plain}) EXPECT_EQ(LiveObjects(manager, i), 0) << "the queries release their objects";
}

TEST_F(ProbeManager, IndicesOutsideTheListReadAsNothing) {
    CInputMemFile stream;
    // Covers the index just below the list, the first one past its four entries, one far beyond
    // and the lowest int. A check of the upper bound alone would let the negative ones through.
    for (int bad : {-1, 4, 1000000, INT_MIN}) {
        SCOPED_TRACE(bad);
        EXPECT_STREQ(manager.GetFilterNameAt(bad), "");
        EXPECT_STREQ(manager.GetFilterPathAt(bad), "");
        EXPECT_STREQ(manager.GetFilterNameAtW(bad), L"");
        EXPECT_STREQ(manager.GetFilterPathAtW(bad), L"");
        EXPECT_EQ(manager.GetFilterIDAt(bad), 0);
        EXPECT_EQ(manager.GetFilterExtsAt(bad)[0], nullptr);
        EXPECT_EQ(manager.GetDependenciesAt(bad)[0], nullptr);
        EXPECT_EQ(manager.GetFilterExtsAtW(bad)[0], nullptr);
        EXPECT_EQ(manager.GetDependenciesAtW(bad)[0], nullptr);
        EXPECT_EQ(manager.CanReadFileAt(bad, &stream), 0);
        EXPECT_EQ(manager.CreateFilterAt(bad), nullptr);
        EXPECT_EQ(manager.FilterReadsImagesAt(bad), 0);
        // Must do nothing; the count after the loop shows that none of the four rounds removed an
        // entry.
        manager.RemoveFilterAt(bad);
    }
    EXPECT_EQ(manager.GetFilterCount(), 4);
    // This manager has never loaded anything, so the calls must work without any entries to look
    // at.
    CFilterMgr empty;
    EXPECT_EQ(empty.GetFilterCount(), 0);
    EXPECT_STREQ(empty.GetFilterNameAt(0), "");
    EXPECT_EQ(empty.FindFilter(kPrb1), -1);
    EXPECT_EQ(empty.CreateFilterByID(kPrb1), nullptr);
}

TEST_F(ProbeManager, RemovalAndFreeingUnloadTheLibraries) {
    // The paths are copied into strings because the manager's own text goes away with its entries,
    // and both are needed after that.
    std::wstring removed = manager.GetFilterPathAtW(0), next = manager.GetFilterPathAtW(1);
    ASSERT_NE(GetModuleHandleW(removed.c_str()), nullptr);
    manager.RemoveFilterAt(0);
    EXPECT_EQ(manager.GetFilterCount(), 3);
    EXPECT_EQ(manager.GetFilterPathAtW(0), next) << "the gap is closed";
    // A null handle means the last reference to the library is gone, so removal has released it
    // and not merely dropped the entry.
    EXPECT_EQ(GetModuleHandleW(removed.c_str()), nullptr);
    manager.FreeFilters();
    EXPECT_EQ(manager.GetFilterCount(), 0);
    EXPECT_EQ(GetModuleHandleW(next.c_str()), nullptr);
    // A new load replaces the list; no directory or no match leaves the manager empty.
    manager.LoadFilters(Narrow(ProbeDirectory()).c_str(), "*.ift", 5);
    EXPECT_EQ(manager.GetFilterCount(), 4);
    // Four entries are loaded at this point, so the zero below shows that a load without a
    // directory still discards the old list.
    manager.LoadFiltersW(nullptr, L"*.ift", 0);
    EXPECT_EQ(manager.GetFilterCount(), 0);
    manager.LoadFiltersW(ProbeDirectory().c_str(), L"*.none", 0);
    EXPECT_EQ(manager.GetFilterCount(), 0);
    // Of the probe libraries only probe_first fits this pattern, so a count of 1 means that the
    // directory and the pattern were joined correctly.
    manager.LoadFiltersW((ProbeDirectory() + L"\\").c_str(), L"probe_f*.ift", 0);
    EXPECT_EQ(manager.GetFilterCount(), 1) << "a directory that ends in a backslash gets no second one";
}

TEST_F(ProbeManager, CopiesHoldTheirOwnReferences) {
    // Taken before the original is freed, to ask Windows later whether the library is still
    // loaded.
    std::wstring path = manager.GetFilterPathAtW(1);
    (void)manager.GetFilterNameAtW(1);  // a conversion the copy must not free twice
    CFilterMgr* copy = new CFilterMgr(manager);
    manager.FreeFilters();
    ASSERT_EQ(copy->GetFilterCount(), 4);
    // The original has released its references, so only those taken by the copy can be keeping the
    // library in memory.
    EXPECT_NE(GetModuleHandleW(path.c_str()), nullptr);
    EXPECT_STREQ(copy->GetFilterNameAtW(1), L"Probe PRB1");
    // Runs code from the library after the first manager has let go of it, which would crash if
    // the copy had only borrowed the handle.
    auto* made = static_cast<CFilterImpl*>(copy->CreateFilterAt(1));
    ASSERT_NE(made, nullptr);
    made->Release();
    CFilterMgr assigned;
    assigned = *copy;
    // Destroys the copy and frees its memory. From here on, assigned holds the remaining
    // references, and the handle turns null only when it frees them as well.
    copy->Delete();
    EXPECT_EQ(assigned.GetFilterCount(), 4);
    EXPECT_NE(GetModuleHandleW(path.c_str()), nullptr);
    assigned.FreeFilters();
    EXPECT_EQ(GetModuleHandleW(path.c_str()), nullptr);

    CImageFilterMgr* images = CImageFilterMgr::NewImageFilterMgr();
    ASSERT_NE(images, nullptr);
    images->LoadImageFiltersW(ProbeDirectory().c_str(), 0);
    EXPECT_EQ(images->GetFilterCount(), 4);
    // The second load finds the same four libraries. A count of 4, not 8, shows that it replaces
    // the list and does not add to it.
    images->LoadImageFilters(Narrow(ProbeDirectory()).c_str(), 0);
    EXPECT_EQ(images->GetFilterCount(), 4);
    images->Delete();
}

// A plug-in directory whose name only the UTF-16 calls can spell.
TEST(FilterManagerNames, LoadsFromADirectoryTheAnsiCodePageCannotName) {
    ASSERT_EQ(InitWideApi(), 1);
    ScratchDirectory dir(L"filters \u03b1\u65e5 ");
    // Only these two libraries are copied, so the directory gives exactly two entries: probe_first
    // at priority 100, then probe_wide at the default.
    for (const wchar_t* name : {L"probe_first.ift", L"probe_wide.ift"})
        ASSERT_TRUE(CopyFileW((ProbeDirectory() + L"\\" + name).c_str(), dir.File(name).c_str(), FALSE));
    {
        // The inner scope destroys the manager before dir. Windows does not delete the file of a
        // library that is still loaded, so the directory could not be cleared while the manager
        // holds it.
        CImageFilterMgr manager;
        manager.LoadImageFiltersW(dir.path().c_str(), 3);
        ASSERT_EQ(manager.GetFilterCount(), 2);
        EXPECT_EQ(manager.GetFilterPathAtW(0), dir.File(L"probe_first.ift"));
        // The ANSI path is just a conversion for display; with characters replaced it need not
        // name an existing file.
        EXPECT_STREQ(manager.GetFilterPathAt(0), Narrow(dir.File(L"probe_first.ift")).c_str());
        EXPECT_EQ(manager.FindFilter(kPrbW), 1);
        // The ANSI name of the directory reaches nothing.
        manager.LoadImageFilters(Narrow(dir.path()).c_str(), 3);
        // The conversion changed the directory's name, so nothing is found, and the two entries of
        // the earlier load are gone as well.
        EXPECT_EQ(manager.GetFilterCount(), 0);
    }
}

}  // namespace
