// IndexedList against a small model of how it must behave: after every operation both chains
// are walked and compared with the model, including after hostile handles.
#include <gtest/gtest.h>

#include <stdint.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <random>
#include <vector>

#include "orvane/memory.h"

namespace {

// Makes a recognisable pointer from a number. It is only compared, never followed, and V(0) is
// null.
void* V(int n) { return reinterpret_cast<void*>(static_cast<uintptr_t>(n)); }

// The list as it must be: used handles in order, free handles in chain order, the array size.
struct Model {
    std::vector<int> used;
    // A freed handle's entry goes back to null, and entry 0 stays null because handle 0 is never
    // given out.
    std::vector<void*> values;  // by handle
    // Handles are taken from the front and come back at the end, so a freed one is reused last.
    std::deque<int> free;
    // Counts the unused element 0 as well: a size of 32 means 31 usable handles.
    int size = 0;
    int growBy = 32;

    bool InUse(int h) const { return std::find(used.begin(), used.end(), h) != used.end(); }
    // Grows only when no handle is free. With growBy 32 the first growth frees 1 to 31, because 0
    // means "no element", and the second goes from 32 to 64 and frees 32 to 63.
    int Take() {
        if (free.empty()) {
            int first = size == 0 ? 1 : size;
            size += growBy;
            values.resize(size, nullptr);
            for (int h = first; h < size; ++h) free.push_back(h);
        }
        int h = free.front();
        free.pop_front();
        return h;
    }
    int InsertAt(size_t position, void* value) {
        // Has to come before values is indexed, since Take may enlarge it.
        int h = Take();
        values[h] = value;
        used.insert(used.begin() + position, h);
        return h;
    }
    // Gives used.size() for a handle that is not in use, so callers test InUse first.
    size_t PositionOf(int h) const { return std::find(used.begin(), used.end(), h) - used.begin(); }

