// CImageFilter: identification, the read protocol and the animation write protocol over
// streams. Opening and creating files by name lives in image_filter_files_win32.cpp.
#include <limits.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "filters/image_filter_streams.h"
#include "orvane/image_files.h"
#include "platform/diag.h"
#include "filters/filter_diagnostics.h"

// Puts one filter object between callers and their streams. A filter is either chosen through the
// Select methods or found by Identify, and a read then fixes its output format once before frames
// are decoded. Saving needs a filter that writes animations: BeginSaveStream attaches the output,
// WriteFrameData passes each frame along with a kept copy of the one before, and FinishSave must
// come before Close, which detaches the streams. The filter itself outlives Close, so the context
// can be opened again with it as the preselected one.
static_assert(sizeof(CImageFilter) == 36, "nine 32-bit fields");
// Eight 4-byte fields come before filter, so it sits at 8 * 4 = 32. Pointers must therefore be 4
// bytes wide, and adding, removing or reordering fields stops the build here.
static_assert(offsetof(CImageFilter, filter) == 32);

namespace orv::filters {

void DeleteInput(CInputFile* stream) {
    if (stream) stream->Delete();
}

void DeleteOutput(COutputFile* stream) {
    if (stream) stream->DeletingDestructor(1);
}

}  // namespace orv::filters

using namespace orv::filters;

namespace {

// Bytes of a frame block of height rows of |pitch| bytes, or -1 when it cannot be allocated.
int64_t FrameBytes(int height, int pitch) {
    // Both factors are widened before multiplying: 65536 rows of 65536 bytes give 4294967296,
    // which 32 bits would wrap to 0. That exceeds INT_MAX, so the result is -1. The sign of the
    // pitch is dropped, so 480 rows of -1920 give 921600.
    int64_t bytes = static_cast<int64_t>(height) * llabs(static_cast<int64_t>(pitch));
    return bytes > INT_MAX ? -1 : bytes;
}

}  // namespace

// Every field starts cleared, readyToRead too: SeekFrame reads it before any input is open.
CImageFilter::CImageFilter(CImageFilterMgr* m)
    : manager(m),
      input(nullptr),
      ownsInput(0),
      readyToRead(0),
      output(nullptr),
      ownsOutput(0),
      previousFrame(nullptr),
      previousFrameSize(0),
      filter(nullptr) {}

// Frees what is still held but makes no EndRead, EndWrite or Flush call, so a save has to go
// through Close first. Close and a failed Identify null the stream pointers they dispose of, which
// keeps this from deleting a stream twice.
CImageFilter::~CImageFilter() {
    free(previousFrame);
    if (filter) filter->Release();
    if (ownsOutput) DeleteOutput(output);
    if (ownsInput) DeleteInput(input);
}

// The stream is borrowed: with ownsInput 0 neither Close nor the destructor deletes it. A second
// open is refused until Close, whereas a failed Identify clears input by itself, so another stream
// can be tried at once.
int CImageFilter::OpenStream(CInputFile* stream) {
    if (input) return FILTER_ERR_ALREADY_OPEN;
    if (!stream) return FILTER_ERR_NO_STREAM;
    input = stream;
    ownsInput = 0;
    return Identify();
}

int CImageFilter::Identify() {
    if (!input) return FILTER_ERR_NOT_OPEN;
    if (filter) {
        // A preselected filter is tried first and kept only if it accepts the data.
        int before = input->GetPosition();
        // CanRead may move the stream. The position is put back below, whether the filter was kept
        // or dropped, so that BeginRead or the manager's search starts where this test did.
        if (!filter->CanRead(input)) {
            filter->Release();
            filter = nullptr;
        }
        if (input->GetPosition() != before) input->Seek(before, 0);
    }
    if (!filter && manager) filter = static_cast<CFilterImpl*>(manager->CreateFilterFor(input));
    int status = FILTER_ERR_UNKNOWN_FORMAT;
    if (filter) {
        // Acceptance by CanRead is not enough: a filter whose BeginRead fails is released and its
        // status returned, with no search for another one.
        status = filter->BeginRead(input);
        if (status == 0) {
            // Depths below 8 bits are refused with FILTER_ERR_BAD_DEPTH. On success readyToRead
            // goes back to 0, so the first read has to set an output format for this image.
            if (filter->GetDepth() > 7) {
                readyToRead = 0;
                return 0;
            }
            status = FILTER_ERR_BAD_DEPTH;
        }
        filter->Release();
        filter = nullptr;
    }
    // Every failure ends here with neither filter nor input left, an owned stream being deleted
    // and a borrowed one merely forgotten.
    if (ownsInput) DeleteInput(input);
    input = nullptr;
    ownsInput = 0;
    readyToRead = 0;
    return status;
}

