// CSoundManager: a client's sounds, their walks and the operations on all of them. This unit
// emits the manager's virtual table.
#include <new>

#include "platform/vtable_export.h"
#include "sound/sound_shared.h"

ORVANE_EXPORT_VTABLE(CSoundManager, "_ZTV13CSoundManager");

using orv::sound::SoundLock;

namespace {

// Calls f on every sound of the list; f may unlink the sound it is given.
template <typename F>
void ForEachSound(IndexedList* sounds, F f) {
    if (!sounds) return;
    int h = sounds->usedHead;
    while (auto* s = static_cast<CSound*>(sounds->ListGetNext(&h))) f(s);
}

bool PlayingOrPaused(CSound* s) { return s->IsPlaying() || s->IsPaused(); }

}  // namespace

CSoundManager::CSoundManager(CSoundAPI* soundApi, HWND)
    : api(soundApi), active(0), reserved(0), sounds(new (std::nothrow) IndexedList()) {
    orv::os::LockGuard hold(SoundLock());
    if (api) ++api->managerCount;
}

CSoundManager::~CSoundManager() {
    orv::os::LockGuard hold(SoundLock());
    // A back-end's destructor has left the device already; what remains is the base's part.
    if (active) CSoundManager::Deactivate();
    delete sounds;
    sounds = nullptr;
    if (api) --api->managerCount;
}

void* CSoundManager::DeletingDestructor(unsigned int flags) {
    this->CSoundManager::~CSoundManager();
    if (flags & 1) ::operator delete(this);
    return this;
}

int CSoundManager::Activate(HWND) {
    orv::os::LockGuard hold(SoundLock());
    if (active) return 1;
    if (!api || !sounds || !api->managers.ListAddTail(this)) return 0;
    active = 1;
    return 1;
}

void CSoundManager::Deactivate() {
    orv::os::LockGuard hold(SoundLock());
    if (!active) return;
    StopAll(1);
    {
        bool taken = api->AcquireGuard();
        api->managers.ListRemoveAt(api->managers.ListFind(this));
        api->ReleaseGuard(taken);
    }
    // Each Unload takes the guard for its own unlinking, so none is held here.
    while (sounds && sounds->usedTail) {
        auto* s = static_cast<CSound*>(sounds->ListGetAt(sounds->usedTail));
        if (!s) {
            sounds->ListRemoveAt(sounds->usedTail);
            continue;
        }
        s->Unload();
    }
    active = 0;
}

void CSoundManager::Delete() {
    const volatile void* self = this;
    if (!self) return;
    DeletingDestructor(1);
}

void CSoundManager::RemoveSound(CSound* sound) {
    if (!sounds || !sound) return;
    // The tick may be walking this list or updating this very sound.
    bool taken = api ? api->AcquireGuard() : false;
    int handle = sounds->ListFind(sound);
    if (handle) sounds->ListRemoveAt(handle);
    if (api) api->ReleaseGuard(taken);
}

CSound* CSoundManager::LoadSound(CInputFile* stream, int ownStream, int flags) {
    if (!sounds) return nullptr;
    CSound* sound = CreateSound();
    if (!sound) return nullptr;
    if (sound->Load(stream, ownStream, flags) != SOUND_OK) {
        sound->DeletingDestructor(1);
        return nullptr;
    }
    bool taken = api ? api->AcquireGuard() : false;
    int handle = sounds->ListAddTail(sound);
    if (api) api->ReleaseGuard(taken);
    if (!handle) {
        // The stream goes back to the caller untouched.
        sound->stream = nullptr;
        sound->ownsStream = 0;
        sound->DeletingDestructor(1);
        return nullptr;
    }
    return sound;
}

CSoundFilterMgr* CSoundManager::GetSoundFilterMgr() { return api ? api->filterMgr : nullptr; }

int CSoundManager::GetFirstSoundHandle() { return sounds ? sounds->usedHead : 0; }

CSound* CSoundManager::GetNextSound(int* handle) {
    return sounds && handle ? static_cast<CSound*>(sounds->ListGetNext(handle)) : nullptr;
}

int CSoundManager::GetSoundCount() {
    int n = 0;
    ForEachSound(sounds, [&n](CSound*) { ++n; });
    return n;
}

int CSoundManager::HasSounds() { return sounds && sounds->usedHead ? 1 : 0; }

int CSoundManager::IsAnyPlaying() {
    orv::os::LockGuard hold(SoundLock());
    int any = 0;
    ForEachSound(sounds, [&any](CSound* s) { any |= PlayingOrPaused(s) ? 1 : 0; });
    return any;
}

void CSoundManager::StopTimerIfIdle() {
    if (!api) return;
    orv::os::LockGuard hold(SoundLock());
    if (!api->timerRunning) return;
    int h = api->managers.usedHead;
    while (auto* m = static_cast<CSoundManager*>(api->managers.ListGetNext(&h)))
        if (m->IsAnyPlaying()) return;
    // This manager counts even when it is no longer in the device's list.
    if (IsAnyPlaying()) return;
    api->StopTimer();
}

void CSoundManager::PauseAll() {
    ForEachSound(sounds, [](CSound* s) {
        if (s->IsPlaying() && !s->IsPaused()) s->Pause();
    });
}

void CSoundManager::PlayAll() {
    ForEachSound(sounds, [](CSound* s) {
        if (!s->IsPlaying()) s->Play();
    });
}

void CSoundManager::ResumeAll() {
    ForEachSound(sounds, [](CSound* s) {
        if (s->IsPaused()) s->Resume();
    });
}

void CSoundManager::StopAll(int release) {
    ForEachSound(sounds, [release](CSound* s) {
        if (release || PlayingOrPaused(s)) s->Stop(release, 1);
    });
    if (release) StopTimerIfIdle();
}

void CSoundManager::UpdateAll() {
    orv::os::LockGuard hold(SoundLock());
    ForEachSound(sounds, [](CSound* s) { s->Update(); });
}

CSoundManager* ORVANE_CDECL CreateSoundManager(HWND hwnd) {
    orv::os::LockGuard hold(SoundLock());
    CSoundAPI* api = orv::sound::SharedSoundAPI();
    return api ? api->CreateManager(hwnd) : nullptr;
}
