// The blit pipeline apart from the pixel kernels: validation, clipping, driver hand-over,
// effect decoding and the choice of routine, checked on recording routine tables.
#include <gtest/gtest.h>

#include <climits>

#include "blit_recording.h"
#include "orvane/effects.h"

namespace {

using namespace blit_test;

// A 10 x 8 source onto a 12 x 10 destination clipped to x 2..9, y 1..7.
class BlitPipeline : public ::testing::Test {
protected:
    // The recording is shared by all the tests, so it is emptied here; otherwise the calls counted
    // in one test would include those left by another.
    void SetUp() override {
        Calls().clear();
        source = MakeSurface(32, 10, 8);
        destination = MakeSurface(32, 12, 10);
        // The arguments are left, top, width and height, so the exclusive edges are clipRight = 2
        // + 8 = 10 and clipBottom = 1 + 7 = 8. The expected blocks below rest on these four
        // numbers.
        destination->SetClipRect(2, 1, 8, 7);
    }
    // Blits from the fixture's source to its destination. With the defaults this is a plain opaque
    // copy, so the clipping tests need to give only the block.
    BOOL Run(int dx, int dy, int sx, int sy, int w, int h, int mode = 0, uint32_t effect = 0, uint32_t param = 0,
             uint32_t flags = 0) {
        return source->Blit(destination.get(), dx, dy, sx, sy, w, h, mode, effect, param, flags);
    }
    Owned<> source, destination;
};

// The fields stand in the order of Blit's first block arguments, so a table row reads like the
// call it describes.
struct Rect {
    int destX, destY, srcX, srcY, width, height;
};

// Moving one edge of the block moves the matching edge on the other surface by the same amount and
// shortens the block. For "every edge at once", x goes from destX -1, srcX -2, width 20 to 1, 0,
// 18 at the source's left edge, to width 10 at its right edge, to 2, 1, 9 at clipLeft and to width
// 8 at clipRight.
TEST_F(BlitPipeline, ClipsAgainstTheSourceThenTheDestinationClipRectangle) {
    struct Case {
        const char* what;
        Rect given, expected;
    } cases[] = {
        {"srcX < 0 moves the destination right", {5, 2, -3, 0, 6, 4}, {8, 2, 0, 0, 2, 4}},
        {"srcY < 0 moves the destination down", {3, 4, 1, -2, 4, 5}, {3, 6, 1, 0, 4, 2}},
        {"a block past the source's right and bottom edges", {2, 1, 7, 5, 6, 6}, {2, 1, 7, 5, 3, 3}},
        {"left of clipLeft moves the source right", {0, 3, 1, 1, 5, 2}, {2, 3, 3, 1, 3, 2}},
        {"above clipTop moves the source down", {4, -1, 0, 2, 3, 4}, {4, 1, 0, 4, 3, 2}},
        {"destX + width = clipRight is accepted", {7, 1, 0, 0, 3, 1}, {7, 1, 0, 0, 3, 1}},
        {"one pixel more is cut at clipRight", {7, 1, 0, 0, 4, 1}, {7, 1, 0, 0, 3, 1}},
        {"destY + height = clipBottom is accepted", {2, 5, 0, 0, 1, 3}, {2, 5, 0, 0, 1, 3}},
        {"one row more is cut at clipBottom", {2, 5, 0, 0, 1, 4}, {2, 5, 0, 0, 1, 3}},
        {"every edge at once", {-1, -1, -2, -2, 20, 20}, {2, 1, 1, 0, 8, 7}},
    };
    for (const Case& k : cases) {
        // Emptied for each row, because the size check below expects exactly one call per blit.
        Calls().clear();
        const Rect& g = k.given;
        EXPECT_EQ(Run(g.destX, g.destY, g.srcX, g.srcY, g.width, g.height), 1) << k.what;
        ASSERT_EQ(Calls().size(), 1u) << k.what;
        const KernelCall& c = Calls()[0];
        // Entry 5 is the opaque plain copy, the routine that mode 0 with effect 0 must reach.
        EXPECT_EQ(c.entry, 5) << k.what;
        Rect got{c.destX, c.destY, c.srcX, c.srcY, c.width, c.height};
        const Rect& e = k.expected;
        EXPECT_TRUE(got.destX == e.destX && got.destY == e.destY && got.srcX == e.srcX && got.srcY == e.srcY &&
                    got.width == e.width && got.height == e.height)
            << k.what << ": got " << got.destX << "," << got.destY << " from " << got.srcX << "," << got.srcY
            << " size " << got.width << "x" << got.height;
        // The kernel must be handed the two surfaces themselves; a copy standing in for either
        // would show as another address.
        EXPECT_EQ(c.destinationAddress, destination.get());
        EXPECT_EQ(c.sourceAddress, source.get());
    }
}

TEST_F(BlitPipeline, NothingLeftAfterClippingIsRefused) {
    // Each row leaves a width or height of zero or less. For example, srcX -5 with width 5 moves
    // the destination to 5 and leaves width 0. The rows with INT_MAX and INT_MIN must come out
    // empty too, not wrap round to a block that looks drawable.
    const Rect empty[] = {
        {10, 1, 0, 0, 3, 3},             // starts at clipRight
        {2, 8, 0, 0, 3, 3},              // starts at clipBottom
        {2, 1, 10, 0, 3, 3},             // starts at the source's right edge
        {2, 1, 0, 0, 0, 3},              // no width
        {2, 1, 0, 0, 3, -1},             // negative height
        {0, 0, -5, 0, 5, 1},             // wholly left of the source
        {INT_MAX, 0, 0, 0, INT_MAX, 1},  // sums beyond the int range
        {0, 0, INT_MIN, 0, INT_MAX, 1},
        {INT_MIN, 2, 0, 0, 5, 1},
        {2, 2, 0, 0, INT_MIN, 1},
    };
    for (const Rect& r : empty) {
        EXPECT_EQ(Run(r.destX, r.destY, r.srcX, r.srcY, r.width, r.height), 0) << r.destX << "," << r.srcX;
    }
    // Nothing clears the recording inside the loop, so this one check covers every row.
    EXPECT_TRUE(Calls().empty());
}

TEST_F(BlitPipeline, InvalidRequestsAreRefusedBeforeAnything) {
    // Ink 14 lies beyond the known inks, while ink 7 is a valid number without a routine; the
    // driver test below shows ink 7 still being handed on. The opacity bit does not rescue it,
    // since that bit changes ink 0 only.
    struct Case {
        const char* what;
        int mode;
        uint32_t effect;
    } cases[] = {
        {"mode 2", 2, 0},
        {"mode -1", -1, 0},
        {"ink 14", 0, 14},
        {"ink 4095", 1, 0xFFF},
        {"ink 7 has no routine", 0, 7},
        {"ink 7 in transparent mode", 1, 7},
        {"ink 7 with the opacity bit", 0, 0x1007},
    };
    // The block lies wholly inside the source and the clip rectangle, so a 0 can come only from
    // the mode or the effect.
    for (const Case& k : cases) EXPECT_EQ(Run(2, 1, 0, 0, 3, 3, k.mode, k.effect, 0), 0) << k.what;
    EXPECT_EQ(source->Blit(nullptr, 0, 0, 0, 0, 3, 3, 0, 0, 0, 0), 0) << "null destination";
    Owned<DeviceOnlySurface> device = MakeSurface<DeviceOnlySurface>(32, 12, 10);
    EXPECT_EQ(source->Blit(device.get(), 0, 0, 0, 0, 3, 3, 0, 0, 0, 0), 0) << "device-only destination";
    // Its rows are shorter than the kernels would write.
    Owned<CompressedSurface> packed = MakeCompressed<CompressedSurface>(32, 12, 10);
    EXPECT_EQ(source->Blit(packed.get(), 0, 0, 0, 0, 3, 3, 0, 0, 0, 0), 0) << "compressed destination";
    // The same refusal must hold with a blend, transparent mode and the alpha flag, not only for
    // the plain copy.
    EXPECT_EQ(source->Blit(packed.get(), 0, 0, 0, 0, 3, 3, 1, 1, 30, BLIT_COPYALPHA), 0) << "compressed, ink 1";
    EXPECT_TRUE(Calls().empty());
}

// Effect words and parameters against the routine run and the ink and parameter handed to it.
TEST_F(BlitPipeline, EffectDecodingChoosesTheRoutine) {
    // The top byte given to SetRGBA is the opacity. The coefficients expected below fit (255 -
    // opacity) / 2, rounded down: 0x80 gives 127 / 2 = 63 and 0x7F gives 128 / 2 = 64. Opacity 0
    // is a case apart that draws nothing.
    CEffectEx half, invisible, opaque, nearlyHalf;
    half.SetRGBA(0x80FFFFFF);
    invisible.SetRGBA(0x00FFFFFF);
    opaque.SetRGBA(0xFFFFFFFF);
    nearlyHalf.SetRGBA(0x7F000000);
    // Ink 13 receives the address of its effect object as the parameter, so these objects must
    // live until the loop has ended.
    auto p = [](CEffectEx& e) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&e)); };
    // Inks 6 and 12 carry their coefficient in the top byte, and only that byte is clamped:
    // 0xFF123456 becomes 0x80123456. Opacity 255 ends differently by route: through the opacity
    // bit it is a blend with coefficient 0, through ink 13 a plain copy.
    struct Case {
        const char* what;
        int mode;
        uint32_t effect, param;
        // 5 and 3 are the plain copies, opaque and transparent; 6 and 4 are their counterparts
        // that take an ink.
        int entry;  // 0: nothing runs, result 1
        // -1 marks a plain copy, which is handed no ink; handedParam is then not compared.
        int ink;
        uint32_t handedParam;
    } cases[] = {
        {"ink 0 opaque", 0, 0, 0x1234, 5, -1, 0},
        {"ink 0 transparent", 1, 0, 0, 3, -1, 0},
        {"ink 1 with 0 is the plain copy", 0, 1, 0, 5, -1, 0},
        {"ink 1 with 0, transparent", 1, 1, 0, 3, -1, 0},
        {"ink 1 with 50", 0, 1, 50, 6, 1, 50},
        {"ink 1 with 127", 1, 1, 127, 4, 1, 127},
        {"ink 1 with 128 draws nothing", 1, 1, 128, 0, 0, 0},
        {"ink 1 above 128 is clamped to 128", 0, 1, 200, 0, 0, 0},
        {"ink 1 with 0xFFFFFFFF is clamped too", 0, 1, 0xFFFFFFFFu, 0, 0, 0},
        {"opacity 255 blends with coefficient 0", 0, EFFECT_ALPHAPARAM, 0xFF000000u, 6, 1, 0},
        {"opacity 0 draws nothing", 1, EFFECT_ALPHAPARAM, 0x00FFFFFFu, 0, 0, 0},
        {"opacity 128 gives coefficient 63", 1, EFFECT_ALPHAPARAM, 0x80000000u, 4, 1, 63},
        {"opacity 1 gives coefficient 127", 0, EFFECT_ALPHAPARAM, 0x01000000u, 6, 1, 127},
        {"the opacity bit only applies to ink 0", 0, EFFECT_ALPHAPARAM | 3, 0, 6, 3, 0},
        {"bits 13-31 are ignored", 0, 0xFFFFE000u, 7, 5, -1, 0},
        {"ink 6 coefficient clamped to 128", 0, 6, 0xFF123456u, 6, 6, 0x80123456u},
        {"ink 12 coefficient clamped to 128", 1, 12, 0x81ABCDEFu, 4, 12, 0x80ABCDEFu},
        {"ink 6 coefficient 64 kept", 0, 6, 0x40123456u, 6, 6, 0x40123456u},
        {"ink 2 parameter passed on", 1, 2, 0xDEADu, 4, 2, 0xDEADu},
        {"ink 11 parameter passed on", 0, 11, 9, 6, 11, 9},
        {"ink 13 without an object is a plain copy", 0, 13, 0, 5, -1, 0},
        {"ink 13 opacity 0x80 gives coefficient 63", 1, 13, p(half), 4, 1, 63},
        {"ink 13 opacity 0x7F gives coefficient 64", 0, 13, p(nearlyHalf), 6, 1, 64},
        {"ink 13 opacity 0 draws nothing", 0, 13, p(invisible), 0, 0, 0},
        {"ink 13 opacity 255 is a plain copy", 1, 13, p(opaque), 3, -1, 0},
    };
    for (const Case& k : cases) {
        Calls().clear();
        EXPECT_EQ(Run(2, 1, 0, 0, 3, 2, k.mode, k.effect, k.param), 1) << k.what;
        // An invisible effect counts as success: the blit answers 1 although no kernel runs.
        if (k.entry == 0) {
            EXPECT_TRUE(Calls().empty()) << k.what;
            continue;
        }
        ASSERT_EQ(Calls().size(), 1u) << k.what;
        EXPECT_EQ(Calls()[0].entry, k.entry) << k.what;
        EXPECT_EQ(Calls()[0].ink, k.ink) << k.what;
        if (k.ink >= 0) {
            EXPECT_EQ(Calls()[0].param, k.handedParam) << k.what;
        }
    }
}

