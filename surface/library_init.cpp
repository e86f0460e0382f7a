// Per-thread library initialisation: thread registrations, the processor feature word, the
// thread's palettes and, for the first thread, the prototype registry.
#include <stdlib.h>

#include "orvane/surface.h"
#include "surface/library_state.h"
#include "surface/pixel_blocks.h"
#include "surface/prototype_registry.h"

namespace orv {

// Counts library entries per thread under one lock, so each InitLibrary that registers needs an
// ExitLibrary on the same thread. A thread's first entry measures the system and makes its
// palettes; the last registered thread to leave releases the shared prototypes and kept pixel
// blocks.
uint32_t g_featureWord = 0;
bool g_ntFamily = true;

os::Lock& LibraryLock() {
    static os::Lock lock;
    return lock;
}

uint32_t ComputeFeatureWord() {
    if (!os::ProcessorHasCpuid()) return 0;
    // Leaf 0 reports the highest basic leaf, so leaf 1 is read only where it exists.
    if (os::Cpuid(0).eax < 1) return 0;
    uint32_t edx = os::Cpuid(1).edx;
    uint32_t word = 0;
    if (edx & (1u << 31)) word |= (edx & (1u << 30)) ? 24 : 8;
    // Each level needs the one below: bits 23, 25 and 26 together give 7, but 23 and 26 without 25
    // give 1.
    if (edx & (1u << 23)) {
        word |= 1;
        if (edx & (1u << 25)) {
            word |= 2;
            if (edx & (1u << 26)) word |= 4;
        }
    }
    return word;
}

namespace {

struct ThreadEntry {
    uint32_t threadId;
    int32_t count;
};

ThreadEntry* g_threads = nullptr;
int g_threadEntries = 0;
int g_registeredThreads = 0;

// Call with the library lock held; the pointer is good only until the array grows or shrinks.
ThreadEntry* FindThread(uint32_t id) {
    for (int i = 0; i < g_threadEntries; ++i)
        if (g_threads[i].threadId == id) return &g_threads[i];
    return nullptr;
}

}  // namespace

}  // namespace orv

void cSurfaceObject::InitLibrary() {
    using namespace orv;
    os::LockGuard guard(LibraryLock());
    uint32_t id = os::CurrentThreadId();
    if (ThreadEntry* entry = FindThread(id)) {
        ++entry->count;
        return;
    }
    auto* grown = static_cast<ThreadEntry*>(realloc(g_threads, sizeof(ThreadEntry) * (g_threadEntries + 1)));
    if (!grown) return;
    g_threads = grown;
    g_threads[g_threadEntries++] = ThreadEntry{id, 1};
    g_ntFamily = os::IsNtFamily();
    g_featureWord = ComputeFeatureWord();
    InitThreadPalettes();
    // Runs after the feature word is set, since implementations take it into their flags when
    // made.
    if (g_registeredThreads++ == 0) CreatePrototypes();
}

void cSurfaceObject::ExitLibrary() {
    using namespace orv;
    {
        os::LockGuard guard(LibraryLock());
        ThreadEntry* entry = FindThread(os::CurrentThreadId());
        if (!entry) return;
        if (--entry->count > 0) return;
        *entry = g_threads[--g_threadEntries];
        if (g_threadEntries == 0) {
            free(g_threads);
            g_threads = nullptr;
        }
        if (--g_registeredThreads == 0) {
            // Prototypes go first, as releasing a surface can put its block back among the kept
            // ones.
            ReleasePrototypes();
            FreeKeptPixelBlocks();
        }
    }
    FreeThreadPalettes();
}
