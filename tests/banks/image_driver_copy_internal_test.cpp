// Driver copies of bank images made through a driver prototype of the test's own in the prototype
// registry: storing and reusing, the keep flag, eviction of copies made this way, the choice of
// driver, failures that keep nothing, and BindImageSurface's driver path.
#include <gtest/gtest.h>
#include <string.h>

#include "banks/driver_copy_cache.h"
#include "banks/image_fixture.h"
#include "platform/os.h"
#include "surface/prototype_registry.h"
#include "surface/surface_classes.h"
#include "surface/surface_destroy.h"

namespace {

using namespace imagetest;

// What the fake driver was asked and is told to refuse; one per test.
struct DriverLog {
    int live = 0;  // objects not yet freed, prototype included
    // Counts copies that CopyFromDriver accepted, so a test can tell a reused copy from a new one.
    int copies = 0;
    // Makes CreateSimilar fail, the case of a driver that cannot provide a surface at all.
    bool refuseSimilar = false;
    // Makes CopyFromDriver fail after a surface was made, so the caller has one to clean up.
    bool refuseCopy = false;
};

// The fake reports this type under whichever driver code it is installed, so GetType tells that a
// surface came from a fake driver but not from which one.
constexpr int kFakeType = 12;  // driver code 5, kind 7

// A driver surface in plain 32-bit memory that copies other implementations by their own blit.
class FakeDriverSurface : public cBufferSurface {
public:
    // The constructor and DeletingDestructor keep the live count between them, so a leaked surface
    // leaves it too high and a double release too low.
    explicit FakeDriverSurface(DriverLog* log) : log_(log) { ++log_->live; }
    cSurfaceImplementation* DeletingDestructor(unsigned flags) override {
        // The count goes down first, because the object and its log pointer may be gone once
        // DestroySurface returns.
        --log_->live;
        return orv::DestroySurface(this, flags);
    }
    cSurfaceImplementation* CreateSimilar(int w, int h) override {
        if (log_->refuseSimilar) return nullptr;
        auto* made = new FakeDriverSurface(log_);
        // Size and row step come before the pixels. Four bytes per pixel without padding give 19 *
        // 4 = 76 bytes to a row.
        made->InitFromPrototype(this, w, h, 4 * w);
        if (!made->AllocatePixels(w, h)) {
            // Releasing, not just dropping, the half-made surface also takes it out of the live
            // count.
            made->Release();
            return nullptr;
        }
        return made;
    }
    int GetType() override { return kFakeType; }
    BOOL CopyFromDriver(cSurfaceImplementation* other) override {
        // The copy is made without scaling, so both surfaces must have the same size; a refusal is
        // not counted.
        if (log_->refuseCopy || other->width != width || other->height != height) return 0;
        ++log_->copies;
        // The source draws itself into this surface, so its own class deals with its depth and
        // compression. The opaque mode carries key-coloured pixels over like the others.
        return other->Blit(this, 0, 0, 0, 0, width, height, BLIT_OPAQUE, 0, 0, 0);
    }

private:
    // Not owned. The log belongs to the fixture and has to outlive each surface that points to it,
    // prototypes included.
    DriverLog* log_;
};

class ImageDriverCopies : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The eviction pass remembers when it last ran, outside the application object. Without
        // the reset, a time left by an earlier test could suppress the first pass of this one.
        orv::ResetDriverCopyEviction();
        InstallDriver(orv::kDriverCode5);
        app.modeWord = APP_MODE_DRIVER | ORV_CODE_32BIT;
    }
    void TearDown() override {
        // Order matters here: the base class frees the images and with them their copies, and only
        // then can the live count be expected to fall to the prototypes alone.
        AppFixture::TearDown();  // the copies go with the image table
        EXPECT_EQ(log.live, installed) << "every copy and bound surface was freed";
        // Prototypes sit in a registry that outlasts the test, while their log does not, so both
        // slots are emptied whether or not the test filled them.
        for (int code : {orv::kDriverCode5, orv::kDriverCode6})
            cSurfaceObject::SetImplementation(&orv::DriverPrototype(code, 7), nullptr);
    }
    void InstallDriver(int code) {
        auto* prototype = new FakeDriverSurface(&log);
        // A failed assertion returns from this helper only, before the prototype is registered or
        // counted.
        ASSERT_TRUE(prototype->InitPrototype(32));
        cSurfaceObject::SetImplementation(&orv::DriverPrototype(code, 7), prototype);
        ++installed;
    }
    // A 32-bit image of distinct pixels stored at the given format; the colours it shows.
    int AddTestImage(int code, int flags, std::vector<OrvColour>* colours) {
        // UseFormat changes the mode word, so the caller's word, with its driver bits, is kept
        // here and put back at the end.
        const uint16_t mode = app.modeWord;
        UseFormat(code);
        // The seed is the format code, so two images added at the same format have the same
        // pixels.
        std::mt19937 rng(code);
        std::vector<bool> solid(kWidth * kHeight, true);
        solid[3] = false;
        const Bytes pixels = Pixels(code, kWidth, kHeight, solid, rng);
        const int h = AddImage(&app, kWidth, kHeight, 0, 0, 0, 0, kKeyColour, flags, pixels.data(), nullptr);
        cSurfaceObject view;
        // The expected colours are read through a plain surface, which does not involve the fake
        // driver, so they are an independent measure for the copies.
        EXPECT_EQ(BindImageSurface(&app, h, &view, IMAGE_BIND_PLAIN), 1);
        colours->clear();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) colours->push_back(view.GetPixelFast(x, y));
        app.modeWord = mode;
        return h;
    }
    // A driver copy is filed under the handle of its image, so one handle serves both tables. The
    // result is null while the image has no copy.
    DriverCopyItem* Item(int h) { return static_cast<DriverCopyItem*>(BankGetItem(&app, BANK_TABLE_DRIVER_COPIES, h)); }
    static void ExpectColours(cSurfaceImplementation* s, const std::vector<OrvColour>& colours) {
        // The sizes are asserted first, since the loop would otherwise read outside a smaller
        // surface.
        ASSERT_EQ(s->width, kWidth);
        ASSERT_EQ(s->height, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) EXPECT_EQ(s->GetPixelFast(x, y), colours[y * kWidth + x]) << x << "," << y;
    }

    static constexpr int kWidth = 19, kHeight = 3;
    DriverLog log;
    // The live count to expect when no copy or bound surface exists; tests add to it the surfaces
    // they know of.
    int installed = 0;
};

