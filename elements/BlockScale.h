#pragma once

// The two rules of a block reference's scales, shared by placing, the
// reach and the file: a stored scale of 0 is unset and places at 1, and a
// scale is a scale however small, never that unset 0.

#include "core/WideNumber.h"

#include <cmath>
#include <limits>

// The scale a reference places at for its own: 1 for the unset 0.
inline TWideNumber AppliedBlockScale(const TWideNumber& scale)
{
    return scale.IsZero() ? TWideNumber(1.0) : scale;
}

// The double a scale is kept and placed as: the nearest one, but a product
// of nested scales too small for a double keeps the smallest size of its
// sign rather than becoming the 0 that places at 1, so that the contents
// shrink onto the insertion point instead of coming back full size.
inline double BlockScaleDouble(const TWideNumber& scale)
{
    const double nearest = scale.Nearest();
    if (nearest == 0 && !scale.IsZero())
        return std::copysign(std::numeric_limits<double>::denorm_min(), nearest);
    return nearest;
}
