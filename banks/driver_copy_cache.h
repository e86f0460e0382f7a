// The cache of display-driver copies of images (table 4) and its eviction.
#pragma once

#include <stdint.h>

#include "orvane/banks.h"
#include "orvane/window.h"

namespace orv {

constexpr uint32_t kDriverCopyEvictionPeriodMs = 1000;
constexpr uint32_t kDriverCopyMaxIdleMs = 10000;

// Stores the driver surface as the copy of the image handle (any older copy is released) with the
// flags, stamped with the time unless DRIVER_COPY_KEEP is among them. Null when the record cannot
// be stored; the surface then still belongs to the caller.
DriverCopyItem* StoreDriverCopy(AppContext* app, int imageHandle, cSurfaceImplementation* surface, int flags,
                                uint32_t nowMs);
// The copy of an image, its time refreshed unless it is kept or holds no surface; null if none.
DriverCopyItem* UseDriverCopy(AppContext* app, int imageHandle, uint32_t nowMs);
// Releases the driver surface and frees the item.
void ReleaseDriverCopy(AppContext* app, int imageHandle);
// Run after each present of a driver window: at most once per period, every copy not kept and
// unused for longer than the idle limit is released. Returns how many were released.
int EvictDriverCopies(AppContext* app, uint32_t nowMs);
// Forgets the time of the last eviction (it is process-wide).
void ResetDriverCopyEviction();

}  // namespace orv
