// A streaming sound whose buffer the device takes away, as DirectSound reports it: the status
// says lost, and Lock and Play fail with DSERR_BUFFERLOST, until Restore succeeds. A test
// double of the buffer stands between the sound and the real one, and while lost it stops the
// real buffer and wipes its contents, as a lost buffer's memory is gone.
#include <atomic>

#include "ds_sound_fixture_win32.h"

namespace {

using namespace ds_test;

class LosableBuffer final : public IDirectSoundBuffer {
public:
    explicit LosableBuffer(IDirectSoundBuffer* real) : real_(real) {}

    // Loses the contents; Restore fails `failures` times before it brings the buffer back.
    void Lose(int failures) {
        failuresLeft = failures;
        lost = true;
        real_->Stop();
        void* p = nullptr;
        DWORD n = 0;
        DSBCAPS caps = {};
        caps.dwSize = sizeof caps;
        real_->GetCaps(&caps);
        if (SUCCEEDED(real_->Lock(0, caps.dwBufferBytes, &p, &n, nullptr, nullptr, 0))) {
            memset(p, 0, n);
            real_->Unlock(p, n, nullptr, 0);
        }
    }

    std::atomic<bool> lost{false};
    std::atomic<int> failuresLeft{0}, restores{0}, lostCalls{0};

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override { return real_->QueryInterface(id, out); }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --refs_;
        if (left == 0) {
            real_->Release();
            delete this;
        }
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetCaps(LPDSBCAPS caps) override { return real_->GetCaps(caps); }
    HRESULT STDMETHODCALLTYPE GetCurrentPosition(LPDWORD play, LPDWORD write) override {
        return real_->GetCurrentPosition(play, write);
    }
    HRESULT STDMETHODCALLTYPE GetFormat(LPWAVEFORMATEX f, DWORD size, LPDWORD written) override {
        return real_->GetFormat(f, size, written);
    }
    HRESULT STDMETHODCALLTYPE GetVolume(LPLONG v) override { return real_->GetVolume(v); }
    HRESULT STDMETHODCALLTYPE GetPan(LPLONG p) override { return real_->GetPan(p); }
    HRESULT STDMETHODCALLTYPE GetFrequency(LPDWORD f) override { return real_->GetFrequency(f); }
    HRESULT STDMETHODCALLTYPE GetStatus(LPDWORD status) override {
        HRESULT hr = real_->GetStatus(status);
        if (lost && SUCCEEDED(hr)) *status = DSBSTATUS_BUFFERLOST;
        return hr;
    }
    HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTSOUND d, LPCDSBUFFERDESC desc) override {
        return real_->Initialize(d, desc);
    }
    HRESULT STDMETHODCALLTYPE Lock(DWORD at, DWORD bytes, LPVOID* p1, LPDWORD n1, LPVOID* p2, LPDWORD n2,
                                   DWORD flags) override {
        if (lost) return Refused();
        return real_->Lock(at, bytes, p1, n1, p2, n2, flags);
    }
    HRESULT STDMETHODCALLTYPE Play(DWORD r1, DWORD r2, DWORD flags) override {
        if (lost) return Refused();
        return real_->Play(r1, r2, flags);
    }
    HRESULT STDMETHODCALLTYPE SetCurrentPosition(DWORD at) override { return real_->SetCurrentPosition(at); }
    HRESULT STDMETHODCALLTYPE SetFormat(LPCWAVEFORMATEX f) override { return real_->SetFormat(f); }
    HRESULT STDMETHODCALLTYPE SetVolume(LONG v) override { return real_->SetVolume(v); }
    HRESULT STDMETHODCALLTYPE SetPan(LONG p) override { return real_->SetPan(p); }
    HRESULT STDMETHODCALLTYPE SetFrequency(DWORD f) override { return real_->SetFrequency(f); }
    HRESULT STDMETHODCALLTYPE Stop() override { return real_->Stop(); }
    HRESULT STDMETHODCALLTYPE Unlock(LPVOID p1, DWORD n1, LPVOID p2, DWORD n2) override {
        return real_->Unlock(p1, n1, p2, n2);
    }
    HRESULT STDMETHODCALLTYPE Restore() override {
        ++restores;
        if (failuresLeft > 0) {
            --failuresLeft;
            return DSERR_BUFFERLOST;
        }
        lost = false;
        return DS_OK;
    }

private:
    HRESULT Refused() {
        ++lostCalls;
        return DSERR_BUFFERLOST;
    }
    IDirectSoundBuffer* real_;
    std::atomic<ULONG> refs_{1};
};

