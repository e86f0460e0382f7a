// How large a stored image shows scaled and turned, and where its hot spot and action point land.
#include "banks/image_fixture.h"

namespace {

using namespace imagetest;

// Each test starts from one stored image, 10 x 7 at format 7 with hot spot (3, 2) and action point
// (9, 1). `plain` is the GetImageInfo record of that image, against which the fields that no
// transformation changes are checked.
class TransformedImageInfo : public AppFixture {
protected:
    void SetUp() override {
        // Must come first: it clears `app`, which would wipe the format set by UseFormat.
        AppFixture::SetUp();
        UseFormat(7);
        handle = AddImage(&app, 10, 7, 3, 2, 9, 1, kKeyColour, 0, nullptr, nullptr);
        ASSERT_NE(handle, 0);
        // A second reference, so the count of 2 expected later cannot be mistaken for the 1 of a
        // fresh image.
        ASSERT_EQ(AddRefImage(&app, handle), 2);
        ASSERT_EQ(GetImageInfo(&app, handle, &plain), 1);
    }
    ImageInfo Transformed(float angle, float sx, float sy) {
        ImageInfo info;
        // Filled with 0xCD so that a field the call leaves unwritten does not pass as zero.
        memset(&info, 0xCD, sizeof info);
        EXPECT_EQ(GetTransformedImageInfo(&app, handle, angle, sx, sy, &info), 1);
        return info;
    }
    // What does not depend on the transformation.
    void ExpectUntransformedFields(const ImageInfo& info) {
        EXPECT_EQ(info.checksum, 0u);
        EXPECT_EQ(info.dataSize, 0);
        EXPECT_EQ(info.references, 2);
        EXPECT_EQ(info.formatCode, 7);
        EXPECT_EQ(info.flags, plain.flags);
        EXPECT_EQ(info.reserved[0], 0);
        EXPECT_EQ(info.reserved[1], 0);
        EXPECT_EQ(info.transparentColour, plain.transparentColour);
    }
    int handle = 0;
    ImageInfo plain;
};

TEST_F(TransformedImageInfo, UntransformedIsThePlainDescriptionWithoutChecksumAndData) {
    const ImageInfo info = Transformed(0.0f, 1.0f, 1.0f);
    ExpectUntransformedFields(info);
    // Both are not zero in the plain record, so the zeros in the transformed one are really
    // cleared and not copied.
    ASSERT_NE(plain.checksum, 0u);
    ASSERT_NE(plain.dataSize, 0);
    EXPECT_EQ(memcmp(&info.width, &plain.width, sizeof info - offsetof(ImageInfo, width)), 0);
}

TEST_F(TransformedImageInfo, ScalesTruncate) {
    struct Case {
        float sx, sy;
        int width, height, hx, hy, ax, ay;
    } cases[] = {
        {1.5f, 0.5f, 15, 3, 4, 1, 13, 0},  // 4.5, 3.5, 13.5 and 0.5 truncate
        {1.0f, 2.25f, 10, 15, 3, 4, 9, 2},
        {0.3f, 1.0f, 3, 7, 0, 2, 2, 1},
    };
    // The third case tells truncation from rounding: 3 * 0.3 = 0.9 gives 0 and 9 * 0.3 = 2.7 gives
    // 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << " x " << c.sy);
        const ImageInfo info = Transformed(0.0f, c.sx, c.sy);
        ExpectUntransformedFields(info);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_EQ(info.hotSpotX, c.hx);
        EXPECT_EQ(info.hotSpotY, c.hy);
        EXPECT_EQ(info.actionX, c.ax);
        EXPECT_EQ(info.actionY, c.ay);
    }
}

TEST_F(TransformedImageInfo, TurnsMoveTheHotSpotAndActionPointAsRotateRectDoes) {
    struct Case {
        float angle, sx, sy;
    } cases[] = {{90.0f, 1.0f, 1.0f}, {-90.0f, 1.0f, 1.0f}, {30.0f, 2.0f, 1.0f}, {200.5f, 0.5f, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " degrees at " << c.sx << " x " << c.sy);
        const ImageInfo info = Transformed(c.angle, c.sx, c.sy);
        ExpectUntransformedFields(info);
        // Scaled first, by truncation, then turned.
        RECT box = {0, 0, static_cast<LONG>(10 * c.sx), static_cast<LONG>(7 * c.sy)};
        // At scales 0.5 and 1.5 the box is 5 x 10 (10.5 cut), the hot spot (1, 3) and the action
        // point (4, 1), all before the turn.
        POINT hot = {static_cast<LONG>(3 * c.sx), static_cast<LONG>(2 * c.sy)};
        POINT action = {static_cast<LONG>(9 * c.sx), static_cast<LONG>(1 * c.sy)};
        // Turns the box and both points in place. Its right and bottom serve as the size below,
        // which fits a box that starts at (0, 0).
        ASSERT_EQ(RotateRect(&box, &hot, &action, c.angle), &box);
        EXPECT_EQ(info.width, box.right);
        EXPECT_EQ(info.height, box.bottom);
        EXPECT_EQ(info.hotSpotX, hot.x);
        EXPECT_EQ(info.hotSpotY, hot.y);
        EXPECT_EQ(info.actionX, action.x);
        EXPECT_EQ(info.actionY, action.y);
    }
    // A quarter turn swaps the sides: the hot spot 3 from the left and 2 from the top of 10 x 7
    // lies, turned counter-clockwise, 2 from the left and 10 - 3 = 7 from the top of 7 x 10.
    const ImageInfo quarter = Transformed(90.0f, 1.0f, 1.0f);
    // The loop only checks two library functions against each other; these fixed numbers also
    // catch an error that both share.
    EXPECT_EQ(quarter.width, 7);
    EXPECT_EQ(quarter.height, 10);
    EXPECT_EQ(quarter.hotSpotX, 2);
    EXPECT_EQ(quarter.hotSpotY, 7);
}

TEST_F(TransformedImageInfo, MissingImageOrRecord) {
    ImageInfo info;
    EXPECT_EQ(GetTransformedImageInfo(&app, handle + 1, 0.0f, 1.0f, 1.0f, &info), 0);
    EXPECT_EQ(GetTransformedImageInfo(&app, 0, 45.0f, 1.0f, 1.0f, &info), 0);
    EXPECT_EQ(GetTransformedImageInfo(nullptr, handle, 0.0f, 1.0f, 1.0f, &info), 0);
    EXPECT_EQ(GetTransformedImageInfo(&app, handle, 0.0f, 1.0f, 1.0f, nullptr), 0);
}

}  // namespace
