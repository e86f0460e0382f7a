// The DLL's entry routine: what the library records when it is loaded, and its per-thread
// start and stop.
#include <windows.h>

#include "orvane/surface.h"
#include "surface/gdi_surfaces.h"
#include "surface/module_win32.h"
#include "surface/surface_classes.h"
#include "window/app_list.h"

namespace orv {

void FreeAllPaletteRegistries();

namespace {

HMODULE g_module = nullptr;
wchar_t g_fileName[MAX_PATH] = {};
int g_screenFormat = ORV_CODE_24BIT;

// A 16-bit screen is 15 or 16 bits as the display settings say. When they cannot be read, the
// screen's top-left pixel tells: a 15-bit screen shows 0x000400 as black. (A bitmap compatible
// with the screen cannot tell: under Wine those are 5-5-5 even on a 5-6-5 screen.)
int SixteenBitScreenCode(HDC screen) {
    DEVMODEW mode = {};
    mode.dmSize = sizeof mode;
    if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) &&
        (mode.dmBitsPerPel == 15 || mode.dmBitsPerPel == 16))
        return mode.dmBitsPerPel == 15 ? ORV_CODE_15BIT : ORV_CODE_16BIT;
    COLORREF saved = GetPixel(screen, 0, 0);
    SetPixel(screen, 0, 0, RGB(0, 4, 0));
    COLORREF shown = GetPixel(screen, 0, 0);
    if (saved != CLR_INVALID) SetPixel(screen, 0, 0, saved);
    return shown == 0 ? ORV_CODE_15BIT : ORV_CODE_16BIT;
}

int MeasureScreenFormat() {
    HDC screen = GetDC(nullptr);
    if (!screen) return ORV_CODE_24BIT;
    int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    int code = ORV_CODE_32BIT;
    if (bits <= 4) {
        code = ORV_CODE_4BIT_PACKED;
    } else if (bits <= 8) {
        code = ORV_CODE_8BIT;
    } else if (bits <= 15) {
        code = ORV_CODE_15BIT;
    } else if (bits == 16) {
        code = SixteenBitScreenCode(screen);
    } else if (bits <= 24) {
        code = ORV_CODE_24BIT;
    }
    if (bits <= 8) RefreshSystemColours();
    ReleaseDC(nullptr, screen);
    return code;
}

}  // namespace

HMODULE LibraryModule() { return g_module; }
const wchar_t* LibraryFileName() { return g_fileName; }
int ScreenFormatCode() { return g_screenFormat; }

}  // namespace orv

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    switch (reason) {
        case DLL_PROCESS_ATTACH:
            orv::g_module = instance;
            GetModuleFileNameW(instance, orv::g_fileName, MAX_PATH);
            orv::ErrorSurface();
            orv::WindowContextClass();
            orv::g_screenFormat = orv::MeasureScreenFormat();
            cSurfaceObject::InitLibrary();
            break;
        case DLL_THREAD_ATTACH:
            InitThreadPalettes();
            break;
        case DLL_THREAD_DETACH:
            FreeThreadPalettes();
            orv::FreeThreadAppList();  // the list only: applications belong to their caller
            break;
        case DLL_PROCESS_DETACH:
            // At process exit (reserved set) other threads are gone and the heap is going
            // away with the process; only an explicit unload needs the clean-up.
            if (!reserved) {
                cSurfaceObject::ExitLibrary();
                orv::FreeAllPaletteRegistries();
                orv::FreeAppListSlot();
            }
            break;
    }
    return TRUE;
}
