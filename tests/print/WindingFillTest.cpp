// The winding fill's pieces and the box cut against a brute-force oracle:
// the winding number of a point, counted over every edge of the polygons.
// Polygons are generated, crossing themselves and each other, on a coarse
// grid (edges that meet, overlap and run level) and anywhere; sample points
// close to any edge are left out, where which side a point lies on is
// rounding.

#include "print/PolygonClip.h"
#include "print/WindingFill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <span>
#include <vector>

namespace {

using TPolygon = std::vector<TPointD>;

// The oracle: how often the polygons wind around the point, counted as
// signed crossings of the ray to the right of it.
int WindingNumberOracle(std::span<const TPolygon> polygons, TPointD at)
{
    int winding = 0;
    for (const TPolygon& polygon : polygons) {
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const TPointD& a = polygon[i];
            const TPointD& b = polygon[(i + 1) % polygon.size()];
            if ((a.y <= at.y) == (b.y <= at.y))
                continue;
            const double x = a.x + (at.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x > at.x)
                winding += b.y > a.y ? 1 : -1;
        }
    }
    return winding;
}

double DistanceToSegment(TPointD p, TPointD a, TPointD b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

bool NearAnEdge(std::span<const TPolygon> polygons, TPointD at, double distance)
{
    for (const TPolygon& polygon : polygons) {
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            if (DistanceToSegment(at, polygon[i], polygon[(i + 1) % polygon.size()]) < distance)
                return true;
        }
    }
    return false;
}

std::vector<TPolygon> GeneratedPolygons(std::mt19937& random, bool on_grid)
{
    std::uniform_int_distribution<int> count(1, 3);
    std::uniform_int_distribution<int> corners(3, 9);
    std::uniform_int_distribution<int> grid(0, 6);
    std::uniform_real_distribution<double> anywhere(0, 60);
    std::vector<TPolygon> polygons(static_cast<std::size_t>(count(random)));
    for (TPolygon& polygon : polygons) {
        const int n = corners(random);
        for (int i = 0; i < n; ++i) {
            if (on_grid)
                polygon.push_back({ 10.0 * grid(random), 10.0 * grid(random) });
            else
                polygon.push_back({ anywhere(random), anywhere(random) });
        }
    }
    return polygons;
}

} // namespace

// Every point away from the edges lies in one piece where the polygons
// wind around it and in none elsewhere, so the pieces show the winding
// fill by the alternate rule, all in one polygon or each alone. The pieces
// keep to their budget of points.
TEST(WindingFill, PiecesCoverWhatThePolygonsWindAroundOnceAgainstTheOracle)
{
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> sample(-2, 62);
    int inside = 0;
    int outside = 0;
    for (int round = 0; round < 600; ++round) {
        const bool on_grid = round % 2 == 0;
        const std::vector<TPolygon> polygons = GeneratedPolygons(random, on_grid);
        const std::size_t budget = round % 3 == 0 ? 6 : 1000;
        const std::vector<TFillPiece> pieces = WindingFillPieces(polygons, budget);
        for (const TFillPiece& piece : pieces)
            ASSERT_LE(piece.size(), budget) << "round " << round;
        for (int i = 0; i < 200; ++i) {
            const TPointD at { sample(random), sample(random) };
            if (NearAnEdge(polygons, at, 1e-6) || NearAnEdge(pieces, at, 1e-6))
                continue;
            const bool wound = WindingNumberOracle(polygons, at) != 0;
            int covering = 0;
            for (const TFillPiece& piece : pieces)
                covering += WindingNumberOracle(std::span(&piece, 1), at) != 0 ? 1 : 0;
            ASSERT_EQ(covering, wound ? 1 : 0) << "round " << round << " at " << at.x << ", " << at.y;
            (wound ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 10000);
    EXPECT_GT(outside, 10000);
}

// Nothing to fill gives no pieces: no polygons, fewer than three corners,
// a polygon of no area, one that winds around nothing (a figure of eight
// whose loops cancel is not that: each loop winds once).
TEST(WindingFill, NothingToFillGivesNoPieces)
{
    EXPECT_TRUE(WindingFillPieces({}, 100).empty());
    const std::vector<TPolygon> flat = { { { 0, 0 }, { 10, 10 }, { 20, 20 } }, { { 0, 5 }, { 30, 5 } }, { { 1, 1 } } };
    EXPECT_TRUE(WindingFillPieces(flat, 100).empty());
    // A square and the same square the other way round.
    const std::vector<TPolygon> cancelled = { { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } },
        { { 0, 0 }, { 0, 10 }, { 10, 10 }, { 10, 0 } } };
    EXPECT_TRUE(WindingFillPieces(cancelled, 100).empty());
    // Not finite: left out.
    const std::vector<TPolygon> broken = { { { 0, 0 }, { NAN, 0 }, { 10, 10 } } };
    EXPECT_TRUE(WindingFillPieces(broken, 100).empty());
}

// A polygon cut to a box winds around every point of the box as the
// polygon does, and around none outside it.
TEST(PolygonClip, TheCutPolygonWindsAsThePolygonInsideTheBoxAgainstTheOracle)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> edge(-5, 65);
    std::uniform_real_distribution<double> sample(-10, 70);
    for (int round = 0; round < 400; ++round) {
        const std::vector<TPolygon> polygons = GeneratedPolygons(random, round % 2 == 0);
        const double x0 = edge(random);
        const double y0 = edge(random);
        const TClipBox box { std::min(x0, x0 + 20), y0, x0 + 20 + edge(random) / 4, y0 + 5 + edge(random) / 2 };
        std::vector<TPolygon> cut;
        for (const TPolygon& polygon : polygons)
            cut.push_back(PolygonWithinBox(polygon, box));
        for (int i = 0; i < 200; ++i) {
            const TPointD at { sample(random), sample(random) };
            if (NearAnEdge(polygons, at, 1e-6) || NearAnEdge(cut, at, 1e-6))
                continue;
            const bool in_box = at.x > box.min_x && at.x < box.max_x && at.y > box.min_y && at.y < box.max_y;
            ASSERT_EQ(WindingNumberOracle(cut, at), in_box ? WindingNumberOracle(polygons, at) : 0)
                << "round " << round << " at " << at.x << ", " << at.y;
        }
    }
}