TEST_F(BlitPipeline, DriverDestinationTakesTheClippedBlitWithTheUndecodedEffect) {
    Owned<DriverSurface> driver = MakeSurface<DriverSurface>(32, 12, 10);
    driver->SetClipRect(2, 1, 8, 7);
    driver->driverResult = 1;
    // clipLeft 2 moves destX from 0 to 2 and srcX from 1 to 3, and cuts the width from 5 to 3. The
    // parameter is no effect object's address, so it must pass through without being decoded.
    EXPECT_EQ(source->Blit(driver.get(), 0, 3, 1, 1, 5, 2, 1, EFFECT_ALPHAPARAM | 13, 0x12345678u, 3), 1);
    // In order: source, destX, destY, srcX, srcY, width, height, mode, effect, parameter, flags.
    std::vector<int> expected = {static_cast<int>(reinterpret_cast<intptr_t>(source.get())),
                                 2,
                                 3,
                                 3,
                                 1,
                                 3,
                                 2,
                                 1,
                                 static_cast<int>(EFFECT_ALPHAPARAM | 13),
                                 0x12345678,
                                 3};
    EXPECT_EQ(driver->blitArguments, expected);
    EXPECT_TRUE(Calls().empty()) << "no kernel runs for a driver destination";

    // Ink 7 has no routine here, but a driver may have one.
    driver->blitArguments.clear();
    EXPECT_EQ(source->Blit(driver.get(), 2, 1, 0, 0, 1, 1, 0, 7, 0, 0), 1);
    EXPECT_EQ(driver->blitArguments.size(), 11u);

    // Validation and clipping come first.
    driver->blitArguments.clear();
    // Mode 2 is refused here, and the next blit starts at clipRight, so neither may reach the
    // driver.
    EXPECT_EQ(source->Blit(driver.get(), 2, 1, 0, 0, 1, 1, 2, 0, 0, 0), 0);
    EXPECT_EQ(source->Blit(driver.get(), 10, 1, 0, 0, 1, 1, 0, 0, 0, 0), 0);
    EXPECT_TRUE(driver->blitArguments.empty());
}

