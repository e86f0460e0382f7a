// cSurfaceObject: text, forwarded unchanged. The coordinates are those of the implementation's
// device context, which carries the surface origin where the implementation applies one.
#include "orvane/surface.h"

// No origin is subtracted here, unlike in cSurfaceObject::FillRect, which passes x and y through
// ToPixel. A caller mixing fills and text must allow for that difference.
int cSurfaceObject::TextOutA(const char* text, int length, int x, int y, UINT alignment, const RECT* clip,
                             OrvColour colour, HFONT font, int ignored, uint32_t effect, uint32_t param,
                             uint32_t flags) {
    return implementation->TextOutA(text, length, x, y, alignment, clip, colour, font, ignored, effect, param, flags);
}

// The length counts OrvChar16 units, not bytes.
int cSurfaceObject::TextOutW(const OrvChar16* text, int length, int x, int y, UINT alignment, const RECT* clip,
                             OrvColour colour, HFONT font, int ignored, uint32_t effect, uint32_t param,
                             uint32_t flags) {
    return implementation->TextOutW(text, length, x, y, alignment, clip, colour, font, ignored, effect, param, flags);
}

// The rectangle travels as the caller's own pointer, so with DT_CALCRECT in the format the
// measured size is written back into the caller's structure. The margins and tab length end up in
// the DRAWTEXTPARAMS that GDI lays the text out with.
int cSurfaceObject::DrawTextA(const char* text, int length, RECT* rectangle, UINT format, OrvColour colour, HFONT font,
                              int ignored, uint32_t effect, uint32_t param, uint32_t flags, int leftMargin,
                              int rightMargin, int tabLength) {
    return implementation->DrawTextA(text, length, rectangle, format, colour, font, ignored, effect, param, flags,
                                     leftMargin, rightMargin, tabLength);
}

// The rectangle is shared with the caller as in DrawTextA, so it must be writable when DT_CALCRECT
// is set.
int cSurfaceObject::DrawTextW(const OrvChar16* text, int length, RECT* rectangle, UINT format, OrvColour colour,
                              HFONT font, int ignored, uint32_t effect, uint32_t param, uint32_t flags, int leftMargin,
                              int rightMargin, int tabLength) {
    return implementation->DrawTextW(text, length, rectangle, format, colour, font, ignored, effect, param, flags,
                                     leftMargin, rightMargin, tabLength);
}
