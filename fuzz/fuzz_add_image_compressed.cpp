// AddImage on hostile compressed data and run-length rows, then the pixels back out through
// the compressed kernels. The interface gives no length for the data, only the total in its
// first word, so inputs whose total claims more than they hold are outside the contract.
//
// Input: format selector, width - 1, height - 1, flag selector, then the data.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "orvane/banks.h"
#include "orvane/palette.h"
#include "orvane/window.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    if (size < 8) return 0;
    static const int kCodes[] = {ORV_CODE_8BIT, ORV_CODE_24BIT, ORV_CODE_15BIT, ORV_CODE_16BIT, ORV_CODE_32BIT};
    static PaletteObject* palette = GetDefaultPaletteObject();
    AppContext app;
    memset(&app, 0, sizeof(app));
    app.palette = palette;
    app.modeWord = static_cast<uint16_t>(kCodes[input[0] % 5]);
    const int width = input[1] + 1, height = (input[2] & 31) + 1;
    const bool runLength = input[3] & 1;
    std::vector<uint8_t> data(input + 4, input + size);
    int flags = input[3] & 2 ? ADDIMAGE_ALPHA : 0;
    if (runLength) {
        // A stream must end inside the data: after the longest packet (a control byte and 127
        // 3-byte pixels) that can start in it, zeros follow, so the decoder stops in the buffer.
        data.resize(data.size() + 400, 0);
        flags |= (input[3] & 4) ? ADDIMAGE_RLE_1BYTE : (input[3] & 8) ? ADDIMAGE_RLE_2BYTE : ADDIMAGE_RLE_3BYTE;
        if (flags & ADDIMAGE_ALPHA) return 0;  // the alpha plane after a stream has no length either
        if (input[3] & 16) {
            // A compressed form whose pixel bytes are encoded: its declared total must be there.
            uint32_t total;
            memcpy(&total, data.data(), 4);
            if (total > data.size()) return 0;
            flags |= ADDIMAGE_COMPRESSED_FORM;
        }
    } else {
        uint32_t total;
        memcpy(&total, data.data(), 4);
        const uint64_t alpha = (flags & ADDIMAGE_ALPHA) ? uint64_t((width + 3) & ~3) * height : 0;
        if (total + alpha > data.size()) return 0;
        flags |= ADDIMAGE_COMPRESSED_FORM;
    }
    int handle = AddImage(&app, width, height, 0, 0, 0, 0, 0x00FF00FF, flags, data.data(), nullptr);
    if (handle) {
        std::vector<uint8_t> out(GetImageData(&app, handle, 0, nullptr) + 1);
        GetImageData(&app, handle, 0, out.data());
        std::vector<uint8_t> rle(GetImageData(&app, handle, 1, nullptr) + 1);
        GetImageData(&app, handle, 1, rle.data());
    }
    BankFreeTable(&app, BANK_TABLE_IMAGES);
    return 0;
}