// Locks: source first, destination second, given back in the opposite order on every path.
TEST_F(BlitPipeline, LocksAreTakenAndGivenBackOnEveryPath) {
    struct Case {
        const char* what;
        bool sourceFails, destinationFails;
        // Each event is L or U followed by the surface's name. A failed lock is still logged but
        // must not be unlocked: "LS" ends there, and "LSLDUS" gives back only the source.
        const char* events;
        BOOL result;
    } cases[] = {
        {"both lock", false, false, "LSLDUDUS", 1},
        {"the destination fails", false, true, "LSLDUS", 0},
        {"the source fails", true, false, "LS", 0},
    };
    for (const Case& k : cases) {
        Calls().clear();
        // Both surfaces write to one log, which is what makes their relative order visible. It is
        // declared before them so that it outlives them.
        LockLog log;
        Owned<CountingSurface> s = MakeSurface<CountingSurface>(32, 4, 4);
        Owned<CountingSurface> d = MakeSurface<CountingSurface>(32, 4, 4);
        s->log = d->log = &log;
        s->name = 'S';
        d->name = 'D';
        s->failLock = k.sourceFails;
        d->failLock = k.destinationFails;
        // Ink 1 with 30 is a real blend, so both surfaces are needed and a kernel runs if both
        // locks succeed.
        EXPECT_EQ(s->Blit(d.get(), 0, 0, 0, 0, 2, 2, 1, 1, 30, 0), k.result) << k.what;
        EXPECT_EQ(log.events, k.events) << k.what;
        EXPECT_EQ(Calls().size(), k.result ? 1u : 0u) << k.what;
    }
}

