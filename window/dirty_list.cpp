// Marking the dirty list. Merging keeps the list short, so presentation copies few areas; the
// last entry fills a removed one's place, since the order of the entries carries no meaning.
#include "window/dirty_list.h"

#include <stdint.h>

namespace orv {

// Each axis is swapped on its own, so (30, 5, 10, 25) becomes (10, 5, 30, 25). AddDirty needs this
// before its emptiness test, because IsEmptyRect takes reversed edges for an empty rectangle.
RECT NormalisedRect(RECT r) {
    if (r.left > r.right) {
        LONG t = r.left;
        r.left = r.right;
        r.right = t;
    }
    if (r.top > r.bottom) {
        LONG t = r.top;
        r.top = r.bottom;
        r.bottom = t;
    }
    return r;
}

bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

bool RectsOverlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool RectContains(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The bounding box may cover pixels that lie in neither input: (0, 0, 10, 10) and (5, 5, 20, 20)
// give (0, 0, 20, 20), 400 pixels of which 300 were marked.
RECT RectUnion(const RECT& a, const RECT& b) {
    RECT u;
    u.left = a.left < b.left ? a.left : b.left;
    u.top = a.top < b.top ? a.top : b.top;
    u.right = a.right > b.right ? a.right : b.right;
    u.bottom = a.bottom > b.bottom ? a.bottom : b.bottom;
    return u;
}

// Inputs without a common part give crossed edges instead of a special value, so the result must
// pass IsEmptyRect before its width or height is used.
RECT RectIntersection(const RECT& a, const RECT& b) {
    RECT i;
    i.left = a.left > b.left ? a.left : b.left;
    i.top = a.top > b.top ? a.top : b.top;
    i.right = a.right < b.right ? a.right : b.right;
    i.bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
    return i;
}

namespace {
LONG Clamp32(int64_t v) { return static_cast<LONG>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); }
}  // namespace

RECT ClampedRect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    RECT r;
    r.left = Clamp32(left);
    r.top = Clamp32(top);
    r.right = Clamp32(right);
    r.bottom = Clamp32(bottom);
    return r;
}

int DirtyCount(const DirtyList& list) {
    return list.count < 0 ? 0 : list.count > kDirtyListCapacity ? kDirtyListCapacity : list.count;
}

// The old rectangles stay in the block; the count alone decides which of them are read.
void ClearDirty(DirtyList& list) { list.count = 0; }

void SetDirtyWhole(DirtyList& list, int width, int height) {
    list.count = 1;
    list.rects[0] = ClampedRect(0, 0, width, height);
}

namespace {

// The count must already be within 0 to the capacity, as it is also the index of the first free
// slot.
void Append(DirtyList& list, int count, const RECT& r) {
    if (count < kDirtyListCapacity) {
        list.rects[count] = r;
        list.count = count + 1;
        return;
    }
    // No room: the first entry grows to cover the new one, so nothing drawn goes unshown.
    list.rects[0] = RectUnion(list.rects[0], r);
    list.count = count;
}

// With entries (0, 0, 10, 10) and (20, 0, 30, 10), adding (5, 0, 25, 10) first grows to (0, 0, 25,
// 10), which then reaches the second entry, and one entry (0, 0, 30, 10) remains. Each restart of
// the scan follows a removal, so the loop ends.
void AddMerging(DirtyList& list, RECT r) {
    int count = DirtyCount(list);
    for (int i = 0; i < count;) {
        if (!RectsOverlap(r, list.rects[i])) {
            ++i;
            continue;
        }
        // Absorb the entry; the grown rectangle may now reach entries already passed.
        r = RectUnion(r, list.rects[i]);
        list.rects[i] = list.rects[count - 1];
        --count;
        i = 0;
    }
    list.count = count;
    Append(list, count, r);
}

// The scan stops at its first hit, and entries that merely overlap stay separate, so an area may
// be copied twice but never grows beyond what was marked while there is room.
void AddContaining(DirtyList& list, const RECT& r) {
    int count = DirtyCount(list);
    for (int i = 0; i < count; ++i) {
        if (RectContains(list.rects[i], r)) return;
        if (RectContains(r, list.rects[i])) {
            list.rects[i] = r;
            return;
        }
    }
    Append(list, count, r);
}

}  // namespace

void AddDirty(DirtyList& list, RECT r, bool containmentOnly) {
    // The limited count is stored before the early return, so even an empty rectangle leaves the
    // list with a usable count.
    list.count = DirtyCount(list);
    r = NormalisedRect(r);
    if (IsEmptyRect(r)) return;
    if (containmentOnly) {
        AddContaining(list, r);
    } else {
        AddMerging(list, r);
    }
}

}  // namespace orv
