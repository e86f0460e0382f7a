// The window's cursor with the nestable wait cursor, moving and resizing in work-surface terms,
// and the menu bar, whose height the stored frame size must follow.
#include <windows.h>

#include "orvane/window.h"

namespace {

// Sets a window's cursor, position, size and menu from the values kept in its context. The wait
// cursor is counted, so nested begin and end calls change the cursor back only at the outermost
// end. Moving and resizing take 0x8000 to mean that the coordinate or extent stays as it is.
constexpr int kKeep = 0x8000;
constexpr UINT kQuiet = SWP_NOZORDER | SWP_NOACTIVATE;

HCURSOR Arrow(HCURSOR cursor) {
    return cursor == reinterpret_cast<HCURSOR>(1) ? LoadCursor(nullptr, IDC_ARROW) : cursor;
}

}  // namespace

extern "C" HCURSOR ORVANE_CDECL SetWindowCursor(WindowContext* c, HCURSOR cursor) {
    if (!c) return nullptr;
    HCURSOR previous = c->cursor;
    c->cursor = Arrow(cursor);
    // Ends any waiting at once: EndWaitCursor calls still outstanding find a count of zero and do
    // nothing.
    c->waitCursorCount = 0;
    SetCursor(c->cursor);
    return previous;
}

extern "C" void ORVANE_CDECL BeginWaitCursor(WindowContext* c) {
    if (!c) return;
    // Only the outermost call saves the cursor; a nested one would save the wait cursor itself.
    if (c->waitCursorCount == 0) c->savedCursor = c->cursor;
    c->cursor = LoadCursor(nullptr, IDC_WAIT);
    SetCursor(c->cursor);
    ++c->waitCursorCount;
}

extern "C" void ORVANE_CDECL EndWaitCursor(WindowContext* c) {
    if (!c || c->waitCursorCount == 0) return;
    if (--c->waitCursorCount > 0) return;
    c->cursor = c->savedCursor;
    c->savedCursor = nullptr;
    SetCursor(c->cursor);
}

extern "C" void ORVANE_CDECL MoveWindowContext(WindowContext* c, int x, int y) {
    if (!c || !c->window) return;
    if (x == kKeep || y == kKeep) {
        RECT r;
        GetWindowRect(c->window, &r);
        // A child window is placed in its parent's client coordinates.
        HWND parent = (GetWindowLongA(c->window, GWL_STYLE) & WS_CHILD) ? GetParent(c->window) : nullptr;
        if (parent) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        if (x == kKeep) x = r.left;
        if (y == kKeep) y = r.top;
    }
    SetWindowPos(c->window, nullptr, x, y, 0, 0, SWP_NOSIZE | kQuiet);
}

extern "C" void ORVANE_CDECL ResizeWindowContext(WindowContext* c, int width, int height) {
    if (!c || !c->window) return;
    RECT r;
    GetWindowRect(c->window, &r);
    // A positive width is the whole window's, while zero or less asks for a work area: -640 with a
    // frame of 16 gives 656. The keep value is tested first because it is positive too.
    width = width == kKeep ? r.right - r.left : width <= 0 ? c->frameWidth - width : width;
    height = height == kKeep ? r.bottom - r.top : height <= 0 ? c->frameHeight - height : height;
    SetWindowPos(c->window, nullptr, 0, 0, width, height, SWP_NOMOVE | kQuiet);
}

extern "C" HMENU ORVANE_CDECL SetWindowMenu(WindowContext* c, HMENU menu, int value) {
    if (!c) return nullptr;
    // The old menu must be looked up before SetMenu replaces it. Exchanging one menu for another
    // subtracts and adds the same height.
    if (GetMenu(c->window)) c->frameHeight -= GetSystemMetrics(SM_CYMENU);
    SetMenu(c->window, menu);
    if (menu) c->frameHeight += GetSystemMetrics(SM_CYMENU);
    c->menu = menu;
    c->menuValue = value;
    return menu;
}
