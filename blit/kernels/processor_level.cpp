/*
 * Finds once what the processor offers and derives from it the kernel level of a call. Processor,
 * ScalarForced and BestLevel keep their first answer in function statics, so later changes to the
 * environment have no effect. LevelFor then combines the surface's flags, that best level and the
 * adjustable limit.
 */
#include "blit/kernels/processor_level.h"

#include <stdlib.h>

#include <atomic>

#include "orvane/surface.h"
#include "platform/os.h"

namespace orv::kernels {

namespace {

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

bool ReadScalarSwitch() {
    const char* value = getenv("ORVANE_SCALAR");
    // Unset, empty and exactly "0" leave the switch off; "00" turns it on.
    return value && value[0] && !(value[0] == '0' && value[1] == 0);
}

KernelLevel Best() {
    if (ScalarForced()) return KERNEL_SCALAR;
    const ProcessorRecord& p = Processor();
    if (p.avx2) return KERNEL_AVX2;
    if (p.ssse3) return KERNEL_SSSE3;
    if (p.sse2) return KERNEL_SSE2;
    return KERNEL_SCALAR;
}

std::atomic<int> g_limit{KERNEL_LEVEL_COUNT - 1};

}  // namespace

const ProcessorRecord& Processor() {
    static const ProcessorRecord record = Identify();
    return record;
}

bool ScalarForced() {
    static const bool forced = ReadScalarSwitch();
    return forced;
}

KernelLevel BestLevel() {
    static const KernelLevel best = Best();
    return best;
}

KernelLevel LevelFor(uint32_t flags) {
    if (!(flags & SURFACE_FLAG_SSE2)) return KERNEL_SCALAR;
    // The lower one wins: best 3 with limit 1 gives level 1.
    const int best = BestLevel(), limit = g_limit.load(std::memory_order_relaxed);
    return static_cast<KernelLevel>(best < limit ? best : limit);
}

void LimitKernelLevel(KernelLevel highest) { g_limit.store(highest, std::memory_order_relaxed); }

}  // namespace orv::kernels
