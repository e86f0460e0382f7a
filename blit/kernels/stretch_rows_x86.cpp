#include "blit/kernels/stretch_rows_x86.h"

#include <immintrin.h>
#include <string.h>

namespace orv::kernels {

namespace {

inline uint32_t Pixel(const uint8_t* src, int32_t column) {
    uint32_t v;
    memcpy(&v, src + static_cast<intptr_t>(column) * 4, 4);
    return v;
}

}  // namespace

// Four pixels gathered into one register, one store.
void StretchRowMapped32Sse2(uint8_t* dest, const uint8_t* src, const StretchRowContext* c) {
    const int32_t* columns = c->columns;
    const int n = c->visibleCount;
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m128i v = _mm_setr_epi32(static_cast<int>(Pixel(src, columns[k])),
                                         static_cast<int>(Pixel(src, columns[k + 1])),
                                         static_cast<int>(Pixel(src, columns[k + 2])),
                                         static_cast<int>(Pixel(src, columns[k + 3])));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + static_cast<intptr_t>(k) * 4), v);
    }
    for (; k < n; ++k) {
        const uint32_t v = Pixel(src, columns[k]);
        memcpy(dest + static_cast<intptr_t>(k) * 4, &v, 4);
    }
}

// Eight pixels per hardware gather.
__attribute__((target("avx2"))) void StretchRowMapped32Avx2(uint8_t* dest, const uint8_t* src,
                                                            const StretchRowContext* c) {
    const int32_t* columns = c->columns;
    const int n = c->visibleCount;
    const int* base = reinterpret_cast<const int*>(src);
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + k));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + static_cast<intptr_t>(k) * 4),
                            _mm256_i32gather_epi32(base, index, 4));
    }
    for (; k < n; ++k) {
        const uint32_t v = Pixel(src, columns[k]);
        memcpy(dest + static_cast<intptr_t>(k) * 4, &v, 4);
    }
}

}  // namespace orv::kernels
