// The stretch apart from its pixel arithmetic: the driver hand-over, the lock protocol, the
// temporaries (released on every path, and what happens when none can be made), refusals that
// come before any routine runs, compressed sources, and the alpha copy into a destination whose
// plane cannot be made.
#include <gtest/gtest.h>

#include <vector>

#include "blit_recording.h"
#include "orvane/stretch.h"
#include "stretch_reference.h"

namespace {

using namespace blit_test;

// Surfaces that override one or two virtual functions are handed to Stretch, and each test then
// reads what they recorded: driver arguments, lock events or temporaries made. The log behind
// Calls() and the counter g_live outlive a single stretch, so tests clear the log just before the
// call they examine and expect the counter to be back at 0 after it. Pixel snapshots taken before
// a stretch show whether a refused or failed one drew anything. Where pixels are expected, they
// come from the walks in namespace sref or from a small formula.
class StretchDriverSurface : public TestSurface<StretchDriverSurface> {
public:
    // Empty means the driver was not called, which is how the refusal checks below tell.
    std::vector<int> arguments;
    BOOL result = 1;
    BOOL SupportsStretchDriver() override { return 1; }
    BOOL StretchDriver(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9, int a10, int a11,
                       int a12, int a13) override {
        arguments = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13};
        return result;
    }
};

// Not reset between cases, so one leaked temporary makes the later checks for 0 fail as well.
int g_live = 0;

// The count moves in the constructor and destructor, so it falls back only when a temporary is
// really destroyed, not when just its pixels are freed.
class Counted : public TestSurface<Counted> {
public:
    Counted() { ++g_live; }
    ~Counted() { --g_live; }
};

// A source whose temporaries are counted, and can be made to fail.
class CountingSource : public TestSurface<CountingSource> {
public:
    int made = 0;
    bool refuse = false;
    cSurfaceImplementation* CreateSimilar(int width, int height) override {
        // Refusing comes before anything is constructed, so neither made nor g_live changes.
        if (refuse) return nullptr;
        Counted* s = new Counted();
        int32_t newPitch = 0;
        // 15-bit pixels occupy two bytes, so their pitch is computed as for 16 bits.
        orv::PaddedPitch(width, depth == 15 ? 16 : depth, &newPitch);
        s->InitFromPrototype(this, width, height, newPitch);
        EXPECT_TRUE(s->AllocatePixels(width, height));
        ++made;
        return s;
    }
};

// The colour encodes the position: pixel (3, 2) gets (48, 32, 100). The products fit a byte up to
// index 15, enough for the small surfaces used here.
void Paint(cSurfaceImplementation* s) {
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x) s->SetPixel(x, y, ORV_RGB(16 * x, 16 * y, 100));
}

std::vector<OrvColour> Pixels(cSurfaceImplementation* s) {
    std::vector<OrvColour> out;
    for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x) out.push_back(s->GetPixelFast(x, y));
    return out;
}

TEST(StretchPipeline, DriverTakesTheStretchOverWithTheValuesAsGiven) {
    Calls().clear();
    Owned<> source = MakeSurface(32, 4, 4);
    Owned<StretchDriverSurface> destination = MakeSurface<StretchDriverSurface>(32, 8, 8);
    destination->SetClipRect(1, 1, 5, 5);
    // A value other than 0 and 1 shows that the driver's own result is passed back unchanged.
    destination->result = 7;
    EXPECT_EQ(source->Stretch(destination.get(), -3, 2, 20, 5, 1, 0, 3, 4, 1, 0x1005, 77, 6), 7);
    // The source arrives as its address narrowed to int, so the expectation applies the same cast.
    // Destination x stays -3 although the clip rectangle starts at 1.
    const std::vector<int> expected = {
        static_cast<int>(reinterpret_cast<intptr_t>(source.get())), -3, 2, 20, 5, 1, 0, 3, 4, 1, 0x1005, 77, 6};
    EXPECT_EQ(destination->arguments, expected) << "unclipped, the effect word undecoded";
    EXPECT_TRUE(Calls().empty());

    // Refusals and an invisible destination come first.
    for (const auto& args : {std::vector<int>{0, 0, 4, 4, 0, 0, 5, 4, 0}, std::vector<int>{6, 0, 4, 4, 0, 0, 3, 3, 0},
                             std::vector<int>{0, 0, 4, 4, 0, 0, 3, 3, 2}}) {
        // Without clearing, the arguments of the accepted stretch above would still be there. The
        // three cases are a source width of 5 on a surface 4 wide, a destination starting at
        // column 6 to the right of the clip, and mode 2.
        destination->arguments.clear();
        EXPECT_EQ(source->Stretch(destination.get(), args[0], args[1], args[2], args[3], args[4], args[5], args[6],
                                  args[7], args[8], 0, 0, 0),
                  0);
        EXPECT_TRUE(destination->arguments.empty());
    }
}

