// The deleting-destructor body shared by the concrete implementations: the base class has no
// C++ virtual destructor, so each class runs its own destructor from its table slot.
#pragma once

#include <new>

#include "orvane/surface.h"

namespace orv {

template <class T>
cSurfaceImplementation* DestroySurface(T* self, unsigned flags) {
    self->~T();
    if (flags & 1) ::operator delete(self);
    return self;
}

}  // namespace orv
