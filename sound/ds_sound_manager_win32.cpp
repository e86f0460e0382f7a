// CDSSoundManager: a manager's connection to the DirectSound device, its primary buffer and
// the window of its cooperative level.
#include <new>

#include "sound/ds_backend_win32.h"
#include "sound/sound_shared.h"

using orv::sound::SoundLock;

namespace {

// Primary buffer descriptions tried in turn: some devices refuse the 3D control, some the
// sticky focus; without any the manager plays on the device's own primary format.
const DWORD kPrimaryFlags[] = {DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D | DSBCAPS_STICKYFOCUS,
                               DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRL3D, DSBCAPS_PRIMARYBUFFER};

IDirectSoundBuffer* CreatePrimary(IDirectSound* device) {
    for (DWORD flags : kPrimaryFlags) {
        DSBUFFERDESC desc = {};
        desc.dwSize = 20;  // the first version of the description: every device takes it
        desc.dwFlags = flags;
        IDirectSoundBuffer* primary = nullptr;
        if (SUCCEEDED(device->CreateSoundBuffer(&desc, &primary, nullptr)) && primary) return primary;
    }
    return nullptr;
}

}  // namespace

CDSSoundManager::CDSSoundManager(CDSSoundAPI* soundApi, HWND hwnd)
    : CSoundManager(soundApi, hwnd), dsApi(soundApi), primary(nullptr), window(nullptr) {
    orv::os::LockGuard hold(SoundLock());
    if (!dsApi) return;
    orv::sound::RegisterHiddenWindowClass(dsApi);
    // A program's window that the API took earlier and the program has since destroyed serves
    // no longer: this manager's window, or a hidden one, takes its place.
    if (dsApi->window && !dsApi->windowOwned && !IsWindow(dsApi->window)) dsApi->window = nullptr;
    if (dsApi->window) return;
    if (hwnd) {
        dsApi->window = hwnd;
        dsApi->windowOwned = 0;
    } else {
        dsApi->window = orv::sound::CreateHiddenWindow(dsApi);
        dsApi->windowOwned = 1;
    }
}

CDSSoundManager::~CDSSoundManager() {
    orv::os::LockGuard hold(SoundLock());
    if (active) {
        Deactivate();
        if (primary) primary->Release();
        primary = nullptr;
        if (dsApi && --dsApi->deviceUserCount == 0) dsApi->ReleaseDevice();
        if (dsApi) --dsApi->deviceCheckCount;
    } else {
        // Never activated (no sound device): Deactivate did not run, yet the sounds loaded into
        // it are still this manager's to free.
        while (sounds && sounds->usedTail) {
            auto* s = static_cast<CSound*>(sounds->ListGetAt(sounds->usedTail));
            if (!s) {
                sounds->ListRemoveAt(sounds->usedTail);
                continue;
            }
            s->Unload();
        }
    }
    // The last manager takes the window with it; the next one starts afresh.
    if (dsApi && dsApi->managerCount == 1) {
        if (dsApi->window && dsApi->windowOwned) DestroyWindow(dsApi->window);
        dsApi->window = nullptr;
    }
}

void* CDSSoundManager::DeletingDestructor(unsigned int flags) {
    this->CDSSoundManager::~CDSSoundManager();
    if (flags & 1) ::operator delete(this);
    return this;
}

int CDSSoundManager::Activate(HWND hwnd) {
    orv::os::LockGuard hold(SoundLock());
    if (active) return 1;
    if (!dsApi || !sounds) return 0;
    // A system without a sound device fails here, once, and the program runs silent.
    if (dsApi->deviceCheckCount == 0) {
        IDirectSound* probe = nullptr;
        if (FAILED(orv::sound::CreateDirectSound(&probe)) || !probe) return 0;
        probe->Release();
    }
    ++dsApi->deviceCheckCount;
    window = hwnd ? hwnd : dsApi->window;
    IDirectSound* device = dsApi->EnsureDevice(window);
    if (!device) {
        --dsApi->deviceCheckCount;
        return 0;
    }
    dsApi->KeepLevelOnLiveWindow(window);
    if (!primary) primary = CreatePrimary(device);
    ++dsApi->deviceUserCount;
    if (!CSoundManager::Activate(hwnd)) {
        if (primary) primary->Release();
        primary = nullptr;
        if (--dsApi->deviceUserCount == 0) dsApi->ReleaseDevice();
        --dsApi->deviceCheckCount;
        return 0;
    }
    return 1;
}

CSound* CDSSoundManager::CreateSound() { return new (std::nothrow) CDSSound(this); }
