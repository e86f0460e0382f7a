// Pixel blocks with their capacity in a small header in front, and the few large ones kept.
#include "surface/pixel_blocks.h"

#include <stdlib.h>
#include <string.h>

#include <new>

#include "platform/os.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A kept block is no one's memory: a surface still writing to it is a fault to report.
#define ORV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ORV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ORV_POISON(p, n) ((void)(p), (void)(n))
#define ORV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace orv {
namespace {

// Blocks start on a 64-byte line whatever the heap's alignment (8 bytes under Windows, 16 on the
// host), so that the rows' vector loads split lines alike in both builds; the header in front
// holds where the heap's block starts and the capacity.
constexpr size_t kAlign = 64;
struct Header {
    void* raw;
    size_t capacity;
};
constexpr size_t kSlack = kAlign + sizeof(Header);

struct Kept {
    uint8_t* block;  // null: a free slot
    size_t capacity;
    uint32_t age;  // larger is newer
};

struct Pool {
    os::Lock lock;
    Kept kept[kKeptBlocks] = {};
    size_t bytes = 0;
    uint32_t clock = 0;
};

// Never destroyed: surfaces may still be let go while the process ends.
Pool& ThePool() {
    alignas(Pool) static unsigned char storage[sizeof(Pool)];
    static Pool* pool = new (storage) Pool();
    return *pool;
}

Header& HeaderOf(uint8_t* block) { return reinterpret_cast<Header*>(block)[-1]; }
size_t& CapacityOf(uint8_t* block) { return HeaderOf(block).capacity; }

// Large requests are rounded up to one of eight sizes per doubling (at most 1/8 more), so that a
// surface whose size drifts a little from frame to frame still finds the block it let go of.
size_t RoundedCapacity(size_t bytes) {
    if (bytes < kMinKeptBlock || bytes > kMaxKeptBytes) return bytes;
    size_t top = kMinKeptBlock;
    while (top * 2 <= bytes) top *= 2;
    const size_t step = top / 8;
    return (bytes + step - 1) / step * step;
}

// A kept block holding bytes without wasting more than half again as much: the smallest.
uint8_t* TakeKept(Pool& p, size_t bytes) {
    os::LockGuard guard(p.lock);
    Kept* best = nullptr;
    for (Kept& k : p.kept) {
        if (!k.block || k.capacity < bytes || k.capacity - bytes > bytes / 2) continue;
        if (!best || k.capacity < best->capacity) best = &k;
    }
    if (!best) return nullptr;
    uint8_t* block = best->block;
    p.bytes -= best->capacity;
    *best = Kept{};
    return block;
}

// The thread's UnclearedPixelBlocks scope, and whether a kept block went out uncleared in it.
thread_local bool t_uncleared = false;
thread_local bool t_reused = false;

// Zeroes what the rows' pixels leave out: the padding of each row and everything past the rows.
void ClearAroundRows(uint8_t* block, size_t bytes, const PixelRows& r) {
    size_t end = 0;
    for (int y = 0; y < r.rows; ++y, end += r.pitch) memset(block + end + r.used, 0, r.pitch - r.used);
    if (end < bytes) memset(block + end, 0, bytes - end);
}

bool FitsRows(size_t bytes, const PixelRows* r) {
    return r && r->used <= r->pitch && r->rows >= 0 && (r->rows == 0 || r->pitch <= bytes / static_cast<size_t>(r->rows));
}

void FreeBlock(uint8_t* block) {
    ORV_UNPOISON(block, CapacityOf(block));
    free(HeaderOf(block).raw);
}

}  // namespace

const PixelRows* RowsOfPixels(PixelRows* out, int width, int height, int storageBits, int32_t pitch) {
    if (storageBits % 8 != 0 || width < 0 || height < 0 || pitch < 0) return nullptr;
    *out = PixelRows{static_cast<size_t>(width) * static_cast<size_t>(storageBits / 8), static_cast<size_t>(pitch),
                     height};
    return out;
}

UnclearedPixelBlocks::UnclearedPixelBlocks() : outer_(!t_uncleared) {
    if (outer_) t_uncleared = true, t_reused = false;
}
UnclearedPixelBlocks::~UnclearedPixelBlocks() {
    if (outer_) t_uncleared = false;
}
bool UnclearedPixelBlocks::Reused() const { return t_reused; }

uint8_t* TakePixelBlock(size_t bytes, const PixelRows* rows) {
    if (bytes == 0) bytes = 1;
    Pool& p = ThePool();
    if (bytes >= kMinKeptBlock && bytes <= kMaxKeptBytes) {
        if (uint8_t* block = TakeKept(p, bytes)) {
            ORV_UNPOISON(block, CapacityOf(block));
            if (t_uncleared && FitsRows(bytes, rows)) {
                ClearAroundRows(block, bytes, *rows);
                t_reused = true;
            } else {
                memset(block, 0, bytes);
            }
            return block;
        }
    }
    const size_t capacity = RoundedCapacity(bytes);
    if (capacity > SIZE_MAX - kSlack) return nullptr;
    void* raw = calloc(capacity + kSlack, 1);
    if (!raw) {
        FreeKeptPixelBlocks();
        raw = calloc(capacity + kSlack, 1);
        if (!raw) return nullptr;
    }
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw) + sizeof(Header);
    uint8_t* block = reinterpret_cast<uint8_t*>((start + kAlign - 1) & ~static_cast<uintptr_t>(kAlign - 1));
    HeaderOf(block) = Header{raw, capacity};
    return block;
}

void GiveBackPixelBlock(uint8_t* block) {
    if (!block) return;
    const size_t capacity = CapacityOf(block);
    if (capacity < kMinKeptBlock || capacity > kMaxKeptBytes) return FreeBlock(block);
    Pool& p = ThePool();
    uint8_t* evicted[kKeptBlocks] = {};
    int evictedCount = 0;
    {
        os::LockGuard guard(p.lock);
        // Make room: the oldest blocks go until this one fits in the count and the byte bound.
        for (;;) {
            Kept* oldest = nullptr;
            Kept* empty = nullptr;
            for (Kept& k : p.kept) {
                if (!k.block) {
                    empty = &k;
                } else if (!oldest || k.age < oldest->age) {
                    oldest = &k;
                }
            }
            if (empty && p.bytes + capacity <= kMaxKeptBytes) {
                ORV_POISON(block, capacity);
                *empty = Kept{block, capacity, ++p.clock};
                p.bytes += capacity;
                break;
            }
            evicted[evictedCount++] = oldest->block;
            p.bytes -= oldest->capacity;
            *oldest = Kept{};
        }
    }
    for (int i = 0; i < evictedCount; ++i) FreeBlock(evicted[i]);
}

void FreeKeptPixelBlocks() {
    Pool& p = ThePool();
    uint8_t* blocks[kKeptBlocks] = {};
    {
        os::LockGuard guard(p.lock);
        for (int i = 0; i < kKeptBlocks; ++i) {
            blocks[i] = p.kept[i].block;
            p.kept[i] = Kept{};
        }
        p.bytes = 0;
    }
    for (uint8_t* block : blocks) {
        if (block) FreeBlock(block);
    }
}

KeptPixelBlocks PixelBlocksKept() {
    Pool& p = ThePool();
    os::LockGuard guard(p.lock);
    KeptPixelBlocks r = {0, p.bytes};
    for (const Kept& k : p.kept) r.count += k.block != nullptr;
    return r;
}

}  // namespace orv
