// The tiny format's filter: a reader that checks every header field before it trusts it, and
// the still and animation writers.
#include "tiny_format.h"

#include <new>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

namespace tiny {

// Reads and writes the tiny format: a file header, then for each frame a frame header, unpadded
// pixel rows and, when flagged, a plane of alpha rows. SaveImage writes a still in one pass.
// BeginSave, WriteFrame and EndSave build an animation, rewriting the file header in place as the
// frame count grows. For reading, BeginRead must succeed before ReadFrame, which takes the frames
// in order until frameCount. Digest reduces a frame's pixel bytes, without row padding, to one
// 32-bit value.
uint32_t Digest(const void* pixels, int width, int height, int pitch, int depth) {
    uint32_t h = 2166136261u;
    const int rowBytes = width * BytesPerPixel(depth);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(pixels) + static_cast<intptr_t>(y) * pitch;
        for (int i = 0; i < rowBytes; ++i) h = (h ^ row[i]) * 16777619u;
    }
    // 0 is reserved: WriteFrame stores it when there is no previous frame, so a computed 0 becomes
    // 1.
    return h ? h : 1;
}

namespace {

bool KnownDepth(int depth) { return depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32; }

// header_ and currentFrame serve both reading and animation saving, so starting one discards the
// state of the other. currentFrame is the index of the last finished frame, -1 before the first.
class TinyFilter final : public CFilterImpl {
public:
    explicit TinyFilter(const Config& config) : config_(config) {}
    ~TinyFilter() { free(line_); }

    void Release() override { delete this; }
    int GetID() override { return config_.id; }
    int Reserved4() override { return 0; }
    int GetSaveDepths() override { return config_.saveDepths; }
    int CanRead(CInputFile* stream) override { return tiny::CanRead(stream); }
    int ReadsImages() override { return 1; }
    int ReadsAnimations() override { return 1; }
    int WritesImages() override { return 1; }
    int WritesAnimations() override { return 1; }
    int IsAnimation() override { return frameCount > 1; }
    int GetTransparentColor(int* out) override {
        if (!(header_.flags & kFlagTransparent)) return 0;
        *out = static_cast<int>(header_.transparent);
        return 1;
    }

    int BeginRead(CInputFile* stream) override {
        if (StreamStatus s = stream->Read(&header_, sizeof header_)) return static_cast<int>(s);
        const Header& h = header_;
        // These checks come first because later steps rely on them: the width and depth size the
        // row buffer, and the palette count sizes the copy into sourcePalette.
        if (h.magic != kMagic || h.width < 1 || h.width > kMaxSide || h.height < 1 || h.height > kMaxSide ||
            !KnownDepth(h.depth) || h.frameCount < 1 || h.frameCount > kMaxFrames || h.paletteCount < 0 ||
            h.paletteCount > 256)
            return FILTER_ERR_UNKNOWN_FORMAT;
        width = h.width;
        height = h.height;
        imageDepth = h.depth;
        ComputeLineSize();
        lineSize = bytesPerLine;
        frameCount = h.frameCount;
        currentFrame = -1;
        SetAlphaFlag((h.flags & kFlagAlpha) ? 1 : 0);
        if (h.paletteCount > 0 || h.depth == 8) {
            if (!InitPalette(h.paletteCount)) return FILTER_ERR_NOMEM;
            memcpy(sourcePalette->palPalEntry, h.palette, sizeof(PALETTEENTRY) * h.paletteCount);
        }
        free(line_);
        line_ = static_cast<uint8_t*>(malloc(static_cast<size_t>(bytesPerLine)));
        if (!line_) return FILTER_ERR_NOMEM;
        dataStart_ = stream->GetPosition();
        rewound_ = false;
        return 0;
    }

    int ReadFrame(CInputFile* stream, void* pixels, int pitch, void* alpha, int alphaPitch) override {
        if (currentFrame + 1 >= frameCount) return STREAM_ERR_EOF;
        // Rewind has no stream to seek, so it only sets this mark, and the move back to the first
        // frame header happens here.
        if (rewound_) {
            stream->Seek(dataStart_, 0);
            rewound_ = false;
        }
        FrameHeader frame;
        if (StreamStatus s = stream->Read(&frame, sizeof frame)) return static_cast<int>(s);
        pluginValue33 = frame.args[4];
        pluginValue34 = static_cast<int32_t>(frame.previousDigest);
        for (int y = 0; y < height; ++y) {
            // Rows are read even when pixels is null, to keep the stream in step. bytesPerLine has
            // to equal the width * BytesPerPixel(depth) that the writers store, or later rows
            // would shift.
            if (StreamStatus s = stream->Read(line_, bytesPerLine)) return static_cast<int>(s);
            if (pixels) ConvertLine(static_cast<uint8_t*>(pixels) + static_cast<intptr_t>(y) * pitch, line_, width);
        }
        if (header_.flags & kFlagAlpha) {
            for (int y = 0; y < height; ++y) {
                // Unwanted alpha is read into line_ to get past it; width bytes fit, since each
                // known depth takes at least one byte per pixel.
                uint8_t* row = alpha ? static_cast<uint8_t*>(alpha) + static_cast<intptr_t>(y) * alphaPitch : line_;
                if (StreamStatus s = stream->Read(row, width)) return static_cast<int>(s);
            }
        }
        ++currentFrame;
        return 0;
    }

    void Rewind() override {
        currentFrame = -1;
        rewound_ = true;
    }

