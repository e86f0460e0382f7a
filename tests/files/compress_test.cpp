// The deflate and inflate passes between memory streams, checked against zlib driven in one
// call; hostile compressed data; and the zlib entry points the library exports.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/stream_test_util.h"
#include "orvane/compression.h"

namespace {

using stream_test::Contents;
using stream_test::Pattern;
using stream_test::Text;

// Without a status pointer, a failing pass is recorded here as a test failure and the bytes
// written so far are still returned. With one, the caller judges the status. The length is passed
// outright, so the -1 route through the stream's own length stays with its own test.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& data, int level, StreamStatus* status = nullptr) {
    CInputMemFile in;
    in.AttachMemory(const_cast<uint8_t*>(data.data()), static_cast<int>(data.size()));
    COutputMemFile out;
    StreamStatus s = CompressStream(&out, &in, static_cast<int>(data.size()), level);
    if (status)
        *status = s;
    else
        EXPECT_EQ(s, 0u);
    return Contents(out);
}

// The default size of -2 stands for the whole packed length. It can't be -1, because
// DecompressStream gives that value a meaning of its own. The result is filled in whatever the
// status, so that callers can look at what a failed pass left behind.
StreamStatus Decompress(const std::vector<uint8_t>& packed, std::vector<uint8_t>* result, int size = -2) {
    CInputMemFile in;
    in.AttachMemory(const_cast<uint8_t*>(packed.data()), static_cast<int>(packed.size()));
    COutputMemFile out;
    StreamStatus s = DecompressStream(&out, &in, size == -2 ? static_cast<int>(packed.size()) : size);
    *result = Contents(out);
    return s;
}

// zlib's own decoder and encoder in one call each, as the independent reference (built on the
// exported entry points, since the library does not export zlib's one-shot helpers).
std::vector<uint8_t> Uncompress(const std::vector<uint8_t>& packed, size_t expected) {
    // The spare byte keeps the output pointer non-null and the room non-zero when nothing is
    // expected, and it lets a stream that yields one byte too many show up as a longer result.
    std::vector<uint8_t> out(expected + 1);
    z_stream z;
    // Zeroed allocator fields make zlib use its default allocator, and inflateInit_ reads them, so
    // the clearing has to come first.
    memset(&z, 0, sizeof z);
    EXPECT_EQ(inflateInit_(&z, ZLIB_VERSION, sizeof z), Z_OK);
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // Z_STREAM_END from a single Z_FINISH call means that the final block was reached and the
    // Adler-32 trailer matched, not merely that the output stopped.
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(out.size() - z.avail_out);
    inflateEnd(&z);
    return out;
}

