// The sample bank: item layout and name lengths, the checksum over the ANSI form, sharing,
// finding by name, descriptions, names and flags.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "orvane/banks.h"
#include "orvane/window.h"
#include "banks/bank.h"
#include "banks/sample_bank.h"

namespace {

std::u16string U(const char* s) { return std::u16string(s, s + strlen(s)); }
const OrvChar16* W(const std::u16string& s) { return reinterpret_cast<const OrvChar16*>(s.c_str()); }

// The checksum as worked by hand: rotate the 16-bit sum left by one after each byte.
uint16_t Reference(const std::vector<uint8_t>& bytes) {
    uint16_t s = 0;
    for (uint8_t b : bytes) {
        s = static_cast<uint16_t>(s + b);
        s = static_cast<uint16_t>((s << 1) | (s >> 15));
    }
    return s;
}

class SampleBank : public ::testing::Test {
protected:
    void SetUp() override { memset(&app, 0, sizeof app); }
    void TearDown() override { BankFreeTable(&app, BANK_TABLE_SAMPLES); }
    SampleItem* Item(int h) { return orv::SampleItemOf(&app, h); }
    AppContext app;
};

TEST_F(SampleBank, ItemsHoldFlagsNameInFoursAndData) {
    struct Case {
        const char* name;
        int length;  // units
    } cases[] = {{"", 4}, {"a", 4}, {"abc", 4}, {"abcd", 8}, {"abcdefg", 8}, {"abcdefgh", 12}};
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    for (const Case& c : cases) {
        int h = AddSample(&app, 0x7FFF0000 | SAMPLE_WAVE | SAMPLE_EXTERNAL, W(U(c.name)), data, 5);
        SampleItem* item = Item(h);
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->nameLength, c.length) << c.name;
        EXPECT_EQ(item->bank.headerSize, 28 + 2 * c.length) << c.name;
        EXPECT_EQ(item->bank.dataSize, 5);
        EXPECT_EQ(item->bank.references, 1);
        EXPECT_EQ(item->flags, 0x0021u) << "only the low 16 bits are kept";
        EXPECT_EQ(item->reserved, 0);
        const OrvChar16* name = orv::SampleName(item);
        for (int i = 0; i < c.length; ++i)
            EXPECT_EQ(name[i], i < static_cast<int>(strlen(c.name)) ? c.name[i] : 0) << c.name << " unit " << i;
        EXPECT_EQ(memcmp(orv::SampleData(item), data, 5), 0);
    }
    // Null data gives zeros; a negative size or no application nothing.
    int h = AddSample(&app, SAMPLE_WAVE, nullptr, nullptr, 3);
    ASSERT_NE(Item(h), nullptr);
    EXPECT_EQ(Item(h)->nameLength, 4);
    EXPECT_EQ(orv::SampleData(Item(h))[2], 0);
    EXPECT_EQ(AddSample(&app, SAMPLE_WAVE, nullptr, data, -1), 0);
    EXPECT_EQ(AddSample(nullptr, SAMPLE_WAVE, nullptr, data, 5), 0);
}

TEST_F(SampleBank, TheChecksumRunsOverTheAnsiFormAndBothFormsAgree) {
    const uint8_t data[3] = {9, 8, 7};
    int w = AddSample(&app, SAMPLE_WAVE, W(U("Bang")), data, 3);
    int a = AddSampleA(&app, SAMPLE_WAVE, "Bang", data, 3);
    ASSERT_NE(w, 0);
    ASSERT_NE(a, 0);
    // Flags word, reserved word, the ANSI length in fours with room for a zero (8), "Bang" and
    // four zeros, the data.
    std::vector<uint8_t> block = {1, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 'B', 'a', 'n', 'g', 0, 0, 0, 0, 9, 8, 7};
    EXPECT_EQ(Item(w)->bank.checksum, Reference(block));
    EXPECT_EQ(Item(a)->bank.checksum, Reference(block));
}

TEST_F(SampleBank, SharingGivesTheFirstHandleAnotherReference) {
    const uint8_t data[4] = {1, 2, 3, 4};
    int first = AddSample(&app, SAMPLE_WAVE | SAMPLE_SHARE, W(U("shot")), data, 4);
    int second = AddSample(&app, SAMPLE_WAVE | SAMPLE_SHARE, W(U("shot")), data, 4);
    EXPECT_EQ(second, first);
    EXPECT_EQ(Item(first)->bank.references, 2);
    EXPECT_NE(AddSample(&app, SAMPLE_WAVE, W(U("shot")), data, 4), first) << "without SAMPLE_SHARE";
    const uint8_t other[4] = {1, 2, 3, 5};
    EXPECT_NE(AddSample(&app, SAMPLE_WAVE | SAMPLE_SHARE, W(U("shot")), other, 4), first) << "other data";
    EXPECT_EQ(AddRefSample(&app, first), 3);
    EXPECT_EQ(FreeSample(&app, first), 2);
    EXPECT_EQ(FreeSample(&app, first), 1);
    EXPECT_EQ(FreeSample(&app, first), 0);
    EXPECT_EQ(Item(first), nullptr);
    EXPECT_EQ(AddRefSample(&app, first), 0);
    EXPECT_EQ(FreeSample(&app, 999), -1);
}

