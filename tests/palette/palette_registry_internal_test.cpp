// What only the library itself sees of the palette registry: unregistered threads, the last
// release of a thread, process unload, and the display palette taking over the defaults.
#include <gtest/gtest.h>

#include <unistd.h>
#include <string.h>

#include <thread>

#include "orvane/palette.h"
#include "palette/default_palettes.h"
#include "palette/palette_registry.h"

namespace {

struct Description {
    WORD version = 0x300;
    WORD count = 256;
    PALETTEENTRY entries[256] = {};
    const LOGPALETTE* get() const { return reinterpret_cast<const LOGPALETTE*>(this); }
};

Description Ramp(int seed) {
    Description d;
    for (int i = 1; i < 256; ++i) {
        d.entries[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(seed), static_cast<BYTE>(255 - i), 0};
    }
    return d;
}

// Runs fn on a thread of its own, which starts unregistered.
template <class Fn>
void OnNewThread(Fn fn) {
    std::thread t(fn);
    t.join();
}

TEST(PaletteRegistry, AThreadMustInitialiseItsPalettesFirst) {
    OnNewThread([] {
        Description d = Ramp(1);
        EXPECT_EQ(CreatePaletteObject(d.get()), nullptr);
        EXPECT_EQ(GetDefaultPaletteObject(), nullptr);
        FreeThreadPalettes();  // harmless without an initialisation

        PaletteObject* defaults = InitThreadPalettes();
        ASSERT_NE(defaults, nullptr);
        EXPECT_EQ(InitThreadPalettes(), defaults);
        PaletteObject* p = CreatePaletteObject(d.get());
        ASSERT_NE(p, nullptr);
        FreeThreadPalettes();
        EXPECT_EQ(CreatePaletteObject(d.get()), p) << "still registered after one of two releases";
        FreeThreadPalettes();
        EXPECT_EQ(CreatePaletteObject(d.get()), nullptr) << "unregistered after the last";
        EXPECT_EQ(GetDefaultPaletteObject(), nullptr);
        EXPECT_EQ(p->references, 2) << "the palette the caller holds lives on";
        ReleasePalette(p);
        ReleasePalette(p);
    });
}

TEST(PaletteRegistry, TheDefaultPaletteGoesWithTheThreadsLastRelease) {
    OnNewThread([] {
        PaletteObject* defaults = InitThreadPalettes();
        ASSERT_NE(defaults, nullptr);
        EXPECT_EQ(defaults->references, 1) << "the thread's own reference";
        PaletteObject* held = GetDefaultPaletteObject();
        EXPECT_EQ(held, defaults);
        FreeThreadPalettes();
        EXPECT_EQ(held->references, 1) << "the thread gave its reference back";
        ReleasePalette(held);  // frees it: the sanitizer checks that nothing touches it afterwards
    });
}

// Unloading frees what the rest of this process still uses, so it runs in a child process, whose
// main thread registers itself there.
TEST(PaletteRegistryDeathTest, UnloadFreesEverythingWhateverTheCounts) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(
        {
            PaletteObject* before = InitThreadPalettes();
            Description d = Ramp(2);
            PaletteObject* mine = CreatePaletteObject(d.get());
            OnNewThread([&] {
                InitThreadPalettes();
                CreatePaletteObject(d.get());  // left registered with a reference
                // The thread ends without freeing its palettes.
            });
            OnNewThread([&] {
                InitThreadPalettes();
                CreatePaletteObject(d.get());
                FreeThreadPalettes();  // no longer registered, still referenced
            });
            const bool registered = before && mine && CreatePaletteObject(d.get()) == mine;
            orv::FreeAllPaletteRegistries();
            const bool unregistered = CreatePaletteObject(d.get()) == nullptr;
            PaletteObject* after = InitThreadPalettes();
            const bool fresh = after && after->references == 1 && CreatePaletteObject(d.get())->references == 1;
            _exit(registered && unregistered && fresh ? 0 : 1);  // the library is gone: no destructors run
        },
        testing::ExitedWithCode(0), "");
}

TEST(PaletteRegistry, AHardwarePaletteReplacesTheStaticColours) {
    orv::PaletteDescription<16> saved16 = orv::StandardPalette16();
    orv::PaletteDescription<256> saved256 = orv::DefaultPalette256();
    PALETTEENTRY system[256];
    for (int i = 0; i < 256; ++i) system[i] = PALETTEENTRY{static_cast<BYTE>(i), 1, 2, PC_NOCOLLAPSE};

    orv::ApplyDisplayPalette(system, 100);  // no such display: nothing changes
    EXPECT_EQ(memcmp(&orv::DefaultPalette256(), &saved256, sizeof(saved256)), 0);
    EXPECT_EQ(memcmp(&orv::StandardPalette16(), &saved16, sizeof(saved16)), 0);

    orv::ApplyDisplayPalette(system, 256);
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY& e = orv::DefaultPalette256().palPalEntry[i];
        const PALETTEENTRY expected =
            (i < 10 || i >= 246) ? PALETTEENTRY{static_cast<BYTE>(i), 1, 2, 0} : saved256.palPalEntry[i];
        ASSERT_EQ(memcmp(&e, &expected, 4), 0) << i;
    }
    EXPECT_EQ(memcmp(&orv::StandardPalette16(), &saved16, sizeof(saved16)), 0);

    orv::ApplyDisplayPalette(system, 16);
    for (int i = 0; i < 16; ++i) {
        const PALETTEENTRY expected{static_cast<BYTE>(i), 1, 2, 0};
        ASSERT_EQ(memcmp(&orv::StandardPalette16().palPalEntry[i], &expected, 4), 0) << i;
    }
    orv::StandardPalette16() = saved16;
    orv::DefaultPalette256() = saved256;
}

}  // namespace
