// The layer table of a window and what each layer's effect makes of its sprites.
#include "sprites/sprite_layers.h"

#include <stdlib.h>

#include "orvane/effects.h"
#include "orvane/window.h"

namespace orv::sprites {

LayerTreatment LayerTreatmentOf(const LayerRecord* layer) {
    if (!layer || (layer->flags & LAYER_FLAG_DIRECT)) return LayerTreatment::kDirect;
    if (layer->effect > 0xFFFFu) {
        // The parameter is an effect object; its colour's top byte is the layer's opacity.
        auto* effect = reinterpret_cast<CEffectEx*>(static_cast<uintptr_t>(layer->parameter));
        if (!effect) return LayerTreatment::kDirect;
        return (effect->GetRGBA() >> 24) == 0 ? LayerTreatment::kHidden : LayerTreatment::kCollected;
    }
    if (layer->effect == 0) return LayerTreatment::kDirect;
    if (layer->effect == INK_SEMITRANSPARENT && layer->parameter == 128) return LayerTreatment::kHidden;
    if (layer->effect & EFFECT_ALPHAPARAM)
        return (layer->parameter >> 24) == 0 ? LayerTreatment::kHidden : LayerTreatment::kCollected;
    return LayerTreatment::kCollected;
}

}  // namespace orv::sprites

extern "C" int ORVANE_CDECL SetLayerCount(WindowContext* window, int count) {
    if (!window) return 0;
    free(window->layers);
    window->layers = nullptr;
    window->layerCount = 0;
    if (count <= 0) return count == 0;
    auto* table = static_cast<LayerRecord*>(calloc(static_cast<size_t>(count), sizeof(LayerRecord)));
    if (!table) return 0;
    for (int i = 0; i < count; ++i) table[i].factors[0] = table[i].factors[1] = table[i].factors[2] = 1.0f;
    window->layers = table;
    window->layerCount = count;
    return 1;
}

extern "C" LayerRecord* ORVANE_CDECL GetLayer(WindowContext* window, int index) {
    if (!window || !window->layers || index < 0 || index >= window->layerCount) return nullptr;
    return static_cast<LayerRecord*>(window->layers) + index;
}

extern "C" void ORVANE_CDECL SetLayerEffect(WindowContext* window, int index, uint32_t effect, uint32_t parameter,
                                            uint32_t flags) {
    // A negative index would write in front of the table.
    LayerRecord* layer = GetLayer(window, index);
    if (!layer) return;
    layer->effect = effect;
    layer->parameter = parameter;
    layer->flags = flags;
}
