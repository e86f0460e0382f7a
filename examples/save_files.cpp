// Saves a small picture with an alpha plane as a BMP (the library's own writer, SaveBMP) and as a
// PNG (the PNG plug-in, SaveSurface), reads both files back through the plug-ins and checks
// that the pixels, and the PNG's alpha plane, came back unchanged.
#include <stdio.h>
#include <string.h>

#include "orvane.h"

namespace {

const int kWidth = 9, kHeight = 5;  // an odd width: BMP rows are padded, PNG rows are not

void PluginFolder(char* folder, DWORD size) {
    DWORD length = GetModuleFileNameA(nullptr, folder, size);
    char* cut = length ? strrchr(folder, '\\') : nullptr;
    snprintf(cut ? cut + 1 : folder, size - (cut ? cut + 1 - folder : 0), "plugins");
}

OrvColour Colour(int x, int y) { return ORV_RGB(x * 28, y * 50, 255 - x * 20); }
uint8_t Alpha(int x, int y) { return (uint8_t)(x == 0 ? 0 : x * 31 - y); }

int Compare(cSurfaceObject* back, const char* name, bool alpha) {
    int wrong = 0;
    if (back->GetWidth() != kWidth || back->GetHeight() != kHeight) {
        printf("%s: %dx%d, expected %dx%d\n", name, back->GetWidth(), back->GetHeight(), kWidth, kHeight);
        return 1;
    }
    const uint8_t* plane = back->GetAlphaChannel();
    if (alpha && !plane) {
        printf("%s: the alpha plane was lost\n", name);
        return 1;
    }
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            OrvColour c = 0;
            back->GetPixel(x, y, &c);
            // Fully transparent pixels keep no colour in every format: only their alpha counts.
            bool colourCounts = !alpha || Alpha(x, y) != 0;
            if ((colourCounts && c != Colour(x, y)) ||
                (alpha && plane[y * back->GetAlphaRowStep() + x] != Alpha(x, y)))
                ++wrong;
        }
    printf("%s: %dx%d, %d bits, alpha plane %s, %d pixels differ\n", name, back->GetWidth(), back->GetHeight(),
           back->GetDepth(), plane ? "yes" : "no", wrong);
    return wrong;
}

}  // namespace

int main() {
    char folder[MAX_PATH];
    PluginFolder(folder, sizeof folder);
    CImageFilterMgr filters;
    filters.LoadImageFilters(folder, 0);

    // The picture: 32 bits with an alpha plane (one byte a pixel, GetAlphaRowStep bytes a row).
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, 32, SURFACE_KIND_MEMORY, 0);
    cSurfaceObject picture;
    if (!prototype || !picture.Create(kWidth, kHeight, prototype) || !picture.CreateAlphaChannel()) return 1;
    uint8_t* plane = picture.GetAlphaChannel();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            picture.SetPixel(x, y, Colour(x, y));
            plane[y * picture.GetAlphaRowStep() + x] = Alpha(x, y);
        }

    // BMP: SaveBMP writes a 32-bit file whose fourth bytes are 0 (DIB_EXPORT_ALPHA would put the
    // alpha there); the BMP plug-in reads it back as an opaque 24-bit image. PNG: SaveSurface through the filter named by its ID (0 is the BMP
    // plug-in); a 32-bit surface with an alpha plane is written with it. Both return 1 on success.
    int bmp = picture.SaveBMP("saved.bmp", 0);
    int png = SaveSurface(&filters, "saved.png", &picture, FILTER_ID_PNG);
    printf("SaveBMP: %d, SaveSurface (PNG): %d\n", bmp, png);
    if (bmp != 1 || png != 1) return 1;

    cSurfaceObject fromBmp, fromPng;
    int bmpFilter = 0, pngFilter = 0;
    if (LoadImageFile(&filters, "saved.bmp", &fromBmp, &bmpFilter, 0) != 1 ||
        LoadImageFile(&filters, "saved.png", &fromPng, &pngFilter, 0) != 1) {
        printf("could not read the files back\n");
        return 1;
    }
    int wrong = Compare(&fromBmp, "saved.bmp", false) + Compare(&fromPng, "saved.png", true);
    if (bmpFilter != FILTER_ID_BMP || pngFilter != FILTER_ID_PNG) {
        printf("read by the wrong filters\n");
        ++wrong;
    }
    printf("%s\n", wrong ? "WRONG RESULTS" : "both files read back as written");
    return wrong ? 1 : 0;
}
