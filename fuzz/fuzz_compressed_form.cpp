// The compressed image form as it arrives from outside: the validator first, then every copy
// kernel of the compressed tables on whatever it accepts, scalar and vector, into a destination
// whose last row ends its allocation.
//
// Input: format index, width - 1, height - 1, a selector byte (entry, ink, clipping, alpha),
// then the compressed data itself.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "blit/kernels/compressed_form.h"
#include "orvane/surface.h"
#include "surface/surface_classes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    if (size < 4) return 0;
    static const int kDepths[ORV_FORMAT_COUNT] = {8, 15, 16, 24, 32};
    const int format = input[0] % ORV_FORMAT_COUNT;
    const int width = input[1] + 1, height = (input[2] & 15) + 1;
    const uint8_t selector = input[3];
    const int bytesPerPixel = (kDepths[format] + 7) / 8;
    // The data in an allocation of its own, so that any read past it is caught.
    std::vector<uint8_t> data(input + 4, input + size);
    if (!orv::ValidateCompressedForm(data.data(), data.size(), width, height, bytesPerPixel)) return 0;

    PixelInfo source{};
    source.width = source.clipRight = width;
    source.height = source.clipBottom = height;
    source.depth = kDepths[format];
    source.formatIndex = format;
    source.bytesPerPixel = bytesPerPixel;
    source.transparentPixel = input[2] >> 4;
    source.pixelBase = source.firstRow = data.data();
    source.routines = orv::CompressedRoutines(format);
    std::vector<uint8_t> alpha;
    if (selector & 0x80) {
        alpha.resize(size_t(width) * height);
        for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = uint8_t(i * 37);
        source.alphaBase = source.alphaFirstRow = alpha.data();
        source.alphaPitch = source.alphaRowStep = width;
    }

    std::vector<uint8_t> pixels(size_t(width) * height * bytesPerPixel, 0x5A);
    PixelInfo destination = source;
    destination.alphaBase = destination.alphaFirstRow = nullptr;
    destination.pixelBase = pixels.data();
    destination.pitch = width * bytesPerPixel;
    // Bottom-up rows for odd selectors.
    destination.rowStep = (selector & 1) ? -destination.pitch : destination.pitch;
    destination.firstRow = (selector & 1) ? pixels.data() + size_t(height - 1) * destination.pitch : pixels.data();
    destination.routines = nullptr;

    // A block clipped from the left and the top when the selector asks for it.
    const int srcX = (selector & 2) ? width / 3 : 0, srcY = (selector & 4) ? height / 2 : 0;
    const int w = width - srcX, h = height - srcY;
    const int ink = 1 + (selector >> 3) % 12;  // 1-12; 7 has no routines and must draw nothing
    const uint32_t param = 0x40FF00FFu;
    const SurfaceRoutines* r = source.routines;
    // The scalar kernels, then the widest processor variant.
    for (uint32_t flags : {0u, SURFACE_FLAG_MMX | SURFACE_FLAG_SSE | SURFACE_FLAG_SSE2}) {
        destination.flags = flags;
        r->transparentCopy(&destination, 0, 0, &source, srcX, srcY, w, h);
        r->opaqueCopy(&destination, 0, 0, &source, srcX, srcY, w, h);
        r->transparentInk(&destination, 0, 0, &source, srcX, srcY, w, h, ink, param);
        r->opaqueInk(&destination, 0, 0, &source, srcX, srcY, w, h, ink, param);
    }
    return 0;
}
