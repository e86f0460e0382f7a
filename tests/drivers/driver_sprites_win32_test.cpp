// The frame cycle on a display driver's work surface, with the stand-in driver loaded as
// ortkd3d9.dll: sprites are drawn from the images' driver copies on every frame, nothing is
// saved, and the layers' effects hide a layer or put it on through the layer surface.
#include <windows.h>

#include <vector>

#include "driver_scenario.h"
#include "orvane.h"

namespace {

using namespace scenario;

constexpr int kW = 40, kH = 30, kImageW = 7, kImageH = 5;

// Each test draws through the driver onto the work surface and compares every pixel with Expected,
// which draws the same image on a plain memory surface. The two results share the image but not
// the drawing path, so a difference points at the driver path.
class DriverSprites : public ::testing::Test {
protected:
    void SetUp() override {
        RequireDriverFiles(false, true);
        app = CreateAppContext(GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(app, nullptr);
        const int mode = APP_MODE_DRIVER | ORV_CODE_32BIT;
        // The returned mode must equal the request, which shows that the driver bit was kept. This
        // comes before the image is added, so the image is stored at 32 bits.
        ASSERT_EQ(SetDisplayFormat(app, mode), mode);
        // No real window is created. The context is zeroed by hand and given just the application,
        // a sprite pool and the work surface.
        memset(&window, 0, sizeof window);
        window.app = app;
        ASSERT_EQ(SetWindowOption(&window, WINDOW_OPTION_SPRITE_POOL, 0, 16), 1);
        Lookup screen = Find(32, SURFACE_KIND_DRIVER_SCREEN, 5);
        ASSERT_NE(screen.prototype, nullptr);
        work = cSurfaceObject::NewSurface();
        ASSERT_NE(work->Create(kW, kH, screen.prototype), nullptr);
        ASSERT_EQ(work->implementation->GetType(), SURFACE_TYPE_DRIVER5_SCREEN);
        window.workSurface = work;
        std::vector<uint8_t> pixels(static_cast<size_t>(ImageDataSize(kImageW, kImageH, ORV_CODE_32BIT)));
        // Gives neighbouring pixels different colours and keeps the fourth byte at 0. The first
        // pixel is 40, 69, 98, 0 and the second 156, 185, 214, 0.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 4 == 3 ? 0 : i * 29 + 40);
        image = AddImage(app, kImageW, kImageH, 0, 0, 0, 0, 0, ORV_CODE_32BIT, pixels.data(), nullptr);
        ASSERT_GT(image, 0);
    }
    void TearDown() override {
        // Read before the surfaces are detached, so the pointer is still at hand for deletion
        // whatever DetachSurfaces does to the field.
        cSurfaceObject* layerSurface = window.layerSurface;
        DetachSurfaces(&window);
        SetLayerCount(&window, 0);
        if (layerSurface) cSurfaceObject::DeleteSurface(layerSurface);
        if (work) cSurfaceObject::DeleteSurface(work);
        if (app) DestroyAppContext(app);
    }
    // One full cycle in the order erase, commit, draw. The tests fill the work surface beforehand,
    // so the comparison shows only what this cycle painted.
    void Frame() {
        EraseSprites(&window);
        CommitSprites(&window);
        DrawSprites(&window);
    }
    // The work surface as colours, and the same after drawing the image at (x, y) with an ink on
    // a surface of `ground`.
    std::vector<OrvColour> Colours(cSurfaceObject* s) {
        std::vector<OrvColour> out;
        // Row by row, so pixel (x, y) is entry y * 40 + x of 1200.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) out.push_back(s->GetPixelFast(x, y));
        return out;
    }
    std::vector<OrvColour> Expected(OrvColour ground, int x, int y, uint32_t effect) {
        cSurfaceObject ref;
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns one.
        EXPECT_NE(ref.Create(kW, kH, Find(32, SURFACE_KIND_MEMORY, 0).prototype), nullptr);
        ref.FillColour(ground);
        cSurfaceObject view;
        // The in-place mode binds the image in memory rather than its driver copy, which keeps the
        // reference independent of the driver.
        EXPECT_EQ(BindImageSurface(app, image, &view, IMAGE_BIND_IN_PLACE), 1);
        view.Blit(&ref, x, y, BLIT_TRANSPARENT, effect, 0, 0);
        return Colours(&ref);
    }

    AppContext* app = nullptr;
    WindowContext window;
    cSurfaceObject* work = nullptr;
    int image = 0;
};

TEST_F(DriverSprites, SpritesComeFromDriverCopiesOnEveryFrame) {
    Sprite* s = CreateSprite(&window, 5, 6, static_cast<uint32_t>(image), 0, 0, 0, SPRITE_RETAINED, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->flags & SPRITE_DRIVER, SPRITE_DRIVER);
    for (int frame = 0; frame < 3; ++frame) {
        // A driver frame starts from nothing: the retained, unchanged sprite is painted again.
        work->FillColour(ORV_RGB(0, 0, 0));
        Frame();
        EXPECT_EQ(Colours(work), Expected(ORV_RGB(0, 0, 0), 5, 6, 0)) << "frame " << frame;
    }
    EXPECT_NE(BankGetItem(app, BANK_TABLE_DRIVER_COPIES, image), nullptr);
    cSurfaceObject* background = window.background;
    EXPECT_EQ(background, nullptr);
    // No pixels were set aside for this sprite, and the left edge of -1 shows that no saved area
    // was recorded.
    EXPECT_EQ(s->saveSurface, nullptr);
    EXPECT_EQ(s->savedArea.left, -1);
}

TEST_F(DriverSprites, LayerEffectsHideOrComposeALayer) {
    ASSERT_NE(CreateSprite(&window, 3, 4, static_cast<uint32_t>(image), 0, 0, 0, 0, 0), nullptr);
    ASSERT_EQ(SetLayerCount(&window, 1), 1);
    const OrvColour ground = ORV_RGB(0x30, 0x60, 0x90);
    struct Case {
        uint32_t effect, parameter;
        bool shown;
        uint32_t composed;  // the ink the layer surface goes on with
    } cases[] = {{INK_SEMITRANSPARENT, 128, false, 0},
                 {EFFECT_ALPHAPARAM, 0x00FFFFFFu, false, 0},
                 {INK_XOR, 0, true, INK_XOR},
                 {0, 0, true, 0}};
    for (const Case& c : cases) {
        SetLayerEffect(&window, 0, c.effect, c.parameter, 0);
        work->FillColour(ground);
        Frame();
        const std::vector<OrvColour> want =
            c.shown ? Expected(ground, 3, 4, c.composed) : Expected(ground, 100, 100, 0);
        EXPECT_EQ(Colours(work), want) << "effect " << c.effect << "/" << c.parameter;
    }
    cSurfaceObject* layerSurface = window.layerSurface;
    // Composing left a layer surface in the window, which TearDown deletes.
    EXPECT_NE(layerSurface, nullptr);
}

TEST_F(DriverSprites, PastesUseTheDriverCopy) {
    work->FillColour(ORV_RGB(0, 0, 0));
    // No frame cycle follows: the paste reaches the work surface directly and makes the driver
    // copy by itself, without any sprite.
    PasteImage(&window, static_cast<uint32_t>(image), 9, 2, 0);
    EXPECT_EQ(Colours(work), Expected(ORV_RGB(0, 0, 0), 9, 2, 0));
    EXPECT_NE(BankGetItem(app, BANK_TABLE_DRIVER_COPIES, image), nullptr);
}

}  // namespace
