// What the diagnostic channel says for refusals of the blit, stretch, rotation, bank, DIB,
// filter and image-stream entries: each case makes one refusal, which keeps its result, and
// the channel says exactly the expected line. The program runs with ORVANE_DEBUG=all.
#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "diag_capture.h"
#include "orvane.h"

namespace {

using diag_test::Capture;
using diag_test::Joined;

// The pointer starts null, so a lookup that sets nothing hands null to Create instead of an
// indeterminate address.
cSurfaceObject* Prototype(int depth) {
    cSurfaceObject* p = nullptr;
    cSurfaceObject::GetSurfacePrototype(&p, depth, 0, 0);
    return p;
}

// Holds the surfaces and the one-image bank that the cases refuse on. Their sizes and depths are
// quoted in the expected lines (source 4x4, target 8x8, eight at 8 bits, small 2x2), so changing
// one here changes the text the tests must expect.
class DiagMessages : public ::testing::Test {
protected:
    // Everything is built before a test opens its Capture, so the setup adds nothing to the lines
    // being counted. A failed assertion here makes the framework skip the test body.
    void SetUp() override {
        ASSERT_NE(source.Create(4, 4, Prototype(32)), nullptr);
        ASSERT_NE(target.Create(8, 8, Prototype(32)), nullptr);
        ASSERT_NE(eight.Create(8, 8, Prototype(8)), nullptr);
        ASSERT_NE(small.Create(2, 2, Prototype(32)), nullptr);
        // Clearing must come before the palette and mode are stored, or it would wipe them.
        memset(&app, 0, sizeof app);
        app.palette = GetDefaultPaletteObject();
        ASSERT_NE(app.palette, nullptr);
        app.modeWord = ORV_CODE_32BIT;
        std::vector<uint8_t> pixels(16 * 16 * 4, 0x40);
        // This is the only successful add, and the Banks lines count on it when they say "1
        // slots". Zero is AddImage's refusal, hence the check on the next line.
        packed = AddImage(&app, 16, 16, 0, 0, 0, 0, 0, ADDIMAGE_COMPRESS, pixels.data(), nullptr);
        ASSERT_NE(packed, 0);
        ASSERT_EQ(BindImageSurface(&app, packed, &compressed, IMAGE_BIND_IN_PLACE), 1);
        // The "destination is compressed" cases mean nothing unless the bound surface really is
        // compressed, so that is proved here once.
        ASSERT_TRUE(compressed.implementation->IsCompressed());
    }
    // Undoes SetUp in reverse: the surface bound to the bank's image lets go first, then the image
    // table is freed, and the palette goes last.
    void TearDown() override {
        compressed.ReleaseImplementation();
        BankFreeTable(&app, BANK_TABLE_IMAGES);
        ReleasePalette(app.palette);
    }

    // The call is stored rather than made, so that Expect can open a Capture before the refusal
    // happens. The lambdas hold references to locals of the test, which is fine because Expect
    // finishes before they go out of scope.
    struct Case {
        const char* line;            // the whole line the channel says
        std::function<bool()> call;  // the refusal; true when its result is the refusal's zero
    };
    // Runs each case under its own Capture, so a line from one case cannot be counted for the
    // next. A wrong result or wrong text is reported and the loop goes on, but a wrong number of
    // lines leaves the function and skips the remaining cases.
    void Expect(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.line);
            Capture capture;
            EXPECT_TRUE(c.call()) << "the result is not the refusal's";
            const std::vector<std::string> lines = capture.Lines();
            // Guards the lines[0] below, which needs at least one line; two lines for one refusal
            // also fail here.
            ASSERT_EQ(lines.size(), 1u) << Joined(lines);
            EXPECT_EQ(lines[0], c.line);
        }
    }

    // SetUp never creates empty, and tests use it as the surface without pixels; compressed gets
    // its content by binding.
    cSurfaceObject source, target, eight, small, empty, compressed;
    AppContext app;
    int packed = 0;
};