std::vector<uint8_t> Compress2(const std::vector<uint8_t>& data, int level) {
    // Data that does not shrink comes out slightly longer than it went in, through block headers
    // and the zlib wrapper. 100000 bytes get 100164 of room, and an empty input still gets 64.
    // With too little room deflate would return Z_OK instead of Z_STREAM_END.
    std::vector<uint8_t> out(data.size() + data.size() / 1000 + 64);
    z_stream z;
    memset(&z, 0, sizeof z);
    EXPECT_EQ(deflateInit_(&z, level, ZLIB_VERSION, sizeof z), Z_OK);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

TEST(CompressStream, RoundTripsAgreeWithZlibInOneCall) {
    // 8191, 8192 and 8193 lie on both sides of the 8192-byte piece. 100000 takes twelve full
    // pieces and a rest of 1696 bytes.
    for (size_t size : {0, 1, 8191, 8192, 8193, 100000}) {
        for (bool text : {true, false}) {
            const std::vector<uint8_t> data = text ? Text(size) : Pattern(size);
            for (int level : {-1, 0, 1, 9}) {
                SCOPED_TRACE(testing::Message() << size << (text ? " text" : " random") << " level " << level);
                const std::vector<uint8_t> packed = Compress(data, level);
                // Each direction is paired with zlib, because a mistake shared by CompressStream
                // and DecompressStream would cancel out in a round trip through those two alone.
                EXPECT_EQ(Uncompress(packed, data.size()), data);
                std::vector<uint8_t> back;
                EXPECT_EQ(Decompress(packed, &back), 0u);
                EXPECT_EQ(back, data);
                EXPECT_EQ(Decompress(Compress2(data, level), &back), 0u);
                EXPECT_EQ(back, data);
            }
        }
    }
}

TEST(CompressStream, LevelsOutsideTheRangeAreClamped) {
    const std::vector<uint8_t> data = Text(50000);
    // Equal packed bytes show the clamping: 12 acts as 9 and -5 acts as 0.
    EXPECT_EQ(Compress(data, 12), Compress(data, 9));
    EXPECT_EQ(Compress(data, -5), Compress(data, 0));
    // -1 lies below 0 too, but it is zlib's default level and must not be clamped to 0, which only
    // stores.
    EXPECT_NE(Compress(data, -1), Compress(data, 0));
}

TEST(CompressStream, SizeMinusOneTakesTheStreamLengthFromTheCurrentPosition) {
    const std::vector<uint8_t> data = Text(20000);
    CInputMemFile in;
    in.AttachMemory(const_cast<uint8_t*>(data.data()), static_cast<int>(data.size()));
    COutputMemFile out;
    EXPECT_EQ(CompressStream(&out, &in, -1, 6), 0u);
    EXPECT_EQ(in.GetPosition(), 20000);
    EXPECT_EQ(Uncompress(Contents(out), data.size()), data);

    // From a later position the length still counts the whole block, which is not there.
    in.Seek(5, 0);
    COutputMemFile short_;
    // The length is taken as 20000 while only 19995 bytes remain after position 5, so the source
    // runs out before the pass is done.
    EXPECT_EQ(CompressStream(&short_, &in, -1, 6), STREAM_ERR_EOF);
    // -1 is the one negative size with a meaning; -2 is refused with a different status from the
    // short read above.
    EXPECT_EQ(CompressStream(&short_, &in, -2, 6), STREAM_ERR_FAILED);

    const std::vector<uint8_t> packed = Compress(data, 6);
    CInputMemFile packedIn;
    packedIn.AttachMemory(const_cast<uint8_t*>(packed.data()), static_cast<int>(packed.size()));
    COutputMemFile back;
    EXPECT_EQ(DecompressStream(&back, &packedIn, -1), 0u);
    EXPECT_EQ(Contents(back), data);
}

TEST(CompressStream, MissingStreamsAndWriteFailuresAreReported) {
    CInputMemFile in;
    COutputMemFile out;
    EXPECT_EQ(CompressStream(nullptr, &in, 0, 6), STREAM_ERR_FAILED);
    EXPECT_EQ(CompressStream(&out, nullptr, 0, 6), STREAM_ERR_FAILED);
    EXPECT_EQ(DecompressStream(nullptr, &in, 0), STREAM_ERR_FAILED);
    EXPECT_EQ(DecompressStream(&out, nullptr, 0), STREAM_ERR_FAILED);

    // The case needs data that still takes more than 100 bytes when packed; well-compressible
    // input could fit the small block and succeed.
    const std::vector<uint8_t> data = Pattern(30000);
    in.AttachMemory(const_cast<uint8_t*>(data.data()), 30000);
    uint8_t small[100];
    COutputMemFile fixed;
    fixed.AttachMemory(small, sizeof small);
    EXPECT_EQ(CompressStream(&fixed, &in, 30000, 6), STREAM_ERR_FULL);
}

// The trace message prints these as numbers, so "damage 1" in a failure means kFlipBit.
enum Damage { kTruncate, kFlipBit, kGarbage, kHeader, kDictionary };

// The meaning of at depends on the damage: the length kept for kTruncate, the byte index for
// kFlipBit, the number of bytes generated for kGarbage. kHeader and kDictionary don't read it.
struct HostileCase {
    Damage damage;
    size_t at;  // cut length or flipped byte
    StreamStatus status;
};

// Damaged data fails with STREAM_ERR_FAILED and what was produced is a prefix of the original.
TEST(DecompressStream, HostileDataFailsCleanly) {
    const std::vector<uint8_t> data = Text(60000);
    const std::vector<uint8_t> packed = Compress2(data, 6);
    // Cutting at size - 4 keeps all the deflate data and drops just the Adler-32 trailer, and the
    // flip at size - 2 lands inside that trailer. The whole text may have been produced by then,
    // yet the status must still be a failure. The flip at 0 turns 0x78 into 0x68, which breaks the
    // rule that the two header bytes form a multiple of 31.
    const HostileCase cases[] = {
        {kTruncate, 0, STREAM_ERR_FAILED},
        {kTruncate, 1, STREAM_ERR_FAILED},
        {kTruncate, 2, STREAM_ERR_FAILED},
        {kTruncate, packed.size() / 2, STREAM_ERR_FAILED},
        {kTruncate, packed.size() - 1, STREAM_ERR_FAILED},  // half the Adler-32 trailer
        {kTruncate, packed.size() - 4, STREAM_ERR_FAILED},
        {kFlipBit, 0, STREAM_ERR_FAILED},
        {kFlipBit, packed.size() / 3, STREAM_ERR_FAILED},
        {kFlipBit, packed.size() - 2, STREAM_ERR_FAILED},
        {kGarbage, 5000, STREAM_ERR_FAILED},
        {kHeader, 0, STREAM_ERR_FAILED},
        {kDictionary, 0, STREAM_ERR_FAILED},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "damage " << c.damage << " at " << c.at);
        std::vector<uint8_t> bad = packed;
        switch (c.damage) {
            case kTruncate:
                bad.resize(c.at);
                break;
            case kFlipBit:
                bad[c.at] ^= 0x10;
                break;
            case kGarbage:
                bad = Pattern(c.at, 99);
                break;
            case kHeader:
                // The low four bits of the first byte name the method, and 8 is deflate; 0x79
                // gives 9.
                bad[0] = 0x79;
                break;  // not deflate
            case kDictionary:
                // Bit 0x20 of 0xBB announces a dictionary, and 0x78BB is 31 * 997, so the header
                // itself is valid. The next four bytes are the dictionary's id, and 0x03 0x00 is
                // an empty final block. Inflate thus stops to ask for a dictionary, which has to
                // end as a failure.
                bad = {0x78, 0xBB, 0, 0, 0, 1, 0x03, 0x00};
                break;  // asks for a preset dictionary
        }
        std::vector<uint8_t> back;
        EXPECT_EQ(Decompress(bad, &back), c.status);
        EXPECT_LE(back.size(), data.size());
        // Only cut data must give a true prefix: a flipped bit can decode to wrong bytes before
        // anything notices, and garbage has no relation to the text.
        EXPECT_TRUE(std::equal(back.begin(), back.end(), data.begin()) || c.damage != kTruncate);
    }
    // A size beyond the data makes the source read fail.
    std::vector<uint8_t> back;
    // Running out of source is told apart from damaged data: STREAM_ERR_EOF, not
    // STREAM_ERR_FAILED.
    EXPECT_EQ(Decompress(packed, &back, static_cast<int>(packed.size()) + 1), STREAM_ERR_EOF);
}

