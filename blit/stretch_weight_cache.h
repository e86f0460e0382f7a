// The weight tables of the resampling stretch, kept between calls: a game scales the same
// sprites to the same sizes frame after frame, and building a table costs as much as a tenth of
// filtering with it. Shared by every thread that stretches.
//
// Bounded: at most kWeightCacheEntries tables, and at most kWeightCacheBytes for the tables and
// the forms made from them together; the least recently used entry leaves first. A table too
// large for the bound alone is built for its call and released after it, as before.
#pragma once

#include <stdint.h>

#include "blit/stretch_weights.h"

namespace orv {

constexpr int kWeightCacheEntries = 16;
constexpr int64_t kWeightCacheBytes = int64_t{1} << 20;

// A form of a table that a pass reads in another layout (the vector filters'), made once per
// cached table and released with it.
struct DerivedWeights {
    void (*release)(DerivedWeights* self);
    int64_t bytes;
};
typedef DerivedWeights* (*MakeDerivedFn)(const WeightTable& table, int sourceSize);

struct WeightCacheEntry;

// The table for sourceSize -> destSize, from the cache or built for this holder alone; null
// when it cannot be made. The table stays valid while the holder lives, even if the cache lets
// it go meanwhile.
class CachedWeights {
public:
    CachedWeights(int sourceSize, int destSize);
    ~CachedWeights();
    CachedWeights(const CachedWeights&) = delete;
    CachedWeights& operator=(const CachedWeights&) = delete;

    const WeightTable* get() const;
    const WeightTable* operator->() const { return get(); }
    explicit operator bool() const { return entry_ != nullptr; }

    // The derived form of the table: made by make on first use, then kept with the table. Every
    // caller passes the same make for the same table. Null when make fails.
    const DerivedWeights* Derived(MakeDerivedFn make);

private:
    WeightCacheEntry* entry_;
};

// What the cache holds now, for tests.
struct WeightCacheUse {
    int entries;
    int64_t bytes;
};
WeightCacheUse WeightCacheInUse();
// Whether a table of these sizes is held in the cache now, for tests.
bool WeightCacheHolds(int sourceSize, int destSize);

}  // namespace orv
