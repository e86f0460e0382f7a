// cSurfaceObject: the blits. Logical coordinates become pixel coordinates of each implementation
// by subtracting that object's origin; the source implementation does the work.
#include "orvane/surface.h"
#include "platform/diag.h"

namespace {

// Origins and caller values may sit anywhere in the int range: translate with wrap-around.
inline int Translate(int value, int origin) {
    // Unsigned subtraction wraps where signed subtraction would be undefined: 2147483647 with
    // origin -1 gives -2147483648. In the ordinary case, value 15 with origin 10 gives pixel 5.
    return static_cast<int>(static_cast<uint32_t>(value) - static_cast<uint32_t>(origin));
}

// Driver surfaces that copy other implementations themselves.
inline bool CopiesThroughDriver(cSurfaceObject* destination) {
    // The kind covers both driver generations, so no driver code is compared here.
    int kind = destination->GetSurfaceKind();
    return kind == SURFACE_KIND_DRIVER_COPY_TARGET || kind == SURFACE_KIND_DRIVER_IMAGE;
}

}  // namespace

BOOL cSurfaceObject::Blit(cSurfaceObject* destination, int destX, int destY, int srcX, int srcY, int width, int height,
                          int mode, uint32_t effect, uint32_t param, uint32_t flags) {
    // The test must come first, since the destination's implementation and origin are read while
    // the arguments are built. The other blits follow the same order.
    if (!destination) return ORV_REFUSE(kBlit, "Blit: destination is null");
    // Each side uses its own origin: with destination origin 10 and source origin 4, destX 15 and
    // srcX 6 become pixels 5 and 2. Width and height are distances and stay as they are.
    return implementation->Blit(destination->implementation, Translate(destX, destination->originX),
                                Translate(destY, destination->originY), Translate(srcX, originX),
                                Translate(srcY, originY), width, height, mode, effect, param, flags);
}

BOOL cSurfaceObject::Blit(cSurfaceObject* destination, int destX, int destY, int mode, uint32_t effect, uint32_t param,
                          uint32_t flags) {
    if (!destination) return ORV_REFUSE(kBlit, "Blit: destination is null");
    // The source starts at its logical (0, 0), not at its first pixel: with a source origin of 10
    // it starts at pixel -10, while the size is still that of the whole surface.
    return implementation->Blit(destination->implementation, Translate(destX, destination->originX),
                                Translate(destY, destination->originY), Translate(0, originX), Translate(0, originY),
                                implementation->width, implementation->height, mode, effect, param, flags);
}

BOOL cSurfaceObject::Blit(cSurfaceObject* destination) {
    if (!destination) return ORV_REFUSE(kBlit, "Blit: destination is null");
    // The roles turn round here: the destination's implementation pulls from the source. No
    // coordinates are handed over, so neither origin is applied on this path.
    if (CopiesThroughDriver(destination)) return destination->implementation->CopyFromDriver(implementation);
    // Here the source starts at pixel (0, 0) whatever its origin, unlike the form with a position;
    // only the destination's origin counts. The alpha flag is requested along with the opaque
    // mode.
    return implementation->Blit(destination->implementation, Translate(0, destination->originX),
                                Translate(0, destination->originY), 0, 0, implementation->width, implementation->height,
                                BLIT_OPAQUE, 0, 0, BLIT_COPYALPHA);
}

BOOL cSurfaceObject::BlitEx(cSurfaceObject* destination, float destX, float destY, int a3, int a4, int a5, int a6,
                            int a7, int a8, int a9, int a10, int a11, int a12, int a13, int a14) {
    if (!destination) return ORV_REFUSE(kBlit, "BlitEx: destination is null");
    // The destination position stays a float so that fractions survive: 10.5 with origin 3 becomes
    // 7.5. Of the integer arguments only a5 and a6 are shifted by the source origin; the rest pass
    // through unchanged.
    return implementation->BlitEx(destination->implementation, destX - static_cast<float>(destination->originX),
                                  destY - static_cast<float>(destination->originY), a3, a4, Translate(a5, originX),
                                  Translate(a6, originY), a7, a8, a9, a10, a11, a12, a13, a14);
}

BOOL cSurfaceObject::BlitMix(cSurfaceObject* destination, int destX, int destY, int srcX, int srcY, int width,
                             int height, int mode, BlitMixFunction function, uint32_t user) {
    if (!destination) return ORV_REFUSE(kBlit, "BlitMix: destination is null");
    // Function and user are handed on untouched; only the two positions are translated, each by
    // its own object's origin.
    return implementation->BlitMix(destination->implementation, Translate(destX, destination->originX),
                                   Translate(destY, destination->originY), Translate(srcX, originX),
                                   Translate(srcY, originY), width, height, mode, function, user);
}

// The whole source at the destination's pixel (0, 0): no origin applies.
BOOL cSurfaceObject::BlitMix(cSurfaceObject* destination, BlitMixFunction function, uint32_t user, int mode) {
    if (!destination) return ORV_REFUSE(kBlit, "BlitMix: destination is null");
    return implementation->BlitMix(destination->implementation, 0, 0, 0, 0, implementation->width,
                                   implementation->height, mode, function, user);
}

// The margins equal the centre: output covers the block and the border the kernel reaches.
BOOL cSurfaceObject::BlitCallback(cSurfaceObject* destination, int destX, int destY, int srcX, int srcY, int width,
                                  int height, int kernelWidth, int kernelHeight, int centreX, int centreY,
                                  BlitNeighbourhoodFunction function, uint32_t user) {
    if (!destination) return ORV_REFUSE(kBlit, "BlitCallback: destination is null");
    // The centre is passed twice, the second pair as the margins: a 3x3 kernel with centre (1, 1)
    // gets margins of 1 and 1. Kernel size and centre are relative to the kernel, so no origin is
    // subtracted from them.
    return implementation->BlitCallback(destination->implementation, Translate(destX, destination->originX),
                                        Translate(destY, destination->originY), Translate(srcX, originX),
                                        Translate(srcY, originY), width, height, kernelWidth, kernelHeight, centreX,
                                        centreY, centreX, centreY, function, user);
}
