// The image file dialogs' type list and preview placement, under the sanitizers: the list's
// exact units, hostile plug-in strings, the default extension of each dialog entry, and where a
// preview lands in its area.
#include <gtest/gtest.h>
#include <limits.h>

#include <string>
#include <vector>

#include "filters/file_dialog_filter_list.h"
#include "filters/preview_fit.h"

namespace {

using orv::filters::DialogFilter;
using orv::filters::DialogFilterList;
using orv::filters::DialogTexts;

// The last text has '|' where the built list has a zero unit: "All files (*.*)|*.*||" becomes two
// strings and the closing empty one. The middle text takes a filter's name first, then its joined
// patterns.
const DialogTexts kTexts = {u"Image files", u"%s files (%s)", u"All files (*.*)|*.*||"};
const int kBmp = 0x20504D42, kPng = 0x20474E50, kGif = 0x20464947;

const char16_t* const kBmpExts[] = {u"bmp", u"dib", nullptr};
const char16_t* const kPngExts[] = {u"png", nullptr};
const char16_t* const kNone[] = {nullptr};

// The list up to and with the empty string that ends it.
std::u16string Units(const char16_t* list) {
    std::u16string out;
    for (size_t i = 0;; ++i) {
        out.push_back(list[i]);
        // A zero at index 0 is an empty list; otherwise the end is a zero right after another.
        // Both zeros are kept, so "bmp" and "png" give 3 + 1 + 3 + 1 + 1 = 9 units. A list that
        // lacked its closing empty string would be read past its block, for the sanitizers to
        // catch.
        if (list[i] == 0 && (i == 0 || list[i - 1] == 0)) return out;
    }
}

// The length is passed because construction from a bare pointer would stop at the first zero, and
// these lists have zeros between their strings.
std::u16string Z(const char16_t* text, size_t n) { return std::u16string(text, n); }

// Holds one built list for a scope and frees it at the end, even when an ASSERT leaves the test
// early. A test has to check ok before it reads the list.
struct Built {
    DialogFilterList list;
    bool ok;
    Built(const std::vector<DialogFilter>& filters, bool open, const int* wanted = nullptr) {
        ok = orv::filters::BuildDialogFilterList(filters.data(), static_cast<int>(filters.size()), kTexts, open, wanted,
                                                 &list);
    }
    ~Built() { orv::filters::FreeDialogFilterList(&list); }
};

TEST(DialogFilterList, OpenAndSaveListsOfTwoFilters) {
    const std::vector<DialogFilter> two = {{u"BMP", kBmpExts, kBmp}, {u"PNG", kPngExts, kPng}};
    {
        Built open(two, true);
        ASSERT_TRUE(open.ok);
        const char16_t expected[] =
            u"Image files\0*.bmp;*.dib;*.png\0BMP files (*.bmp, *.dib)\0*.bmp;*.dib\0PNG files (*.png)\0*.png\0"
            u"All files (*.*)\0*.*\0\0";
        // sizeof counts bytes, two to a unit, and the - 1 takes off the zero that every literal
        // gets by itself; the two written zeros remain.
        EXPECT_EQ(Units(open.list.filter), Z(expected, sizeof expected / 2 - 1));
        EXPECT_EQ(Units(open.list.defaultExtensions), Z(u"bmp\0png\0\0", 9));
        EXPECT_EQ(open.list.count, 2);
        EXPECT_EQ(open.list.leadingEntries, 1);
        EXPECT_EQ(open.list.preselect, 0);
    }
    {
        Built save(two, false);
        ASSERT_TRUE(save.ok);
        const char16_t expected[] = u"BMP files (*.bmp, *.dib)\0*.bmp;*.dib\0PNG files (*.png)\0*.png\0\0";
        EXPECT_EQ(Units(save.list.filter), Z(expected, sizeof expected / 2 - 1));
        EXPECT_EQ(save.list.leadingEntries, 0);
    }
    {
        Built none({}, true);
        ASSERT_TRUE(none.ok);
        // No combined entry: its empty patterns would end the list before "All files".
        EXPECT_EQ(Units(none.list.filter), Z(u"All files (*.*)\0*.*\0\0", 21));
        EXPECT_EQ(none.list.leadingEntries, 0);
        EXPECT_EQ(Units(none.list.defaultExtensions), Z(u"\0", 1));
        Built noneSaved({}, false);
        ASSERT_TRUE(noneSaved.ok);
        EXPECT_EQ(Units(noneSaved.list.filter), Z(u"\0", 1));
    }
}

// The dialog's entries count from 1; in open dialogs entry 1 is the combined one, which has no
// extension, and the last one is "All files".
TEST(DialogFilterList, EveryEntryMapsToItsOwnFilterAndNothingPastTheList) {
    // Three of the four filters get listed: "GIF" has no extensions, so "GIF 2" moves up to third
    // place. That is entry 4 when opening, behind the combined entry, and entry 3 when saving.
    const std::vector<DialogFilter> three = {
        {u"BMP", kBmpExts, kBmp}, {u"PNG", kPngExts, kPng}, {u"GIF", kNone, kGif}, {u"GIF 2", kPngExts, kGif}};
    struct Case {
        bool open;
        int entry;
        const char16_t* ext;
        int id;
    };
    // Entries outside the list give no extension and ID 0, as the combined and "All files" entries
    // do. INT_MIN is here because taking 1 off it to get an index would overflow an int.
    const Case cases[] = {
        {true, 1, nullptr, 0},        {true, 2, u"bmp", kBmp},  {true, 3, u"png", kPng},
        {true, 4, u"png", kGif},      {true, 5, nullptr, 0},    {true, 6, nullptr, 0},
        {true, 0, nullptr, 0},        {true, -1, nullptr, 0},   {true, INT_MAX, nullptr, 0},
        {true, INT_MIN, nullptr, 0},  {false, 1, u"bmp", kBmp}, {false, 2, u"png", kPng},
        {false, 3, u"png", kGif},     {false, 4, nullptr, 0},   {false, 0, nullptr, 0},
        {false, INT_MAX, nullptr, 0},
    };
    Built open(three, true), save(three, false);
    ASSERT_TRUE(open.ok && save.ok);
    EXPECT_EQ(open.list.count, 3) << "the filter without extensions is left out";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.open ? "open" : "save") << " entry " << c.entry);
        const DialogFilterList& list = c.open ? open.list : save.list;
        const char16_t* ext = orv::filters::DefaultExtensionAt(list.defaultExtensions, list.leadingEntries, c.entry);
        if (c.ext)
            EXPECT_EQ(ext ? std::u16string(ext) : u"(none)", c.ext);
        else
            EXPECT_EQ(ext, nullptr);
        EXPECT_EQ(orv::filters::ListedIDAt(list, c.entry), c.id);
    }
    EXPECT_EQ(orv::filters::DefaultExtensionAt(nullptr, 0, 1), nullptr);
}

