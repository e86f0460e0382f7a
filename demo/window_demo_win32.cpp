// The main loop a game built on the library runs: move the sprites, erase, commit, draw,
// present, handle the window's messages.
#include "demo/window_demo_win32.h"

#include <stdio.h>
#include <windows.h>

#include "demo/frame_scene.h"
#include "demo/screenshots_win32.h"
#include "demo/sound_demo_win32.h"

namespace demo {

namespace {

// The scene, the work surface, the dirty-share sum and the screenshots all use this one size, so
// they can be compared pixel for pixel without scaling.
constexpr int kWidth = 480, kHeight = 320;
constexpr int kFrames = 300;
// Frames 0, 5, ... 295 are captured: 60 screenshots in a full run. The fresh-frame check below
// runs at 0, 50, ... 250, six times, and opens a second window each time.
constexpr int kShotEvery = 5;
constexpr int kCheckEvery = 50;
// With sound the frames keep a game's pace, so that the effects fall where the touches are seen.
constexpr double kSoundFrameSeconds = 0.02;

// What the window loses (uncovered, restored) is marked, so the next presentation repairs it.
LRESULT CALLBACK SceneWindowProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint clear the window's update region. Without them Windows would
        // keep producing WM_PAINT, and the loop in PumpMessages would never run dry.
        BeginPaint(hwnd, &ps);
        if (WindowContext* c = FindWindowContext(hwnd)) AddDirtyRect(c, &ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (message == WM_ERASEBKGND) return 1;  // the presentation paints every pixel
    return DefWindowProcA(hwnd, message, w, l);
}

// Makes a scene window with a DIB work surface attached, or prints why not and returns null.
// RunWindowDemo asks for a visible one, CountUnlikeFreshFrame for a hidden one; the two differ
// only in WS_VISIBLE.
WindowContext* OpenWindow(AppContext* app, bool visible) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = SceneWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "OrvaneDemoScene";
    wc.cbWndExtra = sizeof(void*);
    // Every later call registers the same class name again. That registration fails because the
    // class exists, and since the result is ignored the first one goes on serving.
    RegisterClassA(&wc);
    WindowParams p = {};
    // The stated size stops just before `wrap`, so it covers only the fields ahead of that one.
    p.size = offsetof(WindowParams, wrap);
    p.instance = wc.hInstance;
    p.width = -kWidth;  // negative: the client area's size
    p.height = -kHeight;
    p.x = 40;
    p.y = 40;
    p.workWidth = -kWidth;
    p.workHeight = -kHeight;
    p.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | (visible ? WS_VISIBLE : 0);
    p.title = "Orvane demo: the frame cycle";
    p.className = wc.lpszClassName;
    p.cursor = reinterpret_cast<HCURSOR>(1);
    p.kind = WINDOW_KIND_SPRITES;
    WindowContext* c = CreateWindowContext(app, &p);
    // Failure comes back as a small number in place of a pointer: 0, 1 and 2 are codes to print,
    // and anything above is taken as a context.
    if (reinterpret_cast<uintptr_t>(c) <= 2) {
        printf("window demo: no window (code %u); is the X server running?\n",
               static_cast<unsigned>(reinterpret_cast<uintptr_t>(c)));
        return nullptr;
    }
    if (!AttachDibWorkSurface(c, kWidth, kHeight, "window demo")) {
        // A window without its work surface is of no use to the callers, so it is destroyed here
        // and they see only null or a complete window.
        DestroyWindowContext(c);
        return nullptr;
    }
    return c;
}

// Empties the queue without waiting, so the frame loop never blocks on messages. WM_PAINT reaches
// SceneWindowProc through here, and what it marks is copied by a later PresentWindow.
void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The share of the work area the next presentation copies (the list's rectangles do not overlap).
double DirtyShare(WindowContext* c) {
    const DirtyList* list = GetDirtyList(c);
    double area = 0;
    for (int i = 0; list && i < list->count; ++i) {
        // Rectangles may reach past the work area, so each is clipped first. One with left -10,
        // right 30, top 300 and bottom 340 counts as 30 x 20 = 600 pixels of 153600, about 0.4 %.
        const RECT& r = list->rects[i];
        const LONG w = (r.right < kWidth ? r.right : kWidth) - (r.left > 0 ? r.left : 0);
        const LONG h = (r.bottom < kHeight ? r.bottom : kHeight) - (r.top > 0 ? r.top : 0);
        // Both sides must be positive: a rectangle outside in both directions has two negative
        // sides, whose product would count as real area.
        if (w > 0 && h > 0) area += static_cast<double>(w) * h;
    }
    return area / (static_cast<double>(kWidth) * kHeight);
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
    // The ticks are subtracted as 64-bit integers before the conversion, so large counter values
    // lose no precision.
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Takes, checks and writes one screenshot; false (having said why) when it is wrong.
bool TakeScreenshot(WindowContext* c, CImageFilterMgr* filters, const char* out, int frame, int index,
                    Screenshot* last) {
    Screenshot shot;
    if (!CaptureWindow(GetWindowHandle(c), kWidth, kHeight, &shot)) {
        printf("window demo: frame %d could not be read back from the window\n", frame);
        return false;
    }
    const int colours = CountColours(shot, 64);
    const int unlike = CountDifferentFromSurface(shot, GetWindowSurface(c, 0));
    // The first screenshot has nothing to be compared with. Its -1 passes the test below, where 0
    // means that the window did not change since the last capture.
    const int moved = last->pixels.empty() ? -1 : CountDifferent(shot, *last);
    if (colours < 16 || unlike != 0 || moved == 0) {
        printf(
            "window demo: screenshot of frame %d is wrong: %d colours, %d pixels unlike the work surface, %d "
            "changed since the last one\n",
            frame, colours, unlike, moved);
        return false;
    }
    char name[MAX_PATH];
    snprintf(name, sizeof name, "%s\\screen_%03d.png", out, index);
    if (!SaveScreenshot(filters, shot, name)) {
        printf("window demo: could not write %s\n", name);
        return false;
    }
    *last = static_cast<Screenshot&&>(shot);
    return true;
}

// The redraw passes repaint only what changed; what they leave must equal the scene composed
// afresh in a hidden window of its own: the backdrop, then every sprite in its place for `frame`.
// Returns the count of pixels that differ, or -1 when the second window could not be made.
int CountUnlikeFreshFrame(WindowContext* c, SceneAssets* assets, int frame) {
    // Shares the application context of the window under test but has its own work surface, so
    // composing here leaves the tested pixels alone.
    WindowContext* fresh = OpenWindow(c->app, false);
    if (!fresh) return -1;
    FrameScene scene;
    // Stays -1 when the scene cannot be built. RunFrames stops on anything but 0, so that ends the
    // run like a real difference.
    int unlike = -1;
    if (BuildFrameScene(&scene, fresh, assets, kFrames)) {
        AnimateFrameScene(&scene, frame);
        // The same erase, commit, draw order as in RunFrames. Nothing is presented, because the
        // comparison reads the two work surfaces and not the windows.
        EraseSprites(fresh);
        CommitSprites(fresh);
        DrawSprites(fresh);
        cSurfaceObject *shown = GetWindowSurface(c, 0), *composed = GetWindowSurface(fresh, 0);
        unlike = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                OrvColour a = 0, b = 0;
                shown->implementation->GetPixel(x, y, &a);
                composed->implementation->GetPixel(x, y, &b);
                // Only the low 24 bits count: 0xFF102030 and 0x00102030 are equal here, whatever
                // the drawing left in the fourth byte.
                unlike += (a & 0xFFFFFF) != (b & 0xFFFFFF);
            }
    }
    FreeFrameScene(&scene);
    DestroyWindowContext(fresh);
    return unlike;
}

bool RunFrames(WindowContext* c, FrameScene* scene, SceneAssets* assets, CImageFilterMgr* filters, const char* out,
               SoundDemo* sound) {
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    double busy = 0, dirty = 0;
    int shots = 0;
    Screenshot last;
    AddDirtyRect(c, nullptr);  // the first presentation shows the whole backdrop
    for (int frame = 0; frame < kFrames; ++frame) {
        QueryPerformanceCounter(&start);
        AnimateFrameScene(scene, frame);
        PlayTouchEffects(sound, scene->touches, scene->width, scene->statusTop);
        EraseSprites(c);
        CommitSprites(c);
        DrawSprites(c);
        // Read before PresentWindow, whose copy it measures. Frame 0 is left out because its
        // whole-window copy would raise the average, hence the division by kFrames - 1 at the end.
        if (frame > 0) dirty += DirtyShare(c);
        PresentWindow(c);
        PumpMessages();
        QueryPerformanceCounter(&end);
        const double spent = Seconds(start, end, frequency);
        // Only the work of the frame is summed. The sleep, the screenshot and the fresh-frame
        // check come after `end` was read, so they do not lower the printed rate.
        busy += spent;
        // Sleeps for what is left of the 20 ms, cut to whole milliseconds: 12.5 ms spent leaves
        // 7.5, so it sleeps 7. Without sound the frames run as fast as they can.
        if (sound->on && spent < kSoundFrameSeconds) Sleep(static_cast<DWORD>((kSoundFrameSeconds - spent) * 1000));
        // `shots` advances only on captured frames, so the file numbers have no gaps: frame 10 is
        // written as screen_002.png.
        if (frame % kShotEvery == 0 && !TakeScreenshot(c, filters, out, frame, shots++, &last)) return false;
        if (frame % kCheckEvery == 0) {
            const int unlike = CountUnlikeFreshFrame(c, assets, frame);
            if (unlike != 0) {
                printf("window demo: frame %d differs from the same scene composed afresh in %d pixels\n", frame,
                       unlike);
                return false;
            }
        }
    }
    printf(
        "Window demo: %d frames of %d sprites in a %dx%d window, %.0f frames per second (screenshots not "
        "counted)\n",
        kFrames, static_cast<int>(scene->motions.size()) + 1, kWidth, kHeight, kFrames / busy);
    printf("Window demo: each presentation copied %.1f %% of the window on average (after the first, whole one)\n",
           100 * dirty / (kFrames - 1));
    printf("Window demo: every %dth frame equals the same scene composed afresh from the backdrop\n", kCheckEvery);
    printf("Wrote %d screenshots read back from the window to %s (screen_000.png to screen_%03d.png)\n", shots, out,
           shots - 1);
    return true;
}

}  // namespace

bool RunWindowDemo(SceneAssets* assets, CImageFilterMgr* filters, const char* out) {
    AppContext* app = CreateAppContext(GetModuleHandleA(nullptr), nullptr);
    if (!app) {
        printf("window demo: no application record\n");
        return false;
    }
    SetDisplayFormat(app, ORV_CODE_32BIT);
    bool ok = false;
    if (WindowContext* c = OpenWindow(app, true)) {
        PumpMessages();
        FrameScene scene;
        SoundDemo sound;
        // Each step runs only if the one before succeeded. The sound comes first, and RunFrames
        // needs both it and the scene.
        ok = StartSoundDemo(&sound, app, GetWindowHandle(c), out) && BuildFrameScene(&scene, c, assets, kFrames) &&
             RunFrames(c, &scene, assets, filters, out, &sound);
        // FinishSoundDemo stands on the left of && so that it runs even when a step above failed;
        // its own failure also makes the result false.
        ok = FinishSoundDemo(&sound) && ok;
        // Reached even when the scene was never built, and kept ahead of DestroyAppContext, which
        // takes the window and images away.
        FreeFrameScene(&scene);
    }
    DestroyAppContext(app);  // the window, its work surface and the images go with it
    return ok;
}

bool AttachDibWorkSurface(WindowContext* c, int width, int height, const char* who) {
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, 32, SURFACE_KIND_DIBSECTION, 0);
    cSurfaceObject* work = cSurfaceObject::NewSurface();
    cSurfaceObject* previous = nullptr;
    // Nothing belongs to the window until AttachWorkSurface returns 1, so on any other outcome the
    // new surface is deleted here.
    if (!work || !work->Create(width, height, prototype) || AttachWorkSurface(c, work, &previous) != 1) {
        printf("%s: could not attach a %dx%d work surface\n", who, width, height);
        if (work) cSurfaceObject::DeleteSurface(work);
        return false;
    }
    // The surface that was attached before is handed back through `previous` and is this
    // function's to delete.
    if (previous) cSurfaceObject::DeleteSurface(previous);
    return true;
}

}  // namespace demo
