// The remembered cosines and sines of text directions are those the maths
// library gives, bit for bit, whatever was asked before.

#include "elements/TextDirection.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

std::uint64_t Bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

} // namespace

TEST(TextDirection, RememberedCosinesAndSinesAreTheLibrarysOwn)
{
    // -0 has a sine of its own sign; NaN and the infinities have NaN ones;
    // more directions than are remembered, asked for over and over.
    const double directions[] = { 0.0, -0.0, 1e-300, 1.5707963267948966, -2.5, 3.0e10,
                                  std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                  0.7, 0.7000000000000001 };
    for (int round = 0; round < 3; ++round) {
        for (const double radians : directions) {
            SCOPED_TRACE(radians);
            const TCosSin turn = CosSinOf(radians);
            EXPECT_EQ(Bits(turn.cos), Bits(std::cos(radians)));
            EXPECT_EQ(Bits(turn.sin), Bits(std::sin(radians)));
            // Asked again at once: now remembered.
            EXPECT_EQ(Bits(CosSinOf(radians).sin), Bits(std::sin(radians)));
        }
    }
}
