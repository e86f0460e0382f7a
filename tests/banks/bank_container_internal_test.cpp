// The bank container: handles, growth, reference counts, sharing, freeing and lock bookkeeping.
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "orvane/banks.h"
#include "orvane/window.h"
#include "banks/bank.h"

namespace {

// Drives the bank container directly on an application record of zeros, so a test begins with no
// tables and the first add or set creates the table it names. Items go in through BankAdd or
// BankSetAt and are examined through BankGetItem, BankGetCount and the table's own fields. A
// handle is a 1-based slot number that means something only together with its table number. The
// lock count is asked for without an application, so the lock test works relative to the value it
// finds at the start.
class BankContainer : public ::testing::Test {
protected:
    void SetUp() override { memset(&app, 0, sizeof(app)); }
    void TearDown() override {
        // Freeing table 0 also takes tables 2, 3 and 4, so the loop later meets numbers whose
        // pointer is already null. BankFreeTable answers 0 for those.
        for (int t = 0; t < orv::kBankTableCount; ++t) BankFreeTable(&app, t);
    }
    BankTable* Table(int t) { return static_cast<BankTable*>(app.bankTables[t]); }
    // A header of 16 bytes is accepted, while 8 is refused further down. With no source the item
    // still gets its sizes and one reference.
    int AddItem(int t, int dataSize = 8) { return orv::BankAdd(&app, t, 16, dataSize, 0, nullptr); }
    AppContext app;
};

TEST_F(BankContainer, HandlesStartAtOneAndFreedOnesAreReused) {
    EXPECT_EQ(AddItem(0), 1);
    EXPECT_EQ(AddItem(0), 2);
    EXPECT_EQ(Table(0)->capacity, 256);
    EXPECT_EQ(orv::BankRelease(&app, 0, 1), 0);
    EXPECT_EQ(BankGetItem(&app, 0, 1), nullptr);
    // The count is the highest slot handed out, not the number of live items: it stays 2 with slot
    // 1 empty, and the next add fills slot 1 before extending the table.
    EXPECT_EQ(BankGetCount(&app, 0), 2);
    EXPECT_EQ(AddItem(0), 1);
    EXPECT_EQ(BankGetCount(&app, 0), 2);
}

TEST_F(BankContainer, NewItemsCarryTheirSizesAndOneReference) {
    int h = AddItem(5, 24);
    auto* item = static_cast<BankItemHeader*>(BankGetItem(&app, 5, h));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->headerSize, 16);
    EXPECT_EQ(item->dataSize, 24);
    EXPECT_EQ(item->references, 1);

    // A source is copied, header included; the size fields are the ones asked for.
    std::vector<uint8_t> source(16 + 40, 0xAB);
    h = orv::BankAdd(&app, 5, 16, 40, 0, source.data());
    item = static_cast<BankItemHeader*>(BankGetItem(&app, 5, h));
    EXPECT_EQ(item->dataSize, 40);
    EXPECT_EQ(item->references, 1);
    // The checksum comes from the source header, while sizes and references are overwritten;
    // copied as they were, they too would read 0xABABABAB.
    EXPECT_EQ(item->checksum, 0xABABABABu);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(item)[16 + 39], 0xAB);
}

TEST_F(BankContainer, GrowthRoundsToWholeBlocksOf256) {
    for (int i = 1; i <= 256; ++i) ASSERT_EQ(AddItem(2, 0), i);
    // Growth must leave the items where they are, so a pointer taken at capacity 256 is still the
    // right one at 512.
    auto* before = BankGetItem(&app, 2, 100);
    EXPECT_EQ(AddItem(2, 0), 257);
    EXPECT_EQ(Table(2)->capacity, 512);
    EXPECT_EQ(BankGetItem(&app, 2, 100), before);
    EXPECT_EQ(BankGetCount(&app, 2), 257);
}

