#include "tests/support/Wait.h"

#include <algorithm>
#include <thread>

std::chrono::milliseconds WaitBound(std::chrono::milliseconds own)
{
    return own * TestTimeFactor();
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds own,
               std::chrono::milliseconds poll_step, TLookPace pace)
{
    const auto deadline = std::chrono::steady_clock::now() + WaitBound(own);
    for (;;) {
        const auto look = std::chrono::steady_clock::now();
        if (condition())
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return condition();
        std::chrono::nanoseconds pause = poll_step;
        if (pace == TLookPace::HalfTheTimeAtMost)
            pause = std::max(pause, std::chrono::duration_cast<std::chrono::nanoseconds>(now - look));
        std::this_thread::sleep_for(pause);
    }
}
