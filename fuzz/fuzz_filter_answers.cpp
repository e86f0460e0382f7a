// A plug-in's answers are outside input: this target lets the data choose what a filter object
// reports (size, depth, palette count and colours, frames, alpha, transparent colour) and the
// lines it decodes, then loads it into a surface of the data's choice and seeks its frames.
#include <limits.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "filters/filter_entry.h"
#include "orvane/filters.h"

namespace {

const int kId = ORV_FILTER_ID('F', 'U', 'Z', 'Z');

struct Reader {
    const uint8_t* p;
    size_t left;
    uint32_t Take(int bytes) {
        uint32_t v = 0;
        for (int i = 0; i < bytes && left; ++i, --left) v |= static_cast<uint32_t>(*p++) << (8 * i);
        return v;
    }
};

// Answers from the first bytes of the stream; decodes lines from the rest. Like a well-behaved
// plug-in it writes only the rows and pixels it announced.
class FuzzFilter final : public CFilterImpl {
public:
    void Release() override { delete this; }
    int GetID() override { return kId; }
    int Reserved4() override { return 0; }
    int CanRead(CInputFile*) override { return 1; }
    int IsAnimation() override { return animation_; }
    int GetTransparentColor(int* out) override {
        if (!hasTransparent_) return 0;
        *out = transparent_;
        return 1;
    }

    int BeginRead(CInputFile* stream) override {
        uint8_t head[24];
        if (stream->Read(head, sizeof head) != 0) return STREAM_ERR_EOF;
        Reader r = {head, sizeof head};
        width = static_cast<int16_t>(r.Take(2));
        height = static_cast<int16_t>(r.Take(2));
        const int depths[] = {8, 15, 16, 24, 32, 4, 12, 99};
        imageDepth = depths[r.Take(1) % 8];
        int paletteCount = static_cast<int>(r.Take(2) % 320);
        alphaFlag = r.Take(1) & 1;
        frameCount = static_cast<int32_t>(r.Take(4));
        currentFrame = static_cast<int32_t>(r.Take(4));
        animation_ = r.Take(1) & 1;
        hasTransparent_ = r.Take(1) & 1;
        transparent_ = static_cast<int>(r.Take(4));
        lineSize = static_cast<int32_t>(r.Take(2));
        if (paletteCount > 0 || imageDepth == 8) {
            // Counts above 256 are refused by InitPalette; a plug-in may still write one in.
            if (!InitPalette(paletteCount > 256 ? 256 : paletteCount)) return FILTER_ERR_NOMEM;
            sourcePalette->palNumEntries = static_cast<WORD>(paletteCount);
            int got = 0;
            stream->ReadCounted(sourcePalette->palPalEntry, 1024, &got);
        }
        if (width > 64 || height > 64) return FILTER_ERR_UNKNOWN_FORMAT;  // keeps each run small
        return 0;
    }

    int ReadFrame(CInputFile* stream, void* pixels, int pitch, void* alpha, int alphaPitch) override {
        if (width <= 0 || height <= 0) return STREAM_ERR_FAILED;
        std::vector<uint8_t> line(static_cast<size_t>(width) * 4);
        for (int y = 0; y < height; ++y) {
            int got = 0;
            if (stream->ReadCounted(line.data(), static_cast<int>(line.size()), &got) != 0 && got == 0)
                return STREAM_ERR_EOF;
            if (pixels)
                ConvertLine(static_cast<uint8_t*>(pixels) + static_cast<intptr_t>(y) * pitch, line.data(), width);
            if (alpha) memcpy(static_cast<uint8_t*>(alpha) + static_cast<intptr_t>(y) * alphaPitch, line.data(), width);
        }
        currentFrame = static_cast<int32_t>(static_cast<uint32_t>(currentFrame) + 1u);
        return 0;
    }

private:
    int animation_ = 0;
    int hasTransparent_ = 0;
    int transparent_ = 0;
};

void* ORVANE_CDECL CreateFuzz(int) { return new FuzzFilter(); }
int ORVANE_CDECL CanReadFuzz(CInputFile*) { return 1; }

cSurfaceObject* Prototype(int depth) {
    cSurfaceObject* p = nullptr;
    cSurfaceObject::GetSurfacePrototype(&p, depth, 0, 0);
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (cSurfaceObject::InitLibrary(), true);
    (void)ready;
    if (size < 3) return 0;
    const int flags = data[0] & 0xF;
    const int surfaceDepths[] = {0, 8, 15, 16, 24, 32, 8, 24};
    const int surfaceDepth = surfaceDepths[data[1] % 8];
    const int seek = static_cast<int8_t>(data[2]);
    std::vector<uint8_t> block(data + 3, data + size);

    CImageFilterMgr manager;
    manager.LoadFiltersW(nullptr, nullptr, 0);
    auto* e = static_cast<FilterEntry*>(calloc(1, sizeof(FilterEntry)));
    if (!e) return 0;
    e->filterID = kId;
    e->create = CreateFuzz;
    e->canRead = CanReadFuzz;
    if (!orv::filters::InsertByPriority(manager.list, e)) {
        free(e);
        return 0;
    }

    cSurfaceObject surface;
    if (surfaceDepth) surface.Create(5, 3, Prototype(surfaceDepth));
    CInputMemFile in;
    in.AttachMemory(block.empty() ? nullptr : block.data(), static_cast<int>(block.size()));
    LoadImageStream(&manager, &in, &surface, nullptr, flags);

    // The same answers through the context: a frame search and the palette a caller would copy.
    in.Seek(0, 0);
    CImageFilter context(&manager);
    if (context.OpenStream(&in) == 0 && context.GetWidth() > 0 && context.GetHeight() > 0) {
        std::vector<uint8_t> pixels(static_cast<size_t>(context.GetWidth()) * context.GetHeight() * 4);
        if (context.SetReadFormat(context.GetWidth(), context.GetHeight(), 32, nullptr) == 0)
            context.SeekFrame(pixels.data(), context.GetWidth() * 4, seek);
    }
    context.Close();
    return 0;
}
