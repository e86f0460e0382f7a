// Palette objects, the nearest-colour search and the system colour cache.
#pragma once

#include "orvane/types.h"

// A shared, reference-counted palette registered per thread. The first three fields form a
// LOGPALETTE of 256 entries.
struct PaletteObject {
    uint16_t version;  // 0x300
    uint16_t count;    // entries in use, 1..256
    PALETTEENTRY entries[256];
    uint8_t* lookupCache;  // null, or 32768 bytes: 15-bit colour key -> index
    HPALETTE paletteHandle;
    int32_t blackIndex;
    int32_t references;
};

// A palette description with room for all 256 entries (a LOGPALETTE that can be passed on).
struct LogPalette256 {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[256];
#ifdef __cplusplus
    const LOGPALETTE* AsLogPalette() const { return reinterpret_cast<const LOGPALETTE*>(this); }
#endif
};

#ifdef __cplusplus
static_assert(sizeof(PaletteObject) == 1044, "palette object layout");
static_assert(offsetof(PaletteObject, lookupCache) == 1028, "palette object layout");
static_assert(offsetof(PaletteObject, blackIndex) == 1036, "palette object layout");
static_assert(offsetof(PaletteObject, references) == 1040, "palette object layout");
#endif

ORVANE_EXTERN_C_BEGIN
ORVANE_API PaletteObject* ORVANE_CDECL CreatePaletteObject(const LOGPALETTE* description);
ORVANE_API PaletteObject* ORVANE_CDECL AddRefPalette(PaletteObject* palette);
ORVANE_API void ORVANE_CDECL ReleasePalette(PaletteObject* palette);
ORVANE_API PaletteObject* ORVANE_CDECL GetDefaultPaletteObject(void);
ORVANE_API void ORVANE_CDECL CopyPaletteEntries(const PaletteObject* palette, PALETTEENTRY* destination, int first, int count);
ORVANE_API HPALETTE ORVANE_CDECL GetPaletteHandle(PaletteObject* palette);
ORVANE_API BOOL ORVANE_CDECL PreparePaletteCache(PaletteObject* palette);
ORVANE_API int ORVANE_CDECL GetNearestPaletteIndexCached(PaletteObject* palette, OrvColour colour);
ORVANE_API BOOL ORVANE_CDECL BuildPaletteTranslation(uint8_t* table, const PaletteObject* target, const PaletteObject* source, BOOL keepZero);
ORVANE_API PaletteObject* ORVANE_CDECL MatchSystemPalette(PaletteObject* palette, uint8_t* table);
ORVANE_API OrvColour ORVANE_CDECL GetSystemColour(int index);
ORVANE_API void ORVANE_CDECL RefreshSystemColours(void);
ORVANE_API void ORVANE_CDECL RefreshSystemColoursIfCached(void);
ORVANE_API PaletteObject* ORVANE_CDECL InitThreadPalettes(void);
ORVANE_API void ORVANE_CDECL FreeThreadPalettes(void);

// The system colour cache (exported data): 29 colours, and whether it has been filled.
ORVANE_API extern OrvColour SystemColourCache[29];
ORVANE_API extern BOOL SystemColourCacheFilled;
ORVANE_EXTERN_C_END

#ifdef __cplusplus
// C++ linkage: GDI has a C function of this name (taking an HPALETTE), so this one is an
// overload on the palette object type.
ORVANE_API int ORVANE_CDECL GetNearestPaletteIndex(PaletteObject* palette, OrvColour colour);
#endif
