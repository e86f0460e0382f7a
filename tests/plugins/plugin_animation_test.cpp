// GIF animations frame by frame: the frame count, each composed frame's pixels and alpha,
// transparent indices, frames smaller than the screen or reaching past it, local colour tables,
// restoring the previous screen, seeking back, and the end of the frames.
#include <gtest/gtest.h>

#include "gif_maker.h"
#include "orvane/filters.h"
#include "plugin_env.h"
#include "surface_images.h"
#include "test_image.h"

namespace {

using namespace plugin_test;

IndexedImage Frame(int width, int height, int seed) { return IndexedPattern(width, height, 256, seed); }

// Five frames on a 37x5 screen: a full first frame; a part with holes (transparent index 7)
// whose area is restored before the next frame; a part elsewhere; a full frame with its own
// colour table; a full last frame made all of holes but one column.
GifPlan Animation() {
    GifPlan plan;
    plan.width = 37;
    plan.height = 5;
    plan.palette = Frame(1, 1, 0).paletteRgb;
    const IndexedImage full = Frame(37, 5, 1), part = Frame(20, 3, 2), other = Frame(37, 5, 3), corner = Frame(9, 2, 4);
    plan.frames.push_back({0, 0, 37, 5, full.indices, -1, 1, {}});
    plan.frames.push_back({5, 1, 20, 3, part.indices, 7, 3, {}});
    plan.frames.push_back({28, 3, 9, 2, corner.indices, -1, 1, {}});
    GifFrame local{0, 0, 37, 5, other.indices, -1, 1, Frame(1, 1, 99).paletteRgb};
    plan.frames.push_back(local);
    std::vector<uint8_t> holes(37 * 5, 200);
    for (int y = 0; y < 5; ++y) holes[y * 37 + 10] = 3;
    plan.frames.push_back({0, 0, 37, 5, holes, 200, 1, {}});
    return plan;
}

// Reads the context's next frame as 32-bit pixels with alpha.
int ReadFrame(CImageFilter& context, TestImage* out) {
    const int w = context.GetWidth(), h = context.GetHeight();
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4), alpha(static_cast<size_t>(w) * h);
    int status = context.ReadImage(pixels.data(), w, h, w * 4, 32, nullptr, alpha.data(), w);
    *out = TestImage{w, h, std::vector<uint8_t>(pixels.size())};
    for (size_t i = 0; i < alpha.size(); ++i) {
        out->rgba[i * 4 + 0] = pixels[i * 4 + 2];
        out->rgba[i * 4 + 1] = pixels[i * 4 + 1];
        out->rgba[i * 4 + 2] = pixels[i * 4 + 0];
        out->rgba[i * 4 + 3] = alpha[i];
    }
    return status;
}

TEST(Animation, FramesComeInOrderWithTheirPixels) {
    const GifPlan plan = Animation();
    const std::vector<TestImage> expected = ComposeGif(plan);
    // Frame 2 shows frame 1's area as frame 0 left it.
    ASSERT_EQ(Difference(expected[0], expected[2]).find("pixel (28, 3)"), 0u);
    PluginEnv env;
    CImageFilter context(&env.manager);
    ASSERT_EQ(env.Open(&context, MakeGif(plan)), 0);
    EXPECT_EQ(context.GetID(), kGif);
    EXPECT_EQ(context.IsAnimation(), 1);
    EXPECT_EQ(context.GetFrameCount(), 5);
    EXPECT_EQ(context.HasAlpha(), 1);
    EXPECT_EQ(context.GetDepth(), 32);
    for (size_t n = 0; n < expected.size(); ++n) {
        SCOPED_TRACE(n);
        TestImage frame;
        ASSERT_EQ(ReadFrame(context, &frame), 0);
        EXPECT_EQ(context.GetCurrentFrame(), static_cast<int>(n));
        EXPECT_EQ(Difference(expected[n], frame), "");
    }
    TestImage past;
    EXPECT_NE(ReadFrame(context, &past), 0);
    context.Close();
}

