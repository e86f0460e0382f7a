// Every slot of every routine table, at every processor level and every format, holds a routine:
// a slot with nothing to do holds a refusing one, so no caller can reach a missing routine.
// The levels' tables are walked whether or not this processor runs them.
#include <gtest/gtest.h>

#include <string>

#include "blit/kernels/level_kernels.h"
#include "blit/kernels/refusing_routines.h"
#include "blit/kernels/routine_tables.h"
#include "blit/kernels/stretch_filter.h"
#include "blit/kernels/stretch_filter_x86.h"
#include "blit/kernels/stretch_fixed_rows.h"
#include "blit/kernels/stretch_row_tables.h"
#include "surface/surface_classes.h"

namespace {

using namespace orv::kernels;

// Collects the name of every empty slot, so that one failure lists them all.
struct SlotWalk {
    // One name per line, in walk order. It stays an empty string while no null slot is met, which
    // is what the test compares against at the end.
    std::string empty;
    template <class Fn>
    void Check(const Fn& routine, const std::string& where) {
        // Records a null and carries on instead of asserting, so later slots are still visited. As
        // a template it takes function pointers of every signature and pointers to whole tables
        // alike.
        if (routine == nullptr) empty += where + "\n";
    }
};

// Indexed by format number, so the order must follow the ORV_FORMAT_ values. If the count grew
// without a new name here, the last entry would be null, and appending a null to a std::string is
// undefined.
const char* const kFormatNames[ORV_FORMAT_COUNT] = {"8", "15", "16", "24", "32"};
// Indexed by KernelLevel, under the same rule: a new level needs its name here, in enum order.
const char* const kLevelNames[KERNEL_LEVEL_COUNT] = {"scalar", "SSE2", "SSSE3", "AVX2"};

// A new member of a table changes its size and stops the build here until the walk covers it.
static_assert(sizeof(SurfaceRoutines) == 14 * sizeof(void*));
// The five arrays are setup, pixel, row, transparentRow and run, each with one entry per ink.
static_assert(sizeof(InkEffectTable) == 5 * INK_COUNT * sizeof(void*));
static_assert(sizeof(TransparentRowKernels) == 2 * sizeof(void*));
// The terms follow the members WalkLevel visits. The first two pointers are moveRow and moveBlock;
// the later two are resampleFilters and resampleFixedRows, which point to tables held elsewhere
// and so count as one pointer each.
static_assert(sizeof(LevelKernels) == sizeof(void*) * 2 + sizeof(TransparentRowKernels) * ORV_FORMAT_COUNT +
                                          sizeof(CompressedRowFn) * ORV_FORMAT_COUNT +
                                          sizeof(InkEffectTable) * ORV_FORMAT_COUNT +
                                          sizeof(ConvertRowFn) * ORV_FORMAT_COUNT * ORV_FORMAT_COUNT +
                                          sizeof(StretchRowTables) + 2 * sizeof(void*) + sizeof(RotateKernels) +
                                          sizeof(PlacedCopyKernels));
// With five formats the walk checks 3 * 5 + 2 = 17 slots. The extra pointer's worth is room for
// the member mapped, which is no routine and is not checked.
static_assert(sizeof(StretchRowTables) == sizeof(void*) * (3 * ORV_FORMAT_COUNT + 2) + sizeof(void*));
static_assert(sizeof(RotateKernels) == sizeof(void*) * (3 * ORV_FORMAT_COUNT + 1));
static_assert(sizeof(VectorFilters) == 4 * sizeof(void*));
// The int is not a slot. With 4-byte pointers the sum is 12; with 8-byte pointers alignment would
// round the struct up to 24, not 20, so this equality belongs to a 32-bit build.
static_assert(sizeof(FixedRowFilters) == sizeof(int) + 2 * sizeof(void*));
static_assert(sizeof(PlacedCopyKernels) == 4 * sizeof(void*));

void WalkSurfaceRoutines(SlotWalk& walk, const SurfaceRoutines* r, const std::string& where) {
    // A missing table is reported once under its own name, and returning here keeps the member
    // reads below from going through null.
    if (!r) return walk.Check(r, where);
    walk.Check(r->storeColour, where + " storeColour");
    walk.Check(r->readPixel, where + " readPixel");
    walk.Check(r->fill, where + " fill");
    walk.Check(r->transparentCopy, where + " transparentCopy");
    walk.Check(r->transparentInk, where + " transparentInk");
    walk.Check(r->opaqueCopy, where + " opaqueCopy");
    walk.Check(r->opaqueInk, where + " opaqueInk");
    walk.Check(r->transparentMix, where + " transparentMix");
    walk.Check(r->opaqueMix, where + " opaqueMix");
    walk.Check(r->mirror, where + " mirror");
    walk.Check(r->replace, where + " replace");
    walk.Check(r->convert, where + " convert");
    walk.Check(r->measureCompressed, where + " measureCompressed");
    walk.Check(r->writeCompressed, where + " writeCompressed");
}

void WalkInks(SlotWalk& walk, const InkEffectTable& t, const std::string& where) {
    // Goes through every index below INK_COUNT, not just the inks that can be drawn, since any
    // index may be looked up.
    for (int ink = 0; ink < INK_COUNT; ++ink) {
        const std::string at = where + " ink " + std::to_string(ink);
        walk.Check(t.setup[ink], at + " setup");
        walk.Check(t.pixel[ink], at + " pixel");
        walk.Check(t.row[ink], at + " row");
        walk.Check(t.transparentRow[ink], at + " transparentRow");
        walk.Check(t.run[ink], at + " run");
    }
}

// Declared ahead because WalkLevel calls these before their definitions.
void WalkFilters(SlotWalk& walk, const VectorFilters& t, const std::string& level);
void WalkRotate(SlotWalk& walk, const RotateKernels& t, const std::string& level);
void WalkStretchRows(SlotWalk& walk, const StretchRowTables& t, const std::string& variant);

// Reads pointers and never calls them, so the AVX2 table can be walked on a processor without
// AVX2.
void WalkLevel(SlotWalk& walk, const LevelKernels& k, const std::string& level) {
    walk.Check(k.moveRow, level + " moveRow");
    walk.Check(k.moveBlock, level + " moveBlock");
    for (int f = 0; f < ORV_FORMAT_COUNT; ++f) {
        const std::string where = level + " format " + kFormatNames[f];
        walk.Check(k.transparentRows[f].keyed, where + " transparentRows.keyed");
        walk.Check(k.transparentRows[f].alpha, where + " transparentRows.alpha");
        walk.Check(k.compressedKeyedRows[f], where + " compressedKeyedRows");
        WalkInks(walk, k.inks[f], where);
        // Covers the whole square of formats, including the diagonal where source and destination
        // are the same.
        for (int to = 0; to < ORV_FORMAT_COUNT; ++to)
            walk.Check(k.convertRows[f][to], where + " convertRows to " + kFormatNames[to]);
    }
    WalkStretchRows(walk, k.stretchRows, level);
    walk.Check(k.resampleFilters, level + " resampleFilters");
    // The pointer is checked first and followed only when set, so a missing table gives one line
    // in the list instead of a crash.
    if (k.resampleFilters) WalkFilters(walk, *k.resampleFilters, level);
    walk.Check(k.resampleFixedRows, level + " resampleFixedRows");
    if (k.resampleFixedRows) {
        walk.Check(k.resampleFixedRows->rowToFloats, "stretch fixed rows " + level + " rowToFloats");
        walk.Check(k.resampleFixedRows->rowToPixels, "stretch fixed rows " + level + " rowToPixels");
    }
    WalkRotate(walk, k.rotate, level);
    // The index is bytes per pixel less one: row[0] serves 1-byte pixels and row[3] 4-byte ones,
    // hence the b + 1 in the name.
    for (int b = 0; b < 4; ++b)
        walk.Check(k.placed.row[b], "placed turn " + level + " " + std::to_string(b + 1) + " bytes");
}

void WalkStretchRows(SlotWalk& walk, const StretchRowTables& t, const std::string& variant) {
    for (int f = 0; f < ORV_FORMAT_COUNT; ++f) {
        const std::string where = "stretch " + variant + " format " + kFormatNames[f];
        walk.Check(t.pixelStep[f], where + " pixelStep");
        walk.Check(t.row[f], where + " row");
        walk.Check(t.clippedRow[f], where + " clippedRow");
    }
    // There is one prepare32 per table rather than one per format, so it is checked outside the
    // loop.
    walk.Check(t.prepare32.planBytes, "stretch " + variant + " prepare32.planBytes");
    walk.Check(t.prepare32.build, "stretch " + variant + " prepare32.build");
}

// The resampling filters' vector passes (32-bit pixels only).
void WalkFilters(SlotWalk& walk, const VectorFilters& t, const std::string& level) {
    walk.Check(t.pixelsToFloats, "stretch filter " + level + " pixelsToFloats");
    walk.Check(t.rowBlockToFloats, "stretch filter " + level + " rowBlockToFloats");
    walk.Check(t.rowToPixels, "stretch filter " + level + " rowToPixels");
    walk.Check(t.columnsToPixels, "stretch filter " + level + " columnsToPixels");
}

void WalkRotate(SlotWalk& walk, const RotateKernels& t, const std::string& level) {
    walk.Check(t.smoothGrey, "rotate " + level + " smoothGrey");
    for (int f = 0; f < ORV_FORMAT_COUNT; ++f) {
        const std::string where = "rotate " + level + " format " + kFormatNames[f];
        walk.Check(t.nearest[f], where + " nearest");
        walk.Check(t.smooth[f], where + " smooth");
        walk.Check(t.quarter[f], where + " quarter");
    }
}

TEST(TableSlots, EveryTableOfEveryLevelAndFormatHoldsARoutineInEverySlot) {
    SlotWalk walk;
    for (int f = 0; f < ORV_FORMAT_COUNT; ++f) {
        WalkSurfaceRoutines(walk, orv::PlainRoutines(f), std::string("plain format ") + kFormatNames[f]);
        WalkSurfaceRoutines(walk, orv::CompressedRoutines(f), std::string("compressed format ") + kFormatNames[f]);
        walk.Check(ChannelReader(f), std::string("stretch filter format ") + kFormatNames[f] + " reader");
        walk.Check(ChannelWriter(f), std::string("stretch filter format ") + kFormatNames[f] + " writer");
    }
    for (int level = 0; level < KERNEL_LEVEL_COUNT; ++level) {
        WalkLevel(walk, KernelsAt(KernelLevel(level)), kLevelNames[level]);
    }
    // These two tables are walked in their own right, besides the stretchRows inside each level,
    // so they are covered whichever levels use them.
    WalkStretchRows(walk, ReferenceStretchRows(), "reference");
    WalkStretchRows(walk, MappedStretchRows(), "mapped");
    EXPECT_EQ(walk.empty, "") << "empty slots";
}

}  // namespace
