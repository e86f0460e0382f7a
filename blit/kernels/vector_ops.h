// The vector operations the row kernels are written with, one struct per processor level:
// Sse2Ops (128 bits, the build's baseline), Ssse3Ops (adds byte shuffles and the byte
// multiply-add) and Avx2Ops (256 bits). The row kernels are templates over these; each level's
// unit (level_kernels_sse2.cpp, _ssse3.cpp, _avx2.cpp, and rotate_sse2.cpp, _avx2.cpp for the
// rotation lanes) compiles them with its own target attribute.
//
// 256-bit operations work within each 128-bit half, like the 128-bit ones on each half: a widen
// followed by the matching pack gives the lanes back in order at every width.
#pragma once

#include <immintrin.h>
#include <stdint.h>
#include <string.h>

#define ORV_TARGET_SSSE3 __attribute__((target("ssse3")))
#define ORV_TARGET_AVX2 __attribute__((target("avx2")))
#define ORV_OP static inline __attribute__((always_inline))

namespace orv::kernels {

inline uint32_t LoadU32(const void* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}
inline uint64_t LoadU64(const void* p) {
    uint64_t v;
    memcpy(&v, p, 8);
    return v;
}

struct Sse2Ops {
    using V = __m128i;
    static constexpr int kBytes = 16;
    static constexpr bool kByteMultiply = false;   // MultiplyAddBytes exists
    static constexpr uint32_t kAllMask = 0xFFFFu;  // Mask of an all-true comparison
    // The 24-bit pixels that must exist after the kBytes / 4 that Load24 reads, so that its loads
    // stay inside the row.
    static constexpr int k24Slack = 1;

    ORV_OP V Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
    ORV_OP void Store(void* p, V v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
    ORV_OP void StoreAligned(void* p, V v) { _mm_store_si128(static_cast<__m128i*>(p), v); }
    ORV_OP V Zero() { return _mm_setzero_si128(); }
    ORV_OP V Set32(uint32_t x) { return _mm_set1_epi32(static_cast<int>(x)); }
    ORV_OP V Set16(uint32_t x) { return _mm_set1_epi16(static_cast<short>(x)); }
    ORV_OP V Set8(uint32_t x) { return _mm_set1_epi8(static_cast<char>(x)); }

    ORV_OP V And(V a, V b) { return _mm_and_si128(a, b); }
    ORV_OP V Or(V a, V b) { return _mm_or_si128(a, b); }
    ORV_OP V AndNot(V a, V b) { return _mm_andnot_si128(a, b); }  // ~a & b
    ORV_OP V Xor(V a, V b) { return _mm_xor_si128(a, b); }
    ORV_OP V Eq8(V a, V b) { return _mm_cmpeq_epi8(a, b); }
    ORV_OP V Eq16(V a, V b) { return _mm_cmpeq_epi16(a, b); }
    ORV_OP V Eq32(V a, V b) { return _mm_cmpeq_epi32(a, b); }
    ORV_OP uint32_t Mask(V m) { return static_cast<uint32_t>(_mm_movemask_epi8(m)); }
    // m ? a : b, bytewise, for comparison results m.
    ORV_OP V Select(V m, V a, V b) { return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b)); }

    ORV_OP V Add16(V a, V b) { return _mm_add_epi16(a, b); }
    ORV_OP V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
    ORV_OP V Mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
    ORV_OP V Min16(V a, V b) { return _mm_min_epi16(a, b); }  // signed
    ORV_OP V Max16(V a, V b) { return _mm_max_epi16(a, b); }  // signed
    ORV_OP V AddSaturate8(V a, V b) { return _mm_adds_epu8(a, b); }
    ORV_OP V SubSaturate8(V a, V b) { return _mm_subs_epu8(a, b); }  // max(a - b, 0) per byte
    template <int N>
    ORV_OP V Right16(V v) {
        return _mm_srli_epi16(v, N);
    }
    template <int N>
    ORV_OP V Left16(V v) {
        return _mm_slli_epi16(v, N);
    }
    template <int N>
    ORV_OP V Right32(V v) {
        return _mm_srli_epi32(v, N);
    }
    template <int N>
    ORV_OP V Left32(V v) {
        return _mm_slli_epi32(v, N);
    }

