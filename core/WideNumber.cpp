#include "core/WideNumber.h"

#include <algorithm>

namespace {

// Far beyond where every double rounds the number to 0 or an infinity: a
// product held here comes back into a double's range only after some
// thousand further levels of the largest scales, more than any nest has.
constexpr long exponent_bound = 1L << 20;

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
    return Made(fraction_ * other.fraction_, static_cast<long>(exponent_) + other.exponent_);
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
