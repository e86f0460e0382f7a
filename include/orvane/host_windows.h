// The Windows types that the public headers use, with their exact 32-bit layouts, for the
// Linux host build of the platform-free code. Under Windows <windows.h> provides them.
#pragma once

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#  error "use <windows.h> under Windows"
#endif

typedef int32_t BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t UINT;
typedef int32_t INT;
typedef uint32_t ULONG;
typedef DWORD COLORREF;
typedef void* LPVOID;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef char CHAR;
#ifdef __cplusplus
// wchar_t is 4 bytes on Linux, so a 16-bit unit is needed to keep LOGFONTW's size.
typedef char16_t WCHAR;
#else
typedef uint16_t WCHAR;  // C99 has no char16_t: the same 16-bit unit
#endif

// Each handle points to its own struct that is never defined, so passing an HWND where an HDC is
// expected fails to compile.
#define ORVANE_HOST_HANDLE(name) typedef struct name##__* name
ORVANE_HOST_HANDLE(HDC);
ORVANE_HOST_HANDLE(HWND);
ORVANE_HOST_HANDLE(HPALETTE);
ORVANE_HOST_HANDLE(HBITMAP);
ORVANE_HOST_HANDLE(HFONT);
ORVANE_HOST_HANDLE(HICON);
ORVANE_HOST_HANDLE(HMENU);
ORVANE_HOST_HANDLE(HINSTANCE);
ORVANE_HOST_HANDLE(HRGN);
ORVANE_HOST_HANDLE(HPEN);
ORVANE_HOST_HANDLE(HBRUSH);
#undef ORVANE_HOST_HANDLE
typedef void* HANDLE;
typedef void* HGDIOBJ;
typedef HINSTANCE HMODULE;
typedef HICON HCURSOR;

#define TRUE 1
#define FALSE 0
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)

typedef struct tagRECT {
    LONG left, top, right, bottom;
} RECT;

typedef struct tagPOINT {
    LONG x, y;
} POINT;

typedef struct tagSIZE {
    LONG cx, cy;
} SIZE;

typedef struct tagPALETTEENTRY {
    BYTE peRed, peGreen, peBlue, peFlags;
} PALETTEENTRY;

typedef struct tagLOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    // Declared with one entry but used as a variable-length tail: a palette of 256 entries needs 4
    // + 256 * 4 = 1028 bytes, not sizeof(LOGPALETTE).
    PALETTEENTRY palPalEntry[1];
} LOGPALETTE;

typedef struct tagRGBQUAD {
    // Blue comes first here and red first in PALETTEENTRY, so colours must be converted field by
    // field, not copied as raw bytes.
    BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER;

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO;

#pragma pack(push, 2)
// With 2-byte packing bfSize sits at offset 2 and bfOffBits at 10, giving 14 bytes; natural
// alignment would pad after bfType and give 16.
typedef struct tagBITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
} BITMAPFILEHEADER;
#pragma pack(pop)

// The sound formats of the multimedia headers, byte-packed as there (18 bytes).
#pragma pack(push, 1)
typedef struct tWAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    // Ends at byte 18; without the packing, two tail bytes would round the size up to 20.
    WORD cbSize;
} WAVEFORMATEX;
#pragma pack(pop)
#define WAVE_FORMAT_PCM 1

#define LF_FACESIZE 32
typedef struct tagLOGFONTA {
    LONG lfHeight, lfWidth, lfEscapement, lfOrientation, lfWeight;
    BYTE lfItalic, lfUnderline, lfStrikeOut, lfCharSet;
    BYTE lfOutPrecision, lfClipPrecision, lfQuality, lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA;

typedef struct tagLOGFONTW {
    LONG lfHeight, lfWidth, lfEscapement, lfOrientation, lfWeight;
    BYTE lfItalic, lfUnderline, lfStrikeOut, lfCharSet;
    BYTE lfOutPrecision, lfClipPrecision, lfQuality, lfPitchAndFamily;
    // 28 bytes of fields plus 32 * 2 bytes of name make 92.
    WCHAR lfFaceName[LF_FACESIZE];
} LOGFONTW;

#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
#define BI_BITFIELDS 3

#define PC_NOCOLLAPSE 4

#ifdef __cplusplus
static_assert(sizeof(RECT) == 16, "RECT");
static_assert(sizeof(LOGPALETTE) == 8, "LOGPALETTE");
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER");
static_assert(sizeof(BITMAPFILEHEADER) == 14, "BITMAPFILEHEADER");
static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA");
static_assert(sizeof(LOGFONTW) == 92, "LOGFONTW");
#endif
