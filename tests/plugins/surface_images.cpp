/*
 * Moves test images into library surfaces and back, and describes where two images differ. The
 * FillSurface overloads create a surface and write its pixels, SaveSurfacePixels passes a surface
 * to a filter's writer, and SurfaceImage, SurfaceIndices and SurfacePalette read a loaded surface
 * back for comparison. Pixel rows are reached only between Lock and Unlock and stepped by the
 * surface's own row step, never by the image width. Surface pixels are stored B, G, R while test
 * images are R, G, B, A, so the colour bytes are swapped in both directions.
 */
#include "surface_images.h"

#include <stdlib.h>

#include <sstream>

namespace plugin_test {

namespace {

cSurfaceObject* Prototype(int depth) {
    cSurfaceObject* p = nullptr;
    cSurfaceObject::GetSurfacePrototype(&p, depth, 0, 0);
    return p;
}

}  // namespace

// The gtest ASSERT macros need a void function and return only from this one: a failure is
// recorded, but the calling test goes on unless it checks for it.
void FillSurface(cSurfaceObject* surface, const TestImage& image, int depth, bool withAlpha) {
    ASSERT_NE(surface->Create(image.width, image.height, Prototype(depth)), nullptr);
    uint8_t* rows = surface->Lock();
    ASSERT_NE(rows, nullptr);
    // Any depth other than 32 is written as three bytes per pixel, so callers should pass only 24
    // or 32.
    const int step = depth == 32 ? 4 : 3;
    for (int y = 0; y < image.height; ++y) {
        // The cast keeps the product signed and as wide as a pointer.
        uint8_t* row = rows + static_cast<intptr_t>(y) * surface->GetRowStep();
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            row[x * step + 0] = p[2];
            row[x * step + 1] = p[1];
            row[x * step + 2] = p[0];
            // The spare byte is 0 even when the image is opaque, so a writer that took it for
            // alpha would produce transparent pixels and fail the comparison.
            if (step == 4) row[x * step + 3] = 0;
        }
    }
    surface->Unlock(rows);
    if (withAlpha) {
        uint8_t* alpha = surface->CreateAlphaChannel();
        ASSERT_NE(alpha, nullptr);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) alpha[y * surface->GetAlphaRowStep() + x] = image.At(x, y)[3];
    }
}

void FillSurface(cSurfaceObject* surface, const IndexedImage& image) {
    ASSERT_NE(surface->Create(image.width, image.height, Prototype(8)), nullptr);
    // 0x300 is the version number Windows expects in a logical palette. Entries past the image's
    // count stay zero.
    LogPalette256 palette = {0x300, static_cast<WORD>(image.count()), {}};
    for (int i = 0; i < image.count(); ++i)
        palette.palPalEntry[i] = {image.paletteRgb[i * 3], image.paletteRgb[i * 3 + 1], image.paletteRgb[i * 3 + 2], 0};
    ASSERT_TRUE(surface->SetLogPalette(palette.AsLogPalette(), FALSE));
    uint8_t* rows = surface->Lock();
    ASSERT_NE(rows, nullptr);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            rows[static_cast<intptr_t>(y) * surface->GetRowStep() + x] =
                image.indices[static_cast<size_t>(y) * image.width + x];
    surface->Unlock(rows);
}

