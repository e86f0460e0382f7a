// The per-thread registry of palette objects. A palette is found and shared only by the thread
// that made it; the registry list itself is shared by every thread and guarded by one lock,
// which may be re-entered by its holder.
#pragma once

#include "orvane/palette.h"
#include "platform/os.h"

namespace orv {

struct ThreadPalettes;

os::Lock& PaletteRegistryLock();

// The registry of the calling thread, null when the thread has not initialised its palettes.
// The caller holds the registry lock.
ThreadPalettes* CallingThreadPalettes();

// A palette of the registry with the same colours as entries[0..256) (black and (8, 0, 0) count
// as equal except at index 0), or null. The caller holds the registry lock.
PaletteObject* FindSharedPalette(ThreadPalettes* registry, const PALETTEENTRY* entries);

// Appends a palette to the registry; false when memory is short. The caller holds the lock.
bool RegisterPalette(ThreadPalettes* registry, PaletteObject* palette);

// The palette registered first in the registry (its default palette), or null. The caller holds
// the lock.
PaletteObject* FirstRegisteredPalette(ThreadPalettes* registry);

// Takes a palette out of whichever registry holds it. The caller holds the lock.
void UnregisterPalette(PaletteObject* palette);

// Frees the lookup cache, the GDI palette and the object.
void DestroyPaletteObject(PaletteObject* palette);

// Makes or shares a palette object from count entries (count clamped to 1..256; the entries
// past it are black before normalisation). Null when the calling thread has not initialised its
// palettes or memory is short.
PaletteObject* CreatePaletteFromEntries(uint16_t version, int count, const PALETTEENTRY* entries);

// Process unload: frees every registry and every palette object still alive, whatever their
// reference counts.
void FreeAllPaletteRegistries();

}  // namespace orv
