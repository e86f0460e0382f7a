// A DirectSound device object of the test's own around Wine's real one: it passes every call on,
// writes down the primary-buffer descriptions and cooperative levels it is asked for, and refuses
// the primary-buffer forms a test names, as devices without 3D control or sticky focus do. Put in
// the sound API's device slot before the first manager activates, it is the device the back-end
// plays through; the back-end's last Release frees it.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <vector>

namespace ds_test {

class WrappedDevice final : public IDirectSound {
public:
    struct Level {
        HWND window;
        DWORD level;
    };

    // Takes over the reference to real. *released (if given) is set when the last reference goes.
    WrappedDevice(IDirectSound* real, std::vector<DWORD> refusedPrimaryFlags, bool* released = nullptr)
        : real_(real), refused_(static_cast<std::vector<DWORD>&&>(refusedPrimaryFlags)), released_(released) {}

    std::vector<DWORD> primaryRequests;  // dwFlags of each primary-buffer description, in order
    std::vector<DWORD> primarySizes;     // and its dwSize
    std::vector<Level> levels;           // each SetCooperativeLevel
    int secondaryBuffers = 0;            // secondary buffers made

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IDirectSound)) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            real_->Release();
            if (released_) *released_ = true;
            delete this;
        }
        return static_cast<ULONG>(left);
    }
    HRESULT STDMETHODCALLTYPE CreateSoundBuffer(LPCDSBUFFERDESC desc, LPLPDIRECTSOUNDBUFFER out,
                                                IUnknown* outer) override {
        if (desc && (desc->dwFlags & DSBCAPS_PRIMARYBUFFER)) {
            primaryRequests.push_back(desc->dwFlags);
            primarySizes.push_back(desc->dwSize);
            for (DWORD refused : refused_)
                if (desc->dwFlags == refused) {
                    if (out) *out = nullptr;
                    return DSERR_CONTROLUNAVAIL;
                }
        } else {
            ++secondaryBuffers;
        }
        return real_->CreateSoundBuffer(desc, out, outer);
    }
    HRESULT STDMETHODCALLTYPE GetCaps(LPDSCAPS caps) override { return real_->GetCaps(caps); }
    HRESULT STDMETHODCALLTYPE DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPLPDIRECTSOUNDBUFFER out) override {
        return real_->DuplicateSoundBuffer(original, out);
    }
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD level) override {
        levels.push_back({window, level});
        return real_->SetCooperativeLevel(window, level);
    }
    HRESULT STDMETHODCALLTYPE Compact() override { return real_->Compact(); }
    HRESULT STDMETHODCALLTYPE GetSpeakerConfig(LPDWORD config) override { return real_->GetSpeakerConfig(config); }
    HRESULT STDMETHODCALLTYPE SetSpeakerConfig(DWORD config) override { return real_->SetSpeakerConfig(config); }
    HRESULT STDMETHODCALLTYPE Initialize(LPCGUID guid) override { return real_->Initialize(guid); }

private:
    ~WrappedDevice() = default;

    IDirectSound* real_;
    std::vector<DWORD> refused_;
    bool* released_;
    LONG references_ = 1;
};

// Wine's default device at the priority level for window, wrapped; null when there is none.
inline WrappedDevice* WrapDefaultDevice(HWND window, std::vector<DWORD> refusedPrimaryFlags,
                                        bool* released = nullptr) {
    IDirectSound* real = nullptr;
    if (FAILED(DirectSoundCreate(nullptr, &real, nullptr)) || !real) return nullptr;
    auto* wrapped = new WrappedDevice(real, static_cast<std::vector<DWORD>&&>(refusedPrimaryFlags), released);
    wrapped->SetCooperativeLevel(window ? window : GetDesktopWindow(), DSSCL_PRIORITY);
    return wrapped;
}

}  // namespace ds_test
