// The output points of an arc's walk land in the pixels of the exact points:
// checked against the exact arithmetic on walks like the drawing's, and on
// points put a hair from a pixel's border on purpose.

#include "render/ArcPoints.h"

#include "bench/support/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {

// The pixel the walk takes from an output point, and whether it had one.
struct Pixel {
    bool finite = false;
    double x = 0;
    double y = 0;
    bool operator==(const Pixel&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Pixel& pixel)
{
    return out << (pixel.finite ? "" : "not finite ") << pixel.x << ", " << pixel.y;
}

// The oracle: the exact drawing point through the view.
Pixel ExactPixel(const TArcPoints& points, const TScreenTransform& transform, double offset)
{
    TBPoint point;
    if (!points.At(offset, point))
        return {};
    const TBPoint output = transform.Apply(point);
    return { true, std::trunc(output.GetX()), std::trunc(output.GetY()) };
}

Pixel TurnedPixel(TArcPoints& points, double offset)
{
    TBPoint output;
    if (!points.OutputAt(offset, output))
        return {};
    return { true, std::trunc(output.GetX()), std::trunc(output.GetY()) };
}

TScreenTransform ViewOf(double centre_x, double centre_y, double scale, double mm_per_pixel)
{
    return { centre_x, centre_y, scale, mm_per_pixel, mm_per_pixel, 960, 540 };
}

} // namespace

TEST(ArcPoints, WalksLandInTheExactPixels)
{
    TRandom random(0xA7C90147u);
    for (int arc_index = 0; arc_index < 3000; ++arc_index) {
        const double size = std::pow(10.0, random.Between(-2, 4));
        const double angles = random.Below(10) == 0 ? 1e4 : 2 * std::numbers::pi;
        const EllipseArcDescription arc { random.Between(-1000, 1000), random.Between(-1000, 1000), size,
                                          TAngle(random.Between(-angles, angles)), TAngle(random.Between(0.1, 6.3)),
                                          random.Between(0.05, 2), TAngle(random.Between(-angles, angles)) };
        const double scale = std::pow(10.0, random.Between(-2, 3));
        const TScreenTransform transform
            = ViewOf(arc.cx + random.Between(-size, size), arc.cy + random.Between(-size, size), scale, 0.2645833);
        const double step = random.Between(0.001, 1.2);
        TArcPoints points(arc, transform, step);
        // The walk's offsets: steps added as the walk adds them, now and then
        // a stretch skipped (a dash's gap) or a jump back or ahead (to a
        // border crossing).
        double offset = 0;
        for (int i = 0; i < 400 && offset < arc.sweep.GetRadians(); ++i) {
            SCOPED_TRACE(testing::Message() << "arc " << arc_index << ", point " << i);
            ASSERT_EQ(TurnedPixel(points, offset), ExactPixel(points, transform, offset));
            const int move = random.Below(40);
            if (move == 0)
                offset = random.Between(0, arc.sweep.GetRadians());
            for (int skipped = move == 1 ? random.Below(20) : 0; skipped > 0; --skipped)
                offset = offset + step;
            offset = offset + step;
        }
    }
}

// Points whose exact output lies within a few units in the last place of a
// pixel's border, on either side: the turned values' drift would put some
// of them in the neighbouring pixel.
TEST(ArcPoints, PointsAHairFromABorderLandInTheExactPixels)
{
    const EllipseArcDescription arc { 12.5, -7.25, 40, TAngle(0.3), TAngle(6.2), 0.7, TAngle(0.9) };
    const double step = 0.01;
    int checked = 0;
    for (int target = 1; target < 200; ++target) {
        for (const double hair : { -1e-9, -1e-12, -1e-13, 0.0, 1e-13, 1e-12, 1e-9 }) {
            // The view moved so that the target's point sits `hair` from a
            // border along x.
            TScreenTransform transform = ViewOf(0, 0, 1, 0.25);
            const TArcPoints probe(arc, transform, step);
            double offset = 0;
            for (int i = 0; i < target; ++i)
                offset = offset + step;
            TBPoint point;
            ASSERT_TRUE(probe.At(offset, point));
            const double x = transform.Apply(point).GetX();
            transform.center_pixel_x += std::round(x) - x + hair;

            TArcPoints points(arc, transform, step);
            double walked = 0;
            for (int i = 0; i <= target; ++i) {
                ASSERT_EQ(TurnedPixel(points, walked), ExactPixel(points, transform, walked))
                    << "step " << i << " of " << target << ", hair " << hair;
                walked = walked + step;
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, 199 * 7);
}

TEST(ArcPoints, PointsThatAreNotFiniteAreRefused)
{
    const double huge = std::numeric_limits<double>::max();
    const EllipseArcDescription arc { huge, 0, huge, TAngle(0.0), TAngle(6.0), 1, TAngle(0.0) };
    TArcPoints points(arc, ViewOf(0, 0, 1, 0.25), 0.1);
    TBPoint output;
    EXPECT_FALSE(points.OutputAt(0.0, output));
    EXPECT_FALSE(points.OutputAt(0.1, output));
}
