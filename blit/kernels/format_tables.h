// The routine tables of one pixel format, built from the kernel templates. Each format's unit
// instantiates them once.
#pragma once

#include "blit/kernels/compressed_copy.h"
#include "blit/kernels/compressed_form.h"
#include "blit/kernels/format_convert.h"
#include "blit/kernels/ink_copy.h"
#include "blit/kernels/ink_effects.h"
#include "blit/kernels/mix_copy.h"
#include "blit/kernels/opaque_copy.h"
#include "blit/kernels/pixel_routines.h"
#include "blit/kernels/refusing_routines.h"
#include "blit/kernels/transparent_copy.h"

namespace orv::kernels {

template <class F>
constexpr SurfaceRoutines MakePlainRoutines() {
    return SurfaceRoutines{
        .storeColour = StoreColour<F>,
        .readPixel = ReadPixel<F>,
        .fill = FillRect<F>,
        .transparentCopy = TransparentCopy<F>,
        .transparentInk = TransparentInkCopy<F>,
        .opaqueCopy = OpaqueCopy,
        .opaqueInk = OpaqueInkCopy<F>,
        .transparentMix = TransparentMixCopy<F>,
        .opaqueMix = OpaqueMixCopy<F>,
        .mirror = MirrorRows<F>,
        .replace = ReplaceValue<F>,
        .convert = ConvertBlock<F>,
        .measureCompressed = MeasureCompressed<F>,
        .writeCompressed = WriteCompressed<F>,
    };
}

// Compressed data can only be copied; every other entry refuses, and callers copy such an
// image into a plain temporary first.
template <class F>
constexpr SurfaceRoutines MakeCompressedRoutines() {
    return SurfaceRoutines{
        .storeColour = RefuseStoreColour,
        .readPixel = RefuseReadPixel,
        .fill = RefuseFill,
        .transparentCopy = CompressedTransparentCopy<F>,
        .transparentInk = CompressedTransparentInkCopy<F>,
        .opaqueCopy = CompressedOpaqueCopy<F>,
        .opaqueInk = CompressedOpaqueInkCopy<F>,
        .transparentMix = RefuseMixCopy,
        .opaqueMix = RefuseMixCopy,
        .mirror = RefuseMirror,
        .replace = RefuseReplace,
        .convert = RefuseConvert,
        .measureCompressed = RefuseMeasureCompressed,
        .writeCompressed = RefuseWriteCompressed,
    };
}

}  // namespace orv::kernels
