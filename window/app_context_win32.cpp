// Creating and destroying applications, and their display format.
#include <windows.h>
#include <stdlib.h>
#include <unknwn.h>

#include <new>

#include "orvane/banks.h"
#include "surface/module_win32.h"
#include "window/app_list.h"
#include "window/app_palette.h"
#include "window/window_release.h"

using namespace orv;

namespace {

void FreeRecord(AppContext* app) {
    app->WindowList().~IndexedList();
    free(app);
}

}  // namespace

extern "C" AppContext* ORVANE_CDECL CreateAppContext(HINSTANCE instance, HPALETTE palette) {
    auto* app = static_cast<AppContext*>(calloc(1, sizeof(AppContext)));
    if (!app) return nullptr;
    new (&app->WindowList()) IndexedList;
    app->instance = instance;
    app->modeWord = ORV_CODE_8BIT;
    app->masterVolume = 100;
    app->channelCount = APP_CHANNEL_COUNT;
    app->musicDevice = -1;
    if (!SetAppPalette(app, palette, nullptr) || !RecreateDefaultSurface(app)) {
        if (app->palette) ReleasePalette(app->palette);
        FreeRecord(app);
        return nullptr;
    }
    RegisterApp(app);
    return app;
}

extern "C" int ORVANE_CDECL SetDisplayFormat(AppContext* app, int mode) {
    if (!app) return 0;
    int code = mode & APP_MODE_FORMAT_MASK;
    if (code == 0) code = ScreenFormatCode();
    if (code != ORV_CODE_8BIT && code != ORV_CODE_24BIT && code != ORV_CODE_15BIT && code != ORV_CODE_16BIT &&
        code != ORV_CODE_32BIT) {
        code = ORV_CODE_8BIT;
    }
    const uint16_t previous = app->modeWord;
    app->modeWord = static_cast<uint16_t>(code);
    if (!RecreateDefaultSurface(app)) app->modeWord = previous;  // the surface and its format stay together
    for (int h = app->WindowList().usedHead; h;) {
        if (auto* window = static_cast<WindowContext*>(app->WindowList().ListGetNext(&h))) {
            window->modeWord = app->modeWord;
        }
    }
    return app->modeWord;
}

extern "C" void ORVANE_CDECL DestroyAppContext(AppContext* app) {
    if (!app || (app->flags & APP_FLAG_DESTROYING)) return;
    app->flags |= APP_FLAG_DESTROYING;
    DestroyAppWindows(app);
    BankLockTable(app, -1);
    BankFreeTable(app, BANK_TABLE_IMAGES);
    BankFreeTable(app, BANK_TABLE_FONTS);
    BankFreeTable(app, BANK_TABLE_SAMPLES);
    BankUnlockTable(app, -1);
    if (app->palette) ReleasePalette(app->palette);
    app->palette = nullptr;
    if (app->defaultSurface) app->defaultSurface->Release();
    app->defaultSurface = nullptr;
    UnregisterApp(app);
    app->flags &= ~APP_FLAG_DESTROYING;
    if (app->directDraw) static_cast<IUnknown*>(app->directDraw)->Release();
    FreeRecord(app);
}

extern "C" int ORVANE_CDECL GetLibraryVersion(void) { return ORVANE_LIBRARY_VERSION; }

extern "C" int ORVANE_CDECL GetAppPaletteAttribute(AppContext* app) {
    return app ? static_cast<int>(app->paletteAttribute) : 4;
}
