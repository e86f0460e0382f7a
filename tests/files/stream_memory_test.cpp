// The memory streams: reads, typed reads, seeks and blocks of CInputMemFile; writes, growth,
// fixed blocks and detaching of COutputMemFile.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "files/stream_test_util.h"
#include "orvane/memory.h"
#include "orvane/streams.h"

namespace {

using stream_test::Contents;
using stream_test::Pattern;

// The stream reads straight out of the vector, so a test must not resize the data while it is
// attached. The stream is declared last and is therefore destroyed before the bytes it points to.
class InputMemFileTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running on a stream with no memory.
    void SetUp() override { ASSERT_EQ(in.AttachMemory(data.data(), static_cast<int>(data.size())), 0u); }
    std::vector<uint8_t> data = Pattern(10);
    CInputMemFile in;
};

TEST_F(InputMemFileTest, ReadsDeliverWhatExistsAndReportTheShortfall) {
    uint8_t out[16];
    // The filler value shows which bytes a read has left alone.
    memset(out, 0xEE, sizeof out);
    EXPECT_EQ(in.Read(out, 0), 0u);
    EXPECT_EQ(in.GetPosition(), 0);
    EXPECT_EQ(out[0], 0xEE);

    int got = -1;
    EXPECT_EQ(in.ReadCounted(out, 4, &got), 0u);
    EXPECT_EQ(got, 4);
    EXPECT_EQ(0, memcmp(out, data.data(), 4));

    // Ten bytes are asked for and six are left: the six are delivered and the position moves to
    // the end, yet the status is an error. A caller that accepts short reads has to look at the
    // count, not only at the status.
    EXPECT_EQ(in.ReadCounted(out, 10, &got), STREAM_ERR_EOF);
    EXPECT_EQ(got, 6);
    EXPECT_EQ(0, memcmp(out, data.data() + 4, 6));
    EXPECT_EQ(out[6], 0xEE);
    EXPECT_EQ(in.GetPosition(), 10);
    EXPECT_EQ(in.GetLength(), 10);

    // After the end: nothing is copied, nothing moves.
    memset(out, 0xEE, sizeof out);
    EXPECT_EQ(in.ReadCounted(out, 1, &got), STREAM_ERR_EOF);
    EXPECT_EQ(got, 0);
    EXPECT_EQ(out[0], 0xEE);
    uint8_t b = 0x5A;
    EXPECT_EQ(in.ReadByte(&b), STREAM_ERR_EOF);
    EXPECT_EQ(b, 0x5A);
    EXPECT_EQ(in.GetPosition(), 10);
    // A negative size asks for nothing that can be delivered.
    EXPECT_EQ(in.Read(out, -1), STREAM_ERR_FAILED);
}

TEST_F(InputMemFileTest, TypedReadsTakeTheirByteOrderAndWriteOnlyOnSuccess) {
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B};
    // The cast only satisfies the parameter type; the test does nothing but read from the block.
    ASSERT_EQ(in.AttachMemory(const_cast<uint8_t*>(bytes), sizeof bytes), 0u);
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    int32_t i32 = 0;
    // The plain forms are little-endian and the BE forms big-endian: 01 02 gives 0x0201, then 03
    // 04 gives 0x0304.
    EXPECT_EQ(in.ReadUInt16(&u16), 0u);
    EXPECT_EQ(u16, 0x0201);
    EXPECT_EQ(in.ReadUInt16BE(&u16), 0u);
    EXPECT_EQ(u16, 0x0304);
    EXPECT_EQ(in.ReadUInt32(&u32), 0u);
    EXPECT_EQ(u32, 0x08070605u);
    // Three bytes are left: the 32-bit read fails and leaves its target alone.
    u32 = 0xDEADBEEF;
    EXPECT_EQ(in.ReadUInt32BE(&u32), STREAM_ERR_EOF);
    EXPECT_EQ(u32, 0xDEADBEEFu);

    const uint8_t negative[] = {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFD};
    // Attaching again starts at the beginning of the new block, although the previous reads had
    // left the position at 8.
    ASSERT_EQ(in.AttachMemory(const_cast<uint8_t*>(negative), sizeof negative), 0u);
    // FE FF FF FF read low byte first is 0xFFFFFFFE, or -2; FF FF FF FD read high byte first is
    // 0xFFFFFFFD, or -3.
    EXPECT_EQ(in.ReadInt32(&i32), 0u);
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(in.ReadInt32BE(&i32), 0u);
    EXPECT_EQ(i32, -3);
}

