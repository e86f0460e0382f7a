// Scrolling the planes in every direction by every kind of amount, the model shifting with them.
#include "sprites/collision_plane_model.h"

namespace {

using namespace planetest;

class PlaneScroll : public PlaneWindow {
protected:
    void Scenery(int planes, std::mt19937& rng) {
        Make(planes);
        for (int which : {PLANES_OBSTACLE, PLANES_PLATFORM}) {
            Mask noise(model.Width(), model.Rows());
            noise.Fill(rng, 0.3);
            StampMaskIntoPlanes(&window, noise.header(), static_cast<int>(model.left), static_cast<int>(model.top),
                                which, which);
            model.Stamp(noise, static_cast<int>(model.left), static_cast<int>(model.top), which, which);
        }
    }
};

// Every pixel either moved by whole bytes and rows, or lies in a strip the caller restamps.
TEST_F(PlaneScroll, EveryDirectionAndAmountMovesLikeTheModel) {
    std::mt19937 rng(17);
    // 144 columns (18 bytes) by 70 rows; the last amounts pass the planes' size.
    const int amounts[] = {0, 1, 7, 8, 9, 17, 69, 70, 137, 144, 153, 100000};
    for (int planes : {PLANES_OBSTACLE, PLANES_BOTH}) {
        Scenery(planes, rng);
        for (int ax : amounts) {
            for (int ay : amounts) {
                for (int sign = 0; sign < 4; ++sign) {
                    const int dx = sign & 1 ? -ax : ax, dy = sign & 2 ? -ay : ay;
                    SCOPED_TRACE(testing::Message()
                                 << "planes " << planes << " dx " << dx << " dy " << dy << " origin " << model.originX);
                    Model before = model;
                    RECT h = {}, v = {};
                    int64_t columns = 0;
                    const bool moves = model.Scroll(dx, dy, &columns);
                    ASSERT_EQ(ScrollPlanes(&window, dx, dy, &h, &v), moves ? 1 : 0);
                    ExpectSame(window, model);
                    if (HasFatalFailure()) return;
                    if (!moves) continue;
                    // What moved lies dx columns and dy rows further in window coordinates.
                    const int W = model.Width(), R = model.Rows();
                    for (int j = 0; j < R; ++j)
                        for (int i = 0; i < W; ++i) {
                            const int64_t si = i + 8 * columns, sj = int64_t{j} - dy;
                            const bool moved = si >= 0 && si < W && sj >= 0 && sj < R;
                            if (moved) {
                                const int64_t xNew = i + model.left - model.originX;
                                const int64_t xOld = si + before.left - before.originX;
                                ASSERT_EQ(xNew - xOld, dx);
                                continue;
                            }
                            const int64_t X = i + model.left, Y = j + model.top;
                            const bool inH = X >= h.left && X <= h.right && Y >= h.top && Y <= h.bottom;
                            const bool inV = X >= v.left && X <= v.right && Y >= v.top && Y <= v.bottom;
                            ASSERT_TRUE(inH || inV)
                                << "pixel " << i << "," << j << " came into view outside both strips";
                        }
                    // Keep the scenery lively: refill it now and then.
                    if (rng() % 8 == 0) Scenery(planes, rng);
                }
            }
        }
    }
}

// The strips, worked by hand on the 144 x 70 planes (columns -16 .. 127, rows -5 .. 64).
TEST_F(PlaneScroll, StripsAndOriginAsWorkedByHand) {
    Make(PLANES_BOTH);
    RECT h, v;
    // From origin 0, dx = -3 only moves the origin to 3.
    EXPECT_EQ(ScrollPlanes(&window, -3, 0, &h, &v), 0);
    EXPECT_EQ(+window.planeOriginX, 3);
    // dx = 8 then gives one byte to the right; the origin stays 3.
    ASSERT_EQ(FillPlaneRect(&window, -16 - 3, 0, -9 - 3, 0, PLANES_OBSTACLE), 1);  // the first byte of row 5
    EXPECT_EQ(ScrollPlanes(&window, 8, 0, &h, &v), 1);
    EXPECT_EQ(+window.planeOriginX, 3);
    EXPECT_EQ(window.planeBuffer[5 * 18], 0xFF) << "the strip keeps its old contents";
    EXPECT_EQ(window.planeBuffer[5 * 18 + 1], 0xFF) << "the byte moved one place to the right";
    EXPECT_EQ(window.planeBuffer[5 * 18 + 2], 0);
    // c = -1: the strip reaches 8 * 2 + 15 columns from the left edge; dy = 0 leaves the whole planes.
    EXPECT_EQ(h.left, -16);
    EXPECT_EQ(h.right, -16 + 16 + 15);
    EXPECT_EQ(h.top, -5);
    EXPECT_EQ(h.bottom, 64);
    EXPECT_EQ(v.left, -16);
    EXPECT_EQ(v.right, 127);
    EXPECT_EQ(v.top, -5);
    EXPECT_EQ(v.bottom, 64);
    // Two bytes to the left and three rows up: the strips lie at the right and the bottom.
    EXPECT_EQ(ScrollPlanes(&window, -16, -3, &h, &v), 1);
    EXPECT_EQ(h.left, 127 - 16 - 7);
    EXPECT_EQ(h.right, 127);
    EXPECT_EQ(v.top, 64 - 3);
    EXPECT_EQ(v.bottom, 64);
    // Rows down: the strip is at the top.
    EXPECT_EQ(ScrollPlanes(&window, 0, 4, &h, nullptr), 1);
    EXPECT_EQ(h.right, -16 + 8 * 0 + 15) << "c = 0: (1 - 0) rounded down to even is 0";
    EXPECT_EQ(ScrollPlanes(&window, 0, 4, nullptr, &v), 1);
    EXPECT_EQ(v.top, -5);
    EXPECT_EQ(v.bottom, -5 - 1 + 4);
    // Both strips null: the origins are set and nothing moves.
    const std::vector<uint8_t> bytes(window.planeBuffer, window.planeBuffer + 2 * window.planeSize);
    EXPECT_EQ(ScrollPlanes(&window, 5, -2, nullptr, nullptr), 0);
    EXPECT_EQ(+window.planeOriginX, 5);
    EXPECT_EQ(+window.planeOriginY, -2);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), window.planeBuffer));
}

