#include "print/PathContours.h"

#include <algorithm>
#include <cmath>

namespace {

// How far a chord may leave the curve it follows, in pixels.
constexpr double chord_tolerance = 0.1;
// No curve is followed by more chords than this, however large it is.
constexpr int most_chords = 4096;

bool MissesBox(const TPointD (&points)[4], const TClipBox& box)
{
    const auto [min_x, max_x] = std::minmax({ points[0].x, points[1].x, points[2].x, points[3].x });
    const auto [min_y, max_y] = std::minmax({ points[0].y, points[1].y, points[2].y, points[3].y });
    return max_x < box.min_x || min_x > box.max_x || max_y < box.min_y || min_y > box.max_y;
}

// The cubic from points[0] to points[3] as chords of equal parameter
// steps, without its first point. n chords leave a cubic by at most
// 3/4 · M / n², M the larger length of its control points' second
// differences.
void AppendCubic(std::vector<TPointD>& contour, const TPointD (&points)[4], const TClipBox& box)
{
    if (MissesBox(points, box)) {
        contour.push_back(points[3]);
        return;
    }
    const auto bend = [&](int i) {
        return std::hypot(points[i].x - 2 * points[i + 1].x + points[i + 2].x,
            points[i].y - 2 * points[i + 1].y + points[i + 2].y);
    };
    const double deviation = 0.75 * std::max(bend(0), bend(1));
    const double wanted = std::ceil(std::sqrt(deviation / chord_tolerance));
    const int chords = std::isfinite(wanted) ? std::clamp(static_cast<int>(std::min(wanted, 1e9)), 1, most_chords) : 1;
    for (int i = 1; i < chords; ++i) {
        const double t = static_cast<double>(i) / chords;
        const double s = 1 - t;
        const double a = s * s * s;
        const double b = 3 * s * s * t;
        const double c = 3 * s * t * t;
        const double d = t * t * t;
        contour.push_back({ a * points[0].x + b * points[1].x + c * points[2].x + d * points[3].x,
            a * points[0].y + b * points[1].y + c * points[2].y + d * points[3].y });
    }
    contour.push_back(points[3]);
}

} // namespace

std::vector<std::vector<TPointD>> PathContours(const QPainterPath& path, const TClipBox& box)
{
    std::vector<std::vector<TPointD>> contours;
    const auto finish = [&contours]() {
        if (!contours.empty() && contours.back().size() < 3)
            contours.pop_back();
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const TPointD point { element.x, element.y };
        switch (element.type) {
        case QPainterPath::MoveToElement:
            finish();
            contours.push_back({ point });
            break;
        case QPainterPath::LineToElement:
            if (!contours.empty())
                contours.back().push_back(point);
            break;
        case QPainterPath::CurveToElement: {
            // A curve's two control points, then its end.
            if (contours.empty() || contours.back().empty() || i + 2 >= path.elementCount())
                break;
            const QPainterPath::Element second = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            const TPointD cubic[4] = { contours.back().back(), point, { second.x, second.y }, { end.x, end.y } };
            AppendCubic(contours.back(), cubic, box);
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    finish();
    return contours;
}
