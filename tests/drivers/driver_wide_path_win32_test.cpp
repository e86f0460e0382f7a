// The drivers are loaded through the wide-character layer: the other scenarios run on its ANSI
// path (no InitWideApi), this one on its UTF-16 path.
#include <gtest/gtest.h>

#include "driver_scenario.h"
#include "orvane/wide.h"

namespace {

using namespace scenario;

TEST(DriverOnTheUtf16Path, BothDriversLoadOnceTheWideCallsAreOn) {
    RequireDriverFiles(true, true);
    ASSERT_EQ(InitWideApi(), 1);
    EXPECT_FALSE(DriverLoaded(kDriver8));
    EXPECT_FALSE(DriverLoaded(kDriver9));
    for (int code : {5, 6}) {
        Lookup l = Find(32, 4, code);
        EXPECT_EQ(l.result, 1) << "driver code " << code;
        ASSERT_NE(l.prototype, nullptr);
        EXPECT_EQ(l.prototype->GetDriverCode(), code);
    }
    EXPECT_TRUE(DriverLoaded(kDriver8));
    EXPECT_TRUE(DriverLoaded(kDriver9));
    EXPECT_EQ(DriverCount(kDriver8, "loads"), 1);
    EXPECT_EQ(DriverCount(kDriver9, "loads"), 1);
}

}  // namespace
