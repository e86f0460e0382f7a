// The exported resampling functions: argument checks, locks and compressed sources around
// ResampleInto.
#include "blit/scoped_surfaces.h"
#include "blit/stretch_resample.h"
#include "orvane/stretch.h"

namespace {

// Takes 64-bit values so that x + width and y + height cannot wrap for int arguments near the
// limit. An empty or negative extent fails here as well, so the passes start with at least one
// pixel each way.
bool Inside(int64_t x, int64_t y, int64_t width, int64_t height, const PixelInfo& s) {
    return x >= 0 && y >= 0 && width >= 1 && height >= 1 && x + width <= s.width && y + height <= s.height;
}

// Shared body of the three exports. It returns nothing, so a refused argument, a failed copy and a
// failed lock all look the same to the caller: the call ends before ResampleInto runs.
void Resample(cSurfaceImplementation* source, int srcX, int srcY, int srcWidth, int srcHeight,
              cSurfaceImplementation* destination, int destWidth, int destHeight, BOOL keep, OrvColour transparent,
              orv::ResamplePasses passes) {
    if (!source || !destination || destination->IsDeviceOnly() || destination->IsCompressed()) return;
    if (!Inside(srcX, srcY, srcWidth, srcHeight, *source)) return;
    // The axis a single pass leaves alone keeps the source's size, and the caller's value for it
    // is ignored: kRows from 40x30 with destWidth 80 and destHeight 7 writes 80x30.
    const int outWidth = passes == orv::ResamplePasses::kColumns ? srcWidth : destWidth;
    const int outHeight = passes == orv::ResamplePasses::kRows ? srcHeight : destHeight;
    // Output goes to the destination's top left corner and is not clipped; one column too many
    // refuses the whole call.
    if (!Inside(0, 0, outWidth, outHeight, *destination)) return;
    if (source->IsCompressed()) {
        // Compressed pixels are read through a plain copy of the rectangle.
        orv::TemporarySurface plain(source->CreateSimilar(srcWidth, srcHeight));
        // The copy holds just the rectangle, so the nested call reads from 0, 0. The source's own
        // locks are not taken on this path; the nested call locks the copy and the destination.
        if (plain &&
            source->Blit(plain.get(), 0, 0, srcX, srcY, srcWidth, srcHeight, BLIT_OPAQUE, 0, 0, BLIT_COPYALPHA))
            Resample(plain.get(), 0, 0, srcWidth, srcHeight, destination, destWidth, destHeight, keep, transparent,
                     passes);
        return;
    }
    // ResampleInto needs both surfaces locked, and the pair stays in scope until it has returned.
    orv::LockedPair locks(source, destination);
    if (!locks) return;
    orv::ResampleInto(source, srcX, srcY, srcWidth, srcHeight, destination, 0, 0, outWidth, outHeight, keep != 0,
                      transparent, passes);
}

}  // namespace

void ORVANE_CDECL StretchResample(cSurfaceImplementation* source, int srcX, int srcY, int srcWidth, int srcHeight,
                                  cSurfaceImplementation* destination, int destWidth, int destHeight, BOOL keep,
                                  OrvColour transparent) {
    Resample(source, srcX, srcY, srcWidth, srcHeight, destination, destWidth, destHeight, keep, transparent,
             orv::ResamplePasses::kBoth);
}

void ORVANE_CDECL ResampleRows(cSurfaceImplementation* source, int srcX, int srcY, int srcWidth, int srcHeight,
                               cSurfaceImplementation* destination, int destWidth, int destHeight, BOOL keep,
                               OrvColour transparent) {
    Resample(source, srcX, srcY, srcWidth, srcHeight, destination, destWidth, destHeight, keep, transparent,
             orv::ResamplePasses::kRows);
}

void ORVANE_CDECL ResampleColumns(cSurfaceImplementation* source, int srcX, int srcY, int srcWidth, int srcHeight,
                                  cSurfaceImplementation* destination, int destWidth, int destHeight, BOOL keep,
                                  OrvColour transparent) {
    Resample(source, srcX, srcY, srcWidth, srcHeight, destination, destWidth, destHeight, keep, transparent,
             orv::ResamplePasses::kColumns);
}
