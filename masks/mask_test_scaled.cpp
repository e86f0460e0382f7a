// A mask against a scaled mask placed by its top-left corner.
#include "blit/rotation_geometry.h"
#include "masks/mask_bits.h"
#include "masks/mask_tests.h"

namespace orv::masks {
namespace {

// Where the overlap lies along one axis: from A's index `start`, B's scaled index `offset`, for
// `count` pixels.
struct Axis {
    int start, offset, count;
};

// `distance` is B's position minus A's. A distance of -5 with scaledB 12 and sizeA 4 gives start
// 0, offset 5 and a count of 7 cut to 4. `out` is left alone on false.
bool OverlapAxis(int64_t distance, int scaledB, int sizeA, Axis* out) {
    int64_t start = distance < 0 ? 0 : distance;
    int64_t offset = distance < 0 ? -distance : 0;
    int64_t count = distance < 0 ? distance + scaledB : scaledB;
    if (count > sizeA - start) count = sizeA - start;
    if (count <= 0) return false;
    *out = {static_cast<int>(start), static_cast<int>(offset), static_cast<int>(count)};
    return true;
}

// Two comparisons rather than != 0, so that NaN is refused too; infinity passes.
bool NonZero(float scale) { return scale > 0 || scale < 0; }

}  // namespace

int TestMaskMaskScaledWith(bool fast, const uint8_t* bitsA, const uint8_t* bitsB, int xA, int yA, int wA, int hA,
                           int xB, int yB, int wB, int hB, float sx, float sy) {
    if (!bitsA || !bitsB || wA <= 0 || hA <= 0 || wB <= 0 || hB <= 0 || !NonZero(sx) || !NonZero(sy)) return 0;
    Axis ax, ay;
    if (!OverlapAxis(int64_t{xB} - xA, ScaledSize(wB, sx), wA, &ax)) return 0;
    if (!OverlapAxis(int64_t{yB} - yA, ScaledSize(hB, sy), hA, &ay)) return 0;
    int strideA = MaskStride(wA), strideB = MaskStride(wB);
    for (int j = 0; j < ay.count; ++j) {
        int v;
        // Goes back from the scaled row to B's own: row 3 at sy 2 is 1.5, so v is 1. A row that
        // falls outside B is skipped.
        if (!TruncatedIndex(static_cast<double>(ay.offset + j) / sy, 0, hB, &v)) continue;
        const uint8_t* rowA = bitsA + static_cast<intptr_t>(ay.start + j) * strideA;
        // Called for A's set pixels only, and looks up the one pixel of B shown there. At sx 0.5
        // successive columns show B's columns 0, 2, 4, so the ones between take no part.
        auto hit = [&](int x) {
            int u;
            return TruncatedIndex(static_cast<double>(ax.offset + (x - ax.start)) / sx, 0, wB, &u) &&
                   MaskBit(bitsB, strideB, u, v);
        };
        // Both walks get the same columns and the same `hit`; only the way A's set pixels are
        // found differs.
        bool found = fast ? ForEachSetPixel(rowA, strideA, ax.start, ax.start + ax.count, hit)
                          : ForEachSetPixelByBytes(rowA, ax.start, ax.start + ax.count, hit);
        if (found) return 1;
    }
    return 0;
}

}  // namespace orv::masks

int ORVANE_CDECL TestMaskMaskScaled(const void* bitsA, const void* bitsB, int xA, int yA, int wA, int hA, int xB,
                                    int yB, int wB, int hB, float sx, float sy) {
    return orv::masks::TestMaskMaskScaledWith(!orv::masks::ReferencePathOnly(), static_cast<const uint8_t*>(bitsA),
                                              static_cast<const uint8_t*>(bitsB), xA, yA, wA, hA, xB, yB, wB, hB, sx,
                                              sy);
}
