// CFilterImpl: the base class of the filter objects that image plug-ins create, and the
// pixel-conversion services it gives them.
//
// Plug-ins are separately built libraries that derive from this class, so its virtual-table
// order and its field layout are an interface: never reorder, insert or remove an operation or a
// field. There is no C++ virtual destructor (it would take two slots): slot 0 is the deleting
// destructor with flags, bit 0 = free the memory.
//
// Writing a plug-in filter: derive from CFilterImpl, implement the pure operations, and make
// Release destroy the object (`delete this` in a final class). Operations whose default suits the plug-in need
// not be overridden: the defaults with an exported body are reached through the library, the
// trivial ones are inline below. BeginRead parses the header and fills width, height,
// imageDepth, the palette (InitPalette), frameCount and alphaFlag; SetOutputFormat then picks the
// depth the library wants, and ReadFrame converts each decoded line with ConvertLine.
//
// Status results are 0 or one of the FILTER_ERR_ values of orvane/types.h.
#pragma once

#include "orvane/streams.h"
#include "orvane/types.h"

// Bits of GetSaveDepths.
#define FILTER_SAVE_8 0x04
#define FILTER_SAVE_15 0x08
#define FILTER_SAVE_16 0x10
#define FILTER_SAVE_24 0x20
#define FILTER_SAVE_32 0x40
#define FILTER_SAVE_ALL 0x7C

// Filter IDs are four-character codes, first character in the low byte.
#define ORV_FILTER_ID(a, b, c, d)                                                                    \
    ((int)((uint32_t)(uint8_t)(a) | ((uint32_t)(uint8_t)(b) << 8) | ((uint32_t)(uint8_t)(c) << 16) | \
           ((uint32_t)(uint8_t)(d) << 24)))
// The IDs of the plug-ins that come with the library (bin/plugins), as LoadImageFile reports
// them and SaveSurface takes them. Shorter codes end in spaces: 'PNG ' is not 'PNG'.
#define FILTER_ID_BMP 0x20504D42   // "BMP ": reads and writes; the default writer (ID 0)
#define FILTER_ID_PNG 0x20474E50   // "PNG ": reads and writes
#define FILTER_ID_JPEG 0x4745504A  // "JPEG": reads
#define FILTER_ID_GIF 0x20464947   // "GIF ": reads images and animations
#define FILTER_ID_TGA 0x20414754   // "TGA ": reads

// A marker in inverseTable: the nearest target colour of that slot is found on first use.
#define FILTER_INVERSE_UNSET 253

#ifdef __cplusplus
class CFilterImpl {
public:
    CFilterImpl();
    // Copies the owned palettes and tables too, so that both objects can free their own.
    CFilterImpl(const CFilterImpl& other);
    // Frees sourcePalette, targetPalette, savedSourcePalette, paletteRemap and inverseTable.
    ~CFilterImpl();
    // Frees this object's palettes and tables, then copies the other's fields and owned blocks.
    CFilterImpl& operator=(const CFilterImpl& other);

