#include "tests/support/Wait.h"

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

bool WaitUntilStepped(const std::function<bool()>& condition, const std::function<void()>& step,
                      std::chrono::milliseconds own)
{
    const std::chrono::steady_clock::duration bound = WaitBound(own);
    std::chrono::steady_clock::duration stepped {};
    while (!condition()) {
        if (stepped >= bound)
            return false;
        const auto start = std::chrono::steady_clock::now();
        step();
        stepped += std::chrono::steady_clock::now() - start;
    }
    return true;
}
