// A read-only byte sequence made of pieces: spans of a file in memory, patched copies of a few
// of its bytes, and runs of zeros. stb_image reads it through its callbacks, so a plug-in can
// show stb a corrected header (or a padded colour map) without copying the whole file.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace orv::plugins {

class SplicedBytes {
public:
    static constexpr int kMaxPieces = 6;

    // Appends size bytes at data, or size zeros when data is null. False when full.
    bool Append(const uint8_t* data, size_t size) {
        if (size == 0) return true;
        if (count_ == kMaxPieces) return false;
        pieces_[count_++] = {data, size};
        return true;
    }

    // Up to size bytes into out: the count delivered, 0 at the end.
    int Read(char* out, int size) {
        int done = 0;
        while (done < size && piece_ < count_) {
            const Piece& p = pieces_[piece_];
            const size_t n = p.size - offset_ < static_cast<size_t>(size - done) ? p.size - offset_
                                                                                 : static_cast<size_t>(size - done);
            if (p.data) {
                memcpy(out + done, p.data + offset_, n);
            } else {
                memset(out + done, 0, n);
            }
            done += static_cast<int>(n);
            Advance(n);
        }
        return done;
    }
    // Moves on by size bytes (at most to the end).
    void Skip(int size) {
        size_t left = size > 0 ? static_cast<size_t>(size) : 0;
        while (left > 0 && piece_ < count_) {
            const size_t room = pieces_[piece_].size - offset_;
            const size_t n = room < left ? room : left;
            left -= n;
            Advance(n);
        }
    }
    bool AtEnd() const { return piece_ >= count_; }

private:
    struct Piece {
        const uint8_t* data;
        size_t size;
    };
    void Advance(size_t n) {
        offset_ += n;
        while (piece_ < count_ && offset_ >= pieces_[piece_].size) {
            offset_ = 0;
            ++piece_;
        }
    }

    Piece pieces_[kMaxPieces] = {};
    int count_ = 0;
    int piece_ = 0;
    size_t offset_ = 0;
};

// stb_image's callback table (stbi_io_callbacks) over a SplicedBytes given as the user data.
template <typename IoCallbacks>
IoCallbacks SplicedBytesCallbacks() {
    return IoCallbacks{
        [](void* user, char* out, int size) { return static_cast<SplicedBytes*>(user)->Read(out, size); },
        [](void* user, int size) { static_cast<SplicedBytes*>(user)->Skip(size); },
        [](void* user) { return static_cast<SplicedBytes*>(user)->AtEnd() ? 1 : 0; },
    };
}

}  // namespace orv::plugins
