// The spatial index of a pool's sprites: a hashed grid of 32-pixel cells, each sprite filed once,
// under the cell of its top-left corner. A sprite at most two cells wide and high then lies within
// reach of a query that looks as far up and to the left as the largest one filed; larger ones are
// kept apart and always looked at.
#include "sprites/sprite_index.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

#include "orvane/surface.h"

namespace orv::sprites {

namespace {

// Pools are found by their head. Windows may live on different threads, hence the lock.
struct Registry {
    std::mutex lock;
    std::vector<std::pair<SpritePoolHead*, std::unique_ptr<SpriteIndex>>> indexes;
};
Registry& TheRegistry() {
    static Registry* registry = new Registry;  // never destroyed: pools may outlive static teardown
    return *registry;
}

SpriteIndex* Find(SpritePoolHead* head, bool create) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.lock);
    for (auto& [h, index] : r.indexes)
        if (h == head) return index.get();
    if (!create) return nullptr;
    SpriteIndex* made = new (std::nothrow) SpriteIndex(head);
    if (made) r.indexes.emplace_back(head, std::unique_ptr<SpriteIndex>(made));
    return made;
}

RECT FiledArea(const Sprite* s) {
    const RECT& a = s->displayed.rect;
    const RECT& b = s->newState.rect;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

uint32_t Hash(int32_t x, int32_t y) {
    return (static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u) % SpriteIndex::kBuckets;
}

}  // namespace

SpriteIndex* IndexOf(SpritePoolHead* head) { return head ? Find(head, true) : nullptr; }

void ForgetIndex(SpritePoolHead* head) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> hold(r.lock);
    for (size_t i = 0; i < r.indexes.size(); ++i) {
        if (r.indexes[i].first != head) continue;
        r.indexes[i] = std::move(r.indexes.back());
        r.indexes.pop_back();
        return;
    }
}

void IndexSprite(SpritePoolHead* head, Sprite* sprite) {
    if (SpriteIndex* index = IndexOf(head)) index->File(sprite);
}

void UnindexSprite(SpritePoolHead* head, Sprite* sprite) {
    if (SpriteIndex* index = head ? Find(head, false) : nullptr) index->Remove(sprite);
}

void ListReordered(SpritePoolHead* head) {
    if (SpriteIndex* index = head ? Find(head, false) : nullptr) index->ranksStale = true;
}

namespace {
std::atomic<uint32_t> scratchGeneration{1};
std::atomic<uint32_t> flagWordGeneration{1};
}  // namespace

void FlagWordWritten() { flagWordGeneration.fetch_add(1, std::memory_order_relaxed); }
uint32_t FlagWordGeneration() { return flagWordGeneration.load(std::memory_order_relaxed); }

void WorkSurfaceTouched(SpritePoolHead* head) {
    if (SpriteIndex* index = IndexOf(head)) index->clean = false;
}

void ScratchMayBeSet() { scratchGeneration.fetch_add(1, std::memory_order_relaxed); }

bool ScratchNeedsClearing(SpriteIndex* index) {
    const uint32_t now = scratchGeneration.load(std::memory_order_relaxed);
    if (index->scratchCleared == now) return false;
    index->scratchCleared = now;
    return true;
}

Sprite* SpriteIndex::SpriteAt(int slot) const {
    return reinterpret_cast<Sprite*>(reinterpret_cast<char*>(FirstBlock(head_)) + size_t(slot) * kSpriteSlotBytes);
}

void SpriteIndex::Unlink(int slot) {
    Entry& e = entries_[size_t(slot)];
    if (e.bucket < 0) return;
    (e.previous >= 0 ? entries_[size_t(e.previous)].next : buckets_[size_t(e.bucket)]) = e.next;
    if (e.next >= 0) entries_[size_t(e.next)].previous = e.previous;
    e.bucket = e.previous = e.next = -1;
}

