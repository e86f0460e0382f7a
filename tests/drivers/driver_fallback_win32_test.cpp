// Drivers that are missing or unusable: the prototype lookup falls back to the library's own
// bitmap prototypes, a failed driver is not tried again until the drivers are unloaded, and a
// driver that is loaded again does not pile up module references.
#include "driver_scenario.h"

namespace {

using namespace scenario;

// Scenario folder without any driver library.
class DriverMissing : public ::testing::Test {
protected:
    void SetUp() override { RequireDriverFiles(false, false); }
};

TEST_F(DriverMissing, EveryRequestFallsBackToTheBitmapPrototypes) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first requests" : "after UnloadSurfaceDrivers");
        ExpectLookups({
            {32, 4, 6, Entry::DibContext, 32, 1},
            {20, 4, 6, Entry::DibContext, 24, 0},
            {32, 2, 6, Entry::DibContext, 32, 1},
            {16, 5, 6, Entry::DibSection, 16, 1},
            {15, 6, 6, Entry::DibSection, 15, 1},
            {8, 7, 6, Entry::DibSection, 8, 1},
            {24, 1, 6, Entry::DibSection, 24, 1},
            {32, 4, 5, Entry::DibContext, 32, 1},
            {12, 7, 5, Entry::DibSection, 15, 0},
            // Without a driver code no driver is asked for.
            {32, 4, 0, Entry::DibSection, 32, 1},
            {24, 2, 0, Entry::DibContext, 24, 1},
            {32, 4, 3, Entry::DibSection, 32, 1},
        });
        EXPECT_FALSE(DriverLoaded(kDriver8));
        EXPECT_FALSE(DriverLoaded(kDriver9));
        cSurfaceObject::UnloadSurfaceDrivers();
    }
}

// ortkd3d8.dll whose SEInitialize returns 0.
class DriverInitialisationFails : public ::testing::Test {
protected:
    void SetUp() override { RequireDriverFiles(true, false); }
};

TEST_F(DriverInitialisationFails, FallsBackIsUnloadedAndNotRetriedUntilUnload) {
    ExpectLookups({{32, 4, 6, Entry::DibContext, 32, 1}});
    EXPECT_FALSE(DriverLoaded(kDriver8)) << "a driver that failed to start is unloaded";
    EXPECT_EQ(DriverCount(kDriver8, "inits"), 1);

    ExpectLookups({{32, 4, 6, Entry::DibContext, 32, 1}, {16, 5, 6, Entry::DibSection, 16, 1}});
    EXPECT_EQ(DriverCount(kDriver8, "loads"), 1) << "marked failed: not loaded again";
    EXPECT_EQ(DriverCount(kDriver8, "inits"), 1);

    // Unloading clears the mark, so the next request tries once more.
    cSurfaceObject::UnloadSurfaceDrivers();
    ExpectLookups({{24, 4, 6, Entry::DibContext, 24, 1}, {24, 4, 6, Entry::DibContext, 24, 1}});
    EXPECT_EQ(DriverCount(kDriver8, "loads"), 2);
    EXPECT_EQ(DriverCount(kDriver8, "inits"), 2);
}

// ortkd3d9.dll without the "SEFree" export.
class DriverMissingAnExport : public ::testing::Test {
protected:
    void SetUp() override { RequireDriverFiles(false, true); }
};

TEST_F(DriverMissingAnExport, IsRefusedBeforeItStartsAndNotRetried) {
    ExpectLookups({
        {32, 4, 5, Entry::DibContext, 32, 1},
        {32, 5, 5, Entry::DibSection, 32, 1},
        {8, 2, 5, Entry::DibContext, 8, 1},
    });
    EXPECT_FALSE(DriverLoaded(kDriver9));
    EXPECT_EQ(DriverCount(kDriver9, "loads"), 1);
    EXPECT_EQ(DriverCount(kDriver9, "inits"), 0) << "SEInitialize is not called when an export is missing";
}

// ortkd3d9.dll that serves kinds 4, 5 and 7 but no kind 6.
class DriverWithoutKind6 : public ::testing::Test {
protected:
    void SetUp() override { RequireDriverFiles(false, true); }
};

TEST_F(DriverWithoutKind6, AKindNotServedGivesTheDibSectionPrototype) {
    ExpectLookups({
        {32, 4, 5, Entry::Driver, 32, 1},
        {32, 5, 5, Entry::Driver, 32, 1},
        {32, 6, 5, Entry::DibSection, 32, 1},
        {24, 6, 5, Entry::DibSection, 24, 1},
        {32, 7, 5, Entry::Driver, 32, 1},
        // A loaded driver serves only kinds 4-7; types 1 and 2 get the DIB section.
        {32, 1, 5, Entry::DibSection, 32, 1},
        {32, 2, 5, Entry::DibSection, 32, 1},
    });
    EXPECT_TRUE(DriverLoaded(kDriver9));
    EXPECT_EQ(DriverCount(kDriver9, "inits"), 1);
    EXPECT_EQ(DriverLiveObjects(kDriver9), 3) << "one prototype per kind served";
}

// ortkd3d8.dll whose prototypes report depth 0.
class DriverWithDepthZero : public ::testing::Test {
protected:
    void SetUp() override { RequireDriverFiles(true, false); }
};

TEST_F(DriverWithDepthZero, FallsBackWithResultZero) {
    ExpectLookups({
        {32, 4, 6, Entry::DibContext, 32, 0},
        {16, 4, 6, Entry::DibContext, 16, 0},
        {32, 5, 6, Entry::DibSection, 32, 0},
        {24, 7, 6, Entry::DibSection, 24, 0},
        // The DIB section chosen for type 2 has a depth of its own.
        {32, 2, 6, Entry::DibSection, 32, 1},
    });
    EXPECT_TRUE(DriverLoaded(kDriver8)) << "the driver itself loaded; only its prototypes are unusable";
    EXPECT_EQ(DriverCount(kDriver8, "inits"), 1);
}

// ortkd3d8.dll that serves kinds 5-7 but no kind 4: loaded again on every request.
class DriverWithoutKind4 : public ::testing::Test {
protected:
    void SetUp() override { RequireDriverFiles(true, false); }
};

TEST_F(DriverWithoutKind4, IsStartedAgainPerRequestWithoutPilingUpReferences) {
    ExpectLookups({{32, 4, 6, Entry::DibContext, 32, 1}, {32, 5, 6, Entry::DibSection, 32, 1}});
    ExpectLookups({{32, 6, 6, Entry::DibSection, 32, 1}});
    EXPECT_EQ(DriverCount(kDriver8, "inits"), 3);
    EXPECT_EQ(DriverCount(kDriver8, "loads"), 1) << "the module stays loaded between attempts";
    // Each attempt replaced the previous prototypes, which went through the driver's own destructor.
    EXPECT_EQ(DriverLiveObjects(kDriver8), 3);
    // One reference is left however often it was loaded, so unloading really frees the module.
    cSurfaceObject::UnloadSurfaceDrivers();
    EXPECT_FALSE(DriverLoaded(kDriver8));
}

}  // namespace
