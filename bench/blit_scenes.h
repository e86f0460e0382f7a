// The peers' images over the very same pixel memory as the benchmarks' pictures, so that both
// sides move the same bytes.
#pragma once

#include <SDL2/SDL.h>
#include <pixman.h>

#include "bench/bench_pictures.h"

namespace bench {

// An SDL surface over a picture's pixels.
inline SDL_Surface* SdlView(Picture& p, uint32_t format) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(p.Pixels(), p.Width(), p.Height(),
                                                        SDL_BITSPERPIXEL(format), p.Pitch(), format);
    if (!s) abort();
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    return s;
}

// The SDL value of the key colour in an SDL surface's format.
inline uint32_t SdlKey(SDL_Surface* s) { return SDL_MapRGB(s->format, 255, 0, 255); }

// A pixman image over a 32-bit picture's pixels (x8r8g8b8 is the same bytes as Orvane's
// 32-bit pixels) or over its alpha plane.
inline pixman_image_t* PixmanView(Picture& p) {
    return pixman_image_create_bits(PIXMAN_x8r8g8b8, p.Width(), p.Height(), reinterpret_cast<uint32_t*>(p.Pixels()),
                                    p.Pitch());
}
inline pixman_image_t* PixmanAlphaView(Picture& p) {
    return pixman_image_create_bits(PIXMAN_a8, p.Width(), p.Height(), reinterpret_cast<uint32_t*>(p.Alpha()),
                                    p.AlphaPitch());
}

}  // namespace bench
