// Display-driver copies of bank images made by the stand-in driver, loaded as both drivers: one
// copy per image kept in bank table 4, its use stamps, the images it is made from read in their
// stored format, failures of the driver that keep nothing, the lifetimes of copies, and
// BindImageSurface's driver path.
#include "driver_scenario.h"

#include <mmsystem.h>

#include <vector>

#include "orvane.h"

namespace {

using namespace scenario;

// At 24 bits a row of 19 pixels takes 57 bytes, not a multiple of 4, so a wrong row step would
// show as shifted colours from the second row on.
constexpr int kWidth = 19, kHeight = 3;

// A test stores images in a plain format, notes their colours, switches to a driver and then
// checks the copies against those colours. The driver's count of live objects shows whether
// surfaces were shared, replaced or released, and TearDown repeats that check once the application
// is gone.
class DriverImageCopies : public ::testing::Test {
protected:
    void SetUp() override {
        RequireDriverFiles(true, true);
        // The switches live in the process environment, so they would outlast a test that stopped
        // at a fatal failure before resetting them.
        Refuse("similar", false);
        Refuse("copy", false);
        app = CreateAppContext(GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(app, nullptr);
    }
    void TearDown() override {
        // Destroying the application has to come before the count, since it is what releases the
        // copies still in the bank.
        if (app) DestroyAppContext(app);
        // The copies went with the application; each driver keeps only its four prototypes.
        for (const char* file : {kDriver8, kDriver9}) {
            // A driver that no test step loaded has no count to check; DriverLiveObjects would
            // give -1 for it.
            if (DriverLoaded(file)) {
                EXPECT_EQ(DriverLiveObjects(file), 4) << file;
            }
        }
    }
    static void Refuse(const char* what, bool refuse) {
        // Passing a null value removes the variable altogether instead of leaving it empty.
        SetEnvironmentVariableA((std::string("StandIn.refuse.") + what).c_str(), refuse ? "1" : nullptr);
    }
    // Switches to the driver of a code, which draws at 32 bits; the file of that driver.
    const char* UseDriver(int driverCode) {
        // Code 6 is chosen by an extra bit on top of the driver bit; without it the mode word
        // means code 5.
        const int mode = APP_MODE_DRIVER | ORV_CODE_32BIT | (driverCode == 6 ? APP_MODE_DRIVER_CODE6 : 0);
        EXPECT_EQ(SetDisplayFormat(app, mode), mode);
        return driverCode == 6 ? kDriver8 : kDriver9;
    }
    // An image of varied colours stored at a format; the colours it shows, in rows.
    int AddTestImage(int code, int flags, std::vector<OrvColour>* colours) {
        // This replaces the mode word, driver bit included. Call UseDriver after the last
        // AddTestImage, or the application is no longer drawing through the driver.
        EXPECT_EQ(SetDisplayFormat(app, code), code);
        std::vector<uint8_t> pixels(static_cast<size_t>(ImageDataSize(kWidth, kHeight, code)));
        // The bytes run 11, 48, 85, 122 and so on, wrapping at 256, so neighbouring pixels differ.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37 + 11);
        // The fourth byte of a 32-bit pixel is not part of the colour pattern and is set to 0.
        if (code == ORV_CODE_32BIT)
            for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0;
        const int h = AddImage(app, kWidth, kHeight, 0, 0, 0, 0, 0, flags, pixels.data(), nullptr);
        EXPECT_NE(h, 0);
        cSurfaceObject view;
        // The plain mode gives an uncompressed view even of a compressed image, so the colours
        // noted here come from the memory path and not from a driver.
        EXPECT_EQ(BindImageSurface(app, h, &view, IMAGE_BIND_PLAIN), 1);
        colours->clear();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) colours->push_back(view.GetPixelFast(x, y));
        return h;
    }
    // Null when the image has no copy at the moment. Fetch the item again after any call that may
    // release it.
    DriverCopyItem* Item(int h) { return static_cast<DriverCopyItem*>(BankGetItem(app, BANK_TABLE_DRIVER_COPIES, h)); }
    static void ExpectColours(cSurfaceImplementation* s, const std::vector<OrvColour>& colours) {
        // The size is asserted first because the loops below index colours by it: pixel (2, 1) is
        // entry 21.
        ASSERT_EQ(s->width, kWidth);
        ASSERT_EQ(s->height, kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                OrvColour c = 0;
                EXPECT_TRUE(s->GetPixel(x, y, &c));
                EXPECT_EQ(c, colours[y * kWidth + x]) << x << "," << y;
            }
        }
    }

    AppContext* app = nullptr;
};

