// A plug-in whose answers are hostile. Streams start with "HOST" and a mode letter:
//   W  width and height 0x7FFFFFFF        Z  width 0            N  width -3
//   H  1048576 x 1048576 at 32 bits       4  depth 4            B  the header read fails
//   R  4 x 4, every frame read fails      P  4 x 4 at 8 bits with a 300-entry palette of its own
//   Q  4 x 4 at 8 bits, its 1028-byte source palette claiming 300 entries
//   F  an "animation" of 0x7FFFFFFF frames whose current frame is INT_MIN
#include <limits.h>
#include <new>
#include <stdlib.h>
#include <string.h>

#include "orvane/filter_impl.h"
#include "orvane/filter_manager.h"

namespace {

constexpr int kFilterId = ORV_FILTER_ID('H', 'O', 'S', 'T');

int ReadMode(CInputFile* stream, char* mode) {
    char head[5] = {};
    if (stream->Read(head, sizeof head) != 0 || memcmp(head, "HOST", 4) != 0) return 0;
    *mode = head[4];
    return 1;
}

class HostileFilter final : public CFilterImpl {
public:
    ~HostileFilter() { free(ownPalette_); }
    void Release() override { delete this; }
    int GetID() override { return kFilterId; }
    int Reserved4() override { return 0; }
    int CanRead(CInputFile* stream) override { return ReadMode(stream, &mode_); }
    int ReadsImages() override { return 1; }
    int ReadsAnimations() override { return 1; }
    int IsAnimation() override { return mode_ == 'F'; }
    LOGPALETTE* GetPalette() override { return ownPalette_ ? ownPalette_ : sourcePalette; }

    int BeginRead(CInputFile* stream) override {
        if (!ReadMode(stream, &mode_)) return FILTER_ERR_UNKNOWN_FORMAT;
        width = height = 4;
        imageDepth = 24;
        switch (mode_) {
            case 'W':
                width = height = INT_MAX;
                break;
            case 'Z':
                width = 0;
                break;
            case 'N':
                width = -3;
                break;
            case 'H':
                width = height = 1 << 20;
                imageDepth = 32;
                break;
            case '4':
                imageDepth = 4;
                break;
            case 'B':
                return STREAM_ERR_READ;
            case 'P': {
                imageDepth = 8;
                const size_t bytes = 4 + 300 * sizeof(PALETTEENTRY);
                ownPalette_ = static_cast<LOGPALETTE*>(calloc(1, bytes));
                if (!ownPalette_) return FILTER_ERR_NOMEM;
                ownPalette_->palVersion = 0x300;
                ownPalette_->palNumEntries = 300;
                for (int i = 0; i < 300; ++i) ownPalette_->palPalEntry[i].peRed = static_cast<BYTE>(i);
                break;
            }
            case 'Q':
                imageDepth = 8;
                if (!InitPalette(256)) return FILTER_ERR_NOMEM;
                for (int i = 0; i < 256; ++i) sourcePalette->palPalEntry[i].peGreen = static_cast<BYTE>(i);
                sourcePalette->palNumEntries = 300;
                break;
            case 'F':
                frameCount = INT_MAX;
                currentFrame = INT_MIN;
                break;
            default:
                break;
        }
        ComputeLineSize();
        lineSize = bytesPerLine;
        return 0;
    }

    // Four pixels a row of four rows: indices 0-3, or four colours.
    int ReadFrame(CInputFile*, void* pixels, int pitch, void*, int) override {
        if (mode_ == 'R') return STREAM_ERR_EOF;
        if (width != 4 || height != 4) return STREAM_ERR_FAILED;
        uint8_t line[16] = {0, 1, 2, 3, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0};
        for (int y = 0; y < 4; ++y)
            if (pixels) ConvertLine(static_cast<uint8_t*>(pixels) + static_cast<intptr_t>(y) * pitch, line, 4);
        ++reads_;
        currentFrame = INT_MIN + reads_;
        return 0;
    }

private:
    char mode_ = 0;
    int reads_ = 0;
    LOGPALETTE* ownPalette_ = nullptr;
};

}  // namespace

extern "C" {

void* ORVANE_CDECL CreateFilter(int) { return new (std::nothrow) HostileFilter(); }
int ORVANE_CDECL CanReadFile(CInputFile* stream) {
    char mode;
    return ReadMode(stream, &mode);
}
int ORVANE_CDECL GetFilterID(void) { return kFilterId; }
const char* ORVANE_CDECL GetFilterName(void) { return "Hostile answers"; }
unsigned int ORVANE_CDECL GetPriority(void) { return 50; }

}  // extern "C"
