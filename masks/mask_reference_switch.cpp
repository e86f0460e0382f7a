// The switch that makes the exported mask tests run their plain forms, so that both forms can be
// compared on the same inputs in tests and benchmarks.
#include <atomic>
#include <stdlib.h>
#include <string.h>

#include "masks/mask_tests.h"

namespace orv::masks {
namespace {

std::atomic<int>& Switch() {
    static std::atomic<int> on{[] {
        const char* value = getenv("ORVANE_REFERENCE");
        return value && strcmp(value, "1") == 0 ? 1 : 0;
    }()};
    return on;
}

}  // namespace

bool ReferencePathOnly() { return Switch().load(std::memory_order_relaxed) != 0; }
void SetReferencePathOnly(bool on) { Switch().store(on ? 1 : 0, std::memory_order_relaxed); }

}  // namespace orv::masks
