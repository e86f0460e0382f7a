// What presentation asks of a display driver's work surface. The driver libraries give these
// reserved operations their meaning; the library's own surfaces do nothing for them.
#pragma once

#include "orvane/surface.h"

namespace orv {

// Driver surfaces report the type codes 9-16; 9 and 13 are the frame surfaces (public kind 4).
inline bool IsDriverSurface(int type) { return type >= 9 && type <= 16; }
inline bool IsDriverFrameSurface(int type) { return type == 9 || type == 13; }

inline int DriverWaitForVerticalBlank(cSurfaceImplementation* s) { return s->DriverReserved8(); }
inline int DriverPresentFrame(cSurfaceImplementation* s) { return s->DriverReserved9(); }
inline void DriverWindowChanged(cSurfaceImplementation* s) { s->DriverReserved14(); }

}  // namespace orv