TEST_F(InputMemFileTest, ArrayReadsSwapBigEndianElementsOnlyWhenComplete) {
    const uint8_t bytes[] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    uint16_t u16[4];
    uint32_t u32[2];
    int32_t i32[2];
    ASSERT_EQ(in.AttachMemory(const_cast<uint8_t*>(bytes), sizeof bytes), 0u);
    // The count is in elements, not bytes: four 16-bit values use up all 8 bytes, so each further
    // array read has to rewind first.
    EXPECT_EQ(in.ReadUInt16Array(u16, 4), 0u);
    EXPECT_EQ(u16[0], 0x2211);
    EXPECT_EQ(u16[3], 0x8877);
    in.Seek(0, 0);
    EXPECT_EQ(in.ReadUInt16ArrayBE(u16, 4), 0u);
    EXPECT_EQ(u16[0], 0x1122);
    EXPECT_EQ(u16[3], 0x7788);
    in.Seek(0, 0);
    EXPECT_EQ(in.ReadUInt32ArrayBE(u32, 2), 0u);
    EXPECT_EQ(u32[0], 0x11223344u);
    EXPECT_EQ(u32[1], 0x55667788u);
    in.Seek(0, 0);
    EXPECT_EQ(in.ReadInt32Array(i32, 2), 0u);
    // The value has its top bit set and is negative as an int32_t, so it is compared as unsigned.
    EXPECT_EQ(static_cast<uint32_t>(i32[1]), 0x88776655u);
    in.Seek(0, 0);
    EXPECT_EQ(in.ReadInt32ArrayBE(i32, 2), 0u);
    EXPECT_EQ(static_cast<uint32_t>(i32[0]), 0x11223344u);

    // A short array read delivers the raw bytes there are, unswapped.
    in.Seek(2, 0);
    memset(u32, 0, sizeof u32);
    // Six of the eight bytes exist from offset 2. Even the first element, which arrived whole,
    // stays in file order, so after an error the array must not be used as numbers.
    EXPECT_EQ(in.ReadUInt32ArrayBE(u32, 2), STREAM_ERR_EOF);
    EXPECT_EQ(0, memcmp(u32, bytes + 2, 6));
    // A count whose byte size does not fit a signed 32-bit count is refused, not wrapped.
    in.Seek(0, 0);
    // 0x40000001 * 4 is 0x100000004, which cut to 32 bits would be 4: the read would succeed with
    // one element. The unmoved position shows that nothing was read.
    EXPECT_EQ(in.ReadUInt32Array(u32, 0x40000001), STREAM_ERR_FAILED);
    EXPECT_EQ(in.GetPosition(), 0);
}

TEST_F(InputMemFileTest, SeeksClampToTheBlock) {
    struct Case {
        int start, offset, mode, expected;
    };
    // Modes 0, 1 and 2 count from the start, the current position and the end. With 10 bytes, {6,
    // 3, 1} gives 9, {6, 5, 1} would give 11 and stops at 10, and {0, -4, 2} gives 6. Mode 9
    // ignores its offset and stays at 7.
    const Case cases[] = {
        {0, 4, 0, 4},  {0, 11, 0, 10}, {0, -3, 0, 0}, {6, 3, 1, 9},   {6, -9, 1, 0},
        {6, 5, 1, 10}, {0, -4, 2, 6},  {0, 1, 2, 10}, {0, -20, 2, 0}, {7, 3, 9, 7},  // unknown mode stays
    };
    for (const Case& c : cases) {
        // Every case first sets its own start, so the cases do not depend on their order.
        in.Seek(c.start, 0);
        EXPECT_EQ(in.Seek(c.offset, c.mode), c.expected) << c.start << " " << c.offset << " " << c.mode;
        EXPECT_EQ(in.GetPosition(), c.expected);
        EXPECT_EQ(in.GetLength(), 10);
        uint8_t b = 0;
        // Position 10 is allowed but lies one past the last byte, so a read there must fail, while
        // any smaller position must yield the byte at that index.
        if (c.expected < 10) {
            EXPECT_EQ(in.ReadByte(&b), 0u);
            EXPECT_EQ(b, data[c.expected]);
        } else {
            EXPECT_EQ(in.ReadByte(&b), STREAM_ERR_EOF);
        }
    }
}

