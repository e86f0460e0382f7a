// The bytes of a live sprite at every offset of its layout: callers and owner routines read the
// record in place, so its layout is part of the interface.
#include <string.h>

#include "sprites/sprite_fixture.h"

namespace {

using namespace spritetest;

uint32_t Word(const Sprite* s, int offset) {
    uint32_t v;
    memcpy(&v, reinterpret_cast<const uint8_t*>(s) + offset, 4);
    return v;
}
uint32_t Bits(float f) {
    uint32_t v;
    memcpy(&v, &f, 4);
    return v;
}
uint32_t Address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

TEST_F(SpriteWindow, LiveSpriteBytesSitAtTheirOffsets) {
    const uint32_t image = AddTestImage(10, 6, 3, 2);
    Sprite* back = CreateSprite(&window, 0, 0, 0, 0, 0, 0, 0, 0);
    Sprite* s = CreateSprite(&window, 50, 40, image, 2, 5, 0x123456,
                             SPRITE_RETAINED | SPRITE_COLLIDABLE | SPRITE_ERASE_FILL, 0xDEADBEEF);
    Sprite* front = CreateSprite(&window, 52, 41, image, 3, 0, 0, 0, 0);
    ASSERT_TRUE(back && s && front);
    TransformSprite(&window, s, 60, 45, image, 2.0f, 1.5f, TRUE, 0.0f, FALSE);
    SetSpriteInk(&window, s, SPRITE_INK_TRANSPARENT | INK_SEMITRANSPARENT, 128);

    const uint32_t flags = SPRITE_COLLIDABLE | SPRITE_RETAINED | SPRITE_ERASE_FILL | SPRITE_CHANGED |
                           SPRITE_TRANSFORM_STALE | SPRITE_SMOOTH_SCALE;
    const struct {
        int offset;
        uint32_t value;
    } expected[] = {
        {0, 192},  // block size
        {4, 192},  // the block before it: the first sprite's slot
        {8, 2},
        {12, Address(back)},
        {16, Address(front)},
        {20, flags},
        {24, 5},  // layer 2, not a back sprite; the upper half is padding
        {28, 5},
        // displayed state: as created
        {32, 50},
        {36, 40},
        {40, 3},
        {44, 2},
        {48, 10},
        {52, 6},
        {56, Bits(1.0f)},
        {60, Bits(1.0f)},
        {64, Bits(0.0f)},
        {68, 47},
        {72, 38},
        {76, 57},
        {80, 44},
        // new state: hot spot and size scaled (6, 3; 20 x 9) into the rectangle
        {84, 60},
        {88, 45},
        {92, 3},
        {96, 2},
        {100, 10},
        {104, 6},
        {108, Bits(2.0f)},
        {112, Bits(1.5f)},
        {116, Bits(0.0f)},
        {120, 54},
        {124, 42},
        {128, 74},
        {132, 51},
        {136, 0xFFFFFFFF},
        {140, 0xFFFFFFFF},
        {144, 0},
        {148, 0},  // nothing saved
        {152, image},
        {156, image},
        {160, SPRITE_INK_TRANSPARENT | INK_SEMITRANSPARENT},
        {164, 128},
        {168, 0x123456},  // true colour keeps the colour
        {172, 0},
        {176, 0},
        {180, 0xDEADBEEF},
        {184, 1},  // overlaps the front sprite only
    };
    for (const auto& e : expected) EXPECT_EQ(Word(s, e.offset), e.value) << "offset " << e.offset;
    EXPECT_EQ(Word(s, 24) & 0xFFFF, 5u);
    const auto** storage = reinterpret_cast<const Sprite**>(Word(s, 188));
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage[0], front);
}

}  // namespace
