/*
 * Reads through ReadCounted and goes by the counts it returns. ReadToEnd appends to a ByteBuffer
 * that doubles when full, up to one byte beyond kMaxFileBytes; PeekBytes reads once and restores
 * the position.
 */
#include "plugins/common/stream_bytes.h"

#include "orvane/types.h"
#include "plugins/common/plugin_limits.h"
#include "plugins/common/plugin_memory.h"

namespace orv::plugins {

namespace {

constexpr size_t kChunk = 65536;

}  // namespace

void ByteBuffer::Clear() {
    PluginFree(data_);
    data_ = nullptr;
    size_ = capacity_ = 0;
}

bool ByteBuffer::Reserve(size_t capacity) {
    if (capacity <= capacity_) return true;
    auto* grown = static_cast<uint8_t*>(PluginRealloc(data_, capacity));
    if (!grown) return false;
    // The fields change only on success; size_ is untouched, so end() still follows the bytes
    // already read.
    data_ = grown;
    capacity_ = capacity;
    return true;
}

int ReadToEnd(CInputFile* stream, ByteBuffer* out) {
    out->Clear();
    // The length is only a hint for the first allocation: the reads decide where the end is.
    int position = stream->GetPosition(), length = stream->GetLength();
    size_t hint = length > position ? static_cast<size_t>(length - position) : kChunk;
    if (hint > kMaxFileBytes) hint = kMaxFileBytes;
    // The spare byte lets the end show without growing: with 1000 bytes left, 1001 are asked for,
    // 1000 arrive, and the short read ends the loop.
    if (!out->Reserve(hint + 1)) return FILTER_ERR_NOMEM;
    for (;;) {
        if (out->size() == out->capacity()) {
            // A full buffer of kMaxFileBytes + 1 bytes proves the file too long.
            if (out->capacity() > kMaxFileBytes) return FILTER_ERR_UNKNOWN_FORMAT;
            size_t next = out->capacity() * 2;
            if (next > kMaxFileBytes + 1) next = kMaxFileBytes + 1;
            if (!out->Reserve(next)) return FILTER_ERR_NOMEM;
        }
        size_t room = out->capacity() - out->size();
        int ask = static_cast<int>(room < kChunk ? room : kChunk);
        int got = 0;
        StreamStatus status = stream->ReadCounted(out->end(), ask, &got);
        if (got < 0 || got > ask) return FILTER_ERR_UNKNOWN_FORMAT;  // a stream that lies about its reads
        out->Grow(static_cast<size_t>(got));
        // A short read without an error counts as the end, just like STREAM_ERR_EOF; the bytes it
        // brought are already added.
        if (status == STREAM_ERR_EOF || (status == 0 && got < ask)) break;
        if (status != 0) return static_cast<int>(status);
        if (got == 0) break;
    }
    if (out->size() == 0 || out->size() > kMaxFileBytes) return FILTER_ERR_UNKNOWN_FORMAT;
    return 0;
}

int PeekBytes(CInputFile* stream, uint8_t* out, int size) {
    int position = stream->GetPosition();
    int got = 0;
    stream->ReadCounted(out, size, &got);
    if (stream->GetPosition() != position) stream->Seek(position, 0);
    // Clamped to 0..size, because callers use the result as the length of out.
    return got < 0 ? 0 : got > size ? size : got;
}

}  // namespace orv::plugins
