// Fonts through the wide-character layer: LOGFONT conversions and font creation.
#include <string.h>
#include <wchar.h>

#include "files/wide_layer.h"

namespace {

// Everything but the face name, which the two forms spell differently.
template <typename Dst, typename Src>
void CopyNumericFields(Dst& dst, const Src& src) {
    dst.lfHeight = src.lfHeight;
    dst.lfWidth = src.lfWidth;
    dst.lfEscapement = src.lfEscapement;
    dst.lfOrientation = src.lfOrientation;
    dst.lfWeight = src.lfWeight;
    dst.lfItalic = src.lfItalic;
    dst.lfUnderline = src.lfUnderline;
    dst.lfStrikeOut = src.lfStrikeOut;
    dst.lfCharSet = src.lfCharSet;
    dst.lfOutPrecision = src.lfOutPrecision;
    dst.lfClipPrecision = src.lfClipPrecision;
    dst.lfQuality = src.lfQuality;
    dst.lfPitchAndFamily = src.lfPitchAndFamily;
}

// Face names are read up to LF_FACESIZE - 1 characters and written with room for their NUL, so an
// unterminated source name gives a terminated one.
constexpr int kFaceChars = LF_FACESIZE - 1;

}  // namespace

extern "C" void ORVANE_CDECL LogFontAToW(LOGFONTW* dst, const LOGFONTA* src) {
    if (!dst || !src) return;
    CopyNumericFields(*dst, *src);
    memset(dst->lfFaceName, 0, sizeof(dst->lfFaceName));
    int bytes = static_cast<int>(strnlen(src->lfFaceName, kFaceChars));
    if (bytes > 0) MultiByteToWideChar(CP_ACP, 0, src->lfFaceName, bytes, dst->lfFaceName, kFaceChars);
}

extern "C" void ORVANE_CDECL LogFontWToA(LOGFONTA* dst, const LOGFONTW* src) {
    if (!dst || !src) return;
    CopyNumericFields(*dst, *src);
    memset(dst->lfFaceName, 0, sizeof(dst->lfFaceName));
    int units = static_cast<int>(wcsnlen(src->lfFaceName, kFaceChars));
    // A name too long for the ANSI field stays empty rather than cut inside a character.
    if (units > 0)
        WideCharToMultiByte(CP_ACP, 0, src->lfFaceName, units, dst->lfFaceName, kFaceChars, nullptr, nullptr);
}

extern "C" HFONT ORVANE_CDECL CreateFontIndirectU(const LOGFONTW* font) {
    if (!font) return nullptr;
    if (orv::wide::UseWideApi()) return CreateFontIndirectW(font);
    LOGFONTA ansi;
    LogFontWToA(&ansi, font);
    return CreateFontIndirectA(&ansi);
}
