// The neighbourhood blit and the edge-smoothing pass built on it, with expected pixels worked
// out here from the weights 1 2 1 / 2 12 2 / 1 2 1 over 24.
#include <gtest/gtest.h>

#include <vector>

#include "blit/edge_smoothing.h"
#include "blit_recording.h"

namespace {

using namespace blit_test;

struct Seen {
    std::vector<OrvColour> destination, source;
};
std::vector<Seen>& SeenCalls() {
    static std::vector<Seen> seen;
    return seen;
}

// Records both neighbourhoods and answers the centre's destination colour plus the user value.
OrvColour ORVANE_CDECL RecordNeighbourhood(const OrvColour* d, const OrvColour* s, uint32_t user) {
    SeenCalls().push_back(Seen{std::vector<OrvColour>(d, d + 9), std::vector<OrvColour>(s, s + 9)});
    return (d[4] + user) & 0xFFFFFF;
}

OrvColour DestinationColour(int x, int y) { return ORV_RGB(10 + 10 * x, 100 + 10 * y, 7); }
OrvColour SourceColour(int x, int y) { return ORV_RGB(200 + x, 50 + y, 99); }

class NeighbourhoodBlit : public ::testing::Test {
protected:
    void SetUp() override {
        SeenCalls().clear();
        source = MakeSurface(32, 4, 3);
        destination = MakeSurface(32, 6, 5);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) source->SetPixel(x, y, SourceColour(x, y));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) destination->SetPixel(x, y, DestinationColour(x, y));
        source->SetTransparentColour(ORV_RGB(1, 2, 3));
    }
    OrvColour At(cSurfaceImplementation* s, int x, int y) {
        OrvColour c = 0;
        EXPECT_TRUE(s->GetPixel(x, y, &c));
        return c;
    }
    Owned<> source, destination;
};

TEST_F(NeighbourhoodBlit, ReadsClampedDestinationCopiesAndPaddedSourcesAndWritesEveryPosition) {
    // The whole source at (0, 0), 3 x 3 kernel centred, margins 1: outputs -1..4 by -1..3.
    ASSERT_EQ(source->BlitCallback(destination.get(), 0, 0, 0, 0, 4, 3, 3, 3, 1, 1, 1, 1, RecordNeighbourhood, 1), 1);
    ASSERT_EQ(SeenCalls().size(), 6u * 5u);
    const OrvColour t = source->transparentColour;
    for (int y = -1; y <= 3; ++y) {
        for (int x = -1; x <= 4; ++x) {
            const Seen& seen = SeenCalls()[(y + 1) * 6 + (x + 1)];
            for (int k = 0; k < 9; ++k) {
                int px = x - 1 + k % 3, py = y - 1 + k / 3;
                // Beyond the destination the nearest destination pixel, as it was before any write.
                int cx = px < 0 ? 0 : (px > 5 ? 5 : px), cy = py < 0 ? 0 : (py > 4 ? 4 : py);
                EXPECT_EQ(seen.destination[k], DestinationColour(cx, cy)) << x << "," << y << " k" << k;
                bool inside = px >= 0 && px < 4 && py >= 0 && py < 3;
                EXPECT_EQ(seen.source[k], inside ? SourceColour(px, py) : t) << x << "," << y << " k" << k;
            }
        }
    }
    // Every output inside the destination was written once, from the copy taken before.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            bool written = x <= 4 && y <= 3;
            EXPECT_EQ(At(destination.get(), x, y), written ? DestinationColour(x, y) + 1 : DestinationColour(x, y))
                << x << "," << y;
        }
}

