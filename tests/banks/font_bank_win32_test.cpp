// The font bank through the exported interface: both LOGFONT forms, sharing, the packed form
// and GDI fonts made from stored fonts.
#include <gtest/gtest.h>
#include <windows.h>
#include <string.h>

#include "orvane.h"

namespace {

// Gives each test its own application context and one filled ANSI description, from which fonts
// are added and against which the results are compared.
class FontBank : public ::testing::Test {
protected:
    void SetUp() override {
        app = CreateAppContext(GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(app, nullptr);
        // The tests compare the whole structure with memcmp, so the face name bytes after "Arial"
        // and its zero must hold known values too.
        memset(&ansi, 0, sizeof ansi);
        ansi.font.lfHeight = -14;
        ansi.font.lfWeight = FW_BOLD;
        ansi.font.lfItalic = 1;
        strcpy(ansi.font.lfFaceName, "Arial");
    }
    void TearDown() override { DestroyAppContext(app); }
    AppContext* app = nullptr;
    FontInfoA ansi;
};

TEST_F(FontBank, StoredFontsComeBackInBothForms) {
    const int h = AddFontA(app, 0, &ansi);
    ASSERT_NE(h, 0);
    FontInfoW wide;
    ASSERT_EQ(GetFontInfoW(app, h, &wide), 1);
    EXPECT_EQ(wide.font.lfHeight, -14);
    EXPECT_EQ(wide.font.lfWeight, FW_BOLD);
    EXPECT_STREQ(wide.font.lfFaceName, L"Arial");
    EXPECT_EQ(wide.references, 1);
    EXPECT_EQ(wide.dataSize, 0);
    FontInfoA back;
    ASSERT_EQ(GetFontInfoA(app, h, &back), 1);
    EXPECT_EQ(memcmp(&back.font, &ansi.font, sizeof ansi.font), 0);
    EXPECT_EQ(back.checksum, wide.checksum);

    // Sharing finds the same font added through the other form.
    EXPECT_EQ(AddFont(app, ADDFONT_SHARE, &wide), h);
    // The count is 1 after the first add, 2 after the shared add and 3 here. The unshared add on
    // the next line makes an entry of its own and leaves this count alone, so the release after it
    // answers 2.
    EXPECT_EQ(AddRefFont(app, h), 3);
    EXPECT_NE(AddFontA(app, 0, &ansi), h);
    EXPECT_EQ(ReleaseFont(app, h), 2);

    HFONT font = CreateBankFont(app, h);
    ASSERT_NE(font, nullptr);
    LOGFONTA made;
    ASSERT_EQ(GetObjectA(font, sizeof made, &made), static_cast<int>(sizeof made));
    EXPECT_EQ(made.lfHeight, -14);
    EXPECT_STREQ(made.lfFaceName, "Arial");
    // The caller deletes the GDI font; this is separate from the references the bank counts.
    DeleteObject(font);
    EXPECT_EQ(CreateBankFont(app, 0), nullptr);
    EXPECT_EQ(GetFontInfoA(app, 99, &back), 0);
}

TEST_F(FontBank, PackedFormsSignExtendAndAlwaysEndTheFaceName) {
    PackedFont packed;
    LogFontAToPackedFont(&packed, &ansi.font);
    EXPECT_EQ(packed.height, -14);
    EXPECT_EQ(packed.italic, 1);
    LOGFONTA a;
    PackedFontToLogFontA(&a, &packed);
    EXPECT_EQ(a.lfHeight, -14);  // sign-extended
    EXPECT_EQ(memcmp(&a, &ansi.font, sizeof a), 0);

    // A name that fills all 32 bytes keeps 31 characters and its zero in every form.
    memset(packed.faceName, 'x', sizeof packed.faceName);
    // The packed name now holds no zero at all, so the conversion has to place one in the 32nd
    // byte.
    PackedFontToLogFontA(&a, &packed);
    EXPECT_EQ(strlen(a.lfFaceName), 31u);
    LOGFONTW w;
    PackedFontToLogFontW(&w, &packed);
    EXPECT_EQ(wcslen(w.lfFaceName), 31u);
    PackedFont again;
    LogFontWToPackedFont(&again, &w);
    // The bound of 32 makes a missing zero show up as a length of 32 instead of a read past the
    // array.
    EXPECT_EQ(strnlen(again.faceName, 32), 31u);
    HFONT font = CreatePackedFont(&again);
    EXPECT_NE(font, nullptr);
    DeleteObject(font);
}

}  // namespace
