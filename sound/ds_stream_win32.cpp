// CDSSound's buffer contents: the first fill, the refills of the circular buffer behind the
// play cursor on each tick, the loop rule when the decoder runs dry, and the position.
#include <string.h>

#include "sound/device_units.h"
#include "sound/ds_backend_win32.h"
#include "sound/sound_shared.h"

namespace {

// A refill waits until this share of the buffer (a third: 0.4 s) has played. A tick that decodes
// finds the decoder's tables and state gone from the caches after 50 ms of other work, and pays
// for that once per refill: 32 Ogg streams refilled on every tick cost the tick thread twice the
// time of the same decoding done in one go. The buffer still holds 0.8 s ahead.
constexpr int kRefillShare = 3;

int Distance(DWORD from, DWORD to, int size) {
    return size > 0 ? static_cast<int>((static_cast<int64_t>(to) - from + size) % size) : 0;
}

}  // namespace

void CDSSound::FillSilence(void* dst, DWORD bytes) {
    if (dst && bytes) memset(dst, orv::sound::SilenceByte(decoder ? decoder->GetOutputFormat()->wBitsPerSample : 16), bytes);
}

int CDSSound::DecodeLooping(uint8_t* dst, int bytes, bool* dry) {
    *dry = false;
    if (!decoder || bytes <= 0) {
        *dry = decoder == nullptr;
        return 0;
    }
    int total = 0;
    bool afterRewind = false;
    while (total < bytes) {
        int got = 0;
        if (decoder->Read(dst + total, bytes - total, &got) != 0) got = got > 0 ? got : 0;
        if (got < 0) got = 0;
        if (got > bytes - total) got = bytes - total;
        total += got;
        if (total >= bytes) break;
        // The data ran short. Empty data after a rewind would loop for ever without a byte.
        if (!currentLoop || (afterRewind && got == 0)) {
            *dry = true;
            break;
        }
        playedBytes -= DecodedLength();
        if (loopsRemaining != 0) {
            int was = loopsRemaining--;
            if (was == 1) {
                currentLoop = 0;
                *dry = true;
                break;
            }
        }
        decoder->Seek(0);
        decodedPosition = 0;
        afterRewind = true;
    }
    return total;
}

int CDSSound::FillBuffer() {
    if (!buffer || !decoder || bufferSize <= 0) return 0;
    void* part1 = nullptr;
    DWORD bytes1 = 0;
    if (FAILED(buffer->Lock(0, static_cast<DWORD>(bufferSize), &part1, &bytes1, nullptr, nullptr, 0))) return 0;
    bool ok = true;
    if (isStatic) {
        // The whole sound, whatever the start: playback starts inside the buffer.
        decoder->Seek(0);
        int got = 0;
        ok = decoder->Read(part1, static_cast<int>(bytes1), &got) == 0 && got == static_cast<int>(bytes1);
    } else {
        lastPlayCursor = 0;
        bool dry = false;
        int real = DecodeLooping(static_cast<uint8_t*>(part1), static_cast<int>(bytes1), &dry);
        if (dry) {
            FillSilence(static_cast<uint8_t*>(part1) + real, bytes1 - static_cast<DWORD>(real));
            endReached = 1;
            trailingBytes = real;
        }
    }
    buffer->Unlock(part1, bytes1, nullptr, 0);
    writeCursor = 0;
    return ok ? 1 : 0;
}

bool CDSSound::AdvancePlayed(DWORD* playCursor) {
    DWORD play = 0, write = 0;
    if (FAILED(buffer->GetCurrentPosition(&play, &write))) return false;
    playedBytes += Distance(static_cast<DWORD>(lastPlayCursor), play, bufferSize);
    lastPlayCursor = static_cast<int32_t>(play);
    *playCursor = play;
    return true;
}

