// The surface object through the exported interface: lifecycle, origin, pixel access,
// transparency, the alpha channel and the prototype lookup.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "orvane/surface.h"

namespace {

// Fetches the shared prototype that Create takes its pixel format from. The result of
// GetSurfacePrototype, which tells whether the depth was matched exactly, is dropped, so an
// unsupported depth is rounded silently. Callers must not delete the pointer: the library releases
// prototypes when its last thread exits.
cSurfaceObject* Prototype(int depth, int type = 0) {
    cSurfaceObject* p = nullptr;
    cSurfaceObject::GetSurfacePrototype(&p, depth, type, 0);
    return p;
}

TEST(SurfaceObject, EmptyObjectAnswersThroughTheErrorSurface) {
    cSurfaceObject s;
    EXPECT_FALSE(s.IsValid());
    EXPECT_EQ(s.GetWidth(), 0);
    EXPECT_EQ(s.Lock(), nullptr);
    OrvColour c = 123;
    EXPECT_FALSE(s.GetPixel(0, 0, &c));
    // Starting all four at 7 makes an untouched output show: the sum would then be 28 or a part of
    // it instead of 0.
    int x = 7, y = 7, w = 7, h = 7;
    s.GetClipRect(&x, &y, &w, &h);
    EXPECT_EQ(x + y + w + h, 0);
    cSurfaceImplementation* error = s.implementation;
    s.Clear();
    EXPECT_EQ(s.implementation, error);  // the error surface is never released
    // The type does not tell an empty object from a real memory surface; only IsValid and the
    // failing calls do.
    EXPECT_EQ(error->GetType(), SURFACE_TYPE_MEMORY);
    EXPECT_FALSE(error->Lock());
}

TEST(SurfaceObject, CreateRaisesSizesAndEveryDepthRoundTripsPixels) {
    cSurfaceObject s;
    // Sizes below 1 are raised to 1 instead of failing, so 0 by -5 gives a 1 by 1 surface.
    ASSERT_NE(s.Create(0, -5, Prototype(32)), nullptr);
    EXPECT_EQ(s.GetWidth(), 1);
    EXPECT_EQ(s.GetHeight(), 1);
    EXPECT_EQ(s.status, 0u);

    // The read-back value shows the bits each depth keeps. At 15 bits green has five, so 0xFC
    // returns as 0xF8; at 16 bits it has six and 0xFC survives. The dropped low bits come back as
    // zeros, which is why white at 16 bits reads 0x00F8FCF8 and not 0x00FFFFFF.
    struct Case {
        int depth;
        OrvColour stored, readBack;
    } cases[] = {
        {15, 0x00F8FCF8, 0x00F8F8F8}, {16, 0x00F8FCF8, 0x00F8FCF8}, {16, 0x00FFFFFF, 0x00F8FCF8},
        {24, 0x00123456, 0x00123456}, {32, 0x00ABCDEF, 0x00ABCDEF},
    };
    for (const Case& k : cases) {
        ASSERT_NE(s.Create(37, 5, Prototype(k.depth)), nullptr) << k.depth;
        EXPECT_EQ(s.GetDepth(), k.depth);
        // The last pixel of the last row is used, with an odd width, so a wrong row step or pixel
        // size puts the store somewhere else than the read.
        s.SetPixel(36, 4, k.stored);
        OrvColour c = 0;
        EXPECT_TRUE(s.GetPixel(36, 4, &c));
        EXPECT_EQ(c, k.readBack) << "depth " << k.depth;
        EXPECT_EQ(s.GetPixelFast(36, 4), k.readBack);
        EXPECT_FALSE(s.GetPixel(37, 0, &c)) << "outside the clip rectangle";
    }
}

// 8-bit pixels read as the colour of their palette entry, also past a short palette's count,
// where every entry holds (8, 0, 0): only index 0 is pure black.
TEST(SurfaceObject, EightBitPixelsReadTheirPaletteEntry) {
    cSurfaceObject s;
    ASSERT_NE(s.Create(3, 1, Prototype(8)), nullptr);
    // LOGPALETTE has room for one entry; the three behind it make the four that palNumEntries
    // announces. Entries 0 and 2 stay black from the zero initialiser.
    struct {
        LOGPALETTE header;
        PALETTEENTRY more[3];
    } description = {};
    description.header.palVersion = 0x300;
    description.header.palNumEntries = 4;
    PALETTEENTRY* entries = description.header.palPalEntry;
    entries[1] = PALETTEENTRY{0x10, 0x20, 0x30, 0};
    entries[3] = PALETTEENTRY{0xF0, 0xE0, 0xD0, 0};
    ASSERT_TRUE(s.SetLogPalette(&description.header, 0));
    struct Case {
        int index;
        OrvColour colour;
    } cases[] = {{0, 0}, {3, ORV_RGB(0xF0, 0xE0, 0xD0)}, {200, ORV_RGB(8, 0, 0)}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.index);
        s.SetPixelIndex(1, 0, static_cast<uint32_t>(k.index));
        // Starts as a colour that no case expects, so a read that succeeds without writing its
        // output is noticed.
        OrvColour c = 0x123456;
        ASSERT_TRUE(s.GetPixel(1, 0, &c));
        EXPECT_EQ(c, k.colour);
        EXPECT_EQ(s.GetPixelFast(1, 0), k.colour);
        OrvColour block[3] = {};
        s.implementation->ReadColoursPadded(0, 0, 3, 1, block);
        EXPECT_EQ(block[1], k.colour);
    }
}

