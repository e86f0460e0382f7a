// Stretches a small picture with and without resampling, turns it a quarter turn and by 30
// degrees, writes the turned pictures to quarter.bmp and rotated.bmp and checks the pixels.
#include <stdio.h>

#include "orvane.h"

namespace {

const OrvColour kRed = ORV_RGB(255, 0, 0), kBlue = ORV_RGB(0, 0, 255), kGrey = ORV_RGB(128, 128, 128);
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

cSurfaceObject* MemoryPrototype(int depth) {
    cSurfaceObject* p = nullptr;
    cSurfaceObject::GetSurfacePrototype(&p, depth, SURFACE_KIND_MEMORY, 0);
    return p;
}

}  // namespace

int main() {
    // The picture: 4 x 2, its left half red, its right half blue. FillRect takes x, y, width,
    // height (not two corners).
    cSurfaceObject picture;
    if (!picture.Create(4, 2, MemoryPrototype(32))) return 1;
    picture.FillRect(0, 0, 2, 2, kRed);
    picture.FillRect(2, 0, 2, 2, kBlue);

    // 1. Nearest-pixel stretch to 8 x 4: every source pixel becomes a 2 x 2 block.
    cSurfaceObject big;
    if (!big.Create(8, 4, MemoryPrototype(32))) return 1;
    Check(picture.Stretch(&big, 0, 0, 8, 4, BLIT_OPAQUE, INK_NONE, 0, 0), "nearest stretch");
    Check(At(&big, 3, 3) == kRed && At(&big, 4, 0) == kBlue, "nearest stretch keeps the halves sharp");

    // 2. Resampled stretch to 16 x 4 (STRETCH_RESAMPLE): the seam becomes a gradient.
    cSurfaceObject smooth;
    if (!smooth.Create(16, 4, MemoryPrototype(32))) return 1;
    Check(picture.Stretch(&smooth, 0, 0, 16, 4, BLIT_OPAQUE, INK_NONE, 0, STRETCH_RESAMPLE), "resampled stretch");
    printf("resampled row (red, blue):");
    for (int x = 0; x < 16; ++x) printf(" %d,%d", ORV_RED(At(&smooth, x, 1)), ORV_BLUE(At(&smooth, x, 1)));
    printf("\n");
    Check(At(&smooth, 0, 1) == kRed && At(&smooth, 15, 1) == kBlue, "resampling keeps the far ends");
    int mixed = 0;
    for (int x = 0; x < 16; ++x) {
        const OrvColour c = At(&smooth, x, 1);
        mixed += ORV_RED(c) > 0 && ORV_BLUE(c) > 0;
    }
    Check(mixed > 0, "resampling mixes the seam");

    // 3. A quarter turn, counter-clockwise on screen (angles are in degrees, positive turns
    //    counter-clockwise). CreateRotated makes the destination at the turned size.
    cSurfaceObject quarter;
    RotationRequest turn = {&quarter, 90, FALSE, 0};
    Check(picture.CreateRotated(&turn), "quarter turn");
    printf("quarter turn: %dx%d\n", quarter.GetWidth(), quarter.GetHeight());
    // The right half (blue) is now on top, the left half (red) below.
    Check(quarter.GetWidth() == 2 && quarter.GetHeight() == 4, "quarter turn size");
    Check(At(&quarter, 0, 0) == kBlue && At(&quarter, 1, 3) == kRed, "quarter turn pixels");

    // 4. 30 degrees, smoothed; corners outside the turned picture take the fill colour.
    cSurfaceObject rotated;
    RotationRequestReal free = {&rotated, 30.0, TRUE, kGrey};
    Check(big.CreateRotated(&free), "free rotation");
    int w = big.GetWidth(), h = big.GetHeight();
    cSurfaceObject::GetRotatedSize(&w, &h, 30.0f);
    printf("30 degrees: %dx%d (GetRotatedSize: %dx%d)\n", rotated.GetWidth(), rotated.GetHeight(), w, h);
    Check(rotated.GetWidth() == w && rotated.GetHeight() == h, "rotated size");
    Check(At(&rotated, 0, 0) == kGrey && At(&rotated, w - 1, h - 1) == kGrey, "fill colour in the corners");
    const OrvColour centre = At(&rotated, w / 2, h / 2);
    Check(centre != kGrey, "the picture in the middle");

    Check(quarter.SaveBMP("quarter.bmp", 0) && rotated.SaveBMP("rotated.bmp", 0), "writing the files");
    printf("wrote quarter.bmp and rotated.bmp; %s\n", failures ? "WRONG RESULTS" : "all results as expected");
    return failures ? 1 : 0;
}