void CDSSound::Update() {
    if (isStatic || !playing || ended || !buffer || !decoder) return;
    DWORD status = 0;
    bool restored = false;
    if (SUCCEEDED(buffer->GetStatus(&status)) && (status & DSBSTATUS_BUFFERLOST)) {
        if (FAILED(buffer->Restore())) return;  // the next tick tries again
        writeCursor = 0;
        restored = true;
    }
    DWORD play = 0, write = 0;
    if (FAILED(buffer->GetCurrentPosition(&play, &write))) return;
    if (static_cast<int32_t>(play) == writeCursor && !restored) return;
    playedBytes += Distance(static_cast<DWORD>(lastPlayCursor), play, bufferSize);
    lastPlayCursor = static_cast<int32_t>(play);
    if (restored) {
        // Lost contents are gone: play again from the start of the refilled third.
        buffer->SetCurrentPosition(0);
        play = 0;
        lastPlayCursor = 0;
    }

    if (endReached && trailingBytes == 0) {
        ended = 1;
        buffer->Stop();
        decodedPosition = DecodedLength();
        playing = 0;
        return;
    }
    const int freeSpace = restored ? bufferSize / 3 : Distance(static_cast<DWORD>(writeCursor), play, bufferSize);
    // After the end the silence goes on as before: trailingBytes counts down with each tick.
    if (!restored && !endReached && freeSpace < bufferSize / kRefillShare) return;
    int64_t position = static_cast<int64_t>(decodedPosition) + freeSpace;
    decodedPosition = static_cast<int32_t>(position < DecodedLength() ? position : DecodedLength());
    const int fill = freeSpace;
    if (fill <= 0) return;

    void *part1 = nullptr, *part2 = nullptr;
    DWORD bytes1 = 0, bytes2 = 0;
    if (FAILED(buffer->Lock(static_cast<DWORD>(writeCursor), static_cast<DWORD>(fill), &part1, &bytes1, &part2, &bytes2, 0)))
        return;
    if (endReached) {
        trailingBytes = trailingBytes > freeSpace ? trailingBytes - freeSpace : 0;
        FillSilence(part1, bytes1);
        FillSilence(part2, bytes2);
    } else {
        bool dry = false;
        int real = DecodeLooping(static_cast<uint8_t*>(part1), static_cast<int>(bytes1), &dry);
        if (dry) {
            FillSilence(static_cast<uint8_t*>(part1) + real, bytes1 - static_cast<DWORD>(real));
            FillSilence(part2, bytes2);
        } else if (part2) {
            real += DecodeLooping(static_cast<uint8_t*>(part2), static_cast<int>(bytes2), &dry);
            if (dry) {
                int inSecond = real - static_cast<int>(bytes1);
                FillSilence(static_cast<uint8_t*>(part2) + inSecond, bytes2 - static_cast<DWORD>(inSecond));
            }
        }
        if (dry) {
            endReached = 1;
            // The real data still ahead of the play cursor: up to the end of what was written now.
            trailingBytes = Distance(play, static_cast<DWORD>((writeCursor + real) % bufferSize), bufferSize);
            if (trailingBytes == 0 && real > 0) trailingBytes = bufferSize;
        }
    }
    buffer->Unlock(part1, bytes1, part2, bytes2);
    writeCursor = (writeCursor + static_cast<int>(bytes1 + bytes2)) % bufferSize;
    if (restored) buffer->Play(0, 0, DSBPLAY_LOOPING);
}

int CDSSound::GetPosition() {
    // The tick moves the same counters under this lock.
    orv::os::LockGuard hold(orv::sound::SoundLock());
    const int length = DecodedLength();
    if (!playing || !buffer) return decodedPosition;
    if (isStatic) {
        DWORD status = 0, play = 0, write = 0;
        int at = decodedPosition;
        if (SUCCEEDED(buffer->GetStatus(&status)) && !(status & DSBSTATUS_BUFFERLOST) &&
            SUCCEEDED(buffer->GetCurrentPosition(&play, &write)))
            at = static_cast<int>(play);
        return length > 0 ? at % length : 0;
    }
    DWORD play = 0;
    AdvancePlayed(&play);
    int position = playedBytes;
    if (position < 0) position += length;
    if (position < 0) position = 0;
    return position > length ? length : position;
}
