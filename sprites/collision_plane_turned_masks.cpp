// Turned and scaled masks against a plane, through kept upright pictures of the turned masks.
//
// The placement of a turned mask depends only on the offset from its hot spot, so its picture
// (every pixel that shows a set mask pixel, painted by the same scan that the transformed mask
// test runs) fits every position. Testing the picture against the plane compares words with
// words, where the plain test maps every set plane pixel near the sprite back into the mask.
// Painting costs more than one plain test, so a picture is made only when the same mask, hot
// spot, scales and angle come back; a sprite that turns every frame keeps the plain test.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "masks/mask_placement_scan.h"
#include "masks/mask_tests.h"
#include "platform/os.h"
#include "sprites/collision_planes.h"

namespace orv::planes {
namespace {

using masks::MaskStride;

// Pictures larger than this are not kept: the plain test serves them.
constexpr int64_t kLargestSource = 64 * 1024, kLargestPicture = 256 * 1024;
constexpr int kPictures = 8, kRemembered = 16;

struct Key {
    const CollisionMask* mask;
    int32_t width, height, hx, hy;
    float sx, sy, angle;
    bool operator==(const Key& k) const {
        return mask == k.mask && width == k.width && height == k.height && hx == k.hx && hy == k.hy &&
               memcmp(&sx, &k.sx, sizeof sx) == 0 && memcmp(&sy, &k.sy, sizeof sy) == 0 &&
               memcmp(&angle, &k.angle, sizeof angle) == 0;
    }
};

// The turned mask as upright masks, one per band of kBandRows rows, each cut to the columns its
// rows use: pixel (i, j) of the band at (x, y) is set when the turned mask shows a set pixel at
// offset (x + i - hotX, y + j - hotY) from where its hot spot lies. Narrow bands keep the word
// tests to the words the sprite covers.
constexpr int kBandRows = 8;
struct Band {
    int x, y, width, height;
    size_t at;  // where its bits start in the picture's block
};
struct Picture {
    Key key;
    uint8_t* source;  // the mask's bits when it was painted: a changed mask is painted again
    uint8_t* bits;
    Band* bands;
    int count, hotX, hotY;
    uint32_t lastUse;
};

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

masks::Placement PlacementOf(const Key& k, double ox, double oy, int footHeight) {
    return {ox, oy, TurnOf(k.angle), k.sx, k.sy, footHeight};
}

size_t SourceBytes(const Key& k) { return static_cast<size_t>(MaskStride(k.width)) * k.height; }

void Free(Picture& p) {
    free(p.source);
    free(p.bits);
    free(p.bands);
    p = Picture{};
}

// Cuts a painted frame into bands; false when memory runs out.
bool CutBands(const uint8_t* frame, int width, int height, Picture* p) {
    const int stride = MaskStride(width), bandCount = (height + kBandRows - 1) / kBandRows;
    p->bands = static_cast<Band*>(calloc(static_cast<size_t>(bandCount), sizeof(Band)));
    if (!p->bands) return false;
    size_t bytes = 0;
    for (int y = 0; y < height; y += kBandRows) {
        const int rows = height - y < kBandRows ? height - y : kBandRows;
        int first = width, last = -1;
        for (int j = y; j < y + rows; ++j)
            for (int i = 0; i < width; ++i)
                if (masks::MaskBit(frame, stride, i, j)) first = i < first ? i : first, last = i > last ? i : last;
        if (last < 0) continue;  // nothing shows in these rows
        Band& b = p->bands[p->count++];
        b = {first, y, last - first + 1, rows, bytes};
        bytes += static_cast<size_t>(MaskStride(b.width)) * rows;
    }
    p->bits = static_cast<uint8_t*>(calloc(1, bytes ? bytes : 1));
    if (!p->bits) return false;
    for (int k = 0; k < p->count; ++k) {
        const Band& b = p->bands[k];
        uint8_t* out = p->bits + b.at;
        const int bandStride = MaskStride(b.width);
        for (int j = 0; j < b.height; ++j)
            for (int i = 0; i < b.width; ++i)
                if (masks::MaskBit(frame, stride, b.x + i, b.y + j))
                    out[j * bandStride + (i >> 3)] |= static_cast<uint8_t>(1 << (i & 7));
    }
    return true;
}

// Paints the picture of k's mask; false when it would be too large or memory runs out.
bool Paint(const Key& k, Picture* out) {
    const SeenExtent e = SeenExtentOf(k.hx, k.hy, k.width, k.height, k.sx, k.sy);
    const masks::ReachedBox box = masks::ReachedBoxOf(e, PlacementOf(k, 0, 0, 0));
    // Two pixels beyond the scan's own margin, so that the frame never clips what it reaches.
    const double x0 = floor(box.minX) - 3, x1 = ceil(box.maxX) + 4, y0 = floor(box.minY) - 3, y1 = ceil(box.maxY) + 4;
    if (!(x1 - x0 < 65536 && y1 - y0 < 65536)) return false;  // also NaN
    const int width = static_cast<int>(x1 - x0), height = static_cast<int>(y1 - y0), stride = MaskStride(width);
    if (int64_t{stride} * height > kLargestPicture) return false;
    const size_t sourceBytes = SourceBytes(k);
    uint8_t* frame = static_cast<uint8_t*>(calloc(1, static_cast<size_t>(stride) * height));
    Picture p = {k,
                 static_cast<uint8_t*>(malloc(sourceBytes)),
                 nullptr,
                 nullptr,
                 0,
                 static_cast<int>(-x0),
                 static_cast<int>(-y0),
                 0};
    bool made = frame && p.source;
    if (made) {
        memcpy(p.source, COLLISION_MASK_BITS(k.mask), sourceBytes);
        masks::MaskShape shape = {COLLISION_MASK_BITS(k.mask), k.hx, k.hy, k.width, k.height};
        masks::ScanPlacement(PaintedRows{frame, stride}, width, height, shape, PlacementOf(k, p.hotX, p.hotY, 0), true);
        made = CutBands(frame, width, height, &p);
    }
    free(frame);
    if (!made) {
        Free(p);
        return false;
    }
    *out = p;
    return true;
}

// The picture against the plane with the mask's hot spot at plane pixel (px, py): the same answer
// as TestMaskMaskTransformed, including the foot height's first row.
int TestPicture(const Picture& p, const PlaneView& plane, int px, int py, int footHeight) {
    const int64_t left = int64_t{px} - p.hotX, top = int64_t{py} - p.hotY;
    int64_t first = INT64_MIN;  // the first plane row that may collide
    if (footHeight > 0) {
        const Key& k = p.key;
        first = masks::FootFirstRow(PlacementOf(k, px, py, footHeight), k.hx, k.hy, k.width, k.height);
    }
    for (int i = 0; i < p.count; ++i) {
        const Band& b = p.bands[i];
        const int64_t bandLeft = left + b.x, bandTop = top + b.y;
        const int64_t skipped = first > bandTop ? first - bandTop : 0;
        if (skipped >= b.height) continue;
        if (bandLeft < INT32_MIN || bandLeft > INT32_MAX || bandTop + skipped < INT32_MIN ||
            bandTop + skipped > INT32_MAX)
            continue;  // far beyond the planes
        const uint8_t* bits = p.bits + b.at + skipped * MaskStride(b.width);
        if (masks::TestMaskMaskFast(plane.bits, bits, 0, 0, plane.width, plane.rows, static_cast<int>(bandLeft),
                                    static_cast<int>(bandTop + skipped), b.width, static_cast<int>(b.height - skipped)))
            return 1;
    }
    return 0;
}

class Pictures {
public:
    ~Pictures() {
        for (Picture& p : pictures_) Free(p);
    }
    // The kept picture for k, painted now when k was asked for before; null when there is none.
    const Picture* Find(const Key& k) {
        ++clock_;
        const size_t sourceBytes = SourceBytes(k);
        for (Picture& p : pictures_) {
            if (!p.source || !(p.key == k)) continue;
            if (memcmp(p.source, COLLISION_MASK_BITS(k.mask), sourceBytes) != 0) {
                Free(p);  // the mask changed under the same pointer
                break;
            }
            p.lastUse = clock_;
            ++hits_;
            return &p;
        }
        if (!Forget(k)) {
            remembered_[next_] = k;
            next_ = (next_ + 1) % kRemembered;
            return nullptr;
        }
        Picture* slot = &pictures_[0];
        for (Picture& p : pictures_) {
            if (!p.source) {
                slot = &p;
                break;
            }
            if (p.lastUse < slot->lastUse) slot = &p;
        }
        Free(*slot);
        if (!Paint(k, slot)) return nullptr;
        slot->lastUse = clock_;
        return slot;
    }
    void Clear() {
        for (Picture& p : pictures_) Free(p);
        for (Key& k : remembered_) k = Key{};
    }
    uint32_t hits() const { return hits_; }
    os::Lock lock;

private:
    // Whether k was asked for before; it is forgotten then.
    bool Forget(const Key& k) {
        for (Key& r : remembered_) {
            if (r.mask && r == k) {
                r = Key{};
                return true;
            }
        }
        return false;
    }

