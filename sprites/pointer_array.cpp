// The growable pointer array: a count and storage rounded up to 16 values.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "orvane/sprites.h"

namespace {

constexpr int kGranule = 16;
// Every reallocation asks for this much beyond the rounded capacity.
constexpr size_t kSlackBytes = 64;
// The largest count whose storage size still fits a 32-bit size.
constexpr int kMostValues = static_cast<int>((INT32_MAX - kSlackBytes) / sizeof(void*)) - kGranule;

// Rounds up to a multiple of 16: 0 stays 0, 1 and 16 give 16, 17 gives 32.
int Capacity(int n) { return (n + kGranule - 1) / kGranule * kGranule; }

}  // namespace

// Does not free anything, so it is for a fresh array; PointerArrayFree is the call for one that
// holds storage.
void PointerArray::PointerArrayInit() {
    count = 0;
    storage = nullptr;
}

void PointerArray::PointerArrayFree() {
    free(storage);
    storage = nullptr;
    count = 0;
}

// Returns 1 on success and 0 on a bad size or failed allocation, in which case count, storage and
// values stay as they were. Size 0 frees the storage.
int PointerArray::PointerArraySetSize(int n) {
    if (n < 0 || n > kMostValues) return 0;
    if (n == 0) {
        PointerArrayFree();
        return 1;
    }
    // The storage always holds at least the rounded capacity of the count.
    const int held = storage ? Capacity(count) : 0, wanted = Capacity(n);
    // Reallocates only when the rounded capacity differs: going from 17 to 30 values stays at 32,
    // going to 33 asks for 48. Shrinking into a lower step reallocates too.
    if (wanted != held) {
        void* grown = realloc(storage, static_cast<size_t>(wanted) * sizeof(void*) + kSlackBytes);
        if (!grown) return 0;
        storage = static_cast<void**>(grown);
    }
    // New slots start as null. This also wipes old values left behind by an earlier shrink within
    // the same capacity.
    if (n > count) memset(storage + count, 0, static_cast<size_t>(n - count) * sizeof(void*));
    count = n;
    return 1;
}

void* PointerArray::PointerArrayGet(int index) { return index >= 0 && index < count ? storage[index] : nullptr; }

void* PointerArray::PointerArraySet(int index, void* value) {
    if (index >= 0 && index < count) storage[index] = value;
    return value;
}

// Slots between the old count and index become null. The limit is tested before index + 1 is
// formed, so that sum cannot overflow.
int PointerArray::PointerArraySetGrow(int index, void* value) {
    if (index < 0) return 0;
    if (index >= count && (index >= kMostValues || !PointerArraySetSize(index + 1))) return 0;
    storage[index] = value;
    return 1;
}

// Returns the index of the new value, or -1 when the array could not grow.
int PointerArray::PointerArrayAdd(void* value) {
    if (count >= kMostValues || !PointerArraySetSize(count + 1)) return -1;
    storage[count - 1] = value;
    return count - 1;
}

int PointerArray::PointerArrayFind(void* value) {
    for (int i = 0; i < count; ++i) {
        if (storage[i] == value) return i;
    }
    return -1;
}

void PointerArray::PointerArrayClearSlot(int index) {
    if (index >= 0 && index < count) storage[index] = nullptr;
}

// Opens a gap of n slots and fills each with the same value; index may equal count, which appends.
// The limit is tested as a subtraction so count + n cannot overflow.
int PointerArray::PointerArrayInsert(int index, void* value, int n) {
    if (index < 0 || index > count || n <= 0 || n > kMostValues - count) return 0;
    const int old = count;
    if (!PointerArraySetSize(count + n)) return 0;
    memmove(storage + index + n, storage + index, static_cast<size_t>(old - index) * sizeof(void*));
    for (int i = index; i < index + n; ++i) storage[i] = value;
    return 1;
}

// An n that runs past the end is cut to what is there. The storage keeps its size, even when count
// drops to 0; only PointerArraySetSize and PointerArrayFree change it.
void PointerArray::PointerArrayRemove(int index, int n) {
    if (index < 0 || index >= count || n <= 0) return;
    if (n > count - index) n = count - index;
    memmove(storage + index, storage + index + n, static_cast<size_t>(count - index - n) * sizeof(void*));
    memset(storage + count - n, 0, static_cast<size_t>(n) * sizeof(void*));
    count -= n;
}
