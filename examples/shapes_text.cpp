// Draws a filled rectangle, an ellipse, a polygon, a flood fill and a line of text on a DIB
// section, shows that a memory surface refuses the device-context shapes while the extended
// shapes work on it, writes the drawing to shapes.bmp and checks pixels.
#include <stdio.h>
#include <string.h>

#include "orvane.h"

namespace {

const OrvColour kWhite = ORV_RGB(255, 255, 255), kRed = ORV_RGB(220, 0, 0), kGreen = ORV_RGB(0, 160, 0),
                kBlue = ORV_RGB(0, 0, 200), kYellow = ORV_RGB(250, 220, 0), kBlack = ORV_RGB(0, 0, 0);
int failures = 0;

void Check(bool ok, const char* what) {
    if (!ok) {
        printf("wrong: %s\n", what);
        ++failures;
    }
}

OrvColour At(cSurfaceObject* s, int x, int y) {
    OrvColour c = 0;
    s->GetPixel(x, y, &c);
    return c;
}

}  // namespace

int main() {
    // What draws through GDI (DrawEllipse, DrawPolygon, thick lines, text, gradients) needs a
    // device context: a DIB section has one, a memory surface does not.
    cSurfaceObject* dibPrototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&dibPrototype, 32, SURFACE_TYPE_DIBSECTION, 0);
    cSurfaceObject page;
    if (!dibPrototype || !page.Create(120, 60, dibPrototype) || !page.FillColour(kWhite)) {
        printf("could not make the DIB section\n");
        return 1;
    }

    // Shapes take two corners (x1, y1) - (x2, y2), right and bottom exclusive as in GDI; the
    // Fill* calls take x, y, width, height.
    Check(page.DrawRect(4, 4, 24, 20, kRed, 2, kBlack, TRUE), "DrawRect");
    Check(page.DrawEllipse(30, 4, 60, 24, kGreen, 1, kBlack, TRUE), "DrawEllipse");
    const POINT triangle[] = {{70, 24}, {85, 4}, {100, 24}};
    Check(page.DrawPolygon(triangle, 3, kBlue, 0, kBlue, TRUE), "DrawPolygon");
    // An outline, then a flood fill of its inside (tolerance 0: the exact colour of (x, y) only).
    page.DrawRectOutline(104, 4, 116, 24, 1, kBlack);
    Check(page.FloodFill(110, 14, kYellow, 0, 0, 0, INK_NONE, 0), "FloodFill");

    // Text: a GDI font, drawn at (4, 32) in device-context coordinates.
    PackedFont packed = {};
    packed.height = 16;
    packed.weight = 700;
    strcpy(packed.faceName, "Arial");
    HFONT font = CreatePackedFont(&packed);
    const char* text = "Orvane";
    Check(font && page.TextOutA(text, (int)strlen(text), 4, 32, TA_LEFT | TA_TOP, nullptr, kBlack, font, 0, INK_NONE,
                                0, 0),
          "TextOutA");
    if (font) DeleteObject(font);

    // What was drawn.
    Check(At(&page, 14, 12) == kRed && At(&page, 4, 4) == kBlack, "rectangle inside and border");
    Check(At(&page, 45, 14) == kGreen && At(&page, 31, 5) == kWhite, "ellipse inside, corner outside");
    Check(At(&page, 85, 20) == kBlue && At(&page, 72, 6) == kWhite, "triangle");
    Check(At(&page, 110, 14) == kYellow && At(&page, 104, 14) == kBlack, "flood fill stops at the outline");
    int ink = 0;
    for (int y = 32; y < 52; ++y)
        for (int x = 4; x < 64; ++x) ink += At(&page, x, y) != kWhite;
    printf("text: %d pixels inked\n", ink);
    Check(ink > 50, "text drawn");

    // A memory surface: GDI shapes are refused and the status word says why...
    cSurfaceObject* memoryPrototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&memoryPrototype, 32, SURFACE_KIND_MEMORY, 0);
    cSurfaceObject memory;
    if (!memory.Create(40, 20, memoryPrototype) || !memory.FillColour(kWhite)) return 1;
    BOOL drawn = memory.DrawEllipse(0, 0, 40, 20, kGreen, 0, kGreen, TRUE);
    printf("DrawEllipse on a memory surface: %d, status %08x\n", drawn, (unsigned)memory.status);
    Check(!drawn && memory.status == SURFACE_ERR_NO_DC, "memory surfaces have no device context");
    // ...while what the library draws itself works on it: rectangles, and the extended shapes,
    // which paint a fill object.
    Check(memory.DrawRect(30, 14, 40, 20, kRed, 0, kRed, TRUE) && At(&memory, 35, 17) == kRed, "DrawRect on memory");
    CFillFlat green(kGreen);
    Check(memory.DrawEllipseEx(0, 0, 40, 20, &green, 0, nullptr, 0, 0, INK_NONE, 0, TRUE), "DrawEllipseEx");
    Check(At(&memory, 20, 10) == kGreen && At(&memory, 0, 0) == kWhite, "extended ellipse pixels");
    memory.Blit(&page, 70, 34, BLIT_OPAQUE, INK_NONE, 0, 0);

    Check(page.SaveBMP("shapes.bmp", 0), "writing shapes.bmp");
    printf("wrote shapes.bmp; %s\n", failures ? "WRONG RESULTS" : "all results as expected");
    return failures ? 1 : 0;
}
