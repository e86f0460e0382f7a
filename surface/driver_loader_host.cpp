// The host build has no display-driver libraries: every request fails and lookups fall back.
#include "surface/prototype_registry.h"
#include "surface/surface_classes.h"

namespace orv {

BOOL LoadSurfaceDriver(int) { return 0; }

void UnloadDrivers() {
    for (cSurfaceObject& entry : Prototypes().driver) entry.implementation = ErrorSurface();
}

// No GDI on the host: the bitmap prototypes stay empty.
void CreateGdiPrototypes(PrototypeRegistry&) {}

}  // namespace orv
