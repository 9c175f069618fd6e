#include "core/WideNumber.h"

#include <algorithm>
#include <limits>

namespace {

// Far beyond where every double rounds the number to 0 or an infinity: a
// product held here comes back into a double's range only after some
// thousand further levels of the largest scales, more than any nest has.
constexpr long exponent_bound = 1L << 20;

// Fractions between 0.5 and 1 multiply to between 0.25 and 1; with an
// exponent in this span the product lies where a double is subnormal, or
// just above, or rounds to 0.
constexpr long subnormal_first = std::numeric_limits<double>::min_exponent - std::numeric_limits<double>::digits - 2;
constexpr long subnormal_last = std::numeric_limits<double>::min_exponent;

// The product of two fractions times 2^exponent rounded once, as the
// machine rounds a product into the subnormal range: the exponent split
// between the factors keeps each of them normal and exact.
double SubnormalProduct(double fraction, double other, long exponent)
{
    const long half = exponent / 2;
    return std::ldexp(fraction, static_cast<int>(half)) * std::ldexp(other, static_cast<int>(exponent - half));
}

} // namespace

TWideNumber::TWideNumber(double value)
{
    *this = Made(value, 0);
}

TWideNumber TWideNumber::Made(double fraction, long exponent)
{
    TWideNumber made;
    if (fraction == 0 || !std::isfinite(fraction)) {
        made.fraction_ = fraction;
        return made;
    }
    int own = 0;
    made.fraction_ = std::frexp(fraction, &own);
    made.exponent_ = static_cast<int>(std::clamp(exponent + own, -exponent_bound, exponent_bound));
    return made;
}

TWideNumber TWideNumber::operator*(const TWideNumber& other) const
{
    const long exponent = static_cast<long>(exponent_) + other.exponent_;
    if (exponent >= subnormal_first && exponent <= subnormal_last && IsFinite() && other.IsFinite()) {
        // A product a double rounds to 0 keeps its full fraction instead,
        // so that it still counts at further levels.
        const double product = SubnormalProduct(fraction_, other.fraction_, exponent);
        if (product != 0)
            return Made(product, 0);
    }
    return Made(fraction_ * other.fraction_, exponent);
}

TWideNumber TWideNumber::operator+(const TWideNumber& other) const
{
    if (IsZero() || !other.IsFinite())
        return other;
    if (other.IsZero() || !IsFinite())
        return *this;
    // The smaller term scaled to the larger one's exponent; one too small
    // to move the larger one's last bit goes to 0 on the way.
    const int exponent = std::max(exponent_, other.exponent_);
    return Made(std::ldexp(fraction_, exponent_ - exponent) + std::ldexp(other.fraction_, other.exponent_ - exponent),
                exponent);
}

bool TWideNumber::operator<(const TWideNumber& other) const
{
    if (IsZero() || other.IsZero() || !IsFinite() || !other.IsFinite() || (fraction_ < 0) != (other.fraction_ < 0))
        return fraction_ < other.fraction_;
    // Of one sign: the larger exponent is the larger size.
    if (exponent_ != other.exponent_)
        return (exponent_ < other.exponent_) == (fraction_ > 0);
    return fraction_ < other.fraction_;
}
