// Storage of the library's growable pointer arrays: 4-byte elements in one block whose capacity
// is kept at a multiple of 16 elements.
#include <limits.h>
#include <stdint.h>
#include <string.h>

#include "orvane/memory.h"

namespace {

constexpr int kCapacityStep = 16;

// n rounded up to the step; false when the block for it could not even be sized.
bool RoundedCapacity(int n, int* out) {
    if (n < 0) n = 0;
    if (n > INT_MAX - (kCapacityStep - 1)) return false;
    int rounded = (n + kCapacityStep - 1) / kCapacityStep * kCapacityStep;
    if (static_cast<size_t>(rounded) > SIZE_MAX / sizeof(void*)) return false;
    *out = rounded;
    return true;
}

// Makes the storage hold `newCapacity` elements (0 frees it); on failure nothing changes.
bool Resize(void*** storage, int* capacity, int newCapacity) {
    void* block = *storage;
    if (newCapacity == 0) {
        MemFree(&block);
    } else if (!MemRealloc(static_cast<size_t>(newCapacity) * sizeof(void*), &block)) {
        return false;
    }
    *storage = static_cast<void**>(block);
    *capacity = newCapacity;
    return true;
}

}  // namespace

extern "C" int ORVANE_CDECL ArrayReserve(void*** storage, int* count, int* capacity, int n) {
    if (!storage || !capacity) return 0;
    if (n < *capacity) return 1;
    int rounded;
    if (!RoundedCapacity(n, &rounded)) return 0;
    return Resize(storage, capacity, rounded);
}

extern "C" int ORVANE_CDECL ArrayTrim(void*** storage, int* count, int* capacity, int n) {
    if (!storage || !capacity) return 0;
    int rounded;
    if (!RoundedCapacity(n, &rounded)) return 0;
    if (rounded == *capacity) return 1;
    return Resize(storage, capacity, rounded);
}

extern "C" int ORVANE_CDECL ArrayRemoveAt(void*** storage, int* count, int* capacity, int index) {
    if (!storage || !*storage || !count || !capacity) return 0;
    if (index < 0 || index >= *count) return 0;
    void** items = *storage;
    memmove(items + index, items + index + 1, static_cast<size_t>(*count - index - 1) * sizeof(void*));
    --*count;
    // A failed shrink keeps the larger block, which is still correct.
    if (*capacity - *count > kCapacityStep) Resize(storage, capacity, *capacity - kCapacityStep);
    return 1;
}
