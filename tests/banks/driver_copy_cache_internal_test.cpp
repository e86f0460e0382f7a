// The driver-copy table: storing, use stamps, the keep flag and the idle eviction rule.
#include <gtest/gtest.h>
#include <string.h>

#include "orvane/surface.h"
#include "banks/bank.h"
#include "banks/driver_copy_cache.h"

namespace {

// Counts releases, as a driver surface would free itself on Release.
class CountingSurface : public cSurfaceImplementation {
public:
    explicit CountingSurface(int* releases) : releases_(releases) {}
    cSurfaceImplementation* CreateSimilar(int, int) override { return nullptr; }
    void Release() override { ++*releases_; }

private:
    int* releases_;
};

class DriverCopies : public ::testing::Test {
protected:
    void SetUp() override {
        memset(&app, 0, sizeof(app));
        orv::ResetDriverCopyEviction();
    }
    void TearDown() override { BankFreeTable(&app, BANK_TABLE_IMAGES); }
    AppContext app;
    int releases = 0;
    CountingSurface a{&releases}, b{&releases}, c{&releases};
};

TEST_F(DriverCopies, IdleCopiesAreReleasedAtMostOncePerSecond) {
    orv::StoreDriverCopy(&app, 1, &a, 0, 0);
    orv::StoreDriverCopy(&app, 2, &b, DRIVER_COPY_KEEP, 0);
    orv::StoreDriverCopy(&app, 3, &c, 0, 0);
    EXPECT_EQ(orv::UseDriverCopy(&app, 3, 5000)->lastUse, 5000u);
    EXPECT_EQ(orv::UseDriverCopy(&app, 2, 5000)->lastUse, 0u);  // kept copies keep their stamp

    EXPECT_EQ(orv::EvictDriverCopies(&app, 10000), 0);  // exactly the idle limit is not past it
    EXPECT_EQ(orv::EvictDriverCopies(&app, 10500), 0);  // within a second of the last pass
    EXPECT_EQ(orv::EvictDriverCopies(&app, 11000), 1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(orv::UseDriverCopy(&app, 1, 11000), nullptr);
    EXPECT_NE(orv::UseDriverCopy(&app, 2, 11000), nullptr);
    EXPECT_EQ(orv::EvictDriverCopies(&app, 16000), 1);  // the copy used at 5000
    EXPECT_EQ(releases, 2);
}

TEST_F(DriverCopies, ReplacingAndFreeingReleaseTheSurface) {
    orv::StoreDriverCopy(&app, 4, &a, 0, 0);
    orv::StoreDriverCopy(&app, 4, &b, 0, 0);
    EXPECT_EQ(releases, 1);
    orv::ReleaseDriverCopy(&app, 4);
    EXPECT_EQ(releases, 2);
    EXPECT_EQ(orv::UseDriverCopy(&app, 4, 0), nullptr);
    orv::StoreDriverCopy(&app, 2, &c, 0, 0);
    BankFreeTable(&app, BANK_TABLE_IMAGES);  // the image table takes its copies with it
    EXPECT_EQ(releases, 3);
}

}  // namespace
