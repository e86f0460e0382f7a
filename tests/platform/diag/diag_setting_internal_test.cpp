// The pieces of the channel under the entries: reading the setting, the zero a refusal yields,
// the line's form, and file names made printable.
#include <gtest/gtest.h>

#include <string>

#include "diag_capture.h"
#include "filters/filter_diagnostics.h"
#include "orvane/filter_impl.h"
#include "platform/diag.h"

namespace {

using namespace orv::diag;

TEST(DiagSetting, NamesSwitchOnTheirChannels) {
    const struct {
        const char* setting;
        uint32_t channels;
    } cases[] = {
        {"", 0},
        {"none", 0},
        {"blit", kBlit},
        {"blit,banks", kBlit | kBanks},
        {" Stretch , ROTATE ", kStretch | kRotate},
        {"filters,images,dib,masks,surface,files", kFilters | kImages | kDib | kMasks | kSurface},
        {"all", kAllChannels},
        {"blitz,bank,,", 0},  // only whole names count
        {"banks,all", kAllChannels},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseChannels(c.setting), c.channels) << "'" << c.setting << "'";
    EXPECT_EQ(ParseChannels(nullptr), 0u);
}

TEST(DiagSetting, TheProgramsSettingIsReadOnce) {
    // This program runs with ORVANE_DEBUG set (all, blit or none): the cached word is its reading.
    (void)On(kBlit);  // the first test of a channel reads the setting

    EXPECT_EQ(g_channels, ParseChannels(diag_test::Setting().c_str()));
    EXPECT_EQ(g_channels & kUnread, 0u);
}

TEST(DiagSetting, ARefusalIsTheZeroOfEveryResult) {
    const int asInt = Refusal{};
    const bool asBool = Refusal{};
    const uint32_t asUnsigned = Refusal{};
    const char* asPointer = Refusal{};
    const float asFloat = Refusal{};
    EXPECT_EQ(asInt, 0);
    EXPECT_FALSE(asBool);
    EXPECT_EQ(asUnsigned, 0u);
    EXPECT_EQ(asPointer, nullptr);
    EXPECT_EQ(asFloat, 0.0f);
}

TEST(DiagSetting, ALineNamesItsChannelAndEndsOnce) {
    diag_test::Capture capture;
    (void)Say(kBanks, "Entry: reason %d and '%s'", 7, "name");
    const std::string long_text(1000, 'x');
    (void)Say(kDib, "Entry: %s", long_text.c_str());  // cut to the line's room, still one line
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u) << diag_test::Joined(lines);
    EXPECT_EQ(lines[0], "orvane[banks]: Entry: reason 7 and 'name'");
    EXPECT_EQ(lines[1].rfind("orvane[dib]: Entry: xxx", 0), 0u);
    EXPECT_LT(lines[1].size(), 640u);
}

TEST(DiagSetting, UTF16NamesBecomePrintable) {
    const char16_t plain[] = u"C:\\pics\\a.png";
    const char16_t accented[] = u"caf\u00e9 \u20ac \U0001F600";
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    EXPECT_STREQ(Text16(plain).c_str(), "C:\\pics\\a.png");
    EXPECT_STREQ(Text16(accented).c_str(), "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80");
    EXPECT_STREQ(Text16(lone).c_str(), "a?b");
    EXPECT_STREQ(Text16(nullptr).c_str(), "(null)");
    std::u16string longName(1000, u'\u20ac');  // three bytes each: cut on a whole character
    const std::string cut = Text16(longName.c_str()).c_str();
    EXPECT_LT(cut.size(), 260u);
    EXPECT_EQ(cut.size() % 3, 0u);
}

TEST(DiagSetting, FilterIdsAndStatuses) {
    EXPECT_STREQ(orv::filters::FilterIdText(FILTER_ID_BMP).c_str(), "'BMP '");
    EXPECT_STREQ(orv::filters::FilterIdText(ORV_FILTER_ID('P', 'N', 'G', ' ')).c_str(), "'PNG '");
    EXPECT_STREQ(orv::filters::FilterIdText(7).c_str(), "0x00000007");
    EXPECT_STREQ(orv::filters::FiltersLoadedText(nullptr).c_str(), "no filter manager");
    CImageFilterMgr none;
    EXPECT_STREQ(orv::filters::FiltersLoadedText(&none).c_str(), "no filters loaded");
    EXPECT_STREQ(orv::filters::FilterStatusText(FILTER_ERR_UNKNOWN_FORMAT), "no filter recognises the data");
    EXPECT_STREQ(orv::filters::FilterStatusText(-77), "the filter's own failure");
}

}  // namespace