    Picture pictures_[kPictures] = {};
    Key remembered_[kRemembered] = {};
    int next_ = 0;
    uint32_t clock_ = 0, hits_ = 0;
};

Pictures& Kept() {
    static Pictures pictures;
    return pictures;
}

bool Keepable(const CollisionMask* mask, float sx, float sy, float angle) {
    if (!isfinite(sx) || !isfinite(sy) || !isfinite(angle) || sx == 0 || sy == 0) return false;
    return int64_t{MaskStride(mask->width)} * mask->height <= kLargestSource;
}

}  // namespace

int TestTurnedMask(const PlaneView& plane, const CollisionMask* mask, int hx, int hy, int px, int py, float sx,
                   float sy, float angle, int footHeight) {
    if (mask->width > 0 && mask->height > 0 && !masks::ReferencePathOnly() && Keepable(mask, sx, sy, angle)) {
        Pictures& kept = Kept();
        os::LockGuard guard(kept.lock);
        const Key key = {mask, mask->width, mask->height, hx, hy, sx, sy, angle};
        if (const Picture* p = kept.Find(key)) return TestPicture(*p, plane, px, py, footHeight);
    }
    return TestMaskMaskTransformed(plane.bits, COLLISION_MASK_BITS(mask), 0, 0, plane.width, plane.rows, px, py, hx, hy,
                                   mask->width, mask->height, sx, sy, angle, footHeight);
}

uint32_t TurnedMaskPictureHits() {
    Pictures& kept = Kept();
    os::LockGuard guard(kept.lock);
    return kept.hits();
}

void ForgetTurnedMasks() {
    Pictures& kept = Kept();
    os::LockGuard guard(kept.lock);
    kept.Clear();
}

}  // namespace orv::planes