int CImageFilter::SelectFilterByID(int id) {
    auto* made = manager ? static_cast<CFilterImpl*>(manager->CreateFilterByID(id)) : nullptr;
    if (!made) {
        // Two failures are told apart for the diagnostics: an ID the manager knows but whose
        // filter made no object, and an ID it does not know.
        if (manager && manager->FindFilter(id) >= 0)
            return ORV_REFUSE(kFilters, "SelectFilterByID: filter %s made no filter object", FilterIdText(id).c_str());
        return ORV_REFUSE(kFilters, "SelectFilterByID: no filter with ID %s (%s)", FilterIdText(id).c_str(),
                          FiltersLoadedText(manager).c_str());
    }
    // The old filter is released only once its replacement exists, so a failed selection leaves
    // the current one in place.
    if (filter) filter->Release();
    filter = made;
    return 1;
}

int CImageFilter::SelectFilterAt(int i) {
    if (!manager || i < 0 || i >= manager->GetFilterCount())
        return ORV_REFUSE(kFilters, "SelectFilterAt: no filter at %d (%s)", i, FiltersLoadedText(manager).c_str());
    auto* made = static_cast<CFilterImpl*>(manager->CreateFilterAt(i));
    if (!made) return ORV_REFUSE(kFilters, "SelectFilterAt: filter %d made no filter object", i);

    if (filter) filter->Release();
    filter = made;
    return 1;
}

// Fixes the depth and palette that frames are decoded to. The size must equal the image's, as
// nothing is scaled here. Depth 0 means the image's own depth, and 8-bit output without a given
// palette takes the filter's. readyToRead is set only when the filter accepts the format, so a
// refused one can be followed by another try.
int CImageFilter::SetReadFormat(int width, int height, int depth, const LOGPALETTE* palette) {
    if (!filter || !input) return FILTER_ERR_NOT_OPEN;
    if (width != filter->GetWidth() || height != filter->GetHeight()) return FILTER_ERR_SIZE;
    if (depth == 0) depth = filter->GetDepth();
    if (depth == 8 && !palette) palette = filter->GetPalette();
    int status = filter->SetOutputFormat(depth, palette);
    if (status == 0) readyToRead = 1;
    return status;
}

int CImageFilter::ReadImage(void* pixels, int width, int height, int pitch, int depth, const LOGPALETTE* palette,
                            void* alpha, int alphaPitch) {
    if (!filter || !input) return FILTER_ERR_NOT_OPEN;
    // Width, height, depth and palette count only on the call that sets the format. Later calls
    // pass just the buffers on, so these must suit the format already set.
    if (!readyToRead) {
        if (int status = SetReadFormat(width, height, depth, palette)) return status;
    }
    return filter->ReadFrame(input, pixels, pitch, alpha, alphaPitch);
}

// Frames are reached only by decoding forwards into pixels. From frame 2 to 5 takes three reads;
// from 4 back to 1 it rewinds and reads frames 0 and 1. A target past the end becomes the last
// frame, so 12 of 10 frames means 9. A format must have been set before.
int CImageFilter::SeekFrame(void* pixels, int pitch, int frame) {
    if (!readyToRead || !filter || !input) return FILTER_ERR_NO_FILTER;
    if (!filter->IsAnimation()) return FILTER_ERR_UNSUPPORTED;
    int count = filter->GetFrameCount();
    if (frame >= count) frame = count > 0 ? count - 1 : -1;
    // Counted here rather than re-read, so that a filter that never advances cannot hold us; a
    // current frame below -1 means none was decoded.
    int i = filter->GetCurrentFrame();
    if (i < -1) i = -1;
    for (; i < frame; ++i) {
        if (int status = filter->ReadFrame(input, pixels, pitch, nullptr, 0)) return status;
    }
    // Reached without a rewind, including the case where the wanted frame was already current and
    // nothing was read.
    if (i == frame) return 0;
    filter->Rewind();
    for (int k = 0; k <= frame; ++k) {
        if (int status = filter->ReadFrame(input, pixels, pitch, nullptr, 0)) return status;
    }
    return 0;
}

