#pragma once

// The one way a test waits: for a condition, never for a fixed time. A wait
// ends as soon as its condition holds; its bound is only how long a failing
// test takes to say so, the wait's own time multiplied by the time factor
// (TestTimeFactor), so that a machine busy with other work fails no test by
// being slow. A test that needs something to have happened waits for that
// thing; a pause that hopes it has happened has no place here
// (tests/layering/TestWaitsTest.cpp refuses one).

#include "tests/support/TimeFactor.h"

#include <chrono>
#include <functional>

// The own time of a wait that names none: far longer than anything the
// tests wait for takes on an idle machine.
inline constexpr std::chrono::milliseconds DefaultWaitTime { 10'000 };

// How often a wait looks at its condition unless it says otherwise. A
// condition that asks another process (the print scheduler, the X server
// for a window's picture) looks less often, so as not to load the machine
// that is to answer it.
inline constexpr std::chrono::milliseconds DefaultPollStep { 5 };

// How long a wait whose own time is `own` may take here.
std::chrono::milliseconds WaitBound(std::chrono::milliseconds own = DefaultWaitTime);

// Checks `condition` every `poll_step`, without running any event loop,
// until it holds (true) or the bound passes (false).
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds own = DefaultWaitTime,
               std::chrono::milliseconds poll_step = DefaultPollStep);

// How a stepped wait ended: its condition held, or one of its bounds
// passed first.
enum class TSteppedWait { Held, StepsSpent, ClockPassed };

// Checks `condition` and, each time it does not hold, runs `step`, which
// lets what the test waits for go on for `step_time` (a held program run
// that long on a processor, or asleep that long), until the condition holds
// (Held) or the steps have let it go on for `own` times the time factor
// (StepsSpent). The time given is counted in steps, not read off the clock:
// a busy machine that keeps the program from a processor makes a step, and
// the looks between the steps (pictures taken while the program is held),
// longer, not the part of the wait given to what it waits for shorter. The
// clock bounds the whole wait all the same, at `clock` times the time factor
// (ClockPassed): on a machine that busy the steps could outlast CTest's bound
// on the whole test, which would kill the test before it said what it
// waited for.
TSteppedWait WaitUntilStepped(const std::function<bool()>& condition, const std::function<void()>& step,
                              std::chrono::milliseconds step_time, std::chrono::milliseconds own,
                              std::chrono::milliseconds clock);
