/*
 * Supplies palette lookups; the fallback table is static, so its pointer stays valid.
 */
#include "blit/kernels/colour_space.h"

namespace orv::kernels {

const PALETTEENTRY* EntriesOf(const PaletteObject* palette) {
    static const PALETTEENTRY kBlack[256] = {};
    return palette ? palette->entries : kBlack;
}

}  // namespace orv::kernels
