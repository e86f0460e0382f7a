// The deflate and inflate passes between streams: 8192-byte pieces through buffers allocated per
// call, so memory use does not depend on the data. Inflating from a memory stream into a caller's
// fixed block goes straight from the one block into the other instead.
#include <string.h>
#include <zlib.h>

#include <typeinfo>

#include "files/compress_bounded.h"
#include "files/stream_alloc.h"

namespace {

constexpr int kPiece = 8192;
constexpr int kDeflateOutput = kPiece + kPiece / 4 + 12;

// The two work buffers of one pass.
class WorkBuffers {
public:
    WorkBuffers(int inputSize, int outputSize)
        : input_(static_cast<Bytef*>(orv::files::StreamAlloc(static_cast<size_t>(inputSize)))),
          output_(static_cast<Bytef*>(orv::files::StreamAlloc(static_cast<size_t>(outputSize)))) {}
    ~WorkBuffers() {
        orv::files::StreamFree(input_);
        orv::files::StreamFree(output_);
    }
    WorkBuffers(const WorkBuffers&) = delete;
    WorkBuffers& operator=(const WorkBuffers&) = delete;
    bool ok() const { return input_ && output_; }
    Bytef* input() const { return input_; }
    Bytef* output() const { return output_; }

private:
    Bytef* input_;
    Bytef* output_;
};

StreamStatus ZlibFailure(int result) { return result == Z_MEM_ERROR ? STREAM_ERR_NOMEM : STREAM_ERR_FAILED; }

// The number of source bytes to consume, or -1 when the request is not valid.
int SourceBytes(CInputFile* in, int size) {
    if (size == -1) size = in->GetLength();
    return size < 0 ? -1 : size;
}

// Feeds zlib the next piece once it has used up the last one. Sets *done when nothing is left.
StreamStatus Refill(CInputFile* in, Bytef* buffer, int* remaining, z_stream* z, bool* done) {
    *done = false;
    if (z->avail_in > 0) return 0;
    if (*remaining == 0) {
        *done = true;
        return 0;
    }
    int piece = *remaining < kPiece ? *remaining : kPiece;
    if (StreamStatus s = in->Read(buffer, piece)) return s;
    *remaining -= piece;
    z->next_in = buffer;
    z->avail_in = static_cast<uInt>(piece);
    return 0;
}

// Writes what zlib put into the output buffer and makes the buffer empty again.
StreamStatus Drain(COutputFile* out, Bytef* buffer, int size, z_stream* z, int* produced) {
    int n = size - static_cast<int>(z->avail_out);
    z->next_out = buffer;
    z->avail_out = static_cast<uInt>(size);
    if (produced) *produced = n;
    return n > 0 ? out->Write(buffer, n) : 0;
}

StreamStatus Deflate(COutputFile* out, CInputFile* in, int remaining, z_stream* z, const WorkBuffers& b) {
    z->next_out = b.output();
    z->avail_out = kDeflateOutput;
    for (;;) {
        bool done;
        if (StreamStatus s = Refill(in, b.input(), &remaining, z, &done)) return s;
        if (done) break;
        int result = deflate(z, Z_NO_FLUSH);
        if (StreamStatus s = Drain(out, b.output(), kDeflateOutput, z, nullptr)) return s;
        if (result != Z_OK) return STREAM_ERR_FAILED;
    }
    for (;;) {
        int result = deflate(z, Z_FINISH);
        if (StreamStatus s = Drain(out, b.output(), kDeflateOutput, z, nullptr)) return s;
        if (result == Z_STREAM_END) return 0;
        if (result != Z_OK) return STREAM_ERR_FAILED;
    }
}

StreamStatus Inflate(COutputFile* out, CInputFile* in, int remaining, z_stream* z, const WorkBuffers& b) {
    z->next_out = b.output();
    z->avail_out = kPiece;
    for (;;) {
        bool done;
        if (StreamStatus s = Refill(in, b.input(), &remaining, z, &done)) return s;
        if (done) break;
        int result = inflate(z, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) return ZlibFailure(result);
        if (StreamStatus s = Drain(out, b.output(), kPiece, z, nullptr)) return s;
        if (result == Z_STREAM_END) return 0;
    }
    // The source is used up; zlib may still hold output of the last piece. Without the end of
    // the stream and with nothing more to give, the data was cut short.
    for (;;) {
        int result = inflate(z, Z_FINISH);
        int produced = 0;
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) return ZlibFailure(result);
        if (StreamStatus s = Drain(out, b.output(), kPiece, z, &produced)) return s;
        if (result == Z_STREAM_END) return 0;
        if (produced == 0) return STREAM_ERR_FAILED;
    }
}

