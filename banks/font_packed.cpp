// The 50-byte packed form of a LOGFONT and its ANSI conversions.
#include <string.h>

#include "orvane/banks.h"

namespace {

// Leaves the face name to the caller, because its character type depends on the kind of LOGFONT.
template <typename LogFont>
void UnpackNumbers(LogFont* dst, const PackedFont* src) {
    // The five numbers are sign-extended from 16 bits.
    dst->lfHeight = src->height;
    dst->lfWidth = src->width;
    dst->lfEscapement = src->escapement;
    dst->lfOrientation = src->orientation;
    dst->lfWeight = src->weight;
    // From here on the fields are single bytes: five 16-bit numbers, eight bytes and a 32-byte
    // name make up the 50 bytes.
    dst->lfItalic = src->italic;
    dst->lfUnderline = src->underline;
    dst->lfStrikeOut = src->strikeOut;
    dst->lfCharSet = src->charSet;
    dst->lfOutPrecision = src->outPrecision;
    dst->lfClipPrecision = src->clipPrecision;
    dst->lfQuality = src->quality;
    dst->lfPitchAndFamily = src->pitchAndFamily;
}

template <typename LogFont>
void PackNumbers(PackedFont* dst, const LogFont* src) {
    // Only the low 16 bits are kept. A height of -12 survives the round trip, while 40000 would
    // come back as -25536.
    dst->height = static_cast<int16_t>(src->lfHeight);
    dst->width = static_cast<int16_t>(src->lfWidth);
    dst->escapement = static_cast<int16_t>(src->lfEscapement);
    dst->orientation = static_cast<int16_t>(src->lfOrientation);
    dst->weight = static_cast<int16_t>(src->lfWeight);
    dst->italic = src->lfItalic;
    dst->underline = src->lfUnderline;
    dst->strikeOut = src->lfStrikeOut;
    dst->charSet = src->lfCharSet;
    dst->outPrecision = src->lfOutPrecision;
    dst->clipPrecision = src->lfClipPrecision;
    dst->quality = src->lfQuality;
    dst->pitchAndFamily = src->lfPitchAndFamily;
}

// A 32-byte name field: at most 31 characters, always terminated, so that GDI stops inside it.
void CopyFaceName(char* dst, const char* src) {
    // Clearing first leaves no stray bytes behind a short name, so equal names give equal fields.
    // Source and destination must not overlap, or the name would be wiped before the copy.
    memset(dst, 0, 32);
    // "Arial" copies 5 bytes and leaves 27 zeros; an unterminated source stops at 31, so the last
    // byte stays zero.
    memcpy(dst, src, strnlen(src, 31));
}

}  // namespace

extern "C" void ORVANE_CDECL PackedFontToLogFontA(LOGFONTA* dst, const PackedFont* src) {
    if (!dst || !src) return;
    UnpackNumbers(dst, src);
    CopyFaceName(dst->lfFaceName, src->faceName);
}

extern "C" void ORVANE_CDECL LogFontAToPackedFont(PackedFont* dst, const LOGFONTA* src) {
    if (!dst || !src) return;
    PackNumbers(dst, src);
    CopyFaceName(dst->faceName, src->lfFaceName);
}
