#include "blit/stretch_weight_cache.h"

#include <stdlib.h>

#include <new>

#include "platform/os.h"

namespace orv {

struct WeightCacheEntry {
    int source, dest;
    int holders;    // CachedWeights that hold it
    bool cached;    // in a slot; once out, the last holder frees it
    uint32_t used;  // the cache's clock at the last lookup
    int64_t bytes;  // table and derived form
    WeightTable* table;
    DerivedWeights* derived;
};

namespace {

int64_t TableBytes(const WeightTable& t) {
    return static_cast<int64_t>(sizeof(WeightTable)) +
           t.count * (static_cast<int64_t>(sizeof(WeightRecord)) + int64_t{t.taps} * 4);
}

void FreeEntry(WeightCacheEntry* e) {
    if (e->derived) e->derived->release(e->derived);
    free(e->table);
    free(e);
}

class WeightCache {
public:
    ~WeightCache() {
        for (WeightCacheEntry*& e : slots_)
            if (e) Drop(e);
    }

    os::Lock lock;

    WeightCacheEntry* Find(int source, int dest) {
        for (WeightCacheEntry* e : slots_)
            if (e && e->source == source && e->dest == dest) {
                ++e->holders;
                e->used = ++clock_;
                return e;
            }
        return nullptr;
    }

    // Takes a new entry in, when it fits the bound at all.
    void Insert(WeightCacheEntry* e) {
        if (e->bytes > kWeightCacheBytes) return;
        MakeRoom(e->bytes, e);
        for (WeightCacheEntry*& slot : slots_)
            if (!slot) {
                slot = e;
                e->cached = true;
                e->used = ++clock_;
                bytes_ += e->bytes;
                return;
            }
    }

    // A cached entry grew by its derived form.
    void Grew(WeightCacheEntry* e, int64_t more) {
        if (!e->cached) return;
        bytes_ += more;
        if (e->bytes > kWeightCacheBytes) {
            for (WeightCacheEntry*& slot : slots_)
                if (slot == e) Out(slot);
            return;
        }
        MakeRoom(0, e);
    }

    // Called with the lock held, by the entry's last holder.
    static void Release(WeightCacheEntry* e) {
        if (--e->holders == 0 && !e->cached) FreeEntry(e);
    }

    bool Holds(int source, int dest) const {
        for (const WeightCacheEntry* e : slots_)
            if (e && e->source == source && e->dest == dest) return true;
        return false;
    }

    WeightCacheUse Use() const {
        int entries = 0;
        for (const WeightCacheEntry* e : slots_) entries += e != nullptr;
        return WeightCacheUse{entries, bytes_};
    }

private:
    // Evicts the least recently used entries other than keep until a free slot exists and
    // `more` bytes fit beside what is held.
    void MakeRoom(int64_t more, const WeightCacheEntry* keep) {
        for (;;) {
            int count = 0;
            WeightCacheEntry** oldest = nullptr;
            for (WeightCacheEntry*& slot : slots_) {
                if (!slot) continue;
                ++count;
                if (slot != keep && (!oldest || static_cast<int32_t>(slot->used - (*oldest)->used) < 0)) oldest = &slot;
            }
            const bool slotFree = count < kWeightCacheEntries || keep->cached;
            if ((slotFree && bytes_ + more <= kWeightCacheBytes) || !oldest) return;
            Out(*oldest);
        }
    }

    void Out(WeightCacheEntry*& slot) {
        WeightCacheEntry* e = slot;
        slot = nullptr;
        bytes_ -= e->bytes;
        e->cached = false;
        if (e->holders == 0) FreeEntry(e);
    }

    void Drop(WeightCacheEntry*& slot) {
        // Static destruction: no stretch runs any more, whatever holders the entry counts.
        FreeEntry(slot);
        slot = nullptr;
    }

    WeightCacheEntry* slots_[kWeightCacheEntries] = {};
    int64_t bytes_ = 0;
    uint32_t clock_ = 0;
};

WeightCache& Cache() {
    static WeightCache cache;
    return cache;
}

}  // namespace

CachedWeights::CachedWeights(int sourceSize, int destSize) : entry_(nullptr) {
    WeightCache& cache = Cache();
    {
        os::LockGuard guard(cache.lock);
        entry_ = cache.Find(sourceSize, destSize);
    }
    if (entry_) return;
    // Built outside the lock: other threads' lookups need not wait for it.
    WeightTable* table = BuildWeightTable(sourceSize, destSize);
    if (!table) return;
    auto* e = static_cast<WeightCacheEntry*>(malloc(sizeof(WeightCacheEntry)));
    if (!e) {
        free(table);
        return;
    }
    *e = WeightCacheEntry{sourceSize, destSize, 1, false, 0, TableBytes(*table), table, nullptr};
    os::LockGuard guard(cache.lock);
    // Another thread may have built the same table meanwhile: one copy is enough.
    if (WeightCacheEntry* other = cache.Find(sourceSize, destSize)) {
        FreeEntry(e);
        entry_ = other;
        return;
    }
    cache.Insert(e);
    entry_ = e;
}

CachedWeights::~CachedWeights() {
    if (!entry_) return;
    os::LockGuard guard(Cache().lock);
    WeightCache::Release(entry_);
}

const WeightTable* CachedWeights::get() const { return entry_ ? entry_->table : nullptr; }

const DerivedWeights* CachedWeights::Derived(MakeDerivedFn make) {
    if (!entry_) return nullptr;
    WeightCache& cache = Cache();
    {
        os::LockGuard guard(cache.lock);
        if (entry_->derived) return entry_->derived;
    }
    DerivedWeights* made = make(*entry_->table, entry_->source);
    if (!made) return nullptr;
    os::LockGuard guard(cache.lock);
    if (entry_->derived) {
        made->release(made);
        return entry_->derived;
    }
    entry_->derived = made;
    entry_->bytes += made->bytes;
    cache.Grew(entry_, made->bytes);
    return made;
}

WeightCacheUse WeightCacheInUse() {
    WeightCache& cache = Cache();
    os::LockGuard guard(cache.lock);
    return cache.Use();
}

bool WeightCacheHolds(int sourceSize, int destSize) {
    WeightCache& cache = Cache();
    os::LockGuard guard(cache.lock);
    return cache.Holds(sourceSize, destSize);
}

}  // namespace orv
