// A spatial index over a pool's sprites, so that finding the sprites near a rectangle costs what
// lies near it rather than a walk of the whole list. It also ranks the sprites in list order, so
// that neighbours found through it are recorded in the order a walk of the list would give.
// The index lives beside the pool (the pool block's layout is fixed) and is freed with it.
#pragma once

#include <stdint.h>

#include <vector>

#include "orvane/sprites.h"
#include "sprites/sprite_damage.h"
#include "sprites/sprite_pool.h"

namespace orv::sprites {

class SpriteIndex;

// The pool's index, made on first use; null only when it cannot be allocated.
SpriteIndex* IndexOf(SpritePoolHead* head);
// Frees the pool's index (when the pool is freed).
void ForgetIndex(SpritePoolHead* head);

// Files the sprite under the union of its displayed and new rectangles; called whenever either
// may have grown beyond what was filed.
void IndexSprite(SpritePoolHead* head, Sprite* sprite);
// Takes a sprite that is being destroyed out of the index.
void UnindexSprite(SpritePoolHead* head, Sprite* sprite);
// The list order changed: ranks are recomputed when next needed.
void ListReordered(SpritePoolHead* head);
// A flag word written by a caller may carry the scratch mark (the sprite's window may not be
// known): the next overlap update of each pool clears it on all its sprites.
void ScratchMayBeSet();
// Whether a caller may have set a scratch mark since this index last cleared them all; the
// answer is no from then until the next ScratchMayBeSet.
bool ScratchNeedsClearing(SpriteIndex* index);
// A caller wrote a whole flag word: the next frame repaints as the flags say, nothing clipped.
void FlagWordWritten();
uint32_t FlagWordGeneration();
// The pool's sprites may show anything anywhere (a pool replaced under drawn sprites): see
// SpriteIndex::clean.
void WorkSurfaceTouched(SpritePoolHead* head);

// A transform cache a sprite gave up when it changed, kept for its next rebuild: making a fresh
// surface for every turn of every sprite costs more than drawing the turn.
struct SpareCache {
    cSurfaceImplementation* surface = nullptr;
    // The pixel block of the last cache made for the slot, and how many rows it holds: a spare is
    // reused only while it still has that block (a caller may have resized it).
    const uint8_t* block = nullptr;
    int32_t rows = 0;
};

class SpriteIndex {
public:
    explicit SpriteIndex(SpritePoolHead* head) : head_(head) {}
    ~SpriteIndex();
    SpriteIndex(const SpriteIndex&) = delete;
    SpriteIndex& operator=(const SpriteIndex&) = delete;

    void File(Sprite* s);
    void Remove(Sprite* s);
    // Every filed sprite whose filed rectangle overlaps `area`, each once, in no set order.
    // False when the area is too large for the grid to help: the caller walks the list.
    bool Near(const RECT& area, std::vector<Sprite*>& out);
    // Sorts sprites into list order.
    void SortInListOrder(std::vector<Sprite*>& sprites);
    // The sprite's spare cache record (sprite_transform_cache.cpp); a spare left in it when the
    // sprite is removed, or the index freed, is released.
    SpareCache& SpareOf(const Sprite* s) {
        const size_t slot = size_t(SlotOf(s));
        if (slot >= spares_.size()) spares_.resize(slot + 1);
        return spares_[slot];
    }

    bool ranksStale = true;
    uint32_t scratchCleared = 0;   // the generation of ScratchMayBeSet last cleared
    std::vector<Sprite*> found;    // scratch space of the overlap update
    std::vector<Sprite*> pending;  // scratch space of the dependency marking

    // The redraw passes (sprite_frame.h): which sprites an erase pass left to the draw pass.
    void Defer(const Sprite* s, bool deferred) {
        const size_t slot = size_t(SlotOf(s));
        if (slot >= entries_.size()) entries_.resize(slot + 1);
        entries_[slot].deferredFrame = deferred ? frame : 0;
    }
    // Asked of every sprite in every pass, hence here.
    bool Deferred(const Sprite* s) const {
        const size_t slot = size_t(SlotOf(s));
        return erased && slot < entries_.size() && entries_[slot].deferredFrame == frame;
    }
    DamageMap damage;
    std::vector<RECT> areasMarked;  // by SetSpriteState's area operation, since the last erase pass
    // Areas drawn on by something other than the passes, where a retained sprite left on the work
    // surface may now show what a whole repaint would wipe. Each frame repaints its neighbours
    // there as a whole repaint would; an area is forgotten once no sprite over it was left alone.
    std::vector<RECT> drawnAreas;
    void NoteDrawn(const RECT& area);
    uint32_t frame = 0;
    bool erased = false;    // an erase pass ran and its draw pass has not
    bool drawing = false;   // a draw pass is running (owner routines may draw from it)
    bool clipping = false;  // that erase pass left retained neighbours to be repainted in part
    // Outside the drawn areas, the work surface shows only what the passes painted, over what the
    // saved backgrounds hold: repainting a neighbour outside the changed tiles would paint it over
    // itself. Lost when a frame takes an unusual path; regained when all is repainted.
    bool clean = true;
    const void* lastWork = nullptr;
    const void* lastBackground = nullptr;
    RECT lastClip{};
    uint32_t lastFlagWords = 0;
    uint32_t framesInPart = 0;  // draw passes that repainted neighbours in part (for tests and benches)

private:
    struct Entry {
        int32_t cellX = 0, cellY = 0;
        RECT filed{};         // the union of the two rectangles when filed: both lie within it
        int32_t bucket = -1;  // -1: not filed
        int32_t previous = -1, next = -1;
        uint32_t rank = 0;
        uint32_t deferredFrame = 0;
    };
    int SlotOf(const Sprite* s) const {
        const ptrdiff_t offset = reinterpret_cast<const char*>(s) - reinterpret_cast<const char*>(FirstBlock(head_));
        return static_cast<int>(offset / static_cast<ptrdiff_t>(kSpriteSlotBytes));
    }
    Sprite* SpriteAt(int slot) const;
    void Unlink(int slot);
    void Rank();

    SpritePoolHead* head_;
    std::vector<Entry> entries_;                                             // by slot
    std::vector<SpareCache> spares_;                                         // by slot
    std::vector<int32_t> buckets_ = std::vector<int32_t>(kBuckets + 1, -1);  // the last: sprites too large for a cell
    int32_t widest_ = 0, highest_ = 0;  // the largest filed area in the grid yet (it never shrinks)

public:
    static constexpr int kCellShift = 5;              // 32-pixel cells
    static constexpr int kLargest = 2 << kCellShift;  // wider or higher than this: kept apart
    static constexpr int kBuckets = 1024;
    static constexpr int kMostCells = 256;  // more cells than this in one query: walk the list
};

}  // namespace orv::sprites
