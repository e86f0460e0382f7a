// Allocation routines and the indexed list.
//
// Blocks from MemAlloc, MemAllocZeroed and MemRealloc come from the library's C heap and are freed
// with MemFree, which also clears the caller's pointer. The results are 1 on success and 0 on
// failure unless an entry says otherwise.
//
// Example:
//   void* block = NULL;
//   if (MemAlloc(1024, &block)) { ...; MemFree(&block); }
#pragma once

#include <stddef.h>

#include "orvane/types.h"

ORVANE_EXTERN_C_BEGIN
    // Gives free heap memory back to the system. Both arguments are ignored; returns 0.
    ORVANE_API int ORVANE_CDECL CompactHeap(int unused1, int unused2);

    // Blocks from the library's C heap. A request that fails compacts the process heap and is tried
    // exactly once more. The results are 1 on success and 0 on failure.
    ORVANE_API int ORVANE_CDECL MemAlloc(size_t size, void** out);
    // As MemAlloc, with the block filled with zeros.
    ORVANE_API int ORVANE_CDECL MemAllocZeroed(size_t size, void** out);
    // On failure the old block stays valid and *block is left as it was.
    ORVANE_API int ORVANE_CDECL MemRealloc(size_t newSize, void** block);
    // 0 when *block is null; otherwise frees it, clears *block and returns 1.
    ORVANE_API int ORVANE_CDECL MemFree(void** block);
    // The usable size in bytes of a block from MemAlloc, MemAllocZeroed or MemRealloc (at least
    // what was asked for); 0 for a null block.
    ORVANE_API size_t ORVANE_CDECL MemSize(const void* block);
    // 0 when the compaction succeeded, -1 when the system reported a failure.
    ORVANE_API int ORVANE_CDECL MemCompact(void);
    // Marks the start of a phase of many allocations. Nothing needs doing at the start today; pair
    // it with MemEndHeavyUse.
    ORVANE_API void ORVANE_CDECL MemBeginHeavyUse(void);
    // Ends that phase by compacting the heap: MemCompact's result (0, or -1 on a system failure).
    ORVANE_API int ORVANE_CDECL MemEndHeavyUse(void);

    // Storage of growable arrays of pointers. The caller holds the storage pointer, the count and the
    // capacity; capacities are multiples of 16 elements. Each returns 1, or 0 when the storage could
    // not be reallocated (storage and capacity then stay as they were).
    // Makes the capacity at least n elements (n rounded up to 16 when it grows); *count is not used.
    ORVANE_API int ORVANE_CDECL ArrayReserve(void*** storage, int* count, int* capacity, int n);
    // Sets the capacity to n rounded up to 16, shrinking or growing; *count is not used.
    ORVANE_API int ORVANE_CDECL ArrayTrim(void*** storage, int* count, int* capacity, int n);
    // Returns 1 when an element was removed, 0 for an index outside 0 .. count - 1.
    ORVANE_API int ORVANE_CDECL ArrayRemoveAt(void*** storage, int* count, int* capacity, int index);
ORVANE_EXTERN_C_END

#ifdef __cplusplus

// One slot of an IndexedList's array.
struct IndexedListElement {
    int prev;
    int next;
    void* value;
    int inUse;
};

// A doubly linked list kept in one growable array. A handle is the index of an element; 0 means
// none and element 0 is never used. In-use elements form one chain from usedHead to usedTail, free
// ones another from freeHead to freeTail. Handles that do not name an element in use are ignored
// by the writing operations and read as 0 or null.
//
// Walk: start with h = usedHead and call ListGetNext(&h) until it returns null or h becomes 0.
// Removing the element just returned is allowed, as h already names its successor.
class ORVANE_API IndexedList {
public:
    IndexedList();
    ~IndexedList();
    IndexedList(const IndexedList&) = delete;
    IndexedList& operator=(const IndexedList&) = delete;

    // Insertions return the new handle, or 0 when the array cannot grow.
    int ListAddHead(void* value);
    // Appends value at the tail; its handle, or 0 when the array cannot grow.
    int ListAddTail(void* value);
    // Handle 0 inserts at the head; a handle not in use appends at the tail.
    int ListInsertAfter(int handle, void* value);
    // A handle not in use (0 included) inserts nothing and returns 0.
    int ListInsertBefore(int handle, void* value);
    // Unlinks the element and returns it to the free chain; a handle not in use is ignored.
    void ListRemoveAt(int handle);
    // The handle of the first element, from the head, that holds value; 0 when none does.
    int ListFind(void* value);
    // The value of the element; null for a handle not in use.
    void* ListGetAt(int handle);
    // Replaces the value of the element; a handle not in use is ignored.
    void ListSetAt(int handle, void* value);
    // Returns the value named by *handle and moves *handle to the next (previous) element.
    void* ListGetNext(int* handle);
    // As ListGetNext, walking from the tail towards the head.
    void* ListGetPrev(int* handle);
    // Relinks the element at the head (after = 0) or right after the element `after`.
    void ListMove(int handle, int after);
    // Values below 2 are raised to 2, the least that leaves a usable element after element 0.
    void ListSetGrowBy(int n);
    // Makes sure a free element exists; 0 when the array cannot grow.
    int ListReserve();

    int freeHead;
    int usedHead;
    int freeTail;
    int usedTail;
    int size;
    int freeCount;
    int growBy;
    IndexedListElement* elements;
};

static_assert(sizeof(IndexedListElement) == 16, "IndexedListElement");
static_assert(offsetof(IndexedListElement, next) == 4 && offsetof(IndexedListElement, value) == 8 &&
                  offsetof(IndexedListElement, inUse) == 12,
              "IndexedListElement layout");
static_assert(sizeof(IndexedList) == 32, "IndexedList");
static_assert(offsetof(IndexedList, freeHead) == 0 && offsetof(IndexedList, usedHead) == 4 &&
                  offsetof(IndexedList, freeTail) == 8 && offsetof(IndexedList, usedTail) == 12 &&
                  offsetof(IndexedList, size) == 16 && offsetof(IndexedList, freeCount) == 20 &&
                  offsetof(IndexedList, growBy) == 24 && offsetof(IndexedList, elements) == 28,
              "IndexedList layout");

#else
// C sees the list's fields (AppContext holds a list's storage).
struct IndexedListElement {
    int prev;
    int next;
    void* value;
    int inUse;
};
struct IndexedList {
    int freeHead;
    int usedHead;
    int freeTail;
    int usedTail;
    int size;
    int freeCount;
    int growBy;
    IndexedListElement* elements;
};
#endif