TEST(SurfaceObject, MemoryPitchFollowsTheRowRules) {
    cSurfaceObject s;
    ASSERT_NE(s.Create(100, 3, Prototype(15)), nullptr);
    // Rows are padded to a multiple of four bytes: 100 pixels of 2 bytes are 200 already, 101 make
    // 202 and become 204, and three 24-bit pixels make 9 and become 12.
    EXPECT_EQ(s.GetRowStep(), 200);
    ASSERT_TRUE(s.implementation->Resize(101, 3));
    EXPECT_EQ(s.GetRowStep(), 204);
    EXPECT_EQ(s.GetWidth(), 101);
    ASSERT_NE(s.Create(3, 2, Prototype(24)), nullptr);
    EXPECT_EQ(s.GetRowStep(), 12);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(s.Lock()) % 8, 0u) << "rows start on 8-byte boundaries";
}

TEST(SurfaceObject, OriginTranslatesExceptForTheFastAccessors) {
    cSurfaceObject s;
    ASSERT_NE(s.Create(40, 40, Prototype(32)), nullptr);
    // One memset covers the surface because 40 pixels of 4 bytes are 160, a row without padding.
    std::memset(s.Lock(), 0, 40 * 40 * 4);
    // The origin is subtracted from logical coordinates: logical (10, 20) is stored pixel (0, 0).
    // The fast accessors take stored positions, so their (10, 20) is logical (20, 40) below.
    s.SetOrigin(10, 20);
    s.SetPixel(10, 20, 0x00112233);
    EXPECT_EQ(s.GetPixelFast(0, 0), 0x00112233u);
    s.SetPixelFast(10, 20, 0x00445566);
    OrvColour c = 0;
    ASSERT_TRUE(s.GetPixel(20, 40, &c));
    EXPECT_EQ(c, 0x00445566u);
    int x, y, w, h;
    // The object adds the origin back when it reports the clip rectangle, so the untouched clip at
    // pixel (0, 0) reads as (10, 20).
    s.GetClipRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    s.SetClipRect(0, 0, 15, 25);  // logical: pixel (-10, -20) to (5, 5)
    // The implementation knows no origin and answers in stored pixels, after the cut: -10 to 5
    // becomes 0 to 5, hence a left edge of 0 and a width of 5.
    s.implementation->GetClipRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 5);
}

TEST(SurfaceObject, ClipRectangleIsCutToTheSurface) {
    cSurfaceObject s;
    ASSERT_NE(s.Create(100, 100, Prototype(8)), nullptr);
    cSurfaceImplementation* impl = s.implementation;
    // The arguments are left, top, width and height, while the fields hold edges. Here the right
    // edge would be -10 + 5 = -5 and is raised to 0, leaving an empty rectangle; with width 15 it
    // is 5, and 90 + 50 = 140 is cut to 100.
    impl->SetClipRect(-10, -10, 5, 5);
    EXPECT_EQ(impl->clipLeft, 0);
    EXPECT_EQ(impl->clipRight, 0) << "(-10,-10,5,5) ends left of the surface";
    impl->SetClipRect(-10, -10, 15, 15);
    EXPECT_EQ(impl->clipRight, 5);
    EXPECT_EQ(impl->clipBottom, 5);
    impl->SetClipRect(90, 90, 50, 50);
    EXPECT_EQ(impl->clipLeft, 90);
    EXPECT_EQ(impl->clipRight, 100);
    impl->SetClipRect(10, 10, 0x7FFFFFFF, 0x7FFFFFFF);
    EXPECT_EQ(impl->clipRight, 100) << "a huge width must not wrap";
}