TEST(DialogFilterList, TheWantedFilterIsPreselectedAtItsEntry) {
    const std::vector<DialogFilter> filters = {
        {u"BMP", kBmpExts, kBmp}, {u"GIF", kNone, kGif}, {u"PNG", kPngExts, kPng}, {u"PNG 2", kPngExts, kPng}};
    // "PNG" and "PNG 2" share an ID and the first one wins: entry 2 when saving, as "GIF" is left
    // out, and 3 when opening. An ID that is not listed leaves preselect at 0.
    const struct {
        int wanted;
        bool open;
        int entry;
    } cases[] = {{kPng, true, 3}, {kPng, false, 2}, {kBmp, true, 2}, {kBmp, false, 1}, {kGif, true, 0}, {0, true, 0}};
    for (const auto& c : cases) {
        Built b(filters, c.open, &c.wanted);
        ASSERT_TRUE(b.ok);
        EXPECT_EQ(b.list.preselect, c.entry) << "wanted " << c.wanted << (c.open ? " open" : " save");
    }
}

// '|' would end an entry early and shift every description onto a pattern; empty extensions
// would end the default-extension list early.
TEST(DialogFilterList, PipesAndEmptyExtensionsOfPluginsAreDropped) {
    const char16_t* const odd[] = {u"|", u"", u"a|b", u"c", nullptr};
    const char16_t* const onlyPipes[] = {u"||", u"", nullptr};
    // Without its pipes "a|b" is "ab", while "|" and "||" are empty and go the way of "", which
    // leaves "Pipes only" without extensions and so out of the list. A null name counts as empty,
    // and percent signs in a name come out unchanged instead of being read as a format.
    const std::vector<DialogFilter> filters = {
        {u"Pi|pe", odd, 1}, {u"Pipes only", onlyPipes, 2}, {nullptr, kPngExts, 3}, {u"%s 100%% %d", kPngExts, 4}};
    Built open(filters, true);
    ASSERT_TRUE(open.ok);
    const char16_t expected[] =
        u"Image files\0*.ab;*.c;*.png;*.png\0Pipe files (*.ab, *.c)\0*.ab;*.c\0 files (*.png)\0*.png\0"
        u"%s 100%% %d files (*.png)\0*.png\0All files (*.*)\0*.*\0\0";
    EXPECT_EQ(Units(open.list.filter), Z(expected, sizeof expected / 2 - 1));
    EXPECT_EQ(Units(open.list.defaultExtensions), Z(u"ab\0png\0png\0\0", 12));
    EXPECT_EQ(open.list.count, 3);
    EXPECT_EQ(orv::filters::ListedIDAt(open.list, 3), 3);
}

