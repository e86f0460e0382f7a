// The cache of turned-mask pictures: painting them, keeping them within bounds, and finding them.
//
// A picture is found by the mask's bits pointer and placement, and is used only while the mask's
// bits still equal the copy taken when it was painted: a mask rebuilt, changed in place, or freed
// and replaced by another at the same address is painted again, never answered from an old picture.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "masks/mask_placement_scan.h"
#include "masks/mask_tests.h"
#include "masks/turned_mask_cache.h"
#include "platform/os.h"

namespace orv::masks {
namespace {

// Bounds of the cache: how many pictures, how many bytes they hold together, and the largest mask
// and picture kept (larger ones are answered plainly every time).
constexpr int kPictures = 32, kRemembered = 32;
constexpr size_t kLargestSource = 64 * 1024, kLargestPicture = 256 * 1024, kBudget = 2 * 1024 * 1024;

struct Key {
    const uint8_t* bits;
    int32_t width, height, hx, hy;
    float sx, sy, angle;
    bool operator==(const Key& k) const {
        return bits == k.bits && width == k.width && height == k.height && hx == k.hx && hy == k.hy &&
               memcmp(&sx, &k.sx, sizeof sx) == 0 && memcmp(&sy, &k.sy, sizeof sy) == 0 &&
               memcmp(&angle, &k.angle, sizeof angle) == 0;
    }
};

size_t SourceBytes(const Key& k) { return static_cast<size_t>(MaskStride(k.width)) * static_cast<size_t>(k.height); }

struct Kept {
    Key key;
    uint8_t* source;  // the mask's bits when it was painted
    uint8_t* block;   // the picture's bits, then its spans
    uint8_t* banded;  // the bands and their bits
    size_t bytes;     // source, block and bands together
    TurnedPicture picture;
    uint32_t lastUse;
};

void Free(Kept& k) {
    free(k.source);
    free(k.block);
    free(k.banded);
    k = Kept{};
}

// Paints every scanned pixel that shows the mask; never stops the scan.
struct PaintedRows {
    uint8_t* bits;
    int stride;
    template <class Hit>
    bool Scan(int y, int x0, int x1, Hit& hit) const {
        uint8_t* row = bits + static_cast<intptr_t>(y) * stride;
        for (int x = x0; x < x1; ++x)
            if (hit(x)) row[x >> 3] |= static_cast<uint8_t>(1 << (x & 7));
        return false;
    }
};

Placement PlacementOf(const Key& k, double ox, double oy) { return {ox, oy, TurnOf(k.angle), k.sx, k.sy, 0}; }

// Each row's first set pixel and one past its last (0, 0 when it has none).
void MeasureSpans(const uint8_t* bits, int stride, int width, int height, int16_t* spans) {
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = bits + static_cast<intptr_t>(y) * stride;
        int first = -1, last = -1;
        ForEachSetPixel(row, stride, 0, width, [&](int x) {
            if (first < 0) first = x;
            last = x;
            return false;
        });
        spans[2 * y] = static_cast<int16_t>(first < 0 ? 0 : first);
        spans[2 * y + 1] = static_cast<int16_t>(first < 0 ? 0 : last + 1);
    }
}

// Rows per band: few enough that a band's columns stay close to its rows' own.
constexpr int kBandRows = 8;

// The columns [*first, *end) that rows [y, y + rows) of the picture use; false when none.
bool BandColumns(const TurnedPicture& p, int y, int rows, int* first, int* end) {
    *first = p.width, *end = 0;
    for (int j = y; j < y + rows; ++j) {
        if (p.spans[2 * j] >= p.spans[2 * j + 1]) continue;
        *first = p.spans[2 * j] < *first ? p.spans[2 * j] : *first;
        *end = p.spans[2 * j + 1] > *end ? p.spans[2 * j + 1] : *end;
    }
    return *first < *end;
}

// Cuts the picture into bands of kBandRows rows, each to the columns its rows use; false when
// memory is short.
bool CutBands(Kept* kept) {
    TurnedPicture& p = kept->picture;
    size_t bitBytes = 0;
    int count = 0;
    for (int y = 0; y < p.height; y += kBandRows) {
        const int rows = p.height - y < kBandRows ? p.height - y : kBandRows;
        int first, end;
        if (!BandColumns(p, y, rows, &first, &end)) continue;  // nothing shows in these rows
        ++count;
        bitBytes += static_cast<size_t>(MaskStride(end - first)) * rows;
    }
    const size_t headBytes = sizeof(TurnedBand) * static_cast<size_t>(count);
    kept->banded = static_cast<uint8_t*>(calloc(1, headBytes + bitBytes + 1));
    if (!kept->banded) return false;
    auto* bands = reinterpret_cast<TurnedBand*>(kept->banded);
    uint8_t* bits = kept->banded + headBytes;
    int k = 0;
    for (int y = 0; y < p.height; y += kBandRows) {
        const int rows = p.height - y < kBandRows ? p.height - y : kBandRows;
        int first, end;
        if (!BandColumns(p, y, rows, &first, &end)) continue;
        const TurnedBand b = {first, y, end - first, rows, bits};
        const int stride = MaskStride(b.width);
        for (int j = 0; j < rows; ++j) {
            const uint8_t* row = p.bits + static_cast<intptr_t>(y + j) * p.stride;
            uint8_t* to = bits + static_cast<intptr_t>(j) * stride;
            for (int i = 0; i < (b.width + 7) >> 3; ++i)
                to[i] = static_cast<uint8_t>(RowBits<uint32_t>(row, p.stride, first + 8 * i));
            if (b.width & 7) to[(b.width - 1) >> 3] &= static_cast<uint8_t>((1u << (b.width & 7)) - 1);
        }
        bits += static_cast<size_t>(stride) * rows;
        bands[k++] = b;
    }
    p.bands = bands;
    p.bandCount = count;
    kept->bytes += headBytes + bitBytes;
    return true;
}

// Paints the picture of k's mask into *out; false when it would be too large or memory is short.
bool Paint(const Key& k, Kept* out) {
    const SeenExtent e = SeenExtentOf(k.hx, k.hy, k.width, k.height, k.sx, k.sy);
    const ReachedBox box = ReachedBoxOf(e, PlacementOf(k, 0, 0));
    // Two pixels beyond the scan's own margin, so that the frame never clips what it reaches;
    // spans are 16-bit.
    const double x0 = floor(box.minX) - 3, x1 = ceil(box.maxX) + 4, y0 = floor(box.minY) - 3, y1 = ceil(box.maxY) + 4;
    if (!(x1 - x0 < 32000 && y1 - y0 < 32000)) return false;  // also NaN
    const int width = static_cast<int>(x1 - x0), height = static_cast<int>(y1 - y0), stride = MaskStride(width);
    const size_t bitBytes = static_cast<size_t>(stride) * static_cast<size_t>(height);
    if (bitBytes > kLargestPicture) return false;
    const size_t spanBytes = sizeof(int16_t) * 2 * static_cast<size_t>(height), sourceBytes = SourceBytes(k);
    Kept kept = {};
    kept.key = k;
    kept.source = static_cast<uint8_t*>(malloc(sourceBytes));
    kept.block = static_cast<uint8_t*>(calloc(1, bitBytes + spanBytes));
    if (!kept.source || !kept.block) {
        Free(kept);
        return false;
    }
    memcpy(kept.source, k.bits, sourceBytes);
    const int hotX = static_cast<int>(-x0), hotY = static_cast<int>(-y0);
    const MaskShape shape = {k.bits, k.hx, k.hy, k.width, k.height};
    ScanPlacement(PaintedRows{kept.block, stride}, width, height, shape, PlacementOf(k, hotX, hotY), true);
    auto* spans = reinterpret_cast<int16_t*>(kept.block + bitBytes);
    MeasureSpans(kept.block, stride, width, height, spans);
    kept.bytes = sourceBytes + bitBytes + spanBytes;
    kept.picture = {kept.block, stride, width, height, hotX, hotY, spans, nullptr, 0};
    if (!CutBands(&kept)) {
        Free(kept);
        return false;
    }
    *out = kept;
    return true;
}

class Cache {
public:
    ~Cache() { Clear(); }
    void Begin() {
        lock_.Enter();
        ++clock_;
    }
    void End() { lock_.Leave(); }