TEST_F(ImageDriverCopies, OneCopyPerImageReadInItsStoredFormat) {
    // Images stored before the application changed format keep their own layout.
    struct Case {
        int code, flags;
    } cases[] = {{ORV_CODE_24BIT, 0},
                 {ORV_CODE_8BIT, 0},
                 {ORV_CODE_8BIT, ADDIMAGE_COMPRESS},
                 {ORV_CODE_32BIT, ADDIMAGE_COMPRESS}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "format " << k.code << " flags " << k.flags);
        std::vector<OrvColour> colours;
        const int h = AddTestImage(k.code, k.flags, &colours);
        ASSERT_NE(h, 0);
        const uint32_t before = orv::os::MillisecondCount();
        cSurfaceImplementation* copy = GetImageDriverCopy(&app, h, 0);
        const uint32_t after = orv::os::MillisecondCount();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetType(), kFakeType);
        ExpectColours(copy, colours);
        DriverCopyItem* item = Item(h);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->surface, copy);
        EXPECT_EQ(item->bank.references, 1);
        EXPECT_EQ(item->bank.headerSize, 28);
        // The item has only its 28-byte header. The pixels belong to the surface it points to, not
        // to the bank.
        EXPECT_EQ(item->bank.dataSize, 0);
        EXPECT_EQ(item->flags, 0);
        // Differences of unsigned times stay right when the millisecond counter wraps: with before
        // = 0xFFFFFFFE, a stamp of 1 and after = 3, the check reads 3 <= 5.
        EXPECT_LE(item->lastUse - before, after - before);

        // The second call finds the stored copy and refreshes its time; its flags are ignored.
        const int copies = log.copies;
        // An old stamp makes the refresh visible. Left unchanged, lastUse - before would wrap to
        // 2^32 - 5000, far more than the time that has passed.
        item->lastUse = before - 5000;
        // The keep flag counts when a copy is made. Asking for it later does not turn an ordinary
        // copy into a kept one.
        EXPECT_EQ(GetImageDriverCopy(&app, h, DRIVER_COPY_KEEP), copy);
        EXPECT_EQ(log.copies, copies);
        EXPECT_EQ(Item(h), item);
        EXPECT_EQ(item->flags, 0);
        EXPECT_LE(item->lastUse - before, orv::os::MillisecondCount() - before);
        EXPECT_EQ(ReleaseImage(&app, h), 0);
        EXPECT_EQ(Item(h), nullptr) << "the last release of the image takes its copy";
    }
    EXPECT_EQ(log.live, installed);
}

