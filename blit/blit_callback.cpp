// The blit with a caller's neighbourhood function: every output pixel is computed from a
// kernelWidth x kernelHeight block of destination colours (read from a copy taken before the
// first write) and the source colours around the matching source position.
#include <stdlib.h>

#include <algorithm>

#include "blit/blit_clip.h"
#include "blit/scoped_surfaces.h"
#include "orvane/surface.h"
#include "platform/diag.h"
#include "surface/surface_size.h"

namespace {

// Two arrays of count colours, freed with the scope.
class NeighbourhoodArrays {
public:
    explicit NeighbourhoodArrays(int64_t count) {
        int64_t bytes = count * static_cast<int64_t>(sizeof(OrvColour));
        if (count <= 0 || !orv::FitsAllocation(bytes)) return;
        destination = static_cast<OrvColour*>(malloc(static_cast<size_t>(bytes)));
        source = static_cast<OrvColour*>(malloc(static_cast<size_t>(bytes)));
    }
    ~NeighbourhoodArrays() {
        free(destination);
        free(source);
    }
    NeighbourhoodArrays(const NeighbourhoodArrays&) = delete;
    NeighbourhoodArrays& operator=(const NeighbourhoodArrays&) = delete;
    explicit operator bool() const { return destination && source; }

    OrvColour* destination = nullptr;
    OrvColour* source = nullptr;
};

// Positions far outside every surface read and write nothing, so they may saturate.
inline int Saturate(int64_t v) { return static_cast<int>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v)); }

}  // namespace

BOOL cSurfaceImplementation::BlitCallback(cSurfaceImplementation* destination, int destX, int destY, int srcX, int srcY,
                                          int width, int height, int kernelWidth, int kernelHeight, int centreX,
                                          int centreY, int marginX, int marginY, BlitNeighbourhoodFunction function,
                                          uint32_t user) {
    // Compressed image data takes no single pixels: nothing could be written.
    if (!destination) return ORV_REFUSE(kBlit, "BlitCallback: destination is null");
    if (!function) return ORV_REFUSE(kBlit, "BlitCallback: neighbourhood function is null");
    if (destination->IsDeviceOnly())
        return ORV_REFUSE(kBlit, "BlitCallback: destination has no pixels in memory (a device surface)");
    if (destination->IsCompressed()) return ORV_REFUSE(kBlit, "BlitCallback: destination is compressed");
    if (destination->depth != depth)
        return ORV_REFUSE(kBlit, "BlitCallback: depths differ (%d bits onto %d)", depth, destination->depth);
    if (depth == 8 && (!palette || !destination->palette || !PreparePaletteCache(destination->palette)))
        return ORV_REFUSE(kBlit, "BlitCallback: an 8-bit surface without a palette or its colour table");
    if (kernelWidth <= 0 || kernelHeight <= 0)
        return ORV_REFUSE(kBlit, "BlitCallback: kernel %dx%d is empty", kernelWidth, kernelHeight);
    orv::BlitRect r{destX, destY, srcX, srcY, width, height};
    if (!orv::ClipBlitRect(*this, *destination, &r))
        return ORV_REFUSE(kBlit, "BlitCallback: nothing to draw: block %dx%d to (%d,%d) of %dx%d", width, height, destX,
                          destY, destination->width, destination->height);

    // Source neighbourhoods are read pixel by pixel, which the compressed form cannot give.
    if (IsCompressed()) {
        orv::TemporarySurface plain(CreateSimilar(this->width, this->height));
        if (!plain || !Blit(plain.get(), 0, 0, 0, 0, this->width, this->height, BLIT_OPAQUE, 0, 0, 0))
            return ORV_REFUSE(kBlit, "BlitCallback: no plain copy of the compressed source");
        return plain->BlitCallback(destination, r.destX, r.destY, r.srcX, r.srcY, r.width, r.height, kernelWidth,
                                   kernelHeight, centreX, centreY, marginX, marginY, function, user);
    }

    // The copy of the destination covers every block that the output positions read.
    const int64_t copyX = static_cast<int64_t>(r.destX) - centreX - marginX;
    const int64_t copyY = static_cast<int64_t>(r.destY) - centreY - marginY;
    const int64_t copyWidth = static_cast<int64_t>(kernelWidth) + r.width + 2 * static_cast<int64_t>(marginX);
    const int64_t copyHeight = static_cast<int64_t>(kernelHeight) + r.height + 2 * static_cast<int64_t>(marginY);
    if (copyWidth <= 0 || copyHeight <= 0 || copyWidth > INT32_MAX || copyHeight > INT32_MAX || copyX < INT32_MIN ||
        copyY < INT32_MIN || copyX > INT32_MAX || copyY > INT32_MAX)
        return ORV_REFUSE(kBlit, "BlitCallback: margins %d,%d and centre %d,%d put the copied block out of range",
                          marginX, marginY, centreX, centreY);

    orv::LockedPair locks(this, destination);
    if (!locks) return ORV_REFUSE(kBlit, "BlitCallback: cannot lock the source or the destination");
    orv::TemporarySurface copy(destination->CreateSimilar(static_cast<int>(copyWidth), static_cast<int>(copyHeight)));
    if (!copy)
        return ORV_REFUSE(kBlit, "BlitCallback: no memory for a %lldx%lld copy of the destination",
                          static_cast<long long>(copyWidth), static_cast<long long>(copyHeight));
    // Neighbourhoods must never be read from pixels that were not copied.
    if (!destination->Blit(copy.get(), 0, 0, static_cast<int>(copyX), static_cast<int>(copyY),
                           static_cast<int>(copyWidth), static_cast<int>(copyHeight), BLIT_OPAQUE, 0, 0, 0))
        return ORV_REFUSE(kBlit, "BlitCallback: cannot copy the destination's neighbourhoods");
    // Only the part that lies on the destination was copied; reads beyond it clamp to its edge.
    const int64_t coveredLeft = copyX < 0 ? -copyX : 0, coveredTop = copyY < 0 ? -copyY : 0;
    const int64_t coveredRight = std::min<int64_t>(copyWidth, destination->width - copyX);
    const int64_t coveredBottom = std::min<int64_t>(copyHeight, destination->height - copyY);
    copy->SetClipRect(static_cast<int>(coveredLeft), static_cast<int>(coveredTop),
                      static_cast<int>(coveredRight - coveredLeft), static_cast<int>(coveredBottom - coveredTop));

    NeighbourhoodArrays arrays(static_cast<int64_t>(kernelWidth) * kernelHeight);
    if (!arrays) return ORV_REFUSE(kBlit, "BlitCallback: no memory for a %dx%d kernel", kernelWidth, kernelHeight);

    for (int64_t y = -static_cast<int64_t>(marginY); y < r.height + static_cast<int64_t>(marginY); ++y) {
        for (int64_t x = -static_cast<int64_t>(marginX); x < r.width + static_cast<int64_t>(marginX); ++x) {
            copy->ReadColoursClamped(static_cast<int>(x + marginX), static_cast<int>(y + marginY), kernelWidth,
                                     kernelHeight, arrays.destination);
            ReadColoursPadded(Saturate(r.srcX + x - centreX), Saturate(r.srcY + y - centreY), kernelWidth, kernelHeight,
                              arrays.source);
            destination->SetPixel(Saturate(r.destX + x), Saturate(r.destY + y),
                                  function(arrays.destination, arrays.source, user));
        }
    }
    return 1;
}
