/*
 * Keeps one process-wide hook, its interval and the time of its last run. ProcessPendingMessages
 * runs the hook only when the interval has passed since then. Setting a hook clears has_run, so
 * the first call afterwards runs it at once.
 */
#include "platform/MessagePump.h"

#include <chrono>
#include <utility>

namespace {

constexpr auto default_interval = std::chrono::milliseconds(20);

struct Pump {
    std::function<void()> hook;
    std::chrono::milliseconds interval = default_interval;
    std::chrono::steady_clock::time_point last_run {};
    bool has_run = false;
};

Pump& ThePump()
{
    static Pump pump;
    return pump;
}

} // namespace

std::function<void()> SetMessagePumpHook(std::function<void()> hook)
{
    Pump& pump = ThePump();
    std::swap(pump.hook, hook);
    pump.has_run = false;
    return hook;
}

std::chrono::milliseconds SetMessagePumpInterval(std::chrono::milliseconds interval)
{
    return std::exchange(ThePump().interval, interval);
}

void ProcessPendingMessages()
{
    Pump& pump = ThePump();
    if (!pump.hook)
        return;
    const auto now = std::chrono::steady_clock::now();
    // With interval 0 the difference is never below it, so every call runs the hook.
    if (pump.has_run && now - pump.last_run < pump.interval)
        return;
    pump.has_run = true;
    pump.last_run = now;
    // The hook may run drawing code that draws again; it sees the time set.
    pump.hook();
}
