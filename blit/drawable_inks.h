// The one list of the inks the kernels draw, and the ink numbers a blit accepts.
#pragma once

#include <stdint.h>

#include "orvane/types.h"

namespace orv {

// The plain copy and the effects. Ink 7 has no effect, so nothing draws it; ink 13
// (INK_SHADER) is decoded into one of these before the kernels run (effect_decode.h).
inline constexpr int kDrawableInks[] = {INK_NONE, INK_SEMITRANSPARENT, INK_INVERT, INK_XOR, INK_AND,
                                        INK_OR,   INK_BLENDFILL,       INK_ANDNOT, INK_ADD, INK_MONO,
                                        INK_SUB,  INK_BLENDKEEP};

constexpr bool IsDrawableInk(uint32_t ink) {
    for (int drawable : kDrawableInks)
        if (ink == static_cast<uint32_t>(drawable)) return true;
    return false;
}

// What the ink bits of an effect word may hold: a drawable ink or the shader ink.
constexpr bool IsAcceptedInk(uint32_t ink) { return ink == INK_SHADER || IsDrawableInk(ink); }

}  // namespace orv
