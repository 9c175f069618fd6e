// The box grid against an oracle that asks every box: whatever the boxes and
// the query, every box that meets the query is among the positions the grid
// gives, which come ascending and once each.

#include "core/BoxGrid.h"

#include "bench/support/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace {

using TBox = TBoxGrid::TBox;
using Positions = TBoxGrid::Positions;

constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Touching boxes meet; corners the wrong way round span the same box.
bool MeetsOracle(const TBox& box, const TBox& query)
{
    const auto spans_meet = [](double a0, double a1, double b0, double b1) {
        return std::min(a0, a1) <= std::max(b0, b1) && std::min(b0, b1) <= std::max(a0, a1);
    };
    return spans_meet(box.min_x, box.max_x, query.min_x, query.max_x)
        && spans_meet(box.min_y, box.max_y, query.min_y, query.max_y);
}

bool IsFinite(const TBox& box)
{
    return std::isfinite(box.min_x) && std::isfinite(box.min_y) && std::isfinite(box.max_x)
        && std::isfinite(box.max_y);
}

// Checks one query; returns how many positions the grid gave.
std::size_t ExpectSuperset(const TBoxGrid& grid, const std::vector<TBox>& boxes, const TBox& query,
                           const std::string& what)
{
    Positions found;
    grid.FindMeeting(query, found);
    EXPECT_TRUE(std::adjacent_find(found.begin(), found.end(), std::greater_equal<>()) == found.end())
        << what << ": ascending, each once";
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const bool wanted = !IsFinite(boxes[i]) || MeetsOracle(boxes[i], query);
        if (wanted && !std::binary_search(found.begin(), found.end(), static_cast<std::uint32_t>(i))) {
            ADD_FAILURE() << what << ": box " << i << " (" << boxes[i].min_x << ", " << boxes[i].min_y << ")-("
                          << boxes[i].max_x << ", " << boxes[i].max_y << ") meets the query but was not given";
            break;
        }
    }
    EXPECT_LE(found.size(), grid.CountMeeting(query)) << what;
    return found.size();
}

// Boxes of every size from points to a third of the area, some the wrong
// way round, some sharing an edge with the one before.
std::vector<TBox> RandomBoxes(TRandom& random, int count, double origin, double area)
{
    std::vector<TBox> boxes;
    for (int i = 0; i < count; ++i) {
        const double x = origin + random.Between(0, area), y = origin + random.Between(0, area);
        const double size = random.Below(10) == 0 ? 0.0 : area * std::pow(10.0, random.Between(-6, -0.5));
        const double w = size * random.Between(0, 1), h = size * random.Between(0, 1);
        TBox box { x, y, x + w, y + h };
        if (random.Below(8) == 0)
            box = { box.max_x, box.max_y, box.min_x, box.min_y };
        if (random.Below(8) == 0 && !boxes.empty())
            box.min_x = box.max_x = boxes.back().max_x;
        boxes.push_back(box);
    }
    return boxes;
}

// Queries of every size, some touching a box's edge exactly, some beyond the
// boxes altogether.
std::vector<TBox> RandomQueries(TRandom& random, const std::vector<TBox>& boxes, double origin, double area)
{
    std::vector<TBox> queries;
    for (int i = 0; i < 60; ++i) {
        const double x = origin + random.Between(-0.2, 1.2) * area, y = origin + random.Between(-0.2, 1.2) * area;
        const double size = area * std::pow(10.0, random.Between(-5, 0));
        queries.push_back({ x, y, x + size * random.Between(0, 1), y + size * random.Between(0, 1) });
        const TBox& box = boxes[static_cast<std::size_t>(random.Below(static_cast<int>(boxes.size())))];
        queries.push_back({ std::max(box.min_x, box.max_x), y, std::max(box.min_x, box.max_x) + size, y + size });
        queries.push_back({ x, y, x, y });
    }
    queries.push_back({ origin - area, origin - area, origin + 2 * area, origin + 2 * area });
    return queries;
}

} // namespace

TEST(BoxGrid, GivesEveryBoxThatMeetsTheQuery)
{
    struct Case {
        const char* name;
        int count;
        double origin;
        double area;
    };
    const Case cases[] = {
        { "a few boxes", 7, 0, 100 },
        { "many boxes", 5000, -500, 1000 },
        { "far from the origin, small", 3000, 1e12, 0.01 },
        { "tiny", 2000, 0, 1e-9 },
    };
    TRandom random(38);
    for (const Case& c : cases) {
        const std::vector<TBox> boxes = RandomBoxes(random, c.count, c.origin, c.area);
        TBoxGrid grid;
        grid.Build(boxes);
        for (const TBox& query : RandomQueries(random, boxes, c.origin, c.area))
            ExpectSuperset(grid, boxes, query, c.name);
    }
}

