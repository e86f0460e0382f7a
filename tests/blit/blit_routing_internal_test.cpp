// Which routines run, on which surfaces, for blits between depths, from compressed sources and
// with mixing functions.
#include <gtest/gtest.h>

#include "blit_recording.h"
#include "orvane/effects.h"

namespace {

using namespace blit_test;

// These tests issue blits whose routine tables log each call into the shared list Calls(), then
// check the logged entry number, table, surface addresses and clipped block. The fixture empties
// the list and builds a fresh destination for each test; a test that checks several blits
// separately empties it again between them. Logging happens only when a routine runs, so a refused
// blit or a failed temporary shows as an empty list. Entries 3 and 5 also move real pixels, which
// lets one test read a colour back, while the ink, mixing and conversion entries only log.
OrvColour ORVANE_CDECL KeepDestination(OrvColour d, OrvColour, uint32_t) { return d; }

// A 10 x 8 source in some format onto a 12 x 10 16-bit destination clipped to x 2..9, y 1..7;
// the block (1, 1, 5, 2) to (0, 3) clips to (3, 1, 3, 2) to (2, 3).
class BlitRouting : public ::testing::Test {
protected:
    void SetUp() override {
        Calls().clear();
        destination = MakeSurface(16, 12, 10);
        // The arguments are left, top, width and height: 2 + 8 - 1 = 9 is the last column and 1 +
        // 7 - 1 = 7 the last row.
        destination->SetClipRect(2, 1, 8, 7);
    }
    // Uses EXPECT rather than ASSERT so that one failing case reports every coordinate that
    // differs.
    static void ExpectBlock(const KernelCall& c, int dx, int dy, int sx, int sy, int w, int h, const char* what) {
        EXPECT_EQ(c.destX, dx) << what;
        EXPECT_EQ(c.destY, dy) << what;
        EXPECT_EQ(c.srcX, sx) << what;
        EXPECT_EQ(c.srcY, sy) << what;
        EXPECT_EQ(c.width, w) << what;
        EXPECT_EQ(c.height, h) << what;
    }
    Owned<> destination;
};

TEST_F(BlitRouting, APlainCopyBetweenDepthsIsOneConversion) {
    Owned<> source = MakeSurface(24, 10, 8);
    EXPECT_EQ(source->Blit(destination.get(), 0, 3, 1, 1, 5, 2, 0, 0, 0, 0), 1);
    // ASSERT stops the test here, because the next line indexes the list. The reference taken
    // there holds only until the list is cleared or grows with another blit.
    ASSERT_EQ(Calls().size(), 1u);
    const KernelCall& c = Calls()[0];
    EXPECT_EQ(c.entry, 11);
    EXPECT_EQ(c.table, RecordingTable(ORV_FORMAT_24)) << "the source's table converts";
    EXPECT_EQ(c.destinationAddress, destination.get());
    // The width is the clipped 3, not the requested 5, so the row is 6 bytes.
    EXPECT_EQ(c.rowBytes, 3 * 2) << "width x destination bytes per pixel";
    ExpectBlock(c, 2, 3, 3, 1, 3, 2, "conversion");
}

// Anything but a plain opaque copy converts into a temporary of the destination's format, which
// keys on the source's transparent colour, and blits that with the effect.
TEST_F(BlitRouting, EffectsBetweenDepthsGoThroughATemporaryInTheDestinationFormat) {
    Owned<> source = MakeSurface(24, 10, 8);
    source->SetTransparentColour(ORV_RGB(255, 0, 255));
    // Effect 13 takes the address of this object as its parameter, so it must stay alive for the
    // whole loop.
    CEffectEx half;
    half.SetRGBA(0x80FFFFFF);
    // Mode and effect together choose the entry: 3 is keyed, 4 keyed with ink, 5 opaque, 6 opaque
    // with ink. An ink of -1 is the record's default, left untouched by copies that take no ink.
    struct Case {
        const char* what;
        int mode;
        uint32_t effect, param, flags;
        int entry, ink;
        uint32_t handed;
    } cases[] = {
        {"transparent mode", 1, 0, 0, 0, 3, -1, 0},
        {"ink 1", 0, 1, 40, 0, 6, 1, 40},
        {"ink 13 decoded before the conversion", 1, 13, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&half)), 0, 4,
         1, 63},
        {"edge smoothing", 0, 0, 0, BLIT_ANTIALIAS, 5, -1, 0},
    };
    for (const Case& k : cases) {
        Calls().clear();
        EXPECT_EQ(source->Blit(destination.get(), 0, 3, 1, 1, 5, 2, k.mode, k.effect, k.param, k.flags), 1) << k.what;
        // A minimum, not an exact count: only the first two calls are examined, and a case may
        // make more.
        ASSERT_GE(Calls().size(), 2u) << k.what;
        const KernelCall& convert = Calls()[0];
        const KernelCall& draw = Calls()[1];
        EXPECT_EQ(convert.entry, 11) << k.what;
        EXPECT_EQ(convert.sourceAddress, source.get()) << k.what;
        // The record holds a copy of the surface's fields from the moment of the call, so they can
        // be read even if the temporary is gone by now. Its address is only compared, never
        // followed.
        EXPECT_EQ(convert.destination.depth, 16) << k.what;
        EXPECT_EQ(convert.destination.width, 3) << k.what;
        EXPECT_EQ(convert.destination.height, 2) << k.what;
        // The temporary is just the clipped 3 x 2 block. The conversion uses up the source offset
        // (3, 1), so the draw below starts at (0, 0) of the temporary and alone applies the
        // destination position (2, 3).
        ExpectBlock(convert, 0, 0, 3, 1, 3, 2, k.what);

        EXPECT_EQ(draw.entry, k.entry) << k.what;
        EXPECT_EQ(draw.sourceAddress, convert.destinationAddress) << k.what << ": drawn from the temporary";
        EXPECT_EQ(draw.destinationAddress, destination.get()) << k.what;
        EXPECT_EQ(draw.table, RecordingTable(ORV_FORMAT_16)) << k.what;
        // The colour as 5-6-5 can show it.
        EXPECT_EQ(draw.source.transparentColour, ORV_RGB(248, 0, 248)) << k.what;
        // 5-6-5 keeps the top five bits of 255, which is 31: (31 << 11) | 31 = 0xF81F. Widened
        // again, 31 * 8 = 248, the colour checked above.
        EXPECT_EQ(draw.source.transparentPixel, 0xF81Fu) << k.what << ": 5-6-5 magenta";
        EXPECT_EQ(draw.ink, k.ink) << k.what;
        if (k.ink >= 0) {
            EXPECT_EQ(draw.param, k.handed) << k.what;
        }
        ExpectBlock(draw, 2, 3, 0, 0, 3, 2, k.what);
    }

    // The inner conversion carries the alpha plane along, so the temporary blends with it.
    ASSERT_NE(source->CreateAlphaBuffer(), nullptr);
    Calls().clear();
    EXPECT_EQ(source->Blit(destination.get(), 0, 3, 1, 1, 5, 2, 1, 0, 0, 0), 1);
    // Still exactly two: carrying the alpha plane across adds no recorded routine call.
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_NE(Calls()[1].source.alphaBase, nullptr);
}