void SpriteIndex::File(Sprite* s) {
    const int slot = SlotOf(s);
    if (size_t(slot) >= entries_.size()) entries_.resize(size_t(slot) + 1);
    const RECT area = FiledArea(s);
    int32_t bucket = kBuckets, cellX = 0, cellY = 0;
    if (int64_t{area.right} - area.left <= kLargest && int64_t{area.bottom} - area.top <= kLargest) {
        cellX = area.left >> kCellShift;
        cellY = area.top >> kCellShift;
        bucket = static_cast<int32_t>(Hash(cellX, cellY));
    }
    Entry& e = entries_[size_t(slot)];
    e.filed = area;
    if (bucket != kBuckets) {
        if (area.right - area.left > widest_) widest_ = area.right - area.left;
        if (area.bottom - area.top > highest_) highest_ = area.bottom - area.top;
    }
    if (e.bucket == bucket && e.cellX == cellX && e.cellY == cellY) return;
    Unlink(slot);
    e.bucket = bucket;
    e.cellX = cellX;
    e.cellY = cellY;
    e.previous = -1;
    e.next = buckets_[size_t(bucket)];
    if (e.next >= 0) entries_[size_t(e.next)].previous = slot;
    buckets_[size_t(bucket)] = slot;
}

SpriteIndex::~SpriteIndex() {
    for (SpareCache& spare : spares_)
        if (spare.surface) spare.surface->Release();
}

void SpriteIndex::Remove(Sprite* s) {
    const int slot = SlotOf(s);
    if (size_t(slot) < spares_.size()) {
        SpareCache& spare = spares_[size_t(slot)];
        if (spare.surface) spare.surface->Release();
        spare = SpareCache{};
    }
    if (size_t(slot) >= entries_.size()) return;
    Unlink(slot);
    entries_[size_t(slot)].deferredFrame = 0;
}


bool SpriteIndex::Near(const RECT& area, std::vector<Sprite*>& out) {
    // A filed sprite lies within its filed area, whose left edge is above area.left - widest_
    // when the two can overlap (and the same for the top).
    const int64_t x0 = (int64_t{area.left} - widest_ + 1) >> kCellShift, x1 = (int64_t{area.right} - 1) >> kCellShift;
    const int64_t y0 = (int64_t{area.top} - highest_ + 1) >> kCellShift, y1 = (int64_t{area.bottom} - 1) >> kCellShift;
    if (x1 >= x0 && y1 >= y0 && (x1 - x0 + 1) * (y1 - y0 + 1) > kMostCells) return false;
    // Whether a filed sprite is taken is decided without a branch: which way the test goes is a
    // coin toss, and mispredicted branches cost more than the walk.
    out.resize(out.capacity() > 16 ? out.capacity() : 16);
    size_t n = 0;
    auto take = [&](int32_t i, bool inCell) {
        const RECT& f = entries_[size_t(i)].filed;
        if (n == out.size()) out.resize(2 * n);
        out[n] = SpriteAt(i);
        n += inCell & (area.left < f.right) & (f.left < area.right) & (area.top < f.bottom) & (f.top < area.bottom);
    };
    for (int64_t y = y0; y <= y1; ++y) {
        for (int64_t x = x0; x <= x1; ++x) {
            const auto cx = static_cast<int32_t>(x), cy = static_cast<int32_t>(y);
            for (int32_t i = buckets_[Hash(cx, cy)]; i >= 0; i = entries_[size_t(i)].next) {
                const Entry& e = entries_[size_t(i)];
                take(i, (e.cellX == cx) & (e.cellY == cy));
            }
        }
    }
    for (int32_t i = buckets_[kBuckets]; i >= 0; i = entries_[size_t(i)].next) take(i, true);
    out.resize(n);
    return true;
}

void SpriteIndex::Rank() {
    uint32_t rank = 0;
    for (Sprite* s = head_->first; s; s = s->next) {
        const int slot = SlotOf(s);
        if (size_t(slot) >= entries_.size()) entries_.resize(size_t(slot) + 1);
        entries_[size_t(slot)].rank = rank++;
    }
    ranksStale = false;
}

void SpriteIndex::SortInListOrder(std::vector<Sprite*>& sprites) {
    if (sprites.size() < 2) return;
    if (ranksStale) Rank();
    std::sort(sprites.begin(), sprites.end(), [this](const Sprite* a, const Sprite* b) {
        return entries_[size_t(SlotOf(a))].rank < entries_[size_t(SlotOf(b))].rank;
    });
}

}  // namespace orv::sprites
