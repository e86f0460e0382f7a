// The platform that the library runs on, as the test harness provides it under Wine: a window on
// an X server, a DIB section drawn through a memory DC, and DirectSound playing into the ALSA file
// sink. When a part of the harness is missing these fail and name it, so that a broken harness
// never passes as green.
#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include <math.h>
#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "sound_sink_win32.h"
#include "tone_analysis.h"

namespace {

const char kNoX[] = "no X server (DISPLAY unset or unreachable)";

template <typename T>
struct ComRef {
    T* p = nullptr;
    ~ComRef() {
        if (p) p->Release();
    }
};

std::string Hex(HRESULT hr) {
    char text[16];
    snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
    return text;
}

void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

TEST(PlatformSmoke, WindowOnTheXServer) {
    char display[256];
    DWORD n = GetEnvironmentVariableA("DISPLAY", display, sizeof display);
    ASSERT_TRUE(n > 0 && n < sizeof display) << kNoX << ": DISPLAY is not set";

    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "OrvaneSmokeWindow";
    ASSERT_NE(RegisterClassA(&wc), 0) << GetLastError();
    HWND window = CreateWindowExA(0, wc.lpszClassName, "Orvane smoke", WS_OVERLAPPEDWINDOW, 10, 10, 320, 240, nullptr,
                                  nullptr, wc.hInstance, nullptr);
    if (!window) {
        DWORD error = GetLastError();
        UnregisterClassA(wc.lpszClassName, wc.hInstance);
        FAIL() << kNoX << ": CreateWindowEx failed with error " << error << " (DISPLAY=" << display << ")";
    }
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    PumpMessages();
    EXPECT_TRUE(IsWindowVisible(window));

    RECT client;
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_GT(client.right, 0);
    EXPECT_GT(client.bottom, 0);

    // What is drawn into the window's DC reads back from it.
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(200, 30, 90));
    RECT box = {4, 6, 40, 30};
    FillRect(dc, &box, brush);
    GdiFlush();
    EXPECT_EQ(GetPixel(dc, 20, 20), RGB(200, 30, 90));
    EXPECT_NE(GetPixel(dc, 60, 60), RGB(200, 30, 90));
    DeleteObject(brush);
    ReleaseDC(window, dc);

    EXPECT_TRUE(DestroyWindow(window));
    PumpMessages();
    UnregisterClassA(wc.lpszClassName, wc.hInstance);
}

// Pixels written to a DIB section's memory read back through GDI, and what GDI draws into it
// shows in its memory. 32 bits per pixel, top-down rows, bytes blue, green, red, unused.
TEST(PlatformSmoke, DibSectionPixelsThroughAMemoryDc) {
    const int width = 37, height = 5;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr) << GetLastError();
    ASSERT_NE(bits, nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    ASSERT_NE(memory, nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    auto* pixels = static_cast<uint32_t*>(bits);

    auto colourAt = [](int x, int y) { return RGB(x * 7, y * 50, 255 - x * 3); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = colourAt(x, y);
            pixels[y * width + x] = GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
        }
    GdiFlush();
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (GetPixel(memory, x, y) != colourAt(x, y) && wrong++ < 5)
                ADD_FAILURE() << "GetPixel(" << x << "," << y << ") = 0x" << std::hex << GetPixel(memory, x, y)
                              << ", written 0x" << colourAt(x, y);
    EXPECT_EQ(wrong, 0);

    HBRUSH brush = CreateSolidBrush(RGB(200, 100, 50));
    RECT box = {5, 1, 9, 4};  // right and bottom exclusive
    FillRect(memory, &box, brush);
    SetPixelV(memory, 30, 4, RGB(10, 20, 30));
    GdiFlush();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = colourAt(x, y);
            uint32_t expected = GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c);
            if (x >= box.left && x < box.right && y >= box.top && y < box.bottom) expected = 0xC86432;
            if (x == 30 && y == 4) expected = 0x0A141E;
            EXPECT_EQ(pixels[y * width + x] & 0xFFFFFF, expected) << "pixel " << x << "," << y;
        }
    DeleteObject(brush);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

