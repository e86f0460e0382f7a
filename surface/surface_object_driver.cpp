// cSurfaceObject: forwarders to the operations that display drivers give meaning to.
#include "orvane/surface.h"

// Driver calls go straight to the current implementation, so their meaning depends on the class
// installed there. The object adds something in few places: the gradient fill takes off the
// origin, and two of the notices pass the object itself along.
int cSurfaceObject::DriverReserved2() { return implementation->DriverReserved2(); }
int cSurfaceObject::DriverReserved3() { return implementation->DriverReserved3(); }
int cSurfaceObject::DriverReserved5(int value) { return implementation->DriverReserved5(value); }
int cSurfaceObject::DriverReserved6(int value) { return implementation->DriverReserved6(value); }
int cSurfaceObject::FillGradientDriver(int x, int y, int width, int height, const OrvColour* corners, uint32_t value) {
    // With an origin of (100, 50), a fill at (120, 80) starts at pixel (20, 30).
    return implementation->FillGradientDriver(x - originX, y - originY, width, height, corners, value);
}
int cSurfaceObject::DriverReserved7(int a1, int a2) { return implementation->DriverReserved7(a1, a2); }
int cSurfaceObject::DriverReserved8() { return implementation->DriverReserved8(); }
int cSurfaceObject::DriverReserved9() { return implementation->DriverReserved9(); }
void cSurfaceObject::DriverReserved14() { implementation->DriverReserved14(); }
void cSurfaceObject::DriverReserved15(int value) { implementation->DriverReserved15(value); }
void cSurfaceObject::DriverReserved16(float value) { implementation->DriverReserved16(value); }
void cSurfaceObject::OnBecomeDisplay() { implementation->OnBecomeDisplay(); }
void cSurfaceObject::OnDisplaySurfaceChanged(int value, cSurfaceObject* other) {
    // The implementation has no other word of which object is meant, so this is passed beside
    // other.
    implementation->OnDisplaySurfaceChanged(value, this, other);
}
// The destructor sends this same notice itself, with both values 0.
void cSurfaceObject::OnObjectDestroyed(int value, int value2) { implementation->OnObjectDestroyed(value, this, value2); }
