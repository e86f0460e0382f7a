/*
 * Turns an effect word and its parameter into the ink and parameter that the drawing kernels run
 * with. The ink bits choose a case, which may replace the ink by a simpler one, limit its
 * coefficient or end the operation early. The result in the out structure is meant for use only
 * with kDraw.
 */
#include "blit/effect_decode.h"

#include "blit/drawable_inks.h"

#include "orvane/effects.h"
#include "orvane/types.h"

namespace orv {

namespace {

// An opacity 1-254 as a semi-transparency coefficient (0 opaque, 127 nearly invisible).
inline uint32_t CoefficientOfOpacity(uint32_t opacity) { return (255 - opacity) >> 1; }

// Inks 6 and 12 carry their coefficient in the top byte, beside a colour.
inline uint32_t ClampTopByteCoefficient(uint32_t param) {
    // 0xC0123456 becomes 0x80123456: the colour bits survive.
    return (param >> 24) > kMaxCoefficient ? (kMaxCoefficient << 24) | (param & 0xFFFFFFu) : param;
}

}  // namespace

InkDecision DecodeInk(uint32_t effect, uint32_t param, DecodedInk* out) {
    const int ink = static_cast<int>(effect & EFFECT_INK_MASK);
    // Refused before the first write, so the caller's structure stays untouched.
    if (!IsAcceptedInk(static_cast<uint32_t>(ink))) return InkDecision::kRefused;
    *out = DecodedInk{ink, param};
    switch (ink) {
        case INK_NONE:
            if (effect & EFFECT_ALPHAPARAM) {
                // Opacity 128 becomes (255 - 128) >> 1 = 63; 254 and 255 both become 0 and keep
                // the semi-transparent ink.
                uint32_t opacity = param >> 24;
                if (opacity == 0) return InkDecision::kNothingToDraw;
                *out = DecodedInk{INK_SEMITRANSPARENT, CoefficientOfOpacity(opacity)};
            }
            break;
        case INK_SEMITRANSPARENT: {
            uint32_t k = param > kMaxCoefficient ? kMaxCoefficient : param;
            // The clamp comes first, so 200 counts as 128 and draws nothing, while 0 becomes the
            // plain copy.
            if (k == kMaxCoefficient) return InkDecision::kNothingToDraw;
            *out = k == 0 ? DecodedInk{INK_NONE, 0} : DecodedInk{INK_SEMITRANSPARENT, k};
            break;
        }
        case INK_SHADER: {
            auto* object = reinterpret_cast<CEffectEx*>(static_cast<uintptr_t>(param));
            if (!object) {
                *out = DecodedInk{INK_NONE, 0};
                break;
            }
            uint32_t opacity = object->GetRGBA() >> 24;
            if (opacity == 0) return InkDecision::kNothingToDraw;
            *out = opacity == 255 ? DecodedInk{INK_NONE, 0}
                                  : DecodedInk{INK_SEMITRANSPARENT, CoefficientOfOpacity(opacity)};
            break;
        }
        case INK_BLENDFILL:
        case INK_BLENDKEEP:
            out->param = ClampTopByteCoefficient(param);
            break;
        default:
            break;
    }
    return InkDecision::kDraw;
}

}  // namespace orv
