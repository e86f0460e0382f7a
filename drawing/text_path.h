// How a text request is drawn: straight onto the context, composed through a temporary with an
// ink effect, not at all (fully transparent), or refused.
#pragma once

#include <stdint.h>

namespace orv {

enum class TextRoute { kDirect, kComposed, kInvisible, kRefused };

struct TextPath {
    TextRoute route;
    int ink;         // for kComposed: the effect of the final blit
    uint32_t param;  // and its parameter
};

// From the caller's effect word, parameter and blit flags.
TextPath ChooseTextPath(uint32_t effect, uint32_t param, uint32_t flags);

}  // namespace orv
