// Host fixtures for the blit pipeline tests: routine tables whose copy entries record how they
// were called, so that clipping, entry choice and effect decoding are checked apart from the
// pixel kernels; and surface classes that stand in for drivers and lockable devices.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "blit/kernels/routine_tables.h"
#include "orvane/surface.h"
#include "surface/surface_classes.h"
#include "surface/surface_size.h"

namespace blit_test {

struct KernelCall {
    int entry = 0;
    const SurfaceRoutines* table = nullptr;  // the table the routine was taken from
    PixelInfo destination{}, source{};       // as they were at the call
    const PixelInfo* destinationAddress = nullptr;
    const PixelInfo* sourceAddress = nullptr;
    int destX = 0, destY = 0, srcX = 0, srcY = 0, width = 0, height = 0;
    int rowBytes = 0, ink = -1;
    uint32_t param = 0, user = 0;
    BlitMixFunction mix = nullptr;
};

inline std::vector<KernelCall>& Calls() {
    static std::vector<KernelCall> calls;
    return calls;
}

inline KernelCall Record(int entry, const PixelInfo* d, int dx, int dy, const PixelInfo* s, int sx, int sy, int w,
                         int h) {
    KernelCall c;
    c.entry = entry;
    c.table = s->routines;
    c.destination = *d;
    c.source = *s;
    c.destinationAddress = d;
    c.sourceAddress = s;
    c.destX = dx;
    c.destY = dy;
    c.srcX = sx;
    c.srcY = sy;
    c.width = w;
    c.height = h;
    return c;
}

inline uint8_t* At(const PixelInfo* p, int x, int y) {
    return p->firstRow + static_cast<intptr_t>(y) * p->rowStep + static_cast<intptr_t>(x) * p->bytesPerPixel;
}

inline uint32_t LoadValue(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

// Plain reference copies, so that the operations built on copies (temporaries, the copy of the
// destination that neighbourhoods read) have real pixels to work on.
inline void ORVANE_CDECL RecordTransparentCopy(const PixelInfo* d, int dx, int dy, const PixelInfo* s, int sx, int sy,
                                               int w, int h) {
    Calls().push_back(Record(3, d, dx, dy, s, sx, sy, w, h));
    const int b = s->bytesPerPixel;
    const uint32_t key = b == 4 ? s->transparentPixel & 0xFFFFFF : s->transparentPixel;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* from = At(s, sx + x, sy + y);
            uint32_t value = LoadValue(from, b < 4 ? b : 3);
            if (value != key) std::memcpy(At(d, dx + x, dy + y), from, b);
        }
}

inline void ORVANE_CDECL RecordOpaqueCopy(const PixelInfo* d, int dx, int dy, const PixelInfo* s, int sx, int sy, int w,
                                          int h) {
    Calls().push_back(Record(5, d, dx, dy, s, sx, sy, w, h));
    for (int y = 0; y < h; ++y)
        std::memmove(At(d, dx, dy + y), At(s, sx, sy + y), static_cast<size_t>(w) * s->bytesPerPixel);
}

template <int Entry>
void ORVANE_CDECL RecordInkCopy(const PixelInfo* d, int dx, int dy, const PixelInfo* s, int sx, int sy, int w, int h,
                                int ink, uint32_t param) {
    KernelCall c = Record(Entry, d, dx, dy, s, sx, sy, w, h);
    c.ink = ink;
    c.param = param;
    Calls().push_back(c);
}

template <int Entry>
void ORVANE_CDECL RecordMixCopy(const PixelInfo* d, int dx, int dy, const PixelInfo* s, int sx, int sy, int w, int h,
                                BlitMixFunction f, uint32_t user) {
    KernelCall c = Record(Entry, d, dx, dy, s, sx, sy, w, h);
    c.mix = f;
    c.user = user;
    Calls().push_back(c);
}

inline void ORVANE_CDECL RecordConvert(const PixelInfo* d, int dx, int dy, int rowBytes, const PixelInfo* s, int sx,
                                       int sy, int w, int h) {
    KernelCall c = Record(11, d, dx, dy, s, sx, sy, w, h);
    c.rowBytes = rowBytes;
    Calls().push_back(c);
}

// Per format: the library's pixel entries (store, read, fill, mirror, replace) and recording copies.
inline const SurfaceRoutines* RecordingTable(int formatIndex) {
    static SurfaceRoutines tables[ORV_FORMAT_COUNT];
    static bool made = false;
    if (!made) {
        for (int i = 0; i < ORV_FORMAT_COUNT; ++i) {
            tables[i] = *orv::PlainRoutines(i);
            tables[i].transparentCopy = RecordTransparentCopy;
            tables[i].transparentInk = RecordInkCopy<4>;
            tables[i].opaqueCopy = RecordOpaqueCopy;
            tables[i].opaqueInk = RecordInkCopy<6>;
            tables[i].transparentMix = RecordMixCopy<7>;
            tables[i].opaqueMix = RecordMixCopy<8>;
            tables[i].convert = RecordConvert;
        }
        made = true;
    }
    return &tables[formatIndex];
}

// The compressed-data variant: only the copies 3-6.
inline const SurfaceRoutines* RecordingCompressedTable(int formatIndex) {
    static SurfaceRoutines tables[ORV_FORMAT_COUNT];
    for (int i = 0; i < ORV_FORMAT_COUNT; ++i) {
        tables[i] = SurfaceRoutines{};
        tables[i].transparentCopy = RecordTransparentCopy;
        tables[i].transparentInk = RecordInkCopy<4>;
        tables[i].opaqueCopy = RecordOpaqueCopy;
        tables[i].opaqueInk = RecordInkCopy<6>;
    }
    return &tables[formatIndex];
}

struct Releaser {
    void operator()(cSurfaceImplementation* s) const {
        if (s) s->Release();
    }
};
template <class T = cSurfaceImplementation>
using Owned = std::unique_ptr<T, Releaser>;

// A memory surface of class T (a cBufferSurface or one derived from it) in the format of the
// library's memory prototype of that depth, with the recording table and zeroed pixels.
template <class T = cBufferSurface>
Owned<T> MakeSurface(int depth, int width, int height) {
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, depth, 0, 0);
    T* made = new T();
    int32_t pitch = 0;
    orv::PaddedPitch(width, depth == 15 ? 16 : depth, &pitch);
    made->InitFromPrototype(prototype->implementation, width, height, pitch);
    EXPECT_TRUE(made->AllocatePixels(width, height));
    std::memset(made->pixelBase, 0, static_cast<size_t>(pitch) * height + 7);
    made->routines = RecordingTable(made->formatIndex);
    return Owned<T>(made);
}