TEST_F(DriverImageCopies, OneCopyPerImageFromTheDriverOfTheModeWord) {
    struct Case {
        // The expected types are those of kind 7, the last of each driver's four: 9 + 3 = 12 and
        // 13 + 3 = 16.
        int driverCode, type;
    } cases[] = {{5, 12}, {6, 16}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "driver code " << k.driverCode);
        // Stored before the switch to the driver's format: each is read as it was stored.
        std::vector<std::vector<OrvColour>> colours(3);
        // Three storage formats, one of them compressed. The entries of a braced list are
        // evaluated left to right, so each image is added under its own format before the driver
        // is switched on.
        const int images[] = {AddTestImage(ORV_CODE_24BIT, 0, &colours[0]),
                              AddTestImage(ORV_CODE_8BIT, ADDIMAGE_COMPRESS, &colours[1]),
                              AddTestImage(ORV_CODE_16BIT, 0, &colours[2])};
        const char* driver = UseDriver(k.driverCode);
        // Taken after the switch, because the count is -1 while the driver is not loaded. It
        // already includes the driver's own prototypes.
        const int before = DriverLiveObjects(driver);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "image " << i);
            const DWORD start = timeGetTime();
            cSurfaceImplementation* copy = GetImageDriverCopy(app, images[i], 0);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->GetType(), k.type);
            ExpectColours(copy, colours[i]);
            DriverCopyItem* item = Item(images[i]);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->surface, copy);
            EXPECT_EQ(item->bank.references, 1);
            EXPECT_EQ(item->flags, 0);
            // Unsigned differences keep this right when the millisecond timer wraps: with start
            // 0xFFFFFFFE and a stamp of 1 the difference is 3. A stamp older than start would give
            // a huge number and fail.
            EXPECT_LE(item->lastUse - start, timeGetTime() - start);
            // A second request finds the same surface and the same bank item, so nothing is made
            // twice.
            EXPECT_EQ(GetImageDriverCopy(app, images[i], 0), copy);
            EXPECT_EQ(Item(images[i]), item);
        }
        EXPECT_EQ(DriverLiveObjects(driver), before + 3) << "one copy per image";
        for (int h : images) EXPECT_EQ(ReleaseImage(app, h), 0);
        EXPECT_EQ(DriverLiveObjects(driver), before) << "an image's last release releases its copy";
    }
}

TEST_F(DriverImageCopies, UseStampsAndTheKeepFlag) {
    std::vector<OrvColour> colours;
    const int kept = AddTestImage(ORV_CODE_32BIT, 0, &colours);
    const int used = AddTestImage(ORV_CODE_32BIT, 0, &colours);
    UseDriver(5);
    ASSERT_NE(GetImageDriverCopy(app, kept, DRIVER_COPY_KEEP), nullptr);
    ASSERT_NE(GetImageDriverCopy(app, used, 0), nullptr);
    EXPECT_EQ(Item(kept)->flags, DRIVER_COPY_KEEP);
    // A copy made with the keep flag carries a stamp of 0 from the start.
    EXPECT_EQ(Item(kept)->lastUse, 0u);
    // Wipes the stamp of the first use, so that the check below can pass only if the next use
    // writes a new one.
    Item(used)->lastUse = 0;
    const DWORD start = timeGetTime();
    ASSERT_NE(GetImageDriverCopy(app, kept, 0), nullptr);
    ASSERT_NE(GetImageDriverCopy(app, used, DRIVER_COPY_KEEP), nullptr);
    EXPECT_EQ(Item(kept)->lastUse, 0u) << "a kept copy is never stamped";
    EXPECT_EQ(Item(used)->flags, 0) << "the flags are those of the first use";
    EXPECT_LE(Item(used)->lastUse - start, timeGetTime() - start) << "refreshed on use";
}

TEST_F(DriverImageCopies, ADriverThatFailsKeepsNothing) {
    std::vector<OrvColour> colours;
    const int h = AddTestImage(ORV_CODE_24BIT, 0, &colours);
    const char* driver = UseDriver(5);
    const int before = DriverLiveObjects(driver);
    // The bank holds a single image here, so the next handle names none.
    EXPECT_EQ(GetImageDriverCopy(app, h + 1, 0), nullptr) << "no image";
    // The two switches fail at different stages: with "similar" the driver makes no surface at
    // all, with "copy" it makes one that cannot take the image. Both must end with the same
    // counts.
    for (const char* what : {"similar", "copy"}) {
        SCOPED_TRACE(what);
        Refuse(what, true);
        EXPECT_EQ(GetImageDriverCopy(app, h, 0), nullptr);
        cSurfaceObject object;
        // Binding fails along with the copy it needs, and the new object is left without a
        // surface.
        EXPECT_EQ(BindImageSurface(app, h, &object, IMAGE_BIND_DRIVER), 0);
        EXPECT_FALSE(object.IsValid());
        Refuse(what, false);
        EXPECT_EQ(DriverLiveObjects(driver), before) << "the surface that could not take the image was deleted";
        EXPECT_EQ(BankGetCount(app, BANK_TABLE_DRIVER_COPIES), 0);
    }
    // The failures left no mark on the image: the same request succeeds as soon as the driver
    // cooperates.
    ASSERT_NE(GetImageDriverCopy(app, h, 0), nullptr);
    EXPECT_EQ(DriverLiveObjects(driver), before + 1);
}

