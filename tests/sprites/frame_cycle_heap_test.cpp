// Nothing leaks and nothing grows: after a warm-up, 10,000 frames of moving, turning, hiding,
// deleting and creating sprites leave the heap holding what it held before. The DLL build counts
// the used blocks of every heap of the process; the host build asks the address sanitizer's
// allocator for the bytes in use.
#include "sprites/redraw_fixture.h"

#if defined(_WIN32)
#include <windows.h>
#elif defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator interface (its header does not come with this compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#endif

namespace {

// Used blocks (DLL build) or bytes (host build) on the heap; -1 when this build cannot tell.
long long HeapInUse() {
#if defined(_WIN32)
    HANDLE heaps[64];
    const DWORD n = GetProcessHeaps(64, heaps);
    if (n == 0 || n > 64) return -1;
    long long used = 0;
    for (DWORD i = 0; i < n; ++i) {
        if (!HeapLock(heaps[i])) return -1;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) ++used;
        HeapUnlock(heaps[i]);
    }
    return used;
#elif defined(__SANITIZE_ADDRESS__)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    return -1;
#endif
}

class FrameCycleHeap : public redrawtest::RedrawWindow {};

TEST_F(FrameCycleHeap, TenThousandFramesLeaveTheHeapAsItWas) {
    ASSERT_GE(HeapInUse(), 0) << "this build has no way to count the heap's blocks (needs Win32 or AddressSanitizer)";
    MakeWindow(16, 64, 48, DISPLAY_FLAG_NO_BACKGROUND, 21);
    std::mt19937 rng(5);
    const uint32_t a = AddRandomImage(9, 7, 4, 3, ORV_RGB(0xFF, 0, 0xFF), 3, rng);
    const uint32_t b = AddRandomImage(5, 12, 0, 0, ORV_RGB(0xFF, 0, 0xFF), 3, rng);
    // The same work every frame: whatever a frame makes, a later frame frees.
    auto frame = [&](int i) {
        Sprite* s = CreateSprite(&window, i % 50, (i * 7) % 40, (i & 1) ? a : b, i % 3, 0, 0, SPRITE_RETAINED, 0);
        Sprite* t = CreateSprite(&window, (i * 3) % 60, i % 30, a, 1, 0, 0, 0, 0);
        TransformSprite(&window, s, 20 + i % 20, 20, a, 1.5f, 0.5f, 0, static_cast<float>(i % 360), 0);
        Frame();
        ShowSprite(&window, t, 0);
        Frame();
        DeleteSprite(&window, s);
        DeleteSprite(&window, t);
        Frame();
    };
    for (int i = 0; i < 3; ++i) frame(i);
    ClearDirtyRects(&window);
    const long long before = HeapInUse();
    for (int i = 0; i < 10000 / 3; ++i) frame(i);
    EXPECT_EQ(FirstSpriteOfLayer(&window, -1, 0), nullptr);
    EXPECT_EQ(HeapInUse(), before);
}

}  // namespace
