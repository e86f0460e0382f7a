// Application and window contexts.
#pragma once

#include "orvane/surface.h"
#include "orvane/types.h"

#define APP_MODE_FORMAT_MASK 0x000F
#define APP_MODE_DRIVER 0x0010
#define APP_MODE_DRIVER_CODE6 0x0080

// The root record of one application (1028 bytes, allocated by the library). The fields after
// the default surface are laid out with the banks, sound and window code.
struct AppContext {
    HINSTANCE instance;
    uint16_t modeWord;  // bits 0-3 format code; APP_MODE_DRIVER; APP_MODE_DRIVER_CODE6
    uint16_t flags;
    uint32_t paletteAttribute;  // index standing for opaque black in converted 16-colour images
    PaletteObject* palette;
    void* bankTables[6];
    uint8_t reserved[8];
    cSurfaceImplementation* defaultSurface;
    uint8_t later[1028 - 52];
};

#ifdef __cplusplus
static_assert(offsetof(AppContext, modeWord) == 4 && offsetof(AppContext, palette) == 12, "AppContext layout");
static_assert(offsetof(AppContext, bankTables) == 16 && offsetof(AppContext, defaultSurface) == 48, "AppContext layout");
static_assert(sizeof(AppContext) == 1028, "AppContext layout");
#endif
