// The exported container entries on an application that has no tables yet.
#include <gtest/gtest.h>
#include <string.h>

#include "orvane.h"

TEST(BankExports, MissingTablesAnswerEmpty) {
    AppContext app;
    memset(&app, 0, sizeof(app));
    for (int t = -1; t <= 6; ++t) {
        EXPECT_EQ(BankGetCount(&app, t), 0);
        EXPECT_EQ(BankGetItem(&app, t, 1), nullptr);
        EXPECT_EQ(BankLockTable(&app, t), 0);
        EXPECT_EQ(BankUnlockTable(&app, t), 0);
        EXPECT_EQ(BankFreeTable(&app, t), 0);
    }
    EXPECT_EQ(BankGetCount(nullptr, 0), 0);
    EXPECT_EQ(BankFreeTable(nullptr, 0), 0);
}
