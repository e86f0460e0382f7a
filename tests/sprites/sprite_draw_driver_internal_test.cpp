// The draw pass on a display driver's work surface, with a work surface that reports a driver's
// type: every visible sprite is painted on every frame, nothing is saved, and layers with an
// effect are collected in the layer surface between the driver's begin and end of a layer.
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "orvane.h"
#include "sprites/sprite_lifecycle.h"
#include "surface/surface_classes.h"

namespace {

struct Log {
    int begins = 0, ends = 0;
    std::vector<uint32_t> drawn;  // user data of the sprites drawn, in order
};
Log g_log;

class FakeDriverSurface : public cBufferSurface {
public:
    int GetType() override { return SURFACE_TYPE_DRIVER5_SCREEN; }
    cSurfaceImplementation* CreateSimilar(int w, int h) override {
        auto* made = new FakeDriverSurface();
        made->InitFromPrototype(this, w, h, 0);
        if (!made->AllocatePixels(w, h)) {
            made->Release();
            return nullptr;
        }
        return made;
    }
    void DriverReserved12() override { ++g_log.begins; }
    void DriverReserved13() override { ++g_log.ends; }
};

uint32_t ORVANE_CDECL Draw(Sprite* s, int message, uint32_t) {
    if (message == SPRITE_MSG_DRAW) g_log.drawn.push_back(s->userData);
    return 0;
}

TEST(DriverModeDraw, EveryVisibleSpriteEveryFrameByLayers) {
    AppContext app = {};
    app.modeWord = ORV_CODE_32BIT | APP_MODE_DRIVER;
    WindowContext window;
    memset(&window, 0, sizeof window);
    window.app = &app;
    cSurfaceObject* prototype = nullptr;
    ASSERT_TRUE(cSurfaceObject::GetSurfacePrototype(&prototype, 32, SURFACE_KIND_MEMORY, 0));
    FakeDriverSurface* work = new FakeDriverSurface();
    ASSERT_TRUE(work->InitFromPrototype(cSurfaceObject::GetImplementation(prototype), 40, 30, 0));
    ASSERT_TRUE(work->AllocatePixels(40, 30));
    cSurfaceObject* object = cSurfaceObject::NewSurface();
    cSurfaceObject::SetImplementation(object, work);
    window.workSurface = object;
    ASSERT_EQ(orv::sprites::ReplaceSpritePool(&window, 16), 1);
    ASSERT_EQ(SetLayerCount(&window, 3), 1);
    SetLayerEffect(&window, 1, INK_SEMITRANSPARENT, 128, 0);  // layer 1 shows nothing
    SetLayerEffect(&window, 2, INK_ADD, 0, 0);                // layer 2 is collected
    for (uint32_t layer = 0; layer < 4; ++layer)
        for (uint32_t k = 0; k < 2; ++k)
            ASSERT_NE(CreateOwnerDrawnSprite(&window, 2, 2, 10, 10, static_cast<int>(layer), 0, 0, SPRITE_RETAINED,
                                             layer * 10 + k, Draw),
                      nullptr);
    Sprite* hidden = CreateOwnerDrawnSprite(&window, 2, 2, 10, 10, 0, 0, 0, 0, 99, Draw);
    ShowSprite(&window, hidden, 0);
    CreateOwnerDrawnSprite(&window, 50, 2, 60, 10, 0, 0, 0, 0, 98, Draw);  // off the work surface
    for (int frame = 0; frame < 3; ++frame) {
        g_log = Log{};
        EraseSprites(&window);
        CommitSprites(&window);
        DrawSprites(&window);
        // Retained and unchanged, the sprites are still painted: a driver frame starts empty.
        EXPECT_EQ(g_log.drawn, (std::vector<uint32_t>{0, 1, 20, 21, 30, 31})) << "frame " << frame;
        EXPECT_EQ(g_log.begins, 1);
        EXPECT_EQ(g_log.ends, 1);
    }
    cSurfaceObject* layerSurface = window.layerSurface;
    EXPECT_NE(layerSurface, nullptr);
    for (Sprite* s = FirstSpriteOfLayer(&window, -1, 0); s; s = s->next) {
        EXPECT_EQ(s->saveSurface, nullptr);
        EXPECT_EQ(s->flags & SPRITE_DRIVER, SPRITE_DRIVER);
    }
    // Without layers every sprite is drawn directly.
    SetLayerCount(&window, 0);
    g_log = Log{};
    DrawSprites(&window);
    EXPECT_EQ(g_log.drawn.size(), 8u);
    EXPECT_EQ(g_log.begins, 0);
    orv::sprites::ReleaseSpritePool(&window);
    cSurfaceObject::DeleteSurface(layerSurface);
    cSurfaceObject::DeleteSurface(object);
}

}  // namespace
