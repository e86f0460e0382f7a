/*
 * Creates a similar surface of equal size, blits the source into it opaquely, and releases it if
 * that fails.
 */
#include "surface/plain_copy.h"

namespace orv {

cSurfaceImplementation* PlainCopy(cSurfaceImplementation* s) {
    cSurfaceImplementation* plain = s->CreateSimilar(s->width, s->height);
    if (plain && !s->Blit(plain, 0, 0, 0, 0, s->width, s->height, BLIT_OPAQUE, 0, 0, 0)) {
        plain->Release();
        plain = nullptr;
    }
    return plain;
}

}  // namespace orv
