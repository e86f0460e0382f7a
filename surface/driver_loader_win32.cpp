// Display-driver libraries: found beside this library, initialised once, asked for one prototype
// per kind. Only this library's own folder is searched.
#include <windows.h>

#include "orvane/wide.h"
#include "surface/library_state.h"
#include "surface/module_win32.h"
#include "surface/prototype_registry.h"
#include "surface/surface_classes.h"

namespace orv {

namespace {

typedef int(__cdecl* InitializeFn)();
typedef cSurfaceImplementation*(__cdecl* GetPrototypeFn)(int kind);

struct DriverSlot {
    const wchar_t* file;
    HMODULE module;
    bool failed;
};

// Driver code 6, then driver code 5.
DriverSlot g_drivers[2] = {{L"ortkd3d8.dll", nullptr, false}, {L"ortkd3d9.dll", nullptr, false}};

DriverSlot& SlotOf(int code) { return g_drivers[code == kDriverCode6 ? 0 : 1]; }

HMODULE LoadBesideLibrary(const wchar_t* file) {
    wchar_t path[MAX_PATH + 32];
    DWORD n = GetModuleFileNameW(LibraryModule(), path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    DWORD cut = n;
    while (cut > 0 && path[cut - 1] != L'\\') --cut;
    if (cut + lstrlenW(file) >= MAX_PATH + 31) return nullptr;
    lstrcpyW(path + cut, file);
    UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryU(path);  // the ANSI call with a converted name until InitWideApi
    SetErrorMode(previous);
    return reinterpret_cast<uintptr_t>(module) <= 32 ? nullptr : module;
}

}  // namespace

BOOL LoadSurfaceDriver(int code) {
    if (DriverPrototype(code, SURFACE_KIND_DRIVER_SCREEN).IsValid()) return 1;
    DriverSlot& slot = SlotOf(code);
    if (slot.failed) return 0;
    HMODULE module = LoadBesideLibrary(slot.file);
    if (!module) {
        slot.failed = true;
        return 0;
    }
    auto initialize = reinterpret_cast<InitializeFn>(GetProcAddress(module, "SEInitialize"));
    FARPROC release = GetProcAddress(module, "SEFree");
    auto prototype = reinterpret_cast<GetPrototypeFn>(GetProcAddress(module, "SEGetSIPrototype"));
    if (!initialize || !release || !prototype || !initialize()) {
        FreeLibrary(module);
        slot.failed = true;
        return 0;
    }
    // A driver loaded again after giving no kind-4 prototype must not pile up references.
    if (slot.module) FreeLibrary(slot.module);
    slot.module = module;
    for (int kind = SURFACE_KIND_DRIVER_SCREEN; kind <= SURFACE_KIND_DRIVER_IMAGE; ++kind) {
        cSurfaceImplementation* made = prototype(kind);
        if (made) cSurfaceObject::SetImplementation(&DriverPrototype(code, kind), made);
    }
    return DriverPrototype(code, SURFACE_KIND_DRIVER_SCREEN).IsValid();
}

// Entries are emptied without releasing their implementations: a driver's objects may not
// outlive its shutdown, and callers unload drivers only when nothing uses them.
void UnloadDrivers() {
    for (cSurfaceObject& entry : Prototypes().driver) entry.implementation = ErrorSurface();
    for (DriverSlot& slot : g_drivers) {
        if (slot.module) FreeLibrary(slot.module);
        slot.module = nullptr;
        slot.failed = false;
    }
}

}  // namespace orv
