// Collision masks of images stored in the compressed form, from arbitrary bytes. The form's total
// size is kept within the data, as the image bank checks before it stores an image; everything
// else (row records, run pairs) is the input's. A mask is either built with clear padding, or
// refused with every bit clear.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "surface/surface_classes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int width = 1 + (data[0] | (data[1] & 3) << 8), height = 1 + (data[2] & 63);
    data += 3;
    size -= 3;
    std::vector<uint8_t> item(sizeof(ImageItem) + size);
    auto* header = reinterpret_cast<ImageItem*>(item.data());
    header->bank.headerSize = sizeof(ImageItem);
    header->bank.dataSize = static_cast<int32_t>(size);
    header->width = width;
    header->height = height;
    header->formatCode = ORV_CODE_32BIT;
    header->flags = IMAGE_FLAG_COMPRESSED;
    uint8_t* form = item.data() + sizeof(ImageItem);
    if (size) memcpy(form, data, size);
    if (size >= 4) {
        uint32_t total;
        memcpy(&total, form, 4);
        if (total > size) total = static_cast<uint32_t>(size);
        memcpy(form, &total, 4);
    } else {
        return 0;  // no room for the total size: the bank stores no such image
    }
    AppContext app = {};
    app.modeWord = ORV_CODE_32BIT;
    cImageSurface surface(&app, header);
    const int stride = ((width + 15) >> 4) * 2;
    for (uint32_t options : {0u, 1u}) {
        int needed = surface.BuildCollisionMask(nullptr, options);
        if (needed != height * stride + 44) __builtin_trap();
        std::vector<uint8_t> mask(needed, 0xAB);
        int built = surface.BuildCollisionMask(reinterpret_cast<CollisionMask*>(mask.data()), options);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < stride * 8; ++x) {
                bool bit = (mask[44 + y * stride + (x >> 3)] >> (x & 7)) & 1;
                if (bit && (!built || x >= width)) __builtin_trap();
            }
        }
    }
    return 0;
}