    int AddHead(void* v) { return InsertAt(0, v); }
    int AddTail(void* v) { return InsertAt(used.size(), v); }
    int InsertAfter(int h, void* v) {
        if (h == 0) return InsertAt(0, v);
        // A handle that is not in use does not fail here: the value goes to the tail. The place is
        // worked out before InsertAt takes a handle, so a free handle still counts as free even if
        // it is the very one taken next.
        return InsertAt(InUse(h) ? PositionOf(h) + 1 : used.size(), v);
    }
    // Unlike InsertAfter this refuses a handle that is not in use, 0 included. It returns 0 before
    // taking an element, so the array does not grow either.
    int InsertBefore(int h, void* v) { return InUse(h) ? InsertAt(PositionOf(h), v) : 0; }
    void RemoveAt(int h) {
        if (!InUse(h)) return;
        used.erase(used.begin() + PositionOf(h));
        values[h] = nullptr;
        free.push_back(h);
    }
    void Move(int h, int after) {
        // Both handles are checked before anything changes. after == h has to be refused because h
        // is gone from the order by the time its new place is looked up.
        if (!InUse(h) || (after != 0 && (after == h || !InUse(after)))) return;
        used.erase(used.begin() + PositionOf(h));
        // The place is looked up after the erase, so the shift is already counted: with the order
        // 1, 2, 3, Move(1, 3) leaves 2, 3, finds 3 at position 1 and inserts at 2, giving 2, 3, 1.
        used.insert(after == 0 ? used.begin() : used.begin() + PositionOf(after) + 1, h);
    }
    int Find(void* v) const {
        // Goes by list order, not by handle, so among equal values the one nearest the head is
        // found.
        for (int h : used)
            if (values[h] == v) return h;
        return 0;
    }
    // Needs no in-use test: free handles inside the array hold null already.
    void* GetAt(int h) const { return h >= 0 && h < size ? values[h] : nullptr; }
    void SetAt(int h, void* v) {
        if (InUse(h)) values[h] = v;
    }
};

// Walks one chain by its links, checking the back links, the flags, the values and the tail.
std::vector<int> WalkChain(const IndexedList& list, int head, int tail, bool inUse, const Model& model) {
    std::vector<int> order;
    int prev = 0;
    for (int h = head; h != 0; h = list.elements[h].next) {
        EXPECT_GT(h, 0);
        EXPECT_LT(h, list.size);
        // EXPECT does not stop the walk, so this does, before a bad link is read through or a
        // circular chain runs for ever.
        if (h <= 0 || h >= list.size || order.size() > static_cast<size_t>(list.size)) break;
        const IndexedListElement& e = list.elements[h];
        EXPECT_EQ(e.prev, prev) << "back link of " << h;
        EXPECT_EQ(e.inUse != 0, inUse) << "in-use flag of " << h;
        EXPECT_EQ(e.value, inUse ? model.values[h] : nullptr) << "value of " << h;
        order.push_back(h);
        prev = h;
    }
    // prev is the last element visited. It is still 0 after an empty chain, so the tail has to be
    // 0 then.
    EXPECT_EQ(tail, prev) << (inUse ? "usedTail" : "freeTail");
    return order;
}

void ExpectMatches(IndexedList& list, const Model& model) {
    // Handles from one side index the other's arrays below, so nothing more is compared once the
    // sizes differ.
    ASSERT_EQ(list.size, model.size);
    EXPECT_EQ(list.freeCount, static_cast<int>(model.free.size()));
    // Before the first growth there is no array to walk.
    if (model.size == 0) {
        EXPECT_EQ(list.usedHead, 0);
        return;
    }
    ASSERT_NE(list.elements, nullptr);
    EXPECT_EQ(list.elements[0].inUse, 0);
    EXPECT_EQ(WalkChain(list, list.usedHead, list.usedTail, true, model), model.used);
    std::vector<int> free = WalkChain(list, list.freeHead, list.freeTail, false, model);
    EXPECT_EQ(free, std::vector<int>(model.free.begin(), model.free.end()));

    // The same order through the walking operations, forwards and backwards.
    auto walk = [&](int start, void* (IndexedList::*step)(int*)) {
        // Follows a stepping call, which returns the value at the handle and moves the handle on.
        // A null value ends the walk, so lists compared here must not hold null values. The bound
        // lets at most one element too many through, which is enough to show a circular chain.
        std::vector<int> order;
        for (int h = start; h != 0 && order.size() <= model.used.size();) {
            // Kept because the call overwrites h with the next handle.
            int at = h;
            void* value = (list.*step)(&h);
            EXPECT_EQ(value, model.GetAt(at));
            if (!value) break;
            order.push_back(at);
        }
        return order;
    };
    EXPECT_EQ(walk(list.usedHead, &IndexedList::ListGetNext), model.used);
    std::vector<int> backwards = walk(list.usedTail, &IndexedList::ListGetPrev);
    std::reverse(backwards.begin(), backwards.end());
    EXPECT_EQ(backwards, model.used);
}

enum Op { kAddHead, kAddTail, kInsertAfter, kInsertBefore, kRemoveAt, kMove, kSetAt, kGetAt, kFind };

// Applies one operation to both and compares what they return.
void Apply(IndexedList& list, Model& model, Op op, int handle, int arg, void* value) {
    // EXPECT_EQ evaluates each argument once, so list and model each change once per call. The
    // operations that return nothing are checked only by a later ExpectMatches.
    switch (op) {
        case kAddHead:
            EXPECT_EQ(list.ListAddHead(value), model.AddHead(value));
            break;
        case kAddTail:
            EXPECT_EQ(list.ListAddTail(value), model.AddTail(value));
            break;
        case kInsertAfter:
            EXPECT_EQ(list.ListInsertAfter(handle, value), model.InsertAfter(handle, value));
            break;
        case kInsertBefore:
            EXPECT_EQ(list.ListInsertBefore(handle, value), model.InsertBefore(handle, value));
            break;
        case kRemoveAt:
            list.ListRemoveAt(handle), model.RemoveAt(handle);
            break;
        case kMove:
            list.ListMove(handle, arg), model.Move(handle, arg);
            break;
        case kSetAt:
            list.ListSetAt(handle, value), model.SetAt(handle, value);
            break;
        case kGetAt:
            EXPECT_EQ(list.ListGetAt(handle), model.GetAt(handle));
            break;
        case kFind:
            EXPECT_EQ(list.ListFind(value), model.Find(value));
            break;
    }
}

TEST(IndexedList, NewListAndTheFirstArray) {
    IndexedList list;
    EXPECT_EQ(list.usedHead, 0);
    EXPECT_EQ(list.growBy, 32);
    EXPECT_EQ(list.elements, nullptr);
    int h = 0;
    // Stepping from handle 0 is the end of a walk: null comes back and the handle stays 0.
    EXPECT_EQ(list.ListGetNext(&h), nullptr);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(list.ListInsertBefore(0, V(1)), 0);
    EXPECT_EQ(list.elements, nullptr) << "nothing inserted, nothing allocated";

    EXPECT_EQ(list.ListAddTail(V(1)), 1);
    EXPECT_EQ(list.size, 32);
    EXPECT_EQ(list.freeHead, 2);
    EXPECT_EQ(list.freeTail, 31);
    for (int i = 2; i <= 31; ++i) EXPECT_EQ(list.ListAddTail(V(i)), i);
    EXPECT_EQ(list.size, 32) << "31 usable elements in the first array";
    EXPECT_EQ(list.freeHead, 0);
    // The 32nd value finds no free element. The array grows by another 32, and the new handle is
    // the old size.
    EXPECT_EQ(list.ListAddTail(V(32)), 32);
    EXPECT_EQ(list.size, 64);
    EXPECT_EQ(list.freeHead, 33);
    EXPECT_EQ(list.freeTail, 63);

    // ListInsertAfter(0) puts the element at the head.
    int head = list.ListInsertAfter(0, V(99));
    // The former head was handle 1, the first one added, so the new element has to link to it.
    EXPECT_EQ(list.usedHead, head);
    EXPECT_EQ(list.elements[head].next, 1);
}

// Edge cases and hostile handles, step by step.
TEST(IndexedList, TableOfOperationsKeepsBothChains) {
    struct Step {
        Op op;
        int handle, arg, value;
    };
    // Handles come out in ascending order, so the steps can name them in advance. The first three
    // adds give 1, 2 and 3 in the order 3, 1, 2; the next three inserts give 4, 5 and 6 and the
    // order 5, 3, 6, 1, 4, 2. Handles 999 and -1 then append 7 and 8, while inserting before 999
    // or -5 adds nothing. Handle 32 is the first one past the array.
    const Step steps[] = {
        {kAddTail, 0, 0, 10},
        {kAddTail, 0, 0, 11},
        {kAddHead, 0, 0, 12},
        {kInsertAfter, 1, 0, 13},
        {kInsertBefore, 3, 0, 14},
        {kInsertBefore, 1, 0, 15},
        {kInsertAfter, 999, 0, 16},
        {kInsertAfter, -1, 0, 17},
        {kInsertBefore, 999, 0, 18},
        {kInsertBefore, -5, 0, 19},
        {kRemoveAt, 2, 0, 0},
        {kRemoveAt, 2, 0, 0},
        // A free element inside the array: after appends at the tail, before inserts nothing.
        {kInsertAfter, 9, 0, 20},
        {kInsertBefore, 12, 0, 21},
        {kInsertAfter, 2, 0, 22},
        {kInsertBefore, 20, 0, 23},
        {kRemoveAt, 0, 0, 0},
        {kRemoveAt, 32, 0, 0},
        {kRemoveAt, -1, 0, 0},
        {kRemoveAt, INT_MIN, 0, 0},
        // Moves, good and hostile: out of range, free, onto itself, after a free element.
        {kMove, 1, 0, 0},
        {kMove, 3, 1, 0},
        {kMove, 4, 3, 0},
        {kMove, 1, 1, 0},
        {kMove, 40, 0, 0},
        {kMove, 25, 1, 0},
        {kMove, 1, 25, 0},
        {kMove, 1, -3, 0},
        {kMove, -3, 1, 0},
        {kMove, 1, 1000, 0},
        {kMove, 0, 1, 0},
        {kMove, 6, 7, 0},
        {kSetAt, 3, 0, 30},
        {kSetAt, 25, 0, 31},
        {kSetAt, 0, 0, 32},
        {kSetAt, 1000, 0, 33},
        {kSetAt, -1, 0, 34},
        {kGetAt, 3, 0, 0},
        {kGetAt, 25, 0, 0},
        {kGetAt, 0, 0, 0},
        {kGetAt, 32, 0, 0},
        {kGetAt, -1, 0, 0},
        {kFind, 0, 0, 30},
        {kFind, 0, 0, 12},
        {kFind, 0, 0, 77},
        {kRemoveAt, 1, 0, 0},
        {kRemoveAt, 3, 0, 0},
        {kAddTail, 0, 0, 40},
        {kAddHead, 0, 0, 41},
    };
    IndexedList list;
    Model model;
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i);
        Apply(list, model, s.op, s.handle, s.arg, V(s.value));
        // Comparing after each step pins a broken link to the operation that caused it.
        ExpectMatches(list, model);
    }
}

