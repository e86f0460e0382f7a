// The host form of the plug-in environment: the filters as manager entries, memory streams.
#include <stdlib.h>

#include <memory>

#include "filters/filter_entry.h"
#include "plugin_env.h"
#include "plugins/bmp/bmp_codec.h"
#include "plugins/gif/gif_codec.h"
#include "plugins/jpeg/jpeg_codec.h"
#include "plugins/png/png_codec.h"
#include "plugins/tga/tga_codec.h"

namespace plugin_test {

namespace {

// The plug-in's NewFilter is a template argument, so each instantiation is a plain function with
// its target built in and fits the entry's create pointer. The int argument is ignored.
template <CFilterImpl* (*Create)()>
void* ORVANE_CDECL CreateFrom(int) {
    return Create();
}

struct Plugin {
    int id;
    unsigned priority;
    FilterCreateFunction create;
    FilterCanReadFileFunction recognise;
};

const Plugin kPlugins[] = {
    {kBmp, FILTER_PRIORITY_DEFAULT, CreateFrom<orv::plugins::bmp::NewFilter>, orv::plugins::bmp::Recognise},
    {kPng, FILTER_PRIORITY_DEFAULT, CreateFrom<orv::plugins::png::NewFilter>, orv::plugins::png::Recognise},
    {kJpeg, FILTER_PRIORITY_DEFAULT, CreateFrom<orv::plugins::jpeg::NewFilter>, orv::plugins::jpeg::Recognise},
    {kGif, FILTER_PRIORITY_DEFAULT, CreateFrom<orv::plugins::gif::NewFilter>, orv::plugins::gif::Recognise},
    {kTga, orv::plugins::tga::kPriority, CreateFrom<orv::plugins::tga::NewFilter>, orv::plugins::tga::Recognise},
};

}  // namespace

struct PluginEnv::Impl {
    // The input stream reads from these bytes. Declared before it, they are destroyed after it.
    Bytes file;
    std::unique_ptr<CInputMemFile> input;
};

PluginEnv::PluginEnv() : impl_(new Impl) {
    manager.LoadFiltersW(nullptr, nullptr, 0);
    for (const Plugin& p : kPlugins) {
        // Zeroed, so the fields not set below are null or 0. An entry that the list does not take
        // is still owned here and is freed.
        auto* e = static_cast<FilterEntry*>(calloc(1, sizeof(FilterEntry)));
        e->filterID = p.id;
        e->priority = p.priority;
        e->create = p.create;
        e->canRead = p.recognise;
        if (!orv::filters::InsertByPriority(manager.list, e)) free(e);
    }
}

PluginEnv::~PluginEnv() { delete impl_; }

int PluginEnv::Load(const Bytes& file, cSurfaceObject* surface, int* filterID, int flags) {
    // The copy gives the stream writable bytes that last until the load returns, and leaves a
    // context opened through Open undisturbed.
    Bytes copy = file;
    CInputMemFile in;
    in.AttachMemory(copy.empty() ? nullptr : copy.data(), static_cast<int>(copy.size()));
    return LoadImageStream(&manager, &in, surface, filterID, flags);
}

int PluginEnv::Open(CImageFilter* context, const Bytes& file) {
    // This replaces the bytes and stream of the previous Open, so a context opened earlier must
    // not read on after it.
    impl_->file = file;
    impl_->input = std::make_unique<CInputMemFile>();
    impl_->input->AttachMemory(impl_->file.empty() ? nullptr : impl_->file.data(),
                               static_cast<int>(impl_->file.size()));
    return context->OpenStream(impl_->input.get());
}

int PluginEnv::Save(int filterID, const void* pixels, int width, int height, int depth, int pitch,
                    const LOGPALETTE* palette, const void* alphaOrTransparent, int alphaPitch, Bytes* out) {
    CImageFilter context(&manager);
    if (!context.SelectFilterByID(filterID)) return FILTER_ERR_NO_FILTER;
    // SaveDepthBit gives 0 for a depth it does not know, so such a depth is refused here too. Both
    // early returns leave out untouched.
    if (!(context.GetSaveDepths() & SaveDepthBit(depth))) return FILTER_ERR_DEPTH;
    COutputMemFile stream;
    stream.Allocate(0);
    int status = context.filter->SaveImage(&stream, pixels, width, height, depth, pitch, palette, alphaOrTransparent,
                                           alphaPitch);
    // Copied whatever the status, so after a failed save out holds the bytes written up to then.
    out->assign(stream.base, stream.base + stream.GetLength());
    return status;
}

}  // namespace plugin_test
