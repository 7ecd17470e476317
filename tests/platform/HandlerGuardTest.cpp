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

TEST(HandlerGuard, AnErrorInANestedHandlerStopsTheOuterOneToo)
{
    int outerSteps = 0;
    const bool completed = platform::runHandler("outer", [&] {
        platform::runHandler("inner", [] { platform::fail("inner failed"); });
        ++outerSteps;
    });
    EXPECT_FALSE(completed);
    EXPECT_EQ(outerSteps, 0);
    EXPECT_EQ(platform::lastDiscardedError(), "outer: inner failed");
    EXPECT_TRUE(platform::runHandler("after", [] {})); // the program runs on
}
