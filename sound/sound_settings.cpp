// CSound's loop settings and the conversions between bytes and milliseconds.
#include <string.h>

#include "sound/sound_shared.h"

namespace {

// Bytes to milliseconds in 64 bits; 0 for a rate of 0, which a bad header may give.
int BytesToMs(int64_t bytes, uint32_t bytesPerSecond) {
    if (bytesPerSecond == 0 || bytes <= 0) return 0;
    return static_cast<int>(bytes * 1000 / bytesPerSecond);
}

}  // namespace

void CSound::SetLoop(int loop, int count) {
    defaultLoop = currentLoop = loop ? 1 : 0;
    defaultLoopCount = loopsRemaining = count;
    // A short sound cannot loop for ever from its one buffer: it streams from now on.
    if (isStatic && loop && count == 0) {
        Stop(1, 1);
        if (decoder) SetFormat(decoder->GetOutputFormat(), decoder->GetLength(), 1);
    }
}

int CSound::GetLoop() { return loopsRemaining == 1 ? 0 : currentLoop; }

int CSound::GetLoopsRemaining() {
    if (loopsRemaining != 0 && (playing || paused)) return loopsRemaining - 1;
    return loopsRemaining;
}

int CSound::IsPaused() { return paused; }

int CSound::HasEnded() {
    if (isStatic && (playing || paused)) return 0;
    return ended;
}

int CSound::GetLengthMs() {
    if (!decoder) return 0;
    return BytesToMs(decoder->GetLength(), decoder->GetOutputFormat()->nAvgBytesPerSec);
}

int CSound::GetPositionMs() {
    if (!decoder) return 0;
    return BytesToMs(GetPosition(), decoder->GetOutputFormat()->nAvgBytesPerSec);
}

void CSound::SetPositionMs(int ms) {
    if (!decoder) {
        SetPosition(ms, 1);
        return;
    }
    const WAVEFORMATEX* f = decoder->GetOutputFormat();
    int64_t bytes = static_cast<int64_t>(f->nAvgBytesPerSec) * (ms > 0 ? ms : 0) / 1000;
    int64_t length = decoder->GetLength();
    if (bytes > length) bytes = length;
    int64_t block = f->nBlockAlign ? f->nBlockAlign : 1;  // a zero block would divide by zero
    bytes -= bytes % block;
    SetPosition(static_cast<int>(bytes < 0 ? 0 : bytes), 1);
}

int CSound::GetFrequency() {
    if (frequency) return frequency;
    return decoder ? static_cast<int>(decoder->GetOutputFormat()->nSamplesPerSec) : 0;
}

int CSound::GetFormat(WAVEFORMATEX* out) {
    if (!decoder || !out) return 0;
    memcpy(out, decoder->GetOutputFormat(), sizeof *out);
    return 1;
}
