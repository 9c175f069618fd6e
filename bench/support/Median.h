#pragma once

// The median of a benchmark's timed runs: the middle one of an odd number,
// the upper middle one of an even number; 0 for none. Runs disturbed by the
// machine move it less than they move the mean.

#include <algorithm>
#include <vector>

namespace bench {

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The longest of a benchmark's timed runs, 0 for none: what a user met at
// worst, where a median would hide it.
inline double Longest(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

} // namespace bench