void CImageFilter::RewindFrames() {
    if (filter && filter->IsAnimation()) filter->Rewind();
}

int CImageFilter::BeginSaveStream(COutputFile* stream, int width, int height, int depth, int a, int b, int c, int d,
                                  int e, int f) {
    if (!filter) return FILTER_ERR_NO_FILTER;
    if (!filter->WritesAnimations()) return FILTER_ERR_UNSUPPORTED;
    if (!stream) return FILTER_ERR_NO_STREAM;
    // An earlier save is ended before the new stream is attached. Close also detaches any open
    // input, but keeps the filter used below.
    if (output) Close();
    output = stream;
    ownsOutput = 0;
    return filter->BeginSave(output, width, height, depth, a, b, c, d, e, f);
}

int CImageFilter::WriteFrameData(const void* pixels, int width, int height, int pitch, int depth, int e, int f, int g,
                                 int h, int l) {
    if (!filter || !output) return FILTER_ERR_NOT_OPEN;
    if (!filter->WritesAnimations()) return FILTER_ERR_UNSUPPORTED;
    if (width != filter->GetWidth() || height != filter->GetHeight()) return FILTER_ERR_SIZE;
    if (depth != filter->GetDepth()) return FILTER_ERR_DEPTH;
    // Current frame -1 means this save has no frame yet, so a copy left from earlier frames must
    // not be offered as the previous one.
    if (filter->GetCurrentFrame() == -1) {
        free(previousFrame);
        previousFrame = nullptr;
        previousFrameSize = 0;
    }
    const int64_t bytes = FrameBytes(height, pitch);
    // The copy is handed on only while it has this frame's layout; a frame with another row step
    // gets none, as a first frame does.
    const uint8_t* previous = nullptr;
    if (previousFrame && bytes >= 0 && previousFrameSize == static_cast<uint64_t>(bytes)) {
        previous = previousFrame;
        // The copy is stored from its lowest address, so with a negative pitch the first row lies
        // at its end. With pitch -8 and 3 rows, previous moves 16 bytes into the 24-byte block.
        if (pitch < 0) previous += static_cast<int64_t>(-static_cast<int64_t>(pitch)) * (height - 1);
    }
    if (int status = filter->WriteFrame(output, previous, pixels, width, height, pitch, depth, e, 0, f, g, h, l))
        return status;
    // Without pixels, or with a block too large to copy, the old copy no longer matches the last
    // frame and is dropped, so the next frame is written with a null previous.
    if (bytes < 0 || !pixels) {
        free(previousFrame);
        previousFrame = nullptr;
        previousFrameSize = 0;
        return pixels ? FILTER_ERR_NOMEM : 0;
    }
    if (previousFrameSize != static_cast<uint64_t>(bytes)) {
        // At least one byte is requested, because realloc with size 0 may free the block and
        // return null, which would look like a failure.
        void* grown = realloc(previousFrame, bytes > 0 ? static_cast<size_t>(bytes) : 1);
        // A failed realloc leaves the old block allocated, so it is freed here before the pointer
        // is cleared.
        if (!grown) {
            free(previousFrame);
            previousFrame = nullptr;
            previousFrameSize = 0;
            return FILTER_ERR_NOMEM;
        }
        previousFrame = static_cast<uint8_t*>(grown);
        previousFrameSize = static_cast<uint32_t>(bytes);
    }
    // The caller's block starts at its lowest address: the last row when rows go upwards.
    const uint8_t* lowest = static_cast<const uint8_t*>(pixels);
    if (pitch < 0) lowest += static_cast<int64_t>(pitch) * (height - 1);
    memcpy(previousFrame, lowest, static_cast<size_t>(bytes));
    return 0;
}

int CImageFilter::WriteFrameWithPrevious(const void* current, const void* previous, int width, int height, int pitch,
                                         int depth, int g, int h, int l, int m, int o, int t) {
    if (!filter || !output) return FILTER_ERR_NOT_OPEN;
    if (!filter->WritesAnimations()) return FILTER_ERR_UNSUPPORTED;
    if (width != filter->GetWidth() || height != filter->GetHeight()) return FILTER_ERR_SIZE;
    if (depth != filter->GetDepth()) return FILTER_ERR_DEPTH;
    // The caller supplies the previous frame here, so the kept copy is out of date after this
    // write. Dropping it keeps a later WriteFrameData from handing on an older frame.
    free(previousFrame);
    previousFrame = nullptr;
    previousFrameSize = 0;
    return filter->WriteFrame(output, previous, current, width, height, pitch, depth, g, l, h, m, o, t);
}

