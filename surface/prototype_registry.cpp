// The prototype registry and the prototype lookup.
#include "surface/prototype_registry.h"

#include <new>

#include "surface/library_state.h"
#include "surface/pixel_format.h"
#include "surface/surface_classes.h"

namespace orv {

// Never destroyed: at process exit the library is not shut down (other threads are gone and
// GDI is going away), so a destructor releasing GDI-backed prototypes then would crash.
PrototypeRegistry& Prototypes() {
    // Placement new into raw static bytes means no destructor is registered for process exit. The
    // object is built on the first call, and later calls only return the same pointer.
    alignas(PrototypeRegistry) static unsigned char storage[sizeof(PrototypeRegistry)];
    static PrototypeRegistry* registry = new (storage) PrototypeRegistry();
    return *registry;
}

// Code 6 owns slots 0-3 and any other code falls to slots 4-7, so code 5 with kind 6 gives 4 + (6
// - 4) = 6. The kind is not checked here and must be 4-7, or the index leaves the array.
cSurfaceObject& DriverPrototype(int driverCode, int kind) {
    constexpr int kKinds = SURFACE_KIND_DRIVER_IMAGE - SURFACE_KIND_DRIVER_SCREEN + 1;
    int base = driverCode == kDriverCode6 ? 0 : kKinds;
    return Prototypes().driver[base + (kind - SURFACE_KIND_DRIVER_SCREEN)];
}

// Failures are not reported: an entry whose prototype cannot be made stays empty, and the
// remaining depths are still tried.
void CreatePrototypes() {
    PrototypeRegistry& r = Prototypes();
    for (int i = 0; i < ORV_FORMAT_COUNT; ++i) FillPrototype<cBufferSurface>(r.memory[i], kPrototypeDepths[i]);
    FillPrototype<cAlphaBufferSurface>(r.alpha, 8);
    CreateGdiPrototypes(r);
}

// Only the implementations go; the registry object stays, so a later CreatePrototypes can fill the
// same entries again.
void ReleasePrototypes() {
    PrototypeRegistry& r = Prototypes();
    for (int i = 0; i < ORV_FORMAT_COUNT; ++i) {
        r.memory[i].ReleaseImplementation();
        r.dibContext[i].ReleaseImplementation();
        r.dibSection[i].ReleaseImplementation();
    }
    r.alpha.ReleaseImplementation();
    UnloadDrivers();
    ReleaseGreyPalette();
}

cSurfaceObject* PrototypeForSize(cSurfaceObject* prototype, int w, int h) {
    // Both sides must be at most 8 for the swap: 8 x 8 can be replaced, 9 x 4 cannot.
    if (!prototype || w > 8 || h > 8) return prototype;
    int type = prototype->implementation->GetType();
    // Screen types are swapped whichever object holds them. Buffer types are compared by address,
    // so the registry's own driver buffer entry is kept while any other object of that type is
    // swapped.
    bool tiny = type == SURFACE_TYPE_DRIVER5_SCREEN || type == SURFACE_TYPE_DRIVER6_SCREEN ||
                (type == SURFACE_TYPE_DRIVER5_BUFFER &&
                 prototype != &DriverPrototype(kDriverCode5, SURFACE_KIND_DRIVER_BUFFER)) ||
                (type == SURFACE_TYPE_DRIVER6_BUFFER &&
                 prototype != &DriverPrototype(kDriverCode6, SURFACE_KIND_DRIVER_BUFFER));
    if (!tiny) return prototype;
    int fi = prototype->implementation->formatIndex;
    if (fi < 0 || fi >= ORV_FORMAT_COUNT) fi = 0;
    return &Prototypes().dibSection[fi];
}

}  // namespace orv

BOOL cSurfaceObject::GetSurfacePrototype(cSurfaceObject** out, int depth, int type, int driverCode) {
    using namespace orv;
    PrototypeRegistry& r = Prototypes();
    // Rounds up to a stored depth, so 20 selects the 24-bit entry. The final test uses the
    // requested depth, so that call fills *out yet returns 0.
    int used = depth <= 8 ? 8 : depth <= 15 ? 15 : depth == 16 ? 16 : depth <= 24 ? 24 : 32;
    int fi = FormatIndexOfDepth(used);
    cSurfaceObject* chosen = nullptr;
    bool fellBack = false;

    if (type == SURFACE_KIND_MEMORY) {
        chosen = &r.memory[fi];
    } else if (type == SURFACE_TYPE_DIBSECTION || type > SURFACE_KIND_DRIVER_IMAGE || type < 0) {
        chosen = &r.dibSection[fi];
    } else if (driverCode == kDriverCode5 || driverCode == kDriverCode6) {
        bool contextKind = type == SURFACE_TYPE_DC || type == SURFACE_TYPE_DIBDC;
        // A driver that does not load is not marked as a fallback, so a matching depth still
        // returns 1.
        if (!LoadSurfaceDriver(driverCode)) {
            chosen = contextKind ? &r.dibContext[fi] : &r.dibSection[fi];
        } else {
            chosen = (type >= SURFACE_KIND_DRIVER_SCREEN && DriverPrototype(driverCode, type).IsValid()) ? &DriverPrototype(driverCode, type)
                                                                                : &r.dibSection[fi];
            // Depth 0 marks an entry without a usable format. The replacement is handed out, but
            // fellBack makes the result 0 even if its depth matches.
            if (chosen->implementation->depth == 0) {
                chosen = contextKind ? &r.dibContext[fi] : &r.dibSection[fi];
                fellBack = true;
            }
        }
    } else {
        chosen = type == SURFACE_TYPE_DC ? &r.dibContext[fi] : &r.dibSection[fi];
    }

    if (out) *out = chosen;
    if (fellBack || !chosen) return 0;
    return chosen->implementation->depth == depth;
}

void cSurfaceObject::UnloadSurfaceDrivers() { orv::UnloadDrivers(); }
