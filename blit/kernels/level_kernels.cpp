/*
 * Turns a surface's processor flags into a level through KernelsFor and KernelsAt, then hands out
 * the matching entry of that level's constant kernel table.
 */
#include "blit/kernels/level_kernels.h"

namespace orv::kernels {

constinit const LevelKernels kScalarKernels = MakeScalarKernels();

const LevelKernels& KernelsAt(KernelLevel level) {
    // The order must follow KernelLevel, since the level itself is the index.
    static const LevelKernels* const kLevels[KERNEL_LEVEL_COUNT] = {&kScalarKernels, &kSse2Kernels, &kSsse3Kernels,
                                                                    &kAvx2Kernels};
    return *kLevels[level];
}

RowMoveFn RowMoverFor(uint32_t flags) { return KernelsFor(flags).moveRow; }

const TransparentRowKernels& TransparentRowsFor(int formatIndex, uint32_t flags) {
    return KernelsFor(flags).transparentRows[formatIndex];
}

CompressedRowFn CompressedKeyedRowFor(int formatIndex, uint32_t flags) {
    return KernelsFor(flags).compressedKeyedRows[formatIndex];
}

const InkEffectTable* InkEffects(int formatIndex, uint32_t flags) {
    // Unlike the other lookups, which need a valid index, this one answers an out-of-range format
    // with null.
    if (formatIndex < 0 || formatIndex >= ORV_FORMAT_COUNT) return nullptr;
    return &KernelsFor(flags).inks[formatIndex];
}

const ConvertRowFn* ConvertRowsFor(int sourceFormatIndex, uint32_t flags) {
    return KernelsFor(flags).convertRows[sourceFormatIndex];
}

}  // namespace orv::kernels