TEST_F(ImageDriverCopies, KeptCopiesAreNeverStampedNorEvicted) {
    std::vector<OrvColour> colours;
    const int kept = AddTestImage(ORV_CODE_32BIT, 0, &colours);
    const int idle = AddTestImage(ORV_CODE_32BIT, 0, &colours);
    const int used = AddTestImage(ORV_CODE_32BIT, 0, &colours);
    ASSERT_NE(GetImageDriverCopy(&app, kept, DRIVER_COPY_KEEP), nullptr);
    ASSERT_NE(GetImageDriverCopy(&app, idle, 0), nullptr);
    ASSERT_NE(GetImageDriverCopy(&app, used, 0), nullptr);
    EXPECT_EQ(Item(kept)->flags, DRIVER_COPY_KEEP);
    EXPECT_EQ(Item(kept)->lastUse, 0u);
    ASSERT_NE(GetImageDriverCopy(&app, kept, 0), nullptr);
    EXPECT_EQ(Item(kept)->lastUse, 0u) << "a kept copy is not refreshed";

    // Times relative to the stamps, far from the clock, so the test does not wait.
    const uint32_t t = Item(idle)->lastUse;
    Item(used)->lastUse = t + 5000;
    // At t + 10000 the idle copy is exactly 10000 ms old and stays, but the pass has run and
    // starts the one-second pause.
    EXPECT_EQ(orv::EvictDriverCopies(&app, t + 10000), 0) << "exactly 10 s idle is not past the limit";
    // The idle copy is now past its limit, yet only 999 ms have gone by since the last pass, so
    // nothing is looked at.
    EXPECT_EQ(orv::EvictDriverCopies(&app, t + 10999), 0) << "one pass per second at most";
    // A full 1000 ms after the last pass the table is examined again: idle is 11000 ms old and
    // goes, used is 6000 ms old and stays.
    EXPECT_EQ(orv::EvictDriverCopies(&app, t + 11000), 1);
    EXPECT_EQ(Item(idle), nullptr);
    EXPECT_NE(Item(used), nullptr);
    EXPECT_NE(Item(kept), nullptr);
    EXPECT_EQ(log.live, installed + 2);
    // The used copy was stamped t + 5000, so it is 10001 ms old here, one past the limit.
    EXPECT_EQ(orv::EvictDriverCopies(&app, t + 15001), 1);
    EXPECT_EQ(Item(used), nullptr);
    EXPECT_EQ(orv::EvictDriverCopies(&app, t + 0x7FFFFFFF), 0) << "kept for good";
    EXPECT_NE(Item(kept), nullptr);

    // An evicted image gets a new copy on its next use.
    ASSERT_NE(GetImageDriverCopy(&app, idle, 0), nullptr);
    EXPECT_NE(Item(idle), nullptr);
    EXPECT_EQ(log.live, installed + 2);
}

TEST_F(ImageDriverCopies, TheModeWordChoosesTheDriver) {
    std::vector<OrvColour> colours;
    const int h = AddTestImage(ORV_CODE_32BIT, 0, &colours);
    // The extra bit selects driver code 6, whose registry slot is still empty. The fake under code
    // 5 must not be taken in its place.
    app.modeWord = APP_MODE_DRIVER | APP_MODE_DRIVER_CODE6 | ORV_CODE_32BIT;
    EXPECT_EQ(GetImageDriverCopy(&app, h, 0), nullptr) << "the other driver has no kind-7 prototype";
    EXPECT_EQ(BankGetCount(&app, BANK_TABLE_DRIVER_COPIES), 0);
    InstallDriver(orv::kDriverCode6);
    // The earlier failure is not remembered: the same call succeeds as soon as the prototype is
    // there.
    cSurfaceImplementation* copy = GetImageDriverCopy(&app, h, 0);
    ASSERT_NE(copy, nullptr);
    ExpectColours(copy, colours);
}

TEST_F(ImageDriverCopies, FailuresKeepNothing) {
    std::vector<OrvColour> colours;
    const int h = AddTestImage(ORV_CODE_16BIT, 0, &colours);
    EXPECT_EQ(GetImageDriverCopy(&app, h + 1, 0), nullptr) << "no image";
    EXPECT_EQ(GetImageDriverCopy(&app, 0, 0), nullptr);
    EXPECT_EQ(GetImageDriverCopy(nullptr, h, 0), nullptr);
    log.refuseSimilar = true;
    EXPECT_EQ(GetImageDriverCopy(&app, h, 0), nullptr);
    log.refuseSimilar = false;
    log.refuseCopy = true;
    // Here the surface exists before the copy is refused, so the failure path has something to
    // free, unlike the refusal above.
    EXPECT_EQ(GetImageDriverCopy(&app, h, 0), nullptr);
    EXPECT_EQ(log.live, installed) << "the surface that could not take the image was deleted";
    EXPECT_EQ(BankGetCount(&app, BANK_TABLE_DRIVER_COPIES), 0) << "nothing stored";
    log.refuseCopy = false;
    // The same image gets its copy once the driver cooperates, so the failures left nothing behind
    // that blocks it.
    EXPECT_NE(GetImageDriverCopy(&app, h, 0), nullptr);
    EXPECT_EQ(ReleaseImageCache(&app, h), 0);
    EXPECT_EQ(Item(h), nullptr);
    EXPECT_EQ(log.live, installed);
}