// Colours are widened to 8 bits per channel whatever the depth, and alpha comes from the separate
// plane, not from the fourth byte of a 32-bit pixel.
TestImage SurfaceImage(cSurfaceObject* surface) {
    TestImage image{surface->GetWidth(), surface->GetHeight(), {}};
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    const int depth = surface->GetDepth();
    PALETTEENTRY palette[256] = {};
    if (depth == 8) surface->GetPaletteEntries(palette, 0, 256);
    uint8_t* rows = surface->Lock();
    // The empty 0x0 image makes Difference report a size mismatch for any non-empty expectation.
    if (!rows) return TestImage();
    const uint8_t* alpha = surface->GetAlphaChannel();
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = rows + static_cast<intptr_t>(y) * surface->GetRowStep();
        for (int x = 0; x < image.width; ++x) {
            uint8_t* p = image.At(x, y);
            if (depth == 8) {
                const PALETTEENTRY& e = palette[row[x]];
                p[0] = e.peRed;
                p[1] = e.peGreen;
                p[2] = e.peBlue;
            } else if (depth == 24 || depth == 32) {
                const uint8_t* q = row + x * (depth / 8);
                p[0] = q[2];
                p[1] = q[1];
                p[2] = q[0];
            } else {
                // The two bytes form a little-endian value, read as 5-6-5 at depth 16 and as 5-5-5
                // otherwise. The low bits are left at zero, not filled by repetition: 0xF800 at
                // depth 16 gives red 248, not 255.
                const unsigned v = row[x * 2] | (row[x * 2 + 1] << 8);
                p[0] = static_cast<uint8_t>(depth == 16 ? (v >> 8) & 0xF8 : (v >> 7) & 0xF8);
                p[1] = static_cast<uint8_t>(depth == 16 ? (v >> 3) & 0xFC : (v >> 2) & 0xF8);
                p[2] = static_cast<uint8_t>((v << 3) & 0xF8);
            }
            p[3] = alpha ? alpha[y * surface->GetAlphaRowStep() + x] : 255;
        }
    }
    surface->Unlock(rows);
    return image;
}

std::vector<uint8_t> SurfaceIndices(cSurfaceObject* surface) {
    std::vector<uint8_t> out;
    uint8_t* rows = surface->Lock();
    if (!rows) return out;
    for (int y = 0; y < surface->GetHeight(); ++y) {
        const uint8_t* row = rows + static_cast<intptr_t>(y) * surface->GetRowStep();
        // Copies width bytes from each row, leaving out any padding, so the result lines up with
        // IndexedImage::indices. This holds only at one byte per pixel.
        out.insert(out.end(), row, row + surface->GetWidth());
    }
    surface->Unlock(rows);
    return out;
}

std::vector<uint8_t> SurfacePalette(cSurfaceObject* surface, int count) {
    PALETTEENTRY palette[256] = {};
    surface->GetPaletteEntries(palette, 0, 256);
    std::vector<uint8_t> out;
    // count must not exceed 256, the size of the local array.
    for (int i = 0; i < count; ++i) out.insert(out.end(), {palette[i].peRed, palette[i].peGreen, palette[i].peBlue});
    return out;
}

// Returns -1 if the surface cannot be locked, otherwise the filter's status. The lock is held
// until the save returns because the writer reads the pixels through this pointer.
int SaveSurfacePixels(PluginEnv& env, int filterID, cSurfaceObject* surface, int depth, Bytes* out) {
    uint8_t* pixels = surface->Lock();
    if (!pixels) return -1;
    const LOGPALETTE* palette =
        surface->GetDepth() == 8 ? reinterpret_cast<const LOGPALETTE*>(surface->GetPalette()) : nullptr;
    const OrvColour transparent = surface->GetTransparentColour();
    const void* alpha = surface->GetAlphaChannel();
    // A step of 0 goes with the pointer to the transparent colour; a real alpha plane passes its
    // own row step.
    const int alphaPitch = alpha ? surface->GetAlphaRowStep() : 0;
    int status = env.Save(filterID, pixels, surface->GetWidth(), surface->GetHeight(), depth, surface->GetRowStep(),
                          palette, alpha ? alpha : &transparent, alphaPitch, out);
    surface->Unlock(pixels);
    return status;
}

std::string Difference(const TestImage& expected, const TestImage& actual, int tolerance) {
    std::ostringstream s;
    // Sizes are compared first because the loops below use the expected size to index both images.
    if (expected.width != actual.width || expected.height != actual.height) {
        s << "size " << actual.width << "x" << actual.height << ", expected " << expected.width << "x"
          << expected.height;
        return s.str();
    }
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const uint8_t* e = expected.At(x, y);
            const uint8_t* a = actual.At(x, y);
            for (int c = 0; c < 4; ++c) {
                // The bytes are promoted to int before subtracting, so the difference can be
                // negative without wrapping. With tolerance 8, 120 against 128 passes and 129
                // fails.
                if (abs(e[c] - a[c]) > tolerance) {
                    s << "pixel (" << x << ", " << y << ") channel "
                      << "RGBA"[c] << ": " << int(a[c]) << ", expected " << int(e[c]);
                    return s.str();
                }
            }
        }
    }
    return "";
}

}  // namespace plugin_test
