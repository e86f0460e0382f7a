// The palettes of an application: the current one, those of the other formats, and palettes
// made from bitmaps.
#include <windows.h>
#include <string.h>

#include "palette/default_palettes.h"
#include "window/app_palette.h"
#include "window/window_palette.h"

using namespace orv;

namespace {

// Entries of the palette a format shows: the application's at 8 bits, the built-in ones of
// the 1- and 4-bit formats; none for true colour.
int FormatEntries(const AppContext* app, int code, const PALETTEENTRY** entries) {
    if (code == ORV_CODE_DEFAULT && app) code = app->modeWord & APP_MODE_FORMAT_MASK;
    static const PALETTEENTRY kTwo[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    switch (code) {
        case ORV_CODE_8BIT:
            if (!app || !app->palette) return 0;
            *entries = app->palette->entries;
            return app->palette->count;
        case ORV_CODE_1BIT:
            *entries = kTwo;
            return 2;
        case ORV_CODE_4BIT_PACKED:
        case ORV_CODE_4BIT_PLANAR:
            *entries = StandardPalette16().palPalEntry;
            return 16;
        default:
            return 0;
    }
}

// Windows take the application palette: all of them, or with `onlyFrom` those that showed that
// palette or none yet (a window given a palette of its own keeps it).
void SelectIntoWindows(AppContext* app, bool onlyFrom, HPALETTE from) {
    for (int h = app->WindowList().usedHead; h;) {
        auto* c = static_cast<WindowContext*>(app->WindowList().ListGetNext(&h));
        if (!c) continue;
        if (!onlyFrom || !c->selectedPalette || c->selectedPalette == from) SelectWindowPalette(c, app->palette);
    }
}

// Colours of a bitmap's table, clamped as its reader clamps them: biClrUsed bounded by 2^bits,
// none beyond 8 bits.
int TableColours(const BITMAPINFOHEADER& h) {
    if (h.biBitCount > 8 || h.biBitCount == 0) return 0;
    const DWORD most = 1u << h.biBitCount;
    return static_cast<int>(h.biClrUsed && h.biClrUsed < most ? h.biClrUsed : most);
}

}  // namespace

extern "C" int ORVANE_CDECL FindNearestColourIndex(AppContext* app, int code, OrvColour colour) {
    const PALETTEENTRY* entries = nullptr;
    if (code == ORV_CODE_DEFAULT && app) code = app->modeWord & APP_MODE_FORMAT_MASK;
    if (code == ORV_CODE_8BIT) return app && app->palette ? GetNearestPaletteIndex(app->palette, colour) : -1;
    const int count = FormatEntries(app, code, &entries);
    if (!count) return -1;
    int best = 0;
    long bestDistance = 0x7FFFFFFF;
    for (int i = 0; i < count; ++i) {
        long dr = long(colour & 0xFF) - entries[i].peRed, dg = long((colour >> 8) & 0xFF) - entries[i].peGreen,
             db = long((colour >> 16) & 0xFF) - entries[i].peBlue;
        long d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) bestDistance = d, best = i;
    }
    return best;
}

extern "C" OrvColour ORVANE_CDECL GetFormatPaletteColour(AppContext* app, int code, int index) {
    const PALETTEENTRY* entries = nullptr;
    const int count = FormatEntries(app, code, &entries);
    if (index < 0 || index >= count) return 0;
    return ORV_RGB(entries[index].peRed, entries[index].peGreen, entries[index].peBlue);
}

extern "C" int ORVANE_CDECL GetPaletteForFormat(LOGPALETTE* buffer, int code, AppContext* app) {
    const PALETTEENTRY* entries = nullptr;
    const int count = FormatEntries(app, code, &entries);
    if (!buffer || !count) return count;
    buffer->palVersion = 0x300;
    buffer->palNumEntries = static_cast<WORD>(count);
    for (int i = 0; i < count; ++i) {
        buffer->palPalEntry[i] = entries[i];
        buffer->palPalEntry[i].peFlags = 0;
    }
    return count;
}

extern "C" HPALETTE ORVANE_CDECL CreateDIBPalette(const BITMAPINFO* bitmap) {
    PaletteDescription<256> description = DefaultPalette256();
    if (bitmap) {
        const int colours = TableColours(bitmap->bmiHeader);
        const int copied = colours < 236 ? colours : 236;
        const auto* table =
            reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(bitmap) + bitmap->bmiHeader.biSize);
        for (int i = 0; i < copied; ++i) {
            PALETTEENTRY& e = description.palPalEntry[10 + i];
            e.peRed = table[i].rgbRed;
            e.peGreen = table[i].rgbGreen;
            e.peBlue = table[i].rgbBlue;
            e.peFlags = PC_NOCOLLAPSE;
        }
    }
    description.palVersion = 0x300;
    description.palNumEntries = 256;
    return CreatePalette(reinterpret_cast<const LOGPALETTE*>(&description));
}

extern "C" int ORVANE_CDECL UseSystemPalette(AppContext* app, HPALETTE palette) {
    if (!app || !palette) return 0;
    if (app->palette && GetPaletteHandle(app->palette) == palette) return 1;
    if (!SetAppPalette(app, palette, nullptr)) return 0;
    if ((app->modeWord & APP_MODE_FORMAT_MASK) == ORV_CODE_8BIT) SelectIntoWindows(app, false, nullptr);
    return 1;
}

extern "C" int ORVANE_CDECL ReplaceAppPalette(AppContext* app, HPALETTE palette, PaletteObject* record) {
    if (!app) return 0;
    if (record) AddRefPalette(record);  // the application holds its own reference
    HPALETTE old = app->palette ? GetPaletteHandle(app->palette) : nullptr;
    if (!SetAppPalette(app, palette, record)) {
        if (record) ReleasePalette(record);
        return 0;
    }
    if ((app->modeWord & APP_MODE_FORMAT_MASK) == ORV_CODE_8BIT) SelectIntoWindows(app, true, old);
    return 1;
}
