// IndexedList: two chains, in use and free, threaded through one growable array by index.
#include <limits.h>
#include <stdint.h>
#include <string.h>

#include "orvane/memory.h"

namespace {

using Element = IndexedListElement;

constexpr int kDefaultGrowBy = 32;
// Element 0 is never used, so the first array needs at least one element after it.
constexpr int kMinGrowBy = 2;

bool InUse(const IndexedList& list, int handle) {
    return handle > 0 && handle < list.size && list.elements && list.elements[handle].inUse;
}

// Adds growBy zero-filled elements, chained in increasing order as the new free chain. Only called
// when the free chain is empty; on failure the list is unchanged.
bool Grow(IndexedList& list) {
    int oldSize = list.elements ? list.size : 0;
    int step = list.growBy < kMinGrowBy ? kMinGrowBy : list.growBy;
    if (step > INT_MAX - oldSize) return false;
    int newSize = oldSize + step;
    if (static_cast<size_t>(newSize) > SIZE_MAX / sizeof(Element)) return false;
    void* block = list.elements;
    if (!MemRealloc(static_cast<size_t>(newSize) * sizeof(Element), &block)) return false;
    Element* elements = static_cast<Element*>(block);
    memset(elements + oldSize, 0, static_cast<size_t>(step) * sizeof(Element));
    int first = oldSize == 0 ? 1 : oldSize;
    for (int i = first; i < newSize; ++i) {
        elements[i].prev = i == first ? 0 : i - 1;
        elements[i].next = i == newSize - 1 ? 0 : i + 1;
    }
    list.elements = elements;
    list.size = newSize;
    list.freeHead = first;
    list.freeTail = newSize - 1;
    list.freeCount += newSize - first;
    return true;
}

// Takes the element at the head of the free chain, growing the array when the chain is empty.
int TakeFree(IndexedList& list) {
    if (list.freeHead == 0 && !Grow(list)) return 0;
    int handle = list.freeHead;
    Element* elements = list.elements;
    list.freeHead = elements[handle].next;
    if (list.freeHead)
        elements[list.freeHead].prev = 0;
    else
        list.freeTail = 0;
    --list.freeCount;
    return handle;
}

// Links `handle` into the used chain right after `after`, or at the head when after is 0.
void LinkAfter(IndexedList& list, int handle, int after) {
    Element* elements = list.elements;
    Element& e = elements[handle];
    e.prev = after;
    e.next = after ? elements[after].next : list.usedHead;
    if (e.next)
        elements[e.next].prev = handle;
    else
        list.usedTail = handle;
    if (after)
        elements[after].next = handle;
    else
        list.usedHead = handle;
}

void Unlink(IndexedList& list, int handle) {
    Element* elements = list.elements;
    Element& e = elements[handle];
    if (e.prev)
        elements[e.prev].next = e.next;
    else
        list.usedHead = e.next;
    if (e.next)
        elements[e.next].prev = e.prev;
    else
        list.usedTail = e.prev;
}

int Insert(IndexedList& list, void* value, int after) {
    int handle = TakeFree(list);
    if (!handle) return 0;
    list.elements[handle].value = value;
    list.elements[handle].inUse = 1;
    LinkAfter(list, handle, after);
    return handle;
}

}  // namespace

// A null list does nothing and reads as empty, as every object argument of the library does.

IndexedList::IndexedList()
    : freeHead(0),
      usedHead(0),
      freeTail(0),
      usedTail(0),
      size(0),
      freeCount(0),
      growBy(kDefaultGrowBy),
      elements(nullptr) {}

IndexedList::~IndexedList() {
    void* block = elements;
    MemFree(&block);
    elements = nullptr;
}

// Callers may pass a null list (it reads as empty); -fno-delete-null-pointer-checks keeps the tests.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wundefined-bool-conversion"
#endif

int IndexedList::ListAddHead(void* value) { return this ? Insert(*this, value, 0) : 0; }

int IndexedList::ListAddTail(void* value) { return this ? Insert(*this, value, usedTail) : 0; }

int IndexedList::ListInsertAfter(int handle, void* value) {
    if (!this) return 0;
    if (handle == 0) return Insert(*this, value, 0);
    return Insert(*this, value, InUse(*this, handle) ? handle : usedTail);
}

int IndexedList::ListInsertBefore(int handle, void* value) {
    if (!this || !InUse(*this, handle)) return 0;
    return Insert(*this, value, elements[handle].prev);
}

void IndexedList::ListRemoveAt(int handle) {
    if (!this || !InUse(*this, handle)) return;
    Unlink(*this, handle);
    Element& e = elements[handle];
    e.value = nullptr;
    e.inUse = 0;
    e.prev = freeTail;
    e.next = 0;
    if (freeTail)
        elements[freeTail].next = handle;
    else
        freeHead = handle;
    freeTail = handle;
    ++freeCount;
}

int IndexedList::ListFind(void* value) {
    if (!this) return 0;
    for (int h = usedHead; InUse(*this, h); h = elements[h].next)
        if (elements[h].value == value) return h;
    return 0;
}

void* IndexedList::ListGetAt(int handle) {
    if (!this || !elements || handle < 0 || handle >= size) return nullptr;
    return elements[handle].value;
}

void IndexedList::ListSetAt(int handle, void* value) {
    if (this && InUse(*this, handle)) elements[handle].value = value;
}

void* IndexedList::ListGetNext(int* handle) {
    if (!this || !handle || !InUse(*this, *handle)) return nullptr;
    const Element& e = elements[*handle];
    *handle = e.next;
    return e.value;
}

void* IndexedList::ListGetPrev(int* handle) {
    if (!this || !handle || !InUse(*this, *handle)) return nullptr;
    const Element& e = elements[*handle];
    *handle = e.prev;
    return e.value;
}

void IndexedList::ListMove(int handle, int after) {
    if (!this || !InUse(*this, handle)) return;
    if (after != 0 && (after == handle || !InUse(*this, after))) return;
    Unlink(*this, handle);
    LinkAfter(*this, handle, after);
}

void IndexedList::ListSetGrowBy(int n) {
    if (this) growBy = n < kMinGrowBy ? kMinGrowBy : n;
}

int IndexedList::ListReserve() {
    if (!this) return 0;
    return freeHead != 0 || Grow(*this);
}

#if defined(__clang__)
#pragma clang diagnostic pop
#endif
