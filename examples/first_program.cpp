// The first program of the guide (docs/guide.md, chapter 1), written from the guide alone: loads
// the PNG named on the command line through the plug-ins beside the program and draws it at
// (10, 10) on a white 64 x 64 canvas, which it writes to canvas.bmp. It prints what it loaded
// and checks one pixel of the drawing.
#include <stdio.h>
#include <string.h>

#include "orvane.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        printf("usage: first_program <picture.png>\n");
        return 2;
    }
    // The plug-ins sit in the folder "plugins" beside the program.
    char folder[MAX_PATH];
    GetModuleFileNameA(nullptr, folder, MAX_PATH);
    strcpy(strrchr(folder, '\\') + 1, "plugins");
    CImageFilterMgr filters;
    filters.LoadImageFilters(folder, 0);

    cSurfaceObject picture;  // an empty surface
    if (LoadImageFile(&filters, argv[1], &picture, nullptr, 0) != 1) {
        printf("could not load %s (%d plug-ins in %s)\n", argv[1], filters.GetFilterCount(), folder);
        return 1;
    }
    printf("%s: %dx%d, %d bits\n", argv[1], picture.GetWidth(), picture.GetHeight(), picture.GetDepth());

    cSurfaceObject* memory = nullptr;  // type 0: a memory surface
    cSurfaceObject::GetSurfacePrototype(&memory, 24, SURFACE_KIND_MEMORY, 0);
    cSurfaceObject canvas;
    canvas.Create(64, 64, memory);
    canvas.FillColour(ORV_RGB(255, 255, 255));
    picture.Blit(&canvas, 10, 10, BLIT_OPAQUE, INK_NONE, 0, 0);

    // The picture's top-left pixel is now at (10, 10) of the canvas.
    OrvColour drawn = 0, original = 0;
    canvas.GetPixel(10, 10, &drawn);
    picture.GetPixel(0, 0, &original);
    printf("canvas (10, 10): %02x%02x%02x\n", ORV_RED(drawn), ORV_GREEN(drawn), ORV_BLUE(drawn));
    return drawn == original && canvas.SaveBMP("canvas.bmp", 0) ? 0 : 1;
}
