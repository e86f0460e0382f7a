// CFilterImpl: special members and the default bodies that have exported ordinals. This unit
// emits the virtual table (its key function is Reserved2).
#include <stdlib.h>
#include <string.h>

#include "filters/filter_tables.h"
#include "orvane/filter_impl.h"
#include "platform/vtable_export.h"

ORVANE_EXPORT_VTABLE(CFilterImpl, "_ZTV11CFilterImpl");

// Plug-ins are built against this layout; three defaults also share their bodies with members of
// other classes that return a field at the same offset (see the header).
static_assert(offsetof(CFilterImpl, width) == 4, "fields follow the table pointer");
static_assert(offsetof(CFilterImpl, height) == 8, "shared with CEffectEx::GetFlags (ordinal 518)");
static_assert(offsetof(CFilterImpl, imageDepth) == 12, "shared with CInputMemFile::GetPosition");
static_assert(offsetof(CFilterImpl, imageDepth) == offsetof(CInputMemFile, position));
static_assert(offsetof(CFilterImpl, pluginReserved) == 32);
static_assert(offsetof(CFilterImpl, frameCount) == 44);
static_assert(offsetof(CFilterImpl, sourcePalette) == 60, "shared with CSound::IsPaused (ordinal 544)");
static_assert(offsetof(CFilterImpl, outputDepth) == 72);
static_assert(offsetof(CFilterImpl, inverseTable) == 92);
static_assert(sizeof(CFilterImpl) == 96);

namespace orv::filters {

void* NewZeroed(size_t bytes) { return calloc(1, bytes); }

void* Duplicate(const void* source, size_t bytes) {
    if (!source) return nullptr;
    void* copy = malloc(bytes);
    if (copy) memcpy(copy, source, bytes);
    return copy;
}

void FreeBlock(void** block) {
    free(*block);
    *block = nullptr;
}

}  // namespace orv::filters

using namespace orv::filters;

namespace {

// The owned blocks of a filter object, with their sizes.
template <typename F>
void ForEachOwnedBlock(CFilterImpl* filter, F f) {
    f(reinterpret_cast<void**>(&filter->sourcePalette), kPaletteBytes);
    f(reinterpret_cast<void**>(&filter->targetPalette), kPaletteBytes);
    f(reinterpret_cast<void**>(&filter->savedSourcePalette), kPaletteBytes);
    f(reinterpret_cast<void**>(&filter->paletteRemap), kRemapBytes);
    f(reinterpret_cast<void**>(&filter->inverseTable), kInverseBytes);
}

// Copies every field and replaces the owned pointers by copies of their blocks. A block that
// cannot be copied stays null; the tables are then rebuilt or skipped on the next conversion.
void CopyFields(CFilterImpl* to, const CFilterImpl& from) {
    const size_t first = offsetof(CFilterImpl, width);
    memcpy(reinterpret_cast<char*>(to) + first, reinterpret_cast<const char*>(&from) + first,
           sizeof(CFilterImpl) - first);
    ForEachOwnedBlock(to, [](void** block, size_t bytes) { *block = Duplicate(*block, bytes); });
    if (!to->inverseTable) to->rebuildInverse = 1;
}

void ClearFields(CFilterImpl* f) {
    const size_t first = offsetof(CFilterImpl, width);
    memset(reinterpret_cast<char*>(f) + first, 0, sizeof(CFilterImpl) - first);
}

}  // namespace

// Current frame and output format are the plug-in's and SetOutputFormat's to set, but zero is a
// safer start than whatever the memory held.
CFilterImpl::CFilterImpl() {
    ClearFields(this);
    frameCount = 1;
}

CFilterImpl::CFilterImpl(const CFilterImpl& other) { CopyFields(this, other); }

CFilterImpl::~CFilterImpl() {
    ForEachOwnedBlock(this, [](void** block, size_t) { FreeBlock(block); });
}

CFilterImpl& CFilterImpl::operator=(const CFilterImpl& other) {
    if (this == &other) return *this;
    ForEachOwnedBlock(this, [](void** block, size_t) { FreeBlock(block); });
    CopyFields(this, other);
    return *this;
}

// One body for op 2 and EndSave (op 40): both take two arguments and do nothing.
void CFilterImpl::Reserved2(int, int) {}
void CFilterImpl::EndSave(COutputFile*, int) {}

int CFilterImpl::GetSaveDepths() { return FILTER_SAVE_ALL; }
// One body for op 6 and op 35.
int CFilterImpl::Reserved6() { return 1; }
int CFilterImpl::Reserved35() { return 1; }

int CFilterImpl::SaveImage(COutputFile*, const void*, int, int, int, int, const LOGPALETTE*, const void*, int) {
    return FILTER_ERR_UNSUPPORTED;
}

int CFilterImpl::GetHeight() { return height; }
int CFilterImpl::GetLineSize() { return lineSize; }
int CFilterImpl::GetDepth() { return imageDepth; }
// Both factors are a plug-in's: the product is formed in 64 bits and wraps as the 32-bit result.
int CFilterImpl::GetImageSize() { return static_cast<int>(static_cast<uint32_t>(int64_t{lineSize} * height)); }
LOGPALETTE* CFilterImpl::GetPalette() { return sourcePalette; }
int CFilterImpl::HasAlpha() { return alphaFlag; }
int CFilterImpl::GetAlphaFlag() { return alphaFlag; }
int CFilterImpl::SetAlphaFlag(int value) { return alphaFlag = value; }
int CFilterImpl::GetFrameCount() { return frameCount; }
int CFilterImpl::GetCurrentFrame() { return currentFrame; }

int CFilterImpl::GetBounds(RECT* bounds) {
    if (bounds) {
        bounds->left = 0;
        bounds->top = 0;
        bounds->right = width;
        bounds->bottom = height;
    }
    return height;
}

int CFilterImpl::Reserved33() { return pluginValue33; }
int CFilterImpl::Reserved34(int) { return pluginValue34; }

int CFilterImpl::BeginSave(COutputFile*, int, int, int, int, int, int, int, int, int) { return FILTER_ERR_UNSUPPORTED; }

int CFilterImpl::WriteFrame(COutputFile*, const void*, const void*, int, int, int, int, int, int, int, int, int, int) {
    return FILTER_ERR_UNSUPPORTED;
}
