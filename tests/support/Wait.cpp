/*
 * Scales waits by the time factor and offers a polling wait against a deadline and a stepped wait
 * bounded by steps and by a clock.
 */
#include "tests/support/Wait.h"

#include <algorithm>
#include <thread>

std::chrono::milliseconds WaitBound(std::chrono::milliseconds own)
{
    return own * TestTimeFactor();
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds own,
               std::chrono::milliseconds poll_step)
{
    const auto deadline = std::chrono::steady_clock::now() + WaitBound(own);
    for (;;) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        std::this_thread::sleep_for(poll_step);
    }
}

TSteppedWait WaitUntilStepped(const std::function<bool()>& condition, const std::function<void()>& step,
                              std::chrono::milliseconds step_time, std::chrono::milliseconds own,
                              std::chrono::milliseconds clock)
{
    // The scaled bound over the step time, floored at 1 ms against dividing by zero; own 2000 ms,
    // factor 3, step 20 ms gives 300 steps.
    const long long steps = WaitBound(own) / std::max(step_time, std::chrono::milliseconds(1));
    const auto deadline = std::chrono::steady_clock::now() + WaitBound(clock);
    for (long long stepped = 0; !condition(); ++stepped) {
        if (stepped >= steps)
            return TSteppedWait::StepsSpent;
        if (std::chrono::steady_clock::now() >= deadline)
            return TSteppedWait::ClockPassed;
        step();
    }
    return TSteppedWait::Held;
}
