/*
 * Sorts a text request by its ink into a route, and draws nothing itself. Requests that amount to
 * opaque text go through Plain, where nonzero blit flags force composition; partial opacities
 * become semi-transparency coefficients.
 */
#include "drawing/text_path.h"

#include "orvane/effects.h"
#include "orvane/types.h"

namespace orv {

namespace {

// An opacity in the top byte as the semi-transparency coefficient of ink 1.
uint32_t CoefficientOfTopByte(uint32_t value) { return (value >> 25) ^ 0x7F; }

// Plain text: onto the context, unless blit flags ask for the composition.
TextPath Plain(uint32_t flags) {
    return flags == 0 ? TextPath{TextRoute::kDirect, INK_NONE, 0} : TextPath{TextRoute::kComposed, INK_NONE, 0};
}

}  // namespace

TextPath ChooseTextPath(uint32_t effect, uint32_t param, uint32_t flags) {
    const int ink = static_cast<int>(effect & EFFECT_INK_MASK);
    switch (ink) {
        case INK_NONE:
            if (!(effect & EFFECT_ALPHAPARAM)) return Plain(flags);
            // A zero top byte draws nothing. Otherwise opacity is halved and inverted: 0x80 gives
            // 64 ^ 0x7F = 63, and 0xFF gives 0, which is still composed.
            if (param < 0x1000000u) return {TextRoute::kInvisible, 0, 0};
            return {TextRoute::kComposed, INK_SEMITRANSPARENT, CoefficientOfTopByte(param)};
        case INK_SEMITRANSPARENT:
            if (param == 0) return Plain(flags);
            if (param == 128) return {TextRoute::kInvisible, 0, 0};
            return {TextRoute::kComposed, INK_SEMITRANSPARENT, param};
        case INK_SHADER: {
            // Here param carries an object's address, and null means plain text.
            auto* object = reinterpret_cast<CEffectEx*>(static_cast<uintptr_t>(param));
            if (!object) return Plain(flags);
            const uint32_t c = object->GetRGBA();
            if (c < 0x1000000u) return {TextRoute::kInvisible, 0, 0};
            if (c < 0xFF000000u) return {TextRoute::kComposed, INK_SEMITRANSPARENT, CoefficientOfTopByte(c)};
            return Plain(flags);
        }
        default:
            // Inks numbered above INK_SHADER are refused; the remaining ones keep their parameter
            // unchanged.
            if (ink > INK_SHADER) return {TextRoute::kRefused, 0, 0};
            return {TextRoute::kComposed, ink, param};
    }
}

}  // namespace orv