// Inflating a memory stream's bytes into a caller's fixed block by pieces costs zlib a copy of
// every piece into its own window, and the block a copy of every piece out of ours: one call from
// the source's bytes into the block's room does neither. The outcome is the piece loop's whenever
// the data inflates whole into the room: the same bytes and length, and the source read up to the
// end of the piece the data ended in. Otherwise (data cut short or damaged, too little room, a
// size past the source's end) nothing of either stream has moved, and the piece loop runs to give
// its outcome; the room past what that loop writes may then hold inflated bytes.
bool InflateWhole(COutputFile* out, CInputFile* in, int size) {
    if (typeid(*out) != typeid(COutputMemFile) || typeid(*in) != typeid(CInputMemFile)) return false;
    auto* destination = static_cast<COutputMemFile*>(out);
    auto* source = static_cast<CInputMemFile*>(in);
    if (destination->growable || !destination->base || !source->current || size > source->remaining) return false;
    const int room = destination->capacity - static_cast<int>(destination->writePointer - destination->base);
    if (room <= 0) return false;
    z_stream z;
    memset(&z, 0, sizeof z);
    if (inflateInit_(&z, zlibVersion(), static_cast<int>(sizeof z)) != Z_OK) return false;
    z.next_in = source->current;
    z.avail_in = static_cast<uInt>(size);
    z.next_out = destination->writePointer;
    z.avail_out = static_cast<uInt>(room);
    const int result = inflate(&z, Z_FINISH);
    const int consumed = size - static_cast<int>(z.avail_in), produced = room - static_cast<int>(z.avail_out);
    inflateEnd(&z);
    if (result != Z_STREAM_END) return false;
    const long long pieces = (static_cast<long long>(consumed) + kPiece - 1) / kPiece * kPiece;
    const int read = pieces < size ? static_cast<int>(pieces) : size;
    source->current += read;
    source->position += read;
    source->remaining -= read;
    destination->writePointer += produced;
    const int end = static_cast<int>(destination->writePointer - destination->base);
    if (end > destination->size) destination->size = end;
    return true;
}

}  // namespace

extern "C" StreamStatus ORVANE_CDECL CompressStream(COutputFile* out, CInputFile* in, int size, int level) {
    if (!out || !in) return STREAM_ERR_FAILED;
    int remaining = SourceBytes(in, size);
    if (remaining < 0) return STREAM_ERR_FAILED;
    if (level != Z_DEFAULT_COMPRESSION) level = level < 0 ? 0 : level > 9 ? 9 : level;
    WorkBuffers buffers(kPiece, kDeflateOutput);
    if (!buffers.ok()) return STREAM_ERR_NOMEM;
    z_stream z;
    memset(&z, 0, sizeof z);
    // The version of the zlib actually linked, which is newer than the one the format names.
    int result = deflateInit_(&z, level, zlibVersion(), static_cast<int>(sizeof z));
    if (result != Z_OK) return ZlibFailure(result);
    StreamStatus status = Deflate(out, in, remaining, &z, buffers);
    deflateEnd(&z);
    return status;
}

extern "C" StreamStatus ORVANE_CDECL DecompressStream(COutputFile* out, CInputFile* in, int size) {
    if (!out || !in) return STREAM_ERR_FAILED;
    int remaining = SourceBytes(in, size);
    if (remaining < 0) return STREAM_ERR_FAILED;
    if (InflateWhole(out, in, remaining)) return 0;
    WorkBuffers buffers(kPiece, kPiece);
    if (!buffers.ok()) return STREAM_ERR_NOMEM;
    z_stream z;
    memset(&z, 0, sizeof z);
    int result = inflateInit_(&z, zlibVersion(), static_cast<int>(sizeof z));
    if (result != Z_OK) return ZlibFailure(result);
    StreamStatus status = Inflate(out, in, remaining, &z, buffers);
    inflateEnd(&z);
    return status;
}

namespace orv::files {

StreamStatus DecompressStreamToMemory(void* dst, int capacity, CInputFile* in, int size, int* produced) {
    COutputMemFile out;
    StreamStatus status = out.AttachMemory(dst, capacity);
    if (status == 0) status = DecompressStream(&out, in, size);
    if (produced) *produced = out.GetLength();
    return status;
}

}  // namespace orv::files