// Inflating into a caller's fixed block (straight from block to block where the data inflates
// whole into the room) ends as the piece loop into a growing block does: status, bytes, length,
// and how far the source was read (to the end of the 8192-byte piece the data ended in).
TEST(DecompressStream, AFixedBlockEndsAsThePieceLoopDoes) {
    const std::vector<uint8_t> data = Text(300000);
    const std::vector<uint8_t> packed = Compress2(data, 6);
    std::vector<uint8_t> trailing = packed;
    const std::vector<uint8_t> extra = Pattern(20000, 5);
    trailing.insert(trailing.end(), extra.begin(), extra.end());
    const std::vector<uint8_t> cut(packed.begin(), packed.begin() + packed.size() / 2);
    std::vector<uint8_t> flipped = packed;
    flipped[packed.size() / 2] ^= 0x10;
    // The room includes the bytes written beforehand: "after earlier bytes" has 300100 with 100
    // used, which leaves exactly the 300000 the data needs.
    const struct {
        const char* what;
        const std::vector<uint8_t>* source;
        int size;    // -1: the stream's length
        int room;    // of the fixed block
        int offset;  // bytes already written to it
    } cases[] = {
        {"exact room", &packed, int(packed.size()), int(data.size()), 0},
        {"more room", &packed, -1, int(data.size()) + 999, 0},
        {"after earlier bytes", &packed, int(packed.size()), int(data.size()) + 100, 100},
        {"bytes after the data", &trailing, int(trailing.size()), int(data.size()), 0},
        {"a size inside the trailing bytes", &trailing, int(packed.size()) + 3, int(data.size()), 0},
        {"one byte short of room", &packed, int(packed.size()), int(data.size()) - 1, 0},
        {"data cut short", &cut, int(cut.size()), int(data.size()), 0},
        {"damaged data", &flipped, int(flipped.size()), int(data.size()), 0},
        {"a size past the source", &packed, int(packed.size()) + 1, int(data.size()), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> head = Pattern(size_t(c.offset), 9);
        // The piece loop, into a block that grows.
        CInputMemFile pieceIn;
        pieceIn.AttachMemory(const_cast<uint8_t*>(c.source->data()), int(c.source->size()));
        COutputMemFile growing;
        ASSERT_EQ(growing.Allocate(0), 0u);
        if (c.offset) {
            ASSERT_EQ(growing.Write(head.data(), c.offset), 0u);
        }
        // This run is the reference: its status, bytes and source position are what the fixed
        // block is held to below.
        const StreamStatus pieceStatus = DecompressStream(&growing, &pieceIn, c.size);
        const std::vector<uint8_t> pieceBytes = Contents(growing);
        // The count includes the earlier bytes, as the room does. A failed reference run never
        // counts as fitting.
        const bool fits = pieceStatus == 0 && int(pieceBytes.size()) <= c.room;
        // The fixed block; the room the growing block would have overflowed fails as full.
        std::vector<uint8_t> room(size_t(c.room), 0xEE);
        CInputMemFile in;
        in.AttachMemory(const_cast<uint8_t*>(c.source->data()), int(c.source->size()));
        COutputMemFile fixed;
        ASSERT_EQ(fixed.AttachMemory(room.data(), c.room), 0u);
        if (c.offset) {
            ASSERT_EQ(fixed.Write(head.data(), c.offset), 0u);
        }
        const StreamStatus status = DecompressStream(&fixed, &in, c.size);
        // Success in the growing block with too many bytes for the room must turn into
        // STREAM_ERR_FULL: one byte short, 300000 bytes meet a room of 299999. Otherwise both runs
        // must end with the same status.
        if (pieceStatus == 0 && !fits) {
            EXPECT_EQ(status, STREAM_ERR_FULL);
        } else {
            EXPECT_EQ(status, pieceStatus);
        }
        if (fits) {
            EXPECT_EQ(fixed.GetLength(), int(pieceBytes.size()));
            EXPECT_EQ(fixed.GetPosition(), int(pieceBytes.size()));
            EXPECT_EQ(in.GetPosition(), pieceIn.GetPosition());
            EXPECT_TRUE(std::equal(pieceBytes.begin(), pieceBytes.end(), room.begin()));
            if (pieceStatus == 0) {
                const int consumed = int(packed.size());
                // Rounds up to whole pieces, capped by the size given. Were the packed data 20000
                // bytes, the source would end at 24576 if the size reached that far, and at 20003
                // for a size of 20003.
                const int pieces = (consumed + 8191) / 8192 * 8192;
                const int size = c.size == -1 ? int(c.source->size()) : c.size;
                EXPECT_EQ(in.GetPosition(), pieces < size ? pieces : size) << "the pieces the data ended in";
            }
        } else {
            EXPECT_LE(fixed.GetLength(), c.room);
            // A failed pass may leave fewer bytes in the fixed block than the loop produced, so
            // just the common start is compared.
            const std::vector<uint8_t> written(room.begin(), room.begin() + fixed.GetLength());
            EXPECT_TRUE(std::equal(written.begin(), written.end(), pieceBytes.begin()))
                << "a prefix of the loop's bytes";
        }
    }
}

// 64 MiB of zeros in about 64 KiB: the destination's bound stops it.
TEST(DecompressStream, ABombStopsAtAFixedDestination) {
    const std::vector<uint8_t> zeros(64 << 20, 0);
    const std::vector<uint8_t> bomb = Compress(zeros, 9);
    ASSERT_LT(bomb.size(), 100000u);
    // One MiB of room is a sixty-fourth of what the data inflates to.
    std::vector<uint8_t> room(1 << 20);
    CInputMemFile in;
    in.AttachMemory(const_cast<uint8_t*>(bomb.data()), static_cast<int>(bomb.size()));
    COutputMemFile fixed;
    fixed.AttachMemory(room.data(), static_cast<int>(room.size()));
    EXPECT_EQ(DecompressStream(&fixed, &in, -1), STREAM_ERR_FULL);
    EXPECT_LE(fixed.GetLength(), 1 << 20);
}

// The exported entries are zlib's own: a patched release, used directly.
TEST(ZlibEntries, ChecksumsTablesAndMessages) {
    const char* check = "123456789";
    EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(check), 9), 0xCBF43926u);
    // Adler-32 starts from 1, while the CRC above starts from 0.
    EXPECT_EQ(adler32(1, reinterpret_cast<const Bytef*>("Wikipedia"), 9), 0x11E60398u);
    EXPECT_EQ(get_crc_table()[1], 0x77073096u);
    EXPECT_STREQ(zError(Z_DATA_ERROR), "data error");
    int major = 0, minor = 0, patch = 0;
    // The parts feed the comparison below, so a version string without three numbers ends the test
    // here.
    ASSERT_EQ(sscanf(zlibVersion(), "%d.%d.%d", &major, &minor, &patch), 3);
    // 1.2.12 becomes 10212 and 1.3.1 becomes 10301, so releases compare as plain integers while
    // minor and patch stay below 100.
    EXPECT_GE(major * 10000 + minor * 100 + patch, 10212) << zlibVersion();
    // Compares the linked library with the header this test was compiled against.
    EXPECT_STREQ(zlibVersion(), ZLIB_VERSION);
}

