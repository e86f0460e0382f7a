// CSoundFilterMgr: loading sound plug-ins, finding decoders, and the shared sound device that
// lives while at least one sound filter manager has loaded its plug-ins. This unit emits the
// manager's virtual table.
#include <stdlib.h>

#include <new>

#include "filters/filter_entry.h"
#include "platform/vtable_export.h"
#include "sound/sound_shared.h"

ORVANE_EXPORT_VTABLE(CSoundFilterMgr, "_ZTV15CSoundFilterMgr");

static_assert(sizeof(CSoundFilterMgr) == sizeof(CFilterMgr), "the sound manager adds no field");

namespace orv::sound {

namespace {

const OrvChar16 kSoundPattern[] = {'*', '.', 's', 'f', 't', 0};
const OrvChar16 kEmpty[] = {0};

// Everything below is guarded by the sound lock.
struct SharedState {
    // The managers that loaded their plug-ins: each counts once and uncounts only itself, so
    // a manager freed without loading, or loading again, cannot take the device away.
    IndexedList loaded;
    int loadedCount = 0;
    CSoundAPI* api = nullptr;
    // The back-end entries: one built-in entry whose "CreateFilter" makes the device.
    CFilterMgr backEnds;
    FilterCreateFunction factory = nullptr;
};

SharedState& Shared() {
    // Never destroyed: managers may still be freed while the process exits.
    alignas(SharedState) static unsigned char storage[sizeof(SharedState)];
    static SharedState* state = new (storage) SharedState();
    return *state;
}

// Makes the list of back-ends hold the built-in entry, and the device from its factory.
void CreateDevice(CSoundFilterMgr* filters) {
    SharedState& s = Shared();
    s.backEnds.LoadFiltersW(kEmpty, kEmpty, 0);
    if (s.backEnds.list) {
        auto* e = static_cast<FilterEntry*>(calloc(1, sizeof(FilterEntry)));
        if (e) {
            e->priority = 0;  // in front of anything
            e->create = s.factory ? s.factory : PlatformBackEnd;
            if (!filters::InsertByPriority(s.backEnds.list, e)) filters::FreeEntry(e);
        }
    }
    // The first entry's factory takes this manager, where the device will find decoders.
    if (s.backEnds.GetFilterCount() > 0) {
        FilterEntry* first = s.backEnds.list->entries[0];
        s.api = static_cast<CSoundAPI*>(first->create(static_cast<int>(reinterpret_cast<intptr_t>(filters))));
    }
}

}  // namespace

os::Lock& SoundLock() {
    alignas(os::Lock) static unsigned char storage[sizeof(os::Lock)];
    static os::Lock* lock = new (storage) os::Lock();
    return *lock;
}

CSoundAPI* SharedSoundAPI() {
    os::LockGuard hold(SoundLock());
    return Shared().api;
}

void SetBackEndFactory(FilterCreateFunction factory) {
    os::LockGuard hold(SoundLock());
    Shared().factory = factory;
}

}  // namespace orv::sound

using namespace orv::sound;

CSoundFilterMgr::CSoundFilterMgr() = default;
CSoundFilterMgr::CSoundFilterMgr(const CSoundFilterMgr& other) = default;
CSoundFilterMgr::~CSoundFilterMgr() { CSoundFilterMgr::FreeFilters(); }

void* CSoundFilterMgr::DeletingDestructor(unsigned int flags) {
    this->CSoundFilterMgr::~CSoundFilterMgr();
    if (flags & 1) ::operator delete(this);
    return this;
}

void CSoundFilterMgr::FreeFilters() {
    {
        orv::os::LockGuard hold(SoundLock());
        SharedState& s = Shared();
        int handle = s.loaded.ListFind(this);
        if (handle) {
            s.loaded.ListRemoveAt(handle);
            if (--s.loadedCount == 0) {
                if (s.api) s.api->Delete();
                s.api = nullptr;
                s.backEnds.FreeFilters();
            } else if (s.api && s.api->filterMgr == this) {
                // The device must not keep finding decoders in a manager that is gone.
                int first = s.loaded.usedHead;
                s.api->filterMgr = static_cast<CSoundFilterMgr*>(s.loaded.ListGetNext(&first));
            }
        }
    }
    CFilterMgr::FreeFilters();
}

void CSoundFilterMgr::LoadSoundFiltersW(const OrvChar16* dir, int userValue) {
    // Loading again replaces the plug-ins but keeps this manager counted, and so the device.
    if (list) CFilterMgr::FreeFilters();
    LoadFiltersW(dir, kSoundPattern, userValue);
    orv::os::LockGuard hold(SoundLock());
    SharedState& s = Shared();
    if (s.loaded.ListFind(this)) return;
    if (!s.loaded.ListAddTail(this)) return;
    if (s.loadedCount++ == 0) CreateDevice(this);
}

void CSoundFilterMgr::LoadSoundFilters(const char* dir, int userValue) {
    OrvChar16* wide = orv::filters::NewWideArgument(dir);
    LoadSoundFiltersW(wide, userValue);
    free(wide);
}

CSoundFilter* CSoundFilterMgr::FindDecoder(CInputFile* stream) {
    if (!stream) return nullptr;
    const int start = stream->GetPosition();
    for (int i = 0; i < GetFilterCount(); ++i) {
        FilterEntry* e = list->entries[i];
        if (!e->canRead) continue;
        int answer = e->canRead(stream);
        if (stream->GetPosition() != start) stream->Seek(start, 0);
        if (!answer) continue;
        auto* decoder = static_cast<CSoundFilter*>(e->create(e->userValue));
        if (!decoder) continue;
        if (decoder->Open(stream) == 0) {
            decoder->SetOutputFormat(&decoder->nativeFormat);
            return decoder;
        }
        decoder->Release();
        // The next plug-in reads the stream from where this one was given it.
        if (stream->GetPosition() != start) stream->Seek(start, 0);
    }
    return nullptr;
}

CSoundFilterMgr* CSoundFilterMgr::NewSoundFilterMgr() { return new (std::nothrow) CSoundFilterMgr(); }
