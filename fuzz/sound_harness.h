// The fuzz targets of the sound plug-ins share this: the input is a whole file, opened by a
// decoder as the sound filter manager does (recognise, open, native format), then read whole,
// sought into and read again, and read once more through the library's converter. The seek
// position and the output format come from the input's length, so each input stays one case.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "orvane/sound.h"
#include "orvane/streams.h"

namespace fuzz {

inline int ReadThroughDecoder(CSoundFilter* (*create)(), int (*recognise)(CInputFile*), const uint8_t* data,
                              size_t size) {
    // A copy of its own, so that reads past the file are seen by the sanitizer.
    std::vector<uint8_t> file(data, data + size);
    CInputMemFile in;
    in.AttachMemory(file.empty() ? nullptr : file.data(), static_cast<int>(file.size()));
    recognise(&in);
    CSoundFilter* decoder = create();
    if (!decoder) return 0;
    if (decoder->Open(&in) == 0) {
        decoder->SetOutputFormat(&decoder->nativeFormat);
        // Enough for a few seconds: claims of hours were checked (or refused) by Open.
        const int kMaxBytes = 1 << 20;
        std::vector<uint8_t> out(65536);
        auto drain = [&] {
            int total = 0, got = 0;
            while (total < kMaxBytes && decoder->Read(out.data(), static_cast<int>(out.size()), &got) == 0 &&
                   got == static_cast<int>(out.size()))
                total += got;
        };
        drain();
        const int length = decoder->GetLength();
        decoder->Seek(length > 0 ? static_cast<int>(size % static_cast<size_t>(length)) : 0);
        drain();
        WAVEFORMATEX other = decoder->nativeFormat;
        other.nChannels = static_cast<WORD>(size % 2 ? 1 : 2);
        other.wBitsPerSample = static_cast<WORD>(size % 3 ? 16 : 8);
        other.nSamplesPerSec = other.nSamplesPerSec * (size % 5 ? 2 : 1) / (size % 7 ? 1 : 3);
        other.nBlockAlign = static_cast<WORD>(other.nChannels * other.wBitsPerSample / 8);
        other.nAvgBytesPerSec = other.nSamplesPerSec * other.nBlockAlign;
        if (decoder->SetOutputFormat(&other) == 0) {
            decoder->Seek(0);
            drain();
        }
        decoder->Close();
    }
    decoder->Release();
    return 0;
}

}  // namespace fuzz
