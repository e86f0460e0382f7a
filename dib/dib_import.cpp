// cSurfaceObject::LoadDIB and the import body shared with the resource and file loaders.
#include "dib/dib_import.h"

#include <stdlib.h>

#include "orvane/dib.h"
#include "dib/dib_layout.h"
#include "dib/dib_widen.h"
#include "platform/diag.h"
#include "surface/surface_classes.h"

namespace orv {

namespace {

// Frees what it holds on every way out.
struct Owned {
    // The block made by WidenPackedDib. The cDIBSurface in ImportDib is built on it, so it has to
    // live until the import returns.
    uint8_t* memory = nullptr;
    // A new implementation not yet given to the surface object. ImportDib sets this to null once
    // the object has it; otherwise the destructor releases it.
    cSurfaceImplementation* made = nullptr;
    ~Owned() {
        free(memory);
        if (made) made->Release();
    }
};

BOOL Fail(cSurfaceObject* s, uint32_t status, const char* entry, const char* why) {
    s->status = status;
    return ORV_REFUSE(kDib, "%s: %s (status 0x%08X)", entry, why, status);
}

// An empty surface has no format of its own to keep: it takes a memory surface of the
// bitmap's depth.
cSurfaceImplementation* MakeForEmpty(int depth, int width, int height) {
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, depth, 0, 0);
    return prototype ? prototype->implementation->CreateSimilar(width, height) : nullptr;
}

}  // namespace

// Views the bitmap as a cDIBSurface and blits it into the current implementation when the size
// matches, or into a new one that replaces it at the end. Rows below 8 bits are widened first, so
// the blit meets only depths from 8 up.
BOOL ImportDib(cSurfaceObject* s, const BITMAPINFOHEADER* h, size_t extent, void* pixels, uint32_t flags,
               const char* entry) {
    // The extent is tested before any header field is read, since a shorter block would be read
    // past its end.
    if (!h || extent < sizeof(BITMAPINFOHEADER)) return Fail(s, SURFACE_ERR_NO_DC, entry, "no bitmap header");
    cSurfaceImplementation* current = s->implementation;
    if (current->IsDeviceOnly() || (h->biCompression != BI_RGB && h->biCompression != BI_BITFIELDS))
        return Fail(s, SURFACE_ERR_NEEDS_PALETTE, entry,
                    current->IsDeviceOnly() ? "the surface has no pixels in memory (a device surface)"
                                            : "compressed bitmaps are not read");

    Owned owned;
    const BITMAPINFOHEADER* header = h;
    size_t headerExtent = extent;
    if (h->biBitCount < 8) {
        if (h->biBitCount != 1 && h->biBitCount != 4)
            return Fail(s, SURFACE_ERR_NEEDS_PALETTE, entry, "only 1 and 4 bits below 8");
        DibLayout packed;
        // The rows must lie inside `extent` only when they follow the header; rows passed
        // separately through `pixels` are not measured by it.
        if (!ReadDibLayout(h, extent, DibTable::kColoursUsed, true, pixels == nullptr, &packed))
            return Fail(s, SURFACE_ERR_NO_DC, entry, "the bitmap's header, colour table or rows do not fit");
        const uint8_t* rows = pixels ? static_cast<const uint8_t*>(pixels)
                                     : reinterpret_cast<const uint8_t*>(h) + packed.pixelOffset;
        const PaletteObject* base = current->depth == 8 ? current->palette : nullptr;
        owned.memory = WidenPackedDib(h, packed, rows, base, &headerExtent);
        if (!owned.memory) return Fail(s, SURFACE_ERR_NOMEM, entry, "no memory to widen the pixels to 8 bits");
        header = reinterpret_cast<const BITMAPINFOHEADER*>(owned.memory);
        // The widened block holds its own rows behind its table. Keeping the caller's pointer
        // would pair the new 8-bit header with the old packed rows.
        pixels = nullptr;
    }

    cDIBSurface dib(header, headerExtent, static_cast<uint8_t*>(pixels), 1, true);
    if (dib.depth == 0) return Fail(s, SURFACE_ERR_NO_DC, entry, "unreadable bitmap header, or it does not fit");
    if (dib.depth <= 8 && !dib.palette) return Fail(s, SURFACE_ERR_NOMEM, entry, "no memory for the palette");

    const bool empty = current == ErrorSurface();
    if (empty) {
        owned.made = MakeForEmpty(dib.depth, dib.width, dib.height);
        if (!owned.made) return Fail(s, SURFACE_ERR_NOMEM, entry, "no memory for the surface");
    }
    // The palette goes to this surface before a resize calls CreateSimilar on it, so the resized
    // one is made from a surface that already has the new colours.
    cSurfaceImplementation* holder = empty ? owned.made : current;

    const bool bothIndexed = holder->depth <= 8 && dib.depth <= 8;
    if (bothIndexed && !(flags & DIB_LOAD_KEEPPALETTE)) {
        if (flags & DIB_LOAD_RAWPALETTE) {
            holder->SetPalette(dib.palette, 0);
        } else {
            PaletteObject* matched = MatchSystemPalette(dib.palette, nullptr);
            holder->SetPalette(matched ? matched : dib.palette, 0);
            // The copied indices still refer to the bitmap's own palette. If the holder got a
            // different one, this flag makes the RemapFromPalette step below translate them.
            if (matched != dib.palette) flags |= DIB_LOAD_KEEPPALETTE;
            ReleasePalette(matched);
        }
    }

    // Loading a 100x50 bitmap into a 64x64 surface makes a new implementation; a 64x64 bitmap is
    // copied into the existing one.
    if (!empty && (current->width != dib.width || current->height != dib.height)) {
        owned.made = current->CreateSimilar(dib.width, dib.height);
        if (!owned.made) return Fail(s, SURFACE_ERR_NOMEM, entry, "no memory for the surface");
    }
    cSurfaceImplementation* target = owned.made ? owned.made : current;

    // Made before the blit, which is asked to copy alpha and needs a plane to put it in. Indexed
    // targets get none.
    if (dib.alphaBase && !target->alphaBase && target->depth > 8 && !target->CreateAlphaBuffer())
        return Fail(s, SURFACE_ERR_NOMEM, entry, "no memory for the alpha plane");
    // A bitmap that could not be copied is no import: the surface keeps what it had.
    if (!dib.Blit(target, 0, 0, 0, 0, dib.width, dib.height, BLIT_OPAQUE, 0, 0, BLIT_COPYALPHA))
        return Fail(s, SURFACE_ERR_NOMEM, entry, "the bitmap could not be copied into the surface");
    // Has to follow the blit, because it rewrites the indices that the blit has just stored.
    if (bothIndexed && (flags & DIB_LOAD_KEEPPALETTE)) target->RemapFromPalette(dib.palette);

    // A bitmap without alpha must not keep the plane of the picture it replaced.
    if (!dib.alphaBase) target->FreeAlphaBuffer();
    if (owned.made) {
        cSurfaceObject::SetImplementation(s, owned.made);
        // The object holds the implementation now; left set, the destructor would release it from
        // under the object.
        owned.made = nullptr;
    }
    return 1;
}

}  // namespace orv

// The length of the caller's memory is unknown, so the extent checks cannot catch a short block:
// the caller must supply the whole header, table and rows.
BOOL cSurfaceObject::LoadDIB(const BITMAPINFOHEADER* header, void* pixels, uint32_t flags) {
    return orv::ImportDib(this, header, orv::kUnknownExtent, pixels, flags);
}
