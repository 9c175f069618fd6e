#pragma once

// The values a setting that the user types may take, told once for both
// places that limit it: the edit it is typed in shows a value past either
// end as that end when it is left, and the settings file's reader
// (ui/window/SettingKeys.h) takes the same range, so that a value an edit
// accepts is a value the next start shows.

#include <algorithm>
#include <cmath>

struct TSettingRange {
    double lowest;
    double highest;

    // The nearest value in range; what is no number, the lowest.
    double Clamped(double value) const { return std::isnan(value) ? lowest : std::clamp(value, lowest, highest); }
    int Clamped(int value) const { return static_cast<int>(Clamped(static_cast<double>(value))); }
};