TEST_F(SampleBank, AddSampleAtReplacesAndKeepsTheReferences) {
    const uint8_t data[2] = {1, 2};
    int h = AddSample(&app, SAMPLE_WAVE, W(U("old")), data, 2);
    AddRefSample(&app, h);
    EXPECT_EQ(AddSampleAt(&app, SAMPLE_MIDI, h, W(U("newer name")), data, 1), h);
    EXPECT_EQ(Item(h)->bank.references, 2);
    EXPECT_EQ(Item(h)->bank.dataSize, 1);
    EXPECT_EQ(Item(h)->flags, static_cast<uint32_t>(SAMPLE_MIDI));
    EXPECT_EQ(AddSampleAtA(&app, SAMPLE_WAVE, 40, "far", data, 2), 40);
    EXPECT_EQ(Item(40)->bank.references, 1) << "an empty slot starts with one reference";
    EXPECT_EQ(AddSampleAt(&app, SAMPLE_WAVE, 0, nullptr, data, 2), 0);
}

TEST_F(SampleBank, FindSampleIgnoresCaseAndSamplesOfTheOtherType) {
    AddSample(&app, SAMPLE_MIDI, W(U("Theme")), nullptr, 0);
    int wave = AddSample(&app, SAMPLE_WAVE, W(U("Theme")), nullptr, 0);
    int accented = AddSample(&app, SAMPLE_WAVE, W(u"caf\u00e9"), nullptr, 0);
    EXPECT_EQ(FindSample(&app, SAMPLE_WAVE, W(U("THEME"))), wave);
    EXPECT_EQ(FindSample(&app, SAMPLE_MIDI, W(U("theme"))), 1);
    EXPECT_EQ(FindSampleA(&app, SAMPLE_WAVE, "tHeMe"), wave);
    EXPECT_EQ(FindSample(&app, SAMPLE_WAVE, W(u"CAF\u00c9")), accented);
    EXPECT_EQ(FindSample(&app, SAMPLE_WAVE, W(U("Them"))), 0);
    EXPECT_EQ(FindSample(&app, 3, W(U("Theme"))), 0);
    EXPECT_EQ(FindSample(nullptr, SAMPLE_WAVE, W(U("Theme"))), 0);
}

TEST_F(SampleBank, DataInfoNamesAndFlags) {
    const uint8_t data[6] = {6, 5, 4, 3, 2, 1};
    int h = AddSample(&app, SAMPLE_WAVE | SAMPLE_DEFERRED, W(U("explosion")), data, 6);  // 9 characters: 12 units
    uint8_t copy[6] = {};
    EXPECT_EQ(GetSampleData(&app, h, nullptr), 6);
    EXPECT_EQ(GetSampleData(&app, h, copy), 6);
    EXPECT_EQ(memcmp(copy, data, 6), 0);
    EXPECT_EQ(GetSampleDataPointer(&app, h), orv::SampleData(Item(h)));
    EXPECT_EQ(GetSampleData(&app, h + 1, copy), 0);
    EXPECT_EQ(GetSampleDataPointer(&app, h + 1), nullptr);

    SampleInfo info;
    ASSERT_EQ(GetSampleInfo(&app, h, &info), 1);
    EXPECT_EQ(info.checksum, Item(h)->bank.checksum);
    EXPECT_EQ(info.references, 1);
    EXPECT_EQ(info.nameLength, 12) << "9 ANSI bytes and a zero, in fours";
    EXPECT_EQ(info.size, 6 + 12);
    EXPECT_EQ(info.flags, static_cast<uint32_t>(SAMPLE_WAVE | SAMPLE_DEFERRED));
    ASSERT_EQ(GetSampleInfoW(&app, h, &info), 1);
    EXPECT_EQ(info.nameLength, 24);
    EXPECT_EQ(info.size, 6 + 24);
    EXPECT_EQ(GetSampleInfo(&app, 77, &info), 0);
    EXPECT_EQ(GetSampleInfo(&app, h, nullptr), 0);

    char ansi[16];
    ASSERT_EQ(GetSampleName(&app, h, ansi, sizeof ansi), 1);
    EXPECT_STREQ(ansi, "explosion");
    ASSERT_EQ(GetSampleName(&app, h, ansi, 5), 1);
    EXPECT_STREQ(ansi, "expl") << "cut to the buffer, zero-terminated";
    EXPECT_EQ(GetSampleName(&app, h, ansi, 0), 0);
    OrvChar16 wide[4];
    ASSERT_EQ(GetSampleNameW(&app, h, wide, 4), 1);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(wide)), U("exp"));

    uint32_t before = Item(h)->bank.checksum;
    EXPECT_EQ(SetSampleFlags(&app, h, SAMPLE_MIDI | SAMPLE_EXTERNAL), 1);
    EXPECT_EQ(Item(h)->flags, static_cast<uint32_t>(SAMPLE_WAVE | SAMPLE_EXTERNAL)) << "the type stays";
    EXPECT_NE(Item(h)->bank.checksum, before) << "the checksum follows the flags";
    EXPECT_EQ(SetSampleFlags(&app, 77, 0), 0);
}

}  // namespace