TEST_F(BankContainer, SetAtCreatesExactlyTheHandleAndCarriesTheReferences) {
    EXPECT_EQ(orv::BankSetAt(&app, 3, 600, 16, 4, 0, nullptr), 600);
    // A table created by BankSetAt gets exactly the capacity asked for, 600 rather than 768. The
    // count becomes 600 although a single slot is filled.
    EXPECT_EQ(Table(3)->capacity, 600);
    EXPECT_EQ(BankGetCount(&app, 3), 600);
    auto* item = static_cast<BankItemHeader*>(BankGetItem(&app, 3, 600));
    EXPECT_EQ(item->references, 0);  // an empty slot carries nothing; callers set it
    item->references = 3;
    // Setting an occupied slot replaces the item, so the pointer has to be fetched again. The new
    // item inherits the 3 references, which keeps existing holders of the handle valid.
    EXPECT_EQ(orv::BankSetAt(&app, 3, 600, 16, 12, 0, nullptr), 600);
    item = static_cast<BankItemHeader*>(BankGetItem(&app, 3, 600));
    EXPECT_EQ(item->dataSize, 12);
    EXPECT_EQ(item->references, 3);
    // Past the capacity the table grows to the rounded size.
    EXPECT_EQ(orv::BankSetAt(&app, 3, 700, 16, 0, 0, nullptr), 700);
    EXPECT_EQ(Table(3)->capacity, 768);
    EXPECT_NE(BankGetItem(&app, 3, 600), nullptr);
}

TEST_F(BankContainer, ReferenceCountsAndBadArguments) {
    int h = AddItem(0);
    EXPECT_EQ(orv::BankAddRef(&app, 0, h), 2);
    EXPECT_EQ(orv::BankRelease(&app, 0, h), 1);
    EXPECT_EQ(orv::BankRelease(&app, 0, h), 0);
    EXPECT_EQ(orv::BankRelease(&app, 0, h), 0);  // already empty
    EXPECT_EQ(orv::BankAddRef(&app, 0, h), 0);
    // BankRelease tells an empty slot (0) from a bad argument (-1). Handle 1 was handed out and is
    // merely empty, but handle 2 lies past the count, tables 6 and -1 are out of range and table 4
    // was never created.
    struct Case {
        AppContext* app;
        int table, handle;
    } cases[] = {{&app, 0, 0}, {&app, 0, 2}, {&app, 6, 1}, {&app, -1, 1}, {nullptr, 0, 1}, {&app, 4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.table << "/" << c.handle);
        EXPECT_EQ(orv::BankRelease(c.app, c.table, c.handle), -1);
        EXPECT_EQ(orv::BankAddRef(c.app, c.table, c.handle), 0);
        EXPECT_EQ(BankGetItem(c.app, c.table, c.handle), nullptr);
    }
    EXPECT_EQ(orv::BankAdd(&app, 6, 16, 0, 0, nullptr), 0);
    EXPECT_EQ(orv::BankAdd(nullptr, 0, 16, 0, 0, nullptr), 0);
    EXPECT_EQ(orv::BankAdd(&app, 0, 8, 0, 0, nullptr), 0);  // a header smaller than the common one
    EXPECT_EQ(orv::BankSetAt(&app, 0, 0, 16, 0, 0, nullptr), 0);
    EXPECT_EQ(BankGetCount(&app, 6), 0);
}

TEST_F(BankContainer, DuplicatesNeedEqualChecksumSizesAndBytes) {
    std::vector<uint8_t> a(16 + 8, 0), b;
    for (int i = 16; i < 24; ++i) a[i] = static_cast<uint8_t>(i);
    auto* header = reinterpret_cast<BankItemHeader*>(a.data());
    // The checksum covers the data without the header, and the caller stores it before adding,
    // because BankAdd takes it over from the source.
    header->checksum = orv::BankChecksum(a.data() + 16, 8);
    int first = orv::BankAdd(&app, 5, 16, 8, 0, a.data());
    int second = orv::BankAdd(&app, 5, 16, 8, 0, a.data());
    // Sharing moves the new item's reference to the earlier equal one and empties the new slot, so
    // the caller must go on with the returned handle.
    EXPECT_EQ(orv::BankShare(&app, 5, second), first);
    EXPECT_EQ(static_cast<BankItemHeader*>(BankGetItem(&app, 5, first))->references, 2);
    EXPECT_EQ(BankGetItem(&app, 5, second), nullptr);

    // One differing byte under an equal checksum is not a duplicate.
    b = a;
    // Index 17 is the second data byte; the copied header keeps the old checksum, so only the byte
    // comparison can tell the items apart.
    b[17] ^= 1;
    int third = orv::BankAdd(&app, 5, 16, 8, 0, b.data());
    EXPECT_EQ(orv::BankFindDuplicate(&app, 5, static_cast<BankItemHeader*>(BankGetItem(&app, 5, third))), 0);
    EXPECT_EQ(orv::BankShare(&app, 5, third), third);
}

