// Mask against mask: two 64 x 64 sprites overlapping by half, upright and one of them turned by
// 30 degrees, against a straightforward per-pixel test on the same masks. In the miss cases the
// masks share no pixel, so every test scans the whole overlap (the slowest answer); in the hit
// case they share one pixel in the last row. "Kept" tests the turned mask through its kept
// picture, as sprite queries and planes do when the same placement comes back.
#include <benchmark/benchmark.h>
#include <math.h>
#include <string.h>

#include <vector>

#include "masks/turned_mask_cache.h"
#include "orvane/masks.h"

namespace {

constexpr int kSize = 64, kStride = ((kSize + 15) >> 4) * 2;

struct Bits {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kStride * kSize, 0);
    void Set(int x, int y) { bytes[y * kStride + (x >> 3)] |= 1 << (x & 7); }
    bool Get(int x, int y) const {
        if (x < 0 || y < 0 || x >= kSize || y >= kSize) return false;
        return (bytes[y * kStride + (x >> 3)] >> (x & 7)) & 1;
    }
};

// A round sprite; `keep` picks which of its pixels are solid.
template <class Keep>
Bits Disc(Keep keep) {
    Bits b;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            double dx = x - 31.5, dy = y - 31.5;
            if (dx * dx + dy * dy < 32 * 32 && keep(x, y)) b.Set(x, y);
        }
    return b;
}

// Upright: B starts half a sprite to the right of A; A is solid on even columns, B on odd ones.
const Bits& UprightA() {
    static Bits b = Disc([](int x, int) { return x % 2 == 0; });
    return b;
}
const Bits& UprightB() {
    static Bits b = Disc([](int x, int) { return x % 2 == 1; });
    return b;
}
constexpr int kUprightX = kSize / 2;

