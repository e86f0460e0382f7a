// Deferred and external sample records, which come from outside: good blocks load in place,
// hostile ones (short records, out-of-range fields, names past the block, inflated lengths that
// lie) fail with -1 and leave the deferred sample as it was.
#include <gtest/gtest.h>
#include <string.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "orvane/banks.h"
#include "orvane/window.h"
#include "banks/sample_bank.h"
#include "banks/sample_records.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Record(int32_t offset, int32_t size, int32_t nameLength, int32_t compressed) {
    SampleDeferredRecord r = {INVALID_HANDLE_VALUE, offset, size, nameLength, compressed};
    const auto* p = reinterpret_cast<const uint8_t*>(&r);
    return Bytes(p, p + sizeof r);
}

Bytes Cut(Bytes b, size_t n) {
    b.resize(n);
    return b;
}

// A block: the UTF-16 name, its zero unit, then the data.
Bytes Block(const char* name, const Bytes& data) {
    Bytes b;
    for (const char* c = name; *c; ++c) b.insert(b.end(), {static_cast<uint8_t>(*c), 0});
    if (*name) b.insert(b.end(), {0, 0});
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

Bytes Compressed(uint32_t stated, const Bytes& block) {
    uLongf n = compressBound(block.size());
    Bytes z(n);
    EXPECT_EQ(compress(z.data(), &n, block.data(), block.size()), Z_OK);
    z.resize(n);
    Bytes out(4);
    memcpy(out.data(), &stated, 4);
    out.insert(out.end(), z.begin(), z.end());
    return out;
}

class SampleRecords : public ::testing::Test {
protected:
    void SetUp() override { memset(&app, 0, sizeof app); }
    void TearDown() override { BankFreeTable(&app, BANK_TABLE_SAMPLES); }
    int AddDeferred(const Bytes& record) {
        return AddSample(&app, SAMPLE_WAVE | SAMPLE_DEFERRED, nullptr, record.data(), static_cast<int>(record.size()));
    }
    int Load(int h, const Bytes& file) {
        CInputMemFile in;
        in.AttachMemory(const_cast<uint8_t*>(file.data()), static_cast<int>(file.size()));
        return orv::LoadDeferredSample(&app, h, &in);
    }
    SampleItem* Item(int h) { return orv::SampleItemOf(&app, h); }
    AppContext app;
};

TEST_F(SampleRecords, APlainBlockReplacesTheRecordUnderItsHandle) {
    const Bytes data = {'R', 'I', 'F', 'F', 1, 2, 3};
    const Bytes block = Block("boom", data);
    int h = AddDeferred(Record(0, static_cast<int>(block.size()), 4, 0));
    AddRefSample(&app, h);
    ASSERT_EQ(Load(h, block), 0);
    SampleItem* item = Item(h);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->flags, static_cast<uint32_t>(SAMPLE_WAVE));
    EXPECT_EQ(item->bank.references, 2);
    EXPECT_EQ(item->bank.dataSize, 7);
    EXPECT_EQ(memcmp(orv::SampleData(item), data.data(), 7), 0);
    char name[8];
    GetSampleName(&app, h, name, sizeof name);
    EXPECT_STREQ(name, "boom");

    // No name: the whole block is data.
    int bare = AddDeferred(Record(0, 7, 0, 0));
    ASSERT_EQ(Load(bare, data), 0);
    EXPECT_EQ(Item(bare)->bank.dataSize, 7);
    GetSampleName(&app, bare, name, sizeof name);
    EXPECT_STREQ(name, "");
}