    const TurnedPicture* Find(const Key& k) {
        const size_t sourceBytes = SourceBytes(k);
        // The picture found last first: a sprite is usually tested against many others in a row.
        for (int i = -1; i < kPictures; ++i) {
            Kept& p = kept_[i < 0 ? last_ : i];
            if (!p.source || !(p.key == k)) continue;
            if (memcmp(p.source, k.bits, sourceBytes) != 0) {
                Drop(p);  // the bits changed under the same pointer
                break;
            }
            p.lastUse = clock_;
            last_ = static_cast<int>(&p - kept_);
            ++hits_;
            return &p.picture;
        }
        if (!Forget(k)) {
            remembered_[next_] = k;
            next_ = (next_ + 1) % kRemembered;
            return nullptr;
        }
        Kept made;
        if (!Paint(k, &made)) return nullptr;
        // Room: a free slot within the budget, dropping the least recently used pictures that no
        // hold has found since it began.
        for (;;) {
            Kept* slot = nullptr;
            Kept* oldest = nullptr;
            for (Kept& p : kept_) {
                if (!p.source) {
                    slot = slot ? slot : &p;
                } else if (p.lastUse != clock_ && (!oldest || p.lastUse < oldest->lastUse)) {
                    oldest = &p;
                }
            }
            if (slot && bytes_ + made.bytes <= kBudget) {
                made.lastUse = clock_;
                *slot = made;
                bytes_ += made.bytes;
                return &slot->picture;
            }
            if (!oldest) {
                Free(made);
                return nullptr;
            }
            Drop(*oldest);
        }
    }
    void Clear() {
        for (Kept& p : kept_) Drop(p);
        for (Key& k : remembered_) k = Key{};
    }
    uint32_t hits() const { return hits_; }

private:
    void Drop(Kept& p) {
        bytes_ -= p.bytes;
        Free(p);
    }
    // Whether k was asked for before; it is forgotten then.
    bool Forget(const Key& k) {
        for (Key& r : remembered_) {
            if (r.bits && r == k) {
                r = Key{};
                return true;
            }
        }
        return false;
    }