TEST_F(DriverImageCopies, CopiesLiveAsLongAsTheirImageOrTheCache) {
    std::vector<OrvColour> colours;
    const int a = AddTestImage(ORV_CODE_32BIT, 0, &colours);
    const int b = AddTestImage(ORV_CODE_32BIT, 0, &colours);
    const char* driver = UseDriver(5);
    const int before = DriverLiveObjects(driver);
    ASSERT_NE(GetImageDriverCopy(app, a, 0), nullptr);
    ASSERT_NE(GetImageDriverCopy(app, b, 0), nullptr);
    // Drops only the driver copy. The image itself stays, which is why a new copy can be made from
    // it below.
    EXPECT_EQ(ReleaseImageCache(app, a), 0);
    EXPECT_EQ(Item(a), nullptr);
    EXPECT_EQ(DriverLiveObjects(driver), before + 1);
    ASSERT_NE(GetImageDriverCopy(app, a, 0), nullptr) << "made again on the next use";
    EXPECT_EQ(AddRefImage(app, b), 2);
    // One reference is left, so neither the image nor its copy may go yet.
    EXPECT_EQ(ReleaseImage(app, b), 1);
    EXPECT_NE(Item(b), nullptr) << "the image is still there";
    // The two are the copy of a that was made again and the first copy of b.
    EXPECT_EQ(DriverLiveObjects(driver), before + 2);
    // TearDown checks that destroying the application releases the remaining copies.
}

TEST_F(DriverImageCopies, BindingThroughTheDriver) {
    std::vector<OrvColour> colours;
    const int h = AddTestImage(ORV_CODE_24BIT, ADDIMAGE_COMPRESS, &colours);
    const char* driver = UseDriver(6);
    const int before = DriverLiveObjects(driver);
    {
        cSurfaceObject object;
        ASSERT_EQ(BindImageSurface(app, h, &object, IMAGE_BIND_DRIVER), 1);
        ASSERT_NE(Item(h), nullptr);
        cSurfaceImplementation* copy = Item(h)->surface;
        ExpectColours(copy, colours);
        EXPECT_NE(object.implementation, copy) << "the object gets a surface of its own";
        EXPECT_EQ(object.implementation->GetType(), 16);
        EXPECT_EQ(object.GetWidth(), kWidth);
        EXPECT_EQ(object.GetHeight(), kHeight);
        // One object is the copy in the bank, the other the surface made for the bound object.
        EXPECT_EQ(DriverLiveObjects(driver), before + 2);
        ASSERT_EQ(BindImageSurface(app, h, &object, IMAGE_BIND_DRIVER), 1);
        EXPECT_EQ(Item(h)->surface, copy) << "the copy is made once";
        EXPECT_EQ(DriverLiveObjects(driver), before + 2) << "the previous surface was released";

        // A driver that makes no surface fails the binding and leaves the object as it was.
        cSurfaceImplementation* held = object.implementation;
        // The copy is already in the bank, so what fails here is making the object's own surface.
        Refuse("similar", true);
        EXPECT_EQ(BindImageSurface(app, h, &object, IMAGE_BIND_DRIVER), 0);
        Refuse("similar", false);
        EXPECT_EQ(object.implementation, held);

        // The other modes bind the image in memory, the compressed form in place or expanded.
        ASSERT_EQ(BindImageSurface(app, h, &object, IMAGE_BIND_IN_PLACE), 1);
        EXPECT_TRUE(object.implementation->IsCompressed());
        // The stored depth shows through, although the application draws at 32 bits.
        EXPECT_EQ(object.GetDepth(), 24);
        ASSERT_EQ(BindImageSurface(app, h, &object, IMAGE_BIND_PLAIN), 1);
        EXPECT_FALSE(object.implementation->IsCompressed());
        // Binding to memory released the object's driver surface and left just the copy in the
        // bank.
        EXPECT_EQ(DriverLiveObjects(driver), before + 1);
    }
    // An application that does not draw through the driver never reaches the table.
    EXPECT_EQ(ReleaseImageCache(app, h), 0);
    EXPECT_EQ(SetDisplayFormat(app, ORV_CODE_32BIT), ORV_CODE_32BIT);
    cSurfaceObject object;
    // The driver mode still succeeds without a driver, but binds the compressed image in memory
    // instead.
    ASSERT_EQ(BindImageSurface(app, h, &object, IMAGE_BIND_DRIVER), 1);
    EXPECT_TRUE(object.implementation->IsCompressed());
    EXPECT_EQ(Item(h), nullptr);
    EXPECT_EQ(DriverLiveObjects(driver), before);
}

}  // namespace
