// The library-wide registry of prototypes from which new implementations are made.
#pragma once

#include <new>

#include "orvane/surface.h"

namespace orv {

enum DriverCode { kDriverCode5 = 5, kDriverCode6 = 6 };

struct PrototypeRegistry {
    cSurfaceObject memory[ORV_FORMAT_COUNT];      // cBufferSurface, depths 8, 15, 16, 24, 32
    cSurfaceObject dibContext[ORV_FORMAT_COUNT];  // cDIBDCSurface
    cSurfaceObject dibSection[ORV_FORMAT_COUNT];  // cDIBSectionSurface
    cSurfaceObject alpha;                         // cAlphaBufferSurface, depth 8
    // Driver code 6 kinds SURFACE_KIND_DRIVER_SCREEN-IMAGE (4-7), then driver code 5's.
    cSurfaceObject driver[8];
};

PrototypeRegistry& Prototypes();

// The driver entry of a driver code (5 or 6) and a kind (4-7).
cSurfaceObject& DriverPrototype(int driverCode, int kind);

// Stores a new prototype of class T prepared for a depth (the entry stays empty on failure).
template <class T>
void FillPrototype(cSurfaceObject& entry, int depth) {
    T* made = new (std::nothrow) T();
    if (made && !made->InitPrototype(depth)) {
        made->Release();
        made = nullptr;
    }
    cSurfaceObject::SetImplementation(&entry, made);
}

constexpr int kPrototypeDepths[ORV_FORMAT_COUNT] = {8, 15, 16, 24, 32};

// Fills the registry at the first library initialisation; releases it at the last shutdown.
void CreatePrototypes();
void ReleasePrototypes();

// Makes the device-independent-bitmap prototypes (only where GDI exists).
void CreateGdiPrototypes(PrototypeRegistry& registry);

// Tiny driver surfaces are made as DIB sections: the prototype to use for a width x height surface.
cSurfaceObject* PrototypeForSize(cSurfaceObject* prototype, int width, int height);

// Display drivers: loads the driver of a code on first request. 1 when its kind-4 prototype is filled.
BOOL LoadSurfaceDriver(int driverCode);
void UnloadDrivers();

}  // namespace orv
