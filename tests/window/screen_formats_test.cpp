// The built-in list of screen formats, in both builds.
#include <gtest/gtest.h>

#include <string.h>

#include "orvane.h"

namespace {

// Calls EnumScreenFormats with room for 10, 4, 2 and 1 entries and compares the result byte for
// byte with the expected table. A null buffer, or a room of zero or less, must give a count of 0.
TEST(ScreenFormats, FourBuiltInEntriesTheLastRepeatingTheFirst) {
    const ScreenFormat want[4] = {{8, 8, 3, {0, 0, 0, 0, 0}},
                                  {16, 15, 6, {0, 0, 0, 0, 0}},
                                  {24, 24, 4, {0, 0, 0, 0, 0}},
                                  {8, 8, 3, {0, 0, 0, 0, 0}}};
    for (int room : {10, 4, 2, 1}) {
        SCOPED_TRACE(room);
        ScreenFormat got[10];
        // The fill makes an unwritten entry recognisable: its bitsPerPixel still reads 0x5A5A5A5A
        // after the call.
        memset(got, 0x5A, sizeof got);
        const int count = EnumScreenFormats(got, room, 0);
        ASSERT_EQ(count, room < 4 ? room : 4);
        EXPECT_EQ(memcmp(got, want, sizeof(ScreenFormat) * count), 0);
        if (count < 10) {
            EXPECT_EQ(got[count].bitsPerPixel, 0x5A5A5A5A) << "nothing written past the count";
        }
    }
    ScreenFormat one;
    EXPECT_EQ(EnumScreenFormats(nullptr, 4, 0), 0);
    EXPECT_EQ(EnumScreenFormats(&one, 0, 0), 0);
    EXPECT_EQ(EnumScreenFormats(&one, -1, 0), 0);
}

}  // namespace
