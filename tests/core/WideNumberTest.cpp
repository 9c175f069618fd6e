// Products and sums with an exponent of their own: where a double holds
// the whole result it is the double's own result, bit for bit, and the
// steps on the way lose no range.

#include "core/WideNumber.h"

#include "bench/support/Random.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Of any size a double holds, subnormal ones too, of either sign.
double RandomDouble(TRandom& random)
{
    return std::ldexp(random.Between(-1, 1), random.Below(2100) - 1070);
}

bool IsNormalOrZero(double value)
{
    return value == 0 || std::isnormal(value);
}

} // namespace

TEST(WideNumber, GivesTheDoublesOwnProductsAndSumsWhereADoubleHoldsThem)
{
    TRandom random(0x1D3Eu);
    int compared = 0;
    for (int i = 0; i < 20000; ++i) {
        const double a = RandomDouble(random), b = RandomDouble(random);
        SCOPED_TRACE(testing::Message() << a << ", " << b);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(TWideNumber(a).Nearest()), std::bit_cast<std::uint64_t>(a));
        if (std::isfinite(a * b)) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>((TWideNumber(a) * TWideNumber(b)).Nearest()),
                      std::bit_cast<std::uint64_t>(a * b));
            ++compared;
        }
        if (IsNormalOrZero(a + b) && std::isfinite(a + b) && a + b != 0)
            EXPECT_EQ((TWideNumber(a) + TWideNumber(b)).Nearest(), a + b);
    }
    EXPECT_GT(compared, 2000);
}

// Products that land where a double is subnormal, or round to 0 or to the
// smallest normal double: the bits a subnormal keeps are rounded once, as
// the machine's own product rounds them, ties and all.
TEST(WideNumber, GivesTheDoublesOwnSubnormalProducts)
{
    TRandom random(0x5AB1u);
    int subnormal = 0;
    for (int i = 0; i < 100000; ++i) {
        const int exponent = random.Below(900) - 450;
        const double a = std::ldexp(random.Between(-1, 1), exponent);
        const double b = std::ldexp(random.Between(-1, 1), -1022 - exponent - random.Below(56));
        const double product = a * b;
        ASSERT_EQ(std::bit_cast<std::uint64_t>((TWideNumber(a) * TWideNumber(b)).Nearest()),
                  std::bit_cast<std::uint64_t>(product))
            << std::hexfloat << a << " * " << b;
        subnormal += std::fpclassify(product) == FP_SUBNORMAL;
    }
    EXPECT_GT(subnormal, 40000);
}

TEST(WideNumber, KeepsTheRangeOfTheStepsOnTheWay)
{
    const struct {
        double factors[4];
        double product;
    } cases[] = {
        { { 1e-200, 1e-200, 1e200, 1e200 }, 1 },
        { { 1e300, 1e300, -1e-300, 1e-200 }, -1e100 },
        { { std::numeric_limits<double>::denorm_min(), 0x1p-1074, 0x1p1023, 0x1p1023 }, 0x1p-102 },
    };
    for (const auto& c : cases) {
        TWideNumber product(1.0);
        for (const double factor : c.factors)
            product = product * TWideNumber(factor);
        EXPECT_NEAR(product.Nearest(), c.product, std::fabs(c.product) * 1e-14) << c.factors[0];
    }
    const TWideNumber tiny = TWideNumber(1e-300) * TWideNumber(1e-300);
    const TWideNumber tinier = tiny * TWideNumber(0.5);
    EXPECT_EQ(tiny.Nearest(), 0) << "below a double's range";
    EXPECT_FALSE(tiny.IsZero());
    EXPECT_TRUE(tinier < tiny);
    EXPECT_FALSE(tiny < tinier);
    EXPECT_TRUE(TWideNumber(-1.0) < tinier);
    EXPECT_DOUBLE_EQ(((tiny + tinier) * TWideNumber(1e300) * TWideNumber(1e300)).Nearest(), 1.5);
    EXPECT_EQ((TWideNumber(1e300) * TWideNumber(1e300)).Nearest(), HUGE_VAL) << "above it";
}