TEST_F(InputMemFileTest, BlocksPointIntoTheMemoryAndHaveNoFileSide) {
    // Null is returned both for an empty request and for one that is too large, so it does not
    // tell the two apart. Unlike Read, a block request is met wholly or not at all, and a refusal
    // leaves the position where it was.
    EXPECT_EQ(in.ReadBlock(0), nullptr);
    EXPECT_EQ(in.ReadBlock(11), nullptr);
    EXPECT_EQ(in.GetPosition(), 0);
    void* block = in.ReadBlock(4);
    // The result is an address inside the attached memory rather than a copy, so it is valid only
    // as long as that memory is.
    EXPECT_EQ(block, data.data());
    EXPECT_EQ(in.GetPosition(), 4);
    in.FreeBlock(block);  // nothing to free: the block is the caller's
    EXPECT_EQ(in.ReadBlock(6), data.data() + 4);
    EXPECT_EQ(in.ReadBlock(1), nullptr);

    // Attach reports success but keeps nothing: Detach returns the invalid handle value, not 123.
    EXPECT_EQ(in.Attach(reinterpret_cast<HANDLE>(static_cast<intptr_t>(123))), 0u);
    EXPECT_EQ(in.Detach(), reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)));
    EXPECT_EQ(in.GetFileName(), nullptr);
    EXPECT_EQ(in.GetFileNameW(), nullptr);
    EXPECT_EQ(in.AttachMemory(data.data(), -1), STREAM_ERR_FAILED);
}

TEST(InputMemFile, AllocatedBlocksBelongToTheStreamAndFactoryStreamsDeleteThemselves) {
    // The factory's object lives on the heap and has to end with Delete, which takes the place of
    // a delete expression here.
    CInputMemFile* in = NewInputMemFile();
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->base, nullptr);
    EXPECT_EQ(in->owned, 0);
    ASSERT_EQ(in->Allocate(3), 0u);
    EXPECT_EQ(in->owned, 1);
    memcpy(in->base, "abc", 3);
    uint8_t out[3];
    // The whole allocation counts as readable at once: three bytes can be read after Allocate(3)
    // though no call has told the stream that they were filled in.
    EXPECT_EQ(in->Read(out, 3), 0u);
    EXPECT_EQ(0, memcmp(out, "abc", 3));
    in->Delete();  // frees the block and the object (a leak would show under the host sanitizer)
}

// Ordinal 398 serves callers that delete through it without checking for null.
__attribute__((no_sanitize("undefined"))) void DeleteNull() {
    // The volatile pointer keeps the compiler from seeing the null and removing or rewriting the
    // call.
    CInputFile* volatile none = nullptr;
    // The qualified name makes this a direct call. A virtual one would read the table pointer
    // through null and crash before Delete could test for it.
    none->CInputFile::Delete();
}

TEST(InputMemFile, DeleteOnANullObjectDoesNothing) { DeleteNull(); }

TEST(OutputMemFile, GrowsInStepsAndDetachesATrimmedBlock) {
    COutputMemFile out;
    EXPECT_EQ(out.growable, 1);
    EXPECT_EQ(out.growStep, 512);
    const std::vector<uint8_t> bytes = Pattern(600);
    EXPECT_EQ(out.Write(bytes.data(), 1), 0u);
    EXPECT_EQ(out.capacity, 512);
    // Rewinding makes the next write cover the first byte again, so the length ends at 600 and not
    // 601. Passing 512 takes a second step, to 1024.
    EXPECT_EQ(out.Seek(0, 0), 0);
    EXPECT_EQ(out.Write(bytes.data(), 600), 0u);
    EXPECT_EQ(out.capacity, 1024);
    EXPECT_EQ(out.GetLength(), 600);
    EXPECT_EQ(out.GetPosition(), 600);
    EXPECT_EQ(out.Flush(), 0u);
    EXPECT_EQ(Contents(out), bytes);

    void* block = out.DetachBuffer();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(0, memcmp(block, bytes.data(), 600));
    // The size is checked as a range, which leaves the allocator room to round 600 up.
    EXPECT_GE(MemSize(block), 600u);
    EXPECT_LT(MemSize(block), 1024u) << "trimmed to the bytes written";
    // The block now belongs to the caller, who frees it with free. The stream forgets it, so its
    // destruction cannot free it a second time.
    EXPECT_EQ(out.base, nullptr);
    EXPECT_EQ(out.capacity, 0);
    EXPECT_EQ(out.GetLength(), 0);
    free(block);
}

