// The vertical-blank object of an application: a DirectDraw interface on the default device,
// used only to wait for the blank, so it asks for no exclusive access and no window.
#include <windows.h>
#include <ddraw.h>
#include <mmsystem.h>

#include "window/vertical_blank.h"
#include "window/vertical_blank_wait.h"

namespace orv {

bool MakeVerticalBlankObject(AppContext* app) {
    if (!app) return false;
    // An object made earlier is kept, so repeated calls cost nothing and do not leak an interface.
    if (app->directDraw) return true;
    IDirectDraw* first = nullptr;
    if (FAILED(DirectDrawCreate(nullptr, &first, nullptr)) || !first) return false;
    IDirectDraw4* fourth = nullptr;
    if (SUCCEEDED(first->SetCooperativeLevel(nullptr, DDSCL_NORMAL))) {
        if (FAILED(first->QueryInterface(IID_IDirectDraw4, reinterpret_cast<void**>(&fourth)))) fourth = nullptr;
    }
    // QueryInterface took a reference of its own, so the newer interface outlives this release.
    first->Release();
    // A failure stores null, so a later call tries again.
    app->directDraw = fourth;
    return fourth != nullptr;
}

namespace {

class DirectDrawBeam final : public BeamClock {
public:
    // The pointer is borrowed without a reference; the beam lives only for the length of one
    // WaitBeforePresent call.
    explicit DirectDrawBeam(IDirectDraw4* dd) : dd_(dd) {}
    uint32_t NowMs() override { return timeGetTime(); }
    void SleepMs(uint32_t ms) override { Sleep(ms); }
    PollResult PollScanLine(int* line) override {
        DWORD value = 0;
        HRESULT hr = dd_->GetScanLine(&value);
        // This code is itself a failure value, so it must be tested before FAILED, which would
        // report the blank as an unusable position.
        if (hr == DDERR_VERTICALBLANKINPROGRESS) return kInBlank;
        if (FAILED(hr)) return kFailed;
        *line = static_cast<int>(value);
        return kLine;
    }
    void WaitForBlankStart() override { dd_->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr); }

private:
    IDirectDraw4* dd_;
};

}  // namespace

uint32_t WaitBeforePresent(AppContext* app, HWND window, uint32_t lastPresentMs) {
    auto* dd = app ? static_cast<IDirectDraw4*>(app->directDraw) : nullptr;
    if (!dd) return timeGetTime();
    RECT frame = {};
    GetWindowRect(window, &frame);
    int target = frame.bottom;
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // No scan line lies below the screen: with a bottom edge of 900 on a screen 768 high, the
    // target becomes 768, reached when the blank is reported.
    if (target > screenHeight) target = screenHeight;
    if (target < 0) target = 0;
    DirectDrawBeam beam(dd);
    return WaitForBeam(beam, target, lastPresentMs);
}

}  // namespace orv
