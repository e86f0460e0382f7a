// The allocation routines and the pointer-array storage routines.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include <climits>
#include <vector>

#include "orvane/memory.h"

namespace {

// Exercises the block routines, which report 1 or 0 and hand blocks back through a pointer the
// caller passes by address, and the array routines, which work on a caller's storage pointer,
// count and capacity. The array tests keep those three variables in a Storage, whose destructor
// releases the block. Fill stores 1, 2, 3 and so on, so the surviving items can be compared with
// OneTo or with an edited copy of it. Tables of cases list the starting state, the argument and
// the expected result.
TEST(MemoryBlocks, AllocateResizeAndFree) {
    for (size_t size : {size_t(0), size_t(1), size_t(7), size_t(4096), size_t(1) << 20}) {
        SCOPED_TRACE(size);
        void* plain = nullptr;
        // Starts as non-null junk, so the checks below pass only if the call overwrites it.
        void* zeroed = reinterpret_cast<void*>(1);
        ASSERT_EQ(MemAlloc(size, &plain), 1);
        ASSERT_EQ(MemAllocZeroed(size, &zeroed), 1);
        ASSERT_NE(plain, nullptr);
        ASSERT_NE(zeroed, nullptr);
        EXPECT_GE(MemSize(plain), size);
        EXPECT_GE(MemSize(zeroed), size);
        // One element more than needed, so data() points at real storage even when size is 0.
        std::vector<unsigned char> zeros(size + 1, 0);
        EXPECT_EQ(memcmp(zeroed, zeros.data(), size), 0);
        memset(plain, 0x5A, size);  // the whole block is writable (the host build checks the bounds)

        // Growing keeps the contents, shrinking to 0 keeps a live block.
        ASSERT_EQ(MemRealloc(size + 100, &plain), 1);
        EXPECT_GE(MemSize(plain), size + 100);
        // Only the first size bytes are compared; nothing is assumed about the 100 added ones.
        for (size_t i = 0; i < size; ++i) ASSERT_EQ(static_cast<unsigned char*>(plain)[i], 0x5A) << i;
        ASSERT_EQ(MemRealloc(0, &zeroed), 1);
        ASSERT_NE(zeroed, nullptr);

        EXPECT_EQ(MemFree(&plain), 1);
        EXPECT_EQ(plain, nullptr);
        EXPECT_EQ(MemFree(&zeroed), 1);
        EXPECT_EQ(MemFree(&zeroed), 0) << "a pointer that holds null";
    }
}

TEST(MemoryBlocks, NullArgumentsAndCompaction) {
    EXPECT_EQ(MemAlloc(16, nullptr), 0);
    EXPECT_EQ(MemAllocZeroed(16, nullptr), 0);
    EXPECT_EQ(MemRealloc(16, nullptr), 0);
    EXPECT_EQ(MemFree(nullptr), 0);
    EXPECT_EQ(MemSize(nullptr), 0u);
    void* none = nullptr;
    ASSERT_EQ(MemRealloc(32, &none), 1) << "a null block is allocated";
    EXPECT_GE(MemSize(none), 32u);
    MemFree(&none);

    EXPECT_EQ(MemCompact(), 0);
    MemBeginHeavyUse();
    EXPECT_EQ(MemEndHeavyUse(), 0);
    EXPECT_EQ(CompactHeap(1, 2), 0);
}

struct Storage {
    void** storage = nullptr;
    int count = 0;
    int capacity = 0;
    // MemFree takes the address of a void*, and a void*** does not convert to that, so a local
    // copy is passed. If nothing was reserved the copy is null, which MemFree answers with 0.
    ~Storage() {
        void* block = storage;
        MemFree(&block);
    }
    // Uses count itself as the loop variable, so it ends equal to n. Slot i holds i + 1, which
    // keeps every stored pointer non-null. Capacity reserved earlier is not reduced, so a test can
    // reserve 48 slots and then fill 31.
    void Fill(int n) {
        ASSERT_EQ(ArrayReserve(&storage, &count, &capacity, n), 1);
        for (count = 0; count < n; ++count) storage[count] = reinterpret_cast<void*>(static_cast<uintptr_t>(count + 1));
    }
    std::vector<uintptr_t> Items() const {
        std::vector<uintptr_t> items;
        for (int i = 0; i < count; ++i) items.push_back(reinterpret_cast<uintptr_t>(storage[i]));
        return items;
    }
};

std::vector<uintptr_t> OneTo(int n) {
    std::vector<uintptr_t> items;
    for (int i = 1; i <= n; ++i) items.push_back(i);
    return items;
}

TEST(PointerArrayStorage, ReserveAndTrimRoundToSixteen) {
    struct Case {
        bool trim;
        int filled, n;
        int result, capacity;
    };
    // Capacities round up to a multiple of 16: reserving 17 gives 32, trimming to 33 gives 48.
    // Reserving less than is held changes nothing, while trimming to 0 or below releases the
    // storage. A refused size keeps the old capacity.
    const Case cases[] = {
        {false, 0, 0, 1, 0},         {false, 0, 1, 1, 16},
        {false, 0, 16, 1, 16},       {false, 0, 17, 1, 32},
        {false, 20, 5, 1, 32},       {false, 20, 40, 1, 48},
        {false, 20, INT_MAX, 0, 32}, {false, 20, INT_MAX - 20, 0, 32},
        {true, 20, 20, 1, 32},       {true, 40, 33, 1, 48},
        {true, 40, 0, 1, 0},         {true, 40, -7, 1, 0},
        {true, 5, 100, 1, 112},      {true, 5, INT_MAX, 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.trim ? "trim" : "reserve") << " filled " << c.filled << " n " << c.n);
        Storage array;
        array.Fill(c.filled);
        int count = array.count;
        int result = c.trim ? ArrayTrim(&array.storage, &array.count, &array.capacity, c.n)
                            : ArrayReserve(&array.storage, &array.count, &array.capacity, c.n);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(array.capacity, c.capacity);
        EXPECT_EQ(array.count, count) << "the count is the caller's";
        if (c.capacity == 0) {
            EXPECT_EQ(array.storage, nullptr);
        } else {
            ASSERT_NE(array.storage, nullptr);
            EXPECT_GE(MemSize(array.storage), c.capacity * sizeof(void*));
            // Trimming leaves count alone, so it is capped here to keep Items() from reading
            // beyond the block.
            array.count = std::min(count, c.capacity);
            EXPECT_EQ(array.Items(), OneTo(array.count));
        }
    }
}