TEST_F(NeighbourhoodBlit, ClipsAndRefusesLikeTheBlit) {
    // A source block from (1, 1) at (3, 2): clipping keeps 3 x 2; the source around output
    // (0, 0) starts at (0, 0).
    ASSERT_EQ(source->BlitCallback(destination.get(), 3, 2, 1, 1, 9, 9, 3, 3, 1, 1, 0, 0, RecordNeighbourhood, 0), 1);
    ASSERT_EQ(SeenCalls().size(), 3u * 2u);
    EXPECT_EQ(SeenCalls()[0].source[4], SourceColour(1, 1));
    EXPECT_EQ(SeenCalls()[0].destination[4], DestinationColour(3, 2));
    EXPECT_EQ(SeenCalls()[5].source[4], SourceColour(3, 2));

    SeenCalls().clear();
    Owned<> other = MakeSurface(16, 6, 5);
    Owned<DeviceOnlySurface> device = MakeSurface<DeviceOnlySurface>(32, 6, 5);
    auto f = RecordNeighbourhood;
    EXPECT_EQ(source->BlitCallback(nullptr, 0, 0, 0, 0, 4, 3, 3, 3, 1, 1, 1, 1, f, 0), 0);
    EXPECT_EQ(source->BlitCallback(other.get(), 0, 0, 0, 0, 4, 3, 3, 3, 1, 1, 1, 1, f, 0), 0) << "depths differ";
    EXPECT_EQ(source->BlitCallback(device.get(), 0, 0, 0, 0, 4, 3, 3, 3, 1, 1, 1, 1, f, 0), 0);
    Owned<CompressedSurface> packed = MakeCompressed<CompressedSurface>(32, 6, 5);
    EXPECT_EQ(source->BlitCallback(packed.get(), 0, 0, 0, 0, 4, 3, 3, 3, 1, 1, 1, 1, f, 0), 0) << "compressed";
    EXPECT_EQ(source->BlitCallback(destination.get(), 0, 0, 0, 0, 4, 3, 0, 3, 1, 1, 1, 1, f, 0), 0) << "kernel";
    EXPECT_EQ(source->BlitCallback(destination.get(), 0, 0, 0, 0, 4, 3, 3, -1, 1, 1, 1, 1, f, 0), 0) << "kernel";
    EXPECT_EQ(source->BlitCallback(destination.get(), 6, 0, 0, 0, 4, 3, 3, 3, 1, 1, 1, 1, f, 0), 0) << "clipped";
    EXPECT_EQ(source->BlitCallback(destination.get(), 0, 0, 0, 0, 4, 3, 3, 3, 1, 1, 1, 1, nullptr, 0), 0);
    EXPECT_EQ(source->BlitCallback(destination.get(), 0, 0, 0, 0, 4, 3, 1 << 20, 1 << 20, 1, 1, 1, 1, f, 0), 0)
        << "too large for a copy of the destination";
    EXPECT_TRUE(SeenCalls().empty());

    // 8 bits: both palettes are needed.
    Owned<> s8 = MakeSurface(8, 4, 3), d8 = MakeSurface(8, 6, 5);
    PaletteObject* palette = s8->palette;
    s8->palette = nullptr;
    EXPECT_EQ(s8->BlitCallback(d8.get(), 0, 0, 0, 0, 4, 3, 3, 3, 1, 1, 1, 1, f, 0), 0);
    s8->palette = palette;
    EXPECT_EQ(s8->BlitCallback(d8.get(), 0, 0, 0, 0, 4, 3, 3, 3, 1, 1, 1, 1, f, 0), 1);
}

// Per channel (12 c4 + 2 (c1 + c3 + c5 + c7) + (c0 + c2 + c6 + c8)) / 24, from nine colours.
OrvColour Weighted(const OrvColour (&c)[9]) {
    const int w[9] = {1, 2, 1, 2, 12, 2, 1, 2, 1};
    OrvColour out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        int sum = 0;
        for (int k = 0; k < 9; ++k) sum += w[k] * static_cast<int>((c[k] >> shift) & 0xFF);
        out |= static_cast<OrvColour>(sum / 24) << shift;
    }
    return out;
}

TEST(SmoothingNeighbourhood, PlainVariant) {
    const OrvColour t = ORV_RGB(255, 0, 255), D = ORV_RGB(240, 120, 0), A = ORV_RGB(0, 0, 240), B = ORV_RGB(0, 240, 0),
                    C = ORV_RGB(96, 48, 24);
    // Uncovered centre with covered pixels right (5) and below (7) and at the corner (8).
    const OrvColour d[9] = {0x111111, 0x222222, 0x333333, 0x444444, D, A, 0x777777, B, C};
    const OrvColour s[9] = {t, t, t, t, t, 1, t, 2, 3};
    // Uncovered neighbours count with the centre's own colour.
    EXPECT_EQ(orv::SmoothNeighbourhood(d, s, t), Weighted({D, D, D, D, D, A, D, B, C}));
    EXPECT_EQ(orv::SmoothNeighbourhood(d, s, t), ORV_RGB(194, 117, 21)) << "worked by hand";

    struct Case {
        const char* what;
        OrvColour s[9];
    } unchanged[] = {
        {"covered centre", {t, t, t, t, 9, 1, t, 2, 3}},
        {"nothing above or below", {t, t, t, t, t, 1, t, t, 3}},
        {"nothing left or right", {t, t, t, t, t, t, t, 2, 3}},
        {"corners alone do not count", {1, t, 1, t, t, t, 1, t, 1}},
    };
    const OrvColour keep[9] = {0, 0, 0, 0, 0xAB123456, 0, 0, 0, 0};
    for (const Case& k : unchanged) EXPECT_EQ(orv::SmoothNeighbourhood(keep, k.s, t), 0xAB123456u) << k.what;
}

