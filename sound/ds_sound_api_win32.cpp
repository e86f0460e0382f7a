// CDSSoundAPI: the DirectSound device object shared by every manager, and the built-in
// back-end entry that makes it.
#include <string.h>

#include <new>

#include "sound/ds_backend_win32.h"
#include "sound/sound_shared.h"

using orv::sound::SoundLock;

namespace orv::sound {

HRESULT CreateDirectSound(IDirectSound** out) {
    typedef HRESULT(WINAPI * CreateFunction)(LPCGUID, IDirectSound**, IUnknown*);
    // Loaded once and kept: buffers made from it live as long as the process may use them.
    static CreateFunction create = [] {
        HMODULE library = LoadLibraryA("dsound.dll");
        return library ? reinterpret_cast<CreateFunction>(GetProcAddress(library, MAKEINTRESOURCEA(1))) : nullptr;
    }();
    *out = nullptr;
    if (!create) return DSERR_NODRIVER;
    return create(nullptr, out, nullptr);
}

void* ORVANE_CDECL PlatformBackEnd(int filters) {
    return new (std::nothrow) CDSSoundAPI(reinterpret_cast<CSoundFilterMgr*>(static_cast<intptr_t>(filters)));
}

}  // namespace orv::sound

CDSSoundAPI::CDSSoundAPI(CSoundFilterMgr* filters)
    : CSoundAPI(filters), deviceCheckCount(0), deviceUserCount(0), device(nullptr), className("SoundMgr_SoundClass"),
      classRegistered(0), window(nullptr), windowOwned(1), levelWindow(nullptr) {}

CDSSoundAPI::~CDSSoundAPI() {
    StopTimer();
    ReleaseDevice();
    if (window && windowOwned) DestroyWindow(window);
    window = nullptr;
}

void* CDSSoundAPI::DeletingDestructor(unsigned int flags) {
    this->CDSSoundAPI::~CDSSoundAPI();
    if (flags & 1) ::operator delete(this);
    return this;
}

CSoundManager* CDSSoundAPI::CreateManager(HWND hwnd) { return new (std::nothrow) CDSSoundManager(this, hwnd); }

void CDSSoundAPI::StopAllManagers() {
    orv::os::LockGuard hold(SoundLock());
    CSoundAPI::StopAllManagers();
    int h = managers.usedHead;
    while (auto* m = static_cast<CDSSoundManager*>(managers.ListGetNext(&h))) {
        if (m->primary) m->primary->Release();
        m->primary = nullptr;
        if (!h) break;
    }
    ReleaseDevice();
}

void CDSSoundAPI::ChooseOutputFormat(const WAVEFORMATEX* decoderFormat, WAVEFORMATEX* out) {
    // The format itself (18 bytes): callers give a bare WAVEFORMATEX, with nothing after it.
    if (decoderFormat && out) memcpy(out, decoderFormat, sizeof *out);
}

IDirectSound* CDSSoundAPI::EnsureDevice(HWND forWindow) {
    orv::os::LockGuard hold(SoundLock());
    if (device) return device;
    IDirectSound* made = nullptr;
    if (FAILED(orv::sound::CreateDirectSound(&made)) || !made) return nullptr;
    // A program's window may be gone by now (a program that remakes its window keeps its
    // managers); headless, the desktop stands in for a window that could not be made.
    HWND level = forWindow && IsWindow(forWindow) ? forWindow : window && IsWindow(window) ? window : GetDesktopWindow();
    made->SetCooperativeLevel(level, DSSCL_PRIORITY);
    device = made;
    levelWindow = level;
    return device;
}

void CDSSoundAPI::KeepLevelOnLiveWindow(HWND forWindow) {
    orv::os::LockGuard hold(SoundLock());
    // A level on a destroyed window would follow the focus of a window that can never have it.
    if (!device || !forWindow || !IsWindow(forWindow) || (levelWindow && IsWindow(levelWindow))) return;
    if (SUCCEEDED(device->SetCooperativeLevel(forWindow, DSSCL_PRIORITY))) levelWindow = forWindow;
}

void CDSSoundAPI::ReleaseDevice() {
    orv::os::LockGuard hold(SoundLock());
    if (device) device->Release();
    device = nullptr;
    levelWindow = nullptr;
}

bool CDSSoundAPI::AnyPlaying() {
    orv::os::LockGuard hold(SoundLock());
    int h = managers.usedHead;
    while (auto* m = static_cast<CSoundManager*>(managers.ListGetNext(&h))) {
        if (m->IsAnyPlaying()) return true;
        if (!h) break;
    }
    return false;
}
