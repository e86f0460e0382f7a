// Loads a PNG through the image plug-ins and blits it three times onto a canvas: with its colour
// key alone, then through two inks (semi-transparency and addition). Writes the canvas to
// load_blit.bmp and checks the pixels it drew.
//
//   load_blit picture.png
//
// picture.png: a 6 x 4 image of magenta (255, 0, 255), the colour key, around a 4 x 2 block of
// (200, 100, 40) at (1, 1).
#include <stdio.h>
#include <string.h>

#include "orvane.h"

namespace {

const OrvColour kKey = ORV_RGB(255, 0, 255);
const OrvColour kBlock = ORV_RGB(200, 100, 40);
const OrvColour kCanvas = ORV_RGB(0, 40, 120);

// The folder "plugins" beside this program, where orvane_copy_runtime puts the plug-ins.
void PluginFolder(char* folder, DWORD size) {
    DWORD length = GetModuleFileNameA(nullptr, folder, size);
    char* cut = length ? strrchr(folder, '\\') : nullptr;
    snprintf(cut ? cut + 1 : folder, size - (cut ? cut + 1 - folder : 0), "plugins");
}

int failures = 0;

void Expect(cSurfaceObject* s, int x, int y, OrvColour want, const char* what) {
    OrvColour got = 0;
    s->GetPixel(x, y, &got);
    if (got != want) {
        printf("%s at (%d, %d): colour %#08x, expected %#08x\n", what, x, y, (unsigned)got, (unsigned)want);
        ++failures;
    }
}

// INK_SEMITRANSPARENT's parameter is the transparency k, 0 (opaque) to 128 (invisible): each
// channel becomes (source * (128 - k) + destination * k) / 128.
uint8_t Semi(uint8_t s, uint8_t d, int k) { return (uint8_t)((s * (128 - k) + d * k) >> 7); }
// INK_ADD adds each channel, saturating at 255.
uint8_t Add(uint8_t s, uint8_t d) { return s + d > 255 ? 255 : (uint8_t)(s + d); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        printf("usage: load_blit <picture.png>\n");
        return 2;
    }
    // 1. The plug-ins: one filter per file format, loaded from a folder.
    char folder[MAX_PATH];
    PluginFolder(folder, sizeof folder);
    CImageFilterMgr filters;
    filters.LoadImageFilters(folder, 0);
    printf("%d image filters loaded from %s\n", filters.GetFilterCount(), folder);

    // 2. The picture: LoadImageFile makes the surface at the file's size and depth (an opaque
    //    PNG arrives as 24 bits). It returns 1 on success.
    cSurfaceObject picture;
    int filter = 0;
    if (LoadImageFile(&filters, argv[1], &picture, &filter, 0) != 1) {
        printf("could not load %s\n", argv[1]);
        return 1;
    }
    printf("%s: %dx%d, %d bits, read by %s\n", argv[1], picture.GetWidth(), picture.GetHeight(), picture.GetDepth(),
           filter == FILTER_ID_PNG ? "the PNG filter" : "another filter");
    // The colour key: pixels of this colour are skipped by BLIT_TRANSPARENT blits.
    picture.SetTransparentColour(kKey);

    // 3. A canvas: a 24-bit memory surface. Type 0 of GetSurfacePrototype is the memory
    //    prototype (SURFACE_KIND_MEMORY); SURFACE_TYPE_MEMORY (1) would give a DIB section.
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, 24, SURFACE_KIND_MEMORY, 0);
    cSurfaceObject canvas;
    if (!prototype || !canvas.Create(20, 4, prototype) || !canvas.FillColour(kCanvas)) {
        printf("could not make the canvas\n");
        return 1;
    }

    // 4. Three blits of the whole picture: Blit(destination, x, y, mode, effect, parameter, flags).
    const int k = 32;  // a quarter transparent
    bool drawn = picture.Blit(&canvas, 0, 0, BLIT_TRANSPARENT, INK_NONE, 0, 0) &&
                 picture.Blit(&canvas, 7, 0, BLIT_TRANSPARENT, INK_SEMITRANSPARENT, k, 0) &&
                 picture.Blit(&canvas, 14, 0, BLIT_TRANSPARENT, INK_ADD, 0, 0);
    if (!drawn) {
        printf("a blit failed\n");
        return 1;
    }

    // The key's pixels left the canvas as it was; the block's took the ink.
    const OrvColour semi = ORV_RGB(Semi(200, 0, k), Semi(100, 40, k), Semi(40, 120, k));
    const OrvColour added = ORV_RGB(Add(200, 0), Add(100, 40), Add(40, 120));
    const struct {
        int x0;
        OrvColour block;
        const char* what;
    } copies[] = {{0, kBlock, "colour key"}, {7, semi, "INK_SEMITRANSPARENT"}, {14, added, "INK_ADD"}};
    for (const auto& c : copies) {
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                bool inside = x >= 1 && x < 5 && y >= 1 && y < 3;
                Expect(&canvas, c.x0 + x, y, inside ? c.block : kCanvas, c.what);
            }
        }
    }
    printf("semi-transparent block %02x%02x%02x, added block %02x%02x%02x (red, green, blue)\n", ORV_RED(semi),
           ORV_GREEN(semi), ORV_BLUE(semi), ORV_RED(added), ORV_GREEN(added), ORV_BLUE(added));

    // 5. The result as a file, written without any plug-in.
    if (!canvas.SaveBMP("load_blit.bmp", 0)) {
        printf("could not write load_blit.bmp\n");
        return 1;
    }
    printf("wrote load_blit.bmp; %s\n", failures ? "WRONG PIXELS" : "all pixels as expected");
    return failures || filter != FILTER_ID_PNG ? 1 : 0;
}