    // Bytes to 16-bit lanes and back: the low and high eight bytes of each 128-bit half.
    ORV_OP V WidenLow8(V v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
    ORV_OP V WidenHigh8(V v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
    ORV_OP V Pack16(V low, V high) { return _mm_packus_epi16(low, high); }
    // The bytes of a and b alternating (a first), as WidenLow8 and WidenHigh8 place them.
    ORV_OP V InterleaveLow8(V a, V b) { return _mm_unpacklo_epi8(a, b); }
    ORV_OP V InterleaveHigh8(V a, V b) { return _mm_unpackhi_epi8(a, b); }

    // A 32-bit lane's low 16 bits replicated into the four 16-bit lanes of its pixel, in the
    // layout of WidenLow8 (pixels 0, 1 of each half) and WidenHigh8 (pixels 2, 3).
    ORV_OP V SpreadLow32(V v) {
        const V pair = _mm_or_si128(v, _mm_slli_epi32(v, 16));
        return _mm_unpacklo_epi32(pair, pair);
    }
    ORV_OP V SpreadHigh32(V v) {
        const V pair = _mm_or_si128(v, _mm_slli_epi32(v, 16));
        return _mm_unpackhi_epi32(pair, pair);
    }

    // kBytes / 4 alpha bytes: as one word (all 0 or all 255 are told at once) and in 32-bit lanes.
    using AlphaWord = uint32_t;
    static constexpr AlphaWord kAlphaOpaque = 0xFFFFFFFFu;
    ORV_OP AlphaWord LoadAlphaWord(const uint8_t* a) { return LoadU32(a); }
    ORV_OP V AlphaLanes(const uint8_t* a) {
        const V bytes = _mm_cvtsi32_si128(static_cast<int>(LoadU32(a)));
        const V words = _mm_unpacklo_epi8(bytes, _mm_setzero_si128());
        return _mm_unpacklo_epi16(words, _mm_setzero_si128());
    }
    // kBytes / 2 alpha bytes in 16-bit lanes, the order of kBytes / 2 16-bit pixels.
    ORV_OP V AlphaLanes16(const uint8_t* a) {
        return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)), _mm_setzero_si128());
    }
    // kBytes / 4 16-bit pixels into 32-bit lanes.
    ORV_OP V Load16As32(const uint8_t* p) {
        return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
    }

    // Table lookups of palette pixels: the 4-byte entries of a table at kBytes / 4 byte indices,
    // and the bytes of a 4-byte aligned table at the indices in 32-bit lanes, into 32-bit lanes.
    // The low byte of each 32-bit lane stored as kBytes / 4 bytes.
    ORV_OP V LookUp32(const void* table, const uint8_t* indices) {
        const uint8_t* t = static_cast<const uint8_t*>(table);
        return _mm_setr_epi32(static_cast<int>(LoadU32(t + 4 * indices[0])), static_cast<int>(LoadU32(t + 4 * indices[1])),
                              static_cast<int>(LoadU32(t + 4 * indices[2])), static_cast<int>(LoadU32(t + 4 * indices[3])));
    }
    // Four looked-up bytes as one word, widened in registers: the word written to memory and read
    // back as a vector would wait for the store.
    ORV_OP uint32_t FourBytes(const uint8_t* table, const uint32_t* at) {
        return table[at[0]] | (table[at[1]] << 8) | (table[at[2]] << 16) | (uint32_t{table[at[3]]} << 24);
    }
    ORV_OP V LookUpBytes(const uint8_t* table, V indices) {
        alignas(16) uint32_t at[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(at), indices);
        const V bytes = _mm_cvtsi32_si128(static_cast<int>(FourBytes(table, at)));
        return _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, _mm_setzero_si128()), _mm_setzero_si128());
    }
    ORV_OP void StoreLowBytes(uint8_t* p, V v) {
        const V words = _mm_packs_epi32(_mm_and_si128(v, _mm_set1_epi32(0xFF)), _mm_setzero_si128());
        const uint32_t bytes = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
        memcpy(p, &bytes, 4);
    }

    // kBytes / 4 pixels of 3 bytes into 32-bit lanes (0x00RRGGBB). Reads one byte past them.
    ORV_OP V Load24(const uint8_t* p) {
        const V v = _mm_setr_epi32(static_cast<int>(LoadU32(p)), static_cast<int>(LoadU32(p + 3)),
                                   static_cast<int>(LoadU32(p + 6)), static_cast<int>(LoadU32(p + 9)));
        return _mm_and_si128(v, _mm_set1_epi32(0xFFFFFF));
    }
    // The low 16 bits of each 32-bit lane, in the low kBytes / 2 bytes of a 128-bit vector, and
    // stored as kBytes / 2 bytes.
    ORV_OP __m128i Narrow32To16(V v) {
        const V signExtended = _mm_srai_epi32(_mm_slli_epi32(v, 16), 16);
        return _mm_packs_epi32(signExtended, signExtended);
    }
    ORV_OP void Store32As16(uint8_t* p, V v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), Narrow32To16(v)); }
    // The low three bytes of each 32-bit lane as kBytes / 4 24-bit pixels: exactly those bytes.
    ORV_OP void Store24(uint8_t* p, V v) {
        alignas(16) uint32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
        const uint32_t words[3] = {(lanes[0] & 0xFFFFFFu) | (lanes[1] << 24),
                                   ((lanes[1] >> 8) & 0xFFFFu) | (lanes[2] << 16),
                                   ((lanes[2] >> 16) & 0xFFu) | (lanes[3] << 8)};
        memcpy(p, words, 12);
    }

    // Lanes whose 32-bit value v satisfies 0 <= v < limit, compared unsigned (INT_MIN fails).
    ORV_OP V Below32(V v, int limit) {
        return _mm_cmpgt_epi32(_mm_set1_epi32(limit ^ INT32_MIN), _mm_xor_si128(v, _mm_set1_epi32(INT32_MIN)));
    }

    // kBytes / 4 single-precision floats.
    using F = __m128;
    ORV_OP F LoadFloats(const float* p) { return _mm_load_ps(p); }  // aligned to kBytes
    ORV_OP F SetFloat(float x) { return _mm_set1_ps(x); }
    ORV_OP F AddFloats(F a, F b) { return _mm_add_ps(a, b); }
    // Rounded as the processor rounds (to even by default); INT_MIN for what does not fit.
    ORV_OP V RoundToInt32(F v) { return _mm_cvtps_epi32(v); }
};