TEST_F(SampleRecords, ACompressedBlockInflatesToExactlyItsStatedLength) {
    Bytes data(3000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    const Bytes block = Block("zip", data);
    const Bytes file = Compressed(static_cast<uint32_t>(block.size()), block);
    int h = AddDeferred(Record(0, static_cast<int>(file.size()), 3, 1));
    ASSERT_EQ(Load(h, file), 0);
    ASSERT_EQ(Item(h)->bank.dataSize, 3000);
    EXPECT_EQ(memcmp(orv::SampleData(Item(h)), data.data(), data.size()), 0);
}

TEST_F(SampleRecords, HostileDeferredRecordsFailAndLeaveTheSampleDeferred) {
    const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8};
    const Bytes block = Block("ab", data);  // 6 bytes of name and zero, 8 of data
    const int n = static_cast<int>(block.size());
    const Bytes good = Compressed(static_cast<uint32_t>(n), block);
    const int z = static_cast<int>(good.size());
    struct Case {
        const char* what;
        Bytes record;
        Bytes file;
    } cases[] = {
        {"record shorter than 20 bytes", Cut(Record(0, n, 2, 0), 19), block},
        {"negative offset", Record(-1, n, 2, 0), block},
        {"negative size", Record(0, -5, 2, 0), block},
        {"negative name length", Record(0, n, -1, 0), block},
        {"name without room for its zero", Record(0, 4, 2, 0), Bytes(block.begin(), block.begin() + 4)},
        {"name past the block", Record(0, n, 200, 0), block},
        {"name length that overflows", Record(0, n, 0x7FFFFFFF, 0), block},
        {"file shorter than the size", Record(0, n + 10, 2, 0), block},
        {"compressed under 4 bytes", Record(0, 3, 0, 1), Bytes(3, 0)},
        {"stated length above the stream", Record(0, z, 2, 1), Compressed(static_cast<uint32_t>(n + 1), block)},
        {"stated length below the stream", Record(0, z, 2, 1), Compressed(static_cast<uint32_t>(n - 1), block)},
        {"stated length absurd", Record(0, z, 2, 1), Compressed(0x7FFFFFFFu, block)},
        {"stated length negative", Record(0, z, 2, 1), Compressed(0x80000000u, block)},
        {"stream cut short", Record(0, z - 3, 2, 1), Bytes(good.begin(), good.end() - 3)},
        {"not a zlib stream", Record(0, 12, 0, 1), Bytes{8, 0, 0, 0, 'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'}},
    };
    for (const Case& c : cases) {
        int h = AddDeferred(c.record);
        ASSERT_NE(h, 0) << c.what;
        Bytes before(orv::SampleData(Item(h)), orv::SampleData(Item(h)) + Item(h)->bank.dataSize);
        EXPECT_EQ(Load(h, c.file), -1) << c.what;
        ASSERT_NE(Item(h), nullptr) << c.what;
        EXPECT_TRUE(Item(h)->flags & SAMPLE_DEFERRED) << c.what;
        EXPECT_EQ(Bytes(orv::SampleData(Item(h)), orv::SampleData(Item(h)) + Item(h)->bank.dataSize), before) << c.what;
        FreeSample(&app, h);
    }
    // The good compressed file itself loads: the cases above differ from it in one thing each.
    int h = AddDeferred(Record(0, z, 2, 1));
    EXPECT_EQ(Load(h, good), 0);
    EXPECT_EQ(orv::LoadDeferredSample(&app, 999, nullptr), -1);
}

TEST_F(SampleRecords, ExternalRecordsNeedTheWholeRecordAndASkipWithinTheSize) {
    static const OrvChar16 name[] = {'a', 0};
    auto external = [&](SampleExternalRecord r, int bytes) {
        int h = AddSample(&app, SAMPLE_WAVE | SAMPLE_EXTERNAL, nullptr, &r, bytes);
        SampleExternalRecord out;
        bool ok = orv::ReadExternalRecord(Item(h), &out);
        FreeSample(&app, h);
        return ok;
    };
    const HANDLE none = INVALID_HANDLE_VALUE;
    EXPECT_TRUE(external({none, 16, 100, 10, 0, name}, 24));
    EXPECT_TRUE(external({none, 0, 100, 100, 0, name}, 24)) << "skip equal to the size";
    EXPECT_TRUE(external({none, 0, 0, 0, 0, name}, 24));
    EXPECT_TRUE(external({reinterpret_cast<HANDLE>(8), 0, 10, 0, 0, nullptr}, 24)) << "a handle needs no name";
    struct Case {
        const char* what;
        SampleExternalRecord r;
        int bytes;
    } bad[] = {
        {"record shorter than 24 bytes", {none, 16, 100, 10, 0, name}, 23},
        {"skip above the size", {none, 0, 100, 101, 0, name}, 24},
        {"negative skip", {none, 0, 100, -1, 0, name}, 24},
        {"negative size", {none, 0, -100, -200, 0, name}, 24},
        {"negative offset", {none, -4, 100, 0, 0, name}, 24},
        {"range past 32 bits", {none, 0x7FFFFFF0, 100, 0, 0, name}, 24},
        {"neither handle nor name", {none, 0, 100, 0, 0, nullptr}, 24},
    };
    for (const Case& c : bad) EXPECT_FALSE(external(c.r, c.bytes)) << c.what;
}

}  // namespace
