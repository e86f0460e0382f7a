// The fuzz targets of the image plug-ins share this: the input is a whole file, read through a
// filter object as the library reads it (recognise, header, an output format, every frame).
// The output depth and row direction come from the input's length, so each input stays one
// fixed case.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "orvane/filter_impl.h"
#include "orvane/palette.h"
#include "orvane/streams.h"

namespace fuzz {

inline int ReadThroughFilter(CFilterImpl* (*create)(), const uint8_t* data, size_t size) {
    // A copy of its own, so that reads past the file are seen by the sanitizer.
    std::vector<uint8_t> file(data, data + size);
    CInputMemFile in;
    in.AttachMemory(file.empty() ? nullptr : file.data(), static_cast<int>(file.size()));
    CFilterImpl* filter = create();
    if (!filter) return 0;
    filter->CanRead(&in);
    in.Seek(0, 0);
    if (filter->BeginRead(&in) == 0) {
        const int w = filter->GetWidth(), h = filter->GetHeight();
        static const int kDepths[] = {8, 15, 16, 24, 32};
        const int depth = kDepths[size % 5];
        LogPalette256 grey = {0x300, 256, {}};
        for (int i = 0; i < 256; ++i) grey.palPalEntry[i] = {BYTE(i), BYTE(i), BYTE(i), 0};
        const LOGPALETTE* palette = filter->GetPalette() && size % 2 ? filter->GetPalette() : grey.AsLogPalette();
        // Big claims were decoded (or refused) by now; handing them out only costs time.
        if (int64_t{w} * h <= (1 << 16) && filter->SetOutputFormat(depth, depth == 8 ? palette : nullptr) == 0) {
            const size_t pitch = (static_cast<size_t>(w) * ((depth + 1) / 8) + 3) & ~size_t{3};
            std::vector<uint8_t> pixels(pitch * h), alpha(static_cast<size_t>(w) * h);
            const bool bottomUp = (size / 5) % 2;
            uint8_t* top = bottomUp ? pixels.data() + pitch * (h - 1) : pixels.data();
            const int step = bottomUp ? -static_cast<int>(pitch) : static_cast<int>(pitch);
            uint8_t* alphaRows = filter->HasAlpha() ? alpha.data() : nullptr;
            const int frames = filter->GetFrameCount() < 16 ? filter->GetFrameCount() : 16;
            for (int i = 0; i < frames; ++i)
                if (filter->ReadFrame(&in, top, step, alphaRows, w)) break;
            if (filter->IsAnimation()) {
                filter->Rewind();
                filter->ReadFrame(&in, top, step, alphaRows, w);
            }
        }
    }
    filter->EndRead(&in);
    filter->Release();
    return 0;
}

}  // namespace fuzz
