// The geometry of a turned box: its bounding size, and where its hot spot and action point land.
#include "blit/rotation_geometry.h"
#include "orvane/rotation.h"

RECT* ORVANE_CDECL RotateRect(RECT* rect, POINT* hotSpot, POINT* actionPoint, float angle) {
    if (!rect) return nullptr;
    orv::RotateRectInPlace(rect, hotSpot, actionPoint, angle);
    return rect;
}

void cSurfaceObject::GetRotatedSize(int* width, int* height, float angle) {
    if (!width || !height) return;
    orv::RotatedSize(width, height, angle);
}