// Most calls take a drawable 4x4 blit and spoil one argument, so the line can name just that
// reason. The first BlitMix case passes both a null destination and a null mixing function, which
// pins the order of the checks: the destination is named first. Ink 20 appears again as effect
// 0x00000014, the same number in hexadecimal.
TEST_F(DiagMessages, Blits) {
    Expect({
        {"orvane[blit]: Blit: destination is null",
         [&] { return source.Blit(nullptr, 0, 0, 0, 0, 4, 4, BLIT_OPAQUE, 0, 0, 0) == 0; }},
        {"orvane[blit]: Blit: destination is compressed",
         [&] { return source.Blit(&compressed, 0, 0, 0, 0, 4, 4, BLIT_OPAQUE, 0, 0, 0) == 0; }},
        {"orvane[blit]: Blit: unknown mode 7", [&] { return source.Blit(&target, 0, 0, 0, 0, 4, 4, 7, 0, 0, 0) == 0; }},
        {"orvane[blit]: Blit: unknown ink 20 (effect 0x00000014)",
         [&] { return source.Blit(&target, 0, 0, 0, 0, 4, 4, BLIT_OPAQUE, 20, 0, 0) == 0; }},
        {"orvane[blit]: Blit: ink 7 draws nothing of its own (effect 0x00000007)",
         [&] { return source.Blit(&target, 0, 0, 0, 0, 4, 4, BLIT_OPAQUE, 7, 0, 0) == 0; }},
        {"orvane[blit]: Blit: nothing to draw: block 4x4 from (0,0) of 4x4 to (100,0) of 8x8",
         [&] { return source.Blit(&target, 100, 0, 0, 0, 4, 4, BLIT_OPAQUE, 0, 0, 0) == 0; }},
        {"orvane[blit]: Blit: source is an empty surface (never created, or its creation failed)",
         [&] { return empty.Blit(&target, 0, 0, 0, 0, 4, 4, BLIT_OPAQUE, 0, 0, 0) == 0; }},
        {"orvane[blit]: BlitMix: destination is null",
         [&] { return source.BlitMix(nullptr, 0, 0, 0, 0, 4, 4, BLIT_OPAQUE, nullptr, 0) == 0; }},
        {"orvane[blit]: BlitMix: mixing function is null",
         [&] { return source.BlitMix(&target, 0, 0, 0, 0, 4, 4, BLIT_OPAQUE, nullptr, 0) == 0; }},
        {"orvane[blit]: FlipHorizontal: area 4x4 at (9,0) misses the 8x8 surface",
         [&] { return target.FlipHorizontal(9, 0, 4, 4) == 0; }},
    });
}

TEST_F(DiagMessages, BlitsOntoAnEmptySurface) {
    // What an empty destination is depends on its implementation: the line must say it is empty.
    Capture capture;
    // The same block draws on an ordinary target, so the empty destination is the sole reason to
    // refuse.
    EXPECT_EQ(source.Blit(&empty, 0, 0, 0, 0, 4, 4, BLIT_OPAQUE, 0, 0, 0), 0);
    const std::vector<std::string> lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u) << Joined(lines);
    EXPECT_EQ(lines[0],
              "orvane[blit]: Blit: nothing to draw (the destination is an empty surface): block 4x4 from (0,0) of 4x4 "
              "to (0,0) of 0x0");
}

// Two forms of Stretch are used: the short one gives just the destination rectangle, the long one
// adds a source rectangle after it. There a width of 6 from x 0 passes the 4 columns of the
// source, and the call is refused instead of clipped.
TEST_F(DiagMessages, Stretches) {
    Expect({
        {"orvane[stretch]: Stretch: destination is null",
         [&] { return source.Stretch(nullptr, 0, 0, 8, 8, BLIT_OPAQUE, 0, 0, 0) == 0; }},
        {"orvane[stretch]: Stretch: destination is compressed",
         [&] { return source.Stretch(&compressed, 0, 0, 8, 8, BLIT_OPAQUE, 0, 0, 0) == 0; }},
        {"orvane[stretch]: Stretch: source rectangle 6x4 at (0,0) does not lie inside the 4x4 source",
         [&] { return source.Stretch(&target, 0, 0, 8, 8, 0, 0, 6, 4, BLIT_OPAQUE, 0, 0, 0) == 0; }},
        {"orvane[stretch]: Stretch: nothing to draw: 8x8 at (50,50) on 8x8",
         [&] { return source.Stretch(&target, 50, 50, 8, 8, BLIT_OPAQUE, 0, 0, 0) == 0; }},
        {"orvane[stretch]: Stretch: unknown mode 5",
         [&] { return source.Stretch(&target, 0, 0, 8, 8, 5, 0, 0, 0) == 0; }},
    });
}