// The compressed table has entries 3 to 6 only. Conversion and mixing therefore first unpack the
// clipped block into a plain surface of the same depth and run the missing routine from there.
TEST_F(BlitRouting, CompressedSourcesAreCopiedPlainFirstWhereTheirTableHasNoRoutine) {
    Owned<CompressedSurface> packed = MakeCompressed<CompressedSurface>(24, 10, 8);
    const SurfaceRoutines* packedTable = packed->routines;
    EXPECT_EQ(packed->Blit(destination.get(), 0, 3, 1, 1, 5, 2, 0, 0, 0, 0), 1);
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0].entry, 5);
    EXPECT_EQ(Calls()[0].table, packedTable) << "the block is unpacked by the compressed copy";
    ExpectBlock(Calls()[0], 0, 0, 3, 1, 3, 2, "unpack");
    EXPECT_EQ(Calls()[1].entry, 11);
    // This is the table that CompressedSurface::CreateSimilar installs on the plain copy; without
    // it the second call would not be recorded here.
    EXPECT_EQ(Calls()[1].table, RecordingTable(ORV_FORMAT_24));
    EXPECT_EQ(Calls()[1].sourceAddress, Calls()[0].destinationAddress);
    ExpectBlock(Calls()[1], 2, 3, 0, 0, 3, 2, "convert");

    // Same depth: the compressed copy draws directly.
    Owned<> same = MakeSurface(24, 12, 10);
    Calls().clear();
    EXPECT_EQ(packed->Blit(same.get(), 0, 0, 0, 0, 4, 4, 1, 0, 0, 0), 1);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].entry, 3);
    EXPECT_EQ(Calls()[0].table, packedTable);

    // Mixing has no compressed routine.
    Calls().clear();
    EXPECT_EQ(packed->BlitMix(same.get(), 1, 2, 3, 4, 2, 2, 1, KeepDestination, 5), 1);
    ASSERT_EQ(Calls().size(), 2u);
    // The unpacking is opaque although the mix is in transparent mode: a keyed copy would leave
    // the skipped pixels of the temporary unset, and the mix has to see the key colour itself.
    EXPECT_EQ(Calls()[0].entry, 5);
    EXPECT_EQ(Calls()[0].table, packedTable);
    EXPECT_EQ(Calls()[1].entry, 7);
    EXPECT_EQ(Calls()[1].table, RecordingTable(ORV_FORMAT_24));
    ExpectBlock(Calls()[1], 1, 2, 0, 0, 2, 2, "mix from the plain copy");
}

