// Processor variants of the 32-bit mapped row of the nearest-neighbour stretch.
#pragma once

#include "blit/kernels/stretch_row_tables.h"

namespace orv::kernels {

void StretchRowMapped32Sse2(uint8_t* dest, const uint8_t* src, const StretchRowContext* context);
void StretchRowMapped32Avx2(uint8_t* dest, const uint8_t* src, const StretchRowContext* context);

}  // namespace orv::kernels