// Each destination fails in one respect: eight is large enough for the turned 4x4 source but has
// another depth, while small has the right depth but only 2x2 pixels. RotateInto's depth refusal
// is announced as "Rotate", unlike its null destination, so the two prefixes differ on purpose in
// the expected text.
TEST_F(DiagMessages, Rotations) {
    Expect({
        {"orvane[rotate]: Rotate90: destination is null", [&] { return source.Rotate90(nullptr, 1) == 0; }},
        {"orvane[rotate]: Rotate90: source and destination differ in depth (32 and 8 bits)",
         [&] { return source.Rotate90(&eight, 1) == 0; }},
        {"orvane[rotate]: Rotate90: destination 2x2 is smaller than the turned source 4x4",
         [&] { return source.Rotate90(&small, 1) == 0; }},
        {"orvane[rotate]: Rotate90: destination is compressed", [&] { return source.Rotate90(&compressed, 1) == 0; }},
        {"orvane[rotate]: RotateInto: destination is null",
         [&] { return source.RotateInto(nullptr, 30, FALSE, 0, FALSE) == 0; }},
        {"orvane[rotate]: Rotate: source and destination differ in depth (32 and 8 bits)",
         [&] { return source.RotateInto(&eight, 30, FALSE, 0, FALSE) == 0; }},
    });
}

TEST_F(DiagMessages, Banks) {
    // Enough bytes for a 4x4 image at four bytes a pixel, so the data is not what gets refused.
    std::vector<uint8_t> pixels(4 * 4 * 4, 0);
    ImageInfo info = {};
    cSurfaceObject bound;
    // The refused AddImage calls run first, and the later lines still say "1 slots", so the order
    // also shows that a refusal adds no slot.
    Expect({
        {"orvane[banks]: AddImage: application is null",
         [&] { return AddImage(nullptr, 4, 4, 0, 0, 0, 0, 0, 0, pixels.data(), nullptr) == 0; }},
        {"orvane[banks]: AddImage: image is empty (0x4)",
         [&] { return AddImage(&app, 0, 4, 0, 0, 0, 0, 0, 0, pixels.data(), nullptr) == 0; }},
        {"orvane[banks]: AddImage: unknown source format code 9 (flags 0x9)",
         [&] { return AddImage(&app, 4, 4, 0, 0, 0, 0, 0, 9, pixels.data(), nullptr) == 0; }},
        {"orvane[banks]: GetImageInfo: no image 99 in the bank (1 slots)",
         [&] { return GetImageInfo(&app, 99, &info) == 0; }},
        {"orvane[banks]: BindImageSurface: no image 7 in the bank (1 slots)",
         [&] { return BindImageSurface(&app, 7, &bound, IMAGE_BIND_IN_PLACE) == 0; }},
        {"orvane[masks]: GetImageMask: no image 3 in the bank (1 slots)",
         [&] { return GetImageMask(&app, 3, 0) == nullptr; }},
    });
}

TEST_F(DiagMessages, BitmapsFiltersAndStreams) {
    uint8_t header[sizeof(BITMAPINFOHEADER) + 1024] = {};
    // LoadFilters is not called on this manager, which is what the "no filters loaded" lines
    // depend on. It is declared before context, which points to it, and so is destroyed after it.
    CImageFilterMgr none;
    CImageFilter context(&none);
    uint8_t bytes[16] = "not an image";
    CInputMemFile stream;
    ASSERT_EQ(stream.AttachMemory(bytes, sizeof bytes), 0u);
    // The null stream case also uses the manager without filters, yet the line names the stream:
    // that check must come before the one for filters.
    Expect({
        {"orvane[dib]: ExportDIB: the surface is empty (never created)",
         [&] { return empty.ExportDIB(reinterpret_cast<BITMAPINFOHEADER*>(header), nullptr, 0) == 0; }},
        {"orvane[dib]: FillDIB: bitmap is null", [&] { return FillDIB(nullptr, 0) == 0; }},
        {"orvane[surface]: CopyFrom: source is an empty surface",
         [&] { return small.CopyFrom(&empty, -1, -1) == nullptr; }},

        {"orvane[filters]: SelectFilterByID: no filter with ID 'XYZW' (no filters loaded)",
         [&] { return context.SelectFilterByID(ORV_FILTER_ID('X', 'Y', 'Z', 'W')) == 0; }},
        {"orvane[images]: LoadImageStream: no image filters loaded, so nothing can read the stream (LoadFilters "
         "found none)",
         [&] { return LoadImageStream(&none, &stream, &target, nullptr, 0) == 0; }},
        {"orvane[images]: LoadImageStream: stream is null",
         [&] { return LoadImageStream(&none, nullptr, &target, nullptr, 0) == 0; }},
    });
}

}  // namespace
