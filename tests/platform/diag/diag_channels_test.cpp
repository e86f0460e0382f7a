// The channels ORVANE_DEBUG names speak, the others stay silent. The program runs with "all",
// then once more with "blit" and once with "none" (tests/platform/CMakeLists.txt), and this
// test expects what the setting it runs with names.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "diag_capture.h"
#include "orvane.h"

namespace {

using diag_test::Capture;
using diag_test::Joined;

bool Names(const std::string& setting, const char* channel) {
    return setting == "all" || setting.find(channel) != std::string::npos;
}

TEST(DiagChannels, SpeakOnlyWhenNamed) {
    const std::string setting = diag_test::Setting();
    ASSERT_FALSE(setting.empty()) << "the test program runs with ORVANE_DEBUG set";
    cSurfaceObject* prototype = nullptr;
    cSurfaceObject::GetSurfacePrototype(&prototype, 32, 0, 0);
    cSurfaceObject surface;
    ASSERT_NE(surface.Create(4, 4, prototype), nullptr);

    Capture capture;
    // One refusal on each of two channels; the results are the same whatever is said.
    EXPECT_EQ(surface.Blit(nullptr, 0, 0, 0, 0, 4, 4, BLIT_OPAQUE, 0, 0, 0), 0);
    EXPECT_EQ(AddImage(nullptr, 4, 4, 0, 0, 0, 0, 0, 0, nullptr, nullptr), 0);
    std::vector<std::string> expected;
    if (Names(setting, "blit")) expected.push_back("orvane[blit]: Blit: destination is null");
    if (Names(setting, "banks")) expected.push_back("orvane[banks]: AddImage: application is null");
    EXPECT_EQ(capture.Lines(), expected) << "ORVANE_DEBUG=" << setting << ", said:\n" << Joined(capture.Lines());
}

}  // namespace
