// Memory stays bounded while inflating hostile data: a bomb into a sink that only counts, and
// the bounded inflate into memory that the library uses for data from files.
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "files/compress_bounded.h"
#include "files/stream_test_util.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime's allocator interface (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#endif

namespace {

using stream_test::Contents;
using stream_test::Text;

size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return 0;
#endif
}

// Counts what it is given and records the most heap in use at any write.
class CountingSink : public COutputFile {
public:
    explicit CountingSink(size_t baseline) : baseline_(baseline) {}
    StreamStatus Write(const void*, int size) override {
        written += size;
        size_t now = HeapInUse();
        if (now > baseline_ && now - baseline_ > peak) peak = now - baseline_;
        return 0;
    }
    StreamStatus Flush() override { return 0; }
    int GetLength() override { return static_cast<int>(written); }
    int GetPosition() override { return static_cast<int>(written); }
    int Seek(int, int) override { return static_cast<int>(written); }
    const char* GetFileName() override { return nullptr; }
    const OrvChar16* GetFileNameW() override { return nullptr; }

    long long written = 0;
    size_t peak = 0;

private:
    size_t baseline_;
};

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
    CInputMemFile in;
    in.AttachMemory(const_cast<uint8_t*>(data.data()), static_cast<int>(data.size()));
    COutputMemFile out;
    EXPECT_EQ(CompressStream(&out, &in, -1, 9), 0u);
    return Contents(out);
}

TEST(CompressBounds, ABombInflatesWithFixedMemory) {
    std::vector<uint8_t> bomb;
    {
        const std::vector<uint8_t> zeros(256 << 20, 0);
        bomb = Deflate(zeros);
    }
    ASSERT_LT(bomb.size(), 300000u);
    CInputMemFile in;
    in.AttachMemory(bomb.data(), static_cast<int>(bomb.size()));
    CountingSink sink(HeapInUse());
    EXPECT_EQ(DecompressStream(&sink, &in, -1), 0u);
    EXPECT_EQ(sink.written, 256ll << 20);
#if defined(__SANITIZE_ADDRESS__)
    // Two 8 KiB pieces and zlib's state (about 7 KiB plus a 32 KiB window).
    EXPECT_LT(sink.peak, 64u * 1024) << sink.peak;
#endif
}

TEST(CompressBounds, BoundedInflateStopsAtTheCapacityAndSaysHowMuchItWrote) {
    const std::vector<uint8_t> data = Text(100000);
    const std::vector<uint8_t> packed = Deflate(data);
    struct Case {
        int capacity;
        StreamStatus status;
    };
    const Case cases[] = {
        {100000, 0}, {200000, 0}, {99999, STREAM_ERR_FULL}, {50000, STREAM_ERR_FULL}, {0, STREAM_ERR_FULL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.capacity);
        std::vector<uint8_t> room(c.capacity + 1, 0xEE);
        CInputMemFile in;
        in.AttachMemory(const_cast<uint8_t*>(packed.data()), static_cast<int>(packed.size()));
        int produced = -1;
        EXPECT_EQ(orv::files::DecompressStreamToMemory(room.data(), c.capacity, &in, -1, &produced), c.status);
        // A piece that does not fit wholly is not written: the block holds all the pieces before it.
        if (c.status == 0) {
            EXPECT_EQ(produced, 100000);
        } else {
            EXPECT_LE(produced, c.capacity);
            EXPECT_GT(produced, c.capacity - 8192);
        }
        EXPECT_EQ(0, memcmp(room.data(), data.data(), produced));
        EXPECT_EQ(room[c.capacity], 0xEE);
    }
}

}  // namespace
