// The winding fill's pieces and the box cut against a brute-force oracle:
// the winding number of a point, counted over every edge of the polygons.
// Polygons are generated, crossing themselves and each other, on a coarse
// grid (edges that meet, overlap and run level) and anywhere; sample points
// close to any edge are left out, where which side a point lies on is
// rounding.

#include "print/PolygonClip.h"
#include "print/WindingFill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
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

// How generated polygons lie: their corners on a coarse grid (edges that
// meet, overlap and run level) or anywhere; or made to meet the sweep's hard
// cases: many edges through one point, many along one vertical line, long
// edges nearly parallel that meet at a shared corner or cross at a
// grazing angle.
enum class TLayout { OnGrid, Anywhere, ThroughOnePoint, AlongOneLine, NearlyParallel };

TPolygon GeneratedPolygon(std::mt19937& random, TLayout layout)
{
    std::uniform_int_distribution<int> corners(3, 9);
    std::uniform_int_distribution<int> grid(0, 6);
    std::uniform_real_distribution<double> anywhere(0, 60);
    std::uniform_int_distribution<int> step(-4, 4);
    std::uniform_int_distribution<int> reach(1, 6);
    TPolygon polygon;
    const int n = corners(random);
    for (int i = 0; i < n; ++i) {
        switch (layout) {
        case TLayout::OnGrid:
            polygon.push_back({ 10.0 * grid(random), 10.0 * grid(random) });
            break;
        case TLayout::Anywhere:
            polygon.push_back({ anywhere(random), anywhere(random) });
            break;
        case TLayout::ThroughOnePoint: {
            // An edge across (30, 30), whole numbers so that it passes
            // exactly through it, then one edge aside.
            const double dx = step(random);
            const double dy = step(random);
            polygon.push_back({ 30 + reach(random) * dx, 30 + reach(random) * dy });
            polygon.push_back({ 30 - reach(random) * dx, 30 - reach(random) * dy });
            break;
        }
        case TLayout::AlongOneLine:
            polygon.push_back({ 30, 10.0 * grid(random) });
            if (i % 3 == 2)
                polygon.push_back({ 30 + 10.0 * step(random), 10.0 * grid(random) });
            break;
        case TLayout::NearlyParallel: {
            // From the left side to the right, rising 5 give or take a
            // trillionth to a thousandth, then back.
            const double left = 10.0 * grid(random);
            const double tilt = std::pow(10.0, -std::uniform_int_distribution<int>(3, 12)(random)) * step(random);
            polygon.push_back({ 0, left });
            polygon.push_back({ 60, left - 5 + tilt });
            break;
        }
        }
    }
    return polygon;
}

std::vector<TPolygon> GeneratedPolygons(std::mt19937& random, TLayout layout)
{
    std::vector<TPolygon> polygons(static_cast<std::size_t>(std::uniform_int_distribution<int>(1, 3)(random)));
    for (TPolygon& polygon : polygons)
        polygon = GeneratedPolygon(random, layout);
    return polygons;
}

// Whether the piece goes down its left side and back up its right side:
// its corners' y never fall, then never rise.
bool DownThenUp(const TFillPiece& piece)
{
    std::size_t i = 1;
    while (i < piece.size() && piece[i].y >= piece[i - 1].y)
        ++i;
    while (i < piece.size() && piece[i].y <= piece[i - 1].y)
        ++i;
    return i == piece.size();
}

// Counts of the sample points found inside and outside the fill.
struct TSampled {
    int inside = 0;
    int outside = 0;
};

// Every sampled point away from the edges lies in one piece where the
// polygons wind around it and in none elsewhere; each piece goes down and
// back up, within its budget of points.
testing::AssertionResult PiecesMatchTheOracle(
    std::span<const TPolygon> polygons, std::size_t budget, std::mt19937& random, TSampled& sampled)
{
    std::uniform_real_distribution<double> sample(-2, 62);
    const std::vector<TFillPiece> pieces = WindingFillPieces(polygons, budget);
    for (const TFillPiece& piece : pieces) {
        if (piece.size() > budget)
            return testing::AssertionFailure() << "a piece of " << piece.size() << " points";
        if (!DownThenUp(piece))
            return testing::AssertionFailure() << "a piece that turns back";
    }
    for (int i = 0; i < 200; ++i) {
        const TPointD at { sample(random), sample(random) };
        if (NearAnEdge(polygons, at, 1e-6) || NearAnEdge(pieces, at, 1e-6))
            continue;
        const bool wound = WindingNumberOracle(polygons, at) != 0;
        int covering = 0;
        for (const TFillPiece& piece : pieces)
            covering += WindingNumberOracle(std::span(&piece, 1), at) != 0 ? 1 : 0;
        if (covering != (wound ? 1 : 0))
            return testing::AssertionFailure() << covering << " pieces at " << at.x << ", " << at.y;
        (wound ? sampled.inside : sampled.outside) += 1;
    }
    return testing::AssertionSuccess();
}

} // namespace

