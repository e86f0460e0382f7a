// The run-length codec: packet choice, exact sizes, round trips and hostile streams.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "banks/rle_codec.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Encode(const Bytes& pixels, int p) {
    Bytes out(orv::RleEncodedSize(pixels.data(), pixels.size() / p, p));
    EXPECT_EQ(orv::RleEncode(pixels.data(), pixels.size() / p, p, out.data()), out.size());
    return out;
}

TEST(RleCodec, PacketsOfHandWorkedRows) {
    struct Case {
        int p;
        Bytes pixels, stream;
    } cases[] = {
        {2, {0x34, 0x12, 0x34, 0x12, 0x34, 0x12}, {0x03, 0x34, 0x12, 0x00}},
        {1, {}, {0x00}},
        {1, {7}, {0x81, 7, 0x00}},
        {1, {5, 5}, {0x02, 5, 0x00}},
        // A pair inside 8-bit literal data stays literal; three equal bytes end it.
        {1, {1, 2, 2, 3, 4, 4, 4}, {0x84, 1, 2, 2, 3, 0x03, 4, 0x00}},
        // For wider pixels two equal ones already end a literal packet.
        {2, {1, 0, 2, 0, 2, 0}, {0x81, 1, 0, 0x02, 2, 0, 0x00}},
        {3, {1, 2, 3, 1, 2, 3, 9, 9, 9}, {0x02, 1, 2, 3, 0x81, 9, 9, 9, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "p=" << c.p << " n=" << c.pixels.size());
        EXPECT_EQ(Encode(c.pixels, c.p), c.stream);
        Bytes out(c.pixels.size() + 1, 0xEE);
        EXPECT_EQ(orv::RleDecode(c.stream.data(), c.stream.size(), c.p, out.data(), c.pixels.size()),
                  static_cast<ptrdiff_t>(c.pixels.size()));
        EXPECT_TRUE(std::equal(c.pixels.begin(), c.pixels.end(), out.begin()));
        EXPECT_EQ(out.back(), 0xEE);
    }
}

TEST(RleCodec, LongRunsAndLiteralsSplitAt127) {
    Bytes run(300, 9);
    Bytes stream = Encode(run, 1);
    EXPECT_EQ(stream, (Bytes{127, 9, 127, 9, 46, 9, 0}));
    Bytes literal(130);
    for (size_t i = 0; i < literal.size(); ++i) literal[i] = static_cast<uint8_t>(i);
    stream = Encode(literal, 1);
    ASSERT_EQ(stream.size(), 1 + 127 + 1 + 3 + 1u);
    EXPECT_EQ(stream[0], 0xFF);
    EXPECT_EQ(stream[128], 0x83);
}

TEST(RleCodec, RandomRowsRoundTripAtEveryPixelSize) {
    std::mt19937 random(7);
    for (int p = 1; p <= 3; ++p) {
        for (int trial = 0; trial < 40; ++trial) {
            Bytes pixels((random() % 600) * p);
            // Few distinct values so that runs of every length occur.
            for (auto& b : pixels) b = static_cast<uint8_t>(random() % 3);
            Bytes stream = Encode(pixels, p);
            Bytes out(pixels.size());
            size_t consumed = 0;
            ASSERT_EQ(orv::RleDecode(stream.data(), stream.size(), p, out.data(), out.size(), &consumed),
                      static_cast<ptrdiff_t>(pixels.size()));
            EXPECT_EQ(consumed, stream.size());
            EXPECT_EQ(out, pixels);
        }
    }
}

TEST(RleCodec, HostileStreamsFailWithoutOverrun) {
    struct Case {
        const char* name;
        int p;
        Bytes stream;
        size_t capacity;
    } cases[] = {
        {"repeat past the capacity", 1, {0x05, 1, 0}, 4},
        {"literal past the capacity", 2, {0x83, 1, 1, 2, 2, 3, 3, 0}, 4},
        {"no final zero", 1, {0x02, 1}, 16},
        {"literal past the stream", 1, {0x85, 1, 2}, 16},
        {"repeat pixel past the stream", 3, {0x02, 1, 2}, 16},
        {"empty stream", 1, {}, 16},
        {"empty literal packet", 1, {0x80, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes stream = c.stream;    // exactly sized, so the sanitizer sees any read past it
        Bytes out(c.capacity + 1);  // one spare byte so that data() is never null
        EXPECT_EQ(orv::RleDecode(stream.data(), stream.size(), c.p, out.data(), c.capacity), -1);
    }
    const Bytes ok = {0x01, 1, 0};
    uint8_t out[1];
    EXPECT_EQ(orv::RleDecode(ok.data(), ok.size(), 4, out, 1), -1);  // no such pixel size
}

}  // namespace
