#include "blit/kernels/processor_level.h"

#include <stdlib.h>

#include <atomic>

#include "orvane/surface.h"
#include "platform/os.h"

namespace orv::kernels {

namespace {

constexpr const char* kNames[KERNEL_LEVEL_COUNT] = {"scalar", "sse2", "ssse3", "avx2"};

ProcessorRecord Identify() {
    ProcessorRecord r = {};
    if (!os::ProcessorHasCpuid()) return r;
    const uint32_t maxLeaf = os::Cpuid(0).eax;
    if (maxLeaf < 1) return r;
    const os::CpuidResult leaf1 = os::Cpuid(1);
    r.sse2 = (leaf1.edx >> 26) & 1;
    // From here to AVX2 each flag requires the one before it, so Best can test the widest first
    // and stop.
    r.ssse3 = r.sse2 && ((leaf1.ecx >> 9) & 1);
    r.sse41 = r.ssse3 && ((leaf1.ecx >> 19) & 1);
    // AVX2 needs the system to save the SSE and AVX register state (XCR0 bits 1 and 2).
    const bool avx = ((leaf1.ecx >> 28) & 1) && ((leaf1.ecx >> 27) & 1);
    const bool stateSaved = avx && (os::ExtendedControlRegister0() & 6) == 6;
    // Leaf 7 is read only when the processor reports it.
    if (stateSaved && maxLeaf >= 7) r.avx2 = r.sse41 && ((os::Cpuid(7, 0).ebx >> 5) & 1);
    r.fma = stateSaved && ((leaf1.ecx >> 12) & 1);
    return r;
}

// ASCII letters compared without case ("SSE2" names sse2 too).
bool SameName(const char* a, const char* b) {
    for (;; ++a, ++b) {
        const char x = *a >= 'A' && *a <= 'Z' ? char(*a + 32) : *a;
        if (x != *b) return false;
        if (x == 0) return true;
    }
}

std::atomic<int> g_limit{KERNEL_LEVEL_COUNT - 1};

}  // namespace

const ProcessorRecord& Processor() {
    static const ProcessorRecord record = Identify();
    return record;
}

KernelLevel ProcessorLevel(const ProcessorRecord& p) {
    // Processors with AVX2 have FMA too; a virtual machine that hides one of them gets SSSE3.
    if (p.avx2 && p.fma) return KERNEL_AVX2;
    if (p.ssse3) return KERNEL_SSSE3;
    if (p.sse2) return KERNEL_SSE2;
    return KERNEL_SCALAR;
}

KernelLevel LevelCapFrom(const char* level, const char* scalar) {
    KernelLevel cap = KernelLevel(KERNEL_LEVEL_COUNT - 1);
    if (level && level[0]) {
        // A name we do not know caps at scalar: the variable is only ever set to lower the level,
        // and the reference is the one level that cannot hide what a cap was meant to show (the
        // best level would silently run a "capped" test against itself).
        int named = KERNEL_SCALAR;
        for (int l = 0; l < KERNEL_LEVEL_COUNT; ++l)
            if (SameName(level, kNames[l])) named = l;
        cap = KernelLevel(named);
    }
    // The older switch: any value but "0" (or nothing) forces the reference.
    if (scalar && scalar[0] && !(scalar[0] == '0' && scalar[1] == 0)) cap = KERNEL_SCALAR;
    return cap;
}

KernelLevel BestLevel() {
    static const KernelLevel best = [] {
        const KernelLevel processor = ProcessorLevel(Processor());
        const KernelLevel cap = LevelCapFrom(getenv("ORVANE_LEVEL"), getenv("ORVANE_SCALAR"));
        return processor < cap ? processor : cap;
    }();
    return best;
}

KernelLevel ActiveLevel() {
    const int best = BestLevel(), limit = g_limit.load(std::memory_order_relaxed);
    return static_cast<KernelLevel>(best < limit ? best : limit);
}

KernelLevel LevelFor(uint32_t flags) { return flags & SURFACE_FLAG_SSE2 ? ActiveLevel() : KERNEL_SCALAR; }

void LimitKernelLevel(KernelLevel highest) { g_limit.store(highest, std::memory_order_relaxed); }

const char* LevelName(KernelLevel level) {
    return level >= 0 && level < KERNEL_LEVEL_COUNT ? kNames[level] : "unknown";
}

}  // namespace orv::kernels
