// A program built against the installed package, as a user would write it: it loads the image
// plug-ins from the plugins folder beside it, loads the PNG named on its command line, draws it
// at (2, 3) on a white 12 x 8 surface, and prints every pixel of that surface, so that whoever
// runs it can check what was drawn. It also makes a font, which takes GDI to link.
#include <stdio.h>
#include <string.h>

#include "orvane.h"

#ifndef ORVANE_FOUND_VERSION
#define ORVANE_FOUND_VERSION "(version not given)"
#endif

namespace {

const int kWidth = 12, kHeight = 8, kDrawX = 2, kDrawY = 3;

// The folder "plugins" beside this program.
void PluginFolder(char* folder, DWORD size) {
    DWORD length = GetModuleFileNameA(nullptr, folder, size);
    char* cut = length ? strrchr(folder, '\\') : nullptr;
    snprintf(cut ? cut + 1 : folder, size - (cut ? cut + 1 - folder : 0), "plugins");
}

// A memory surface of that depth (prototype type 0).
bool MakeMemorySurface(cSurfaceObject* surface, int width, int height, int depth) {
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, depth, 0, 0);
    return prototype && surface->Create(width, height, prototype);
}

}  // namespace

int main(int argc, char** argv) {
    HMODULE dll = GetModuleHandleA("Orvane.dll");
    printf("Orvane %s loaded: %s\n", ORVANE_FOUND_VERSION, dll ? "yes" : "no");
    printf("CompactHeap(0, 0) = %d\n", CompactHeap(0, 0));
    if (argc != 2) {
        printf("usage: orvane_caller <picture.png>\n");
        return 2;
    }

    PackedFont packed = {};
    packed.height = 12;
    packed.weight = 400;
    strcpy(packed.faceName, "Arial");
    HFONT font = CreatePackedFont(&packed);
    printf("font made: %s\n", font ? "yes" : "no");
    if (font) DeleteObject(font);

    char folder[MAX_PATH];
    PluginFolder(folder, sizeof folder);
    CImageFilterMgr filters;
    filters.LoadImageFilters(folder, 0);
    int png = filters.FindFilter(FILTER_ID_PNG);
    printf("plug-ins loaded: %d, PNG from %s\n", filters.GetFilterCount(),
           png >= 0 ? filters.GetFilterPathAt(png) : "nowhere");

    cSurfaceObject picture;
    int id = 0;
    if (LoadImageFile(&filters, argv[1], &picture, &id, 0) != 1) {
        printf("LoadImageFile(%s) failed\n", argv[1]);
        return 1;
    }
    printf("loaded %s: %dx%d, %d bits, by filter %s\n", argv[1], picture.GetWidth(), picture.GetHeight(),
           picture.GetDepth(), id == FILTER_ID_PNG ? "FILTER_ID_PNG" : "other");

    cSurfaceObject canvas;
    if (!MakeMemorySurface(&canvas, kWidth, kHeight, 24) || !canvas.FillColour(ORV_RGB(255, 255, 255)) ||
        !picture.Blit(&canvas, kDrawX, kDrawY, BLIT_OPAQUE, INK_NONE, 0, 0)) {
        printf("drawing failed\n");
        return 1;
    }
    for (int y = 0; y < kHeight; ++y) {
        printf("row %d:", y);
        for (int x = 0; x < kWidth; ++x) {
            OrvColour c = 0;
            canvas.GetPixel(x, y, &c);
            printf(" %02x%02x%02x", ORV_RED(c), ORV_GREEN(c), ORV_BLUE(c));
        }
        printf("\n");
    }
    return dll && font && id == FILTER_ID_PNG ? 0 : 1;
}
