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

} // namespace bench
