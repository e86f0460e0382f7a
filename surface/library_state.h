// Library-wide state that the surface code reads: the processor feature word and the library lock.
#pragma once

#include <stdint.h>

#include "platform/os.h"

namespace orv {

// Bits 0 MMX, 1 SSE, 2 SSE2, 3 and 4 from CPUID leaf 1 EDX bits 31 and 30; ORed into the flags
// of every implementation made after the first initialisation.
extern uint32_t g_featureWord;

// Recorded at the first initialisation of each thread; text output depends on it.
extern bool g_ntFamily;

// Guards the thread registrations and the prototype registry.
os::Lock& LibraryLock();

// Computes the feature word from the processor (0 on a processor without CPUID).
uint32_t ComputeFeatureWord();

}  // namespace orv