// Shifts of the whole planes or more move nothing and bring everything into view, even at the
// ends of the int range.
TEST_F(PlaneScroll, HugeShiftsMoveNothing) {
    std::mt19937 rng(2);
    Scenery(PLANES_BOTH, rng);
    const int shifts[][2] = {{INT32_MAX, 0},         {INT32_MIN, 0},         {0, INT32_MAX}, {0, INT32_MIN},
                             {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}, {144, 0},       {-152, 1}};
    for (const auto& s : shifts) {
        SCOPED_TRACE(testing::Message() << s[0] << "," << s[1]);
        const std::vector<uint8_t> bytes(window.planeBuffer, window.planeBuffer + 2 * window.planeSize);
        RECT h, v;
        EXPECT_EQ(ScrollPlanes(&window, s[0], s[1], &h, &v), 1);
        model.Scroll(s[0], s[1]);
        ExpectSame(window, model);
        const bool wide = s[0] >= 144 || s[0] <= -144 + 7, tall = s[1] >= 70 || s[1] <= -70;
        if (wide || tall) {
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), window.planeBuffer));
        }
        EXPECT_TRUE((h.left <= -16 && h.right >= 127) || (v.top <= -5 && v.bottom >= 64) || !(wide || tall))
            << "one strip covers the planes";
        EXPECT_GE(+window.planeOriginX, 0);
        EXPECT_LE(+window.planeOriginX, 7);
    }
}

}  // namespace
