// The Orvane demo: what the library does, as a user sees it. It takes the folder to write its
// output to as its argument, prints what it did and names the files it wrote. With --fullscreen
// before the folder it runs the part that changes the display mode instead, which needs a Wine
// virtual desktop (tests/support/desktop-run.sh).
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "demo/bank_demo.h"
#include "demo/full_screen_demo_win32.h"
#include "demo/music_demo_win32.h"
#include "demo/report.h"
#include "demo/scene.h"
#include "demo/window_demo_win32.h"
#include "orvane.h"

namespace {

constexpr int kFrames = 8;
constexpr int kPngID = ORV_FILTER_ID('P', 'N', 'G', ' ');

// The image plug-ins sit in the plugins folder beside the program.
void PluginFolder(char* folder, size_t size) {
    GetModuleFileNameA(nullptr, folder, static_cast<DWORD>(size));
    char* cut = strrchr(folder, '\\');
    snprintf(cut ? cut + 1 : folder, size - (cut ? cut + 1 - folder : 0), "plugins");
}

void LoadFilters(CImageFilterMgr* filters) {
    char folder[MAX_PATH];
    PluginFolder(folder, sizeof folder);
    filters->LoadImageFilters(folder, 0);
    printf("Image plug-ins loaded from %s: %d\n", folder, filters->GetFilterCount());
}

// Saves the generated ball as a PNG through its plug-in and loads it back, alpha plane included.
bool RoundTripThroughPng(CImageFilterMgr* filters, cSurfaceObject* ball, const char* out) {
    char name[MAX_PATH];
    snprintf(name, sizeof name, "%s\\ball.png", out);
    // Both return 1 on success.
    int saved = SaveSurface(filters, name, ball, kPngID);
    cSurfaceObject back;
    int id = 0, loaded = saved == 1 ? LoadImageFile(filters, name, &back, &id, 0) : 0;
    if (saved != 1 || loaded != 1) {
        printf("PNG round trip failed (save %d, load %d)\n", saved, loaded);
        return false;
    }
    printf("Saved the generated ball as %s and loaded it back: %dx%d, %d bits, alpha %s\n", name, back.GetWidth(),
           back.GetHeight(), back.GetDepth(), back.HasAlphaChannel() ? "kept" : "missing");
    // Draw from what came back, so the frames show the plug-in's work.
    return back.HasAlphaChannel() && ball->CopyFrom(&back, -1, -1) != nullptr;
}

// Composes the scene frame by frame on a DIB section and saves each frame, then runs the
// sprites in a window.
int RenderFrames(const char* out) {
    demo::SceneAssets assets;
    if (!demo::MakeAssets(&assets)) {
        printf("could not make the demo's images\n");
        return 1;
    }
    CImageFilterMgr filters;
    LoadFilters(&filters);
    if (!RoundTripThroughPng(&filters, &assets.ball, out)) return 1;
    if (!demo::RunBankDemo(&assets)) return 1;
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
        snprintf(name, sizeof name, "%s\\frame_%02d.png", out, i);
        if (SaveSurface(&filters, name, &frame, kPngID) != 1) {
            printf("could not write %s\n", name);
            return 1;
        }
    }
    printf("Wrote %d frames of the scene to %s (frame_00.png to frame_%02d.png)\n", kFrames, out, kFrames - 1);
    return demo::RunWindowDemo(&assets, &filters, out) ? 0 : 1;
}

int FullScreen(const char* out) {
    printf("Orvane demo, full screen and back (output folder %s)\n", out);
    demo::SceneAssets assets;
    if (!demo::MakeAssets(&assets)) {
        printf("could not make the demo's images\n");
        return 1;
    }
    CImageFilterMgr filters;
    LoadFilters(&filters);
    return demo::RunFullScreenDemo(&assets, &filters, out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && strcmp(argv[1], "--fullscreen") == 0) return FullScreen(argc > 2 ? argv[2] : ".");
    const char* out = argc > 1 ? argv[1] : ".";
    printf("Orvane demo (output folder %s)\n", out);
    printf("Library initialised by loading Orvane.dll; surfaces from the prototypes:\n");
    demo::ReportSurfaces();
    printf("Palettes and system colours:\n");
    demo::ReportPalettes();
    return RenderFrames(out) == 0 && demo::RunMusicDemo(out) ? 0 : 1;
}