TEST(SurfaceObject, TransparentColourAndFastStores) {
    cSurfaceObject s;
    ASSERT_NE(s.Create(4, 4, Prototype(16)), nullptr);
    s.SetTransparentColour(ORV_RGB(0x56, 0x34, 0x12));
    // Red, green and blue shrink to 5, 6 and 5 bits: 0x56 >> 3 = 10, 0x34 >> 2 = 13 and 0x12 >> 3
    // = 2, with red in the top bits.
    EXPECT_EQ(s.GetTransparentPixel(), (10u << 11) | (13u << 5) | 2u);
    OrvColour before = s.GetTransparentColour();
    // The value 0xFFFFFFFF is no colour to the setter: it leaves the transparent colour as it was.
    s.SetTransparentColour(0xFFFFFFFF);
    EXPECT_EQ(s.GetTransparentColour(), before);
    s.SetPixelFast(0, 0, 0x00FFFFFF);
    uint16_t stored;
    std::memcpy(&stored, s.Lock(), 2);
    EXPECT_EQ(stored, 0xFFFF);
}

TEST(SurfaceObject, FullTransparencyTestsPixelsOrAlpha) {
    cSurfaceObject s;
    ASSERT_NE(s.Create(9, 3, Prototype(32)), nullptr);
    uint8_t* p = s.Lock();
    // Only the 36 pixel bytes of each row are cleared, stepping by the row step rather than
    // assuming rows are adjacent.
    for (int y = 0; y < 3; ++y) std::memset(p + y * s.GetRowStep(), 0, 9 * 4);
    EXPECT_TRUE(s.IsFullyTransparent());
    p[3] = 1;  // a fourth byte counts at 32 bits
    EXPECT_FALSE(s.IsFullyTransparent());
    // The new plane is all zero, so the surface counts as transparent again although p[3] is still
    // 1.
    ASSERT_NE(s.CreateAlphaChannel(), nullptr);
    EXPECT_TRUE(s.IsFullyTransparent()) << "with an alpha plane, the alpha decides";
    s.GetAlphaChannel()[8] = 255;
    EXPECT_FALSE(s.IsFullyTransparent());
}

TEST(SurfaceObject, AlphaChannelCreateAttachDetachAndCopy) {
    cSurfaceObject s;
    ASSERT_NE(s.Create(5, 3, Prototype(24)), nullptr);
    uint8_t* a = s.CreateAlphaChannel();
    ASSERT_NE(a, nullptr);
    // Five alpha bytes are padded to a row of 8, so the loop over 3 * 8 = 24 bytes checks the
    // padding too.
    EXPECT_EQ(s.GetAlphaRowStep(), 8);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(a[i], 0);

    uint8_t source[3][6];
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) source[y][x] = static_cast<uint8_t>(y * 10 + x);
    EXPECT_EQ(s.SetAlphaChannel(&source[0][0], 6), 3);
    // Byte 5 of row 1 lies beyond the five pixels, in the padding, yet holds 1 * 10 + 5 = 15: the
    // copy takes the source's six bytes per row, not the surface width.
    EXPECT_EQ(s.GetAlphaChannel()[8 + 5], 15);

    // Bottom-up external buffer: row 0 is the last stored row.
    uint8_t external[3 * 4] = {};
    external[8] = 77;
    // With a step of -4 the rows lie at offsets 8, 4 and 0. The base is the lowest address,
    // external, while attaching and detaching both speak of the address of row 0.
    s.AttachAlphaChannel(external + 8, -4);
    EXPECT_EQ(s.implementation->alphaBase, external);
    EXPECT_EQ(s.GetAlphaChannel()[0], 77);
    int step = 0;
    EXPECT_EQ(s.DetachAlphaChannel(&step), external + 8);
    EXPECT_EQ(step, -4);
    EXPECT_FALSE(s.HasAlphaChannel());

    s.CreateAlphaChannel();
    s.GetAlphaChannel()[1] = 200;
    // The view is an 8-bit surface that shows each alpha value as a grey, 200 as (200, 200, 200).
    // It belongs to the caller, who must delete it.
    cSurfaceObject* view = s.CreateAlphaView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDepth(), 8);
    OrvColour grey = 0;
    EXPECT_TRUE(view->GetPixel(1, 0, &grey));
    EXPECT_EQ(grey & 0xFFFFFF, ORV_RGB(200, 200, 200));
    cSurfaceObject::DeleteSurface(view);
}

