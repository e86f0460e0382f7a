// The five image plug-ins in a manager, with files in and out of them. Under Wine the manager
// loads the real plug-in libraries from the test program's plugins folder and files go through
// the file system; on the host the same filters are entries of the manager and files go
// through memory streams, under the sanitizers.
#pragma once

#include "orvane/filters.h"
#include "test_image.h"

namespace plugin_test {

const int kBmp = FILTER_ID_BMP;
const int kPng = FILTER_ID_PNG;
const int kJpeg = FILTER_ID_JPEG;
const int kGif = FILTER_ID_GIF;
const int kTga = FILTER_ID_TGA;

// The GetSaveDepths bit of a depth.
inline int SaveDepthBit(int depth) {
    switch (depth) {
        case 8:
            return FILTER_SAVE_8;
        case 15:
            return FILTER_SAVE_15;
        case 16:
            return FILTER_SAVE_16;
        case 24:
            return FILTER_SAVE_24;
        case 32:
            return FILTER_SAVE_32;
        default:
            return 0;
    }
}

class PluginEnv {
public:
    PluginEnv();
    ~PluginEnv();
    PluginEnv(const PluginEnv&) = delete;
    PluginEnv& operator=(const PluginEnv&) = delete;

    CImageFilterMgr manager;

    // Loads the file into the surface as the library's load function does: 1 or 0.
    int Load(const Bytes& file, cSurfaceObject* surface, int* filterID = nullptr, int flags = 0);
    // Opens the file in the context (identified, header read): the status. The file stays
    // available until the next Open or the end of the environment.
    int Open(CImageFilter* context, const Bytes& file);
    // Saves depth-bit pixels through the filter with that ID as the context's image saving
    // does: the status, and the file's bytes in out.
    int Save(int filterID, const void* pixels, int width, int height, int depth, int pitch, const LOGPALETTE* palette,
             const void* alphaOrTransparent, int alphaPitch, Bytes* out);

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace plugin_test
