// cDIBSurface: a packed device-independent bitmap wrapped in place.
#include "dib/dib_layout.h"
#include "surface/pixel_format.h"
#include "surface/surface_classes.h"
#include "surface/surface_destroy.h"

namespace {

// The fourth bytes of 32-bit rows become the alpha channel, unless they are all the same 255 or
// 0: those are opaque bitmaps (0 is what plain 32-bit bitmaps keep in the reserved byte).
void TakeAlphaFromFourthBytes(cSurfaceImplementation* s) {
    if (!s->CreateAlphaBuffer()) return;
    bool all255 = true, all0 = true;
    for (int y = 0; y < s->height; ++y) {
        // rowStep is negative for bottom-up bitmaps, so the offset is computed as a signed
        // pointer-sized value. Starting from firstRow, the alpha rows come out top to bottom
        // either way.
        const uint8_t* src = s->firstRow + static_cast<intptr_t>(y) * s->rowStep + 3;
        uint8_t* dst = s->alphaFirstRow + static_cast<intptr_t>(y) * s->alphaRowStep;
        for (int x = 0; x < s->width; ++x, src += 4) {
            dst[x] = *src;
            // Each flag survives only while every byte agrees. Bytes 255, 255, 0 clear both, so
            // the alpha channel stays; 0, 0, 0 leaves all0 set and the channel is dropped again.
            all255 &= *src == 255;
            all0 &= *src == 0;
        }
    }
    if (all255 || all0) s->FreeAlphaBuffer();
}

}  // namespace

cDIBSurface::cDIBSurface(const BITMAPINFOHEADER* h, uint8_t* pixels, BOOL makePalette)
    : cDIBSurface(h, orv::kUnknownExtent, pixels, makePalette, true) {}

cDIBSurface::cDIBSurface(const BITMAPINFOHEADER* h, size_t extent, uint8_t* pixels, BOOL makePalette,
                         bool readAlpha) {
    const orv::DibTable table = makePalette ? orv::DibTable::kColoursUsed : orv::DibTable::kFull;
    orv::DibLayout d;
    // When the header is refused, the constructor returns before any format, size or pixel pointer
    // is set from it.
    if (!orv::ReadDibLayout(h, extent, table, false, pixels == nullptr, &d)) return;
    const uint8_t* start = reinterpret_cast<const uint8_t*>(h);
    // Without a separate pixel pointer the bitmap is packed: its pixels lie in the same memory as
    // the header, pixelOffset bytes from its start. They are used in place, so that memory must
    // outlive the surface.
    if (!pixels) pixels = const_cast<uint8_t*>(start) + d.pixelOffset;

    SetFormat(d.depth);
    width = d.width;
    height = d.height;
    clipRight = width;
    clipBottom = height;
    pitch = d.pitch;
    pixelBase = pixels;
    if (d.topDown) {
        rowStep = d.pitch;
        firstRow = pixels;
    } else {
        bottomUp = -1;
        rowStep = -d.pitch;
        // The top row is stored last. With pitch 8 and height 3, firstRow is pixels + 16 and
        // rowStep is -8, so the third row shown is at pixels itself.
        firstRow = pixels + static_cast<intptr_t>(d.pitch) * (height - 1);
    }

    if (makePalette && d.depth <= 8) {
        LogPalette256 description = {};
        description.palVersion = 0x300;
        description.palNumEntries = static_cast<WORD>(d.colourCount);
        const RGBQUAD* entries = reinterpret_cast<const RGBQUAD*>(start + d.tableOffset);
        for (uint32_t i = 0; i < d.colourCount; ++i)
            description.palPalEntry[i] = PALETTEENTRY{entries[i].rgbRed, entries[i].rgbGreen, entries[i].rgbBlue, 0};
        palette = CreatePaletteObject(description.AsLogPalette());
    }

    // This has to come last, as it reads the size, firstRow and rowStep set above.
    if (d.depth == 32 && readAlpha) TakeAlphaFromFourthBytes(this);
}

cSurfaceImplementation* cDIBSurface::DeletingDestructor(unsigned flags) { return orv::DestroySurface(this, flags); }

// A wrapped bitmap's copies are plain memory surfaces of the same format.
cSurfaceImplementation* cDIBSurface::CreateSimilar(int w, int h) {
    cBufferSurface prototype;
    static_cast<PixelInfo&>(prototype) = *this;
    // The copied fields still point at the wrapped bitmap. The prototype is destroyed on return
    // and its destructor gives pixelBase back, so the pointers must be cleared or the wrapped
    // memory would be handed over as a pixel block.
    prototype.pixelBase = prototype.firstRow = nullptr;
    prototype.alphaBase = prototype.alphaFirstRow = nullptr;
    prototype.flags &= ~SURFACE_FLAG_OWNS_ALPHA;
    prototype.bottomUp = 0;
    // The prototype holds the same palette as this surface, so it needs a reference of its own.
    if (prototype.palette) AddRefPalette(prototype.palette);
    return prototype.CreateSimilar(w, h);
}

BOOL cDIBSurface::InitPrototype(int) { return 0; }
