// Palette objects, the nearest-colour search and the system colour cache.
//
// Ownership: palette objects are reference-counted and shared per thread: CreatePaletteObject of
// an equal palette returns the existing one with one more reference. Whoever gets a palette from
// a call that says "with a reference" releases it with ReleasePalette; surfaces and applications
// hold their own references. Colours are OrvColour (ORV_RGB); at 8 bits they are matched to the
// nearest entry, and ORV_PALETTE_INDEX(i) names an entry directly.
//
// Example:
//   PaletteObject* palette = CreatePaletteObject(description);   // a LOGPALETTE
//   surface.SetPalette(palette, TRUE);                            // the surface takes its own reference
//   ReleasePalette(palette);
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
    // The record as the LOGPALETTE that GDI and the palette calls take.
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
// A palette object with the description's entries (1 to 256; other counts are clamped). An equal
// palette of the calling thread is shared instead, with one more reference. Entry flags are
// cleared, and black at any index but 0 becomes (8, 0, 0). Release it with ReleasePalette; null
// for a null description or when memory is short.
ORVANE_API PaletteObject* ORVANE_CDECL CreatePaletteObject(const LOGPALETTE* description);
// Adds a reference; returns the palette (null stays null).
ORVANE_API PaletteObject* ORVANE_CDECL AddRefPalette(PaletteObject* palette);
// Drops a reference; the last one frees the object and its GDI palette. Null is ignored.
ORVANE_API void ORVANE_CDECL ReleasePalette(PaletteObject* palette);
// The calling thread's default palette, with a reference the caller releases; null before
// the thread's palettes exist (InitThreadPalettes).
ORVANE_API PaletteObject* ORVANE_CDECL GetDefaultPaletteObject(void);
// Copies count entries from index first (0..255, cut at 256) to destination; nothing for
// null pointers or an empty range.
ORVANE_API void ORVANE_CDECL CopyPaletteEntries(const PaletteObject* palette, PALETTEENTRY* destination, int first, int count);
// The GDI palette of the object, made on first use and owned by the object (do not delete it);
// null for a null object or when GDI makes none.
ORVANE_API HPALETTE ORVANE_CDECL GetPaletteHandle(PaletteObject* palette);
// Builds the object's 32 KB colour-to-index cache, which the 8-bit inks and alpha blends use;
// TRUE, or FALSE for a null object or when memory is short.
ORVANE_API BOOL ORVANE_CDECL PreparePaletteCache(PaletteObject* palette);
// The nearest entry through the cache (colours compared at 15 bits); the full search when no
// cache is prepared. 0 for a null palette.
ORVANE_API int ORVANE_CDECL GetNearestPaletteIndexCached(PaletteObject* palette, OrvColour colour);
// Fills table[256] with the nearest target index of each source entry; with keepZero only
// index 0 maps to index 0. FALSE (table unchanged) for null arguments or two equal full palettes.
ORVANE_API BOOL ORVANE_CDECL BuildPaletteTranslation(uint8_t* table, const PaletteObject* target, const PaletteObject* source, BOOL keepZero);
// A copy of the palette arranged for a palette screen: the entries nearest the 20 static system
// colours move into those colours' slots (0-9, 246-255), which then hold the system colours.
// table (256 bytes, may be null) receives where each old index went. Returns a palette with a
// reference the caller releases: the new one, or the input itself when nothing changed (table
// then the identity); null for a null palette.
ORVANE_API PaletteObject* ORVANE_CDECL MatchSystemPalette(PaletteObject* palette, uint8_t* table);
// GetSysColor through the cache (filled on first use); indices outside the cache ask the system.
ORVANE_API OrvColour ORVANE_CDECL GetSystemColour(int index);
// Reads the 29 system colours into the cache again (after a WM_SYSCOLORCHANGE).
ORVANE_API void ORVANE_CDECL RefreshSystemColours(void);
// As RefreshSystemColours, but only when the cache has been filled.
ORVANE_API void ORVANE_CDECL RefreshSystemColoursIfCached(void);
// Makes the calling thread's palette registry (counted: pair with FreeThreadPalettes) and
// returns its default palette, which the registry holds; null when memory is short. The library
// does this for the thread that loads it.
ORVANE_API PaletteObject* ORVANE_CDECL InitThreadPalettes(void);
// Undoes one InitThreadPalettes; the last one frees the thread's registry (palettes that surfaces
// still hold live until their last release).
ORVANE_API void ORVANE_CDECL FreeThreadPalettes(void);

// The system colour cache (exported data): 29 colours, and whether it has been filled.
// The cache itself, GetSysColor index by index.
ORVANE_API extern OrvColour SystemColourCache[29];
// Whether the cache has been filled.
ORVANE_API extern BOOL SystemColourCacheFilled;
ORVANE_EXTERN_C_END

#ifdef __cplusplus
// The nearest entry to colour by a full search (0 for a null palette or black).
// C++ linkage: GDI has a C function of this name (taking an HPALETTE), so this one is an
// overload on the palette object type.
ORVANE_API int ORVANE_CDECL GetNearestPaletteIndex(PaletteObject* palette, OrvColour colour);
#endif