// Waits until the sound has played past `ms` of its data; false when it never does.
bool WaitForPosition(CSound* s, int ms) {
    for (int waited = 0; waited < 10000; waited += 5) {
        if (s->GetPositionMs() >= ms) return true;
        Sleep(5);
    }
    return false;
}

TEST_F(DsWorld, ALostStreamingBufferIsRestoredAndPlaysOn) {
    const WAVEFORMATEX f = Pcm(1, 16, 22050);
    for (int failures : {0, 3}) {
        SCOPED_TRACE(testing::Message() << "Restore fails " << failures << " times first");
        CSound* s = Load(f, Sine(f, 800, 0.5, 4.0));
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->isStatic, 0);
        size_t mark = Mark();
        ASSERT_EQ(s->Play(), 1);
        CDSSound* ds = Ds(s);
        ASSERT_NE(ds->buffer, nullptr);
        auto* losable = new LosableBuffer(ds->buffer);
        ds->buffer = losable;  // the sound now owns the double, which owns the real buffer
        ASSERT_TRUE(WaitForPosition(s, 500));
        losable->Lose(failures);
        for (int waited = 0; waited < 5000 && losable->lost; waited += 5) Sleep(5);
        EXPECT_FALSE(losable->lost) << "the buffer was never restored";
        EXPECT_EQ(losable->restores, failures + 1);
        EXPECT_EQ(s->IsPlaying(), 1);
        ASSERT_TRUE(WaitUntilDone(s));
        EXPECT_EQ(s->HasEnded(), 1);

        Heard h = Listen(mark);
        // Heard from the start; a silent gap (a millisecond or more) where the buffer was lost;
        // then the tone again to the end, clean: the refill starts at the start of the buffer.
        const size_t rate = orvtest::kSinkRate;
        std::vector<float> before, after;
        size_t gapStart = 0, gapEnd = 0;
        for (size_t i = h.left.firstFrame; i < h.left.firstFrame + h.left.frames; ++i) {
            bool quiet = true;
            for (size_t k = i; k < i + rate / 1000 && k < h.samples.size() / 2; ++k)
                if (fabs(h.samples[k * 2]) > 0.01) quiet = false;
            if (quiet) {
                gapStart = i;
                gapEnd = i;
                while (gapEnd < h.samples.size() / 2 && fabs(h.samples[gapEnd * 2]) <= 0.01) ++gapEnd;
                break;
            }
        }
        if (gapStart == 0) {
            // Restored at once, before the mixer missed a period: no gap, only a jump to where
            // the refill starts.
            ASSERT_EQ(failures, 0) << "no gap where the buffer was lost";
            EXPECT_NEAR(h.left.frequency, 800, 2.0);
            EXPECT_GT(h.Seconds(h.left), 2.5);
            printf("[heard] lost and restored without a gap: %.3f s at %.3f Hz\n", h.Seconds(h.left), h.left.frequency);
            s->Unload();
            continue;
        }
        before.assign(h.samples.begin() + static_cast<std::ptrdiff_t>(h.left.firstFrame * 2),
                      h.samples.begin() + static_cast<std::ptrdiff_t>(gapStart * 2));
        after.assign(h.samples.begin() + static_cast<std::ptrdiff_t>(gapEnd * 2), h.samples.end());
        orvtest::ToneMeasure first = orvtest::MeasureTone(before, 2, 0, rate);
        orvtest::ToneMeasure second = orvtest::MeasureTone(after, 2, 0, rate);
        printf("[heard] lost after %.3f s, silent %.3f s, then %.3f s at %.3f Hz peak %.4f (%d restores)\n",
               static_cast<double>(first.frames) / rate, static_cast<double>(gapEnd - gapStart) / rate,
               static_cast<double>(second.frames) / rate, second.frequency, second.peak, losable->restores.load());
        EXPECT_GE(static_cast<double>(first.frames) / rate, 0.5);
        EXPECT_NEAR(first.frequency, 800, 2.0);
        EXPECT_GT(static_cast<double>(second.frames) / rate, 0.5);
        EXPECT_NEAR(second.frequency, 800, 2.0);
        EXPECT_NEAR(second.peak, 0.5, 0.01);
        EXPECT_GT(orvtest::EnergyShareAt(after, 2, 0, rate, second.firstFrame, second.frames, 800), 0.98);
        s->Unload();
    }
}

}  // namespace