TEST(PointerArrayStorage, RemoveAtMovesDownAndShrinks) {
    struct Case {
        int filled, capacity, index;
        int result, count, capacityAfter;
    };
    // A removal that leaves 16 spare slots keeps the capacity (33 of 48 becomes 32 of 48). With
    // more to spare it drops by 16: 31 of 48 becomes 30 of 32, and 1 of 32 becomes 0 of 16.
    const Case cases[] = {
        {5, 16, 0, 1, 4, 16},   {5, 16, 2, 1, 4, 16},    {5, 16, 4, 1, 4, 16},       {33, 48, 10, 1, 32, 48},
        {31, 48, 0, 1, 30, 32}, {17, 32, 16, 1, 16, 32}, {1, 32, 0, 1, 0, 16},       {5, 16, -1, 0, 5, 16},
        {5, 16, 5, 0, 5, 16},   {5, 16, 6, 0, 5, 16},    {5, 16, INT_MIN, 0, 5, 16}, {0, 16, 0, 0, 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "filled " << c.filled << " capacity " << c.capacity << " index " << c.index);
        Storage array;
        // Reserving before Fill sets capacities that filling alone would not give: 31 items would
        // only get 32 slots, not 48.
        ASSERT_EQ(ArrayReserve(&array.storage, &array.count, &array.capacity, c.capacity), 1);
        array.Fill(c.filled);
        ASSERT_EQ(array.capacity, c.capacity);
        std::vector<uintptr_t> expected = OneTo(c.filled);
        // Refused indexes such as -1 must not reach erase, which needs a valid position.
        if (c.result) expected.erase(expected.begin() + c.index);
        EXPECT_EQ(ArrayRemoveAt(&array.storage, &array.count, &array.capacity, c.index), c.result);
        EXPECT_EQ(array.count, c.count);
        EXPECT_EQ(array.capacity, c.capacityAfter);
        EXPECT_EQ(array.Items(), expected);
    }
}

TEST(PointerArrayStorage, NullArgumentsDoNothing) {
    Storage array;
    array.Fill(3);
    EXPECT_EQ(ArrayReserve(nullptr, &array.count, &array.capacity, 50), 0);
    EXPECT_EQ(ArrayReserve(&array.storage, &array.count, nullptr, 50), 0);
    // A trim to 0 would release the storage if it ran, so the final comparison also shows that it
    // did not.
    EXPECT_EQ(ArrayTrim(nullptr, &array.count, &array.capacity, 0), 0);
    EXPECT_EQ(ArrayRemoveAt(&array.storage, nullptr, &array.capacity, 0), 0);
    EXPECT_EQ(ArrayRemoveAt(&array.storage, &array.count, nullptr, 0), 0);
    EXPECT_EQ(array.Items(), OneTo(3));
}

}  // namespace