struct Ssse3Ops : Sse2Ops {
    static constexpr bool kByteMultiply = true;
    static constexpr int k24Slack = 2;  // one 16-byte load covers 5 1/3 pixels

    // Unsigned bytes of a times signed bytes of b, adjacent products added (saturating) into
    // 16-bit lanes.
    ORV_TARGET_SSSE3 ORV_OP V MultiplyAddBytes(V a, V b) { return _mm_maddubs_epi16(a, b); }
    ORV_TARGET_SSSE3 ORV_OP V Load24(const uint8_t* p) {
        const V order = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
        return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), order);
    }
    ORV_TARGET_SSSE3 ORV_OP __m128i Narrow32To16(V v) {
        return _mm_shuffle_epi8(v, _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1));
    }
    ORV_TARGET_SSSE3 ORV_OP void Store32As16(uint8_t* p, V v) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), Narrow32To16(v));
    }
    ORV_TARGET_SSSE3 ORV_OP void Store24(uint8_t* p, V v) {
        const V packed = _mm_shuffle_epi8(v, _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), packed);
        const uint32_t last = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(packed, 8)));
        memcpy(p + 8, &last, 4);
    }
};

struct Avx2Ops {
    using V = __m256i;
    static constexpr int kBytes = 32;
    static constexpr bool kByteMultiply = true;
    static constexpr uint32_t kAllMask = 0xFFFFFFFFu;
    static constexpr int k24Slack = 2;  // two 16-byte loads, the second at byte 12