TEST(IndexedList, FreedHandleComesBackAfterTheOtherFreeElements) {
    IndexedList list;
    int a = list.ListAddTail(V(1));
    list.ListAddTail(V(2));
    list.ListRemoveAt(a);
    EXPECT_EQ(list.freeTail, a);
    // After the removal the free chain is 3 to 31 and then 1, so 29 adds pass before the freed
    // handle returns. The add after them reuses it, and a null value is accepted there.
    for (int expected = 3; expected <= 31; ++expected) EXPECT_EQ(list.ListAddTail(V(expected)), expected);
    EXPECT_EQ(list.ListAddTail(V(0)), a);
}

TEST(IndexedList, RemovingDuringAWalkAndEmptying) {
    IndexedList list;
    Model model;
    // 40 elements are more than the first array's 31, so the walk also crosses a growth.
    for (int i = 1; i <= 40; ++i) Apply(list, model, kAddTail, 0, 0, V(i));
    int h = list.usedHead;
    // The handle has already moved on when the value comes back, so the element just visited can
    // be removed without losing the way.
    while (void* v = list.ListGetNext(&h)) {
        if (reinterpret_cast<uintptr_t>(v) % 3 != 0) {
            // The values are all different, so looking one up gives exactly the element just
            // visited.
            int at = list.ListFind(v);
            Apply(list, model, kRemoveAt, at, 0, nullptr);
        }
    }
    ExpectMatches(list, model);
    // Runs over a copy of the handles, since each removal changes model.used.
    for (int at : std::vector<int>(model.used)) Apply(list, model, kRemoveAt, at, 0, nullptr);
    ExpectMatches(list, model);
    EXPECT_EQ(list.usedHead, 0);
    EXPECT_EQ(list.usedTail, 0);
}

