// Products and sums with an exponent of their own: where a double holds
// the whole result it is the double's own result, bit for bit, the steps
// on the way lose no range, and a chain of products is its exact product
// rounded once.

#include "core/WideNumber.h"

#include "bench/support/Random.h"

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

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

std::uint64_t Bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

// Wide enough to hold the product of eight doubles exactly, with an
// exponent far beyond theirs.
using TExact = boost::multiprecision::number<
    boost::multiprecision::cpp_bin_float<8 * 53 + 32, boost::multiprecision::digit_base_2, void, std::int32_t,
                                         -100000, 100000>,
    boost::multiprecision::et_off>;

// The oracle: the exact product, rounded once to the double nearest it,
// ties to even, onto the subnormal grid where it is that small (rounded
// here rather than by the library's conversion, so that nothing rounds
// twice).
double ExactProductRoundedOnce(const std::vector<double>& factors)
{
    TExact exact = 1;
    for (const double factor : factors)
        exact *= factor;
    int exponent = 0;
    frexp(exact, &exponent);
    const int step = std::max(exponent - std::numeric_limits<double>::digits, -1074);
    const TExact units = ldexp(abs(exact), -step);
    TExact whole = floor(units);
    const TExact rest = units - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole.convert_to<double>(), 2) != 0))
        whole += 1;
    return std::copysign(std::ldexp(whole.convert_to<double>(), step), exact.convert_to<double>());
}

// The exponent of the exact product of factors[first, last), where a
// double of that size would have it.
int ExactExponent(const std::vector<double>& factors, std::size_t first, std::size_t last)
{
    TExact exact = 1;
    for (std::size_t i = first; i < last; ++i)
        exact *= factors[i];
    int exponent = 0;
    frexp(exact, &exponent);
    return exponent;
}

// A chain of 2 to 8 factors, each of 53 random bits and either sign, whose
// running product goes down to where a double is subnormal or below it
// (to about 2^-1140) and comes back up, near 1 or into the subnormal range
// again; of two factors, the product itself lies down there.
std::vector<double> ChainThroughTheSubnormalRange(TRandom& random)
{
    const int count = 2 + random.Below(7);
    const int down = count == 2 ? 2 : 2 + random.Below(count - 2);
    const int low = -1140 + random.Below(126);
    int high = low;
    if (count > down) {
        high = random.Below(3) == 0 ? -1080 + random.Below(70) : -60 + random.Below(121);
        high = std::min(high, low + 1000 * (count - down));
    }
    std::vector<double> chain;
    const auto append = [&](int total, int parts) {
        for (; parts > 0; --parts) {
            const int share = parts == 1 ? total : total / parts + random.Below(41) - 20;
            const double fraction = std::ldexp(static_cast<double>((random.Next() >> 11) | (1ull << 52)), -53);
            chain.push_back(std::ldexp(random.Below(2) == 0 ? fraction : -fraction, share));
            total -= share;
        }
    };
    append(low, down);
    append(high - low, count - down);
    return chain;
}

// The chain multiplied as nested placements do it, outermost scale first
// (each level's own scale times the product of the levels outside it), or
// as the reach does it, innermost first; each step takes its two numbers
// in either order.
TWideNumber ProductOuterToInner(const std::vector<double>& factors, TRandom& random)
{
    TWideNumber product(factors.front());
    for (std::size_t i = 1; i < factors.size(); ++i)
        product = random.Below(2) == 0 ? TWideNumber(factors[i]) * product : product * TWideNumber(factors[i]);
    return product;
}

TWideNumber ProductInnerToOuter(const std::vector<double>& factors, TRandom& random)
{
    TWideNumber product(factors.back());
    for (std::size_t i = factors.size() - 1; i-- > 0;)
        product = random.Below(2) == 0 ? TWideNumber(factors[i]) * product : product * TWideNumber(factors[i]);
    return product;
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
        if (IsNormalOrZero(a + b) && std::isfinite(a + b) && a + b != 0) {
            EXPECT_EQ((TWideNumber(a) + TWideNumber(b)).Nearest(), a + b);
        }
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

// Chains whose products on the way lie where a double is subnormal, or
// below it, keep every bit there: the result is the exact product rounded
// once, whichever way round the chain is multiplied.
TEST(WideNumber, GivesChainsTheirExactProductRoundedOnce)
{
    const struct {
        const char* name;
        std::vector<double> factors;
        double product;
    } cases[] = {
        { "decimal scales through the subnormal range", { 1e-200, 3e-124, 1e300, 1e24 }, 3 },
        { "full fractions through the subnormal range",
          { 0x1.23456789abcdep-537, 0x1.fedcba9876543p-537, 0x1p537, 0x1p537 },
          0x1.23456789abcdep0 * 0x1.fedcba9876543p0 },
        { "a tie on the way back, to even", { 3, 0x1p-600, 0x1p-500, 0x1.5555555555555p-2, 0x1p550, 0x1p550 }, 1 },
        { "a subnormal tie, to even", { 3, 0x1p-1000, 0x1p-75 }, 0x1p-1073 },
        { "just above a subnormal tie", { 0x1.0000000000001p0, 0x1.fffffffffffffp-1, 0x1.4p-998, 0x1p-75 },
          0x3p-1074 },
        { "just below a subnormal tie", { 0x1.0000000000001p0, 0x1.ffffffffffffep-1, 0x1.8p-999, 0x1p-75 },
          0x1p-1074 },
    };
    TRandom random(0xC4A1u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Bits(ExactProductRoundedOnce(c.factors)), Bits(c.product)) << "the oracle";
        EXPECT_EQ(Bits(ProductOuterToInner(c.factors, random).Nearest()), Bits(c.product));
        EXPECT_EQ(Bits(ProductInnerToOuter(c.factors, random).Nearest()), Bits(c.product));
    }

    int outer_to_inner_below = 0, inner_to_outer_below = 0, subnormal = 0;
    for (int i = 0; i < 6000; ++i) {
        std::vector<double> factors = ChainThroughTheSubnormalRange(random);
        if (random.Below(2) == 0)
            std::reverse(factors.begin(), factors.end());
        const double exact = ExactProductRoundedOnce(factors);
        const TWideNumber outer_to_inner = ProductOuterToInner(factors, random);
        const TWideNumber inner_to_outer = ProductInnerToOuter(factors, random);
        ASSERT_EQ(Bits(outer_to_inner.Nearest()), Bits(exact)) << "outer to inner, chain " << i;
        ASSERT_EQ(Bits(inner_to_outer.Nearest()), Bits(exact)) << "inner to outer, chain " << i;
        // The chains do what they are for: products on the way, in the
        // order each way takes them, lie below a double's normal range.
        const std::size_t count = factors.size();
        for (std::size_t length = 2; length < count; ++length) {
            if (ExactExponent(factors, 0, length) < std::numeric_limits<double>::min_exponent) {
                ++outer_to_inner_below;
                break;
            }
        }
        for (std::size_t length = 2; length < count; ++length) {
            if (ExactExponent(factors, count - length, count) < std::numeric_limits<double>::min_exponent) {
                ++inner_to_outer_below;
                break;
            }
        }
        subnormal += std::fpclassify(exact) == FP_SUBNORMAL;
    }
    EXPECT_GT(outer_to_inner_below, 2000);
    EXPECT_GT(inner_to_outer_below, 2000);
    EXPECT_GT(subnormal, 500);
}