TEST(SmoothingNeighbourhood, ColouredVariantTreatsBlackAsEmpty) {
    const OrvColour k = ORV_RGB(30, 60, 90), A = ORV_RGB(0, 0, 240), B = ORV_RGB(0, 240, 0), X = ORV_RGB(9, 9, 9);
    // Black destination colours become k; black source colours are uncovered.
    const OrvColour d[9] = {0, X, 0, 0, 0, A, 0, B, 0};
    const OrvColour s[9] = {0, 0, 0, 0, 0, 5, 0, 6, 7};
    EXPECT_EQ(orv::SmoothNeighbourhoodColoured(d, s, k), Weighted({k, k, k, k, k, A, k, B, k}));
    // A covered centre keeps its colour, which is k when it was black.
    const OrvColour covered[9] = {0, 0, 0, 0, 8, 0, 0, 0, 0};
    EXPECT_EQ(orv::SmoothNeighbourhoodColoured(d, covered, k), k);
    const OrvColour grey[9] = {0, 0, 0, 0, X, 0, 0, 0, 0};
    EXPECT_EQ(orv::SmoothNeighbourhoodColoured(grey, covered, k), X);
}

// A plus-shaped sprite at (1, 1) over a plain background: only the four uncovered corners of
// the source have shape pixels beside them horizontally and vertically.
TEST(EdgeSmoothing, SmoothsTheCornersOfAPlusShape) {
    Calls().clear();
    Owned<> sprite = MakeSurface(32, 3, 3), screen = MakeSurface(32, 5, 5);
    const OrvColour D = ORV_RGB(240, 120, 0), A = ORV_RGB(0, 0, 240), B = ORV_RGB(0, 240, 0), C = ORV_RGB(96, 48, 24),
                    E = ORV_RGB(10, 20, 30), F = ORV_RGB(200, 100, 50);
    sprite->SetTransparentColour(0);
    const OrvColour shape[3][3] = {{0, A, 0}, {B, C, E}, {0, F, 0}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) sprite->SetPixel(x, y, shape[y][x]);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) screen->SetPixel(x, y, D);
    ASSERT_EQ(sprite->Blit(screen.get(), 1, 1, 0, 0, 3, 3, BLIT_TRANSPARENT, 0, 0, BLIT_ANTIALIAS), 1);

    OrvColour expected[5][5];
    for (auto& row : expected)
        for (OrvColour& c : row) c = D;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (shape[y][x]) expected[y + 1][x + 1] = shape[y][x];
    expected[1][1] = Weighted({D, D, D, D, D, A, D, B, C});
    expected[1][3] = Weighted({D, D, D, A, D, D, C, E, D});
    expected[3][1] = Weighted({D, B, C, D, D, F, D, D, D});
    expected[3][3] = Weighted({C, E, D, F, D, D, D, D, D});
    EXPECT_EQ(expected[1][1], ORV_RGB(194, 117, 21)) << "worked by hand";
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            OrvColour c = 0;
            EXPECT_TRUE(screen->GetPixel(x, y, &c));
            EXPECT_EQ(c, expected[y][x]) << x << "," << y;
        }
}

// The pass covers the whole source at the position the caller gave, whatever block was copied,
// and a compressed source is read from a plain copy.
TEST(EdgeSmoothing, RunsOverTheWholeSourceAtTheUnclippedPosition) {
    Owned<CompressedSurface> sprite = MakeCompressed<CompressedSurface>(32, 4, 3);
    Owned<> screen = MakeSurface(32, 8, 8);
    const SurfaceRoutines* packed = sprite->routines;
    Calls().clear();
    ASSERT_EQ(sprite->Blit(screen.get(), -1, 2, 1, 0, 2, 2, BLIT_OPAQUE, 0, 0, BLIT_ANTIALIAS), 1);
    ASSERT_GE(Calls().size(), 3u);
    EXPECT_EQ(Calls()[0].table, packed);
    EXPECT_EQ(Calls()[0].destX, 0) << "the block, clipped";
    EXPECT_EQ(Calls()[1].table, packed) << "the whole source unpacked";
    EXPECT_EQ(Calls()[1].width, 4);
    EXPECT_EQ(Calls()[1].height, 3);
    // The whole source at (-1, 2) clips to 3 x 3 at (0, 2) from (1, 0); the neighbourhood blit
    // copies the destination from (0 - 1 - 1, 2 - 1 - 1), 3 + 3 + 2 by 3 + 3 + 2 pixels.
    EXPECT_EQ(Calls()[2].table, RecordingTable(ORV_FORMAT_32));
    EXPECT_EQ(Calls()[2].sourceAddress, screen.get());
    EXPECT_EQ(Calls()[2].destination.width, 8);
    EXPECT_EQ(Calls()[2].destination.height, 8);
    EXPECT_EQ(Calls()[2].srcX, 0);
    EXPECT_EQ(Calls()[2].srcY, 0);
    EXPECT_EQ(Calls()[2].destX, 2) << "the part left of the destination is not copied";
    EXPECT_EQ(Calls()[2].width, 6);
}

}  // namespace
