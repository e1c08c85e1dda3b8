// The failed log-ins in a row: the wait they cost, kept in the data folder across restarts.

#include "config/LoginAttempts.h"

#include "../../support/TempContext.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace wh;
using wh::test::TempContext;

TEST(LoginAttempts, ThreeAreFreeThenTheWaitDoublesUpToThirtySeconds) {
    const int expected[] = {0, 0, 0, 1, 2, 4, 8, 16, 30, 30, 30};
    for (int failures = 0; failures < static_cast<int>(std::size(expected)); ++failures)
        EXPECT_EQ(LoginAttempts::delaySeconds(failures), expected[failures]) << failures;
    EXPECT_EQ(LoginAttempts::delaySeconds(1000000), 30);
}

TEST(LoginAttempts, TheCountSurvivesARestartAndTheClockEndsTheWait) {
    TempContext t;
    {
        LoginAttempts attempts(t.ctx);
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(attempts.recordFailure());
        EXPECT_EQ(attempts.delay().secondsLeft(t.clock), 0);
        ASSERT_TRUE(attempts.recordFailure());
        EXPECT_EQ(attempts.delay().secondsLeft(t.clock), 1);
        ASSERT_TRUE(attempts.recordFailure());
    }
    // Kept from the programs' account as every data file is.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(t.dir.filePath(LoginAttempts::kFileName)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600U);
    // A new shell reads the same file.
    const LoginAttempts restarted(t.ctx);
    EXPECT_EQ(restarted.failures(), 4);
    EXPECT_EQ(restarted.delay().secondsLeft(t.clock), 2);
    t.clock.time = t.clock.time.addMSecs(1500);
    EXPECT_EQ(restarted.delay().secondsLeft(t.clock), 1);
    t.clock.time = t.clock.time.addMSecs(500);
    EXPECT_EQ(restarted.delay().secondsLeft(t.clock), 0);
    // A clock set back never makes the wait longer than its length.
    t.clock.time = t.clock.time.addDays(-1);
    EXPECT_EQ(restarted.delay().secondsLeft(t.clock), 2);
}

TEST(LoginAttempts, ASuccessStartsTheCountAgain) {
    TempContext t;
    LoginAttempts attempts(t.ctx);
    for (int i = 0; i < 8; ++i)
        attempts.recordFailure();
    EXPECT_EQ(attempts.delay().secondsLeft(t.clock), 30);
    ASSERT_TRUE(attempts.recordSuccess());
    EXPECT_EQ(LoginAttempts(t.ctx).failures(), 0);
    EXPECT_EQ(LoginAttempts(t.ctx).delay().secondsLeft(t.clock), 0);
}

TEST(LoginAttempts, ADamagedOrMissingFileCountsNoFailures) {
    TempContext t;
    const QString name = LoginAttempts::kFileName;
    for (const QByteArray& bytes :
         {QByteArray("Failures=9\n"), QByteArray("Failures=x\nLast=1\n"), QByteArray("Failures=-4\nLast=1\n"),
          QByteArray("\x00\xff garbage", 10), QByteArray(400, 'F')}) {
        t.write(name, bytes);
        EXPECT_EQ(LoginAttempts(t.ctx).failures(), 0) << bytes.toStdString();
        EXPECT_EQ(LoginAttempts(t.ctx).delay().secondsLeft(t.clock), 0);
        // Counting goes on from nothing and writes a sound file again.
        ASSERT_TRUE(LoginAttempts(t.ctx).recordFailure());
        EXPECT_EQ(LoginAttempts(t.ctx).failures(), 1);
    }
    QFile::remove(t.path(name));
    EXPECT_EQ(LoginAttempts(t.ctx).failures(), 0);
}