// Each refusal changes one thing about a call that otherwise works, and all of them must return 0
// before any routine runs. The valid call afterwards shows that the remaining arguments were good.
TEST_F(BlitRouting, BlitConvertCalledDirectlyValidatesAndClips) {
    Owned<> source = MakeSurface(32, 10, 8);
    EXPECT_EQ(source->BlitConvert(destination.get(), 0, 3, 1, 1, 5, 2, 0, 7, 0, 0), 0) << "ink 7";
    EXPECT_EQ(source->BlitConvert(destination.get(), 0, 3, 1, 1, 5, 2, 0, 14, 0, 0), 0) << "ink 14";
    EXPECT_EQ(source->BlitConvert(destination.get(), 0, 3, 1, 1, 5, 2, 3, 0, 0, 0), 0) << "mode 3";
    EXPECT_EQ(source->BlitConvert(nullptr, 0, 3, 1, 1, 5, 2, 0, 0, 0, 0), 0) << "no destination";
    // Column 10 is just past the clip's last column, 9, so no width is left.
    EXPECT_EQ(source->BlitConvert(destination.get(), 10, 3, 1, 1, 5, 2, 0, 0, 0, 0), 0) << "clipped away";
    Owned<CompressedSurface> packed = MakeCompressed<CompressedSurface>(16, 12, 10);
    EXPECT_EQ(source->BlitConvert(packed.get(), 0, 3, 1, 1, 5, 2, 0, 0, 0, 0), 0) << "compressed destination";
    EXPECT_EQ(source->Blit(packed.get(), 0, 3, 1, 1, 5, 2, 1, 0, 0, 0), 0) << "compressed, through the blit";
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(source->BlitConvert(destination.get(), 0, 3, 1, 1, 5, 2, 0, 0, 0, 0), 1);
    ASSERT_EQ(Calls().size(), 1u);
    ExpectBlock(Calls()[0], 2, 3, 3, 1, 3, 2, "clipped like the blit");
    EXPECT_EQ(Calls()[0].rowBytes, 6);

    // 8-bit ends need their palettes' lookup caches.
    Owned<> indexed = MakeSurface(8, 6, 6);
    // Kept aside so that the surface can be tried without a palette, first as destination and then
    // as source, and get the same one back for the conversion that succeeds.
    PaletteObject* palette = indexed->palette;
    indexed->palette = nullptr;
    Calls().clear();
    EXPECT_EQ(source->BlitConvert(indexed.get(), 0, 0, 0, 0, 2, 2, 0, 0, 0, 0), 0);
    EXPECT_EQ(indexed->BlitConvert(source.get(), 0, 0, 0, 0, 2, 2, 0, 0, 0, 0), 0);
    EXPECT_TRUE(Calls().empty());
    indexed->palette = palette;
    EXPECT_EQ(indexed->BlitConvert(source.get(), 0, 0, 0, 0, 2, 2, 0, 0, 0, 0), 1);
}