    ORV_TARGET_AVX2 ORV_OP V Load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
    ORV_TARGET_AVX2 ORV_OP void Store(void* p, V v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
    ORV_TARGET_AVX2 ORV_OP void StoreAligned(void* p, V v) { _mm256_store_si256(static_cast<__m256i*>(p), v); }
    ORV_TARGET_AVX2 ORV_OP V Zero() { return _mm256_setzero_si256(); }
    ORV_TARGET_AVX2 ORV_OP V Set32(uint32_t x) { return _mm256_set1_epi32(static_cast<int>(x)); }
    ORV_TARGET_AVX2 ORV_OP V Set16(uint32_t x) { return _mm256_set1_epi16(static_cast<short>(x)); }
    ORV_TARGET_AVX2 ORV_OP V Set8(uint32_t x) { return _mm256_set1_epi8(static_cast<char>(x)); }

    ORV_TARGET_AVX2 ORV_OP V And(V a, V b) { return _mm256_and_si256(a, b); }
    ORV_TARGET_AVX2 ORV_OP V Or(V a, V b) { return _mm256_or_si256(a, b); }
    ORV_TARGET_AVX2 ORV_OP V AndNot(V a, V b) { return _mm256_andnot_si256(a, b); }
    ORV_TARGET_AVX2 ORV_OP V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
    ORV_TARGET_AVX2 ORV_OP V Eq8(V a, V b) { return _mm256_cmpeq_epi8(a, b); }
    ORV_TARGET_AVX2 ORV_OP V Eq16(V a, V b) { return _mm256_cmpeq_epi16(a, b); }
    ORV_TARGET_AVX2 ORV_OP V Eq32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
    ORV_TARGET_AVX2 ORV_OP uint32_t Mask(V m) { return static_cast<uint32_t>(_mm256_movemask_epi8(m)); }
    ORV_TARGET_AVX2 ORV_OP V Select(V m, V a, V b) { return _mm256_blendv_epi8(b, a, m); }

    ORV_TARGET_AVX2 ORV_OP V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
    ORV_TARGET_AVX2 ORV_OP V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
    ORV_TARGET_AVX2 ORV_OP V Mul16(V a, V b) { return _mm256_mullo_epi16(a, b); }
    ORV_TARGET_AVX2 ORV_OP V Min16(V a, V b) { return _mm256_min_epi16(a, b); }
    ORV_TARGET_AVX2 ORV_OP V Max16(V a, V b) { return _mm256_max_epi16(a, b); }
    ORV_TARGET_AVX2 ORV_OP V AddSaturate8(V a, V b) { return _mm256_adds_epu8(a, b); }
    ORV_TARGET_AVX2 ORV_OP V SubSaturate8(V a, V b) { return _mm256_subs_epu8(a, b); }
    template <int N>
    ORV_TARGET_AVX2 ORV_OP V Right16(V v) {
        return _mm256_srli_epi16(v, N);
    }
    template <int N>
    ORV_TARGET_AVX2 ORV_OP V Left16(V v) {
        return _mm256_slli_epi16(v, N);
    }
    template <int N>
    ORV_TARGET_AVX2 ORV_OP V Right32(V v) {
        return _mm256_srli_epi32(v, N);
    }
    template <int N>
    ORV_TARGET_AVX2 ORV_OP V Left32(V v) {
        return _mm256_slli_epi32(v, N);
    }

    ORV_TARGET_AVX2 ORV_OP V WidenLow8(V v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
    ORV_TARGET_AVX2 ORV_OP V WidenHigh8(V v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
    ORV_TARGET_AVX2 ORV_OP V Pack16(V low, V high) { return _mm256_packus_epi16(low, high); }
    ORV_TARGET_AVX2 ORV_OP V InterleaveLow8(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
    ORV_TARGET_AVX2 ORV_OP V InterleaveHigh8(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
    ORV_TARGET_AVX2 ORV_OP V MultiplyAddBytes(V a, V b) { return _mm256_maddubs_epi16(a, b); }

    ORV_TARGET_AVX2 ORV_OP V SpreadLow32(V v) {
        const V pair = _mm256_or_si256(v, _mm256_slli_epi32(v, 16));
        return _mm256_unpacklo_epi32(pair, pair);
    }
    ORV_TARGET_AVX2 ORV_OP V SpreadHigh32(V v) {
        const V pair = _mm256_or_si256(v, _mm256_slli_epi32(v, 16));
        return _mm256_unpackhi_epi32(pair, pair);
    }

    using AlphaWord = uint64_t;
    static constexpr AlphaWord kAlphaOpaque = ~uint64_t{0};
    ORV_TARGET_AVX2 ORV_OP AlphaWord LoadAlphaWord(const uint8_t* a) { return LoadU64(a); }
    ORV_TARGET_AVX2 ORV_OP V AlphaLanes(const uint8_t* a) {
        return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)));
    }
    ORV_TARGET_AVX2 ORV_OP V AlphaLanes16(const uint8_t* a) {
        return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)));
    }
    ORV_TARGET_AVX2 ORV_OP V Load16As32(const uint8_t* p) {
        return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }

    // Single loads: the hardware gather is slower than eight of them on the processors measured.
    ORV_TARGET_AVX2 ORV_OP V LookUp32(const void* table, const uint8_t* indices) {
        return _mm256_set_m128i(Sse2Ops::LookUp32(table, indices + 4), Sse2Ops::LookUp32(table, indices));
    }
    ORV_TARGET_AVX2 ORV_OP V LookUpBytes(const uint8_t* table, V indices) {
        alignas(32) uint32_t at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), indices);
        const __m128i low = _mm_cvtsi32_si128(static_cast<int>(Sse2Ops::FourBytes(table, at)));
        return _mm256_cvtepu8_epi32(_mm_insert_epi32(low, static_cast<int>(Sse2Ops::FourBytes(table, at + 4)), 1));
    }
    ORV_TARGET_AVX2 ORV_OP void StoreLowBytes(uint8_t* p, V v) {
        const V order = _mm256_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,  //
                                         0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
        const V packed = _mm256_shuffle_epi8(v, order);
        const uint32_t low = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm256_castsi256_si128(packed)));
        const uint32_t high = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm256_extracti128_si256(packed, 1)));
        memcpy(p, &low, 4);
        memcpy(p + 4, &high, 4);
    }

    // Eight 24-bit pixels: bytes 0-15 and 12-27, each half shuffled like the 128-bit Load24.
    ORV_TARGET_AVX2 ORV_OP V Load24(const uint8_t* p) {
        const V bytes =
            _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 12), reinterpret_cast<const __m128i*>(p));
        const V order = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1,  //
                                         0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
        return _mm256_shuffle_epi8(bytes, order);
    }
    ORV_TARGET_AVX2 ORV_OP __m128i Narrow32To16(V v) {
        const V order = _mm256_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1,  //
                                         0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
        return _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, order), 0x08));
    }
    ORV_TARGET_AVX2 ORV_OP void Store32As16(uint8_t* p, V v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), Narrow32To16(v));
    }
    // Lanes in the order Load24 reads them: each 128-bit half packed to 12 bytes.
    ORV_TARGET_AVX2 ORV_OP void Store24(uint8_t* p, V v) {
        const V order = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                                         0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
        const V packed = _mm256_shuffle_epi8(v, order);
        const __m128i low = _mm256_castsi256_si128(packed), high = _mm256_extracti128_si256(packed, 1);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), low);
        const uint32_t middle = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(low, 8)));
        memcpy(p + 8, &middle, 4);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p + 12), high);
        const uint32_t last = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(high, 8)));
        memcpy(p + 20, &last, 4);
    }

    ORV_TARGET_AVX2 ORV_OP V Below32(V v, int limit) {
        return _mm256_cmpgt_epi32(_mm256_set1_epi32(limit ^ INT32_MIN),
                                  _mm256_xor_si256(v, _mm256_set1_epi32(INT32_MIN)));
    }

    using F = __m256;
    ORV_TARGET_AVX2 ORV_OP F LoadFloats(const float* p) { return _mm256_load_ps(p); }
    ORV_TARGET_AVX2 ORV_OP F SetFloat(float x) { return _mm256_set1_ps(x); }
    ORV_TARGET_AVX2 ORV_OP F AddFloats(F a, F b) { return _mm256_add_ps(a, b); }
    ORV_TARGET_AVX2 ORV_OP V RoundToInt32(F v) { return _mm256_cvtps_epi32(v); }
};

}  // namespace orv::kernels
