/*
 * Cuts the polygon against the box's four sides in turn, each pass keeping the previous ring's
 * part on the inner side of one bound; an empty polygon stays empty.
 */
#include "print/PolygonClip.h"

#include <utility>

std::vector<TPointD> PolygonWithinBox(std::span<const TPointD> polygon, const TClipBox& box)
{
    struct TSide {
        bool x_axis;
        double bound;
        bool keep_below;
    };
    // Points on a bound count as inside, so the box's edge itself is kept.
    const TSide sides[] = { { true, box.min_x, false }, { true, box.max_x, true }, { false, box.min_y, false },
        { false, box.max_y, true } };
    std::vector<TPointD> ring(polygon.begin(), polygon.end());
    for (const TSide& side : sides) {
        const auto inside = [&](const TPointD& p) {
            const double v = side.x_axis ? p.x : p.y;
            return side.keep_below ? v <= side.bound : v >= side.bound;
        };
        std::vector<TPointD> cut;
        cut.reserve(ring.size() + ring.size() / 2 + 2);
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const TPointD& from = ring[i];
            // The last edge wraps round to the first point.
            const TPointD& to = ring[(i + 1) % ring.size()];
            if (inside(from))
                cut.push_back(from);
            if (inside(from) != inside(to)) {
                const double f = side.x_axis ? from.x : from.y;
                const double t = side.x_axis ? to.x : to.y;
                // The ends lie on opposite sides of the bound, so t never equals f; from x -2 to 2
                // against min_x 0, s is 0.5.
                const double s = (side.bound - f) / (t - f);
                // On the side exactly, whatever the rounding of s.
                TPointD crossing { from.x + s * (to.x - from.x), from.y + s * (to.y - from.y) };
                (side.x_axis ? crossing.x : crossing.y) = side.bound;
                cut.push_back(crossing);
            }
        }
        ring = std::move(cut);
    }
    return ring;
}