TEST_F(BlitRouting, MixingRunsEntrySevenInTransparentModeAndEightOtherwise) {
    Owned<> source = MakeSurface(16, 10, 8);
    // Mode 4 is here to show that entry 8 is not tied to mode 0.
    struct Case {
        int mode, entry;
    } cases[] = {{1, 7}, {0, 8}, {4, 8}};
    for (const Case& k : cases) {
        Calls().clear();
        EXPECT_EQ(source->BlitMix(destination.get(), 0, 3, 1, 1, 5, 2, k.mode, KeepDestination, 99), 1) << k.mode;
        ASSERT_EQ(Calls().size(), 1u) << k.mode;
        EXPECT_EQ(Calls()[0].entry, k.entry) << k.mode;
        EXPECT_EQ(Calls()[0].mix, KeepDestination);
        EXPECT_EQ(Calls()[0].user, 99u);
        ExpectBlock(Calls()[0], 2, 3, 3, 1, 3, 2, "mix");
    }
    // The last pass of the loop left one call in the list, which would spoil the check for
    // emptiness below.
    Calls().clear();
    Owned<> deep = MakeSurface(32, 4, 4);
    // The same 16-bit depth as the source, so only IsDeviceOnly can account for the refusal; the
    // compressed destination below matches in depth for the same reason.
    Owned<DeviceOnlySurface> device = MakeSurface<DeviceOnlySurface>(16, 4, 4);
    EXPECT_EQ(source->BlitMix(destination.get(), 0, 3, 1, 1, 5, 2, 1, nullptr, 0), 0) << "no function";
    EXPECT_EQ(source->BlitMix(deep.get(), 0, 0, 0, 0, 2, 2, 1, KeepDestination, 0), 0) << "depths differ";
    EXPECT_EQ(source->BlitMix(device.get(), 0, 0, 0, 0, 2, 2, 1, KeepDestination, 0), 0) << "device only";
    EXPECT_EQ(source->BlitMix(nullptr, 0, 0, 0, 0, 2, 2, 1, KeepDestination, 0), 0) << "no destination";
    EXPECT_EQ(source->BlitMix(destination.get(), 10, 3, 0, 0, 2, 2, 1, KeepDestination, 0), 0) << "clipped away";
    Owned<CompressedSurface> packed = MakeCompressed<CompressedSurface>(16, 4, 4);
    EXPECT_EQ(source->BlitMix(packed.get(), 0, 0, 0, 0, 2, 2, 0, KeepDestination, 0), 0) << "compressed destination";
    EXPECT_TRUE(Calls().empty());
}

// In a 3 x 3 neighbourhood stored row by row the middle is index 1 * 3 + 1 = 4, so this returns
// the destination's own pixel.
OrvColour ORVANE_CDECL Centre(const OrvColour* d, const OrvColour*, uint32_t) { return d[4]; }

// A temporary whose copy failed holds undefined pixels: nothing is drawn from it. The blits
// between depths and the mixing blit still report 1; the neighbourhood blit reports 0.
TEST_F(BlitRouting, NothingIsDrawnFromATemporaryWhoseCopyFailed) {
    // A local copy, since the shared table serves other surfaces too. It is declared before the
    // surface that points to it and so outlives it.
    SurfaceRoutines noCopy = *RecordingCompressedTable(ORV_FORMAT_24);
    noCopy.opaqueCopy = nullptr;
    Owned<CompressedSurface> packed = MakeCompressed<CompressedSurface>(24, 10, 8);
    packed->routines = &noCopy;
    Owned<> same = MakeSurface(24, 12, 10);
    EXPECT_EQ(packed->Blit(destination.get(), 0, 3, 1, 1, 5, 2, 0, 0, 0, 0), 1) << "unpacking failed";
    EXPECT_EQ(packed->BlitMix(same.get(), 0, 0, 0, 0, 2, 2, 1, KeepDestination, 0), 1) << "unpacking failed";
    EXPECT_EQ(packed->BlitCallback(same.get(), 0, 0, 0, 0, 2, 2, 3, 3, 1, 1, 1, 1, Centre, 0), 0);
    EXPECT_TRUE(Calls().empty());

    SurfaceRoutines noConvert = *RecordingTable(ORV_FORMAT_24);
    noConvert.convert = nullptr;
    Owned<> source = MakeSurface(24, 10, 8);
    source->routines = &noConvert;
    // Mode 1 matters: a plain opaque copy would convert straight to the destination and use no
    // temporary.
    EXPECT_EQ(source->Blit(destination.get(), 0, 3, 1, 1, 5, 2, 1, 0, 0, 0), 1) << "conversion into the temporary";
    EXPECT_TRUE(Calls().empty());

    // The neighbourhood blit reads a copy of the destination; without it nothing is written.
    SurfaceRoutines destinationNoCopy = *RecordingTable(ORV_FORMAT_24);
    destinationNoCopy.opaqueCopy = nullptr;
    Owned<> plain = MakeSurface(24, 4, 4);
    same->routines = &destinationNoCopy;
    // The marker lies inside the 2 x 2 block. Centre returns the middle pixel of the destination's
    // copy, so drawing from an unfilled copy could overwrite it.
    same->SetPixel(1, 1, ORV_RGB(1, 2, 3));
    EXPECT_EQ(plain->BlitCallback(same.get(), 0, 0, 0, 0, 2, 2, 3, 3, 1, 1, 1, 1, Centre, 0), 0);
    OrvColour c = 0;
    EXPECT_TRUE(same->GetPixel(1, 1, &c));
    EXPECT_EQ(c, ORV_RGB(1, 2, 3));
    // The surface was declared before destinationNoCopy and outlives it, so it must not keep
    // pointing to that table.
    same->routines = RecordingTable(ORV_FORMAT_24);
}

