// Repainting retained neighbours only where a frame changed. A retained sprite marked only
// because a neighbour changed is left on the work surface by the erase pass ("deferred"); the
// draw pass then knows every tile the frame changes (the damage map) and erases, and repaints,
// such a sprite only there, in its place in the drawing order. Outside those tiles it would be
// painted back over itself. That holds only while the work surface shows nothing but what the
// passes painted over the saved backgrounds, so every frame that could break it takes the full
// path: whole sprites erased, saved and repainted.
#pragma once

#include "orvane/sprites.h"
#include "orvane/surface.h"
#include "orvane/window.h"
#include "sprites/sprite_index.h"
#include "sprites/sprite_pool.h"

namespace orv::sprites {

// The area whose background the draw pass saves for the sprite: the displayed rectangle (one
// pixel larger all round for a spilling ink) within the clip rectangle. False when nothing is
// saved: the rectangle misses the clip, or the ink draws nothing.
bool SaveAreaOf(const Sprite* s, const RECT& clip, RECT* area);

// Whether the sprite can be repainted in part: a retained image sprite of plain ink, marked only
// through a neighbour, whose saved background is where the draw pass will save it again, and
// whose picture is there to paint.
// `picture` remembers the answer for the last image handle; start each pass with an empty one.
// An owner routine run later in the pass may change the bank, so the draw pass asks again.
struct PictureCheck {
    const AppContext* app = nullptr;
    uint32_t image = 0;
    bool known = false;
    bool ok = false;
};
bool RepaintableInPart(WindowContext* window, const Sprite* s, const RECT& clip, PictureCheck& picture);

// Whether the frame as it stands may repaint in part: the work surface is clean, nothing but the
// passes touched the sprites' flag words, the same work surface, background store and clip
// rectangle as the last frame, and no sprite whose erasing or saving bypasses the background
// store (frozen, filled, erased by its routine, unsaved).
bool FrameRepaintsInPart(SpriteIndex* index, SpritePoolHead* head, const void* work, const void* background,
                         const RECT& clip);
// Whether the sprite is frozen or would be erased other than from the background store.
bool UnusualSprite(const Sprite* s);
// Whether any sprite is.
bool UnusualFrame(SpritePoolHead* head);

// A deferred sprite that is destroyed, or that turns out not to be repaintable in part, is
// erased whole now, as the erase pass would have done.
void EraseDeferred(WindowContext* window, Sprite* s);

// Before the paint step: forgets the drawn areas (SpriteIndex::drawnAreas) over which every sprite
// is repainted this frame.
void ForgetRepaintedAreas(SpritePoolHead* head, SpriteIndex* index);

inline bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace orv::sprites
