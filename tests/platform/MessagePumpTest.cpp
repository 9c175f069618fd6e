#include "platform/MessagePump.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

class MessagePumpTest : public testing::Test {
protected:
    void TearDown() override { SetMessagePumpHook({}); }
};

// Pumps until `span` has passed: long enough for a hook that is still set
// to run again.
void PumpFor(Clock::duration span)
{
    const Clock::time_point end = Clock::now() + span;
    ASSERT_TRUE(WaitUntil([end] {
        ProcessPendingMessages();
        return Clock::now() >= end;
    }));
}

} // namespace

TEST_F(MessagePumpTest, RunsTheHookAtMostOnceEvery20Milliseconds)
{
    int runs = 0;
    SetMessagePumpHook([&runs] { ++runs; });
    Clock::time_point run_call_start = Clock::now();
    ProcessPendingMessages();
    EXPECT_EQ(runs, 1);

    // The pump reads its clock within the call that runs the hook, so two
    // runs are at least 20 ms apart only if the start of the first one's
    // call and the end of the second one's are; a busy machine only puts
    // them farther apart. The wait pumps every few milliseconds, far more
    // often than the hook may run.
    std::vector<Clock::duration> spans;
    ASSERT_TRUE(WaitUntil([&] {
        const int before = runs;
        const Clock::time_point call_start = Clock::now();
        ProcessPendingMessages();
        if (runs != before) {
            spans.push_back(Clock::now() - run_call_start);
            run_call_start = call_start;
        }
        return runs == 4;
    }));
    for (const Clock::duration span : spans)
        EXPECT_GE(span, 20ms);
}

TEST_F(MessagePumpTest, ANewHookRunsAtOnceAndAnEmptyOneTurnsThePumpOff)
{
    int first = 0;
    int second = 0;
    SetMessagePumpHook([&first] { ++first; });
    ProcessPendingMessages();
    SetMessagePumpHook([&second] { ++second; });
    ProcessPendingMessages();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    SetMessagePumpHook({});
    PumpFor(25ms);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(MessagePumpTest, AHookThatPumpsAgainDoesNotRunItself)
{
    int runs = 0;
    SetMessagePumpHook([&runs] {
        ++runs;
        ProcessPendingMessages();
    });
    ProcessPendingMessages();
    EXPECT_EQ(runs, 1);
}

// A hook set for a while: it runs at once, and the one before is set again
// after it, running at once too.
TEST_F(MessagePumpTest, AScopedHookPutsBackTheOneBefore)
{
    int outer = 0;
    int inner = 0;
    SetMessagePumpHook([&outer] { ++outer; });
    {
        const TScopedMessagePump pump([&inner] { ++inner; });
        ProcessPendingMessages();
    }
    ProcessPendingMessages();
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 1);
}
