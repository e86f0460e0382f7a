#include "blit/rotate_placed.h"

#include <math.h>

#include "blit/kernels/rotate_kernels.h"
#include "blit/rotate_surfaces.h"
#include "blit/rotation_geometry.h"
#include "blit/scoped_surfaces.h"
#include "platform/diag.h"

namespace orv {
namespace {

template <int kBytes>
void CopyPlaced(const PixelInfo& s, PixelInfo& d, const PlacedTurn& p, const Turn& t) {
    for (int j = 0; j < d.height; ++j) {
        uint8_t* out = kernels::WritableRow(d, j);
        for (int i = 0; i < d.width; ++i, out += kBytes) {
            int u, v;
            if (!SeenPixel(static_cast<double>(int64_t{i} - p.placeX), static_cast<double>(int64_t{j} - p.placeY), t,
                           p.scaleX, p.scaleY, p.hotX, p.hotY, s.width, s.height, &u, &v))
                continue;
            kernels::StoreBytes<kBytes>(
                out, kernels::LoadBytes<kBytes>(kernels::RowOf(s, v) + static_cast<intptr_t>(u) * kBytes));
        }
    }
}

using PlacedCopyFn = void (*)(const PixelInfo&, PixelInfo&, const PlacedTurn&, const Turn&);
constexpr PlacedCopyFn kPlacedCopies[ORV_FORMAT_COUNT] = {CopyPlaced<1>, CopyPlaced<2>, CopyPlaced<2>, CopyPlaced<3>,
                                                          CopyPlaced<4>};

bool Usable(float v) { return isfinite(v) && v != 0.0f; }

}  // namespace

BOOL RotatePlaced(cSurfaceImplementation* source, cSurfaceImplementation* destination, const PlacedTurn& p) {
    if (!source) return ORV_REFUSE(kRotate, "RotatePlaced: source is null");
    if (!CanTurnInto(source, destination))
        return ORV_REFUSE(kRotate, "RotatePlaced: %s", WhyNoTurnInto(source, destination).c_str());
    if (!Usable(p.scaleX) || !Usable(p.scaleY) || !isfinite(p.angle))
        return ORV_REFUSE(kRotate, "RotatePlaced: unusable scale %g x %g or angle %g", static_cast<double>(p.scaleX),
                          static_cast<double>(p.scaleY), static_cast<double>(p.angle));
    const Turn t = TurnOf(p.angle);
    {
        LockedPair locks(source, destination);
        if (!locks) return ORV_REFUSE(kRotate, "RotatePlaced: cannot lock the source or the destination");

        kPlacedCopies[source->formatIndex](*source, *destination, p, t);
    }
    if (PrepareAlphaTarget(*source, destination)) {
        const PixelInfo from = AlphaPlaneInfo(*source);
        PixelInfo to = AlphaPlaneInfo(*destination);
        CopyPlaced<1>(from, to, p, t);
    }
    return 1;
}

}  // namespace orv
