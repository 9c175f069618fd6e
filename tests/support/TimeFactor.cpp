/*
 * Reads the factor once per process: a nonempty environment value wins over the build's, and
 * anything below 1, unparsable text included, becomes 1.
 */
#include "tests/support/TimeFactor.h"

#include <algorithm>
#include <cstdlib>

int TestTimeFactor()
{
    static const int factor = [] {
        const char* text = std::getenv("ZUVIEW_TEST_TIME_FACTOR");
        const int value = text && *text ? std::atoi(text) : ZUVIEW_TEST_TIME_FACTOR;
        return std::max(value, 1);
    }();
    return factor;
}
