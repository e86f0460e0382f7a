// The commit pass: the new state of every changed sprite becomes the displayed one.
#include "orvane/sprites.h"
#include "sprites/sprite_redraw.h"

using namespace orv::sprites;

extern "C" void ORVANE_CDECL CommitSprites(WindowContext* window) {
    SpritePoolHead* head = PoolOf(window);
    if (!head) return;
    for (Sprite* s = head->first; s; s = s->next) {
        if (s->flags & SPRITE_CHANGED) {
            s->displayed = s->newState;
            // An owner-drawn sprite's image field holds its routine.
            if (!(s->flags & SPRITE_OWNER_DRAWN)) s->image = s->newImage;
        }
        if (s->flags & SPRITE_TRANSFORM_STALE) {
            s->flags &= ~SPRITE_TRANSFORM_STALE;
            RebuildTransformCache(window, s);
        }
    }
}
