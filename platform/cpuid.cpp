// Processor identification: the same instructions in both builds.
#include <cpuid.h>

#include "platform/os.h"

namespace orv::os {

CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf) {
    CpuidResult r{};
    __cpuid_count(leaf, subleaf, r.eax, r.ebx, r.ecx, r.edx);
    return r;
}

uint64_t ExtendedControlRegister0() {
    if (!(Cpuid(1).ecx & (1u << 27))) return 0;  // the system has not enabled XSAVE
    uint32_t lo, hi;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (static_cast<uint64_t>(hi) << 32) | lo;
}

}  // namespace orv::os