TEST(IndexedList, GrowByBelowTwoStillGivesUsableElements) {
    for (int n : {INT_MIN, -1, 0, 1, 2, 3}) {
        SCOPED_TRACE(n);
        IndexedList list;
        Model model;
        list.ListSetGrowBy(n);
        // An array of one element would hold only the unused element 0, so 2 is the smallest step
        // that yields a handle.
        model.growBy = std::max(n, 2);
        EXPECT_EQ(list.growBy, model.growBy);
        // With a step of 2 the seven adds take the size through 2, 4, 6 and 8 and use every handle
        // from 1 to 7.
        for (int i = 1; i <= 7; ++i) Apply(list, model, i % 2 ? kAddTail : kAddHead, 0, 0, V(i));
        ExpectMatches(list, model);
    }
}

TEST(IndexedList, ReserveMakesAFreeElement) {
    IndexedList list;
    list.ListSetGrowBy(2);
    EXPECT_EQ(list.ListReserve(), 1);
    EXPECT_EQ(list.size, 2);
    EXPECT_EQ(list.freeHead, 1);
    EXPECT_EQ(list.ListReserve(), 1);
    EXPECT_EQ(list.size, 2) << "a free element exists already";
    list.ListAddTail(V(1));
    // The result says that a free element exists and is not its handle: it is 1 here although the
    // free chain now starts at 2.
    EXPECT_EQ(list.ListReserve(), 1);
    EXPECT_EQ(list.size, 4);
    EXPECT_EQ(list.freeHead, 2);
}