// Frames that reach past the right, the bottom or both, or lie wholly outside, are clipped to
// the screen, with the disposals, holes and seeking of frames inside it.
TEST(Animation, FramesPastTheScreenAreClippedToIt) {
    GifPlan plan;
    plan.width = 37;
    plan.height = 5;
    plan.palette = Frame(1, 1, 0).paletteRgb;
    plan.frames.push_back({3, 0, 37, 5, Frame(37, 5, 1).indices, -1, 1, {}});
    plan.frames.push_back({30, 2, 20, 6, Frame(20, 6, 2).indices, 7, 3, {}});
    plan.frames.push_back({0, 4, 9, 3, Frame(9, 3, 3).indices, -1, 1, {}});
    plan.frames.push_back({40, 6, 5, 5, Frame(5, 5, 4).indices, -1, 1, {}});
    plan.frames.push_back({36, 4, 300, 200, Frame(300, 200, 5).indices, -1, 1, {}});
    const std::vector<TestImage> expected = ComposeGif(plan);
    PluginEnv env;
    CImageFilter context(&env.manager);
    ASSERT_EQ(env.Open(&context, MakeGif(plan)), 0);
    EXPECT_EQ(context.GetWidth(), 37);
    EXPECT_EQ(context.GetHeight(), 5);
    EXPECT_EQ(context.GetFrameCount(), 5);
    EXPECT_EQ(context.HasAlpha(), 1);  // the first frame leaves three columns undrawn
    for (size_t n = 0; n < expected.size(); ++n) {
        SCOPED_TRACE(n);
        TestImage frame;
        ASSERT_EQ(ReadFrame(context, &frame), 0);
        EXPECT_EQ(Difference(expected[n], frame), "");
    }
    std::vector<uint8_t> pixels(37 * 5 * 4);
    ASSERT_EQ(context.SeekFrame(pixels.data(), 37 * 4, 1), 0);
    TestImage frame;
    ASSERT_EQ(ReadFrame(context, &frame), 0);
    EXPECT_EQ(Difference(expected[2], frame), "");
    context.Close();
    // Loaded whole, it is the size of the screen.
    cSurfaceObject surface;
    ASSERT_EQ(env.Load(MakeGif(plan), &surface), 1);
    EXPECT_EQ(surface.GetWidth(), 37);
    EXPECT_EQ(surface.GetHeight(), 5);
}

TEST(Animation, SeekingBackDecodesFromTheStart) {
    const GifPlan plan = Animation();
    const std::vector<TestImage> expected = ComposeGif(plan);
    PluginEnv env;
    CImageFilter context(&env.manager);
    ASSERT_EQ(env.Open(&context, MakeGif(plan)), 0);
    const int w = plan.width, h = plan.height;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    ASSERT_EQ(context.SetReadFormat(w, h, 32, nullptr), 0);
    ASSERT_EQ(context.SeekFrame(pixels.data(), w * 4, 4), 0);
    EXPECT_EQ(context.GetCurrentFrame(), 4);
    ASSERT_EQ(context.SeekFrame(pixels.data(), w * 4, 1), 0);
    EXPECT_EQ(context.GetCurrentFrame(), 1);
    TestImage frame;
    ASSERT_EQ(ReadFrame(context, &frame), 0);
    EXPECT_EQ(Difference(expected[2], frame), "");
    context.RewindFrames();
    ASSERT_EQ(ReadFrame(context, &frame), 0);
    EXPECT_EQ(Difference(expected[0], frame), "");
    context.Close();
}

TEST(Animation, FramesWithoutATrailerAndAfterDamageAreLeftOut) {
    GifPlan plan = Animation();
    plan.trailer = false;
    Bytes file = MakeGif(plan);
    PluginEnv env;
    {
        CImageFilter context(&env.manager);
        ASSERT_EQ(env.Open(&context, file), 0);
        EXPECT_EQ(context.GetFrameCount(), 5);
        context.Close();
    }
    // Cut inside the last frame's image data: the four before it remain.
    file.resize(file.size() - 20);
    CImageFilter context(&env.manager);
    ASSERT_EQ(env.Open(&context, file), 0);
    EXPECT_EQ(context.GetFrameCount(), 4);
    const std::vector<TestImage> expected = ComposeGif(plan);
    TestImage frame;
    for (int n = 0; n < 4; ++n) ASSERT_EQ(ReadFrame(context, &frame), 0);
    EXPECT_EQ(Difference(expected[3], frame), "");
    EXPECT_NE(ReadFrame(context, &frame), 0);
    context.Close();
}

}  // namespace
