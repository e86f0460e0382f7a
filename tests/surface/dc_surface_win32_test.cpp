// Device-context surfaces on a real window, the screen and a caller's context: drawing goes
// through GDI, the clip rectangle is the device's, and blits between DIB sections and windows
// are BitBlt copies.
#include <gtest/gtest.h>
#include <windows.h>

#include "orvane/surface.h"

namespace {

constexpr int kWidth = 160, kHeight = 120;

cSurfaceObject* DibSectionPrototype(int depth) {
    cSurfaceObject* p = nullptr;
    cSurfaceObject::GetSurfacePrototype(&p, depth, 3, 0);
    return p;
}

OrvColour Pattern(int x, int y) { return ORV_RGB(x * 12, y * 20, 0x80); }

// A visible top-level window without a frame; windows need an X display under Wine.
class WindowSurface : public ::testing::Test {
protected:
    HWND window = nullptr;

    void SetUp() override {
        char display[256];
        ASSERT_NE(GetEnvironmentVariableA("DISPLAY", display, sizeof display), 0u)
            << "windows need an X display: DISPLAY is not set (run the tests through ./dev test)";
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "OrvaneSurfaceTestWindow";
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        RegisterClassA(&wc);
        window = CreateWindowExA(0, wc.lpszClassName, "surface", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                                 nullptr, wc.hInstance, nullptr);
        ASSERT_NE(window, nullptr) << "CreateWindowEx failed (error " << GetLastError() << "): is the X display "
                                   << display << " running?";
        UpdateWindow(window);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    void TearDown() override {
        if (window) DestroyWindow(window);
    }

    // What the window shows at a device position, read through a context of its own (GDI answers
    // CLR_INVALID for points outside a context's clipping).
    COLORREF Shown(int x, int y) {
        HDC probe = ::GetDC(window);
        COLORREF c = ::GetPixel(probe, x, y);
        ::ReleaseDC(window, probe);
        return c;
    }
    void Blacken() {
        HDC probe = ::GetDC(window);
        PatBlt(probe, 0, 0, kWidth, kHeight, BLACKNESS);
        ::ReleaseDC(window, probe);
    }
};

TEST_F(WindowSurface, DrawsThroughGdiAndClipsWithTheDevice) {
    cSurfaceObject s;
    ASSERT_NE(s.CreateForWindow(window, FALSE), nullptr);
    cSurfaceImplementation* impl = s.implementation;
    EXPECT_EQ(s.status, SURFACE_OK);
    EXPECT_EQ(impl->GetType(), SURFACE_TYPE_DC);
    EXPECT_EQ(s.GetSurfaceKind(), SURFACE_KIND_MEMORY);
    EXPECT_EQ(impl->IsDeviceOnly(), 1);
    EXPECT_EQ(s.GetWidth(), kWidth);
    EXPECT_EQ(s.GetHeight(), kHeight);
    EXPECT_EQ(s.Lock(), nullptr) << "no pixel memory";
    OrvColour c = 1;
    EXPECT_FALSE(s.GetPixel(1, 1, &c));

    HDC dc = impl->GetDC();
    ASSERT_NE(dc, nullptr);
    HDC screen = ::GetDC(nullptr);
    EXPECT_EQ(s.GetDepth(), GetDeviceCaps(screen, BITSPIXEL));
    ::ReleaseDC(nullptr, screen);

    s.SetPixel(5, 6, 0x00336699);
    EXPECT_EQ(Shown(5, 6), 0x00336699u);

    int x, y, w, h;
    s.GetClipRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);

    // Narrowing goes to the device, so GDI's own drawing is clipped too.
    s.SetClipRect(10, 10, 20, 30);
    s.GetClipRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 30);
    s.SetPixel(5, 5, 0x00FFFFFF);
    s.SetPixel(15, 15, 0x00FFFFFF);
    EXPECT_EQ(Shown(5, 5), 0u) << "outside the device clipping";
    EXPECT_EQ(Shown(15, 15), 0x00FFFFFFu);
    s.ResetClipRect();
    s.GetClipRect(&x, &y, &w, &h);
    EXPECT_EQ(w, 20) << "a device context surface leaves its clipping alone on reset";

    s.SetOrigin(4, 3);
    POINT origin = {};
    GetWindowOrgEx(dc, &origin);
    EXPECT_EQ(origin.x, 4);
    EXPECT_EQ(origin.y, 3);
    EXPECT_EQ(impl->GetOrigin(), (3u << 16) | 4u);
}

