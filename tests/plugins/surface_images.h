// Test images in and out of surfaces.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "orvane/filters.h"
#include "plugin_env.h"
#include "test_image.h"

namespace plugin_test {

// A 24- or 32-bit surface holding the image's colours, with its alpha as an alpha plane when
// withAlpha.
void FillSurface(cSurfaceObject* surface, const TestImage& image, int depth, bool withAlpha);
// An 8-bit surface holding the indices with the image's palette.
void FillSurface(cSurfaceObject* surface, const IndexedImage& image);

// The surface's colours (8-bit ones through its palette) and its alpha plane (255 without one).
TestImage SurfaceImage(cSurfaceObject* surface);
// The indices of an 8-bit surface, and its palette's colours (3 bytes each, count entries).
std::vector<uint8_t> SurfaceIndices(cSurfaceObject* surface);
std::vector<uint8_t> SurfacePalette(cSurfaceObject* surface, int count);

// Saves the surface's pixels at the depth through the filter, with its palette and its alpha
// plane (or a pointer to its transparent colour): the status, the file in out.
int SaveSurfacePixels(PluginEnv& env, int filterID, cSurfaceObject* surface, int depth, Bytes* out);

// Empty when every channel of every pixel differs by at most tolerance; else where the
// first difference is.
std::string Difference(const TestImage& expected, const TestImage& actual, int tolerance = 0);

}  // namespace plugin_test