TEST(StretchPipeline, LocksTheSourceThenTheDestination) {
    LockLog log;
    for (uint32_t flags : {0u, STRETCH_RESAMPLE}) {
        Owned<CountingSurface> source = MakeSurface<CountingSurface>(32, 4, 4);
        Owned<CountingSurface> destination = MakeSurface<CountingSurface>(32, 9, 9);
        source->log = destination->log = &log;
        source->name = 'S';
        destination->name = 'D';
        // Both flag values share one log, so it is emptied before each stretch that is examined.
        log.events.clear();
        EXPECT_EQ(source->Stretch(destination.get(), 0, 0, 9, 9, 0, 0, 4, 4, 0, 0, 0, flags), 1);
        // Each event is two characters, L or U and the surface's name. Just the outer pairs are
        // compared, which leaves open any locking in between; the unlocks must come in reverse
        // order.
        EXPECT_EQ(log.events.substr(0, 4), "LSLD") << flags;
        EXPECT_EQ(log.events.substr(log.events.size() - 4), "UDUS") << flags;

        source->failLock = true;
        log.events.clear();
        EXPECT_EQ(source->Stretch(destination.get(), 0, 0, 9, 9, 0, 0, 4, 4, 0, 0, 0, flags), 0);
        // A failed source lock ends the stretch at once: the destination is not locked and the
        // source is not unlocked.
        EXPECT_EQ(log.events, "LS");

        source->failLock = false;
        destination->failLock = true;
        Paint(source.get());
        const std::vector<OrvColour> before = Pixels(destination.get());
        log.events.clear();
        EXPECT_EQ(source->Stretch(destination.get(), 0, 0, 9, 9, 0, 0, 4, 4, 0, 0, 0, flags), 0);
        EXPECT_EQ(log.events, "LSLDUS") << "the destination's failed lock is not given back";
        EXPECT_EQ(Pixels(destination.get()), before);
    }
}