TEST_F(BlitPipeline, EightBitBlendsNeedTheDestinationPalette) {
    Owned<> s = MakeSurface(8, 4, 4), d = MakeSurface(8, 4, 4);
    PaletteObject* palette = d->palette;
    d->palette = nullptr;
    EXPECT_EQ(s->Blit(d.get(), 0, 0, 0, 0, 2, 2, 0, 1, 30, 0), 0) << "ink 1 maps colours through the palette";
    EXPECT_EQ(s->Blit(d.get(), 0, 0, 0, 0, 2, 2, 0, 0, 0, 0), 1) << "a plain copy moves indices";
    // With an alpha plane on the source, transparent mode with effect 0 is no longer a plain index
    // copy but a blend, so the missing palette matters again.
    ASSERT_NE(s->CreateAlphaBuffer(), nullptr);
    EXPECT_EQ(s->Blit(d.get(), 0, 0, 0, 0, 2, 2, 1, 0, 0, 0), 0) << "an alpha blend maps colours too";
    d->palette = palette;
    EXPECT_EQ(s->Blit(d.get(), 0, 0, 0, 0, 2, 2, 1, 0, 0, 0), 1);
    // The blend that went through leaves a lookup cache on the destination's palette.
    EXPECT_NE(palette->lookupCache, nullptr);
}

}  // namespace