// The block is as long as the strings need, however long they are: built here the plain way
// and compared unit for unit.
TEST(DialogFilterList, LongNamesAndManyExtensionsFitExactly) {
    // 70,000 units do not fit a 16-bit length. The 300 extensions are 1 to 40 units long, and the
    // whole list comes to 84,009 units with its closing zeros.
    std::u16string name(70000, u'n');
    std::vector<std::u16string> extensions;
    for (int i = 0; i < 300; ++i) extensions.push_back(u"e" + std::u16string(i % 40, u'x'));
    std::vector<const char16_t*> exts;
    // The pointers are taken once extensions is full, since a growing vector may move its strings.
    for (const auto& e : extensions) exts.push_back(e.c_str());
    exts.push_back(nullptr);
    Built save({{name.c_str(), exts.data(), 7}}, false);
    ASSERT_TRUE(save.ok);
    std::u16string patterns, description;
    for (size_t i = 0; i < extensions.size(); ++i) {
        patterns += (i ? u";*." : u"*.") + extensions[i];
        description += (i ? u", *." : u"*.") + extensions[i];
    }
    std::u16string expected = name + u" files (" + description + u")" + u'\0' + patterns + u'\0' + u'\0';
    const std::u16string got = Units(save.list.filter);
    EXPECT_EQ(got.size(), expected.size());
    // EXPECT_EQ would print both lists in full on a failure.
    EXPECT_TRUE(got == expected) << "the long list differs";
}

TEST(DialogFilterList, AbsurdlyLongPluginStringsAreRefused) {
    std::u16string huge((size_t{1} << 24) + 5, u'h');
    DialogFilterList list;
    const DialogFilter f = {huge.c_str(), kPngExts, 1};
    EXPECT_FALSE(orv::filters::BuildDialogFilterList(&f, 1, kTexts, true, nullptr, &list));
    // A refused build leaves all three pointers null, so there is no half-built block to read or
    // free.
    EXPECT_EQ(list.filter, nullptr);
    EXPECT_EQ(list.defaultExtensions, nullptr);
    EXPECT_EQ(list.ids, nullptr);
    EXPECT_FALSE(orv::filters::BuildDialogFilterList(nullptr, 2, kTexts, true, nullptr, &list));
    EXPECT_FALSE(orv::filters::BuildDialogFilterList(&f, -1, kTexts, true, nullptr, &list));
}

TEST(PreviewFit, CentredScaledDownNeverEnlarged) {
    struct Case {
        int iw, ih, aw, ah;
        orv::filters::PreviewPlace place;
    };
    // For 400 x 20 the width gives the scale: the height is 20 * 100 / 400 = 5 and y is (80 - 5) /
    // 2 = 37, rounded down. For 100000 x 1 the height would come to 0 and is raised to 1. INT_MAX
    // times 80 does not fit an int, so that case needs wider products. A side of zero or less
    // gives an all-zero place.
    const Case cases[] = {
        {16, 12, 100, 80, {42, 34, 16, 12}},    // fits: unscaled, centred
        {100, 80, 100, 80, {0, 0, 100, 80}},    // exactly the area
        {400, 20, 100, 80, {0, 37, 100, 5}},    // wide: full width
        {20, 400, 100, 80, {48, 0, 4, 80}},     // tall: full height
        {200, 160, 100, 80, {0, 0, 100, 80}},   // same ratio
        {100000, 1, 100, 80, {0, 39, 100, 1}},  // a sliver stays one pixel high
        {INT_MAX, INT_MAX, 100, 80, {10, 0, 80, 80}},
        {0, 10, 100, 80, {0, 0, 0, 0}},
        {10, -1, 100, 80, {0, 0, 0, 0}},
        {10, 10, 0, 80, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        orv::filters::PreviewPlace p = orv::filters::FitPreview(c.iw, c.ih, c.aw, c.ah);
        EXPECT_EQ(p.x, c.place.x) << c.iw << "x" << c.ih << " in " << c.aw << "x" << c.ah;
        EXPECT_EQ(p.y, c.place.y) << c.iw << "x" << c.ih;
        EXPECT_EQ(p.width, c.place.width) << c.iw << "x" << c.ih;
        EXPECT_EQ(p.height, c.place.height) << c.iw << "x" << c.ih;
    }
}

}  // namespace
