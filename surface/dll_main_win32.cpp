// The DLL's entry routine: what the library records when it is loaded, and its per-thread
// start and stop.
#include <windows.h>

#include "orvane/surface.h"
#include "surface/gdi_surfaces.h"
#include "surface/module_win32.h"
#include "surface/surface_classes.h"

namespace orv {

void FreeAllPaletteRegistries();

namespace {

HMODULE g_module = nullptr;
wchar_t g_fileName[MAX_PATH] = {};
int g_screenFormat = ORV_CODE_24BIT;

// A 16-bit screen keeps the low green bit that a 15-bit screen drops.
int MeasureScreenFormat() {
    HDC screen = GetDC(nullptr);
    if (!screen) return ORV_CODE_24BIT;
    int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    int code = ORV_CODE_32BIT;
    if (bits <= 8) {
        code = ORV_CODE_8BIT;
        RefreshSystemColours();
    } else if (bits <= 16) {
        code = ORV_CODE_16BIT;
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP probe = CreateCompatibleBitmap(screen, 1, 1);
        if (memory && probe) {
            HGDIOBJ old = SelectObject(memory, probe);
            SetPixel(memory, 0, 0, RGB(0, 4, 0));
            if ((GetPixel(memory, 0, 0) & 0xFF00) == 0) code = ORV_CODE_15BIT;
            SelectObject(memory, old);
        }
        if (probe) DeleteObject(probe);
        if (memory) DeleteDC(memory);
    } else if (bits <= 24) {
        code = ORV_CODE_24BIT;
    }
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
            break;
        case DLL_PROCESS_DETACH:
            // At process exit (reserved set) other threads are gone and the heap is going
            // away with the process; only an explicit unload needs the clean-up.
            if (!reserved) {
                cSurfaceObject::ExitLibrary();
                orv::FreeAllPaletteRegistries();
            }
            break;
    }
    return TRUE;
}
