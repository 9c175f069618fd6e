#pragma once

// The "process pending messages" step that long drawings take between
// elements, so that a print job's abort button and progress display stay
// alive. The caller that owns the event loop sets the hook; drawing calls
// ProcessPendingMessages() as often as it likes, and the hook runs at most
// once every 20 ms.

#include <chrono>
#include <functional>
#include <utility>

// An empty hook turns the step off. Returns the hook that was set.
std::function<void()> SetMessagePumpHook(std::function<void()> hook);

// The least time between two runs of the hook: 20 ms, unless a test that
// follows a job step by step asks for every call to run it (0). Returns
// the interval before.
std::chrono::milliseconds SetMessagePumpInterval(std::chrono::milliseconds interval);

void ProcessPendingMessages();

// The hook set for as long as this lives; the one before is set again
// when it goes.
class TScopedMessagePump {
public:
    explicit TScopedMessagePump(std::function<void()> hook) : before_(SetMessagePumpHook(std::move(hook))) {}
    ~TScopedMessagePump() { SetMessagePumpHook(std::move(before_)); }
    TScopedMessagePump(const TScopedMessagePump&) = delete;
    TScopedMessagePump& operator=(const TScopedMessagePump&) = delete;

private:
    std::function<void()> before_;
};
