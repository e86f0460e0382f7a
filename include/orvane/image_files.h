// Image import and export: the filter context that walks one plug-in filter object through its
// reading or saving protocol, and the flat functions that load and save surfaces and animations.
//
// Reading:  OpenFileW / OpenStream (identified, header read) -> optional SetReadFormat ->
//           ReadImage / SeekFrame any number of times -> Close.
// Writing:  SelectFilterByID / SelectFilterAt -> SaveImageFileW, or BeginSaveFileW /
//           BeginSaveStream -> WriteFrameData ... -> FinishSave -> Close.
// Status results are 0 or one of the FILTER_ERR_ values of orvane/types.h.
//
// Ownership: the manager (CImageFilterMgr, orvane/filter_manager.h) owns the loaded plug-ins and
// must outlive every context and call that uses it. A context owns the streams it opened by name
// and the filter object; streams you pass in stay yours. The flat functions return 1 on success
// and 0 on failure (no filter loaded, no file, no filter that recognises it, a folder that does
// not exist).
//
// Example:
//   CImageFilterMgr filters;
//   filters.LoadImageFilters("C:\\app\\plugins", 0);       // the .ift files of the package
//   cSurfaceObject picture;
//   int id = 0;
//   if (LoadImageFile(&filters, "title.png", &picture, &id, 0) == 1 && id == FILTER_ID_PNG)
//       SaveSurface(&filters, "title.bmp", &picture, 0);   // 0: the BMP writer
#pragma once

#include "orvane/filter_impl.h"
#include "orvane/filter_manager.h"
#include "orvane/streams.h"
#include "orvane/surface.h"
#include "orvane/types.h"

// Load flags.
#define LOAD_KEEP_DEPTH 0x1           // keep the surface's depth; the filter converts to it
#define LOAD_KEEP_PALETTE 0x2         // 8-bit surfaces: keep the palette and map the image into it
#define LOAD_TRANSPARENT_TOPLEFT 0x4  // without a transparent colour in the file, use pixel (0, 0)
#define LOAD_NO_TRANSPARENCY 0x8      // turn transparency off after loading

#ifdef __cplusplus
// One manager, one input or output stream and one filter object. Not polymorphic; callers may
// keep it on the stack. A context is used by one thread at a time.
class CImageFilter {
public:
    // A context on the manager (not owned: it must outlive the context), with nothing open.
    explicit CImageFilter(CImageFilterMgr* manager);
    // Frees the previous frame, releases the filter object and deletes the owned streams.
    ~CImageFilter();
    CImageFilter(const CImageFilter&) = delete;
    CImageFilter& operator=(const CImageFilter&) = delete;

    // Opening for reading. OpenFileW uses an input that is already attached instead of the name.
    int OpenFileW(const OrvChar16* name);
    // OpenFileW with an ANSI name (conversion code page); FILTER_ERR_NOMEM when converting fails.
    int OpenFile(const char* name);
    // The stream stays the caller's.
    int OpenStream(CInputFile* stream);
    // Finds the filter for the input (a preselected one first) and reads the header.
    int Identify();
    // 1 when the filter was created; the old object is released only then.
    int SelectFilterByID(int id);
    // Creates the filter object of manager entry i; 1, or 0 outside the list or when the plug-in
    // makes none (the previous object then stays).
    int SelectFilterAt(int i);
    // Depth 0: the image's own; depth 8 without a palette: the image's palette.
    int SetReadFormat(int width, int height, int depth, const LOGPALETTE* palette);
    // The next frame, in the read format (chosen from these arguments if not chosen yet).
    int ReadImage(void* pixels, int width, int height, int pitch, int depth, const LOGPALETTE* palette, void* alpha,
                  int alphaPitch);
    // Decodes up to frame (clamped to the last one), rewinding when it lies behind.
    int SeekFrame(void* pixels, int pitch, int frame);
    // Back to the first frame of an animation; nothing for still images.
    void RewindFrames();