// Test surface classes hold members of their own: their table slot 0 must run their destructor.
template <class Self>
class TestSurface : public cBufferSurface {
public:
    cSurfaceImplementation* DeletingDestructor(unsigned flags) override {
        Self* self = static_cast<Self*>(this);
        self->~Self();
        if (flags & 1) ::operator delete(self);
        return self;
    }
};

// Counts locks and unlocks in the order they happen; a lock can be made to fail.
struct LockLog {
    std::string events;
};

class CountingSurface : public TestSurface<CountingSurface> {
public:
    LockLog* log = nullptr;
    char name = '?';
    bool failLock = false;
    BOOL Lock() override {
        if (log) log->events += std::string("L") + name;
        return failLock ? 0 : cBufferSurface::Lock();
    }
    void Unlock() override {
        if (log) log->events += std::string("U") + name;
    }
};

// A destination that takes blits over, like a display driver's surface.
class DriverSurface : public TestSurface<DriverSurface> {
public:
    std::vector<int> blitArguments, blitExArguments;
    int type = SURFACE_TYPE_MEMORY;
    cSurfaceImplementation* copiedFrom = nullptr;
    BOOL driverResult = 1;
    BOOL SupportsBlitDriver() override { return 1; }
    BOOL BlitDriver(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9, int a10, int a11) override {
        blitArguments = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11};
        return driverResult;
    }
    BOOL BlitExDriver(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8, int a9, int a10, int a11, int a12,
                      int a13, int a14, int a15) override {
        blitExArguments = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15};
        return driverResult;
    }
    int GetType() override { return type; }
    BOOL CopyFromDriver(cSurfaceImplementation* other) override {
        copiedFrom = other;
        return 1;
    }
};

class DeviceOnlySurface : public TestSurface<DeviceOnlySurface> {
public:
    BOOL IsDeviceOnly() override { return 1; }
};

// Image data in the compressed form: only copies 3-6 read it; copies of it are plain.
class CompressedSurface : public TestSurface<CompressedSurface> {
public:
    BOOL IsCompressed() override { return 1; }
    cSurfaceImplementation* CreateSimilar(int width, int height) override {
        cSurfaceImplementation* made = cBufferSurface::CreateSimilar(width, height);
        if (made) made->routines = RecordingTable(formatIndex);
        return made;
    }
};

template <class T>
Owned<T> MakeCompressed(int depth, int width, int height) {
    Owned<T> s = MakeSurface<T>(depth, width, height);
    s->routines = RecordingCompressedTable(s->formatIndex);
    return s;
}

}  // namespace blit_test
