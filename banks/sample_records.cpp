// Checking deferred and external sample records, and loading a deferred sample's block.
#include <stdlib.h>
#include <string.h>

#include "banks/sample_bank.h"
#include "banks/sample_records.h"
#include "banks/sample_text.h"
#include "files/compress_bounded.h"

namespace orv {

namespace {

// Deflate cannot expand more than about 1032 to 1: a stated length beyond that from a stream
// of this size is a lie, refused before anything is allocated for it.
constexpr int64_t kMaxInflateRatio = 1032;
constexpr int kLengthWord = 4;

struct Block {
    uint8_t* bytes = nullptr;
    int size = 0;
    ~Block() { free(bytes); }
};

bool ReadPlain(CInputFile* file, int size, Block* out) {
    out->bytes = static_cast<uint8_t*>(malloc(size > 0 ? static_cast<size_t>(size) : 1));
    if (!out->bytes) return false;
    out->size = size;
    return size == 0 || file->Read(out->bytes, size) == 0;
}

// A 32-bit length, then a zlib stream that must inflate to exactly that many bytes.
bool ReadCompressed(CInputFile* file, int size, Block* out) {
    uint32_t stated = 0;
    if (file->ReadUInt32(&stated) != 0) return false;
    const int source = size - kLengthWord;
    if (stated > 0x7FFFFFFFu || int64_t{stated} > (int64_t{source} + 64) * kMaxInflateRatio) return false;
    out->bytes = static_cast<uint8_t*>(malloc(stated ? stated : 1));
    if (!out->bytes) return false;
    out->size = static_cast<int>(stated);
    int produced = 0;
    StreamStatus s = files::DecompressStreamToMemory(out->bytes, out->size, file, source, &produced);
    return s == 0 && produced == out->size;
}

}  // namespace

bool ReadDeferredRecord(SampleItem* item, SampleDeferredRecord* out) {
    if (!item || item->bank.dataSize < static_cast<int>(sizeof *out)) return false;
    memcpy(out, SampleData(item), sizeof *out);
    if (out->offset < 0 || out->size < 0 || out->nameLength < 0) return false;
    return !out->compressed || out->size >= kLengthWord;
}

bool ReadExternalRecord(SampleItem* item, SampleExternalRecord* out) {
    if (!item || item->bank.dataSize < static_cast<int>(sizeof *out)) return false;
    memcpy(out, SampleData(item), sizeof *out);
    if (out->offset < 0 || out->size < 0 || out->skip < 0 || out->skip > out->size) return false;
    if (int64_t{out->offset} + out->size > 0x7FFFFFFF) return false;
    return out->file != INVALID_HANDLE_VALUE || out->name != nullptr;
}

int LoadDeferredSample(AppContext* app, int handle, CInputFile* file) {
    SampleItem* item = SampleItemOf(app, handle);
    SampleDeferredRecord record;
    if (!file || !ReadDeferredRecord(item, &record)) return -1;
    // Nothing is allocated for more than the file holds: a size is checked before it is trusted.
    if (record.size > file->GetLength() - file->GetPosition()) return -1;
    Block block;
    if (!(record.compressed ? ReadCompressed(file, record.size, &block) : ReadPlain(file, record.size, &block)))
        return -1;
    // The name and its terminating zero unit lie inside the block, the data after them.
    int nameBytes = 0;
    if (record.nameLength > 0) {
        if (int64_t{record.nameLength} * 2 + 2 > block.size) return -1;
        nameBytes = record.nameLength * 2 + 2;
    }
    OrvChar16* name = nullptr;
    if (record.nameLength > 0) {
        name = static_cast<OrvChar16*>(malloc(static_cast<size_t>(record.nameLength) * sizeof(OrvChar16)));
        if (!name) return -1;
        memcpy(name, block.bytes, static_cast<size_t>(record.nameLength) * sizeof(OrvChar16));
    }
    int flags = static_cast<int>(item->flags & ~uint32_t{SAMPLE_DEFERRED});
    int h = StoreSample(app, flags, handle, name, SampleNameUnits(name, record.nameLength), block.bytes + nameBytes,
                        block.size - nameBytes);
    free(name);
    return h == handle ? 0 : -1;
}

}  // namespace orv
