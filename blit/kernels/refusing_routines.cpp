/*
 * Bodies that do no work: none reads or writes through its pointer arguments, so coordinates and
 * sizes are never checked. Those with a result return a constant, except the ink pixel, which
 * passes a value through. They share no state and need no order of calls.
 */
#include "blit/kernels/refusing_routines.h"

#include "blit/kernels/ink_effects.h"
#include "blit/kernels/stretch_filter_x86.h"
#include "blit/kernels/stretch_row_tables.h"

namespace orv::kernels {

void ORVANE_CDECL RefuseStoreColour(const PixelInfo*, int, int, uint32_t) {}
uint32_t ORVANE_CDECL RefuseReadPixel(const PixelInfo*, int, int) { return 0; }
void ORVANE_CDECL RefuseFill(const PixelInfo*, int, int, int, int, int, uint32_t) {}
void ORVANE_CDECL RefuseMixCopy(const PixelInfo*, int, int, const PixelInfo*, int, int, int, int, BlitMixFunction,
                                uint32_t) {}
void ORVANE_CDECL RefuseMirror(const PixelInfo*, int, int, int, int, int) {}
void ORVANE_CDECL RefuseReplace(const PixelInfo*, int, int, int, int, int, uint32_t, uint32_t) {}
void ORVANE_CDECL RefuseConvert(const PixelInfo*, int, int, int, const PixelInfo*, int, int, int, int) {}
uint32_t ORVANE_CDECL RefuseMeasureCompressed(const PixelInfo*) { return 0; }
uint32_t ORVANE_CDECL RefuseWriteCompressed(const PixelInfo*, uint8_t*, uint32_t) { return 0; }

bool RefuseInkSetup(InkContext*, uint32_t, OrvColour, uint32_t, PaletteObject*) { return false; }
// Hands back the destination value, not 0, so a caller that stores the result leaves the pixel
// unchanged: 0x123456 in, 0x123456 out.
uint32_t RefuseInkPixel(const InkContext*, uint32_t, uint32_t destination) { return destination; }
void RefuseInkRow(const InkContext*, const uint8_t*, uint8_t*, int) {}
void RefuseInkRun(const InkContext*, uint8_t*, int) {}

// Zero for every count matches the builder below, which never touches its output pointer.
size_t NoStretchPlanBytes(int) { return 0; }
void BuildNoStretchPlan(const int32_t*, int, int, void*) {}

namespace {
// Output floats stay unwritten, not zeroed.
void NoPixelsToFloats(const uint8_t*, float*, int) {}
void NoRowBlockToFloats(const uint8_t* const*, int, int, float*, float* const*, const RowFilterPlan&) {}
void NoRowToPixels(const float*, uint8_t*, const RowFilterPlan&) {}
void NoColumnsToPixels(const float* const*, const float*, int, int, uint8_t*) {}
}  // namespace
// constinit demands constant initialization, so other files' dynamic initializers can already use
// the table.
constinit const VectorFilters kNoVectorFilters = {NoPixelsToFloats, NoRowBlockToFloats, NoRowToPixels,
                                                  NoColumnsToPixels};

}  // namespace orv::kernels
