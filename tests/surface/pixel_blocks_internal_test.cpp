// The pixel blocks kept for reuse: what is handed out again, that it comes zeroed, and the bounds
// on what is kept.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "orvane/rotation.h"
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
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 64, 0u);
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

// Inside the scope a kept block comes back with its pixel bytes as they were and only the row
// padding and slack cleared; without rows, or outside the scope, wholly cleared.
TEST_F(PixelBlocks, UnclearedBlocksClearOnlyAroundTheirRows) {
    const size_t pitch = 1000, used = 997, bytes = pitch * 100 + 7;
    orv::PixelRows rows = {used, pitch, 100};
    for (int form = 0; form < 3; ++form) {
        SCOPED_TRACE(form);
        orv::FreeKeptPixelBlocks();
        uint8_t* dirty = orv::TakePixelBlock(bytes);
        memset(dirty, 0xA5, bytes);
        orv::GiveBackPixelBlock(dirty);
        uint8_t* again;
        bool reused;
        if (form == 2) {
            again = orv::TakePixelBlock(bytes, &rows);  // no scope
            reused = false;
        } else {
            orv::UnclearedPixelBlocks scope;
            EXPECT_FALSE(scope.Reused());
            again = orv::TakePixelBlock(bytes, form == 0 ? &rows : nullptr);
            reused = scope.Reused();
        }
        ASSERT_EQ(again, dirty);
        EXPECT_EQ(reused, form == 0);
        for (size_t i = 0; i < bytes; ++i) {
            const bool pixel = form == 0 && i < pitch * 100 && i % pitch < used;
            if (again[i] != (pixel ? 0xA5 : 0)) {
                ADD_FAILURE() << "byte " << i;
                break;
            }
        }
        orv::GiveBackPixelBlock(again);
    }
    // A fresh block is zeroed in the scope too, and is no reuse.
    orv::FreeKeptPixelBlocks();
    orv::UnclearedPixelBlocks scope;
    uint8_t* fresh = orv::TakePixelBlock(bytes, &rows);
    EXPECT_TRUE(AllZero(fresh, bytes));
    EXPECT_FALSE(scope.Reused());
    orv::GiveBackPixelBlock(fresh);
}

// The whole pixel memory of a surface, row padding included.
std::vector<uint8_t> RowBytes(cSurfaceObject& s) {
    cSurfaceImplementation* p = s.implementation;
    std::vector<uint8_t> bytes;
    for (int y = 0; y < p->height; ++y) {
        const uint8_t* row = p->firstRow + static_cast<intptr_t>(y) * p->rowStep;
        bytes.insert(bytes.end(), row, row + p->pitch);
    }
    return bytes;
}

// Makes a memory surface of the size and depth, scribbles over all its memory and lets it go, so
// that the next surface of that size gets the block dirty; returns where its rows were.
uint8_t* LeaveADirtyBlock(int width, int height, int depth) {
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, depth, SURFACE_KIND_MEMORY, 0);
    cSurfaceObject s;
    if (!s.Create(width, height, prototype)) return nullptr;
    cSurfaceImplementation* p = s.implementation;
    memset(p->firstRow, 0xA5, static_cast<size_t>(p->pitch) * height + 7);
    return p->firstRow;
}

// A turned copy made in a block just let go holds the same bytes, padding included, as one made
// in fresh memory: every depth, the quarter and half turns and any angle, nearest and smooth.
TEST_F(PixelBlocks, TurnedCopiesInReusedBlocksEqualFreshOnes) {
    struct Turn {
        double angle;
        int smooth;
    } turns[] = {{30, 0}, {30, 1}, {90, 0}, {180, 0}, {270, 0}, {333.3, 1}};
    for (int depth : {8, 15, 16, 24, 32}) {
        cSurfaceObject* prototype = nullptr;
        cSurfaceObject::GetSurfacePrototype(&prototype, depth, SURFACE_KIND_MEMORY, 0);
        cSurfaceObject source;
        ASSERT_TRUE(source.Create(401, 203, prototype));  // 8-bit pixels too: a block that is kept
        for (int y = 0; y < 203; ++y)
            for (int x = 0; x < 401; ++x) source.SetPixel(x, y, ORV_RGB(x * 7, y * 5, (x ^ y) * 3));
        source.SetTransparentColour(ORV_RGB(0, 0, 0));
        for (const Turn& t : turns) {
            SCOPED_TRACE(testing::Message() << "depth " << depth << " angle " << t.angle << " smooth " << t.smooth);
            orv::FreeKeptPixelBlocks();
            cSurfaceObject fresh;
            RotationRequestReal request = {&fresh, t.angle, t.smooth, ORV_RGB(10, 200, 30)};
            ASSERT_TRUE(source.CreateRotated(&request));
            const std::vector<uint8_t> expected = RowBytes(fresh);

            uint8_t* dirty = LeaveADirtyBlock(fresh.GetWidth(), fresh.GetHeight(), depth);
            cSurfaceObject again;
            request.destination = &again;
            ASSERT_TRUE(source.CreateRotated(&request));
            EXPECT_EQ(again.implementation->firstRow, dirty) << "the turn took other memory: nothing was tested";
            EXPECT_TRUE(RowBytes(again) == expected);
        }
    }
}

// A turn the source cannot make (a compressed image) leaves the destination as it left fresh
// memory too: zeroed after a quarter turn, the fill colour after any other angle.
TEST_F(PixelBlocks, FailedTurnsInReusedBlocksEqualFreshOnes) {
    const int w = 160, h = 120;
    std::vector<uint8_t> item(sizeof(ImageItem) + 64, 0);
    auto* header = reinterpret_cast<ImageItem*>(item.data());
    header->bank.headerSize = sizeof(ImageItem);
    header->bank.dataSize = 64;
    header->width = w;
    header->height = h;
    header->formatCode = 8;  // 32 bits
    header->flags = IMAGE_FLAG_COMPRESSED;
    AppContext app = {};
    app.modeWord = 8;
    cSurfaceObject source;
    cSurfaceObject::SetImplementation(&source, new cImageSurface(&app, header));
    ASSERT_TRUE(source.implementation->IsCompressed());
    for (double angle : {90.0, 30.0}) {
        SCOPED_TRACE(angle);
        orv::FreeKeptPixelBlocks();
        cSurfaceObject fresh;
        RotationRequestReal request = {&fresh, angle, 0, ORV_RGB(1, 2, 3)};
        EXPECT_FALSE(source.CreateRotated(&request));
        ASSERT_TRUE(fresh.IsValid());
        const std::vector<uint8_t> expected = RowBytes(fresh);

        uint8_t* dirty = LeaveADirtyBlock(fresh.GetWidth(), fresh.GetHeight(), 32);
        cSurfaceObject again;
        request.destination = &again;
        EXPECT_FALSE(source.CreateRotated(&request));
        EXPECT_EQ(again.implementation->firstRow, dirty) << "the turn took other memory: nothing was tested";
        EXPECT_TRUE(RowBytes(again) == expected);
    }
}

}  // namespace