TEST(BoxGrid, BoxesThatAreNotFiniteAnswerEveryQuery)
{
    std::vector<TBox> boxes { { 0, 0, 1, 1 }, { not_a_number, 0, 1, 1 }, { 5, 5, 6, 6 },
                              { -infinity, 3, infinity, 3 } };
    TBoxGrid grid;
    grid.Build(boxes);
    Positions found;
    grid.FindMeeting({ 10, 10, 11, 11 }, found);
    const Positions not_finite { 1, 3 };
    EXPECT_TRUE(std::includes(found.begin(), found.end(), not_finite.begin(), not_finite.end()));
    ExpectSuperset(grid, boxes, { 5.5, 5.5, 5.5, 5.5 }, "point");

    // More than one box on each side at the ends of the doubles: a covered
    // part too wide for cells.
    boxes = { { -1e308, 0, -1e308, 0 }, { -1e308, 1, -1e308, 1 }, { 1e308, 0, 1e308, 0 }, { 1e308, 1, 1e308, 1 },
              { 0, 0, 1, 1 } };
    grid.Build(boxes);
    grid.FindMeeting({ 0, 0, 0, 0 }, found);
    EXPECT_EQ(found, (Positions { 0, 1, 2, 3, 4 }));

    // A query that is not finite meets everything.
    grid.Build(std::vector<TBox> { { 0, 0, 1, 1 }, { 2, 2, 3, 3 } });
    grid.FindMeeting({ not_a_number, 0, 1, 1 }, found);
    EXPECT_EQ(found, (Positions { 0, 1 }));

    grid.Build({});
    grid.FindMeeting({ 0, 0, 1, 1 }, found);
    EXPECT_TRUE(found.empty());
}

// A damaged drawing's few absurd boxes, far away or as large as the doubles
// go, are found where they lie and leave the cells of the rest as fine.
TEST(BoxGrid, AbsurdBoxesAreFoundWhereTheyLie)
{
    TRandom random(7);
    std::vector<TBox> boxes = RandomBoxes(random, 3000, 0, 100);
    // One beyond each side.
    boxes.push_back({ 1e300, 20, 1e300, 20 });
    boxes.push_back({ 50, -1e300, 50, 1e300 });
    boxes.push_back({ -1e300, 20, -1e300 + 1e290, 30 });
    TBoxGrid grid;
    grid.Build(boxes);
    for (const TBox& query : RandomQueries(random, boxes, 0, 100))
        ExpectSuperset(grid, boxes, query, "near");
    const TBox far_queries[] = { { 1e300, 20, 1e300, 20 }, { 5e299, 0, 2e300, 30 }, { -1e308, 0, -1e300, 25 },
                                 { 50, 1e200, 50, 1e200 }, { -1e308, -1e308, 1e308, 1e308 } };
    for (const TBox& query : far_queries)
        ExpectSuperset(grid, boxes, query, "far");
    EXPECT_LE(ExpectSuperset(grid, boxes, { 40, 40, 41, 41 }, "small"), 60u) << "cells as fine as without them";
}

// The coarse copies keep the answer close to the boxes that meet: a view of
// a small part of an even spread of lines, short and long, gets few others.
TEST(BoxGrid, GivesFewBoxesBeyondThoseThatMeet)
{
    TRandom random(2);
    std::vector<TBox> boxes;
    for (int i = 0; i < 20000; ++i) {
        const double x = random.Between(0, 800), y = random.Between(0, 600);
        const double length = random.Below(20) == 0 ? random.Between(50, 300) : random.Between(1, 12);
        const double angle = random.Between(0, 6.28);
        boxes.push_back({ x, y, x + length * std::cos(angle), y + length * std::sin(angle) });
    }
    TBoxGrid grid;
    grid.Build(boxes);
    const TBox view { 350, 250, 430, 310 };
    const std::size_t meeting = static_cast<std::size_t>(
        std::count_if(boxes.begin(), boxes.end(), [&](const TBox& box) { return MeetsOracle(box, view); }));
    const std::size_t given = ExpectSuperset(grid, boxes, view, "view");
    EXPECT_LE(given, meeting + meeting / 10);
    EXPECT_LE(grid.MemoryBytes(), 16 * boxes.size());
}