TEST(OutputMemFile, SeeksStayWithinWhatWasWrittenAndOverwritesKeepTheLength) {
    COutputMemFile out;
    const std::vector<uint8_t> bytes = Pattern(600);
    ASSERT_EQ(out.Write(bytes.data(), 600), 0u);
    struct Case {
        int offset, mode, expected;
    };
    // These cases run on one stream without a reset, so their order matters: {-1000, 1} starts at
    // the 600 left by the case before it and stops at 0, and the unknown mode 9 then stays at that
    // 0.
    const Case cases[] = {{1000, 0, 600}, {-5, 0, 0}, {-10, 2, 590}, {5, 2, 600}, {-1000, 1, 0}, {0, 9, 0}};
    for (const Case& c : cases) EXPECT_EQ(out.Seek(c.offset, c.mode), c.expected) << c.offset << " " << c.mode;
    out.Seek(100, 0);
    // The write covers bytes 100 and 101 only. The length is the furthest point written, not the
    // current position, so it stays 600.
    EXPECT_EQ(out.Write("xy", 2), 0u);
    EXPECT_EQ(out.GetPosition(), 102);
    EXPECT_EQ(out.GetLength(), 600);
    EXPECT_EQ(out.base[100], 'x');
    EXPECT_EQ(out.base[599], bytes[599]);
    EXPECT_EQ(out.Write(bytes.data(), -1), STREAM_ERR_FAILED);
}

TEST(OutputMemFile, AFixedBlockRefusesWhatDoesNotFitWholly) {
    // Only 8 of the 9 bytes are attached; the last one is a guard that shows any write past the
    // end.
    uint8_t buffer[9];
    memset(buffer, 0xEE, sizeof buffer);
    COutputMemFile out;
    ASSERT_EQ(out.AttachMemory(buffer, 8), 0u);
    EXPECT_EQ(out.growable, 0);
    EXPECT_EQ(out.Write("abcdef", 6), 0u);
    // 6 + 3 is 9, one more than fits, and none of the three bytes is taken. That is why the
    // two-byte write below still succeeds, whereas a read would have delivered a part.
    EXPECT_EQ(out.Write("ghi", 3), STREAM_ERR_FULL);
    EXPECT_EQ(out.GetLength(), 6);
    EXPECT_EQ(out.Write("gh", 2), 0u);
    EXPECT_EQ(out.Write("i", 1), STREAM_ERR_FULL);
    EXPECT_EQ(0, memcmp(buffer, "abcdefgh", 8));
    EXPECT_EQ(buffer[8], 0xEE);
    // Detaching gives the caller's block back untouched by any reallocation.
    EXPECT_EQ(out.DetachBuffer(), buffer);
}

TEST(OutputMemFile, AllocateSetsTheStepAndAnEmptyAllocationStillGrows) {
    const std::vector<uint8_t> bytes = Pattern(150);
    COutputMemFile sized;
    ASSERT_EQ(sized.Allocate(100), 0u);
    EXPECT_EQ(sized.capacity, 100);
    EXPECT_EQ(sized.growStep, 100);
    EXPECT_EQ(sized.Write(bytes.data(), 150), 0u);
    // Growth goes in whole steps of the allocated size: 150 bytes need two steps of 100.
    EXPECT_EQ(sized.capacity, 200);
    EXPECT_EQ(Contents(sized), bytes);

    // A zero step would divide by zero on the first write: it falls back to 512.
    COutputMemFile empty;
    ASSERT_EQ(empty.Allocate(0), 0u);
    EXPECT_EQ(empty.Write(bytes.data(), 150), 0u);
    EXPECT_EQ(empty.capacity, 512);
    EXPECT_EQ(Contents(empty), bytes);
    EXPECT_EQ(empty.Allocate(-1), STREAM_ERR_FAILED);
}

TEST(OutputMemFile, TypedWritesPutTheNamedByteOrder) {
    COutputMemFile out;
    const uint16_t u16 = 0x0102;
    const uint32_t u32 = 0x03040506;
    EXPECT_EQ(out.WriteUInt16(u16), 0u);
    EXPECT_EQ(out.WriteUInt16BE(u16), 0u);
    EXPECT_EQ(out.WriteUInt32(u32), 0u);
    EXPECT_EQ(out.WriteUInt32BE(u32), 0u);
    // 0x0102 appears as 02 01 and then 01 02, and the 32-bit value follows the same way, low byte
    // first and then high byte first.
    const std::vector<uint8_t> expected = {0x02, 0x01, 0x01, 0x02, 0x06, 0x05, 0x04, 0x03, 0x03, 0x04, 0x05, 0x06};
    EXPECT_EQ(Contents(out), expected);

    uint8_t small[3];
    COutputMemFile fixed;
    fixed.AttachMemory(small, 3);
    // Four bytes cannot fit into three, and the typed write passes the block's refusal on to its
    // caller.
    EXPECT_EQ(fixed.WriteUInt32(u32), STREAM_ERR_FULL);
}

}  // namespace