    // Writing. With alphaPitch nonzero, alphaOrTransparent is the alpha plane's first row;
    // with 0, a pointer to the transparent colour or null.
    int SaveImageFileW(const OrvChar16* name, const void* pixels, int width, int height, int depth, int pitch,
                       const LOGPALETTE* palette, const void* alphaOrTransparent, int alphaPitch);
    // SaveImageFileW with an ANSI name.
    int SaveImageFile(const char* name, const void* pixels, int width, int height, int depth, int pitch,
                      const LOGPALETTE* palette, const void* alphaOrTransparent, int alphaPitch);
    // a-f (and e-l, g-t below) belong to the plug-in's protocol and are only forwarded.
    int BeginSaveFileW(const OrvChar16* name, int width, int height, int depth, int a, int b, int c, int d, int e,
                       int f);
    // BeginSaveFileW with an ANSI name.
    int BeginSaveFile(const char* name, int width, int height, int depth, int a, int b, int c, int d, int e, int f);
    // The stream stays the caller's.
    int BeginSaveStream(COutputFile* stream, int width, int height, int depth, int a, int b, int c, int d, int e,
                        int f);
    // Writes a frame; the context keeps a copy, handed to the filter as the previous frame of
    // the next one.
    int WriteFrameData(const void* pixels, int width, int height, int pitch, int depth, int e, int f, int g, int h,
                       int l);
    // Writes a frame with the caller's previous frame.
    int WriteFrameWithPrevious(const void* current, const void* previous, int width, int height, int pitch, int depth,
                               int g, int h, int l, int m, int o, int t);
    // Ends an animation being written (the filter's EndSave; value is the plug-in's).
    void FinishSave(int value);
    // The output's length, or FILTER_ERR_NOT_OPEN.
    int GetOutputLength();
    // Ends reading or writing and deletes the owned streams; the filter object stays selected.
    int Close();

    // The current filter's index in the manager, its display name ("" when none).
    int GetFilterIndex();
    // The current filter's display name ("" without one), owned by the manager.
    const char* GetFilterDisplayName();
    // The same in UTF-16.
    const OrvChar16* GetFilterDisplayNameW();

    // The filter object's answers; 0 (nothing) without a filter object.
    int GetWidth();
    // The filter object's answer (0 without one): the image height.
    int GetHeight();
    // The filter object's answer (0 without one): the file's bits per pixel.
    int GetDepth();
    // The filter object's answer (0 without one): the bytes of one frame.
    int GetImageSize();
    // The filter object's answer (0 without one): the bytes of one row.
    int GetLineSize();
    // The file's palette, owned by the filter object; null without one.
    LOGPALETTE* GetPalette();
    // The filter object's answer (0 without one): nonzero when the image has an alpha plane.
    int HasAlpha();
    // The filter object's answer (0 without one): the FILTER_SAVE_ bits of the depths it writes.
    int GetSaveDepths();
    // The filter object's answer (0 without one): its four-character ID (FILTER_ID_*).
    int GetID();
    // The filter object's answer (0 without one): nonzero for an animation.
    int IsAnimation();
    // The filter object's answer (0 without one): the number of frames.
    int GetFrameCount();
    // The filter object's answer (0 without one): the frame read last, -1 for none.
    int GetCurrentFrame();
    // The filter object's answer (0 without one): nonzero when it writes still images.
    int WritesImages();
    // The filter object's answer (0 without one): nonzero when it writes animations.
    int WritesAnimations();
    // The filter object's answer (0 without one): nonzero, with *out set, when the file defines a transparent colour.
    int GetTransparentColor(int* out);
    // The image's rectangle {0, 0, width, height}; nothing without a filter object.
    void GetBounds(RECT* bounds);
    // Passes a plug-in option on to the filter object.
    void SetOption(int option);
    // Plug-in operations 31-36, forwarded; 0 without a filter object.
    int Reserved31();
    // Forwarded (see Reserved31).
    int Reserved32();
    // Forwarded (see Reserved31).
    int Reserved33();
    // Forwarded (see Reserved31).
    int Reserved34(int value);
    // Forwarded (see Reserved31).
    int Reserved35();
    // Forwarded (see Reserved31).
    int Reserved36();

    CImageFilterMgr* manager;  // never owned
    CInputFile* input;
    int32_t ownsInput;
    int32_t readyToRead;  // 1 once the read format of the current input is chosen
    COutputFile* output;
    int32_t ownsOutput;
    uint8_t* previousFrame;      // copy of the frame written last
    uint32_t previousFrameSize;  // the reserved field: bytes allocated for previousFrame
    CFilterImpl* filter;
};

#endif  // __cplusplus

