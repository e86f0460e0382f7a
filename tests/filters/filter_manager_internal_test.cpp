// The manager's list rules on the host under the sanitizers, with entries the test makes itself
// (the host loads no libraries): priority order, the string conversions and who owns them,
// identification, removal and copies.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "filters/filter_entry.h"
#include "filters/filter_strings.h"
#include "orvane/filters.h"

namespace {

using namespace orv::filters;

// The counters run on across the tests of the process, so a test that checks them has to set them
// to zero first.
int g_created = 0;
int g_asked = 0;

// Keeps the user value in pluginValue33, where Reserved33 returns it, so a test can tell which
// entry made the object. It claims to read images and leaves ReadsAnimations at the base's 0.
struct NamedFilter final : CFilterImpl {
    explicit NamedFilter(int userValue) { pluginValue33 = userValue; }
    void Release() override { delete this; }
    int GetID() override { return 1; }
    int Reserved4() override { return 0; }
    int CanRead(CInputFile*) override { return 0; }
    int ReadsImages() override { return 1; }
    int BeginRead(CInputFile*) override { return 0; }
    int ReadFrame(CInputFile*, void*, int, void*, int) override { return 0; }
};

void* ORVANE_CDECL Create(int userValue) {
    ++g_created;
    return new NamedFilter(userValue);
}
// Stands for a plug-in that recognises a stream but cannot make an object, which forces the
// manager to go on to the next entry.
void* ORVANE_CDECL CreateNothing(int) { return nullptr; }
// Reads up to twelve bytes; recognises a stream that starts with 'A'.
int ORVANE_CDECL AskForA(CInputFile* s) {
    ++g_asked;
    char head[12] = {};
    int got = 0;
    // The stream may hold fewer than twelve bytes. Since head starts as zeros, an empty stream
    // compares as 0 and not as leftover stack contents.
    s->ReadCounted(head, sizeof head, &got);
    return head[0] == 'A';
}
int ORVANE_CDECL SayYes(CInputFile* s) {
    uint8_t b;
    // The byte itself does not matter. Reading it moves the stream, so a manager that failed to
    // restore the position would be caught by the next entry.
    s->ReadByte(&b);
    return 1;
}

const char* const kExtsA[] = {"one", "caf\xe9", nullptr};
// Holds one ASCII letter, one character outside Latin-1 (0x3A9) and one inside it (0xE9), so a
// conversion to Latin-1 shows all three outcomes: "W?\xe9".
const OrvChar16 kNameW[] = {'W', 0x3A9, 0xE9, 0};
const OrvChar16 kExtW1[] = {'w', 'x', 0};
const OrvChar16 kExtW2[] = {0x65E5, 'z', 0};
const OrvChar16* const kExtsW[] = {kExtW1, kExtW2, nullptr};

FilterEntry* NewEntry(uint32_t priority, int id, FilterCreateFunction create, FilterCanReadFileFunction canRead,
                      const char* path) {
    // Zeroed memory matters: names, lists and ownedFlags that a test does not set must read as
    // absent and not owned.
    auto* e = static_cast<FilterEntry*>(calloc(1, sizeof(FilterEntry)));
    e->priority = priority;
    e->filterID = id;
    e->create = create;
    e->canRead = canRead;
    // Makes the entry recognisable from its object: ID 3 gives the user value 30.
    e->userValue = id * 10;
    e->pathW = NewWideString(path);
    return e;
}

// Copies the text into a string so that EXPECT_EQ compares characters and not addresses. The
// pointer must not be null.
std::u16string Wide(const OrvChar16* s) { return s; }

class ManagerList : public testing::Test {
protected:
    void SetUp() override {
        manager.LoadFiltersW(nullptr, nullptr, 0);  // an empty list to insert into
        ASSERT_NE(manager.list, nullptr);
    }
    // After a successful insert the entry belongs to the list, and the tests never free it
    // themselves.
    void Add(FilterEntry* e) { ASSERT_TRUE(InsertByPriority(manager.list, e)); }
    CImageFilterMgr manager;
};

TEST_F(ManagerList, PriorityOrderIsUnsignedAndLaterEqualsStandEarlier) {
    // The list grows as 1; 1 2; 3 1 2; 3 4 1 2; 5 3 4 1 2; 5 3 4 1 2 6. Entry 4 goes in front of
    // entry 1, which has the same priority. A signed comparison would move 0x80000000 and
    // 0xFFFFFFFF to the front.
    Add(NewEntry(FILTER_PRIORITY_DEFAULT, 1, Create, nullptr, "a"));
    Add(NewEntry(0x80000000u, 2, Create, nullptr, "b"));
    Add(NewEntry(100, 3, Create, nullptr, "c"));
    Add(NewEntry(FILTER_PRIORITY_DEFAULT, 4, Create, nullptr, "d"));
    Add(NewEntry(0, 5, Create, nullptr, "e"));
    Add(NewEntry(0xFFFFFFFFu, 6, Create, nullptr, "f"));
    const int order[] = {5, 3, 4, 1, 2, 6};
    ASSERT_EQ(manager.GetFilterCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(manager.GetFilterIDAt(i), order[i]) << i;
    EXPECT_EQ(manager.FindFilter(4), 2);
    EXPECT_STREQ(manager.GetFilterPathAt(0), "e");
}

TEST_F(ManagerList, ConversionsAreMadeOnceAndOwnedByTheEntry) {
    // Entry a offers only ANSI names and w only UTF-16 ones, so each has to be converted in the
    // other direction.
    FilterEntry* a = NewEntry(1, 1, Create, nullptr, "path \xe9");
    a->nameA = "Caf\xe9";
    a->extsA = kExtsA;
    FilterEntry* w = NewEntry(2, 2, Create, nullptr, "wide");
    w->nameW = kNameW;
    w->extsW = kExtsW;
    w->depsW = kExtsW;
    Add(a);
    Add(w);
    const char16_t expectedName[] = {'C', 'a', 'f', 0xE9, 0};
    EXPECT_EQ(Wide(manager.GetFilterNameAtW(0)), expectedName);
    EXPECT_EQ(manager.GetFilterNameAtW(0), manager.GetFilterNameAtW(0));
    // Only the converted name is marked as owned. nameA points at a literal, and freeing that
    // would be an error.
    EXPECT_EQ(a->ownedFlags, kOwnsNameW);
    EXPECT_STREQ(manager.GetFilterNameAt(0), "Caf\xe9") << "the plug-in's own string";
    EXPECT_STREQ(manager.GetFilterPathAt(0), "path \xe9");
    EXPECT_EQ(a->ownedFlags, kOwnsNameW | kOwnsPathA);
    const OrvChar16* const* exts = manager.GetFilterExtsAtW(0);
    ASSERT_NE(exts[1], nullptr);
    EXPECT_EQ(Wide(exts[0]), u"one");
    EXPECT_EQ(Wide(exts[1]), std::u16string(u"caf\u00e9"));
    EXPECT_EQ(exts[2], nullptr);
    // Entry a has no dependencies in either form. The answer is still a list, holding just the
    // null that ends it.
    EXPECT_EQ(manager.GetDependenciesAtW(0)[0], nullptr);

    EXPECT_STREQ(manager.GetFilterNameAt(1), "W?\xe9") << "the host converts to Latin-1";
    const char* const* extsA = manager.GetFilterExtsAt(1);
    EXPECT_STREQ(extsA[0], "wx");
    EXPECT_STREQ(extsA[1], "?z");
    EXPECT_EQ(extsA[2], nullptr);
    EXPECT_EQ(manager.GetFilterExtsAt(1), extsA);
    EXPECT_STREQ(manager.GetDependenciesAt(1)[1], "?z");
    EXPECT_EQ(w->ownedFlags, kOwnsNameA | kOwnsExtsA | kOwnsDepsA);

    // A copy converts for itself and frees only what it owns (the sanitizers check both).
    CImageFilterMgr copy(manager);
    // The flags start again at zero although the original already owned three conversions. Copying
    // the flags along with the pointers would free the same blocks twice.
    EXPECT_EQ(copy.list->entries[1]->ownedFlags, 0u);
    EXPECT_STREQ(copy.GetFilterNameAt(1), "W?\xe9");
    EXPECT_NE(copy.GetFilterNameAt(1), manager.GetFilterNameAt(1));
    // Frees entry a with its converted path, so the next line reads valid text only if the copy
    // has its own.
    manager.RemoveFilterAt(0);
    EXPECT_STREQ(copy.GetFilterPathAt(0), "path \xe9");
    EXPECT_EQ(manager.GetFilterIDAt(0), 2);
}

TEST_F(ManagerList, IdentificationAsksInOrderAndRestoresTheStream) {
    Add(NewEntry(1, 1, CreateNothing, SayYes, "yes but nothing"));
    Add(NewEntry(2, 2, Create, nullptr, "never asked"));
    Add(NewEntry(3, 3, Create, AskForA, "A"));
    char data[] = "..A and the rest";
    CInputMemFile s;
    s.AttachMemory(data, sizeof data);
    // The stream starts at the 'A', not at the beginning. SayYes then reads one byte, and AskForA
    // still finds 'A' only if the manager goes back to position 2 in between.
    s.Seek(2, 0);
    g_asked = g_created = 0;
    auto* f = static_cast<CFilterImpl*>(manager.CreateFilterFor(&s));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Reserved33(), 30) << "the entry's user value";
    f->Release();
    EXPECT_EQ(s.GetPosition(), 2);
    // AskForA is asked once. g_created is 1 as well, because CreateNothing does not count and the
    // entry without a canRead function is passed over.
    EXPECT_EQ(g_asked, 1);
    EXPECT_EQ(g_created, 1);
    // From position 0 the first byte is '.', so no entry makes an object, and the position must be
    // restored on this path too.
    s.Seek(0, 0);
    EXPECT_EQ(manager.CreateFilterFor(&s), nullptr);
    EXPECT_EQ(s.GetPosition(), 0);
    EXPECT_EQ(manager.CanReadFileAt(1, &s), 0);
    // SayYes would use the stream at once, so the manager has to turn down a null stream before
    // asking.
    EXPECT_EQ(manager.CanReadFileAt(0, nullptr), 0);
    EXPECT_EQ(manager.FilterReadsImagesAt(2), 1);
    EXPECT_EQ(manager.FilterReadsAnimationsAt(2), 0);
    // The query needs an object to ask, and this entry can make none, so the answer is 0.
    EXPECT_EQ(manager.FilterReadsImagesAt(0), 0);
    auto* byId = static_cast<CFilterImpl*>(manager.CreateFilterByID(3));
    ASSERT_NE(byId, nullptr);
    byId->Release();
    EXPECT_EQ(manager.CreateFilterByID(1), nullptr);
}

TEST_F(ManagerList, RemovalClosesTheGapAndBadIndicesChangeNothing) {
    for (int i = 0; i < 5; ++i) Add(NewEntry(i, i, Create, nullptr, "x"));
    manager.RemoveFilterAt(2);
    manager.RemoveFilterAt(-1);
    // After the first removal four entries are left, so index 4 is the first one past the end.
    manager.RemoveFilterAt(4);
    ASSERT_EQ(manager.GetFilterCount(), 4);
    const int order[] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(manager.GetFilterIDAt(i), order[i]);
    manager.RemoveFilterAt(3);
    manager.RemoveFilterAt(0);
    EXPECT_EQ(manager.GetFilterIDAt(0), 1);
    EXPECT_EQ(manager.GetFilterIDAt(2), 0);
    // A bad index gives an empty string, not a null pointer, so the result can be read without a
    // check.
    EXPECT_EQ(manager.GetFilterNameAtW(7)[0], 0);
    manager.FreeFilters();
    // Freeing drops the list itself, and the calls below must cope with a null list.
    EXPECT_EQ(manager.list, nullptr);
    EXPECT_EQ(manager.GetFilterCount(), 0);
    EXPECT_EQ(manager.CreateFilterAt(0), nullptr);
}

TEST(FilterStrings, ListsOfEveryShapeConvertIntoOneBlock) {
    const char* const empty[] = {nullptr};
    // An empty string is a real element; only a null pointer ends a list.
    const char* const blanks[] = {"", "", nullptr};
    std::string longText(5000, 'q');
    const char* const longOne[] = {longText.c_str(), "x", nullptr};
    for (const char* const* list : {empty, blanks, longOne}) {
        OrvChar16** wide = NewWideList(list);
        ASSERT_NE(wide, nullptr);
        char** back = NewAnsiList(wide);
        ASSERT_NE(back, nullptr);
        int n = 0;
        for (; list[n]; ++n) {
            EXPECT_STREQ(back[n], list[n]);
            EXPECT_EQ(LengthOf(wide[n]), LengthOf(list[n]));
        }
        // The loop leaves n at the number of strings, which is the index of the closing null in
        // both converted lists.
        EXPECT_EQ(wide[n], nullptr);
        EXPECT_EQ(back[n], nullptr);
        // One free releases the pointers and the text together, because a list is a single block.
        // The strings must not be freed one by one.
        free(wide);
        free(back);
    }
    EXPECT_EQ(NewAnsiList(nullptr), nullptr);
    EXPECT_EQ(NewWideList(nullptr), nullptr);
}

}  // namespace
