#pragma once

// A number with a binary exponent of its own: fraction · 2^exponent, the
// fraction 0 or between 0.5 and 1 by size (or not finite).
//
// Nested block references multiply their scales level by level, and the
// reach of a definition multiplies its nested references' distances by
// their scales the other way round. Four levels of scales that a double
// holds each (1e-200 · 1e-200 · 1e200 · 1e200) have products on the way
// that no double holds, though the whole product does (1). Kept in this
// form, a product loses no range at any step, and is rounded to a double
// only where a point is placed. A product whose whole value a double holds
// comes out bit for bit as the double product, because it is rounded once,
// where the double would round it: to 53 bits with an exact exponent, or,
// where the double would be subnormal, straight to the bits a subnormal
// keeps (rounding to 53 bits first and then again to fewer can land one
// unit away). A 32-level nest reaches farther than a long double's
// exponent, so the exponent is an int.

#include <cmath>

class TWideNumber {
public:
    TWideNumber() = default;
    explicit TWideNumber(double value);

    TWideNumber operator*(const TWideNumber& other) const;
    TWideNumber operator+(const TWideNumber& other) const;
    bool operator<(const TWideNumber& other) const;

    TWideNumber Magnitude() const { return Made(std::fabs(fraction_), exponent_); }
    bool IsZero() const { return fraction_ == 0; }
    bool IsFinite() const { return std::isfinite(fraction_); }
    // The double nearest: 0 (of the sign) below a double's range, an
    // infinity above it.
    double Nearest() const { return std::ldexp(fraction_, exponent_); }

    double Fraction() const { return fraction_; }
    int Exponent() const { return exponent_; }

private:
    // Normalises fraction · 2^exponent.
    static TWideNumber Made(double fraction, long exponent);

    double fraction_ = 0;
    int exponent_ = 0;
};