// When the destination's alpha plane cannot be made the colour copy keeps its result.
TEST_F(BlitRouting, AlphaCopyIsSkippedWhenTheDestinationPlaneCannotBeMade) {
    Owned<> source = MakeSurface(32, 4, 4), target = MakeSurface(32, 4, 4);
    ASSERT_NE(source->CreateAlphaBuffer(), nullptr);
    source->SetPixel(0, 0, ORV_RGB(9, 8, 7));
    // A height whose alpha plane exceeds any allocation; the clip rectangle still says 4 rows.
    const int height = target->height;
    target->height = 0x7FFFFFFF;
    EXPECT_EQ(source->Blit(target.get(), 0, 0, 0, 0, 4, 4, BLIT_OPAQUE, 0, 0, BLIT_COPYALPHA), 1);
    EXPECT_EQ(target->alphaBase, nullptr);
    // Put back before the pixel is read and the surface released, so that both see the real size.
    target->height = height;
    OrvColour c = 0;
    EXPECT_TRUE(target->GetPixel(0, 0, &c));
    EXPECT_EQ(c, ORV_RGB(9, 8, 7));
}

// The source is locked first and unlocked last. A failing lock is still logged, as Lock writes its
// event before returning 0, but no unlock may follow it: "LSLDUS" has no UD, while the source's
// lock is still given back.
TEST_F(BlitRouting, LocksOfConversionsAndMixing) {
    struct Case {
        const char* what;
        bool mix, destinationFails;
        const char* events;
        BOOL result;
        size_t calls;
    } cases[] = {
        {"conversion", false, false, "LSLDUDUS", 1, 1},
        {"conversion, destination lock fails", false, true, "LSLDUS", 0, 0},
        {"mixing", true, false, "LSLDUDUS", 1, 1},
        // Mixing reports the call as carried out even when it could not get at the pixels.
        {"mixing, destination lock fails", true, true, "LSLDUS", 1, 0},
    };
    for (const Case& k : cases) {
        Calls().clear();
        // A new log for each case, declared before the surfaces that hold its address so that it
        // outlives them.
        LockLog log;
        Owned<CountingSurface> s = MakeSurface<CountingSurface>(32, 4, 4);
        // Mixing needs equal depths, while the conversion path is taken only when they differ,
        // hence 32 or 16 bits.
        Owned<CountingSurface> d = MakeSurface<CountingSurface>(k.mix ? 32 : 16, 4, 4);
        s->log = d->log = &log;
        s->name = 'S';
        d->name = 'D';
        d->failLock = k.destinationFails;
        BOOL result = k.mix ? s->BlitMix(d.get(), 0, 0, 0, 0, 2, 2, 1, KeepDestination, 0)
                            : s->Blit(d.get(), 0, 0, 0, 0, 2, 2, 0, 0, 0, 0);
        EXPECT_EQ(result, k.result) << k.what;
        EXPECT_EQ(log.events, k.events) << k.what;
        EXPECT_EQ(Calls().size(), k.calls) << k.what;
    }
}

}  // namespace
