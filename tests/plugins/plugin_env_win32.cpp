// The Wine form of the plug-in environment: the plug-in libraries from the program's plugins
// folder, files in a scratch directory.
#include <windows.h>

#include <string>

#include "filters/filter_test_util.h"
#include "plugin_env.h"

namespace plugin_test {

struct PluginEnv::Impl {
    filter_test::ScratchDirectory dir{L"orvane plugins "};
    int serial = 0;
    // A new number for each call (file1.img, file2.img and so on) keeps a later file from
    // overwriting one that a context still has open. The extension gives no hint of the format.
    std::wstring NextName() { return dir.File(L"file" + std::to_wstring(++serial) + L".img"); }
};

PluginEnv::PluginEnv() : impl_(new Impl) {
    manager.LoadImageFiltersW((filter_test::ProgramDirectory() + L"plugins").c_str(), 0);
}

PluginEnv::~PluginEnv() { delete impl_; }

int PluginEnv::Load(const Bytes& file, cSurfaceObject* surface, int* filterID, int flags) {
    const std::wstring name = impl_->NextName();
    // A failed write gives -1, which differs from the 0 of a refused file, so a test expecting a
    // refusal does not pass on it.
    if (!filter_test::WriteWholeFile(name, file.data(), file.size())) return -1;
    return LoadImageFileW(&manager, name.c_str(), surface, filterID, flags);
}

int PluginEnv::Open(CImageFilter* context, const Bytes& file) {
    const std::wstring name = impl_->NextName();
    if (!filter_test::WriteWholeFile(name, file.data(), file.size())) return -1;
    return context->OpenFileW(name.c_str());
}

int PluginEnv::Save(int filterID, const void* pixels, int width, int height, int depth, int pitch,
                    const LOGPALETTE* palette, const void* alphaOrTransparent, int alphaPitch, Bytes* out) {
    CImageFilter context(&manager);
    if (!context.SelectFilterByID(filterID)) return FILTER_ERR_NO_FILTER;
    const std::wstring name = impl_->NextName();
    // The file is read back whatever the status, so out is replaced even after a failed save; only
    // an unknown filter ID leaves it as it was.
    int status = context.SaveImageFileW(name.c_str(), pixels, width, height, depth, pitch, palette, alphaOrTransparent,
                                        alphaPitch);
    *out = filter_test::ReadWholeFile(name);
    return status;
}

}  // namespace plugin_test
