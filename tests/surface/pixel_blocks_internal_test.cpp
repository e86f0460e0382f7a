// The pixel blocks kept for reuse: what is handed out again, that it comes zeroed, and the bounds
// on what is kept.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "surface/pixel_blocks.h"
#include "surface/surface_classes.h"

namespace {

using orv::kKeptBlocks;
using orv::kMaxKeptBytes;
using orv::kMinKeptBlock;

bool AllZero(const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (p[i] != 0) return false;
    }
    return true;
}

struct PixelBlocks : ::testing::Test {
    void SetUp() override { orv::FreeKeptPixelBlocks(); }
    void TearDown() override { orv::FreeKeptPixelBlocks(); }
};

// A block given back (dirty) and a second request: whether the same memory comes back, and that
// what comes back is zeroed either way.
TEST_F(PixelBlocks, ReusesLargeBlocksOfAboutTheSizeZeroed) {
    struct Case {
        size_t first, second;
        bool reused;
    } cases[] = {
        {1 << 20, 1 << 20, true},                    // the same size
        {1 << 20, (1 << 20) - 4096, true},           // a little smaller
        {(1 << 20) - 4096, 1 << 20, true},           // a little larger: within the rounding
        {1 << 20, 600 << 10, false},                 // would waste more than half again
        {1 << 20, 3 << 20, false},                   // does not fit
        {kMinKeptBlock - 1, kMinKeptBlock - 1, false},  // small blocks come from the heap
        {kMaxKeptBytes + 1, kMaxKeptBytes + 1, false},  // larger than all that is kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        orv::FreeKeptPixelBlocks();
        uint8_t* a = orv::TakePixelBlock(c.first);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(AllZero(a, c.first));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 8, 0u);
        memset(a, 0xAB, c.first);
        orv::GiveBackPixelBlock(a);
        uint8_t* b = orv::TakePixelBlock(c.second);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b == a, c.reused);
        EXPECT_TRUE(AllZero(b, c.second));
        orv::GiveBackPixelBlock(b);
    }
}

TEST_F(PixelBlocks, KeepsAFewBlocksAndBoundedBytes) {
    // More blocks than are kept: the newest stay.
    std::vector<uint8_t*> blocks;
    for (int i = 0; i < kKeptBlocks + 2; ++i) blocks.push_back(orv::TakePixelBlock(256 << 10));
    for (uint8_t* b : blocks) orv::GiveBackPixelBlock(b);
    orv::KeptPixelBlocks kept = orv::PixelBlocksKept();
    EXPECT_EQ(kept.count, kKeptBlocks);
    EXPECT_EQ(kept.bytes, static_cast<size_t>(kKeptBlocks) * (256 << 10));
    uint8_t* newest = orv::TakePixelBlock(256 << 10);
    EXPECT_NE(newest, blocks[0]);  // the two oldest were freed
    EXPECT_NE(newest, blocks[1]);
    orv::GiveBackPixelBlock(newest);

    // Large blocks: the byte bound lets the older ones go first.
    orv::FreeKeptPixelBlocks();
    const size_t big = kMaxKeptBytes / 2;
    uint8_t* first = orv::TakePixelBlock(big);
    uint8_t* second = orv::TakePixelBlock(big);
    uint8_t* third = orv::TakePixelBlock(big);
    ASSERT_TRUE(first && second && third);
    orv::GiveBackPixelBlock(first);
    orv::GiveBackPixelBlock(second);
    orv::GiveBackPixelBlock(third);
    kept = orv::PixelBlocksKept();
    EXPECT_LE(kept.bytes, kMaxKeptBytes);
    EXPECT_EQ(kept.count, 2);
    uint8_t* again = orv::TakePixelBlock(big);
    EXPECT_TRUE(again == second || again == third);
    orv::GiveBackPixelBlock(again);

    orv::FreeKeptPixelBlocks();
    kept = orv::PixelBlocksKept();
    EXPECT_EQ(kept.count, 0);
    EXPECT_EQ(kept.bytes, 0u);
    orv::GiveBackPixelBlock(nullptr);  // does nothing
}

// The memory implementations that own their pixels start every new surface zeroed, also when it
// gets the pixels of one just let go.
TEST_F(PixelBlocks, NewSurfacesStartZeroedAfterOthersLetGo) {
    for (int depth : {8, 16, 24, 32}) {
        SCOPED_TRACE(depth);
        cSurfaceObject* prototype = nullptr;
        cSurfaceObject::GetSurfacePrototype(&prototype, depth, SURFACE_KIND_MEMORY, 0);
        ASSERT_NE(prototype, nullptr);
        const int w = 301, h = 297;  // odd: rows with padding
        uint8_t* before = nullptr;
        {
            cSurfaceObject s;
            ASSERT_TRUE(s.Create(w, h, prototype));
            cSurfaceImplementation* p = s.implementation;
            before = p->firstRow;
            memset(p->firstRow, 0x5A, static_cast<size_t>(p->pitch) * h);
        }
        cSurfaceObject t;
        ASSERT_TRUE(t.Create(w, h, prototype));
        cSurfaceImplementation* p = t.implementation;
        EXPECT_EQ(p->firstRow, before);
        EXPECT_TRUE(AllZero(p->firstRow, static_cast<size_t>(p->pitch) * h));
    }
}

// The library's stop lets go of what is kept (the test environment holds the library open, so
// its one start is stopped here and started again).
TEST_F(PixelBlocks, LibraryStopFreesWhatIsKept) {
    orv::GiveBackPixelBlock(orv::TakePixelBlock(1 << 20));
    ASSERT_EQ(orv::PixelBlocksKept().count, 1);
    cSurfaceObject::ExitLibrary();
    EXPECT_EQ(orv::PixelBlocksKept().count, 0);
    cSurfaceObject::InitLibrary();
}

}  // namespace
