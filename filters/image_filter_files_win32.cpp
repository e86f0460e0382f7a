// CImageFilter by file name: opening an image, saving one, beginning an animation file.
#include <windows.h>

#include <new>
#include <stdlib.h>

#include "filters/filter_strings.h"
#include "filters/image_filter_streams.h"
#include "orvane/image_files.h"

using namespace orv::filters;

namespace {

// Gives CImageFilter its by-name operations: opening an image, saving a whole image in one call
// and beginning an animation file. Opening and beginning an animation create a stream that the
// context then owns until Close or its destructor, while SaveImageFileW creates and destroys its
// own within the call. The ANSI forms convert the name through WideName and report
// FILTER_ERR_NOMEM when that fails. Both kinds of saving need a filter selected beforehand.
int SaveDepthBit(int depth) {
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

// The UTF-16 form of an ANSI name argument, freed on scope exit; failed() when a name could
// not be converted.
class WideName {
public:
    explicit WideName(const char* name) : text_(NewWideArgument(name)), failed_(name && !text_) {}
    ~WideName() { free(text_); }
    // A copy would free the same text twice.
    WideName(const WideName&) = delete;
    WideName& operator=(const WideName&) = delete;
    const OrvChar16* get() const { return text_; }
    bool failed() const { return failed_; }

private:
    // Must stay declared before failed_: members are initialised in declaration order, and failed_
    // is worked out from text_.
    OrvChar16* text_;
    bool failed_;
};

}  // namespace

int CImageFilter::OpenFileW(const OrvChar16* name) {
    // With an input already open the name is not used, and that input is identified again.
    if (!input) {
        if (!name) return FILTER_ERR_NO_STREAM;
        auto* file = new (std::nothrow) CInputBufFile();
        if (!file) return FILTER_ERR_NOMEM;
        if (file->OpenW(name) != 0) {
            // The stream is not yet in the context, so it is deleted here and the context stays
            // without an input.
            DeleteInput(file);
            return FILTER_ERR_OPEN;
        }
        input = file;
        ownsInput = 1;
    }
    // From here Identify is responsible for the stream and deletes it if no filter accepts the
    // data.
    return Identify();
}

int CImageFilter::OpenFile(const char* name) {
    WideName wide(name);
    return wide.failed() ? FILTER_ERR_NOMEM : OpenFileW(wide.get());
}

int CImageFilter::SaveImageFileW(const OrvChar16* name, const void* pixels, int width, int height, int depth, int pitch,
                                 const LOGPALETTE* palette, const void* alphaOrTransparent, int alphaPitch) {
    if (!filter) return FILTER_ERR_NO_FILTER;
    // Arguments and depth are checked before anything is created, so a refused call never touches
    // an existing file of that name.
    if (!name || !pixels || width < 1 || height < 1) return FILTER_ERR_BAD_ARG;
    int bit = SaveDepthBit(depth);
    if (!bit || !(filter->GetSaveDepths() & bit)) return FILTER_ERR_DEPTH;
    // Allocated ahead of the handle, so running out of memory leaves no new file behind.
    auto* file = new (std::nothrow) COutputBufFile();
    if (!file) return FILTER_ERR_NOMEM;
    HANDLE handle = FileCreateW(name);
    if (handle == INVALID_HANDLE_VALUE) {
        DeleteOutput(file);
        return FILTER_ERR_CREATE;
    }
    file->AttachHandle(handle, 4096);
    int status = filter->SaveImage(file, pixels, width, height, depth, pitch, palette, alphaOrTransparent, alphaPitch);
    // A buffered write that fails is the save's failure too.
    if (status == 0) status = static_cast<int>(file->Flush());
    // The stream goes before its handle, so that nothing it still holds is written to a closed
    // (and perhaps reused) handle.
    DeleteOutput(file);
    FileCloseHandle(handle);
    return status;
}

int CImageFilter::SaveImageFile(const char* name, const void* pixels, int width, int height, int depth, int pitch,
                                const LOGPALETTE* palette, const void* alphaOrTransparent, int alphaPitch) {
    WideName wide(name);
    if (wide.failed()) return FILTER_ERR_NOMEM;
    return SaveImageFileW(wide.get(), pixels, width, height, depth, pitch, palette, alphaOrTransparent, alphaPitch);
}

int CImageFilter::BeginSaveFileW(const OrvChar16* name, int width, int height, int depth, int a, int b, int c, int d,
                                 int e, int f) {
    if (!filter) return FILTER_ERR_NO_FILTER;
    if (!filter->WritesAnimations()) return FILTER_ERR_UNSUPPORTED;
    // An output that is already set is kept and written to, and the name is then ignored.
    if (!output) {
        if (!name) return FILTER_ERR_NO_STREAM;
        auto* file = new (std::nothrow) COutputBufFile();
        if (!file) return FILTER_ERR_NOMEM;
        if (file->CreateW(name, 4096) != 0) {
            DeleteOutput(file);
            return FILTER_ERR_CREATE;
        }
        output = file;
        ownsOutput = 1;
    }
    // Whatever BeginSave returns, the output stays with the context until Close or the destructor.
    return filter->BeginSave(output, width, height, depth, a, b, c, d, e, f);
}

int CImageFilter::BeginSaveFile(const char* name, int width, int height, int depth, int a, int b, int c, int d, int e,
                                int f) {
    WideName wide(name);
    if (wide.failed()) return FILTER_ERR_NOMEM;
    return BeginSaveFileW(wide.get(), width, height, depth, a, b, c, d, e, f);
}
