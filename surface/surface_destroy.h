// The deleting-destructor body shared by the concrete implementations: the base class has no
// C++ virtual destructor, so each class runs its own destructor from its table slot.
#pragma once

#include <new>

#include "orvane/surface.h"

namespace orv {

template <class T>
cSurfaceImplementation* DestroySurface(T* self, unsigned flags) {
    // Qualified: slot 0 stands in for a virtual destructor, so this type's own one is meant.
    self->T::~T();
    if (flags & 1) ::operator delete(self);
    return self;
}

}  // namespace orv
