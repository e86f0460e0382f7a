// stb_image with its BMP reader only.
#include "plugins/common/stb_setup.h"

#define STBI_ONLY_BMP
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "plugins/bmp/bmp_codec.h"

namespace orv::plugins::bmp {

// The closing 4 makes stb_image return four bytes a pixel whatever the file stores, while channels
// still receives the file's own count. The caller frees the result.
uint8_t* DecodeTrueColour(const uint8_t* data, size_t size, int* width, int* height, int* channels) {
    return stbi_load_from_memory(data, static_cast<int>(size), width, height, channels, 4);
}

}  // namespace orv::plugins::bmp
