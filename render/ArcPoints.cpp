#include "render/ArcPoints.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The values are taken afresh from the library this many steps after the
// last time at the latest.
constexpr int anchor_every = 64;
// A longer step gains nothing (a handful of points to a turn) and would
// need a wider bound.
constexpr double longest_turned_step = 1.0;
// Margins as wide as this mean sizes where the bound is no longer small.
constexpr double widest_margin = 1e-3;
constexpr double unit_roundoff = 0x1p-53;
constexpr double full_turn = 2 * 3.14159265358979323846;

} // namespace

TArcPoints::TArcPoints(const EllipseArcDescription& arc, const TScreenTransform& transform, double step)
    : arc_(arc)
    , transform_(transform)
    , start_and_tilt_(arc.start.GetRadians() + arc.tilt.GetRadians())
    , tilt_(arc.tilt.GetRadians())
    , tilt_cos_(std::cos(tilt_))
    , tilt_sin_(std::sin(tilt_))
    , step_(step)
    , step_cos_(std::cos(step))
    , step_sin_(std::sin(step))
{
    if (!(step > 0 && step <= longest_turned_step))
        return;
    const double u = unit_roundoff;
    // The turned cosine and sine against the library's at the walk's own
    // offsets: per step a few roundings of the turn and of the step's
    // values, the walk's additions to offsets below a turn and a step, and
    // the roundings of the parameter at the anchor and at the point.
    const double angles = std::fabs(start_and_tilt_) + std::fabs(tilt_) + full_turn + longest_turned_step;
    const double drift = (anchor_every * (full_turn + longest_turned_step + 8) + 4 * angles + 4) * u;
    // Through the ellipse's arithmetic to the drawing point...
    const double reach = std::fabs(arc.r) * std::max(1.0, std::fabs(arc.ratio));
    const double drawing_slack = 2 * reach * drift + 16 * u * (2 * reach + std::fabs(arc.cx) + std::fabs(arc.cy));
    // ...and through the view's to the output point.
    const double pixels_per_mm = std::max(std::fabs(transform.scale / transform.mm_per_pixel_x),
                                          std::fabs(transform.scale / transform.mm_per_pixel_y));
    const double from_view_centre
        = std::max(std::fabs(arc.cx - transform.center_x), std::fabs(arc.cy - transform.center_y));
    const double output_reach = (reach + from_view_centre) * pixels_per_mm + std::fabs(transform.center_pixel_x)
        + std::fabs(transform.center_pixel_y);
    const double view_sizes = reach + std::fabs(arc.cx) + std::fabs(arc.cy) + std::fabs(transform.center_x)
        + std::fabs(transform.center_y);
    // The turned points take the view's and the ellipse's arithmetic folded
    // into one map of the cosine and sine, whose own roundings stay within a
    // few units in the last place of the output's sizes.
    const double output_slack = (drawing_slack + 16 * u * view_sizes) * pixels_per_mm * 1.01
        + 32 * u * (output_reach + reach * pixels_per_mm);
    const double margin = 8 * output_slack;
    if (!std::isfinite(margin) || margin >= widest_margin)
        return;
    margin_ = std::max(margin, 1e-300);
    const double x_per_mm = transform.scale / transform.mm_per_pixel_x;
    const double y_per_mm = -transform.scale / transform.mm_per_pixel_y;
    const double minor = arc.r * arc.ratio;
    to_output_ = { x_per_mm * arc.r * tilt_cos_,
                   -x_per_mm * minor * tilt_sin_,
                   x_per_mm * (arc.cx - transform.center_x) + transform.center_pixel_x,
                   y_per_mm * arc.r * tilt_sin_,
                   y_per_mm * minor * tilt_cos_,
                   y_per_mm * (arc.cy - transform.center_y) + transform.center_pixel_y };
}

bool TArcPoints::FromCosineAndSine(double cosine, double sine, TBPoint& point) const
{
    const double px = arc_.r * cosine;
    const double py = arc_.r * sine * arc_.ratio;
    const double x = px * tilt_cos_ - py * tilt_sin_ + arc_.cx;
    const double y = px * tilt_sin_ + py * tilt_cos_ + arc_.cy;
    point = TBPoint(x, y);
    return std::isfinite(x) && std::isfinite(y);
}

bool TArcPoints::At(double offset, TBPoint& point) const
{
    // The drawing angle start + tilt + offset, less the tilt: the parameter.
    const double phi = (start_and_tilt_ + offset) - tilt_;
    return FromCosineAndSine(std::cos(phi), std::sin(phi), point);
}

bool TArcPoints::Anchor(double offset, TBPoint& output)
{
    const double phi = (start_and_tilt_ + offset) - tilt_;
    cos_ = std::cos(phi);
    sin_ = std::sin(phi);
    offset_ = offset;
    steps_since_anchor_ = 0;
    anchored_ = margin_ > 0;
    TBPoint point;
    if (!FromCosineAndSine(cos_, sin_, point))
        return false;
    output = transform_.Apply(point);
    return true;
}

namespace {

// Whether the value lies farther than the margin from every whole number.
// Truncated through a 64-bit integer, one instruction where floor would be a
// call: beyond that range it is left to the exact arithmetic.
bool ClearOfBorders(double value, double margin)
{
    constexpr double integer_range = 0x1p62;
    if (!(std::fabs(value) < integer_range))
        return false;
    const double past_border = std::fabs(value - static_cast<double>(static_cast<std::int64_t>(value)));
    return past_border > margin && past_border < 1 - margin;
}

} // namespace

bool TArcPoints::OutputAt(double offset, TBPoint& output)
{
    if (!anchored_)
        return Anchor(offset, output);
    // Follow the walk's additions up to the offset (in locals: the state is
    // stored once).
    double at = offset_;
    double cosine = cos_;
    double sine = sin_;
    int steps = steps_since_anchor_;
    while (at < offset && steps < anchor_every) {
        at = at + step_;
        const double turned_cosine = cosine * step_cos_ - sine * step_sin_;
        sine = sine * step_cos_ + cosine * step_sin_;
        cosine = turned_cosine;
        ++steps;
    }
    if (at != offset || steps >= anchor_every)
        return Anchor(offset, output);
    offset_ = at;
    cos_ = cosine;
    sin_ = sine;
    steps_since_anchor_ = steps;
    output = TBPoint(to_output_.x_cos * cosine + to_output_.x_sin * sine + to_output_.x,
                     to_output_.y_cos * cosine + to_output_.y_sin * sine + to_output_.y);
    if (ClearOfBorders(output.GetX(), margin_) && ClearOfBorders(output.GetY(), margin_))
        return true;
    TBPoint exact;
    if (!At(offset, exact))
        return false;
    output = transform_.Apply(exact);
    return true;
}
