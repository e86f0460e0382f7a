// A window record of the test's own with a memory work surface in 8, 16 or 32 bits, a dirty
// list, a sprite pool and images in the bank, and the pixel helpers the redraw tests share. The
// record is filled as the window layer fills it, so the host build, which has no window layer,
// runs the same tests.
#pragma once

#include <gtest/gtest.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <random>
#include <vector>

#include "orvane.h"
#include "sprites/sprite_fixture.h"

namespace redrawtest {

inline int CodeOfDepth(int depth) { return depth == 8 ? ORV_CODE_8BIT : depth == 16 ? ORV_CODE_16BIT : ORV_CODE_32BIT; }

inline cSurfaceObject* Prototype(int depth) {
    cSurfaceObject* p = nullptr;
    cSurfaceObject::GetSurfacePrototype(&p, depth, SURFACE_KIND_MEMORY, 0);
    return p;
}

// Raw pixel access by stored value.
inline uint8_t* PixelAt(cSurfaceImplementation* s, int x, int y) {
    return s->firstRow + static_cast<intptr_t>(y) * s->rowStep + static_cast<intptr_t>(x) * s->bytesPerPixel;
}
inline uint32_t ReadValue(cSurfaceImplementation* s, int x, int y) {
    uint32_t v = 0;
    memcpy(&v, PixelAt(s, x, y), static_cast<size_t>(s->bytesPerPixel));
    return v;
}
inline void WriteValue(cSurfaceImplementation* s, int x, int y, uint32_t v) {
    memcpy(PixelAt(s, x, y), &v, static_cast<size_t>(s->bytesPerPixel));
}
// The values a pixel of the depth may hold (32-bit pixels keep their fourth byte 0).
inline uint32_t ValueMask(int depth) { return depth == 8 ? 0xFFu : depth == 16 ? 0xFFFFu : 0xFFFFFFu; }

struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> v;
    uint32_t At(int x, int y) const { return v[static_cast<size_t>(y) * w + x]; }
};
inline Pixels Snapshot(cSurfaceImplementation* s) {
    Pixels p;
    p.w = s->width;
    p.h = s->height;
    p.v.resize(static_cast<size_t>(p.w) * p.h);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) p.v[static_cast<size_t>(y) * p.w + x] = ReadValue(s, x, y);
    return p;
}

class RedrawWindow : public ::testing::Test {
protected:
    // depth 8, 16 or 32; the work surface is w x h and filled with a random pattern, which is
    // also kept as the background that sprites are composed on.
    void MakeWindow(int depth, int w, int h, uint16_t displayFlags, uint32_t seed) {
        depth_ = depth;
        memset(&app, 0, sizeof(app));
        app.modeWord = static_cast<uint16_t>(CodeOfDepth(depth));
        app.palette = GetDefaultPaletteObject();
        ASSERT_NE(app.palette, nullptr);
        memset(&window, 0, sizeof(window));
        window.app = &app;
        window.displayFlags = displayFlags;
        // The record is packed: its pointers are read by value, never bound by reference.
        cSurfaceObject* work = cSurfaceObject::NewSurface();
        ASSERT_NE(work, nullptr);
        window.workSurface = work;
        ASSERT_NE(work->Create(w, h, Prototype(depth)), nullptr);
        if (depth == 8) work->SetPalette(app.palette, 0);
        window.workImplementation = work->implementation;
        window.workWidth = w;
        window.workHeight = h;
        void* list = calloc(1, sizeof(DirtyList));
        ASSERT_NE(list, nullptr);
        window.dirtyList = list;
        ASSERT_EQ(spritetest::ReplacePool(&window, 64), 1);
        std::mt19937 rng(seed);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) WriteValue(Work(), x, y, static_cast<uint32_t>(rng()) & ValueMask(depth));
        background = Snapshot(Work());
        made_ = true;
    }
    void TearDown() override {
        if (!made_) return;
        spritetest::FreePool(&window);
        if (window.background) cSurfaceObject::DeleteSurface(window.background);
        SetLayerCount(&window, 0);
        cSurfaceObject::DeleteSurface(window.workSurface);
        free(window.dirtyList);
        BankFreeTable(&app, 0);
        ReleasePalette(app.palette);
    }

    cSurfaceImplementation* Work() { return window.workSurface->implementation; }
    DirtyList* Dirty() { return static_cast<DirtyList*>(window.dirtyList); }
    void Frame() {
        EraseSprites(&window);
        CommitSprites(&window);
        DrawSprites(&window);
    }

    // The stored value the transparent colour has at the window's depth.
    uint32_t TransparentValue(OrvColour colour) {
        cSurfaceObject probe;
        EXPECT_NE(probe.Create(1, 1, Prototype(depth_)), nullptr);
        if (depth_ == 8) probe.SetPalette(app.palette, 0);
        probe.SetTransparentColour(colour);
        return probe.GetTransparentPixel();
    }

    // An image of random values in the window's format; about one pixel in `holes` is transparent.
    uint32_t AddRandomImage(int w, int h, int hx, int hy, OrvColour transparent, int holes, std::mt19937& rng) {
        const uint32_t clear = TransparentValue(transparent);
        const int bytes = depth_ == 8 ? 1 : depth_ == 16 ? 2 : 4;
        const int pitch = depth_ == 8 ? (w + 1) & ~1 : w * bytes;
        std::vector<uint8_t> data(static_cast<size_t>(pitch) * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t v = static_cast<uint32_t>(rng()) & ValueMask(depth_);
                if (v == clear) v ^= 1;
                if (holes > 0 && static_cast<int>(rng() % static_cast<unsigned>(holes)) == 0) v = clear;
                memcpy(&data[static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * bytes], &v,
                       static_cast<size_t>(bytes));
            }
        const int handle = AddImage(&app, w, h, hx, hy, 0, 0, transparent, CodeOfDepth(depth_), data.data(), nullptr);
        EXPECT_GT(handle, 0);
        return static_cast<uint32_t>(handle);
    }

    AppContext app;
    WindowContext window;
    Pixels background;
    int depth_ = 32;
    bool made_ = false;
};

}  // namespace redrawtest
