// Creating and destroying applications, and their display format.
#include <windows.h>
#include <stdlib.h>
#include <unknwn.h>

#include <new>

#include "orvane/banks.h"
#include "orvane/sound.h"
#include "sound/sample_channels.h"
#include "surface/module_win32.h"
#include "surface/prototype_registry.h"
#include "window/app_list.h"
#include "window/app_palette.h"
#include "window/window_release.h"

using namespace orv;

namespace {

// Creates and destroys application records and switches their display format. The format code in
// modeWord determines the default surface's depth, so it is written before that surface is made
// and put back if making it fails. Creation registers the record last, and destruction removes
// windows before the palette and surface they may use. Depths without a format code map to 0,
// which callers take as no driver format.
int CodeOfDepth(int depth) {
    switch (depth) {
        case 8:
            return ORV_CODE_8BIT;
        case 15:
            return ORV_CODE_15BIT;
        case 16:
            return ORV_CODE_16BIT;
        case 24:
            return ORV_CODE_24BIT;
        case 32:
            return ORV_CODE_32BIT;
        default:
            return 0;
    }
}

// The format code a display driver draws in, 0 when the driver cannot be loaded.
int DriverFormat(int driverCode) {
    if (!LoadSurfaceDriver(driverCode)) return 0;
    cSurfaceImplementation* prototype = cSurfaceObject::GetImplementation(&DriverPrototype(driverCode, SURFACE_KIND_DRIVER_SCREEN));
    return prototype ? CodeOfDepth(prototype->depth) : 0;
}

void FreeRecord(AppContext* app) {
    // The record comes from calloc and its list was constructed in place, so the destructor is
    // called by hand before free.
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
    // Full volume, as a channel chosen automatically gets: zeroed channels made a sound played
    // on a numbered channel silent until the program set that channel's volume.
    for (int n = 1; n <= APP_CHANNEL_COUNT; ++n) orv::sound::ChannelOf(app, n)->volume = 100;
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
    if (code == ORV_CODE_DEFAULT) code = ScreenFormatCode();
    if (code != ORV_CODE_8BIT && code != ORV_CODE_24BIT && code != ORV_CODE_15BIT && code != ORV_CODE_16BIT &&
        code != ORV_CODE_32BIT) {
        code = ORV_CODE_8BIT;
    }
    const uint16_t previous = app->modeWord;
    app->modeWord = static_cast<uint16_t>(code);
    if (mode & APP_MODE_DRIVER) {
        // The Direct3D 9 driver first unless the caller asks for the other; the plain format
        // stays when neither loads.
        int driverCode = (mode & APP_MODE_DRIVER_CODE6) ? 0 : DriverFormat(kDriverCode5);
        if (driverCode) {
            app->modeWord = static_cast<uint16_t>((mode & ~APP_MODE_FORMAT_MASK & ~APP_MODE_DRIVER_CODE6) | driverCode);
        } else if ((driverCode = DriverFormat(kDriverCode6)) != 0) {
            app->modeWord = static_cast<uint16_t>((mode & ~APP_MODE_FORMAT_MASK) | APP_MODE_DRIVER_CODE6 | driverCode);
        }
    }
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
    // The music first, then the channels, whose sounds read the sample bank's data: they stop
    // before it goes.
    StopSample(app, SAMPLE_MIDI, 0);
    StopSample(app, SAMPLE_WAVE, 0);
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

// The value is the palette's blackIndex, stored whenever the palette is set; without an
// application it is 4.
extern "C" int ORVANE_CDECL GetAppPaletteAttribute(AppContext* app) {
    return app ? static_cast<int>(app->paletteAttribute) : 4;
}