// Every point away from the edges lies in one piece where the polygons
// wind around it and in none elsewhere, so the pieces show the winding
// fill by the alternate rule, all in one polygon or each alone. The pieces
// keep to their budget of points.
TEST(WindingFill, PiecesCoverWhatThePolygonsWindAroundOnceAgainstTheOracle)
{
    std::mt19937 random(20240611);
    TSampled sampled;
    for (int round = 0; round < 600; ++round) {
        const std::vector<TPolygon> polygons =
            GeneratedPolygons(random, round % 2 == 0 ? TLayout::OnGrid : TLayout::Anywhere);
        ASSERT_TRUE(PiecesMatchTheOracle(polygons, round % 3 == 0 ? 6 : 1000, random, sampled)) << "round " << round;
    }
    EXPECT_GT(sampled.inside, 10000);
    EXPECT_GT(sampled.outside, 10000);
}

// The same where the sweep meets its hard cases: edges crossing at one
// point, overlapping along one line, nearly parallel.
TEST(WindingFill, PiecesCoverTheFillOfDegenerateOutlinesAgainstTheOracle)
{
    std::mt19937 random(53);
    const TLayout layouts[] = { TLayout::ThroughOnePoint, TLayout::AlongOneLine, TLayout::NearlyParallel };
    for (const TLayout layout : layouts) {
        TSampled sampled;
        for (int round = 0; round < 200; ++round) {
            const std::vector<TPolygon> polygons = GeneratedPolygons(random, layout);
            ASSERT_TRUE(PiecesMatchTheOracle(polygons, round % 3 == 0 ? 6 : 1000, random, sampled))
                << "layout " << static_cast<int>(layout) << ", round " << round;
        }
        EXPECT_GT(sampled.inside, 2000) << "layout " << static_cast<int>(layout);
        EXPECT_GT(sampled.outside, 2000) << "layout " << static_cast<int>(layout);
    }
}

// A piece takes a point only where one of its own sides changes edge: a
// tall rectangle stays one piece of four corners beside an outline whose
// corners and crossings stop the sweep at a thousand heights, and a circle
// of 400 corners is one piece of a point for each corner and two more.
TEST(WindingFill, APieceTakesPointsOnlyWhereItsOwnEdgesChange)
{
    const TPolygon rectangle = { { 0, 0 }, { 10, 0 }, { 10, 1000 }, { 0, 1000 } };
    TPolygon zigzag;
    for (int i = 0; i <= 500; ++i)
        zigzag.push_back({ 100.0 + (i % 2) * 50 + i * 0.01, 2.0 * i });
    zigzag.push_back({ 100, 1000 });
    TPolygon circle;
    for (int i = 0; i < 400; ++i)
        circle.push_back({ 2000 + 500 * std::cos(i * 2 * std::numbers::pi / 400 + 0.001),
            500 + 500 * std::sin(i * 2 * std::numbers::pi / 400 + 0.001) });
    const std::vector<TPolygon> polygons = { rectangle, zigzag, circle };
    std::vector<const TFillPiece*> beside_rectangle;
    std::vector<const TFillPiece*> of_circle;
    const std::vector<TFillPiece> pieces = WindingFillPieces(polygons, 1000);
    for (const TFillPiece& piece : pieces) {
        if (std::all_of(piece.begin(), piece.end(), [](const TPointD& p) { return p.x <= 10; }))
            beside_rectangle.push_back(&piece);
        if (std::all_of(piece.begin(), piece.end(), [](const TPointD& p) { return p.x >= 1500; }))
            of_circle.push_back(&piece);
    }
    ASSERT_EQ(beside_rectangle.size(), 1u);
    // Down its left side and back up its right.
    const TFillPiece corners = { { 0, 0 }, { 0, 1000 }, { 10, 1000 }, { 10, 0 } };
    EXPECT_EQ(*beside_rectangle[0], corners);
    ASSERT_EQ(of_circle.size(), 1u);
    EXPECT_EQ(of_circle[0]->size(), 402u);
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
        const std::vector<TPolygon> polygons =
            GeneratedPolygons(random, round % 2 == 0 ? TLayout::OnGrid : TLayout::Anywhere);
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

// Each side of the box adds at most one point for each run of points
// outside it: a convex polygon gains at most 4 points (a triangle can
// gain all 4), and a polygon of n points cuts to at most 4n.
TEST(PolygonClip, TheCutKeepsToItsBoundOfPoints)
{
    const TClipBox box { 0, 0, 10, 10 };
    const TPolygon triangle = { { 9.5, 3.2 }, { 22.1, 38 }, { -13, -8.9 } };
    EXPECT_EQ(PolygonWithinBox(triangle, box).size(), 7u);
    std::mt19937 random(4);
    std::uniform_real_distribution<double> around(-20, 30);
    std::uniform_real_distribution<double> turn(0, 2 * std::numbers::pi);
    for (int round = 0; round < 2000; ++round) {
        const std::size_t n = 3 + round % 10;
        TPolygon convex;
        std::vector<double> angles(n);
        for (double& angle : angles)
            angle = turn(random);
        std::sort(angles.begin(), angles.end());
        const TPointD middle { around(random), around(random) };
        const double width = 1 + std::abs(around(random));
        const double height = 1 + std::abs(around(random));
        for (const double angle : angles)
            convex.push_back({ middle.x + width * std::cos(angle), middle.y + height * std::sin(angle) });
        ASSERT_LE(PolygonWithinBox(convex, box).size(), n + 4) << "round " << round;
        TPolygon any;
        for (std::size_t i = 0; i < n; ++i)
            any.push_back({ around(random), around(random) });
        ASSERT_LE(PolygonWithinBox(any, box).size(), 4 * n) << "round " << round;
    }
}