TEST(IndexedList, GrowthThatCannotBeSizedFailsAndLeavesTheList) {
    IndexedList list;
    list.ListAddTail(V(1));
    // Set only after the first add, so the first array still has the ordinary 32 elements.
    list.ListSetGrowBy(INT_MAX);
    for (int i = 2; i <= 31; ++i) list.ListAddTail(V(i));
    // With all 31 handles in use the list has to grow, and 32 + INT_MAX does not fit an int. The
    // add returns 0, and size, tail and links stay as they were.
    EXPECT_EQ(list.ListAddTail(V(32)), 0);
    EXPECT_EQ(list.ListReserve(), 0);
    EXPECT_EQ(list.size, 32);
    EXPECT_EQ(list.usedTail, 31);
    EXPECT_EQ(list.elements[31].next, 0);
}

// A long seeded walk with handles drawn from in-use, free, zero and out-of-range values.
TEST(IndexedList, RandomWalkMatchesTheModel) {
    IndexedList list;
    Model model;
    // A small step makes the array grow often while the list is still short.
    list.ListSetGrowBy(5);
    model.growBy = 5;
    // The seed is fixed and the standard defines this generator's sequence, so a failing step
    // number can be reproduced.
    std::mt19937 random(12345);
    auto pick = [&](int range) { return static_cast<int>(random() % static_cast<unsigned>(range)); };
    // Removals weighed so that the list both grows and empties out on the way.
    const Op ops[] = {kAddHead,  kAddTail, kInsertAfter, kInsertBefore, kRemoveAt, kRemoveAt,
                      kRemoveAt, kMove,    kMove,        kSetAt,        kGetAt,    kFind};
    for (int i = 0; i < 3000; ++i) {
        // Ranges from -2 to size + 1: at size 5 that is -2 to 6, with two handles below zero and
        // two past the array.
        int handle = pick(model.size + 4) - 2;
        // A quarter of the time it is 0, which moves an element to the head; random handles alone
        // would seldom do that in a long list.
        int after = pick(4) == 0 ? 0 : pick(model.size + 4) - 2;
        Op op = ops[pick(sizeof(ops) / sizeof(ops[0]))];
        SCOPED_TRACE(testing::Message() << "step " << i << " op " << op << " handle " << handle << " after " << after);
        // Values run from 1 to 50, so duplicates occur and a find has to return the first one.
        // None is null, which the walks in ExpectMatches need.
        Apply(list, model, op, handle, after, V(1 + pick(50)));
        // The full comparison walks everything, so it runs each 50th step, and also at once when a
        // returned value differed.
        if (i % 50 == 0 || HasFailure()) ExpectMatches(list, model);
        if (HasFailure()) return;
    }
    ExpectMatches(list, model);
}

}  // namespace
