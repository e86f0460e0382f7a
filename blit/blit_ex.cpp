// The fractional blit: only driver surfaces carry it out.
#include <string.h>

#include "orvane/surface.h"
#include "platform/diag.h"

namespace {

// A float travels in a 32-bit argument slot as its bits.
inline int FloatBits(float value) {
    int bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

BOOL cSurfaceImplementation::BlitEx(cSurfaceImplementation* destination, float destX, float destY, int a3, int a4,
                                    int a5, int a6, int a7, int a8, int a9, int a10, int a11, int a12, int a13,
                                    int a14) {
    if (!destination) return ORV_REFUSE(kBlit, "BlitEx: destination is null");

    return destination->BlitExDriver(static_cast<int>(reinterpret_cast<intptr_t>(this)), FloatBits(destX),
                                     FloatBits(destY), a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14);
}
