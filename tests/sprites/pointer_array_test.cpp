// The growable pointer array: the results its interface gives, the argument ranges it refuses, and a
// random program against a vector.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "orvane.h"

namespace {

void* V(uintptr_t n) { return reinterpret_cast<void*>(n); }

class Array {
public:
    Array() { a.PointerArrayInit(); }
    ~Array() { a.PointerArrayFree(); }
    std::vector<void*> Values() { return std::vector<void*>(a.storage, a.storage + a.count); }
    void Fill(int n) {
        for (int i = 0; i < n; ++i) ASSERT_EQ(a.PointerArrayAdd(V(i + 1)), i);
    }
    PointerArray a;
};

TEST(PointerArray, EmptyArrayAnswersWithZeros) {
    Array x;
    EXPECT_EQ(x.a.count, 0);
    EXPECT_EQ(x.a.storage, nullptr);
    EXPECT_EQ(x.a.PointerArrayGet(0), nullptr);
    EXPECT_EQ(x.a.PointerArrayFind(nullptr), -1);
    EXPECT_EQ(x.a.PointerArraySet(0, V(5)), V(5));
    EXPECT_EQ(x.a.count, 0);
    x.a.PointerArrayRemove(0, 1);
    x.a.PointerArrayClearSlot(0);
    EXPECT_EQ(x.a.count, 0);
    EXPECT_EQ(x.a.PointerArrayInsert(0, V(7), 2), 1);
    EXPECT_EQ(x.Values(), (std::vector<void*>{V(7), V(7)}));
}

TEST(PointerArray, RefusedArgumentsLeaveTheArrayAlone) {
    Array x;
    x.Fill(5);
    const std::vector<void*> before = x.Values();
    EXPECT_EQ(x.a.PointerArraySetSize(-1), 0);
    EXPECT_EQ(x.a.PointerArraySetGrow(-1, V(9)), 0);
    EXPECT_EQ(x.a.PointerArrayInsert(6, V(9), 1), 0);  // above the count
    EXPECT_EQ(x.a.PointerArrayInsert(-1, V(9), 1), 0);
    EXPECT_EQ(x.a.PointerArrayInsert(2, V(9), 0), 0);
    EXPECT_EQ(x.a.PointerArrayInsert(2, V(9), -3), 0);
    x.a.PointerArrayRemove(-1, 2);
    x.a.PointerArrayRemove(5, 1);
    x.a.PointerArrayRemove(1, 0);
    x.a.PointerArrayRemove(1, -2);
    x.a.PointerArrayClearSlot(-1);
    x.a.PointerArrayClearSlot(5);
    EXPECT_EQ(x.a.PointerArrayGet(-1), nullptr);
    EXPECT_EQ(x.a.PointerArrayGet(5), nullptr);
    EXPECT_EQ(x.a.PointerArraySet(-1, V(9)), V(9));
    EXPECT_EQ(x.a.PointerArraySet(5, V(9)), V(9));
    EXPECT_EQ(x.Values(), before);
}

TEST(PointerArray, RemovePastTheEndIsCutToTheCount) {
    Array x;
    x.Fill(20);
    x.a.PointerArrayRemove(17, 100);
    EXPECT_EQ(x.a.count, 17);
    for (int i = 17; i < 20; ++i) EXPECT_EQ(x.a.storage[i], nullptr) << i;  // the freed slots are zeroed
    x.a.PointerArrayRemove(3, 2);
    EXPECT_EQ(x.a.count, 15);
    EXPECT_EQ(x.a.PointerArrayGet(3), V(6));
    EXPECT_EQ(x.a.storage[15], nullptr);
    EXPECT_EQ(x.a.storage[16], nullptr);
}

TEST(PointerArray, GrowthZeroesNewSlotsAndZeroFrees) {
    Array x;
    x.Fill(3);
    EXPECT_EQ(x.a.PointerArraySetGrow(40, V(99)), 1);
    EXPECT_EQ(x.a.count, 41);
    for (int i = 3; i < 40; ++i) EXPECT_EQ(x.a.PointerArrayGet(i), nullptr) << i;
    EXPECT_EQ(x.a.PointerArrayGet(40), V(99));
    // Shrinking inside one capacity and growing again shows zeros, not the old values.
    EXPECT_EQ(x.a.PointerArraySetSize(35), 1);
    EXPECT_EQ(x.a.PointerArraySetSize(41), 1);
    EXPECT_EQ(x.a.PointerArrayGet(40), nullptr);
    EXPECT_EQ(x.a.PointerArraySetSize(0), 1);
    EXPECT_EQ(x.a.count, 0);
    EXPECT_EQ(x.a.storage, nullptr);
    EXPECT_EQ(x.a.PointerArraySetSize(0x7FFFFFFF), 0);  // larger than any storage
    EXPECT_EQ(x.a.count, 0);
}

TEST(PointerArray, InsertOpensSlotsHoldingTheValue) {
    Array x;
    x.Fill(4);
    EXPECT_EQ(x.a.PointerArrayInsert(1, V(8), 3), 1);
    EXPECT_EQ(x.Values(), (std::vector<void*>{V(1), V(8), V(8), V(8), V(2), V(3), V(4)}));
    EXPECT_EQ(x.a.PointerArrayInsert(7, V(9), 1), 1);  // at the count: appends
    EXPECT_EQ(x.a.PointerArrayGet(7), V(9));
    EXPECT_EQ(x.a.PointerArrayFind(V(8)), 1);
    x.a.PointerArrayClearSlot(1);
    EXPECT_EQ(x.a.PointerArrayFind(V(8)), 2);
}

TEST(PointerArray, RandomProgramMatchesAVector) {
    std::mt19937 rng(7);
    Array x;
    std::vector<void*> model;
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int step = 0; step < 4000; ++step) {
        const int count = static_cast<int>(model.size());
        const int index = pick(-2, count + 2), n = pick(-2, 20);
        void* value = V(pick(1, 50));
        switch (pick(0, 6)) {
            case 0:
                ASSERT_EQ(x.a.PointerArrayAdd(value), count);
                model.push_back(value);
                break;
            case 1: {
                const int expected = index >= 0 && index <= count && n > 0;
                ASSERT_EQ(x.a.PointerArrayInsert(index, value, n), expected);
                if (expected) model.insert(model.begin() + index, n, value);
                break;
            }
            case 2:
                x.a.PointerArrayRemove(index, n);
                if (index >= 0 && index < count && n > 0) {
                    model.erase(model.begin() + index, model.begin() + index + std::min(n, count - index));
                }
                break;
            case 3:
                ASSERT_EQ(x.a.PointerArraySetGrow(index, value), index >= 0);
                if (index >= 0) {
                    if (index >= count) model.resize(index + 1, nullptr);
                    model[index] = value;
                }
                break;
            case 4: {
                const int size = pick(-1, 40);
                ASSERT_EQ(x.a.PointerArraySetSize(size), size >= 0);
                if (size >= 0) model.resize(size, nullptr);
                break;
            }
            case 5:
                x.a.PointerArrayClearSlot(index);
                if (index >= 0 && index < count) model[index] = nullptr;
                break;
            default: {
                auto it = std::find(model.begin(), model.end(), value);
                ASSERT_EQ(x.a.PointerArrayFind(value), it == model.end() ? -1 : int(it - model.begin()));
                ASSERT_EQ(x.a.PointerArrayGet(index), index >= 0 && index < count ? model[index] : nullptr);
                break;
            }
        }
        ASSERT_EQ(x.Values(), model) << "step " << step;
    }
}

}  // namespace
