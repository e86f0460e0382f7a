// Every processor level of the rotation loops writes the scalar reference's bytes: random pixels,
// odd widths, rows stored bottom-up, angles near and at the quarter turns, fill values present in
// the source, every format and the alpha planes.
#include <gtest/gtest.h>
#include <string.h>

#include <random>
#include <utility>
#include <vector>

#include "blit/kernels/level_kernels.h"
#include "blit/kernels/routine_tables.h"
#include "blit/rotation_geometry.h"

namespace {

using namespace orv::kernels;

constexpr int kBytesOf[ORV_FORMAT_COUNT] = {1, 2, 2, 3, 4};

// Pixel rows in a buffer of their own, top-down or bottom-up, with a guard band around them
// that must stay untouched.
struct Plane {
    std::vector<uint8_t> bytes;
    PixelInfo info = {};
    int guard = 64;
    Plane(int format, int w, int h, bool bottomUp, std::mt19937& rng) {
        int bpp = kBytesOf[format];
        int pitch = (w * bpp + 3) & ~3;
        bytes.resize(static_cast<size_t>(pitch) * h + 2 * guard);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
        info.width = w, info.height = h, info.bytesPerPixel = bpp, info.formatIndex = format;
        info.pitch = pitch;
        info.rowStep = bottomUp ? -pitch : pitch;
        info.firstRow = bytes.data() + guard + (bottomUp ? static_cast<intptr_t>(pitch) * (h - 1) : 0);
        info.pixelBase = bytes.data() + guard;
    }
    // A copy holds the same bytes, and its info points into them.
    Plane(const Plane& o) : bytes(o.bytes), info(o.info), guard(o.guard) {
        info.firstRow = bytes.data() + (o.info.firstRow - o.bytes.data());
        info.pixelBase = bytes.data() + guard;
    }
    Plane& operator=(const Plane&) = delete;
};

PaletteObject* TestPalette() {
    static PaletteObject palette = [] {
        PaletteObject p = {};
        p.version = 0x300;
        p.count = 256;
        std::mt19937 rng(99);
        for (PALETTEENTRY& e : p.entries)
            e = {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), 0};
        return p;
    }();
    return &palette;
}

// Runs the loop of the reference and of every level above it that this processor runs (under
// the environment's cap) on the same source into two destinations that start equal, and compares
// every byte, guard bands included.
template <class Run>
void Compare(const char* what, Plane& a, Plane& b, Run run) {
    run(a.info, KernelsAt(KERNEL_SCALAR).rotate);
    for (int l = KERNEL_SSE2; l <= BestLevel(); ++l) {
        std::vector<uint8_t> keep = b.bytes;
        run(b.info, KernelsAt(KernelLevel(l)).rotate);
        ASSERT_EQ(a.bytes, b.bytes) << what << " " << LevelName(KernelLevel(l));
        b.bytes = keep;
    }
}

TEST(RotateKernels, VariantsMatchTheReference) {
    std::mt19937 rng(41);
    const float angles[] = {30, 45, 359.9f, 0.5f, 89.99f, 90, 180, 270, -33.3f, 123.456f, 1e-3f};
    struct Size {
        int w, h;
    } sizes[] = {{1, 1}, {7, 3}, {8, 9}, {9, 17}, {37, 5}, {67, 21}};
    for (int format = 0; format < ORV_FORMAT_COUNT; ++format)
        for (Size src : sizes)
            for (bool bottomUp : {false, true}) {
                Plane source(format, src.w, src.h, bottomUp, rng);
                // Some pixels carry the fill value, so that keepTransparent has work to do.
                const uint32_t fill = rng() & (format == 4 ? 0xFFFFFFu : (1u << (8 * kBytesOf[format])) - 1);
                for (int y = 0; y < src.h; ++y)
                    for (int x = 0; x < src.w; ++x)
                        if (rng() % 4 == 0)
                            memcpy(WritableRow(source.info, y) + x * kBytesOf[format], &fill, kBytesOf[format]);
                for (float angle : angles) {
                    const orv::Turn t = orv::TurnOf(angle);
                    int dw = src.w, dh = src.h;
                    orv::RotatedSize(&dw, &dh, angle);
                    dw = dw + 1 + static_cast<int>(rng() % 9), dh = dh + 1 + static_cast<int>(rng() % 9);
                    for (bool smooth : {false, true})
                        for (bool keep : {false, true}) {
                            Plane a(format, dw, dh, rng() & 1, rng), b = a;
                            RotateJob job = {};
                            job.source = &source.info;
                            job.cos = static_cast<float>(t.cos), job.sin = static_cast<float>(t.sin);
                            job.startX = 0.5f * src.w - 0.5f * dw * job.cos + 0.5f * dh * job.sin;
                            job.startY = 0.5f * src.h - 0.5f * dw * job.sin - 0.5f * dh * job.cos;
                            job.fill = fill;
                            job.keepTransparent = keep;
                            job.palette = TestPalette();
                            SCOPED_TRACE(testing::Message() << "format " << format << " " << src.w << "x" << src.h
                                                            << (bottomUp ? " bottom-up" : "") << " angle " << angle
                                                            << " smooth " << smooth << " keep " << keep);
                            Compare("turn", a, b, [&](const PixelInfo& d, const RotateKernels& k) {
                                job.destination = &d;
                                (smooth ? k.smooth : k.nearest)[format](job);
                            });
                            if (format == 0 && smooth)
                                Compare("alpha turn", a, b, [&](const PixelInfo& d, const RotateKernels& k) {
                                    job.destination = &d;
                                    job.keepTransparent = false;
                                    k.smoothGrey(job);
                                });
                        }
                }
                for (bool clockwise : {false, true})
                    for (int extra : {0, 3}) {
                        Plane a(format, src.h + extra, src.w + extra, rng() & 1, rng), b = a;
                        SCOPED_TRACE(testing::Message() << "quarter turn format " << format << " " << src.w << "x"
                                                        << src.h << " clockwise " << clockwise);
                        Compare("quarter", a, b, [&](const PixelInfo& d, const RotateKernels& k) {
                            k.quarter[format](source.info, d, clockwise);
                        });
                    }
            }
}

// Quarter turns of the sizes the tiles and blocks split unevenly.
TEST(RotateKernels, QuarterTurnsOfLargeOddSizes) {
    std::mt19937 rng(42);
    for (int format : {0, 3, 4})
        for (auto [w, h] : {std::pair{67, 45}, std::pair{128, 33}, std::pair{31, 130}}) {
            Plane source(format, w, h, false, rng);
            for (bool clockwise : {false, true}) {
                Plane a(format, h, w, clockwise, rng), b = a;
                Compare("quarter", a, b, [&](const PixelInfo& d, const RotateKernels& k) {
                    k.quarter[format](source.info, d, clockwise);
                });
            }
        }
}

}  // namespace
