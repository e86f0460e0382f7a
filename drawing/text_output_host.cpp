// The host build has no device contexts, and text is drawn only on one: nothing is drawn.
#include "orvane/surface.h"

int cSurfaceImplementation::TextOutW(const OrvChar16*, int, int, int, UINT, const RECT*, OrvColour, HFONT, int,
                                     uint32_t, uint32_t, uint32_t) {
    return 0;
}
int cSurfaceImplementation::TextOutA(const char*, int, int, int, UINT, const RECT*, OrvColour, HFONT, int, uint32_t,
                                     uint32_t, uint32_t) {
    return 0;
}
int cSurfaceImplementation::DrawTextW(const OrvChar16*, int, RECT*, UINT, OrvColour, HFONT, int, uint32_t, uint32_t,
                                      uint32_t, int, int, int) {
    return 0;
}
int cSurfaceImplementation::DrawTextA(const char*, int, RECT*, UINT, OrvColour, HFONT, int, uint32_t, uint32_t,
                                      uint32_t, int, int, int) {
    return 0;
}