TEST(SurfaceObject, TestOverlapClipsAndComparesTransparentValues) {
    cSurfaceObject a, b, deep;
    ASSERT_NE(a.Create(8, 8, Prototype(8)), nullptr);
    ASSERT_NE(b.Create(8, 8, Prototype(8)), nullptr);
    ASSERT_NE(deep.Create(8, 8, Prototype(32)), nullptr);
    EXPECT_TRUE(a.TestOverlap(&deep, 0, 0, 0, 0, 8, 8)) << "different pixel sizes answer 1 unseen";
    for (cSurfaceObject* s : {&a, &b}) {
        for (int y = 0; y < 8; ++y) std::memset(s->Lock() + y * s->GetRowStep(), 0, 8);
        s->SetTransparentColour(0);
    }
    a.SetPixelIndex(7, 7, 5);
    b.SetPixelIndex(0, 0, 9);
    // The first position is in the argument's surface and the second in the object's own: b's
    // pixel (0, 0) meets a's (7, 7), and both are opaque. Moving to b's (1, 0) meets a transparent
    // pixel, and one opaque side is not enough.
    EXPECT_TRUE(a.TestOverlap(&b, 0, 0, 7, 7, 1, 1));
    EXPECT_FALSE(a.TestOverlap(&b, 1, 0, 7, 7, 1, 1));
    // Areas reaching outside either surface are cut to both, not read out of bounds.
    EXPECT_TRUE(a.TestOverlap(&b, -7, -7, 0, 0, 100, 100));
    // This area starts beyond b's edge, so the cut leaves nothing to compare and the answer is no
    // overlap.
    EXPECT_FALSE(a.TestOverlap(&b, 500, 500, 0, 0, 8, 8));
}

TEST(SurfaceObject, PrototypeLookupRoundsDepths) {
    // A depth between the supported ones goes up to the next: 1 to 8, 12 to 15, 20 to 24. The
    // lookup then returns 0 but still delivers a usable prototype.
    struct Case {
        int requested, used;
        BOOL exact;
    } cases[] = {{1, 8, 0}, {8, 8, 1}, {12, 15, 0}, {15, 15, 1}, {16, 16, 1}, {20, 24, 0}, {24, 24, 1}, {32, 32, 1}};
    for (const Case& k : cases) {
        cSurfaceObject* p = nullptr;
        EXPECT_EQ(cSurfaceObject::GetSurfacePrototype(&p, k.requested, 0, 0), k.exact) << k.requested;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetDepth(), k.used);
        EXPECT_EQ(p->GetWidth(), 0);
    }
}

// Counts its calls through the user pointer, so a count still at 0 proves that no mode was
// offered.
int ORVANE_CDECL CountMode(DisplayMode*, void* user) {
    ++*static_cast<int*>(user);
    return 1;
}

// The display-mode calls reach the implementation: the error surface refuses the window that a
// memory surface accepts, and neither offers or changes a display mode.
TEST(SurfaceObject, DisplayModeCallsAreForwardedToTheImplementation) {
    cSurfaceObject memory;
    ASSERT_NE(memory.Create(4, 4, Prototype(24)), nullptr);
    cSurfaceObject empty;
    struct Case {
        cSurfaceObject* surface;
        BOOL window;
    } cases[] = {{&memory, 1}, {&empty, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.window);
        EXPECT_EQ(k.surface->SetWindow(nullptr), k.window);
        EXPECT_FALSE(k.surface->SetDisplayMode(nullptr, 640, 480, 16));
        int modes = 0;
        k.surface->EnumDisplayModes(CountMode, &modes);
        EXPECT_EQ(modes, 0);
        k.surface->RestoreDisplayMode(nullptr);
        // The window column also serves as the expected validity: the refused mode change and the
        // restore must leave each surface as valid as it was.
        EXPECT_EQ(k.surface->IsValid(), k.window);
    }
}

