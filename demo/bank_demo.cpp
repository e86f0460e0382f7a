// Images enter the bank once and are named by handle from then on; their collision masks come
// from the bank too, built on first use, so a contact test costs two look-ups and a bit test.
#include "demo/bank_demo.h"

#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <vector>

namespace demo {

namespace {

// The pixels of a surface as a 32-bit image in the bank's layout (top row first, blue first),
// followed by its alpha plane when it has one.
std::vector<uint8_t> BankPixels(cSurfaceObject* s) {
    const int w = s->GetWidth(), h = s->GetHeight(), alphaRow = (w + 3) & ~3;
    const bool alpha = s->HasAlphaChannel();
    std::vector<uint8_t> data(static_cast<size_t>(w) * h * 4 + (alpha ? static_cast<size_t>(alphaRow) * h : 0));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            OrvColour c = 0;
            s->GetPixel(x, y, &c);
            uint8_t* p = &data[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = ORV_BLUE(c);
            p[1] = ORV_GREEN(c);
            p[2] = ORV_RED(c);
        }
    }
    if (alpha) {
        uint8_t* plane = &data[static_cast<size_t>(w) * h * 4];
        const uint8_t* from = s->GetAlphaChannel();
        const int step = s->GetAlphaRowStep();
        for (int y = 0; y < h; ++y) memcpy(plane + y * alphaRow, from + y * step, w);
    }
    return data;
}

constexpr int kFormat32 = 8;
constexpr int kShare = 0x20, kWithAlpha = 0x1000;

const uint8_t* Bits(const CollisionMask* m) { return reinterpret_cast<const uint8_t*>(m) + m->bitsOffset; }

// The ball rolls right, its lowest rows grazing the star's top point; its box meets the star's box
// well before its round edge meets the point.
bool ReportContact(AppContext* app, int ball, int star) {
    const CollisionMask* b = GetImageMask(app, ball, 0);
    const CollisionMask* s = GetImageMask(app, star, 0);
    if (!b || !s) {
        printf("bank: no collision masks\n");
        return false;
    }
    const int starX = 100, starY = 0, ballY = starY - b->height + 12;
    int boxes = -1, pixels = -1;
    for (int x = starX - b->width - 4; x < starX + s->width && pixels < 0; ++x) {
        const bool overlap = x + b->width > starX && x < starX + s->width;
        if (overlap && boxes < 0) boxes = x;
        if (TestMaskMask(Bits(b), Bits(s), x, ballY, b->width, b->height, starX, starY, s->width, s->height))
            pixels = x;
    }
    printf("bank: the ball's box meets the star's at x=%d, its pixels touch the star at x=%d\n", boxes, pixels);
    return pixels >= boxes;
}

LRESULT CALLBACK DemoWindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcA(window, message, w, l);
}

bool OpenSpriteWindow(AppContext* app) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DemoWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "OrvaneDemoWindow";
    wc.cbWndExtra = sizeof(void*);
    RegisterClassA(&wc);
    WindowParams p = {};
    p.size = offsetof(WindowParams, wrap);
    p.instance = wc.hInstance;
    p.width = -320;  // negative: the client area's size
    p.height = -200;
    p.workWidth = -320;
    p.workHeight = -200;
    p.style = WS_OVERLAPPEDWINDOW;
    p.title = "Orvane demo";
    p.className = wc.lpszClassName;
    p.cursor = reinterpret_cast<HCURSOR>(1);
    p.background = ORV_RGB(0, 0, 64);
    p.kind = WINDOW_KIND_SPRITES;
    WindowContext* c = CreateWindowContext(app, &p);
    if (reinterpret_cast<uintptr_t>(c) <= 2) {
        printf("bank: could not open a window (code %u)\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(c)));
        return false;
    }
    RECT client;
    GetClientRect(GetWindowHandle(c), &client);
    printf("window: client %ldx%ld, frame adds %dx%d, work area %dx%d, found again by handle: %s\n", client.right,
           client.bottom, c->frameWidth, c->frameHeight, c->workWidth, c->workHeight,
           FindWindowContext(GetWindowHandle(c)) == c ? "yes" : "no");
    return true;
}

}  // namespace

int StoreImage(AppContext* app, cSurfaceObject* s, int flags) {
    std::vector<uint8_t> pixels = BankPixels(s);
    return AddImage(app, s->GetWidth(), s->GetHeight(), s->GetWidth() / 2, s->GetHeight() / 2, 0, 0,
                    s->GetTransparentColour(), flags | kFormat32 | (s->HasAlphaChannel() ? kWithAlpha : 0),
                    pixels.data(), nullptr);
}

bool RunBankDemo(SceneAssets* assets) {
    AppContext* app = CreateAppContext(GetModuleHandleA(nullptr), nullptr);
    if (!app) {
        printf("bank: no application record\n");
        return false;
    }
    SetDisplayFormat(app, kFormat32);
    const int ball = StoreImage(app, &assets->ball, 0);
    const int star = StoreImage(app, &assets->star, kShare);
    const int again = StoreImage(app, &assets->star, kShare);  // the same pixels are stored once
    ImageInfo info = {};
    GetImageInfo(app, star, &info);
    printf("bank: ball %d, star %d, the star again %d (references %d), %d bytes for the ball with its alpha plane\n",
           ball, star, again, info.references,
           ImageDataSize(assets->ball.GetWidth(), assets->ball.GetHeight(), kFormat32 | kWithAlpha));
    bool ok = ball && star && again == star && ReportContact(app, ball, star) && OpenSpriteWindow(app);
    DestroyAppContext(app);  // its windows, images and masks go with it
    return ok;
}

}  // namespace demo