    os::Lock lock_;
    Kept kept_[kPictures] = {};
    Key remembered_[kRemembered] = {};
    int next_ = 0, last_ = 0;
    size_t bytes_ = 0;
    uint32_t clock_ = 0, hits_ = 0;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

bool Keepable(const CollisionMask* mask, float sx, float sy, float angle) {
    if (!mask || mask->width <= 0 || mask->height <= 0) return false;
    if (!isfinite(sx) || !isfinite(sy) || !isfinite(angle) || sx == 0 || sy == 0) return false;
    return int64_t{MaskStride(mask->width)} * mask->height <= static_cast<int64_t>(kLargestSource);
}

}  // namespace

TurnedMaskHold::TurnedMaskHold() { TheCache().Begin(); }
TurnedMaskHold::~TurnedMaskHold() { TheCache().End(); }

const TurnedPicture* TurnedMaskHold::Find(const CollisionMask* mask, int hx, int hy, float sx, float sy, float angle) {
    if (ReferencePathOnly() || !Keepable(mask, sx, sy, angle)) return nullptr;
    return TheCache().Find({COLLISION_MASK_BITS(mask), mask->width, mask->height, hx, hy, sx, sy, angle});
}

uint32_t TurnedPictureHits() {
    TurnedMaskHold hold;
    return TheCache().hits();
}

void ForgetTurnedPictures() {
    TurnedMaskHold hold;
    TheCache().Clear();
}

}  // namespace orv::masks