// Plays a one-shot mono 16-bit 44.1 kHz secondary buffer holding a sine and waits until it ends.
// Returns an empty string, or what went wrong.
std::string PlayTone(double frequency, int amplitude, double seconds, const orvtest::SoundSink& sink) {
    const std::string noSink = "no sound sink (ALSA_CONFIG_PATH=" + sink.config() + "): ";
    ComRef<IDirectSound> sound;
    HRESULT hr = DirectSoundCreate(nullptr, &sound.p, nullptr);
    if (FAILED(hr)) return noSink + "DirectSoundCreate failed with " + Hex(hr);
    hr = sound.p->SetCooperativeLevel(GetDesktopWindow(), DSSCL_PRIORITY);
    if (FAILED(hr)) return "SetCooperativeLevel failed: " + Hex(hr);

    const int rate = 44100, frames = static_cast<int>(rate * seconds);
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = rate * 2;
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;
    desc.dwBufferBytes = frames * 2;
    desc.lpwfxFormat = &format;
    ComRef<IDirectSoundBuffer> buffer;
    hr = sound.p->CreateSoundBuffer(&desc, &buffer.p, nullptr);
    if (FAILED(hr)) return "CreateSoundBuffer failed: " + Hex(hr);

    void* data = nullptr;
    DWORD bytes = 0;
    hr = buffer.p->Lock(0, desc.dwBufferBytes, &data, &bytes, nullptr, nullptr, 0);
    if (FAILED(hr) || bytes != desc.dwBufferBytes) return "Lock failed: " + Hex(hr);
    auto* samples = static_cast<int16_t*>(data);
    for (int i = 0; i < frames; ++i)
        samples[i] = static_cast<int16_t>(lround(amplitude * sin(2 * orvtest::kPi * frequency * i / rate)));
    buffer.p->Unlock(data, bytes, nullptr, 0);

    hr = buffer.p->Play(0, 0, 0);
    if (FAILED(hr)) return "Play failed: " + Hex(hr);
    // The file sink takes data faster than real time; the bound only stops a hung device.
    DWORD status = DSBSTATUS_PLAYING;
    for (int waited = 0; waited < 20000 && (status & DSBSTATUS_PLAYING); waited += 10) {
        Sleep(10);
        if (FAILED(buffer.p->GetStatus(&status))) return "GetStatus failed";
    }
    if (status & DSBSTATUS_PLAYING) return "the one-shot buffer never stopped playing";

    // The mixer still holds the end of the tone when the buffer stops, and closing the device
    // drops it: keep the device open until the sink shows silence after the tone.
    for (int waited = 0; waited < 5000; waited += 10) {
        std::vector<float> written = sink.Read();
        orvtest::ToneMeasure tone = orvtest::MeasureTone(written, orvtest::kSinkChannels, 0, orvtest::kSinkRate);
        size_t after = written.size() / orvtest::kSinkChannels - (tone.firstFrame + tone.frames);
        if (tone.frames > 0 && after >= orvtest::kSinkRate / 10) break;
        Sleep(10);
    }
    return std::string();
}

TEST(PlatformSmoke, ToneReachesTheSoundSink) {
    orvtest::SoundSink sink;
    std::string problem;
    ASSERT_TRUE(sink.Open(&problem)) << problem;
    ASSERT_TRUE(sink.Clear()) << "cannot remove the old " << sink.path() << ": error " << GetLastError();

    const double frequency = 440, seconds = 0.5;
    const int amplitude = 16384;
    problem = PlayTone(frequency, amplitude, seconds, sink);  // the device closes, and the file with it
    ASSERT_EQ(problem, "");

    std::vector<float> samples = sink.Read();
    ASSERT_FALSE(samples.empty()) << "no sound sink (ALSA_CONFIG_PATH=" << sink.config() << "): " << sink.path()
                                  << " stayed empty";
    const double level = amplitude / 32768.0;
    for (int channel = 0; channel < orvtest::kSinkChannels; ++channel) {
        SCOPED_TRACE(channel == 0 ? "left" : "right");
        orvtest::ToneMeasure tone = orvtest::MeasureTone(samples, orvtest::kSinkChannels, channel, orvtest::kSinkRate);
        ASSERT_GT(tone.frames, 0u) << "the sink holds " << samples.size() / 2 << " frames of silence";
        EXPECT_NEAR(tone.frequency, frequency, 1.0);
        EXPECT_NEAR(tone.peak, level, 0.02);
        EXPECT_NEAR(tone.rms, level / sqrt(2.0), 0.02);
        EXPECT_NEAR(static_cast<double>(tone.frames), seconds * orvtest::kSinkRate,
                    0.02 * seconds * orvtest::kSinkRate);
        EXPECT_GT(orvtest::EnergyShareAt(samples, orvtest::kSinkChannels, channel, orvtest::kSinkRate, tone.firstFrame,
                                         tone.frames, frequency),
                  0.95);
    }
}

}  // namespace