    int SaveImage(COutputFile* out, const void* pixels, int w, int h, int depth, int pitch, const LOGPALETTE* palette,
                  const void* alphaOrTransparent, int alphaPitch) override {
        Header header = NewHeader(w, h, depth, 1, palette);
        // alphaPitch decides what the pointer means: non-zero makes it an alpha plane, zero makes
        // it a pointer to one 32-bit colour. A null pointer or a colour of 0 records nothing.
        if (alphaPitch != 0) {
            header.flags |= kFlagAlpha;
        } else if (alphaOrTransparent && *static_cast<const uint32_t*>(alphaOrTransparent) != 0) {
            header.flags |= kFlagTransparent;
            header.transparent = *static_cast<const uint32_t*>(alphaOrTransparent);
        }
        if (StreamStatus s = out->Write(&header, sizeof header)) return static_cast<int>(s);
        FrameHeader frame = {};
        if (StreamStatus s = out->Write(&frame, sizeof frame)) return static_cast<int>(s);
        if (int s = WriteRows(out, pixels, w * BytesPerPixel(depth), h, pitch)) return s;
        if (alphaPitch != 0) return WriteRows(out, alphaOrTransparent, w, h, alphaPitch);
        return 0;
    }

    int BeginSave(COutputFile* out, int w, int h, int depth, int a, int b, int c, int d, int e, int f) override {
        if (!KnownDepth(depth)) return FILTER_ERR_DEPTH;
        // The frame count and palette start empty and are filled in by WriteFrame. Writing the
        // header now reserves its space ahead of the frames.
        header_ = NewHeader(w, h, depth, 0, nullptr);
        const int args[6] = {a, b, c, d, e, f};
        memcpy(header_.saveArgs, args, sizeof args);
        headerAt_ = out->GetPosition();
        width = w;
        height = h;
        imageDepth = depth;
        currentFrame = -1;
        return static_cast<int>(out->Write(&header_, sizeof header_));
    }

    int WriteFrame(COutputFile* out, const void* previous, const void* pixels, int w, int h, int pitch, int depth,
                   int a, int b, int c, int d, int e, int f) override {
        if (depth == 8 && currentFrame == -1 && a != 0) {
            // BeginAnimationSave hands the first frame the surface palette.
            const auto* palette = reinterpret_cast<const LOGPALETTE*>(static_cast<intptr_t>(a));
            header_.paletteCount = palette->palNumEntries > 256 ? 256 : palette->palNumEntries;
            memcpy(header_.palette, palette->palPalEntry, sizeof(PALETTEENTRY) * header_.paletteCount);
        }
        // previous is walked with the row step of pixels, so the caller must lay it out that way:
        // with a step of 64, row 2 is read from byte 128.
        FrameHeader frame = {{a, b, c, d, e, f}, previous ? Digest(previous, w, h, pitch, depth) : 0};
        if (StreamStatus s = out->Write(&frame, sizeof frame)) return static_cast<int>(s);
        if (int s = WriteRows(out, pixels, w * BytesPerPixel(depth), h, pitch)) return s;
        ++currentFrame;
        header_.frameCount = currentFrame + 1;
        // Patched after every frame, so the stored count matches the frames written so far even
        // before EndSave.
        return PatchHeader(out);
    }

    void EndSave(COutputFile* out, int value) override {
        header_.finishValue = value;
        PatchHeader(out);
    }

private:
    Header NewHeader(int w, int h, int depth, int frames, const LOGPALETTE* palette) const {
        Header header;
        memset(&header, 0, sizeof header);
        header.magic = kMagic;
        header.writerID = config_.id;
        header.width = w;
        header.height = h;
        header.depth = depth;
        header.frameCount = frames;
        if (palette) {
            // A palette claiming 300 entries is stored as 256, the most BeginRead accepts.
            header.paletteCount = palette->palNumEntries > 256 ? 256 : palette->palNumEntries;
            memcpy(header.palette, palette->palPalEntry, sizeof(PALETTEENTRY) * header.paletteCount);
        }
        return header;
    }

    static int WriteRows(COutputFile* out, const void* rows, int rowBytes, int h, int pitch) {
        for (int y = 0; y < h; ++y) {
            // pitch may be negative: rows then points at the last row in memory and the loop walks
            // back.
            const uint8_t* row = static_cast<const uint8_t*>(rows) + static_cast<intptr_t>(y) * pitch;
            if (StreamStatus s = out->Write(row, rowBytes)) return static_cast<int>(s);
        }
        return 0;
    }

    // The header at the start of the file, then back to its end.
    int PatchHeader(COutputFile* out) {
        int end = out->GetPosition();
        out->Seek(headerAt_, 0);
        StreamStatus s = out->Write(&header_, sizeof header_);
        // Without this seek the next frame would overwrite the first one.
        out->Seek(end, 0);
        return static_cast<int>(s);
    }

    Config config_;
    Header header_ = {};
    uint8_t* line_ = nullptr;
    int dataStart_ = 0;
    int headerAt_ = 0;
    bool rewound_ = false;
};

}  // namespace

// Null when memory runs out; otherwise the object lives until its Release is called.
CFilterImpl* NewFilter(const Config& config) { return new (std::nothrow) TinyFilter(config); }

// Consumes four bytes and doesn't seek back, so the stream must be repositioned before BeginRead,
// which reads the header from its first byte.
int CanRead(CInputFile* stream) {
    uint32_t magic = 0;
    return stream->Read(&magic, sizeof magic) == 0 && magic == kMagic;
}

}  // namespace tiny
