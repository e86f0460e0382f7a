// How a window drawing through a display driver treats the sprites of one layer.
#pragma once

#include "orvane/sprites.h"

namespace orv::sprites {

enum class LayerTreatment {
    kDirect,     // drawn straight onto the work surface
    kHidden,     // not drawn at all
    kCollected,  // drawn into the layer surface, which then goes on with the layer's effect
};

// No record (beyond the layer count) or LAYER_FLAG_DIRECT draws directly; so does effect 0. An
// invisible effect (1 with parameter 128) or an opacity of 0 hides the layer; any other effect
// collects it. The opacity is the top byte of the parameter with EFFECT_ALPHAPARAM, or of the
// colour an effect object gives (GetRGBA) when the effect word has bits above 15.
LayerTreatment LayerTreatmentOf(const LayerRecord* layer);

}  // namespace orv::sprites
