// stb_image with its TGA reader only.
#include "plugins/common/stb_setup.h"

#define STBI_ONLY_TGA
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "plugins/tga/tga_codec.h"

namespace orv::plugins::tga {

// The last argument makes stb expand every pixel to four bytes, so the buffer holds width * height
// * 4 bytes even for a one-channel grey file.
uint8_t* DecodePixels(const uint8_t* data, size_t size, int* width, int* height, int* channels) {
    return stbi_load_from_memory(data, static_cast<int>(size), width, height, channels, 4);
}

}  // namespace orv::plugins::tga
