#pragma once

// The points of an arc's walk, one step of parameter apart, and where they
// land on the output.
//
// A point is the ellipse's point at a parameter: a cosine and a sine, scaled,
// tilted and moved. Asking the library for both at every point of every arc
// was a good part of drawing a plan full of circles; here the walk's cosine
// and sine are turned on by the step instead (four multiplications), and
// taken afresh from the library every few steps and after every jump, so that
// their drift stays a few hundred units in the last place.
//
// Exactness: the output point so worked out differs from the exact one (the
// library's values through the same arithmetic) by far less than a bound
// worked out once per arc from the sizes involved, the drift and the rounding
// of every operation after it, taken eight times over. The walk uses an
// output point only truncated to its pixel. A turned point is therefore
// taken only when both its coordinates lie farther than that bound from a
// pixel's border: it then truncates to the exact point's pixel, and every
// decision the walk makes from it (seen or not, the pixel it appends) is the
// exact point's. Any other point, and every point of an arc whose bound is
// not small (a step over a radian, sizes near the ends of the doubles), is
// worked out exactly. Drawings come out to the pixel as with exact points.

#include "core/BPoint.h"
#include "core/EllipseArc.h"
#include "render/InfoReg.h"

class TArcPoints {
public:
    // The steps of the walk are `step` radians of parameter.
    TArcPoints(const EllipseArcDescription& arc, const TScreenTransform& transform, double step);

    // The drawing point `offset` radians of parameter past the arc's start;
    // false when it is not finite.
    bool At(double offset, TBPoint& point) const;
    // Its output point: transform.Apply of At's point, or a point within the
    // same pixel (the same coordinates truncated toward zero); false when the
    // drawing point is not finite. Offsets that follow the previous one by
    // `step` (added as the walk adds it), or by a few such steps, are the
    // cheap ones.
    bool OutputAt(double offset, TBPoint& output);

private:
    bool FromCosineAndSine(double cosine, double sine, TBPoint& point) const;
    // The exact point, and the cosine and sine from which the next steps turn.
    bool Anchor(double offset, TBPoint& output);

    EllipseArcDescription arc_;
    TScreenTransform transform_;
    double start_and_tilt_;
    double tilt_;
    double tilt_cos_;
    double tilt_sin_;
    double step_;
    double step_cos_;
    double step_sin_;
    // How far from a pixel's border a turned output point must lie; 0 when
    // every point is worked out exactly.
    double margin_ = 0;
    // The output point of a cosine and sine: x = x_cos * cos + x_sin * sin +
    // x, and y likewise.
    struct TOutputMap {
        double x_cos, x_sin, x, y_cos, y_sin, y;
    } to_output_ {};

    bool anchored_ = false;
    double offset_ = 0;
    double cos_ = 1;
    double sin_ = 0;
    int steps_since_anchor_ = 0;
};
