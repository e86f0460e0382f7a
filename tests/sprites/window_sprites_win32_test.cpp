// The pools real windows get: 400 slots for windows that keep sprites, none for the others, and
// the sprites destroyed with the window.
#include <gtest/gtest.h>
#include <windows.h>

#include "orvane.h"

namespace {

const char* const kClass = "OrvaneSpriteWindowTest";

// The sprite's userData holds the address of an int counter, cast back to a pointer here. It is
// only 32 bits wide, so this needs a 32-bit process.
uint32_t ORVANE_CDECL CountDestroyed(Sprite* s, int message, uint32_t) {
    if (message == SPRITE_MSG_DESTROY) ++*reinterpret_cast<int*>(static_cast<uintptr_t>(s->userData));
    return 0;
}

class WindowSprites : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kClass;
        wc.cbWndExtra = sizeof(void*);
        RegisterClassA(&wc);
        app = CreateAppContext(GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(app, nullptr);
    }
    void TearDown() override { DestroyAppContext(app); }
    WindowContext* Make(int kind) {
        WindowParams p = {};
        // The size given stops just before wrap, so it covers neither that field nor any after it.
        p.size = offsetof(WindowParams, wrap);
        p.instance = GetModuleHandleA(nullptr);
        p.width = p.height = 64;
        p.style = WS_OVERLAPPEDWINDOW;
        p.title = "orvane";
        p.className = kClass;
        p.workWidth = p.workHeight = -64;
        p.cursor = reinterpret_cast<HCURSOR>(1);
        p.background = 1;
        p.kind = kind;
        WindowContext* c = CreateWindowContext(app, &p);
        // Results up to 2 count as failures, not pointers, and become nullptr for the caller's
        // ASSERT_TRUE to catch.
        EXPECT_GT(reinterpret_cast<uintptr_t>(c), 2u) << "CreateWindowEx failed: is the X display running?";
        return reinterpret_cast<uintptr_t>(c) > 2 ? c : nullptr;
    }
    // Sprites of every window get the same counter address, so destroyed adds up across windows.
    Sprite* Owned(WindowContext* c) {
        return CreateOwnerDrawnSprite(c, 0, 0, 4, 4, 0, 0, 0, 0,
                                      static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&destroyed)), CountDestroyed);
    }
    AppContext* app = nullptr;
    int destroyed = 0;
};

TEST_F(WindowSprites, SpriteWindowsHold399AndOthersNone) {
    WindowContext* sprites = Make(WINDOW_KIND_SPRITES);
    WindowContext* plain = Make(0);
    ASSERT_TRUE(sprites && plain);
    // The 400th creation must return null and end the loop with made at 399; the assertion stops a
    // pool that never fills.
    int made = 0;
    while (Owned(sprites)) ASSERT_LE(++made, 400);
    EXPECT_EQ(made, 399);
    EXPECT_EQ(Owned(plain), nullptr);
    // The same call that just failed succeeds once the option gives this window a pool.
    EXPECT_EQ(SetWindowOption(plain, WINDOW_OPTION_SPRITE_POOL, 0, 2), 1);
    EXPECT_NE(Owned(plain), nullptr);
    DestroyWindowContext(sprites);
    EXPECT_EQ(destroyed, 399);
    // Adds the plain window's one sprite, 399 + 1 = 400; the refused creations sent no destroy
    // message.
    DestroyWindowContext(plain);
    EXPECT_EQ(destroyed, 400);
}

}  // namespace