    // 0. Runs the destructor; bit 0 of flags also frees the memory. Returns the object. Derived
    // classes that are destroyed through this slot override it.
    virtual void* DeletingDestructor(unsigned int flags) {
        this->CFilterImpl::~CFilterImpl();
        if (flags & 1) ::operator delete(this);
        return this;
    }
    // 1. Destroys this object.
    virtual void Release() = 0;
    // 2. A plug-in operation the library never calls (does nothing; one body with EndSave).
    virtual void Reserved2(int value1, int value2);
    // 3. The four-character filter ID.
    virtual int GetID() = 0;
    // 4. A plug-in operation the library never calls.
    virtual int Reserved4() = 0;
    // 5. Depths the filter writes, FILTER_SAVE_ bits (all five by default).
    virtual int GetSaveDepths();
    // 6. A plug-in operation the library never calls (returns 1; one body with Reserved35).
    virtual int Reserved6();
    // 7. A plug-in option; ignored by default.
    virtual void SetOption(int /*option*/) {}
    // 8. Nonzero when this object accepts the stream's contents.
    virtual int CanRead(CInputFile* stream) = 0;
    // 9-12. What the filter does.
    virtual int ReadsImages() { return 0; }
    // Nonzero when it reads animations.
    virtual int ReadsAnimations() { return 0; }
    // Nonzero when it writes still images (SaveImage).
    virtual int WritesImages() { return 0; }
    // Nonzero when it writes animations (BeginSave, WriteFrame, EndSave).
    virtual int WritesAnimations() { return 0; }
    // 13. Parses the header: width, height, imageDepth, palette, frameCount, alphaFlag.
    virtual int BeginRead(CInputFile* stream) = 0;
    // 14. Decodes the next frame in the output format into pixels (top row first, signed row step
    // pitch) and, when alpha is not null, its alpha plane.
    virtual int ReadFrame(CInputFile* stream, void* pixels, int pitch, void* alpha, int alphaPitch) = 0;
    // 15. Writes one image. With alphaPitch nonzero, alphaOrTransparent is the first row of the
    // alpha plane; with 0, it points at the transparent colour (an OrvColour) or is null.
    virtual int SaveImage(COutputFile* stream, const void* pixels, int width, int height, int depth, int pitch,
                          const LOGPALETTE* palette, const void* alphaOrTransparent, int alphaPitch);
    // 16, 17. End of reading and of writing.
    virtual void EndRead(CInputFile* /*stream*/) {}
    // The end of writing; nothing by default.
    virtual void EndWrite(COutputFile* /*stream*/) {}
    // 18-23. The header as BeginRead filled it.
    //
    // Three of these share their exported ordinals with members of other classes: one body
    // serves both names, because both return the 32-bit field at the same offset. GetHeight
    // (offset 8) is served at 518, 882 and 883 by CEffectEx::GetFlags; GetDepth (offset 12) shares 485,
    // 523, 559 and 570 with CInputMemFile::GetPosition; GetPalette (offset 60) shares 544 with
    // CSound::IsPaused. The field offsets below must stay where they are for that reason too.
    virtual int GetWidth() { return width; }
    // The image height in pixels.
    virtual int GetHeight();
    // The bytes of one row that GetImageSize counts (lineSize).
    virtual int GetLineSize();
    // The bits per pixel of the file's image (imageDepth).
    virtual int GetDepth();
    // lineSize x height: the bytes of one frame.
    virtual int GetImageSize();
    // The file's palette (sourcePalette), owned by the object; null without one.
    virtual LOGPALETTE* GetPalette();
    // 24. Nonzero (with *out set) when the file defines a transparent colour.
    virtual int GetTransparentColor(int* /*out*/) { return 0; }
    // 25. The alpha flag (the same body as GetAlphaFlag).
    virtual int HasAlpha();
    // 26. The depth (8, 15, 16, 24 or 32) and, for 8, the palette that ReadFrame delivers;
    // prepares the conversion tables. 0, 1 when memory is short, 14 for a bad argument.
    virtual int SetOutputFormat(int depth, const LOGPALETTE* palette);
    // 27-29. Animation state: currentFrame is the frame decoded (or written) last, -1 for none.
    virtual int IsAnimation() { return 0; }
    // The number of frames (1 for a still image).
    virtual int GetFrameCount();
    // The frame decoded or written last; -1 for none.
    virtual int GetCurrentFrame();
    // 30. Stores {0, 0, width, height}; returns the height.
    virtual int GetBounds(RECT* bounds);
    // 31-36. Plug-in operations that the library only forwards.
    virtual int Reserved31() { return 0; }
    // A plug-in operation only forwarded; 0 by default.
    virtual int Reserved32() { return 0; }
    // A plug-in operation only forwarded; returns the plug-in's value 33 (0 by default).
    virtual int Reserved33();
    // A plug-in operation only forwarded; returns the plug-in's value 34 (0 by default).
    virtual int Reserved34(int value);
    // A plug-in operation only forwarded; 1 by default.
    virtual int Reserved35();
    // A plug-in operation only forwarded; 0 by default.
    virtual int Reserved36() { return 0; }
    // 37. Back to the first frame.
    virtual void Rewind() {}
    // 38-40. Writing an animation; a-f belong to the plug-in's protocol and are only forwarded.
    virtual int BeginSave(COutputFile* stream, int width, int height, int depth, int a, int b, int c, int d, int e,
                          int f);
    // Writes one frame of an animation begun with BeginSave; previous is the frame before (null
    // for the first). FILTER_ERR_UNSUPPORTED by default.
    virtual int WriteFrame(COutputFile* stream, const void* previous, const void* pixels, int width, int height,
                           int pitch, int depth, int a, int b, int c, int d, int e, int f);
    // Ends an animation; value is the plug-in's. Nothing by default.
    virtual void EndSave(COutputFile* stream, int value);