void CImageFilter::FinishSave(int value) {
    if (filter && output) filter->EndSave(output, value);
}

int CImageFilter::GetOutputLength() { return filter && output ? output->GetLength() : FILTER_ERR_NOT_OPEN; }

// The filter ends its work while the streams still exist, then an owned output is flushed and
// deleted. The result is that flush's status, or 0 when no owned output was open. Borrowed streams
// are neither flushed nor deleted, and a second call finds nothing left to detach.
int CImageFilter::Close() {
    readyToRead = 0;
    free(previousFrame);
    previousFrame = nullptr;
    previousFrameSize = 0;
    if (filter) {
        if (output) filter->EndWrite(output);
        if (input) filter->EndRead(input);
    }
    // What an owned file still holds is written here, so that a failure to write it is reported.
    int status = 0;
    if (ownsOutput && output) {
        status = static_cast<int>(output->Flush());
        DeleteOutput(output);
    }
    if (ownsInput) DeleteInput(input);
    input = nullptr;
    output = nullptr;
    ownsInput = 0;
    ownsOutput = 0;
    return status;
}

// An index of 0 or more implies that manager is not null, which the two name getters below rely
// on.
int CImageFilter::GetFilterIndex() { return filter && manager ? manager->FindFilter(filter->GetID()) : -1; }

const char* CImageFilter::GetFilterDisplayName() {
    int i = GetFilterIndex();
    return i >= 0 ? manager->GetFilterNameAt(i) : "";
}

const OrvChar16* CImageFilter::GetFilterDisplayNameW() {
    // Static, so the pointer returned for the empty name stays valid after the call.
    static const OrvChar16 kEmpty[1] = {0};
    int i = GetFilterIndex();
    return i >= 0 ? manager->GetFilterNameAtW(i) : kEmpty;
}

// These forwarders answer 0 or null without a filter, so a zero size can also mean that nothing is
// open. They keep working after Close, which leaves the filter in place.
int CImageFilter::GetWidth() { return filter ? filter->GetWidth() : 0; }
int CImageFilter::GetHeight() { return filter ? filter->GetHeight() : 0; }
int CImageFilter::GetDepth() { return filter ? filter->GetDepth() : 0; }
int CImageFilter::GetImageSize() { return filter ? filter->GetImageSize() : 0; }
int CImageFilter::GetLineSize() { return filter ? filter->GetLineSize() : 0; }
LOGPALETTE* CImageFilter::GetPalette() { return filter ? filter->GetPalette() : nullptr; }
int CImageFilter::HasAlpha() { return filter ? filter->HasAlpha() : 0; }
int CImageFilter::GetSaveDepths() { return filter ? filter->GetSaveDepths() : 0; }
int CImageFilter::GetID() { return filter ? filter->GetID() : 0; }
int CImageFilter::IsAnimation() { return filter ? filter->IsAnimation() : 0; }
int CImageFilter::GetFrameCount() { return filter ? filter->GetFrameCount() : 0; }
int CImageFilter::GetCurrentFrame() { return filter ? filter->GetCurrentFrame() : 0; }
int CImageFilter::WritesImages() { return filter ? filter->WritesImages() : 0; }
int CImageFilter::WritesAnimations() { return filter ? filter->WritesAnimations() : 0; }
// Without a filter out is not written, so callers should look at the result before using the
// colour.
int CImageFilter::GetTransparentColor(int* out) { return filter ? filter->GetTransparentColor(out) : 0; }
void CImageFilter::GetBounds(RECT* bounds) {
    if (filter) filter->GetBounds(bounds);
}
void CImageFilter::SetOption(int option) {
    if (filter) filter->SetOption(option);
}
int CImageFilter::Reserved31() { return filter ? filter->Reserved31() : 0; }
int CImageFilter::Reserved32() { return filter ? filter->Reserved32() : 0; }
int CImageFilter::Reserved33() { return filter ? filter->Reserved33() : 0; }
int CImageFilter::Reserved34(int value) { return filter ? filter->Reserved34(value) : 0; }
int CImageFilter::Reserved35() { return filter ? filter->Reserved35() : 0; }
int CImageFilter::Reserved36() { return filter ? filter->Reserved36() : 0; }
