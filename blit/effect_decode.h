// Decoding of the effect word and parameter into the ink and parameter the kernels receive.
// Stretch and rotation decode the same way.
#pragma once

#include <stdint.h>

namespace orv {

enum class InkDecision {
    kDraw,           // run the kernels with the decoded ink and parameter
    kNothingToDraw,  // fully transparent: the operation succeeds without touching anything
    kRefused,        // no such ink (14 and above) or one without an effect (7): see drawable_inks.h
};

struct DecodedInk {
    int ink;
    uint32_t param;
};

// The semi-transparency coefficient the kernels are defined for.
constexpr uint32_t kMaxCoefficient = 128;

InkDecision DecodeInk(uint32_t effect, uint32_t param, DecodedInk* out);

}  // namespace orv
