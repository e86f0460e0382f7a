// Full screen on the DIB-section surfaces: the display settings and the window's place and style
// before the switch are kept in the surface, so that the switch back restores exactly them.
#include <windows.h>

#include "surface/gdi_surfaces.h"
#include "window/display_modes.h"

namespace {

constexpr DWORD kFullScreenStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr UINT kPlace = SWP_SHOWWINDOW | SWP_NOZORDER | SWP_FRAMECHANGED;

}  // namespace

void cDIBSectionSurface::EnumDisplayModes(DisplayModeCallback callback, void* user) {
    if (!callback) return;
    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    for (DWORD n = 0; EnumDisplaySettingsA(nullptr, n, &mode); ++n) {
        DisplayMode m = {static_cast<int32_t>(mode.dmPelsWidth), static_cast<int32_t>(mode.dmPelsHeight),
                         static_cast<int32_t>(mode.dmBitsPerPel)};
        if (!callback(&m, user)) return;
    }
}

BOOL cDIBSectionSurface::SetDisplayMode(HWND target, int width, int height, int bits) {
    // What is saved is committed only once the change succeeded: a refused mode changes nothing.
    RECT rect = savedWindowRect;
    DEVMODEA before = savedMode;
    if (!displayModeChanged) {
        if (target) GetWindowRect(target, &rect);
        before = DEVMODEA{};
        before.dmSize = sizeof before;
        if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &before)) return 0;
    }
    DEVMODEA wanted = {};
    wanted.dmSize = sizeof wanted;
    wanted.dmBitsPerPel = static_cast<DWORD>(bits);
    wanted.dmPelsWidth = static_cast<DWORD>(width);
    wanted.dmPelsHeight = static_cast<DWORD>(height);
    wanted.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    if (ChangeDisplaySettingsA(&wanted, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) return 0;
    if (!displayModeChanged) {
        savedWindowRect = rect;
        savedMode = before;
        if (target) savedWindowStyle = static_cast<int32_t>(GetWindowLongA(target, GWL_STYLE));
    }
    // Marked before the window moves: its procedure must not hold a full-screen window to the
    // work surface's size.
    displayModeChanged = 1;
    if (target) {
        SetWindowLongA(target, GWL_STYLE, static_cast<LONG>(kFullScreenStyle));
        SetWindowPos(target, nullptr, 0, 0, width, height, kPlace);
    }
    return 1;
}

void cDIBSectionSurface::RestoreDisplayMode(HWND target) {
    if (!displayModeChanged) return;
    // Refused: the screen is still in the full-screen mode, and so is the window.
    if (ChangeDisplaySettingsA(&savedMode, 0) != DISP_CHANGE_SUCCESSFUL) return;
    if (target) {
        SetWindowLongA(target, GWL_STYLE, savedWindowStyle);
        const RECT& r = savedWindowRect;
        SetWindowPos(target, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, kPlace);
    }
    displayModeChanged = 0;
}

void cDIBSectionSurface::CopyDisplayState(cSurfaceImplementation* other) {
    if (!other) return;
    const int type = other->GetType();
    if (type != SURFACE_TYPE_DIBSECTION && type != SURFACE_TYPE_DIBDC) return;
    const auto* from = static_cast<cDIBSectionSurface*>(other);
    displayModeChanged = from->displayModeChanged;
    savedWindowRect = from->savedWindowRect;
    savedMode = from->savedMode;
    savedWindowStyle = from->savedWindowStyle;
}

namespace orv {

bool StillFullScreen(cSurfaceImplementation* s) {
    if (!s) return false;
    const int type = s->GetType();
    if (type != SURFACE_TYPE_DIBSECTION && type != SURFACE_TYPE_DIBDC) return false;
    return static_cast<cDIBSectionSurface*>(s)->displayModeChanged != 0;
}

}  // namespace orv