TEST_F(BankContainer, FreeingTheImageTableTakesMasksAndCopiesWithIt) {
    AddItem(0);
    AddItem(1);
    orv::BankSetAt(&app, 2, 1, 60, 8, 0, nullptr);
    orv::BankSetAt(&app, 3, 1, 60, 8, 0, nullptr);
    orv::BankSetAt(&app, 4, 1, 28, 0, orv::kBankZeroItem, nullptr);
    EXPECT_EQ(BankFreeTable(&app, 0), 0);
    for (int t : {0, 2, 3, 4}) EXPECT_EQ(app.bankTables[t], nullptr) << t;
    EXPECT_NE(app.bankTables[1], nullptr);
}

TEST_F(BankContainer, LockBookkeeping) {
    AddItem(0);
    const int before = orv::BankLockCount();
    BankLockTable(&app, 0);
    EXPECT_EQ(Table(0)->flags & BANK_TABLE_LOCKED, 1u);
    BankLockTable(&app, -1);
    // Both calls count, but only the one naming a table sets a flag.
    EXPECT_EQ(orv::BankLockCount(), before + 2);
    BankUnlockTable(&app, 0);
    EXPECT_EQ(Table(0)->flags & BANK_TABLE_LOCKED, 0u);
    BankUnlockTable(&app, -1);
    EXPECT_EQ(orv::BankLockCount(), before);
    // Numbers that name no table at all (only -1 means "none") leave the count alone.
    BankLockTable(&app, -1);
    for (int t : {6, 7, -2, 1000}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(BankLockTable(&app, t), 0);
        EXPECT_EQ(orv::BankLockCount(), before + 1);
        EXPECT_EQ(BankUnlockTable(&app, t), 0);
        EXPECT_EQ(orv::BankLockCount(), before + 1);
    }
    BankLockTable(nullptr, 0);
    EXPECT_EQ(orv::BankLockCount(), before + 1);
    BankUnlockTable(&app, -1);
    // The count is back at its starting value here, so this asks for three unlocks more than there
    // are locks.
    for (int i = 0; i < before + 3; ++i) BankUnlockTable(&app, -1);
    EXPECT_EQ(orv::BankLockCount(), 0);  // never below zero
}

// Each byte is added first and the 16-bit sum is then rotated left by one, so a single 1 gives 2
// and the order of the bytes matters.
TEST(BankChecksum, RotatesTheRunningSum) {
    EXPECT_EQ(orv::BankChecksum(nullptr, 0), 0);
    const uint8_t one[] = {1};
    EXPECT_EQ(orv::BankChecksum(one, 1), 2);
    const uint8_t two[] = {0xFF, 0x01};  // (0xFF << 1) = 0x1FE; +1 = 0x1FF; << 1 = 0x3FE
    EXPECT_EQ(orv::BankChecksum(two, 2), 0x3FE);
    // The top bit comes round to bit 0.
    std::vector<uint8_t> many(17, 0);
    many[0] = 1;  // 1 rotated 17 times in 16 bits is 2
    EXPECT_EQ(orv::BankChecksum(many.data(), many.size()), 2);
    const uint8_t carry[] = {0xFF, 0xFF};  // 0x1FE + 0xFF = 0x2FD -> 0x5FA
    EXPECT_EQ(orv::BankChecksum(carry, 2), 0x5FA);
}

}  // namespace
