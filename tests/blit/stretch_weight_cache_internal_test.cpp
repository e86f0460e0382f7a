// The weight-table cache: the tables it hands out are the ones built fresh, it stays inside its
// bounds and lets the least recently used table go first, a table held by a caller outlives
// its eviction, and threads looking up and evicting at once each get right tables.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "blit/stretch_weight_cache.h"

namespace {

// Whether a table has the records and weights of a freshly built one.
bool SameAsBuilt(const orv::WeightTable* t, int source, int dest) {
    orv::WeightTable* fresh = orv::BuildWeightTable(source, dest);
    bool same = fresh && t && t->count == fresh->count && t->taps == fresh->taps;
    for (int j = 0; same && j < t->count; ++j) {
        const orv::WeightRecord &a = t->records[j], &b = fresh->records[j];
        same = a.first == b.first && a.last == b.last &&
               memcmp(a.weights, b.weights, sizeof(int32_t) * (a.last - a.first + 1)) == 0;
    }
    free(fresh);
    return same;
}

// Pushes every table out of the cache by filling it with sizes no other case uses.
void Flush() {
    for (int i = 0; i < orv::kWeightCacheEntries; ++i) orv::CachedWeights filler(9000 + i, 17);
}

TEST(StretchWeightCache, HandsOutTheBuiltTablesOncePerSize) {
    Flush();
    const orv::WeightTable* first;
    {
        orv::CachedWeights a(640, 320);
        ASSERT_TRUE(a);
        EXPECT_TRUE(SameAsBuilt(a.get(), 640, 320));
        first = a.get();
    }
    EXPECT_TRUE(orv::WeightCacheHolds(640, 320));
    orv::CachedWeights again(640, 320);
    EXPECT_EQ(again.get(), first) << "the second call finds the first call's table";
    orv::CachedWeights other(320, 640);
    EXPECT_NE(other.get(), first);
    EXPECT_TRUE(SameAsBuilt(other.get(), 320, 640));

    orv::CachedWeights none(0, 5);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.get(), nullptr);
}

TEST(StretchWeightCache, StaysInsideItsBoundsAndEvictsTheOldestFirst) {
    Flush();
    // Sizes whose tables take 8 to 100 KiB: both bounds come into play.
    for (int i = 0; i < 3 * orv::kWeightCacheEntries; ++i) {
        orv::CachedWeights t(100 + 37 * i, 400 + 211 * i);
        ASSERT_TRUE(t);
        const orv::WeightCacheUse use = orv::WeightCacheInUse();
        ASSERT_LE(use.entries, orv::kWeightCacheEntries);
        ASSERT_LE(use.bytes, orv::kWeightCacheBytes);
    }

    Flush();
    { orv::CachedWeights kept(50, 20); }
    for (int i = 1; i < orv::kWeightCacheEntries; ++i) orv::CachedWeights t(50 + i, 20);
    { orv::CachedWeights touched(50, 20); }  // now the most recently used
    orv::CachedWeights newcomer(49, 20);
    EXPECT_TRUE(orv::WeightCacheHolds(50, 20));
    EXPECT_FALSE(orv::WeightCacheHolds(51, 20)) << "the least recently used entry leaves first";
    EXPECT_TRUE(orv::WeightCacheHolds(52, 20));

    // A table larger than the whole bound is made for its holder alone.
    orv::CachedWeights huge(1, 100000);
    ASSERT_TRUE(huge);
    EXPECT_TRUE(SameAsBuilt(huge.get(), 1, 100000));
    EXPECT_FALSE(orv::WeightCacheHolds(1, 100000));
    EXPECT_LE(orv::WeightCacheInUse().bytes, orv::kWeightCacheBytes);
}

TEST(StretchWeightCache, HeldTablesOutliveTheirEvictionAndKeepTheirDerivedForm) {
    Flush();
    static std::atomic<int> made{0}, released{0};
    made = released = 0;
    auto make = [](const orv::WeightTable& t, int) -> orv::DerivedWeights* {
        auto* d = static_cast<orv::DerivedWeights*>(malloc(sizeof(orv::DerivedWeights) + 4));
        d->release = [](orv::DerivedWeights* self) {
            ++released;
            free(self);
        };
        d->bytes = t.count;
        ++made;
        return d;
    };
    {
        orv::CachedWeights held(333, 111);
        const orv::DerivedWeights* derived = held.Derived(make);
        ASSERT_NE(derived, nullptr);
        EXPECT_EQ(held.Derived(make), derived) << "made once";
        {
            orv::CachedWeights second(333, 111);
            EXPECT_EQ(second.Derived(make), derived) << "kept with the cached table";
        }
        Flush();
        EXPECT_FALSE(orv::WeightCacheHolds(333, 111));
        // Still readable (AddressSanitizer would catch a freed table here).
        EXPECT_TRUE(SameAsBuilt(held.get(), 333, 111));
        EXPECT_EQ(derived->bytes, 111);
        EXPECT_EQ(released.load(), 0);
    }
    EXPECT_EQ(made.load(), 1);
    EXPECT_EQ(released.load(), 1) << "released with its table, by the last holder";
}

TEST(StretchWeightCache, ThreadsLookingUpAndEvictingAtOnce) {
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int n = 0; n < 8; ++n)
        threads.emplace_back([n, &wrong] {
            std::mt19937 random(n);
            for (int i = 0; i < 300; ++i) {
                // More sizes than entries, so that evictions happen under the lookups.
                const int source = 20 + int(random() % 24), dest = 5 + int(random() % 3) * 40;
                orv::CachedWeights t(source, dest);
                if (!SameAsBuilt(t.get(), source, dest)) ++wrong;
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
    const orv::WeightCacheUse use = orv::WeightCacheInUse();
    EXPECT_LE(use.entries, orv::kWeightCacheEntries);
    EXPECT_LE(use.bytes, orv::kWeightCacheBytes);
}

}  // namespace
