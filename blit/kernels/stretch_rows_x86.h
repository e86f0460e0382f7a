// The vector forms of the 32-bit row of the nearest-neighbour stretch: the SSE2 level's, and the
// SSSE3 level's (which AVX2 keeps).
#pragma once

#include "blit/kernels/stretch_row_tables.h"

namespace orv::kernels {

void StretchRowMapped32Sse2(uint8_t* dest, const uint8_t* src, const StretchRowContext* context);

// Four destination pixels at a time, shuffled out of one 16-byte load of the source row when
// their source pixels lie within four, out of two when they lie within eight, else gathered.
// The plan holds each group's first source pixel and shuffle masks.
size_t ShufflePlanBytes(int count);
void BuildShufflePlan(const int32_t* columns, int count, int srcCount, void* plan);
void StretchRowShuffled32Ssse3(uint8_t* dest, const uint8_t* src, const StretchRowContext* context);

}  // namespace orv::kernels
