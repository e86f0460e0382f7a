// The bands of a directional gradient, as the painter receives them.
#include <gtest/gtest.h>

#include <vector>

#include "drawing/gradient_bands.h"

namespace {

// A band covers the pixels from 'from' up to but not including 'to', so an empty band has both
// equal.
struct Band {
    int64_t from, to;
    OrvColour colour;
    bool operator==(const Band& o) const { return from == o.from && to == o.to && colour == o.colour; }
};

// gtest finds this overload when it prints a failed comparison. The stream goes back to decimal
// after the colour, or the positions of the next band would come out in hexadecimal.
std::ostream& operator<<(std::ostream& out, const Band& b) {
    return out << "[" << b.from << ", " << b.to << ") " << std::hex << b.colour << std::dec;
}

// Keeps the bands in the order the callback receives them, empty ones included, so that the tests
// can index them by step number.
std::vector<Band> Bands(OrvColour c1, OrvColour c2, int64_t start, int64_t length, bool noBlack) {
    std::vector<Band> out;
    orv::GradientBands(c1, c2, start, length, noBlack, [&](int64_t from, int64_t to, OrvColour c) {
        out.push_back({from, to, c});
    });
    return out;
}

// Here the pattern has the length of the extent and is moved by the offset; positions are reported
// from 0.
std::vector<Band> Shifted(OrvColour c1, OrvColour c2, int64_t extent, int offset, bool noBlack) {
    std::vector<Band> out;
    orv::ShiftedGradientBands(c1, c2, extent, offset, noBlack, [&](int64_t from, int64_t to, OrvColour c) {
        out.push_back({from, to, c});
    });
    return out;
}

TEST(GradientBands, OneBandPerStepEndingOneStepShortOfTheSecondColour) {
    const std::vector<Band> bands = Bands(0x000000, 0x0000FF, 10, 510, false);
    ASSERT_EQ(bands.size(), 255u);
    // 510 pixels over 255 steps make bands of 2: band 0 covers 10 to 12 with red 0, and band 254
    // covers 518 to 520 with red 254. Red 255 is never reached.
    for (int i = 0; i < 255; ++i) EXPECT_EQ(bands[i], (Band{10 + 2 * i, 12 + 2 * i, ORV_RGB(i, 0, 0)})) << i;
    EXPECT_EQ(Bands(0x000000, 0x0000FF, 10, 510, true)[0].colour, 0x000008u) << "black becomes red 8";
    EXPECT_EQ(Bands(0x123456, 0x123456, 0, 7, false), (std::vector<Band>{{0, 7, 0x123456}})) << "equal colours";
}

TEST(GradientBands, StepsFollowTheLargestComponentDifference) {
    // Blue falls by 200, red rises by 100: 200 bands, red climbing half a step per band.
    const std::vector<Band> bands = Bands(ORV_RGB(0, 50, 200), ORV_RGB(100, 50, 0), 0, 400, false);
    ASSERT_EQ(bands.size(), 200u);
    EXPECT_EQ(bands[0].colour, ORV_RGB(0, 50, 200));
    // Red gains 100 / 200 = 0.5 per band, so band 3 has 1.5, cut to 1, while blue has lost 3 and
    // stands at 197.
    EXPECT_EQ(bands[3].colour, ORV_RGB(1, 50, 197));
    EXPECT_EQ(bands[199].colour, ORV_RGB(99, 50, 1));
    // Fewer pixels than steps: most bands are empty and the painter skips them.
    const std::vector<Band> thin = Bands(0x000000, 0x0000FF, 0, 3, false);
    ASSERT_EQ(thin.size(), 255u);
    // Each step is 3 / 255 of a pixel and positions are cut to whole pixels. Band 83 ends at 84 *
    // 3 / 255 = 0.99, which gives 0; band 84 ends at 85 * 3 / 255 = 1 and is the first to cover a
    // pixel.
    EXPECT_EQ(thin[83], (Band{0, 0, ORV_RGB(83, 0, 0)}));
    EXPECT_EQ(thin[84], (Band{0, 1, ORV_RGB(84, 0, 0)}));
}

// A colour counts as near-black when all its components are below 8. Without a strictly largest
// green or blue, red takes the 8, so (2, 2, 1) becomes (8, 2, 1). One component of 8 or more
// leaves the colour alone.
TEST(GradientBands, NearBlackTakesEightInTheStrictlyLargestComponent) {
    struct Case {
        OrvColour in, out;
    } cases[] = {
        {ORV_RGB(0, 0, 0), ORV_RGB(8, 0, 0)}, {ORV_RGB(1, 2, 3), ORV_RGB(1, 2, 8)},
        {ORV_RGB(1, 3, 2), ORV_RGB(1, 8, 2)}, {ORV_RGB(3, 1, 1), ORV_RGB(8, 1, 1)},
        {ORV_RGB(2, 2, 1), ORV_RGB(8, 2, 1)}, {ORV_RGB(7, 7, 7), ORV_RGB(8, 7, 7)},
        {ORV_RGB(8, 0, 0), ORV_RGB(8, 0, 0)}, {ORV_RGB(0, 0, 9), ORV_RGB(0, 0, 9)},
    };
    // Equal colours give a single band in the start colour, which shows the adjustment without any
    // stepping.
    for (const Case& k : cases) EXPECT_EQ(Bands(k.in, k.in, 0, 1, true)[0].colour, k.out) << std::hex << k.in;
}

// Four steps over 8 pixels make bands of 2. With offset 3 one pixel of band 1 is left, so the
// later bands start at 1, 3 and 5, and the last one is stretched to the extent's end at 8 instead
// of stopping at 7.
TEST(GradientBands, ShiftedBandsMoveThePatternAlongTheExtent) {
    EXPECT_EQ(Shifted(0x000000, 0x000004, 8, 0, false), Bands(0x000000, 0x000004, 0, 8, false))
        << "without an offset, the plain bands";
    // Offset 3 into bands of 2: the pattern starts in the middle of band 1.
    EXPECT_EQ(Shifted(0x000000, 0x000004, 8, 3, false),
              (std::vector<Band>{{0, 1, 1}, {1, 3, 2}, {3, 5, 3}, {5, 8, 4}}));
    // The components run on past the second colour without clamping.
    EXPECT_EQ(Shifted(0x0000FE, 0x0000FF, 4, 4, false).front().colour, 0x0000FFu);
    // The single step is 4 pixels long, so offset 8 lies two steps on.
    EXPECT_EQ(Shifted(0x0000FE, 0x0000FF, 4, 8, false).front().colour, 0x000000u) << "254 + 2 wraps to 0";
    // Bands are 2 pixels long, so offset -2 is step -1, and red 0 - 1 wraps to 255.
    EXPECT_EQ(Shifted(0x000000, 0x0000FF, 510, -2, false).front().colour, ORV_RGB(255, 0, 0)) << "one step back";
}

TEST(GradientBands, AnEmptyExtentPaintsNothing) {
    EXPECT_TRUE(Shifted(0x000000, 0x0000FF, 0, 5, false).empty());
    EXPECT_TRUE(Shifted(0x000000, 0x0000FF, -7, 5, false).empty());
}

TEST(GradientBands, TheWholeSurfaceExtentMakesOneBandOverEverything) {
    const std::vector<Band> bands = Shifted(0x000000, 0x0000FF, 0x7FFFFFFF, 0, false);
    ASSERT_FALSE(bands.empty());
    EXPECT_EQ(bands[0].from, 0);
    // 0x7FFFFFFF / 255 is about 8.4 million pixels for the first band alone.
    EXPECT_GT(bands[0].to, 8000000) << "far beyond any surface";
    EXPECT_EQ(bands[0].colour, 0u);
    // A step is 1 / 255 of a pixel here, so this offset is some 547 billion steps, more than 32
    // bits can count.
    const std::vector<Band> far = Shifted(0x000000, 0x0000FF, 1, 0x7FFFFFFF, false);
    ASSERT_FALSE(far.empty()) << "an offset of many extents";
}

}  // namespace