TEST(SurfaceObject, LibraryInitialisationNestsAndTheLastThreadReleasesPrototypes) {
    // The calling thread is registered once by the time tests run.
    cSurfaceObject::InitLibrary();
    cSurfaceObject::ExitLibrary();
    EXPECT_TRUE(Prototype(32)->IsValid());
    // Drops the thread's one remaining registration. The lookup still returns an object that can
    // be asked, but it is no longer valid.
    cSurfaceObject::ExitLibrary();
    EXPECT_FALSE(Prototype(32)->IsValid()) << "no thread is registered";
    cSurfaceObject::InitLibrary();
    ASSERT_TRUE(Prototype(32)->IsValid());

    // Orders the two threads: 1 says the other one is registered, 2 lets it leave. Without the
    // first wait this thread could exit as the last one; without the second the prototypes could
    // be gone before they are checked.
    std::atomic<int> step{0};
    std::thread other([&] {
        cSurfaceObject::InitLibrary();
        step = 1;
        while (step != 2) std::this_thread::yield();
        cSurfaceObject::ExitLibrary();
    });
    while (step != 1) std::this_thread::yield();
    cSurfaceObject::ExitLibrary();
    EXPECT_TRUE(Prototype(32)->IsValid()) << "another thread is still registered";
    step = 2;
    // The join guarantees that the other thread's ExitLibrary has finished before the check.
    other.join();
    EXPECT_FALSE(Prototype(32)->IsValid());
    // Registers this thread again, as it was at the start, because other tests need the
    // prototypes.
    cSurfaceObject::InitLibrary();
    EXPECT_TRUE(Prototype(8)->IsValid());
}

}  // namespace

namespace {

TEST(SurfaceContent, BoundsCoverWhatDiffersFromTheTransparentValue) {
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, 24, 0, 0);
    cSurfaceObject s;
    ASSERT_NE(s.Create(10, 10, prototype), nullptr);
    for (int y = 0; y < 10; ++y) std::memset(s.Lock() + y * s.GetRowStep(), 0, 30);
    RECT box;
    // A surface with nothing to show still returns true, with an inverted box: left and top at 9,
    // the last index, right and bottom at 1. Callers must compare the edges to recognise it.
    ASSERT_TRUE(s.GetContentBounds(&box));
    EXPECT_EQ(box.left, 9);
    EXPECT_EQ(box.top, 9);
    EXPECT_EQ(box.right, 1);
    EXPECT_EQ(box.bottom, 1);
    s.SetPixel(2, 7, 0x0000FF);
    s.SetPixel(6, 3, 0x00FF00);
    // Right and bottom are exclusive: the pixels (2, 7) and (6, 3) span columns 2 to 6 and rows 3
    // to 7, giving 7 and 8.
    ASSERT_TRUE(s.GetContentBounds(&box));
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.top, 3);
    EXPECT_EQ(box.right, 7);
    EXPECT_EQ(box.bottom, 8);
    // With an alpha plane the alpha decides, whatever the colours.
    ASSERT_NE(s.CreateAlphaChannel(), nullptr);
    // One alpha value at (5, 4) shrinks the box to that pixel; the two coloured pixels have alpha
    // 0 and no longer count.
    s.GetAlphaChannel()[4 * s.GetAlphaRowStep() + 5] = 1;
    ASSERT_TRUE(s.GetContentBounds(&box));
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 6);
    ASSERT_NE(s.Create(2, 2, prototype), nullptr);
    EXPECT_FALSE(s.GetContentBounds(&box)) << "2 x 2 and smaller have no bounds";
}

}  // namespace

namespace {

TEST(SurfaceContent, CropToContentKeepsWhatIsShownWithItsAlpha) {
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, 32, 0, 0);
    cSurfaceObject s;
    ASSERT_NE(s.Create(12, 9, prototype), nullptr);
    // The colours need no clearing first, since the zeroed alpha plane alone decides what is
    // content.
    ASSERT_NE(s.CreateAlphaChannel(), nullptr);
    s.SetPixel(3, 2, 0x00112233);
    s.GetAlphaChannel()[2 * s.GetAlphaRowStep() + 3] = 200;
    s.SetPixel(7, 5, 0x00445566);
    s.GetAlphaChannel()[5 * s.GetAlphaRowStep() + 7] = 255;
    RECT box;
    // Opaque pixels at (3, 2) and (7, 5) give the box 3, 2, 8, 6 in the old coordinates, so the
    // surface becomes 5 by 4 and the two pixels move to (0, 0) and (4, 3).
    ASSERT_TRUE(s.CropToContent(&box));
    EXPECT_EQ(box.left, 3);
    EXPECT_EQ(box.bottom, 6);
    EXPECT_EQ(s.GetWidth(), 5);
    EXPECT_EQ(s.GetHeight(), 4);
    OrvColour c = 0;
    ASSERT_TRUE(s.GetPixel(0, 0, &c));
    EXPECT_EQ(c, 0x00112233u);
    ASSERT_TRUE(s.GetPixel(4, 3, &c));
    EXPECT_EQ(c, 0x00445566u);
    ASSERT_TRUE(s.HasAlphaChannel());
    EXPECT_EQ(s.GetAlphaChannel()[0], 200);
    EXPECT_FALSE(s.CropToContent()) << "already cropped: nothing to do";
}

}  // namespace
