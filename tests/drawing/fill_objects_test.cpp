// The fill objects through the exported interface: their table layout, construction, copies and
// offsets, flat fills and tiling at every depth.
#include <gtest/gtest.h>

#include "vtable_slot.h"
#include <stddef.h>
#include <string.h>

#include <vector>

#include "drawing_test_util.h"
#include "orvane/fills.h"

namespace {

using namespace drawing_test;

template <typename F>
int Slot(F f) {
    return orv_test::SlotOf(f);
}

// Adds one virtual method behind the inherited ones, so its slot number equals the number of slots
// in the base table. The method has no body: only its member pointer is taken, and no Probe is
// ever made.
struct Probe : CFillFlat {
    Probe() : CFillFlat(1) {}
    virtual void Appended();
};

TEST(FillObjects, TablesKeepTheirSlotsAndFieldsTheirOffsets) {
    // Callers reach these methods by slot number, so a new virtual method may only go at the end
    // of the table. An overriding method keeps the slot of the one it replaces, as the derived
    // classes show.
    EXPECT_EQ(Slot(&CFillData::DeletingDestructor), 0);
    EXPECT_EQ(Slot(&CFillData::SetOffset), 1);
    EXPECT_EQ(Slot(&CFillData::FillSurface), 2);
    EXPECT_EQ(Slot(&CFillData::Fill), 3);
    EXPECT_EQ(Slot(&Probe::Appended), ORVANE_FILL_VIRTUAL_COUNT);
    EXPECT_EQ(Slot(&CFillDir::FillSurface), 2);
    EXPECT_EQ(Slot(&CFillMosaic::SetOffset), 1);
    EXPECT_EQ(Slot(&CFillFlat::Fill), 3);
    // The first field sits at 4, right behind a table pointer of four bytes, so these numbers hold
    // only for a 32-bit build.
    EXPECT_EQ(offsetof(CFillFlat, colour), 4u);
    EXPECT_EQ(offsetof(CFillDir, offsetX), 4u);
    EXPECT_EQ(offsetof(CFillDir, offsetY), 8u);
    EXPECT_EQ(offsetof(CFillDir, colour1), 12u);
    EXPECT_EQ(offsetof(CFillDir, colour2), 16u);
    EXPECT_EQ(offsetof(CFillDir, vertical), 20u);
    EXPECT_EQ(offsetof(CFillMosaic, tile), 4u);
    EXPECT_EQ(offsetof(CFillMosaic, offsetX), 8u);
    EXPECT_EQ(offsetof(CFillMosaic, offsetY), 12u);
    // Nine members of four bytes each come before this one, 9 * 4 = 36, so it moves if any of them
    // changes size.
    EXPECT_EQ(offsetof(PolygonExArgs, filled), 36u);
}

// Hides an object's type from the optimiser, so that calls go through the table as a caller's
// would (members reached only that way are not exported by name).
template <class T>
T* Opaque(T* p) {
    // The empty assembly adds no instruction, but its read-write operand makes the compiler assume
    // that p may have changed. It can then no longer tell which class the object has.
    asm volatile("" : "+r"(p));
    return p;
}

// Reads the table pointer from the first bytes of the object, where this relies on it being
// stored. The copy through memcpy avoids reading the object through a pointer of an unrelated
// type.
const void* TableOf(const void* object) {
    const void* table;
    memcpy(&table, object, sizeof table);
    return table;
}

#if defined(_WIN32)
// The abstract base's constructor, called on raw storage as a derived class would.
extern "C" void __attribute__((thiscall)) ConstructFillData(void* self) __asm__("__ZN9CFillDataC1Ev");

TEST(FillObjects, ExportedTablesAreTheTablesOfLiveObjects) {
    // The base class is abstract and cannot be created directly. Room for one pointer is enough,
    // since it has no data besides its table pointer.
    alignas(void*) unsigned char raw[sizeof(void*)];
    ConstructFillData(raw);
    EXPECT_EQ(TableOf(raw), _vtbl_CFillData);
    CFillFlat flat(1);
    CFillDir dir(1, 2, 0, 0, 0);
    CFillMosaic mosaic(nullptr, 0, 0);
    EXPECT_EQ(TableOf(&flat), _vtbl_CFillFlat);
    EXPECT_EQ(TableOf(&dir), _vtbl_CFillDir);
    EXPECT_EQ(TableOf(&mosaic), _vtbl_CFillMosaic);
    // Inherited slots share the base bodies.
    EXPECT_EQ(_vtbl_CFillFlat[2], _vtbl_CFillData[2]);
    EXPECT_EQ(_vtbl_CFillMosaic[2], _vtbl_CFillData[2]);
    // Slot 2 is FillSurface. Only the gradient brings its own body for it; the other two must
    // share the base's entry.
    EXPECT_NE(_vtbl_CFillDir[2], _vtbl_CFillData[2]);
    EXPECT_EQ(_vtbl_CFillFlat[1], _vtbl_CFillData[1]);
}
#endif

TEST(FillObjects, ConstructionCopiesAndOffsets) {
    EXPECT_EQ(CFillFlat(0).colour, 8u) << "black is stored as red 8";
    EXPECT_EQ(CFillFlat(0x123456).colour, 0x123456u);
    CFillDir dir(0, 0, 1, -3, 7);
    EXPECT_EQ(dir.colour1, 8u);
    EXPECT_EQ(dir.colour2, 8u);
    // Each field starts with a value different from the one in dir, so a field that the assignment
    // left out would be noticed.
    CFillDir other(0x10, 0x20, 0, 1, 2);
    other = dir;
    EXPECT_EQ(other.vertical, 1);
    EXPECT_EQ(other.offsetX, -3);
    EXPECT_EQ(other.offsetY, 7);
    const CFillDir copied(other);
    EXPECT_EQ(copied.colour1, 8u);
    // A copy must carry the table of its own class, or virtual calls on it would go to the wrong
    // bodies.
    EXPECT_EQ(TableOf(&copied), TableOf(&dir));

    // The result packs the new offset into one value, y in the upper 16 bits and x in the lower.
    // Here -2 becomes 0xFFFE and 5 becomes 5 << 16, while the fields keep the full integers.
    EXPECT_EQ(dir.SetOffset(-2, 5), (5u << 16) + 0xFFFEu);
    EXPECT_EQ(dir.offsetX, -2);
    CFillMosaic mosaic(nullptr, 0, 0);
    // The packed result cuts x to 0x2345, but the field keeps 0x12345, as the copy below confirms.
    EXPECT_EQ(mosaic.SetOffset(0x12345, -1), 0xFFFF0000u + 0x2345u);
    EXPECT_EQ(mosaic.offsetY, -1);
    // The cast address serves only as a non-null start value. The assignment replaces it before
    // anything could use it as a surface.
    CFillMosaic second(reinterpret_cast<cSurfaceObject*>(&dir), 4, 5);
    second = mosaic;
    EXPECT_EQ(second.tile, nullptr);
    EXPECT_EQ(second.offsetX, 0x12345);
    CFillFlat flat(3);
    EXPECT_EQ(Opaque<CFillData>(&flat)->SetOffset(9, 9), 0u) << "a flat fill has no anchor";

    // Slot 0 frees a heap object with flag 1.
    CFillData* heap = Opaque<CFillData>(new CFillFlat(5));
    // The object is gone after this call, so the returned pointer may be compared but not
    // followed.
    EXPECT_EQ(heap->DeletingDestructor(1), heap);
}

TEST(FillObjects, FlatFillsPaintLogicalRectangles) {
    for (int depth : kDepths) {
        SCOPED_TRACE(DepthName(depth));
        cSurfaceObject s;
        s.Create(8, 4, Prototype(depth));
        const Colours col = ColoursOf(s);
        s.FillColour(col.background);
        s.SetOrigin(2, 1);
        CFillFlat flat(col.ink);
        EXPECT_TRUE(s.FillRectWith(3, 2, 4, 2, &flat)) << "pixels (1, 1) to (5, 3)";
        EXPECT_EQ(Picture(s, {col.background, col.ink}), "........\n.AAAA...\n.AAAA...\n........\n");
        // Less the origin (2, 1), this one-pixel rectangle lies at pixel (-2, -1), so nothing is
        // left to paint and the call returns false.
        EXPECT_FALSE(s.FillRectWith(0, 0, 1, 1, &flat)) << "outside the surface";
        EXPECT_FALSE(s.FillRectWith(3, 2, 4, 2, nullptr));
        // The whole-surface form fills logical (0, 0) to (width, height).
        CFillFlat other(col.other);
        // Logical (0, 0)-(8, 4) becomes pixels (-2, -1)-(6, 3), of which six columns and three
        // rows lie on the surface.
        EXPECT_TRUE(s.FillWith(&other));
        EXPECT_EQ(Picture(s, {col.background, col.ink, col.other}), "BBBBBB..\nBBBBBB..\nBBBBBB..\n........\n");
    }
    cSurfaceObject s;
    s.Create(2, 1, Prototype(24));
    CFillFlat black(1);
    // Set directly, because the constructor would turn black into red 8 and leave nothing to test.
    black.colour = 0;
    // The last argument of Fill decides what happens to black: 0 lets it through, 1 has it painted
    // as red 8. The coordinates are two corners, so each call covers one pixel.
    EXPECT_TRUE(black.Fill(&s, 0, 0, 1, 1, 0));
    EXPECT_TRUE(black.Fill(&s, 1, 0, 2, 1, 1));
    EXPECT_EQ(s.GetPixelFast(0, 0), 0u);
    EXPECT_EQ(s.GetPixelFast(1, 0), 8u) << "asked never to give black";
}

TEST(FillObjects, MosaicsTileWithTheirOffsetAtEveryDepth) {
    constexpr int kTw = 5, kTh = 3;
    // The offsets cover none, one within the tile, negative ones, ones larger than the tile, and
    // the ends of the integer range, where a plain 32-bit sum with the position could overflow.
    const struct Offset { int x, y; } offsets[] = {{0, 0}, {2, 1}, {-1, -2}, {-13, 7}, {INT32_MIN, INT32_MAX}};
    for (int depth : kDepths) {
        for (int tileDepth : {depth, 32}) {
            // Converting into 8 bits goes through the palette's lookup cache, a concern of the blits.
            if (depth == 8 && tileDepth != 8) continue;
            for (const Offset& o : offsets) {
                SCOPED_TRACE(DepthName(depth) + " from " + DepthName(tileDepth) + " offset " + std::to_string(o.x) +
                             "," + std::to_string(o.y));
                cSurfaceObject target, tile;
                target.Create(37, 9, Prototype(depth));
                tile.Create(kTw, kTh, Prototype(tileDepth));
                std::vector<OrvColour> shown(kTw * kTh);
                for (int y = 0; y < kTh; ++y) {
                    for (int x = 0; x < kTw; ++x) {
                        // Colours the target shows as they are: at depth 8 its own palette's.
                        const OrvColour c = depth == 8 ? target.GetPaletteColour(10 + x + kTw * y)
                                                       : ORV_RGB(40 * x, 64 * y + 8, 8 * (x + y) + 16);
                        tile.SetPixel(x, y, c);
                        // As stored: with a lookup cache, 8-bit stores may pick an entry of the same 15-bit key.
                        shown[y * kTw + x] = tile.GetPixelFast(x, y);
                    }
                }
                target.FillColour(0);
                target.SetOrigin(-4, 3);
                target.SetClipRect(-3, 4, 34, 6);  // pixels 1..35 x 1..7
                CFillMosaic mosaic(&tile, o.x, o.y);
                // The rectangle reaches past the surface on all sides, so only the clip rectangle
                // limits what is painted.
                ASSERT_TRUE(target.FillRectWith(-10, -10, 100, 100, &mosaic));
                int wrong = 0;
                for (int y = 0; y < 9; ++y) {
                    for (int x = 0; x < 37; ++x) {
                        // The sums are made in 64 bits, since adding the largest offset to a
                        // position would overflow an int.
                        const int64_t lx = x - 4, ly = y + 3;
                        // The remainder of a negative number is negative in C++, so the tile size
                        // is added and the remainder taken again. For x = 1 and offset -1: lx =
                        // -3, the sum is -4, -4 % 5 = -4, and -4 + 5 gives column 1.
                        const int64_t gx = ((lx + o.x) % kTw + kTw) % kTw, gy = ((ly + o.y) % kTh + kTh) % kTh;
                        const bool inside = x >= 1 && x < 35 && y >= 1 && y < 7;
                        // Pixels outside the clip must still hold the 0 they were filled with, so
                        // painting too far counts as wrong too.
                        wrong += target.GetPixelFast(x, y) != (inside ? shown[gy * kTw + gx] : 0);
                    }
                }
                EXPECT_EQ(wrong, 0);
            }
        }
    }
}

TEST(FillObjects, MosaicsWithoutATileOrGradientsWithoutAContextPaintNothing) {
    cSurfaceObject target, empty;
    target.Create(6, 4, Prototype(32));
    target.FillColour(0x123456);
    CFillMosaic none(nullptr, 0, 0);
    EXPECT_FALSE(target.FillRectWith(0, 0, 6, 4, &none));
    CFillMosaic hollow(&empty, 0, 0);
    EXPECT_FALSE(target.FillRectWith(0, 0, 6, 4, &hollow)) << "an empty tile has no width";
    CFillDir gradient(0xFF, 0xFF00, 1, 0, 0);
    EXPECT_FALSE(target.FillRectWith(0, 0, 6, 4, &gradient)) << "memory surfaces have no device context";
    EXPECT_FALSE(target.FillWith(&gradient));
    // The target is not refilled in between, so this one pass shows that none of the four refused
    // fills changed a pixel.
    for (OrvColour c : Pixels(target)) EXPECT_EQ(c, 0x123456u);
}

}  // namespace
