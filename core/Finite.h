#pragma once

// Geometry refuses non-finite input up front and checks its results before
// handing them out, so that an infinity or a NaN never reaches a drawing.

#include <cmath>
#include <initializer_list>
#include <limits>

inline bool AllFinite(std::initializer_list<double> values)
{
    for (double value : values) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

// Truncated toward zero, saturating where an extreme size or resolution
// would leave the int range (a wrapped value would pass for a small one);
// not a number gives 0.
inline int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
