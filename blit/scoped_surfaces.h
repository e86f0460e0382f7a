// Scope guards of the blits: every temporary is released and every lock given back on every
// path out of an operation.
#pragma once

#include "orvane/surface.h"

namespace orv {

// A temporary implementation, released when the scope ends.
class TemporarySurface {
public:
    explicit TemporarySurface(cSurfaceImplementation* surface) : surface_(surface) {}
    ~TemporarySurface() {
        if (surface_) surface_->Release();
    }
    TemporarySurface(const TemporarySurface&) = delete;
    TemporarySurface& operator=(const TemporarySurface&) = delete;

    cSurfaceImplementation* get() const { return surface_; }
    cSurfaceImplementation* operator->() const { return surface_; }
    explicit operator bool() const { return surface_ != nullptr; }

private:
    cSurfaceImplementation* surface_;
};

// Locks the source, then the destination; gives them back in the opposite order. When the
// second lock fails the first is given back at once and the pair reports failure.
class LockedPair {
public:
    LockedPair(cSurfaceImplementation* source, cSurfaceImplementation* destination) {
        if (!source->Lock()) return;
        if (!destination->Lock()) {
            source->Unlock();
            return;
        }
        source_ = source;
        destination_ = destination;
    }
    ~LockedPair() {
        if (!source_) return;
        destination_->Unlock();
        source_->Unlock();
    }
    LockedPair(const LockedPair&) = delete;
    LockedPair& operator=(const LockedPair&) = delete;

    explicit operator bool() const { return source_ != nullptr; }

private:
    cSurfaceImplementation* source_ = nullptr;
    cSurfaceImplementation* destination_ = nullptr;
};

}  // namespace orv
