// The exported dirty-list calls and the marking that the window-level drawing calls share.
#include "orvane/window.h"
#include "window/dirty_list.h"
#include "window/dirty_marking.h"
#include "sprites/work_drawing.h"

namespace orv {

DirtyList* MarkableDirtyList(WindowContext* c) {
    if (!c || !c->dirtyList) return nullptr;
    uint16_t mode = c->app ? c->app->modeWord : c->modeWord;
    if (mode & APP_MODE_DRIVER) return nullptr;
    return static_cast<DirtyList*>(c->dirtyList);
}

void MarkLogical(WindowContext* c, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    DirtyList* list = MarkableDirtyList(c);
    if (!list) return;
    int64_t ox = c->workSurface ? c->workSurface->originX : 0;
    int64_t oy = c->workSurface ? c->workSurface->originY : 0;
    AddDirty(*list, ClampedRect(left - ox, top - oy, right - ox, bottom - oy),
             (c->windowFlags & WINDOW_FLAG_CONTAIN_DIRTY) != 0);
}

void BeforeDrawing(WindowContext* c, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    if (!c || !c->workSurface) return;
    const int64_t ox = c->workSurface->originX, oy = c->workSurface->originY;
    sprites::DrawingOnWork(c, left - ox, top - oy, right - ox, bottom - oy);
}

}  // namespace orv

using namespace orv;

extern "C" void ORVANE_CDECL ClearDirtyRects(WindowContext* c) {
    if (c && c->dirtyList) ClearDirty(*static_cast<DirtyList*>(c->dirtyList));
}

extern "C" void ORVANE_CDECL AddDirtyRect(WindowContext* c, const RECT* rect) {
    DirtyList* list = MarkableDirtyList(c);
    if (!list) return;
    // What a caller marks it has usually drawn itself: under a retained sprite that the passes
    // would repaint only in part, that area is repainted as a whole repaint would.
    if (!rect) {
        SetDirtyWhole(*list, c->workWidth, c->workHeight);
        sprites::DrawnOnWork(c, list->rects[0]);
        return;
    }
    AddDirty(*list, *rect, (c->windowFlags & WINDOW_FLAG_CONTAIN_DIRTY) != 0);
    sprites::DrawnOnWork(c, *rect);
}

extern "C" void ORVANE_CDECL AddDirtyRectCoords(WindowContext* c, int left, int top, int right, int bottom) {
    RECT r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    AddDirtyRect(c, &r);
}

extern "C" DirtyList* ORVANE_CDECL GetDirtyList(WindowContext* c) {
    return c ? static_cast<DirtyList*>(c->dirtyList) : nullptr;
}
