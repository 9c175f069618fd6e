#pragma once

// A number with a binary exponent of its own and a fraction of two doubles:
// (head + tail) · 2^exponent, the head 0 or between 0.5 and 1 by size (or
// not finite), the tail at most half a unit in the head's last place, so
// that the head is the sum rounded to a double.
//
// Nested block references multiply their scales level by level, and the
// reach of a definition multiplies its nested references' distances by
// their scales the other way round. Four levels of scales that a double
// holds each (1e-200 · 1e-200 · 1e200 · 1e200) have products on the way
// that no double holds, though the whole product does (1); and a product
// on the way that lies where a double is subnormal keeps fewer bits than a
// double's 53 there, which the next levels would multiply up again
// (1e-200 · 3e-124 · 1e300 · 1e24 is 3, but 4.94 from the subnormal double
// nearest 3e-324). Kept in this form, a product on the way loses no range
// and keeps some 106 bits whatever its size; only the double asked for
// (Nearest) is rounded to a double's bits, once.
//
// What holds:
// - The product of two doubles is exact (the head is their rounded
//   product, the tail what rounding left).
// - Each further product, and each sum of terms of one sign, is off by at
//   most a few units in the 106th bit: less than a relative 2^-102. A
//   chain of n such steps stays within a relative n · 2^-102 of the exact
//   result, 2^-96 for a nest of 32 levels and the point placed in it.
// - Nearest is the result rounded once to the nearest double, ties to
//   even, subnormal ones too: the exact result rounded once, unless it lies
//   within the chain's error of halfway between two doubles, where it may
//   come out as the other neighbour. A product whose exact value takes no
//   more than 54 bits (as one exactly halfway does) is exact at every step,
//   as every product on its way then takes no more, so its tie goes to even
//   as the double's own product's does.
// - Comparing and the size are exact for the numbers as kept.
//
// A 32-level nest reaches farther than a long double's exponent, so the
// exponent is an int.

#include <cmath>

class TWideNumber {
public:
    TWideNumber() = default;
    explicit TWideNumber(double value);

    TWideNumber operator*(const TWideNumber& other) const;
    TWideNumber operator+(const TWideNumber& other) const;
    bool operator<(const TWideNumber& other) const;
    // The same number, part for part: every number has one form.
    bool operator==(const TWideNumber& other) const = default;

    TWideNumber Magnitude() const { return TWideNumber(std::fabs(head_), head_ < 0 ? -tail_ : tail_, exponent_); }
    bool IsZero() const { return head_ == 0; }
    bool IsFinite() const { return std::isfinite(head_); }
    // The double nearest: 0 (of the sign) below a double's range, an
    // infinity above it.
    double Nearest() const;

    // The parts, for keys that tell numbers apart bit for bit.
    double Fraction() const { return head_; }
    double FractionTail() const { return tail_; }
    int Exponent() const { return exponent_; }

private:
    TWideNumber(double head, double tail, int exponent) : head_(head), tail_(tail), exponent_(exponent) {}
    // Normalises (head + tail) · 2^exponent.
    static TWideNumber Made(double head, double tail, long exponent);

    double head_ = 0;
    double tail_ = 0;
    int exponent_ = 0;
};
