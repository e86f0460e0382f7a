// The wide-character layer: the library's interfaces take UTF-16 text and reach the system through
// its UTF-16 calls once InitWideApi has found them, or through its ANSI calls with conversion.
#pragma once

#include "orvane/types.h"

// As a code page argument: the library's conversion code page.
#define ORV_CONVERSION_CODE_PAGE (-1)

ORVANE_EXTERN_C_BEGIN
    // The code page of UTF-16 <-> ANSI conversions of file, library and dialog names and of the ANSI
    // entry points; 0 (the start value) is the system ANSI code page. Returns the previous one.
    ORVANE_API int ORVANE_CDECL SetAnsiCodePage(int codePage);
    // The conversion code page set by SetAnsiCodePage (0: the system ANSI code page).
    ORVANE_API int ORVANE_CDECL GetAnsiCodePage(void);
ORVANE_EXTERN_C_END

#if defined(_WIN32)
ORVANE_EXTERN_C_BEGIN
    // Switches the wrappers below to the system's UTF-16 calls when the system has them; 1 when it
    // does. Until then every wrapper takes the ANSI path.
    ORVANE_API int ORVANE_CDECL InitWideApi(void);

    // New zero-filled strings from the C heap, freed with FreeConvertedString: 3n + 3 bytes for n
    // UTF-16 units (more where a code page such as UTF-7 needs more), n + 1 units for n bytes.
    // Null for null input or when memory is short.
    ORVANE_API char* ORVANE_CDECL WideToAnsi(const OrvChar16* text, int codePage);
    // ANSI text in codePage (ORV_CONVERSION_CODE_PAGE: the library's) as a new UTF-16 string.
    ORVANE_API OrvChar16* ORVANE_CDECL AnsiToWide(const char* text, int codePage);
    // Frees a string from WideToAnsi or AnsiToWide; null is ignored.
    ORVANE_API void ORVANE_CDECL FreeConvertedString(void* text);

    // Wrappers. On the ANSI path a file or library name that the conversion code page cannot spell
    // exactly is not found: the ANSI call would see '?' (a wildcard) or a look-alike letter instead.
    ORVANE_API HMODULE ORVANE_CDECL LoadLibraryU(const OrvChar16* name);
    // Returns the length loaded; the buffer holds "" when nothing was loaded.
    ORVANE_API int ORVANE_CDECL LoadStringU(HINSTANCE module, UINT id, OrvChar16 * buffer, int max);
    // Copy the numeric fields and convert the face name with the system ANSI code page.
    ORVANE_API void ORVANE_CDECL LogFontAToW(LOGFONTW * dst, const LOGFONTA* src);
    // The reverse of LogFontAToW.
    ORVANE_API void ORVANE_CDECL LogFontWToA(LOGFONTA * dst, const LOGFONTW* src);
    // CreateFontIndirect with a UTF-16 face name; null when GDI makes no font.
    ORVANE_API HFONT ORVANE_CDECL CreateFontIndirectU(const LOGFONTW* font);
    // FindFirstFile with a UTF-16 pattern; INVALID_HANDLE_VALUE when nothing matches. Close the
    // handle with FindClose.
    ORVANE_API HANDLE ORVANE_CDECL FindFirstFileU(const OrvChar16* pattern, WIN32_FIND_DATAW* found);
    // FindNextFile into a UTF-16 record; FALSE when no more files match.
    ORVANE_API BOOL ORVANE_CDECL FindNextFileU(HANDLE find, WIN32_FIND_DATAW * found);
ORVANE_EXTERN_C_END
#endif