// Every temporary is released; the direct resampling path without one draws nothing and still
// returns the destination lock's result, the indirect path fails.
TEST(StretchPipeline, TemporariesAreReleasedOnEveryPath) {
    // withoutTemporaries is the result expected when CreateSimilar returns null. The stretch is 11
    // wide on a destination 11 wide, so destX -2 cuts it at the left edge and destX 1 at the
    // right.
    struct Case {
        const char* what;
        int destX, mode, destDepth;
        uint32_t flags;
        BOOL withoutTemporaries;
    } cases[] = {
        {"nearest, same format, opaque", 0, 0, 32, 0, 1},
        {"resampling into a temporary", -2, 0, 32, STRETCH_RESAMPLE, 1},
        {"resampling through an intermediate, transparent", 0, 1, 32, STRETCH_RESAMPLE, 1},
        {"transparent nearest: the indirect path", 0, 1, 32, 0, 0},
        {"a format change: the indirect path", 1, 0, 16, 0, 0},
        {"alpha copy with resampling", 0, 0, 32, STRETCH_RESAMPLE | STRETCH_COPYALPHA, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The run without refusal proves that the case does make temporaries, so the refusing run
        // really exercises their failure.
        for (bool refuse : {false, true}) {
            Owned<CountingSource> source = MakeSurface<CountingSource>(32, 5, 3);
            Paint(source.get());
            source->CreateAlphaBuffer();
            Owned<> destination = MakeSurface(k.destDepth, 11, 7);
            const std::vector<OrvColour> before = Pixels(destination.get());
            source->refuse = refuse;
            const BOOL result =
                source->Stretch(destination.get(), k.destX, 1, 11, 6, 0, 0, 5, 3, k.mode, 0, 0, k.flags);
            // Source and destination are still alive here but are not of the counted class, so 0
            // is exact.
            EXPECT_EQ(g_live, 0) << "every temporary released";
            if (!refuse) {
                EXPECT_EQ(result, 1);
                EXPECT_EQ(source->made > 0, k.flags || k.mode || k.destDepth != 32) << "temporaries made";
                continue;
            }
            EXPECT_EQ(result, k.withoutTemporaries);
            // The plain nearest case is left out because it needs no temporary and draws even when
            // they are refused.
            if (k.flags || k.mode || k.destDepth != 32) {
                EXPECT_EQ(Pixels(destination.get()), before) << "nothing drawn";
            }
        }
    }
}

TEST(StretchPipeline, RefusedInksRunNoRoutine) {
    for (uint32_t effect : {7u, 0x1007u, 14u, 0xFFFu}) {
        for (int mode : {0, 1}) {
            // Cleared per combination, so a routine run for one effect or mode is reported against
            // that one.
            Calls().clear();
            Owned<> source = MakeSurface(32, 4, 4), destination = MakeSurface(32, 8, 8);
            EXPECT_EQ(source->Stretch(destination.get(), 0, 0, 8, 8, 0, 0, 4, 4, mode, effect, 0, 0), 0) << effect;
            EXPECT_TRUE(Calls().empty());
        }
    }
    Owned<> source = MakeSurface(32, 4, 4);
    Owned<DeviceOnlySurface> screen = MakeSurface<DeviceOnlySurface>(32, 8, 8);
    EXPECT_EQ(source->Stretch(screen.get(), 0, 0, 8, 8, 0, 0, 4, 4, 0, 0, 0, 0), 0);
    // Compressed data is shorter than its rows: nothing may be written into it.
    Owned<CompressedSurface> packed = MakeCompressed<CompressedSurface>(32, 8, 8);
    Paint(source.get());
    // Raw bytes are compared instead of pixels. This needs firstRow to start a block of at least 8
    // * pitch bytes.
    const std::vector<uint8_t> before(packed->firstRow, packed->firstRow + 8 * packed->pitch);
    for (uint32_t flags : {0u, STRETCH_RESAMPLE})
        EXPECT_EQ(source->Stretch(packed.get(), 0, 0, 8, 8, 0, 0, 4, 4, 0, 0, 0, flags), 0);
    // No result is examined here, so the unchanged bytes below are the evidence that this call
    // drew nothing.
    StretchResample(source.get(), 0, 0, 4, 4, packed.get(), 8, 8, 0, 0);
    EXPECT_EQ(std::vector<uint8_t>(packed->firstRow, packed->firstRow + 8 * packed->pitch), before);
}

// A compressed source is read through one plain copy of its rectangle, made by its own copy.
TEST(StretchPipeline, CompressedSourcesAreStretchedFromAPlainCopy) {
    Owned<CompressedSurface> source = MakeCompressed<CompressedSurface>(32, 6, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            // Numbers the pixels x + 8 * y, unique because the width is below 8. The largest is
            // 37, and 37 * 3 = 111 fits a byte, so no channel carries into the next.
            const uint32_t v = 0x010203u * uint32_t(x + 8 * y);
            memcpy(At(source.get(), x, y), &v, 4);
        }
    Owned<> destination = MakeSurface(32, 9, 4);
    Calls().clear();
    ASSERT_EQ(source->Stretch(destination.get(), 0, 0, 9, 4, 1, 1, 4, 3, 0, 0, 0, 0), 1);
    // Fatal on failure, because the next lines index the first call.
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].entry, 5);
    EXPECT_EQ(Calls()[0].table, source->routines) << "the compressed table's own copy";
    // Columns gives 0,0,1,1,2,2,3,3,3. Rows gives 0,1,2,2: the step 87381 is rounded down, so
    // after three source rows the accumulator holds 65535, one short of a fourth row, and the last
    // one is repeated.
    const std::vector<int> columns = sref::Columns(4, 9), rows = sref::Rows(3, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(LoadValue(At(destination.get(), x, y), 4),
                      0x010203u * uint32_t(1 + columns[x] + 8 * (1 + rows[y])));
}

// Pixels of a caller's buffer: not owned.
class Borrowed : public TestSurface<Borrowed> {
public:
    // Runs before the base destructor, which therefore finds no pointer to the vector's memory to
    // free.
    ~Borrowed() { pixelBase = firstRow = nullptr; }
};

// A destination whose alpha plane cannot be made (65536 x 65536) still gets its pixels; the
// alpha copy is left out.
TEST(StretchPipeline, AlphaCopyIsSkippedWhenTheDestinationPlaneCannotBeMade) {
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, 8, 0, 0);
    // Backs just the first four rows at a pitch of 65536. Declared before the destination, it is
    // destroyed after it.
    std::vector<uint8_t> rows(4 * 65536, 0);
    Owned<Borrowed> destination(new Borrowed());
    destination->InitFromPrototype(prototype->implementation, 65536, 65536, 65536);
    destination->pixelBase = destination->firstRow = rows.data();
    // Keeps drawing within the four rows that have memory behind them.
    destination->SetClipRect(0, 0, 4, 4);
    Owned<> source = MakeSurface(8, 2, 2);
    for (int i = 0; i < 4; ++i) source->firstRow[(i / 2) * source->rowStep + i % 2] = uint8_t(10 + i);
    // The source must have a plane, so that the copy is left out because of the destination alone.
    ASSERT_NE(source->CreateAlphaBuffer(), nullptr);
    ASSERT_EQ(source->Stretch(destination.get(), 0, 0, 4, 4, 0, 0, 2, 2, 0, 0, 0, STRETCH_COPYALPHA), 1);
    EXPECT_EQ(destination->alphaBase, nullptr);
    // Each source pixel covers a 2 x 2 block: (3, 1) shows 10 + 0 + 1 = 11.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(rows[size_t(y) * 65536 + x], 10 + (y / 2) * 2 + x / 2) << x << "," << y;
}

}  // namespace
