// Allocation failures, which the host build's sanitizer would turn into reports, and calls on a
// null list, which only a caller across the DLL boundary can make.
#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include "orvane/memory.h"

namespace {

// Drives the allocation and array routines into requests that cannot be met, and calls list
// methods through a null pointer. A failed new allocation must null the caller's pointer, while a
// failed resize, reserve or trim must leave the old block and capacity as they were. The size here
// lies just below the top of the size_t range.
constexpr size_t kImpossible = SIZE_MAX - 64;

TEST(MemoryBlocksWin32, FailedRequestsReportAndKeepTheOldBlock) {
    void* block = reinterpret_cast<void*>(1);
    EXPECT_EQ(MemAlloc(kImpossible, &block), 0);
    EXPECT_EQ(block, nullptr);
    block = reinterpret_cast<void*>(1);
    EXPECT_EQ(MemAllocZeroed(kImpossible, &block), 0);
    EXPECT_EQ(block, nullptr);

    ASSERT_EQ(MemAlloc(64, &block), 1);
    memset(block, 0x33, 64);
    void* kept = block;
    EXPECT_EQ(MemRealloc(kImpossible, &block), 0);
    ASSERT_EQ(block, kept);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(static_cast<unsigned char*>(block)[i], 0x33);
    EXPECT_EQ(MemFree(&block), 1);
}

// 0x3FFFFF00 is already a multiple of 16 and, at 4 bytes a pointer, makes 0xFFFFFC00 bytes, so the
// byte count itself still fits in 32 bits.
TEST(MemoryBlocksWin32, StorageThatCannotGrowStaysAsItWas) {
    void** storage = nullptr;
    int count = 0, capacity = 0;
    ASSERT_EQ(ArrayReserve(&storage, &count, &capacity, 3), 1);
    void** kept = storage;
    // Sizeable but far beyond a 32-bit heap.
    EXPECT_EQ(ArrayReserve(&storage, &count, &capacity, 0x3FFFFF00), 0);
    EXPECT_EQ(storage, kept);
    EXPECT_EQ(capacity, 16);
    EXPECT_EQ(ArrayTrim(&storage, &count, &capacity, 0x3FFFFF00), 0);
    EXPECT_EQ(capacity, 16);
    void* block = storage;
    MemFree(&block);
}

TEST(IndexedListWin32, NullListDoesNothing) {
    // The volatile pointer is reloaded for each call, which keeps the compiler from working out
    // that it is null and dropping the calls.
    IndexedList* volatile none = nullptr;
    int h = 1;
    EXPECT_EQ(none->ListAddHead(&h), 0);
    EXPECT_EQ(none->ListAddTail(&h), 0);
    EXPECT_EQ(none->ListInsertAfter(0, &h), 0);
    EXPECT_EQ(none->ListInsertBefore(1, &h), 0);
    EXPECT_EQ(none->ListFind(&h), 0);
    EXPECT_EQ(none->ListGetAt(1), nullptr);
    EXPECT_EQ(none->ListGetNext(&h), nullptr);
    EXPECT_EQ(none->ListGetPrev(&h), nullptr);
    EXPECT_EQ(none->ListReserve(), 0);
    none->ListRemoveAt(1);
    none->ListSetAt(1, &h);
    none->ListMove(1, 0);
    none->ListSetGrowBy(4);
    EXPECT_EQ(h, 1);
}

}  // namespace