    // Services for plug-ins.
    // A zeroed 256-entry sourcePalette (version 0x300) holding count entries; 0 when memory is
    // short or count lies outside 0..256.
    int InitPalette(int count);
    // bytesPerPixel and bytesPerLine (unpadded) from width and imageDepth.
    void ComputeLineSize();
    // Converts count pixels from imageDepth to outputDepth.
    void ConvertLine(void* destination, const void* source, int count);
    // 1, or 0 when a table cannot be allocated.
    int PrepareConversion();
    // Prepares the index table from sourcePalette to targetPalette for 8-bit output; 1, or 0
    // without both palettes or when memory is short.
    int BuildPaletteRemap();
    // Sets whether the image has an alpha plane (HasAlpha); returns value.
    int SetAlphaFlag(int value);
    // Whether the image has an alpha plane.
    int GetAlphaFlag();

private:
    int RemapFor8BitImage();

public:
    int32_t width;
    int32_t height;
    int32_t imageDepth;     // bits per pixel in the file
    int32_t bytesPerLine;   // for imageDepth, unpadded
    int32_t lineSize;       // the line size GetImageSize multiplies
    int32_t bytesPerPixel;  // for imageDepth
    int32_t alphaFlag;
    int32_t pluginReserved[3];
    int32_t frameCount;         // 1 after construction
    int32_t currentFrame;       // left to the plug-in
    int32_t pluginValue34;      // what Reserved34 returns
    int32_t pluginValue33;      // what Reserved33 returns
    LOGPALETTE* sourcePalette;  // the file's palette: 1028 bytes, owned
    int32_t conversionNeeded;
    int32_t rebuildInverse;
    int32_t outputDepth;
    int32_t outputBytesPerPixel;
    LOGPALETTE* targetPalette;       // owned copy of the 8-bit output palette
    LOGPALETTE* savedSourcePalette;  // owned: the source palette paletteRemap was built for
    uint8_t* paletteRemap;           // 256 bytes, owned
    uint8_t* inverseTable;           // 65536 bytes, owned: RGB565 key -> target index
};

#endif  // __cplusplus

#define ORVANE_FILTER_IMPL_VIRTUAL_COUNT 41

ORVANE_EXTERN_C_BEGIN
    // The entry of pal with the smallest |dr| + |dg| + |db|; the lowest index wins ties, an exact
    // match ends the search; 0 for a null or empty palette. Reads at most 256 entries.
    ORVANE_API int ORVANE_CDECL FindNearestColor(const LOGPALETTE* pal, int red, int green, int blue);
#if defined(_WIN32)
    // The exported virtual table of the base class, from its first slot.
    ORVANE_API extern void* const _vtbl_CFilterImpl[ORVANE_FILTER_IMPL_VIRTUAL_COUNT];
#endif
ORVANE_EXTERN_C_END