TEST_F(ImageDriverCopies, BindingThroughTheDriver) {
    std::vector<OrvColour> colours;
    const int h = AddTestImage(ORV_CODE_24BIT, 0, &colours);
    cSurfaceObject object;
    // The origin is a property of the object, not of its surface, and has to survive the change of
    // surface.
    object.SetOrigin(2, 1);
    ASSERT_EQ(BindImageSurface(&app, h, &object, IMAGE_BIND_DRIVER), 1);
    DriverCopyItem* item = Item(h);
    ASSERT_NE(item, nullptr);
    // The object holds a surface of its own that the copy made; the copy stays in the table.
    EXPECT_NE(object.implementation, item->surface);
    EXPECT_EQ(object.implementation->GetType(), kFakeType);
    EXPECT_EQ(object.GetWidth(), kWidth);
    EXPECT_EQ(object.GetHeight(), kHeight);
    int x, y;
    object.GetOrigin(&x, &y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
    // The count stays at one although two surfaces were made: the image was read once, for the
    // table, and the object's surface was not filled through CopyFromDriver.
    EXPECT_EQ(log.copies, 1);
    EXPECT_EQ(log.live, installed + 2);

    // A second binding reuses the copy; the object's previous surface is released.
    item->lastUse -= 3000;
    const uint32_t stale = item->lastUse;
    ASSERT_EQ(BindImageSurface(&app, h, &object, IMAGE_BIND_DRIVER), 1);
    EXPECT_EQ(Item(h), item);
    EXPECT_NE(item->lastUse, stale);
    EXPECT_EQ(log.copies, 1);
    // Still two: the second binding made a surface for the object and freed the one it had before.
    EXPECT_EQ(log.live, installed + 2);

    // A driver that makes no surface fails the binding and leaves the object as it was.
    cSurfaceImplementation* held = object.implementation;
    // The copy is already in the table, so what fails now is making the object's own surface from
    // it.
    log.refuseSimilar = true;
    EXPECT_EQ(BindImageSurface(&app, h, &object, IMAGE_BIND_DRIVER), 0);
    EXPECT_EQ(object.implementation, held);
    EXPECT_EQ(BindImageSurface(&app, h + 1, &object, IMAGE_BIND_DRIVER), 0) << "no image";
    EXPECT_EQ(object.implementation, held);
    log.refuseSimilar = false;

    // Evicting the copy leaves the bound surface alone: the object owns it.
    orv::EvictDriverCopies(&app, item->lastUse + 20000);
    EXPECT_EQ(Item(h), nullptr);
    EXPECT_EQ(object.implementation, held);
    EXPECT_EQ(log.live, installed + 1);
    UnbindImageSurface(&object);
    EXPECT_FALSE(object.IsValid());
    EXPECT_EQ(log.live, installed);
}

TEST_F(ImageDriverCopies, OnlyTheDriverModeOfADriverApplicationUsesTheTable) {
    std::vector<OrvColour> colours;
    const int h = AddTestImage(ORV_CODE_24BIT, ADDIMAGE_COMPRESS, &colours);
    // The driver path needs both the driver bit in the mode word and IMAGE_BIND_DRIVER. The first
    // two cases lack the mode and the others lack the bit; APP_MODE_DRIVER_CODE6 does not stand in
    // for it.
    struct Case {
        uint16_t modeWord;
        int mode;
        BOOL compressed;
    } cases[] = {
        {APP_MODE_DRIVER | ORV_CODE_32BIT, IMAGE_BIND_IN_PLACE, 1},
        {APP_MODE_DRIVER | ORV_CODE_32BIT, IMAGE_BIND_PLAIN, 0},
        {ORV_CODE_32BIT, IMAGE_BIND_DRIVER, 1},
        {ORV_CODE_24BIT, IMAGE_BIND_DRIVER, 1},
        {APP_MODE_DRIVER_CODE6 | ORV_CODE_32BIT, IMAGE_BIND_DRIVER, 1},
        {ORV_CODE_24BIT, 3, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "mode word " << k.modeWord << " mode " << k.mode);
        app.modeWord = k.modeWord;
        cSurfaceObject object;
        // Where the driver path does not apply, the modes other than IMAGE_BIND_PLAIN, the unnamed
        // 3 among them, bind in place, so the surface is still compressed and has the stored depth
        // of 24.
        ASSERT_EQ(BindImageSurface(&app, h, &object, k.mode), 1);
        EXPECT_EQ(object.GetDepth(), 24);
        EXPECT_EQ(object.implementation->IsCompressed(), k.compressed);
        EXPECT_EQ(BankGetCount(&app, BANK_TABLE_DRIVER_COPIES), 0);
    }
    EXPECT_EQ(log.copies, 0);
}

}  // namespace
