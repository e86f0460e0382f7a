/*
 * Writes 32-bit stretch rows four pixels at a time, each pixel read from the source column that
 * the context's map gives. BuildShufflePlan turns the map into one ShuffleGroup per four columns,
 * and StretchRowShuffled32Ssse3 walks those groups in step with the map. The plan must therefore
 * be built from the same columns, count and source width as the rows it serves. Columns left over
 * after the last whole group are copied singly from the map.
 */
#include "blit/kernels/stretch_rows_x86.h"

#include <immintrin.h>
#include <string.h>

namespace orv::kernels {

namespace {

// Going through memcpy lets a row start at any address, with no alignment needed.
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
        const __m128i v =
            _mm_setr_epi32(static_cast<int>(Pixel(src, columns[k])), static_cast<int>(Pixel(src, columns[k + 1])),
                           static_cast<int>(Pixel(src, columns[k + 2])), static_cast<int>(Pixel(src, columns[k + 3])));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + static_cast<intptr_t>(k) * 4), v);
    }
    for (; k < n; ++k) {
        const uint32_t v = Pixel(src, columns[k]);
        memcpy(dest + static_cast<intptr_t>(k) * 4, &v, 4);
    }
}

namespace {

struct ShuffleGroup {
    int32_t base;   // first source pixel of the group
    int32_t loads;  // 1 or 2 loads from base; 0: gather the four
    uint8_t low[16], high[16];
};

}  // namespace

// Only whole groups take space: 10 columns need two groups, and the last two columns stay with the
// map.
size_t ShufflePlanBytes(int count) { return static_cast<size_t>(count / 4) * sizeof(ShuffleGroup); }

void BuildShufflePlan(const int32_t* columns, int count, int srcCount, void* plan) {
    auto* group = static_cast<ShuffleGroup*>(plan);
    for (int k = 0; k + 4 <= count; k += 4, ++group) {
        const int32_t base = columns[k];
        int32_t span = 0;
        for (int i = 1; i < 4; ++i) span = columns[k + i] - base > span ? columns[k + i] - base : span;
        // The loads stay inside the source row.
        const bool monotone = columns[k + 1] >= base && columns[k + 2] >= base && columns[k + 3] >= base;
        group->base = base;
        // A load reads four whole pixels, so the row must hold base + 4 or base + 8 of them, even
        // if fewer are used. Columns 10, 12, 14, 16 span 6 and take two loads when srcCount is at
        // least 18; with 17 they are gathered. The order after the first column is free, but one
        // left of it forces the gather.
        group->loads = !monotone ? 0 : span < 4 && base + 4 <= srcCount ? 1 : span < 8 && base + 8 <= srcCount ? 2 : 0;
        for (int i = 0; i < 4; ++i) {
            const int o = columns[k + i] - base;
            for (int b = 0; b < 4; ++b) {
                // A mask byte of 0x80 makes the shuffle write zero, so each pixel comes from one
                // load and is zero in the other, and OR joins them. Offset 6 gives low 0x80 four
                // times and high 8 to 11.
                group->low[4 * i + b] = o >= 0 && o < 4 ? static_cast<uint8_t>(4 * o + b) : 0x80;
                group->high[4 * i + b] = o >= 4 && o < 8 ? static_cast<uint8_t>(4 * (o - 4) + b) : 0x80;
            }
        }
    }
}

// Aligned to a cache line: where the link happened to place this loop moved the 2x enlargement's
// time by 5% between builds that did not change it.
__attribute__((target("ssse3"), aligned(64))) void StretchRowShuffled32Ssse3(uint8_t* dest, const uint8_t* src,
                                                                             const StretchRowContext* c) {
    if (!c->plan) return StretchRowMapped32Sse2(dest, src, c);
    const int32_t* columns = c->columns;
    const auto* group = static_cast<const ShuffleGroup*>(c->plan);
    const int n = c->visibleCount;
    int k = 0;
    for (; k + 4 <= n; k += 4, ++group) {
        const uint8_t* at = src + static_cast<intptr_t>(group->base) * 4;
        __m128i v;
        if (group->loads == 1) {
            // With a span under 4 the high mask is all 0x80, so it is not read.
            v = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(group->low)));
        } else if (group->loads == 2) {
            v = _mm_or_si128(_mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)),
                                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(group->low))),
                             _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16)),
                                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(group->high))));
        } else {
            v = _mm_setr_epi32(static_cast<int>(Pixel(src, columns[k])), static_cast<int>(Pixel(src, columns[k + 1])),
                               static_cast<int>(Pixel(src, columns[k + 2])),
                               static_cast<int>(Pixel(src, columns[k + 3])));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + static_cast<intptr_t>(k) * 4), v);
    }
    for (; k < n; ++k) {
        const uint32_t v = Pixel(src, columns[k]);
        memcpy(dest + static_cast<intptr_t>(k) * 4, &v, 4);
    }
}

}  // namespace orv::kernels
