#pragma once

// The pulse of a long job: what each of its long steps calls as it goes.

#include <functional>

// Runs the events and says whether the job was asked to stop. Empty: never
// stop.
using TJobPulse = std::function<bool()>;

// Runs the pulse, if any; true when it asks to stop.
inline bool PulseStops(const TJobPulse& pulse)
{
    return pulse && pulse();
}
