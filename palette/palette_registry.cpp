// The registry of palette objects, one entry per thread that initialised its palettes, and the
// thread's initialisation and release of its palettes.
#include "palette/palette_registry.h"

#include <stdlib.h>
#include <string.h>

#include <new>

#include "palette/default_palettes.h"
#include "palette/palette_display.h"
#include "palette/palette_search.h"

namespace orv {

// A growable array of palette pointers (grown 8 slots at a time).
struct PaletteList {
    PaletteObject** items = nullptr;
    int count = 0;
    int capacity = 0;

    bool Append(PaletteObject* palette) {
        if (count == capacity) {
            void* grown = realloc(items, sizeof(PaletteObject*) * static_cast<size_t>(capacity + 8));
            if (!grown) return false;
            items = static_cast<PaletteObject**>(grown);
            capacity += 8;
        }
        items[count++] = palette;
        return true;
    }
    // Keeps the order, so that the first registered palette stays first.
    bool Remove(PaletteObject* palette) {
        for (int i = 0; i < count; ++i) {
            if (items[i] == palette) {
                memmove(items + i, items + i + 1, sizeof(PaletteObject*) * static_cast<size_t>(count - i - 1));
                --count;
                return true;
            }
        }
        return false;
    }
    void Free() {
        free(items);
        *this = PaletteList();
    }
};

struct ThreadPalettes {
    uint32_t processId;
    uint32_t threadId;
    PaletteList palettes;
    int initCount;
    // The reference each InitThreadPalettes took on the palette it made, given back by the
    // matching FreeThreadPalettes.
    PaletteList held;
    ThreadPalettes* next;
};

namespace {

ThreadPalettes* gRegistries = nullptr;
// Palettes still referenced when their thread freed its palettes: no thread shares them any
// more, their last ReleasePalette frees them, and process unload frees what is left.
PaletteList gOrphans;

ThreadPalettes* FindRegistry(uint32_t processId, uint32_t threadId) {
    for (ThreadPalettes* r = gRegistries; r; r = r->next) {
        if (r->threadId == threadId && r->processId == processId) return r;
    }
    return nullptr;
}

void UnlinkRegistry(ThreadPalettes* registry) {
    for (ThreadPalettes** link = &gRegistries; *link; link = &(*link)->next) {
        if (*link == registry) {
            *link = registry->next;
            return;
        }
    }
}

bool SameColour(const PALETTEENTRY& a, const PALETTEENTRY& b, int index) {
    const OrvColour ca = EntryColour(a), cb = EntryColour(b);
    if (ca == cb) return true;
    // Normalisation turns black past index 0 into (8, 0, 0).
    return index != 0 && (ca == 0 || ca == 8) && (cb == 0 || cb == 8);
}

}  // namespace

os::Lock& PaletteRegistryLock() {
    // Never destroyed: palettes may still be released while the process shuts down.
    alignas(os::Lock) static unsigned char storage[sizeof(os::Lock)];
    static os::Lock* lock = new (storage) os::Lock();
    return *lock;
}

ThreadPalettes* CallingThreadPalettes() {
    ThreadPalettes* r = FindRegistry(os::CurrentProcessId(), os::CurrentThreadId());
    return r && r->initCount > 0 ? r : nullptr;
}

PaletteObject* FindSharedPalette(ThreadPalettes* registry, const PALETTEENTRY* entries) {
    if (!registry) return nullptr;
    for (int p = 0; p < registry->palettes.count; ++p) {
        PaletteObject* candidate = registry->palettes.items[p];
        if (!SameColour(candidate->entries[10], entries[10], 10)) continue;
        int i = 0;
        while (i < 256 && SameColour(candidate->entries[i], entries[i], i)) ++i;
        if (i == 256) return candidate;
    }
    return nullptr;
}

bool RegisterPalette(ThreadPalettes* registry, PaletteObject* palette) { return registry->palettes.Append(palette); }

PaletteObject* FirstRegisteredPalette(ThreadPalettes* registry) {
    return registry && registry->palettes.count > 0 ? registry->palettes.items[0] : nullptr;
}

void UnregisterPalette(PaletteObject* palette) {
    for (ThreadPalettes* r = gRegistries; r; r = r->next) {
        if (r->palettes.Remove(palette)) return;
    }
    gOrphans.Remove(palette);
}

void DestroyPaletteObject(PaletteObject* palette) {
    free(palette->lookupCache);
    DeletePaletteHandle(palette->paletteHandle);
    free(palette);
}

void FreeAllPaletteRegistries() {
    os::LockGuard guard(PaletteRegistryLock());
    while (ThreadPalettes* r = gRegistries) {
        gRegistries = r->next;
        for (int i = 0; i < r->palettes.count; ++i) DestroyPaletteObject(r->palettes.items[i]);
        r->palettes.Free();
        r->held.Free();
        free(r);
    }
    for (int i = 0; i < gOrphans.count; ++i) DestroyPaletteObject(gOrphans.items[i]);
    gOrphans.Free();
}

}  // namespace orv

using namespace orv;

extern "C" {

PaletteObject* ORVANE_CDECL InitThreadPalettes(void) {
    PALETTEENTRY system[256];
    const int colours = ReadDisplayPalette(system);

    os::LockGuard guard(PaletteRegistryLock());
    const uint32_t processId = os::CurrentProcessId(), threadId = os::CurrentThreadId();
    ThreadPalettes* registry = FindRegistry(processId, threadId);
    if (!registry) {
        registry = static_cast<ThreadPalettes*>(malloc(sizeof(ThreadPalettes)));
        if (!registry) return nullptr;
        new (registry) ThreadPalettes{processId, threadId, PaletteList(), 0, PaletteList(), gRegistries};
        gRegistries = registry;
    }
    ++registry->initCount;

    if (colours) ApplyDisplayPalette(system, colours);
    const PaletteDescription<256>& defaults = DefaultPalette256();
    PaletteObject* palette =
        CreatePaletteFromEntries(defaults.palVersion, defaults.palNumEntries, defaults.palPalEntry);
    if (palette && !registry->held.Append(palette)) {
        ReleasePalette(palette);
        return nullptr;
    }
    return palette;
}

void ORVANE_CDECL FreeThreadPalettes(void) {
    ThreadPalettes* registry;
    PaletteObject* held = nullptr;
    {
        os::LockGuard guard(PaletteRegistryLock());
        registry = CallingThreadPalettes();
        if (!registry) return;
        --registry->initCount;
        if (registry->held.count > 0) held = registry->held.items[--registry->held.count];
    }
    if (held) ReleasePalette(held);
    if (registry->initCount > 0) return;

    // The thread's last release: its palettes leave the registry. Those that surfaces still hold
    // live on until their last ReleasePalette.
    {
        os::LockGuard guard(PaletteRegistryLock());
        UnlinkRegistry(registry);
        for (int i = 0; i < registry->palettes.count; ++i) {
            PaletteObject* palette = registry->palettes.items[i];
            if (palette->references <= 0) {
                DestroyPaletteObject(palette);
            } else {
                // Without room to track it the palette leaks, which is safer than freeing it in use.
                gOrphans.Append(palette);
            }
        }
    }
    registry->palettes.Free();
    registry->held.Free();
    free(registry);
}

}  // extern "C"
