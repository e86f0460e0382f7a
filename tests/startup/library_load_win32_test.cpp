// The entry routine of Orvane.dll under a real LoadLibrary and FreeLibrary: the loading thread is
// initialised, threads attach and detach their palettes, and a second load starts afresh.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "library_by_ordinal.h"

namespace {

// A palette whose every entry is one colour, made by CreatePaletteObject.
PaletteObject* MakePalette(LibraryByOrdinal& orv, BYTE red) {
    alignas(LOGPALETTE) unsigned char storage[sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY)] = {};
    auto* description = reinterpret_cast<LOGPALETTE*>(storage);
    description->palVersion = 0x300;
    description->palNumEntries = 256;
    PALETTEENTRY* entries = description->palPalEntry;
    for (int i = 0; i < 256; ++i) entries[i] = PALETTEENTRY{red, 77, static_cast<BYTE>(i), 0};
    return orv.CreatePaletteObject(description);
}

TEST(LibraryLoad, LoadingInitialisesTheLoadingThread) {
    ASSERT_EQ(GetModuleHandleA("Orvane.dll"), nullptr) << "this program must not link the library";
    LibraryByOrdinal orv;
    ASSERT_TRUE(orv.Load());

    for (int depth : {8, 15, 16, 24, 32}) {
        cSurfaceObject* p = nullptr;
        EXPECT_TRUE(orv.GetSurfacePrototype(&p, depth, 0, 0)) << depth;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->implementation->depth, depth) << "prototypes exist once the library is loaded";
    }
    EXPECT_TRUE(orv.SurfaceRoundTrips(orv.Prototype(32), 0x00345678));
    EXPECT_TRUE(orv.SurfaceRoundTrips(orv.Prototype(24, 3), 0x00ABCDEF));

    PaletteObject* defaults = orv.GetDefaultPaletteObject();
    EXPECT_NE(defaults, nullptr) << "the loading thread's palettes are initialised";
    orv.ReleasePalette(defaults);

    // The loading thread is registered: a nested start and stop leaves the prototypes alone.
    orv.InitLibrary();
    orv.ExitLibrary();
    EXPECT_NE(orv.Prototype(16)->implementation->depth, 0);

    orv.Free();
    EXPECT_EQ(GetModuleHandleA("Orvane.dll"), nullptr);
}

TEST(LibraryLoad, ThreadsAttachAndDetachTheirPalettes) {
    // A thread that exists before the load gets no attach notification.
    std::atomic<int> step{0};
    PaletteObject* beforeInit = reinterpret_cast<PaletteObject*>(1);
    PaletteObject* afterInit = nullptr;
    PaletteObject* afterExit = reinterpret_cast<PaletteObject*>(1);
    LibraryByOrdinal orv;
    std::thread early([&] {
        step = 1;
        while (step != 2) std::this_thread::yield();
        beforeInit = orv.GetDefaultPaletteObject();
        orv.InitLibrary();
        afterInit = orv.GetDefaultPaletteObject();
        orv.ReleasePalette(afterInit);
        orv.ExitLibrary();
        afterExit = orv.GetDefaultPaletteObject();
    });
    // A new thread announces itself to the loaded libraries when it starts running, so it must
    // be running before the load.
    while (step != 1) std::this_thread::yield();
    bool loaded = orv.Load();
    step = 2;
    early.join();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(beforeInit, nullptr) << "a thread older than the load has no palettes of its own";
    EXPECT_NE(afterInit, nullptr) << "InitLibrary initialises the calling thread's palettes";
    EXPECT_EQ(afterExit, nullptr) << "its last ExitLibrary frees them";

    // Threads started after the load are attached: each has its own registry, in which equal
    // palettes are shared, and detaching leaves palettes that are still held alive.
    constexpr int kThreads = 8;
    struct Result {
        PaletteObject* defaults = nullptr;
        PaletteObject* made = nullptr;
        bool shared = false;
        bool surface = false;
    } results[kThreads];
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            Result& r = results[t];
            r.defaults = orv.GetDefaultPaletteObject();
            orv.ReleasePalette(r.defaults);
            r.made = MakePalette(orv, 200);
            PaletteObject* again = MakePalette(orv, 200);
            r.shared = again == r.made;
            orv.ReleasePalette(again);
            r.surface = orv.SurfaceRoundTrips(orv.Prototype(8), ORV_RGB(255, 255, 255)) &&
                        orv.SurfaceRoundTrips(orv.Prototype(16, 3), ORV_RGB(0xF8, 0xFC, 0xF8));
        });
    }
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE("thread " + std::to_string(t));
        EXPECT_NE(results[t].defaults, nullptr);
        ASSERT_NE(results[t].made, nullptr);
        EXPECT_TRUE(results[t].shared) << "equal palettes are shared within a thread";
        EXPECT_TRUE(results[t].surface);
        for (int u = 0; u < t; ++u) EXPECT_NE(results[t].made, results[u].made) << "palettes are per thread";
        // Its thread has gone; the reference it handed out keeps the palette usable.
        EXPECT_EQ(results[t].made->references, 1);
        EXPECT_EQ(results[t].made->entries[9].peRed, 200);
        EXPECT_EQ(results[t].made->entries[9].peBlue, 9);
    }
    PaletteObject* mine = MakePalette(orv, 200);
    for (const Result& r : results) EXPECT_NE(mine, r.made) << "a detached thread's palettes are no longer shared";
    orv.ReleasePalette(mine);
    for (const Result& r : results) orv.ReleasePalette(r.made);
    orv.Free();
}

TEST(LibraryLoad, LoadingAgainStartsAfresh) {
    LibraryByOrdinal orv;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("load " + std::to_string(round + 1));
        ASSERT_TRUE(orv.Load());
        // The cache of system colours is filled on first use on a screen without a palette.
        EXPECT_FALSE(*orv.SystemColourCacheFilled) << "nothing of the previous load survives";
        EXPECT_EQ(orv.GetSystemColour(COLOR_WINDOW), GetSysColor(COLOR_WINDOW));
        EXPECT_TRUE(*orv.SystemColourCacheFilled);
        for (int depth : {8, 15, 16, 24, 32}) {
            for (int type : {0, 2, 3}) {
                ASSERT_NE(orv.Prototype(depth, type)->implementation->depth, 0) << depth << " type " << type;
                EXPECT_TRUE(orv.SurfaceRoundTrips(orv.Prototype(depth, type), depth == 8 ? 0 : 0x00F8F8F8))
                    << "depth " << depth << " type " << type;
            }
        }
        PaletteObject* p = MakePalette(orv, 3);
        ASSERT_NE(p, nullptr);
        orv.ReleasePalette(p);
        orv.Free();
        ASSERT_EQ(GetModuleHandleA("Orvane.dll"), nullptr);
    }
}

}  // namespace
