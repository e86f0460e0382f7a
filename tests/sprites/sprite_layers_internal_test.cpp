// How a layer's effect decides what becomes of its sprites in driver mode: an effect object's
// opacity is the top byte of the colour its GetRGBA gives, and nothing else of the object is
// called (its third and fourth operations, Attach and GetHandle, are not colours).
#include <gtest/gtest.h>

#include "orvane/effects.h"
#include "sprites/sprite_layers.h"

namespace {

using orv::sprites::LayerTreatment;
using orv::sprites::LayerTreatmentOf;

class ProbeEffect : public CEffectEx {
public:
    uint32_t colour = 0xFFFFFFFFu;
    int colourReads = 0, others = 0;
    BOOL Attach(cSurfaceObject*) override { return ++others, 0; }
    int GetHandle() override { return ++others, 0x12345678; }
    uint32_t GetRGBA() override { return ++colourReads, colour; }
};

TEST(LayerTreatment, EffectsDecideHowALayerIsDrawn) {
    struct Case {
        uint32_t effect, parameter, flags;
        LayerTreatment want;
    } cases[] = {
        {0, 0, 0, LayerTreatment::kDirect},
        {INK_ADD, 0, LAYER_FLAG_DIRECT, LayerTreatment::kDirect},
        {INK_SEMITRANSPARENT, 128, 0, LayerTreatment::kHidden},
        {INK_SEMITRANSPARENT, 64, 0, LayerTreatment::kCollected},
        {EFFECT_ALPHAPARAM, 0x00FFFFFFu, 0, LayerTreatment::kHidden},
        {EFFECT_ALPHAPARAM, 0x01000000u, 0, LayerTreatment::kCollected},
        {INK_XOR, 0, 0, LayerTreatment::kCollected},
    };
    for (const Case& c : cases) {
        LayerRecord layer = {};
        layer.effect = c.effect;
        layer.parameter = c.parameter;
        layer.flags = c.flags;
        EXPECT_EQ(LayerTreatmentOf(&layer), c.want) << c.effect << "/" << c.parameter;
    }
    EXPECT_EQ(LayerTreatmentOf(nullptr), LayerTreatment::kDirect);
}

TEST(LayerTreatment, AnEffectObjectsOpacityComesFromGetRGBA) {
    struct Case {
        uint32_t colour;
        LayerTreatment want;
    } cases[] = {{0xFFFFFFFFu, LayerTreatment::kCollected},
                 {0x00FFFFFFu, LayerTreatment::kHidden},
                 {0x80000000u, LayerTreatment::kCollected}};
    for (const Case& c : cases) {
        ProbeEffect effect;
        effect.colour = c.colour;
        LayerRecord layer = {};
        layer.effect = 0x10000u | INK_SHADER;
        layer.parameter = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(static_cast<CEffectEx*>(&effect)));
        EXPECT_EQ(LayerTreatmentOf(&layer), c.want) << std::hex << c.colour;
        EXPECT_EQ(effect.colourReads, 1);
        EXPECT_EQ(effect.others, 0);
    }
}

}  // namespace