TEST(ZlibEntries, StreamsCopiesDictionariesAndSyncPoints) {
    const std::vector<uint8_t> data = Text(40000);
    const char dictionary[] = "stream buffer sprite window";
    z_stream d;
    memset(&d, 0, sizeof d);
    ASSERT_EQ(deflateInit2_(&d, 6, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY, ZLIB_VERSION, sizeof d), Z_OK);
    // With the zlib wrapper the dictionary must be set before the first deflate call. Its size
    // includes the terminating zero, and the inflating side must pass the same 28 bytes, since the
    // header carries their checksum.
    ASSERT_EQ(deflateSetDictionary(&d, reinterpret_cast<const Bytef*>(dictionary), sizeof dictionary), Z_OK);
    std::vector<uint8_t> packed(60000);
    d.next_in = const_cast<Bytef*>(data.data());
    d.avail_in = 20000;
    d.next_out = packed.data();
    d.avail_out = static_cast<uInt>(packed.size());
    // A full flush ends on a byte boundary with the marker 00 00 FF FF and forgets the match
    // history. Nothing in the second half then refers back to the first, which the decoding from
    // syncAt at the end depends on.
    ASSERT_EQ(deflate(&d, Z_FULL_FLUSH), Z_OK);  // a sync point
    const size_t syncAt = packed.size() - d.avail_out;
    // The second half is packed at level 1, so one stream holds data from two levels.
    ASSERT_EQ(deflateParams(&d, 1, Z_DEFAULT_STRATEGY), Z_OK);
    // A copy finishes to the same bytes as the original.
    z_stream copy;
    // The copy gets its own compression state but also the original's pointers. Sharing next_in is
    // wanted, as both read the same second half; next_out must be moved to a separate buffer or
    // the two would overwrite each other.
    ASSERT_EQ(deflateCopy(&copy, &d), Z_OK);
    std::vector<uint8_t> copied = packed;
    copy.next_out = copied.data() + (d.next_out - packed.data());
    // Only the count is renewed: next_in already points at data + 20000 after the first call.
    d.avail_in = copy.avail_in = 20000;
    ASSERT_EQ(deflate(&d, Z_FINISH), Z_STREAM_END);
    ASSERT_EQ(deflate(&copy, Z_FINISH), Z_STREAM_END);
    packed.resize(packed.size() - d.avail_out);
    copied.resize(copied.size() - copy.avail_out);
    EXPECT_EQ(copied, packed);
    ASSERT_EQ(deflateEnd(&copy), Z_OK);
    ASSERT_EQ(deflateReset(&d), Z_OK);
    ASSERT_EQ(deflateEnd(&d), Z_OK);

    z_stream i;
    memset(&i, 0, sizeof i);
    ASSERT_EQ(inflateInit_(&i, ZLIB_VERSION, sizeof i), Z_OK);
    std::vector<uint8_t> back(50000);
    i.next_in = packed.data();
    i.avail_in = static_cast<uInt>(packed.size());
    i.next_out = back.data();
    i.avail_out = static_cast<uInt>(back.size());
    // Inflate stops right after the header, and only now may the dictionary be given; the next
    // call goes on from the same input position.
    ASSERT_EQ(inflate(&i, Z_NO_FLUSH), Z_NEED_DICT);
    ASSERT_EQ(inflateSetDictionary(&i, reinterpret_cast<const Bytef*>(dictionary), sizeof dictionary), Z_OK);
    ASSERT_EQ(inflate(&i, Z_FINISH), Z_STREAM_END);
    back.resize(back.size() - i.avail_out);
    EXPECT_EQ(back, data);

    // Raw deflate data from the sync point on decodes alone after inflateSync finds the marker.
    ASSERT_EQ(inflateReset(&i), Z_OK);
    ASSERT_EQ(inflateEnd(&i), Z_OK);
    z_stream raw;
    memset(&raw, 0, sizeof raw);
    // Negative window bits select raw deflate, with no header expected and no checksum verified.
    // The tail starts in mid-stream, where neither would fit.
    ASSERT_EQ(inflateInit2_(&raw, -15, ZLIB_VERSION, sizeof raw), Z_OK);
    // Of the ten bytes before syncAt the last four are the marker, so damaging tail[0] leaves it
    // whole.
    std::vector<uint8_t> tail(packed.begin() + static_cast<long>(syncAt) - 10, packed.end());
    tail[0] ^= 0xFF;  // damage what comes before the marker (the last four bytes before syncAt)
    raw.next_in = tail.data();
    raw.avail_in = static_cast<uInt>(tail.size());
    EXPECT_EQ(inflateSync(&raw), Z_OK);
    // inflateSync has already moved past the marker and inflate now waits for a new block header,
    // so this reports no sync point.
    EXPECT_EQ(inflateSyncPoint(&raw), 0);
    std::vector<uint8_t> rest(30000);
    raw.next_out = rest.data();
    raw.avail_out = static_cast<uInt>(rest.size());
    // Raw mode ends at the final block, and the four Adler-32 bytes after it stay unread.
    EXPECT_EQ(inflate(&raw, Z_SYNC_FLUSH), Z_STREAM_END);
    rest.resize(rest.size() - raw.avail_out);
    EXPECT_EQ(rest, std::vector<uint8_t>(data.begin() + 20000, data.end()));
    inflateEnd(&raw);
}

}  // namespace