void MaskMaskUprightOrvane(benchmark::State& state) {
    const Bits &a = UprightA(), &b = UprightB();
    if (TestMaskMask(a.bytes.data(), b.bytes.data(), 0, 0, kSize, kSize, kUprightX, 0, kSize, kSize))
        state.SkipWithError("the masks collide: the scan would stop early");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TestMaskMask(a.bytes.data(), b.bytes.data(), 0, 0, kSize, kSize, kUprightX, 0, kSize, kSize));
    state.counters["tests/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The same pair sharing one pixel in the last row of the overlap.
const Bits& UprightHitB() {
    static Bits b = [] {
        Bits m = UprightB();
        m.Set(2, kSize - 1 - 20);  // A's pixel (34, 63), in both discs
        return m;
    }();
    return b;
}

void MaskMaskUprightHitOrvane(benchmark::State& state) {
    const Bits &a = UprightA(), &b = UprightHitB();
    if (!TestMaskMask(a.bytes.data(), b.bytes.data(), 0, 0, kSize, kSize, kUprightX, 20, kSize, kSize))
        state.SkipWithError("the masks do not collide");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TestMaskMask(a.bytes.data(), b.bytes.data(), 0, 0, kSize, kSize, kUprightX, 20, kSize, kSize));
    state.counters["tests/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

bool PerPixelUpright(const Bits& a, const Bits& b, int xB, int yB = 0) {
    for (int y = 0; y < kSize; ++y)
        for (int x = xB; x < kSize; ++x)
            if (a.Get(x, y) && b.Get(x - xB, y - yB)) return true;
    return false;
}

void MaskMaskUprightHitNaive(benchmark::State& state) {
    const Bits &a = UprightA(), &b = UprightHitB();
    if (!PerPixelUpright(a, b, kUprightX, 20)) state.SkipWithError("the masks do not collide");
    for (auto _ : state) benchmark::DoNotOptimize(PerPixelUpright(a, b, kUprightX, 20));
    state.counters["tests/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void MaskMaskUprightNaive(benchmark::State& state) {
    const Bits &a = UprightA(), &b = UprightB();
    for (auto _ : state) benchmark::DoNotOptimize(PerPixelUpright(a, b, kUprightX));
    state.counters["tests/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Turned by 30 degrees about its centre, whose hot spot lies on A's right edge: only B's right
// part is solid, and it falls outside A.
const Bits& TurnedA() {
    static Bits b = Disc([](int, int) { return true; });
    return b;
}
const Bits& TurnedB() {
    static Bits b = Disc([](int x, int) { return x >= 44; });
    return b;
}
constexpr float kAngle = 30;
constexpr int kTurnedX = kSize, kTurnedY = kSize / 2, kHot = kSize / 2;

bool PerPixelRotated(const Bits& a, const Bits& b, float angle) {
    double r = angle * 3.141592653589 / 180.0, c = static_cast<float>(cos(r)), s = static_cast<float>(sin(r));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (!a.Get(x, y)) continue;
            double dX = x - kTurnedX, dY = y - kTurnedY;
            int u = kHot + static_cast<int>(dX * c - dY * s), v = kHot + static_cast<int>(dX * s + dY * c);
            if (b.Get(u, v)) return true;
        }
    return false;
}

void MaskMaskRotated30Orvane(benchmark::State& state) {
    const Bits &a = TurnedA(), &b = TurnedB();
    if (TestMaskMaskRotated(a.bytes.data(), b.bytes.data(), 0, 0, kSize, kSize, kTurnedX, kTurnedY, kHot, kHot, kSize,
                            kSize, kAngle, 0) ||
        PerPixelRotated(a, b, kAngle))
        state.SkipWithError("the masks collide: the scan would stop early");
    for (auto _ : state)
        benchmark::DoNotOptimize(TestMaskMaskRotated(a.bytes.data(), b.bytes.data(), 0, 0, kSize, kSize, kTurnedX,
                                                     kTurnedY, kHot, kHot, kSize, kSize, kAngle, 0));
    state.counters["tests/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// A CollisionMask block holding the bits, as the bank and owner routines hand them out.
std::vector<uint8_t> MaskBlock(const Bits& b, int hot) {
    std::vector<uint8_t> block(COLLISION_MASK_HEADER_SIZE + b.bytes.size(), 0);
    CollisionMask* m = reinterpret_cast<CollisionMask*>(block.data());
    m->bitsOffset = COLLISION_MASK_HEADER_SIZE;
    m->width = m->height = kSize;
    m->stride = kStride;
    m->hotSpotX = m->hotSpotY = hot;
    memcpy(block.data() + COLLISION_MASK_HEADER_SIZE, b.bytes.data(), b.bytes.size());
    return block;
}

void MaskMaskRotated30KeptOrvane(benchmark::State& state) {
    using namespace orv::masks;
    const std::vector<uint8_t> blockA = MaskBlock(TurnedA(), 0), blockB = MaskBlock(TurnedB(), kHot);
    const auto* a = reinterpret_cast<const CollisionMask*>(blockA.data());
    const auto* b = reinterpret_cast<const CollisionMask*>(blockB.data());
    auto test = [&] {
        TurnedMaskHold hold;
        const TurnedPicture* p = hold.Find(b, kHot, kHot, 1, 1, kAngle);
        if (!p) return -1;
        return PlacedBitsMeet(PlacedMask(a, 0, 0), PlacedPicture(*p, kTurnedX, kTurnedY), 0, 0, kSize, kSize) ? 1 : 0;
    };
    test();  // the first request is answered plainly; this one paints
    if (test() != 0) return state.SkipWithError("the masks collide, or no picture is kept");
    for (auto _ : state) benchmark::DoNotOptimize(test());
    state.counters["tests/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void MaskMaskRotated30Naive(benchmark::State& state) {
    const Bits &a = TurnedA(), &b = TurnedB();
    for (auto _ : state) benchmark::DoNotOptimize(PerPixelRotated(a, b, kAngle));
    state.counters["tests/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(MaskMaskUprightOrvane)->Name("MaskMaskUpright64/orvane");
BENCHMARK(MaskMaskUprightNaive)->Name("MaskMaskUpright64/naive");
BENCHMARK(MaskMaskRotated30Orvane)->Name("MaskMaskRotated30/orvane");
BENCHMARK(MaskMaskRotated30Naive)->Name("MaskMaskRotated30/naive");
BENCHMARK(MaskMaskUprightHitOrvane)->Name("MaskMaskUpright64Hit/orvane");
BENCHMARK(MaskMaskUprightHitNaive)->Name("MaskMaskUpright64Hit/naive");
BENCHMARK(MaskMaskRotated30KeptOrvane)->Name("MaskMaskRotated30Kept/orvane");
BENCHMARK(MaskMaskRotated30Naive)->Name("MaskMaskRotated30Kept/naive");
BENCHMARK_MAIN();
