/*
 * Checks that runHandler catches a failure from fail() or a thrown exception, returns false, keeps
 * the steps done before it, counts the error and records it as "name: message", and that later
 * handlers still run.
 */
#include <gtest/gtest.h>

#include "platform/HandlerGuard.h"

TEST(HandlerGuard, AnErrorStopsTheHandlerAndKeepsWhatWasDone)
{
    int steps = 0;
    const int before = platform::discardedErrorCount();
    const bool completed = platform::runHandler("test", [&] {
        ++steps;
        platform::fail("broken file");
        ++steps;
    });
    EXPECT_FALSE(completed);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(platform::discardedErrorCount(), before + 1);
    EXPECT_EQ(platform::lastDiscardedError(), "test: broken file");
}

TEST(HandlerGuard, TheProgramRunsOnAfterAnError)
{
    platform::runHandler("first", [] { throw std::runtime_error("disk gone"); });
    EXPECT_EQ(platform::lastDiscardedError(), "first: disk gone");
    EXPECT_TRUE(platform::runHandler("after", [] {}));
}
