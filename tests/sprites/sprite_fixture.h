// A window record of the test's own with an application in 32-bit format, its sprite pool made
// as SetWindowOption 1 makes it, and test images in the image bank.
#pragma once

#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "orvane.h"
#ifndef _WIN32
#include "sprites/sprite_lifecycle.h"
#endif

namespace spritetest {

// The host build has no window layer: it calls the code that SetWindowOption 1 runs.
inline int ReplacePool(WindowContext* window, int slots) {
#ifdef _WIN32
    return SetWindowOption(window, WINDOW_OPTION_SPRITE_POOL, 0, slots);
#else
    return orv::sprites::ReplaceSpritePool(window, slots);
#endif
}

// Destroys the sprites and frees the pool, as detaching the window's surfaces does.
inline void FreePool(WindowContext* window) {
#ifdef _WIN32
    DetachSurfaces(window);
#else
    orv::sprites::ReleaseSpritePool(window);
#endif
}

// The four pointers at the start of the pool.
struct PoolHead {
    Sprite* freeFirst;
    Sprite* freeLast;
    Sprite* first;
    Sprite* last;
};

class SpriteWindow : public ::testing::Test {
protected:
    void SetUp() override {
        memset(&app, 0, sizeof(app));
        app.modeWord = ORV_CODE_32BIT;
        app.palette = GetDefaultPaletteObject();
        ASSERT_NE(app.palette, nullptr);
        memset(&window, 0, sizeof(window));
        window.app = &app;
        ASSERT_EQ(ReplacePool(&window, 64), 1);
    }
    void TearDown() override {
        FreePool(&window);
        BankFreeTable(&app, 0);
        ReleasePalette(app.palette);
    }
    uint32_t AddTestImage(int width, int height, int hotX, int hotY) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0x55);
        const int handle = AddImage(&app, width, height, hotX, hotY, 0, 0, 0, ORV_CODE_32BIT, pixels.data(), nullptr);
        EXPECT_GT(handle, 0);
        return static_cast<uint32_t>(handle);
    }
    PoolHead* Head() { return static_cast<PoolHead*>(window.spritePool); }
    // The list from back to front, read through the records' links.
    std::vector<Sprite*> List() {
        std::vector<Sprite*> out;
        for (Sprite* s = Head()->first; s; s = s->next) out.push_back(s);
        return out;
    }

    AppContext app;
    WindowContext window;
};

}  // namespace spritetest
