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

#ifdef __cplusplus
#  define ORVANE_EXTERN_C extern "C"
#else
#  define ORVANE_EXTERN_C
#endif

// UTF-16 text: wchar_t is 2 bytes under Windows and 4 on Linux.
#if defined(_WIN32)
typedef wchar_t OrvChar16;
#else
typedef char16_t OrvChar16;
#endif
