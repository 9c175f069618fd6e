#pragma once

// The cosine and sine of a text's directions, exactly as PolarXY and
// RotateXY work them out (std::cos and std::sin of the radians), remembered
// for the last few directions the thread asked for: the pieces of a text
// share their direction, and laying out and placing each piece would
// otherwise work out the same cosine and sine several times over.

#include "core/Angle.h"
#include "core/BPoint.h"

struct TCosSin {
    double cos = 1;
    double sin = 0;
};

TCosSin CosSinOf(double radians);

inline TCosSin CosSinOf(const TAngle& angle)
{
    return CosSinOf(angle.GetRadians());
}

// `from` moved by `distance` in the direction, as PolarOffset moves it; tag 0.
inline TBPoint PointAlong(const TBPoint& from, double distance, const TCosSin& direction)
{
    return TBPoint(from.GetX() + distance * direction.cos, from.GetY() + distance * direction.sin);
}
