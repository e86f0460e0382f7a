// Unloading the library unloads the display drivers it loaded. Runs only in a driver scenario
// folder that holds the stand-in driver as ortkd3d9.dll (win32.drivers.shutdown).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "library_by_ordinal.h"

namespace {

// The count lives in the process environment, so it outlasts each unload of the driver and adds up
// over the rounds; a variable not yet set reads as 0.
int DriverLoads() {
    char value[16] = "0";
    GetEnvironmentVariableA("StandIn.ortkd3d9.dll.loads", value, sizeof value);
    return std::atoi(value);
}

TEST(DriverAtShutdown, UnloadingTheLibraryUnloadsItsDrivers) {
    char path[MAX_PATH];
    // The call fills path and returns its length; the resize then keeps everything through the
    // last backslash, so C:\t\a.exe gives C:\t\.
    std::string folder(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    folder.resize(folder.find_last_of('\\') + 1);
    ASSERT_NE(GetFileAttributesA((folder + "ortkd3d9.dll").c_str()), INVALID_FILE_ATTRIBUTES)
        << folder << ": run through ctest (win32.drivers.shutdown)";

    LibraryByOrdinal orv;
    // The second round expects a count of 2, which shows the driver was loaded anew.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("load " + std::to_string(round));
        ASSERT_TRUE(orv.Load());
        EXPECT_EQ(GetModuleHandleA("ortkd3d9.dll"), nullptr) << "drivers load on the first request only";
        cSurfaceObject* prototype = nullptr;
        EXPECT_TRUE(orv.GetSurfacePrototype(&prototype, 32, 4, 5));
        ASSERT_NE(prototype, nullptr);
        EXPECT_EQ(prototype->implementation->GetType(), 9);
        EXPECT_NE(GetModuleHandleA("ortkd3d9.dll"), nullptr);
        EXPECT_EQ(DriverLoads(), round);
        orv.Free();
        // GetModuleHandleA takes no reference, so these checks cannot themselves keep a module
        // loaded.
        EXPECT_EQ(GetModuleHandleA("ortkd3d9.dll"), nullptr);
        EXPECT_EQ(GetModuleHandleA("Orvane.dll"), nullptr);
    }
}

}  // namespace
