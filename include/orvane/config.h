// Build-wide macros of the exported interface.
#pragma once

#include <stdint.h>

#if defined(_WIN32)
#  include <windows.h>
#else
#  include "orvane/host_windows.h"
#endif

// Library code is exported only through the binding table (the .def), never by attribute:
// an exported attribute would add a named export at the next free ordinal.
#if defined(_WIN32) && !defined(ORVANE_BUILDING_LIBRARY) && !defined(ORVANE_STATIC)
#  define ORVANE_API __declspec(dllimport)
#else
#  define ORVANE_API
#endif

// Flat exported functions and callbacks that callers hand in are __cdecl.
#if defined(_WIN32)
#  define ORVANE_CDECL __cdecl
#else
#  define ORVANE_CDECL __attribute__((cdecl))
#endif

// C linkage, so that C programs can include the headers too: ORVANE_EXTERN_C before one
// declaration, ORVANE_EXTERN_C_BEGIN ... ORVANE_EXTERN_C_END around a block of them. (C has no
// linkage blocks, so `ORVANE_EXTERN_C {` cannot compile as C: use the pair.)
#ifdef __cplusplus
#  define ORVANE_EXTERN_C extern "C"
#  define ORVANE_EXTERN_C_BEGIN extern "C" {
#  define ORVANE_EXTERN_C_END }
#else
#  define ORVANE_EXTERN_C extern
#  define ORVANE_EXTERN_C_BEGIN
#  define ORVANE_EXTERN_C_END
#endif

#ifndef __cplusplus
// C99 spells the alignment of a record field (alignas(8) before a double) as GCC does.
#  if !defined(alignas) && (!defined(__STDC_VERSION__) || __STDC_VERSION__ < 201112L)
#    define alignas(n) __attribute__((aligned(n)))
#  elif !defined(alignas)
#    include <stdalign.h>
#  endif

// C names records by their struct tags; these let C code name them as C++ does. The classes
// are opaque to C: their declarations are C++ only, and C holds them by pointer.
typedef struct AppContext AppContext;
typedef struct BankItemHeader BankItemHeader;
typedef struct BankTable BankTable;
typedef struct ChannelRecord ChannelRecord;
typedef struct CollisionHit CollisionHit;
typedef struct CollisionMask CollisionMask;
typedef struct DirtyList DirtyList;
typedef struct DisplayMode DisplayMode;
typedef struct DriverCopyItem DriverCopyItem;
typedef struct EffectParameter EffectParameter;
typedef struct FilterEntry FilterEntry;
typedef struct FilterList FilterList;
typedef struct FontInfoA FontInfoA;
typedef struct FontInfoW FontInfoW;
typedef struct FontItem FontItem;
typedef struct ImageInfo ImageInfo;
typedef struct ImageItem ImageItem;
typedef struct IndexedList IndexedList;
typedef struct IndexedListElement IndexedListElement;
typedef struct LayerRecord LayerRecord;
typedef struct LogPalette256 LogPalette256;
typedef struct MaskItem MaskItem;
typedef struct PackedFont PackedFont;
typedef struct PaletteObject PaletteObject;
typedef struct PixelInfo PixelInfo;
typedef struct PolygonExArgs PolygonExArgs;
typedef struct PreviewData PreviewData;
typedef struct RotationRequest RotationRequest;
typedef struct RotationRequestReal RotationRequestReal;
typedef struct SampleDeferredRecord SampleDeferredRecord;
typedef struct SampleExternalRecord SampleExternalRecord;
typedef struct SampleInfo SampleInfo;
typedef struct SampleItem SampleItem;
typedef struct SavedArea SavedArea;
typedef struct ScreenFormat ScreenFormat;
typedef struct SurfaceRoutines SurfaceRoutines;
typedef struct TransformedBox TransformedBox;
typedef struct WindowContext WindowContext;
typedef struct WindowParams WindowParams;
// The classes.
typedef struct CEffectEx CEffectEx;
typedef struct CFillData CFillData;
typedef struct CFilterImpl CFilterImpl;
typedef struct CSound CSound;
typedef struct CSoundAPI CSoundAPI;
typedef struct CSoundFilter CSoundFilter;
typedef struct CSoundFilterMgr CSoundFilterMgr;
typedef struct CSoundManager CSoundManager;
typedef struct CFilterMgr CFilterMgr;
typedef struct CImageFilter CImageFilter;
typedef struct CImageFilterMgr CImageFilterMgr;
typedef struct CInputBufFile CInputBufFile;
typedef struct CInputFile CInputFile;
typedef struct CInputMemFile CInputMemFile;
typedef struct COutputBufFile COutputBufFile;
typedef struct COutputFile COutputFile;
typedef struct COutputMemFile COutputMemFile;
typedef struct cSurfaceImplementation cSurfaceImplementation;
typedef struct cSurfaceObject cSurfaceObject;
#endif

// UTF-16 text: wchar_t is 2 bytes under Windows and 4 on Linux.
#if defined(_WIN32)
typedef wchar_t OrvChar16;
#elif defined(__cplusplus)
typedef char16_t OrvChar16;
#else
typedef uint16_t OrvChar16;  // C99 has no char16_t: the same 16-bit unit
#endif