TEST_F(WindowSurface, OriginMovesLibraryAndGdiDrawingAlike) {
    cSurfaceObject s;
    ASSERT_NE(s.CreateForWindow(window, FALSE), nullptr);
    HDC dc = s.implementation->GetDC();
    Blacken();
    s.SetOrigin(4, 3);
    // Logical (x, y) is device pixel (x - 4, y - 3) for the library and for GDI on the context.
    s.SetPixel(20, 20, 0x00336699);
    SetPixelV(dc, 30, 30, 0x00996633);
    EXPECT_EQ(Shown(16, 17), 0x00336699u);
    EXPECT_EQ(Shown(26, 27), 0x00996633u);

    int x, y, w, h;
    s.GetClipRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    s.SetClipRect(14, 13, 20, 30);  // device (10, 10) to (30, 40)
    s.GetClipRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 14);
    EXPECT_EQ(y, 13);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 30);
    s.SetPixel(13, 13, 0x00FFFFFF);
    s.SetPixel(14, 13, 0x00FFFFFF);
    EXPECT_EQ(Shown(9, 10), 0u) << "left of the clipping";
    EXPECT_EQ(Shown(10, 10), 0x00FFFFFFu);
}

TEST_F(WindowSurface, BlitsWithDibSectionsAreBitBltCopies) {
    cSurfaceObject target, source, back;
    ASSERT_NE(target.CreateForWindow(window, FALSE), nullptr);
    ASSERT_NE(source.Create(16, 16, DibSectionPrototype(32)), nullptr);
    ASSERT_NE(back.Create(16, 16, DibSectionPrototype(32)), nullptr);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) source.SetPixel(x, y, Pattern(x, y));
    Blacken();

    // Origins of both ends are applied to their contexts and cancel out of the copies, which
    // take pixel coordinates of both ends.
    for (int withOrigins = 0; withOrigins < 2; ++withOrigins) {
        SCOPED_TRACE(withOrigins ? "with origins" : "without origins");
        if (withOrigins) {
            source.SetOrigin(1, 2);
            target.SetOrigin(5, 7);
            back.SetOrigin(3, 3);
        }
        ASSERT_TRUE(source.implementation->Blit(target.implementation, 30, 40, 2, 3, 10, 8, 0, 0, 0, 0));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(Shown(30 + x, 40 + y), Pattern(2 + x, 3 + y)) << "at " << x << "," << y;
        EXPECT_EQ(Shown(29, 40), 0u);
        EXPECT_EQ(Shown(40, 47), 0u);

        // From the window into a DIB section: the section copies the window's context into itself.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) back.implementation->SetPixel(x, y, 0);
        ASSERT_TRUE(target.implementation->Blit(back.implementation, 4, 5, 30, 40, 10, 8, 0, 0, 0, 0));
        OrvColour c = 1;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 10; ++x) {
                ASSERT_TRUE(back.implementation->GetPixel(4 + x, 5 + y, &c));
                ASSERT_EQ(c, Pattern(2 + x, 3 + y)) << "at " << x << "," << y;
            }
        }
        ASSERT_TRUE(back.implementation->GetPixel(3, 5, &c));
        EXPECT_EQ(c, 0u);
        Blacken();
    }
}

TEST(DeviceContextSurface, WrapsTheScreenOrACallersContextWithoutTakingIt) {
    cSurfaceObject screen;
    ASSERT_NE(screen.CreateFromDC(nullptr), nullptr);
    HDC reference = ::GetDC(nullptr);
    EXPECT_EQ(screen.GetWidth(), GetDeviceCaps(reference, HORZRES));
    EXPECT_EQ(screen.GetHeight(), GetDeviceCaps(reference, VERTRES));
    ::ReleaseDC(nullptr, reference);
    EXPECT_NE(screen.implementation->GetDC(), nullptr);
    screen.Clear();

    // A window that does not exist gives no context: the surface stays empty.
    cSurfaceObject none;
    EXPECT_EQ(none.CreateForWindow(reinterpret_cast<HWND>(0x7FFF0), FALSE), nullptr);
    EXPECT_EQ(none.status, SURFACE_ERR_NOMEM);
    EXPECT_FALSE(none.IsValid());

    // A bitmap surface's context lent to a device-context surface stays the lender's.
    cSurfaceObject bitmap;
    cSurfaceObject* withContext = nullptr;
    cSurfaceObject::GetSurfacePrototype(&withContext, 32, 2, 0);
    ASSERT_NE(bitmap.Create(20, 20, withContext), nullptr);
    HDC lent = bitmap.implementation->GetDC();
    {
        cSurfaceObject wrapper;
        ASSERT_NE(wrapper.CreateFromDC(lent), nullptr);
        EXPECT_EQ(wrapper.implementation->GetDC(), lent);
        wrapper.SetPixel(3, 4, 0x00102030);
        GdiFlush();
    }
    EXPECT_EQ(GetObjectType(lent), (DWORD)OBJ_MEMDC);
    OrvColour c = 0;
    ASSERT_TRUE(bitmap.GetPixel(3, 4, &c));
    EXPECT_EQ(c, 0x00102030u);
}

}  // namespace
