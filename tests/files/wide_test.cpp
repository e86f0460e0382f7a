// The conversion code page, the one value of the wide-character layer that both builds hold.
#include <gtest/gtest.h>

#include "orvane/wide.h"

namespace {

// ctest runs each case in a process of its own, so this one sees the load-time value.
TEST(WideLayer, ConversionCodePageStartsAtTheSystemOneAndReturnsThePrevious) {
    EXPECT_EQ(GetAnsiCodePage(), 0);
    EXPECT_EQ(SetAnsiCodePage(1253), 0);
    EXPECT_EQ(GetAnsiCodePage(), 1253);
    EXPECT_EQ(SetAnsiCodePage(65001), 1253);
    EXPECT_EQ(SetAnsiCodePage(0), 65001);
    EXPECT_EQ(GetAnsiCodePage(), 0);
}

}  // namespace
