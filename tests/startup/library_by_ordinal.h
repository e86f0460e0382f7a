// Orvane.dll loaded at run time and called by ordinal, as a program that does not link it would.
// The public headers are used for the layouts of records only; nothing of the library is linked.
#pragma once

#include <windows.h>

#include "orvane/surface.h"

#define ORV_THISCALL __attribute__((thiscall))

struct LibraryByOrdinal {
    HMODULE module = nullptr;

    // Static members and flat functions are __cdecl; members are thiscall.
    BOOL(__cdecl* GetSurfacePrototype)(cSurfaceObject**, int depth, int type, int driverCode) = nullptr;  // 172
    void(__cdecl* InitLibrary)() = nullptr;                                                               // 594
    void(__cdecl* ExitLibrary)() = nullptr;                                                               // 461
    PaletteObject*(__cdecl* CreatePaletteObject)(const LOGPALETTE*) = nullptr;                            // 128
    PaletteObject*(__cdecl* GetDefaultPaletteObject)() = nullptr;                                         // 129
    void(__cdecl* ReleasePalette)(PaletteObject*) = nullptr;                                              // 130
    OrvColour(__cdecl* GetSystemColour)(int) = nullptr;                                                   // 569
    BOOL* SystemColourCacheFilled = nullptr;                                                              // 622
    void(ORV_THISCALL* Construct)(cSurfaceObject*) = nullptr;                                             // 264
    void(ORV_THISCALL* Destruct)(cSurfaceObject*) = nullptr;                                              // 286
    cSurfaceImplementation*(ORV_THISCALL* Create)(cSurfaceObject*, int, int, cSurfaceObject*) = nullptr;  // 372
    BOOL(ORV_THISCALL* GetPixel)(cSurfaceObject*, int, int, OrvColour*) = nullptr;                        // 554
    void(ORV_THISCALL* SetPixel)(cSurfaceObject*, int, int, OrvColour) = nullptr;                         // 745

    // Loads the library from this program's folder and resolves every entry; false if any is missing.
    bool Load() {
        module = LoadLibraryA("Orvane.dll");
        if (!module) return false;
        return Resolve(&GetSurfacePrototype, 172) && Resolve(&InitLibrary, 594) && Resolve(&ExitLibrary, 461) &&
               Resolve(&CreatePaletteObject, 128) && Resolve(&GetDefaultPaletteObject, 129) &&
               Resolve(&ReleasePalette, 130) && Resolve(&GetSystemColour, 569) &&
               Resolve(&SystemColourCacheFilled, 622) && Resolve(&Construct, 264) && Resolve(&Destruct, 286) &&
               Resolve(&Create, 372) && Resolve(&GetPixel, 554) && Resolve(&SetPixel, 745);
    }

    void Free() {
        if (module) FreeLibrary(module);
        module = nullptr;
    }

    cSurfaceObject* Prototype(int depth, int type = 0) {
        cSurfaceObject* p = nullptr;
        GetSurfacePrototype(&p, depth, type, 0);
        return p;
    }

    // Whether a 9 x 9 surface of a prototype keeps a pixel (0 when it cannot be made).
    bool SurfaceRoundTrips(cSurfaceObject* prototype, OrvColour colour) {
        alignas(cSurfaceObject) unsigned char storage[sizeof(cSurfaceObject)];
        auto* s = reinterpret_cast<cSurfaceObject*>(storage);
        Construct(s);
        bool kept = false;
        if (Create(s, 9, 9, prototype)) {
            SetPixel(s, 8, 8, colour);
            OrvColour c = 0;
            kept = GetPixel(s, 8, 8, &c) && (c & 0xFFFFFF) == colour;
        }
        Destruct(s);
        return kept;
    }

private:
    template <class T>
    bool Resolve(T* entry, int ordinal) {
        *entry = reinterpret_cast<T>(GetProcAddress(module, MAKEINTRESOURCEA(ordinal)));
        return *entry != nullptr;
    }
};
