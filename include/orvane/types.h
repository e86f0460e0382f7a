// Types and constants shared by every subsystem of the library.
//
// Colours: OrvColour holds red in bits 0-7, green 8-15, blue 16-23 (ORV_RGB, ORV_RED ...).
// Status words: surfaces keep SURFACE_ERR_* in cSurfaceObject::status, streams return STREAM_*,
// filter contexts FILTER_*. Most other calls return 1 or 0.
//
// Inks: the effect word of the blits, stretches, shapes and text holds an ink (INK_*) and the
// parameter its argument. Watch out: INK_SEMITRANSPARENT's parameter is the transparency, 0
// (opaque) to 128 (invisible), not an opacity; for an opacity 0..255 give INK_NONE |
// EFFECT_ALPHAPARAM with the opacity in the parameter's top byte.
//
// Example:
//   picture.Blit(&canvas, x, y, BLIT_TRANSPARENT, INK_SEMITRANSPARENT, 32, 0);   // 1/4 transparent
//   picture.Blit(&canvas, x, y, BLIT_TRANSPARENT, INK_NONE | EFFECT_ALPHAPARAM, 192u << 24, 0);
#pragma once

#include "orvane/config.h"

// A colour value: red in bits 0-7, green 8-15, blue 16-23. 0x01000000 + index names a palette
// index; as a transparent colour, 0 means none.
typedef uint32_t OrvColour;

#define ORV_RGB(r, g, b) \
    ((OrvColour)(((uint32_t)(uint8_t)(r)) | ((uint32_t)(uint8_t)(g) << 8) | ((uint32_t)(uint8_t)(b) << 16)))
#define ORV_RED(c) ((uint8_t)((c) & 0xFF))
#define ORV_GREEN(c) ((uint8_t)(((c) >> 8) & 0xFF))
#define ORV_BLUE(c) ((uint8_t)(((c) >> 16) & 0xFF))
#define ORV_PALETTE_INDEX_FLAG 0x01000000u
#define ORV_PALETTE_INDEX(i) (ORV_PALETTE_INDEX_FLAG | ((uint32_t)(i) & 0xFF))

// Pixel format indices (the routine table of a depth).
enum {
    ORV_FORMAT_8 = 0,
    ORV_FORMAT_15 = 1,
    ORV_FORMAT_16 = 2,
    ORV_FORMAT_24 = 3,
    ORV_FORMAT_32 = 4,
    ORV_FORMAT_COUNT = 5
};

// Format codes of bank items and of an application's mode word (its low four bits). Where a
// call takes a code, ORV_CODE_DEFAULT asks for the application's (or the image's) own.
enum OrvFormatCode {
    ORV_CODE_DEFAULT = 0,
    ORV_CODE_1BIT = 1,
    ORV_CODE_4BIT_PACKED = 2,
    ORV_CODE_8BIT = 3,
    ORV_CODE_24BIT = 4,
    ORV_CODE_4BIT_PLANAR = 5,
    ORV_CODE_15BIT = 6,
    ORV_CODE_16BIT = 7,
    ORV_CODE_32BIT = 8
};

// Surface status words.
#define SURFACE_OK 0u
#define SURFACE_ERR_NOMEM 0x40000000u
#define SURFACE_ERR_NEEDS_PALETTE 0x40010000u
#define SURFACE_ERR_NO_DC 0x40010002u

// Stream status codes, passed through by the surface file operations and the compression services.
#define STREAM_OK 0u
#define STREAM_ERR_NOMEM 0x40000000u
#define STREAM_ERR_READ 0x40000001u
#define STREAM_ERR_EOF 0x40000002u
#define STREAM_ERR_WRITE 0x40000003u
#define STREAM_ERR_DISKFULL 0x40000004u
#define STREAM_ERR_OPEN 0x40000005u
#define STREAM_ERR_CREATE 0x40000006u
#define STREAM_ERR_FULL 0x40000007u
#define STREAM_ERR_FAILED 0x40000009u

// Filter status values.
enum {
    FILTER_OK = 0,
    FILTER_ERR_NOMEM = 1,
    FILTER_ERR_OPEN = 2,
    FILTER_ERR_CREATE = 3,
    FILTER_ERR_UNKNOWN_FORMAT = 5,
    FILTER_ERR_NO_STREAM = 7,
    FILTER_ERR_UNSUPPORTED = 8,
    FILTER_ERR_NOT_OPEN = 9,
    FILTER_ERR_DEPTH = 10,
    FILTER_ERR_BAD_DEPTH = 12,
    FILTER_ERR_SIZE = 13,
    FILTER_ERR_BAD_ARG = 14,
    FILTER_ERR_NO_FILTER = 15,
    FILTER_ERR_ALREADY_OPEN = 17
};

// Blit modes, flags and the effect word.
// BLIT_OPAQUE copies every pixel; BLIT_TRANSPARENT skips the source's transparent colour, or,
// when the source has an alpha plane, blends through it (0 skips, 255 copies).
enum { BLIT_OPAQUE = 0, BLIT_TRANSPARENT = 1 };
// Blit flag: after the copy, destination pixels just outside the outline of the source's opaque
// shape are blended with their covered neighbours (the whole source is placed where the block was).
#define BLIT_ANTIALIAS 1u
// Blit flag: an opaque blit also copies the source's alpha plane into the destination's.
#define BLIT_COPYALPHA 2u
// The ink number in the effect word (bits 0-11).
#define EFFECT_INK_MASK 0x0FFFu
// With INK_NONE: the parameter's top byte is an opacity, 0 (nothing drawn) to 255 (opaque).
#define EFFECT_ALPHAPARAM 0x1000u

// Ink effects (bits 0-11 of the effect word); 7 is not defined. Per channel, s the source and d
// the destination colour, p the blit's parameter:
enum {
    INK_NONE = 0,             // s
    INK_SEMITRANSPARENT = 1,  // (s * (128 - p) + d * p) / 128: p is the TRANSPARENCY, 0 opaque to 128 invisible
    INK_INVERT = 2,           // s with every bit inverted
    INK_XOR = 3,              // s XOR d on the stored pixel values
    INK_AND = 4,              // s AND d
    INK_OR = 5,               // s OR d
    INK_BLENDFILL = 6,        // semi-transparent with k = p >> 24 over colour p & 0xFFFFFF where d is empty
    INK_ANDNOT = 8,           // d AND NOT s
    INK_ADD = 9,              // d + s, saturating
    INK_MONO = 10,            // s in grey: (5 * red + 9 * green + 2 * blue) / 16 in each channel
    INK_SUB = 11,             // d - s, clamped at 0
    INK_BLENDKEEP = 12,       // semi-transparent with k = p >> 24, but d of colour p & 0xFFFFFF is kept
    INK_SHADER = 13,          // p is a CEffectEx* (orvane/effects.h); its opacity decides
    INK_COUNT = 14            // the number of ink slots
};
