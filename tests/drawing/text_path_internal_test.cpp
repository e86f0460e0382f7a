// How a text request is drawn, from its effect word, parameter and blit flags.
#include <gtest/gtest.h>

#include "orvane/effects.h"
#include "drawing/text_path.h"

namespace {

using orv::TextRoute;

// The coefficient runs against opacity: 0 is opaque and 128 invisible. The opacity is the
// parameter's top byte, so 128 gives (255 - 128) / 2 = 63, or 0x3F, and 1 gives 254 / 2 = 127, or
// 0x7F.
TEST(TextPath, EveryInkAndParameterTakesItsRoute) {
    struct Case {
        const char* what;
        uint32_t effect, param, flags;
        TextRoute route;
        int ink;
        uint32_t coefficient;
    } cases[] = {
        {"plain", 0, 0, 0, TextRoute::kDirect, 0, 0},
        {"plain with blit flags", 0, 0, BLIT_ANTIALIAS, TextRoute::kComposed, 0, 0},
        {"opacity 0", EFFECT_ALPHAPARAM, 0x00FFFFFF, 0, TextRoute::kInvisible, 0, 0},
        {"opacity 255", EFFECT_ALPHAPARAM, 0xFF000000, 0, TextRoute::kComposed, INK_SEMITRANSPARENT, 0},
        {"opacity 128", EFFECT_ALPHAPARAM, 0x80000000, 0, TextRoute::kComposed, INK_SEMITRANSPARENT, 0x3F},
        {"opacity 1", EFFECT_ALPHAPARAM, 0x01000000, 0, TextRoute::kComposed, INK_SEMITRANSPARENT, 0x7F},
        {"semi-transparent 0", INK_SEMITRANSPARENT, 0, 0, TextRoute::kDirect, 0, 0},
        {"semi-transparent 0 with flags", INK_SEMITRANSPARENT, 0, 2, TextRoute::kComposed, 0, 0},
        {"semi-transparent 128", INK_SEMITRANSPARENT, 128, 0, TextRoute::kInvisible, 0, 0},
        {"semi-transparent 40", INK_SEMITRANSPARENT, 40, 0, TextRoute::kComposed, INK_SEMITRANSPARENT, 40},
        {"invert", INK_INVERT, 5, 0, TextRoute::kComposed, INK_INVERT, 5},
        {"blend keep", INK_BLENDKEEP, 0x40123456, 0, TextRoute::kComposed, INK_BLENDKEEP, 0x40123456},
        {"no shader object", INK_SHADER, 0, 0, TextRoute::kDirect, 0, 0},
        {"ink 14", 14, 0, 0, TextRoute::kRefused, 0, 0},
        {"ink 0xFFF", 0xFFF, 0, 0, TextRoute::kRefused, 0, 0},
        {"bits above the ink and opacity flag", 0x2000, 0, 0, TextRoute::kDirect, 0, 0},
    };
    for (const Case& k : cases) {
        const orv::TextPath p = orv::ChooseTextPath(k.effect, k.param, k.flags);
        EXPECT_EQ(p.route, k.route) << k.what;
        // Ink and coefficient are compared for composed text only; in the other rows the two zeros
        // are fillers and promise nothing.
        if (k.route == TextRoute::kComposed) {
            EXPECT_EQ(p.ink, k.ink) << k.what;
            EXPECT_EQ(p.param, k.coefficient) << k.what;
        }
    }
}

// The opacity is read from the object at each call, so one effect with changing colours serves all
// three cases.
TEST(TextPath, ShaderObjectsGiveTheirOpacity) {
    CEffectEx* effect = CreateEffect();
    ASSERT_NE(effect, nullptr);
    // An effect parameter is a 32-bit word, so the shader object travels as its address narrowed
    // to that width.
    const uint32_t param = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(effect));
    effect->SetRGBA(0x00FFFFFF);
    EXPECT_EQ(orv::ChooseTextPath(INK_SHADER, param, 0).route, TextRoute::kInvisible);
    effect->SetRGBA(0x80FFFFFF);
    const orv::TextPath half = orv::ChooseTextPath(INK_SHADER, param, 0);
    EXPECT_EQ(half.route, TextRoute::kComposed);
    EXPECT_EQ(half.ink, INK_SEMITRANSPARENT);
    // The same halving as for a plain opacity of 128.
    EXPECT_EQ(half.param, 0x3Fu);
    effect->SetRGBA(0xFF000000);
    // Unlike opacity 255 given through EFFECT_ALPHAPARAM, which is composed with coefficient 0, an
    // opaque shader object takes the direct route.
    EXPECT_EQ(orv::ChooseTextPath(INK_SHADER, param, 0).route, TextRoute::kDirect) << "fully opaque";
    // The parameter holds the object's address, so the object may go only after the last choice
    // made with it.
    DeleteEffect(effect);
}

}  // namespace
