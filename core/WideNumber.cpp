#include "core/WideNumber.h"

#include <algorithm>
#include <limits>

namespace {

// Far beyond where every double rounds the number to 0 or an infinity: a
// product held here comes back into a double's range only after some
// thousand further levels of the largest scales, more than any nest has.
constexpr long exponent_bound = 1L << 20;

// With a head between 0.5 and 1, the exponents from which on the number is
// a normal double, and below which it is less than a quarter of the
// smallest subnormal one and rounds to 0.
constexpr int normal_first = std::numeric_limits<double>::min_exponent;
constexpr int subnormal_bits = std::numeric_limits<double>::digits - 1;
constexpr int rounds_to_zero_below = normal_first - subnormal_bits - 2;

// a + b as a rounded sum and what rounding left, exactly, for any sizes.
struct TExactSum {
    double sum, rest;
};

TExactSum ExactSum(double a, double b)
{
    const double sum = a + b;
    const double b_part = sum - a;
    const double a_part = sum - b_part;
    return { sum, (a - a_part) + (b - b_part) };
}

// a · b as a rounded product and what rounding left, exactly, for factors
// between 0.5 and 1 by size: each split into halves of 26 and 27 bits
// whose products are exact. The machine's fused multiply-add would do it in
// one step, but a build for every x86-64 machine calls the library for it.
struct TExactProduct {
    double product, rest;
};

double UpperHalf(double value)
{
    constexpr double splitter = 0x1p27 + 1;
    const double spread = splitter * value;
    return spread - (spread - value);
}

TExactProduct ExactProduct(double a, double b)
{
    const double product = a * b;
    const double a_upper = UpperHalf(a), b_upper = UpperHalf(b);
    const double a_lower = a - a_upper, b_lower = b - b_upper;
    const double uppers_rest = a_upper * b_upper - product;
    return { product, ((uppers_rest + a_upper * b_lower) + a_lower * b_upper) + a_lower * b_lower };
}

} // namespace

TWideNumber::TWideNumber(double value) : head_(value)
{
    if (value != 0 && std::isfinite(value))
        head_ = std::frexp(value, &exponent_);
}

TWideNumber TWideNumber::Made(double head, double tail, long exponent)
{
    // The head takes the rounded sum, so that the tail stays below half its
    // last unit.
    const auto [sum, rest] = ExactSum(head, tail);
    if (sum == 0 || !std::isfinite(sum))
        return TWideNumber(tail == 0 ? head : sum, 0, 0);
    // Scaling by a power of two keeps the tail exact: it lies far above a
    // double's smallest sizes beside a head of about 1.
    const auto scaled = [&](double fraction, double fraction_rest, long own) {
        return TWideNumber(fraction, fraction_rest,
                           static_cast<int>(std::clamp(exponent + own, -exponent_bound, exponent_bound)));
    };
    const double size = std::fabs(sum);
    if (size < 0.25 || size >= 2) {
        int own = 0;
        const double fraction = std::frexp(sum, &own);
        return scaled(fraction, std::ldexp(rest, -own), own);
    }
    // Products and sums of heads, which lie here, are scaled without a call
    // into the library.
    if (size < 0.5)
        return scaled(sum * 2, rest * 2, -1);
    if (size >= 1)
        return scaled(sum / 2, rest / 2, 1);
    return scaled(sum, rest, 0);
}

TWideNumber TWideNumber::operator*(const TWideNumber& other) const
{
    const long exponent = static_cast<long>(exponent_) + other.exponent_;
    if (IsZero() || other.IsZero() || !IsFinite() || !other.IsFinite())
        return Made(head_ * other.head_, 0, exponent);
    // The heads' product exactly, and the tails' shares beside it, whose
    // rounding is all that is lost (the tails' own product lies below it).
    const TExactProduct heads = ExactProduct(head_, other.head_);
    const double tails = tail_ * other.head_ + head_ * other.tail_;
    return Made(heads.product, heads.rest + tails, exponent);
}

TWideNumber TWideNumber::operator+(const TWideNumber& other) const
{
    if (IsZero() || !other.IsFinite())
        return other;
    if (other.IsZero() || !IsFinite())
        return *this;
    // The smaller term scaled to the larger one's exponent; a part too
    // small to count there goes to 0 on the way.
    const int exponent = std::max(exponent_, other.exponent_);
    const int own_shift = exponent_ - exponent, other_shift = other.exponent_ - exponent;
    const TExactSum heads = ExactSum(std::ldexp(head_, own_shift), std::ldexp(other.head_, other_shift));
    const double tails = heads.rest + std::ldexp(tail_, own_shift) + std::ldexp(other.tail_, other_shift);
    return Made(heads.sum, tails, exponent);
}

bool TWideNumber::operator<(const TWideNumber& other) const
{
    if (IsZero() || other.IsZero() || !IsFinite() || !other.IsFinite() || (head_ < 0) != (other.head_ < 0))
        return head_ < other.head_;
    // Of one sign: the larger exponent is the larger size, as the head is
    // the rounded sum (a head of 0.5 with a tail below it is still more
    // than any head below 1 with a tail above it, halved).
    if (exponent_ != other.exponent_)
        return (exponent_ < other.exponent_) == (head_ > 0);
    return head_ < other.head_ || (head_ == other.head_ && tail_ < other.tail_);
}

double TWideNumber::Nearest() const
{
    // A normal result is the head, already the sum rounded to 53 bits.
    const double scaled = std::ldexp(head_, exponent_);
    if (exponent_ >= normal_first || tail_ == 0)
        return scaled;
    if (exponent_ < rounds_to_zero_below)
        return scaled;
    // Where a double is subnormal it keeps fewer bits, and the head was
    // rounded to them on its own. The head, the subnormal doubles and the
    // points halfway between them are all whole multiples of the head's
    // last unit, and the tail is at most half of one: the whole number lies
    // across halfway from the head only when the head lies on it, and then
    // the tail's sign says which side.
    const double off = head_ - std::ldexp(scaled, -exponent_);
    const double half_step = std::ldexp(0.5, normal_first - subnormal_bits - 1 - exponent_);
    if (std::fabs(off) != half_step || (tail_ > 0) != (off > 0))
        return scaled;
    return scaled + std::copysign(std::numeric_limits<double>::denorm_min(), off);
}
