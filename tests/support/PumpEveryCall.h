#pragma once

// For as long as it lives, every call of ProcessPendingMessages runs the
// message pump's hook, not one every 20 ms: a test follows a job step by
// step, whatever the machine's speed.

#include "platform/MessagePump.h"

#include <chrono>

class TPumpEveryCall {
public:
    TPumpEveryCall() : before_(SetMessagePumpInterval(std::chrono::milliseconds(0))) {}
    ~TPumpEveryCall() { SetMessagePumpInterval(before_); }
    TPumpEveryCall(const TPumpEveryCall&) = delete;
    TPumpEveryCall& operator=(const TPumpEveryCall&) = delete;

private:
    std::chrono::milliseconds before_;
};
