// The Orvane demo: what the library does, as a user sees it. It takes the folder to write its
// output to as its argument, prints what it did and names the files it wrote.
#include <stdio.h>
#include <windows.h>

#include "demo/report.h"
#include "demo/scene.h"
#include "orvane.h"

namespace {

constexpr int kFrames = 8;

// Composes the scene frame by frame on a DIB section and saves each frame.
int RenderFrames(const char* out) {
    demo::SceneAssets assets;
    if (!demo::MakeAssets(&assets)) {
        printf("could not make the demo's images\n");
        return 1;
    }
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, 32, 2, 0);
    cSurfaceObject frame;
    if (!frame.Create(320, 240, prototype)) {
        printf("could not make the frame surface\n");
        return 1;
    }
    for (int i = 0; i < kFrames; ++i) {
        if (const char* failed = demo::DrawFrame(&frame, &assets, i, kFrames)) {
            printf("frame %d: %s failed\n", i, failed);
            return 1;
        }
        char name[MAX_PATH];
        snprintf(name, sizeof name, "%s\\frame_%02d.bmp", out, i);
        if (!frame.SaveBMP(name, 0)) {
            printf("could not write %s (status %08X)\n", name, frame.status);
            return 1;
        }
    }
    printf("Wrote %d frames of the scene to %s (frame_00.bmp to frame_%02d.bmp)\n", kFrames, out, kFrames - 1);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : ".";
    printf("Orvane demo (output folder %s)\n", out);
    printf("Library initialised by loading Orvane.dll; surfaces from the prototypes:\n");
    demo::ReportSurfaces();
    printf("Palettes and system colours:\n");
    demo::ReportPalettes();
    return RenderFrames(out);
}
