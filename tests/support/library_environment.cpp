// Library initialisation for the test programs. Under Windows the DLL's entry routine has
// initialised the loading thread already; the host build has no entry routine, so the tests
// do what it would.
#include <gtest/gtest.h>

#include "orvane/surface.h"

namespace {

class LibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override { cSurfaceObject::InitLibrary(); }
    void TearDown() override { cSurfaceObject::ExitLibrary(); }
};

#if !defined(_WIN32)
const auto* const registered = ::testing::AddGlobalTestEnvironment(new LibraryEnvironment);
#endif

}  // namespace