ORVANE_EXTERN_C_BEGIN
    // The manager argument is the image filter manager; the animation functions ignore it.
    // Results are 1 on success and 0 on failure.

    // Loads an image into the surface, recreating it at the image's size and (unless
    // LOAD_KEEP_DEPTH) depth. filterID, when not null, receives the ID of the filter used.
    ORVANE_API int ORVANE_CDECL LoadImageStream(CImageFilterMgr * manager, CInputFile * stream,
                                                cSurfaceObject * surface, int* filterID, int flags);
    // The next frame of an open animation into the surface (its size, depth and row step).
    ORVANE_API int ORVANE_CDECL ReadAnimationFrame(CImageFilterMgr * manager, cSurfaceObject * surface,
                                                   CImageFilter * context);
    // The context's Close().
    ORVANE_API int ORVANE_CDECL CloseAnimation(CImageFilterMgr * manager, CImageFilter * context);
    // One more frame of an animation begun with BeginAnimationSave; value goes to the plug-in.
    ORVANE_API int ORVANE_CDECL WriteAnimationFrame(CImageFilterMgr * manager, cSurfaceObject * surface,
                                                    CImageFilter * context, int value);

#if defined(_WIN32)
    // Loads the image file into the surface (see LoadImageStream); 1, or 0 when no plug-in is loaded,
    // the file cannot be opened, no filter recognises it or memory is short.
    ORVANE_API int ORVANE_CDECL LoadImageFileW(CImageFilterMgr * manager, const OrvChar16* name,
                                               cSurfaceObject* surface, int* filterID, int flags);
    // LoadImageFileW with an ANSI name.
    ORVANE_API int ORVANE_CDECL LoadImageFile(CImageFilterMgr * manager, const char* name, cSurfaceObject* surface,
                                              int* filterID, int flags);
    // Opens the animation in the context and reads its first frame; the context stays open.
    ORVANE_API int ORVANE_CDECL OpenAnimationW(CImageFilterMgr * manager, const OrvChar16* name,
                                               cSurfaceObject* surface, CImageFilter* context, int flags);
    // OpenAnimationW with an ANSI name.
    ORVANE_API int ORVANE_CDECL OpenAnimation(CImageFilterMgr * manager, const char* name, cSurfaceObject* surface,
                                              CImageFilter* context, int flags);
    // Begins the file and writes the surface as its first frame; a-d are the plug-in's.
    ORVANE_API int ORVANE_CDECL BeginAnimationSaveW(CImageFilterMgr * manager, const OrvChar16* name,
                                                    cSurfaceObject* surface, CImageFilter* context, int a, int b, int c,
                                                    int d);
    // BeginAnimationSaveW with an ANSI name.
    ORVANE_API int ORVANE_CDECL BeginAnimationSave(CImageFilterMgr * manager, const char* name, cSurfaceObject* surface,
                                                   CImageFilter* context, int a, int b, int c, int d);
    // filterID 0: the default writer FILTER_ID_BMP.
    ORVANE_API int ORVANE_CDECL SaveSurfaceW(CImageFilterMgr * manager, const OrvChar16* name, cSurfaceObject* surface,
                                             int filterID);
    // SaveSurfaceW with an ANSI name: writes the surface through the filter of that ID (0: BMP);
    // 1, or 0 when there is no such filter, it cannot write the surface or the file cannot be made.
    ORVANE_API int ORVANE_CDECL SaveSurface(CImageFilterMgr * manager, const char* name, cSurfaceObject* surface,
                                            int filterID);
    // isStill receives 1 for a still image, 0 for an animation or on failure.
    ORVANE_API int ORVANE_CDECL QueryImageFileW(CImageFilterMgr * manager, const OrvChar16* name, int* isStill);
    // QueryImageFileW with an ANSI name: 1 when a filter recognises the file.
    ORVANE_API int ORVANE_CDECL QueryImageFile(CImageFilterMgr * manager, const char* name, int* isStill);
    // 1 when a loaded filter recognises the file, else 0.
    ORVANE_API int ORVANE_CDECL CanLoadImageFileW(CImageFilterMgr * manager, const OrvChar16* name);
    // CanLoadImageFileW with an ANSI name.
    ORVANE_API int ORVANE_CDECL CanLoadImageFile(CImageFilterMgr * manager, const char* name);
    // For images of depth <= 8 with a palette: copies it (at most 256 entries, count set) to out,
    // which has room for 256 entries.
    ORVANE_API int ORVANE_CDECL GetImageFilePaletteW(CImageFilterMgr * manager, const OrvChar16* name, LOGPALETTE* out);
    // GetImageFilePaletteW with an ANSI name.
    ORVANE_API int ORVANE_CDECL GetImageFilePalette(CImageFilterMgr * manager, const char* name, LOGPALETTE* out);
#endif
ORVANE_EXTERN_C_END
