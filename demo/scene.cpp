// The demo's scene: a gradient sky, a mosaic ground, shapes, sprites with an alpha plane,
// colour-keyed stars with ink effects, and a caption.
#include "demo/scene.h"

#include <math.h>

#include "demo/assets.h"

namespace demo {

bool MakeAssets(SceneAssets* a) {
    return MakeBall(&a->ball, 48, ORV_RGB(255, 80, 40)) && MakeStar(&a->star, 40, ORV_RGB(255, 220, 40)) &&
           MakeTile(&a->tile, 16, ORV_RGB(70, 140, 60), ORV_RGB(40, 100, 40));
}

const char* DrawFrame(cSurfaceObject* frame, SceneAssets* a, int index, int count) {
    const int w = frame->GetWidth(), h = frame->GetHeight();
    const float phase = static_cast<float>(index) / static_cast<float>(count);

    CFillDir sky(ORV_RGB(20, 40, 120), ORV_RGB(200, 220, 255), 1, 0, 0);
    if (!frame->FillRectWith(0, 0, w, h, &sky)) return "gradient backdrop";
    CFillMosaic ground(&a->tile, index * 2, 0);
    frame->FillRectEx(0, h - 60, w, h, &ground, 0, 0, INK_NONE, 0);

    frame->DrawEllipse(w - 70, 20, w - 20, 70, ORV_RGB(255, 240, 120), 2, ORV_RGB(255, 200, 0), 1);
    frame->DrawRect(20, h - 110, 90, h - 60, ORV_RGB(150, 80, 40), 2, ORV_RGB(60, 30, 10), 1);
    POINT roof[3] = {{14, h - 110}, {55, h - 145}, {96, h - 110}};
    frame->DrawPolygon(roof, 3, ORV_RGB(170, 30, 30), 2, ORV_RGB(60, 10, 10), 1);
    frame->DrawLine(0, h - 61, w, h - 61, 1, ORV_RGB(20, 60, 20));

    // The ball bounces across: its alpha plane blends the soft edge in transparent mode.
    int bx = static_cast<int>(30 + (w - 110) * phase);
    int by = static_cast<int>(h - 108 - 80 * fabsf(sinf(phase * 3.14159265f * 2)));
    // Its shadow: the ball stretched flat with its alpha, darkened by the mono ink.
    int shadowWidth = 56 - (h - 108 - by) / 4;
    if (!a->ball.Stretch(frame, bx + 24 - shadowWidth / 2, h - 66, shadowWidth, 10, BLIT_TRANSPARENT,
                         INK_SEMITRANSPARENT, 80, 0))
        return "stretch";
    if (!a->ball.Blit(frame, bx, by, 0, 0, 48, 48, BLIT_TRANSPARENT, INK_NONE, 0, 0)) return "alpha blit";

    // A row of stars through four ink effects (colour key: magenta is not drawn).
    static const struct {
        int ink;
        uint32_t param;
    } inks[] = {{INK_NONE, 0}, {INK_SEMITRANSPARENT, 64}, {INK_ADD, 0}, {INK_MONO, 0}, {INK_XOR, 0}};
    for (int i = 0; i < 5; ++i) {
        int sx = 110 + i * 42, sy = 90 + static_cast<int>(8 * sinf(phase * 6.2831853f + i));
        if (!a->star.Blit(frame, sx, sy, 0, 0, 40, 40, BLIT_TRANSPARENT, inks[i].ink, inks[i].param, 0))
            return "ink-effect blit";
    }

    // A star turning on the house's roof: rotated smoothly, its key colour kept transparent.
    cSurfaceObject turned;
    RotationRequestReal turn = {&turned, 360.0 * phase, 1, ORV_RGB(255, 0, 255)};
    if (!a->star.CreateRotated(&turn)) return "rotation";
    turned.SetTransparentColour(ORV_RGB(255, 0, 255));
    int tw = turned.GetWidth(), th = turned.GetHeight();
    if (!turned.Blit(frame, 55 - tw / 2, h - 170 - th / 2, 0, 0, tw, th, BLIT_TRANSPARENT, INK_NONE, 0, 0))
        return "rotated blit";

    HFONT font = CreateFontW(-22, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, L"Arial");
    RECT shadow = {2, 12, w + 2, 42}, caption = {0, 10, w, 40};
    frame->DrawTextW(L"Orvane", -1, &shadow, DT_CENTER | DT_SINGLELINE, 0, font, 0, INK_SEMITRANSPARENT, 64, 0, 0, 0,
                     0);
    int drawn = frame->DrawTextW(L"Orvane", -1, &caption, DT_CENTER | DT_SINGLELINE, ORV_RGB(255, 255, 255), font, 0,
                                 INK_NONE, 0, 0, 0, 0, 0);
    DeleteObject(font);
    return drawn ? nullptr : "caption";
}

}  // namespace demo
