#include "core/BoxGrid.h"

#include "core/Finite.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <optional>

namespace {

// The finest level has about one cell to this many boxes.
constexpr double boxes_per_finest_cell = 4;
// The cells cover the boxes but for the farthest one on each side, and one
// more for every this many boxes.
constexpr std::size_t boxes_beyond_cover = 4096;
// The steps of a box's coarse copy to a cell's side.
constexpr double coarse_steps_per_cell = 127;
// A query's lower left cell is found a cell and this share of one further
// down and to the left: far more than the rounding of the quotients that
// place boxes and queries in cells, so that a box whose side is a rounding
// longer than its cell's is still found.
constexpr double rounding_slack = 1e-6;

using TBox = TBoxGrid::TBox;

TBox Normalised(const TBox& box)
{
    return { std::min(box.min_x, box.max_x), std::min(box.min_y, box.max_y), std::max(box.min_x, box.max_x),
             std::max(box.min_y, box.max_y) };
}

bool IsFinite(const TBox& box)
{
    return AllFinite({ box.min_x, box.min_y, box.max_x, box.max_y });
}

// The whole number at or below a value held to low .. high, both whole:
// held first, so that the conversion cannot overflow, and then truncated
// and stepped down where truncation went up (the library's floor costs
// more, and building a grid takes it a few times for every box).
int FloorWithin(double value, int low, int high)
{
    const double held = std::clamp(value, static_cast<double>(low), static_cast<double>(high));
    const int truncated = static_cast<int>(held);
    return truncated > held ? truncated - 1 : truncated;
}

// The cell of a coordinate counted in cells from the origin, held to
// -1 .. count.
int ClampedCell(double cells_from_origin, int count)
{
    return FloorWithin(cells_from_origin, -1, count);
}

// The lowest few values of those taken, kept in a heap whose top is the
// highest of them.
class TLowest {
public:
    explicit TLowest(std::size_t count) : count_(count) { heap_.reserve(count); }

    void Take(double value)
    {
        if (heap_.size() < count_) {
            heap_.push_back(value);
            std::push_heap(heap_.begin(), heap_.end());
        } else if (value < heap_.front()) {
            std::pop_heap(heap_.begin(), heap_.end());
            heap_.back() = value;
            std::push_heap(heap_.begin(), heap_.end());
        }
    }

    // The n-th lowest, counted from 0; n must be below the values kept.
    double Nth(std::size_t n)
    {
        std::sort(heap_.begin(), heap_.end());
        return heap_[n];
    }

private:
    std::size_t count_;
    std::vector<double> heap_;
};

bool Meet(const TBox& a, const TBox& b)
{
    return a.min_x <= b.max_x && b.min_x <= a.max_x && a.min_y <= b.max_y && b.min_y <= a.max_y;
}

// The box held to the part, corner by corner: the part of a box that meets
// the part, or for a box beside it the edge nearest to it.
TBox HeldTo(const TBox& box, const TBox& part)
{
    return { std::clamp(box.min_x, part.min_x, part.max_x), std::clamp(box.min_y, part.min_y, part.max_y),
             std::clamp(box.max_x, part.min_x, part.max_x), std::clamp(box.max_y, part.min_y, part.max_y) };
}

int CellsAlong(double length, double side)
{
    return std::max(1, static_cast<int>(std::ceil(length / side)));
}

// The coarse steps of a low and a high corner, in cells from their cell's
// lower left corner: rounded outwards, a step further for the rounding of
// the cells counted, and held to a byte (which keeps their order, so that
// a coarse box meets a coarse query wherever the boxes meet).
std::uint8_t LowStep(double cells)
{
    return static_cast<std::uint8_t>(FloorWithin(cells * coarse_steps_per_cell, 1, 256) - 1);
}

std::uint8_t HighStep(double cells)
{
    return static_cast<std::uint8_t>(-FloorWithin(-cells * coarse_steps_per_cell, -254, 1) + 1);
}

} // namespace

void TBoxGrid::Clear()
{
    box_count_ = 0;
    covered_ = {};
    origin_x_ = origin_y_ = 0;
    levels_.clear();
    everywhere_.clear();
}

void TBoxGrid::Build(std::span<const TBox> boxes)
{
    Clear();
    box_count_ = boxes.size();
    const std::optional<TBox> covered = CoveredPart(boxes);
    const double width = covered ? covered->max_x - covered->min_x : 0;
    const double height = covered ? covered->max_y - covered->min_y : 0;
    if (!covered || !std::isfinite(width) || !std::isfinite(height)) {
        everywhere_.resize(boxes.size());
        std::iota(everywhere_.begin(), everywhere_.end(), 0u);
        return;
    }
    covered_ = *covered;
    origin_x_ = covered_.min_x;
    origin_y_ = covered_.min_y;

    // Square cells, about as many in the finest level as a quarter of the
    // boxes, and never more along one side; then each level's twice as wide
    // as the last's, up to one cell over the bounds.
    const double finest_cells = std::max(1.0, static_cast<double>(boxes.size()) / boxes_per_finest_cell);
    double side = std::max(std::sqrt(width * height / finest_cells), std::max(width, height) / finest_cells);
    if (!(side > 0))
        side = 1;
    while (true) {
        TLevel level;
        level.side = side;
        level.columns = CellsAlong(width, side);
        level.rows = CellsAlong(height, side);
        const bool last = level.columns == 1 && level.rows == 1;
        levels_.push_back(std::move(level));
        if (last)
            break;
        side *= 2;
    }

    // Each finite box's level, cell and coarse copy, worked out once; then
    // a count per cell, added up into starts, and a fill of each cell's
    // positions ascending while its start moves on to the next cell's; the
    // starts moved back.
    constexpr std::uint8_t not_filed = 255;
    struct TFiling {
        std::uint32_t cell;
        std::uint8_t level = not_filed;
        TCoarseBox coarse;
    };
    for (TLevel& level : levels_)
        level.starts.assign(static_cast<std::size_t>(level.columns) * static_cast<std::size_t>(level.rows) + 1, 0);
    TLargeVector<TFiling> filings(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const TBox whole = Normalised(boxes[i]);
        if (!IsFinite(whole) || !Meet(whole, covered_)) {
            everywhere_.push_back(static_cast<std::uint32_t>(i));
            continue;
        }
        const TBox box = HeldTo(whole, covered_);
        const int level_index = LevelOf(box);
        TLevel& level = levels_[static_cast<std::size_t>(level_index)];
        const TBox cells = InCells(level, box);
        const int column = std::clamp(ClampedCell(cells.min_x, level.columns), 0, level.columns - 1);
        const int row = std::clamp(ClampedCell(cells.min_y, level.rows), 0, level.rows - 1);
        const std::uint32_t cell = static_cast<std::uint32_t>(row) * static_cast<std::uint32_t>(level.columns)
            + static_cast<std::uint32_t>(column);
        filings[i] = { cell, static_cast<std::uint8_t>(level_index),
                       { LowStep(cells.min_x - column), LowStep(cells.min_y - row), HighStep(cells.max_x - column),
                         HighStep(cells.max_y - row) } };
        ++level.starts[cell + 1];
    }
    for (TLevel& level : levels_) {
        std::partial_sum(level.starts.begin(), level.starts.end(), level.starts.begin());
        level.positions.resize(level.starts.back());
        level.coarse.resize(level.starts.back());
    }
    for (std::size_t i = 0; i < filings.size(); ++i) {
        const TFiling& filing = filings[i];
        if (filing.level == not_filed)
            continue;
        TLevel& level = levels_[filing.level];
        const std::uint32_t at = level.starts[filing.cell]++;
        level.positions[at] = static_cast<std::uint32_t>(i);
        level.coarse[at] = filing.coarse;
    }
    for (TLevel& level : levels_) {
        std::copy_backward(level.starts.begin(), level.starts.end() - 2, level.starts.end() - 1);
        level.starts.front() = 0;
    }
}

std::optional<TBoxGrid::TBox> TBoxGrid::CoveredPart(std::span<const TBox> boxes)
{
    // The lowest few of each low corner coordinate and the highest few of
    // each high one (negated), enough for the farthest left out.
    const std::size_t kept = boxes.size() / boxes_beyond_cover + 2;
    TLowest low_x(kept), low_y(kept), high_x(kept), high_y(kept);
    std::size_t finite = 0;
    for (const TBox& any : boxes) {
        const TBox box = Normalised(any);
        if (!IsFinite(box))
            continue;
        ++finite;
        low_x.Take(box.min_x);
        low_y.Take(box.min_y);
        high_x.Take(-box.max_x);
        high_y.Take(-box.max_y);
    }
    if (finite == 0)
        return std::nullopt;
    // Never past the middle: the part's low corner then stays below its high
    // one.
    const std::size_t left_out = std::min((finite - 1) / 2, finite / boxes_beyond_cover + 1);
    return TBox { low_x.Nth(left_out), low_y.Nth(left_out), -high_x.Nth(left_out), -high_y.Nth(left_out) };
}

int TBoxGrid::LevelOf(const TBox& box) const
{
    const double larger = std::max(box.max_x - box.min_x, box.max_y - box.min_y);
    int level = 0;
    while (level + 1 < static_cast<int>(levels_.size()) && larger > levels_[static_cast<std::size_t>(level)].side)
        ++level;
    return level;
}

TBoxGrid::TBox TBoxGrid::InCells(const TLevel& level, const TBox& box) const
{
    return { (box.min_x - origin_x_) / level.side, (box.min_y - origin_y_) / level.side,
             (box.max_x - origin_x_) / level.side, (box.max_y - origin_y_) / level.side };
}

TBoxGrid::TCellSpan TBoxGrid::SpanOf(const TLevel& level, const TBox& query) const
{
    const TBox cells = InCells(level, query);
    const auto first = [](double low, int count) {
        return std::max(0, ClampedCell(low - 1 - rounding_slack, count));
    };
    const auto last = [](double high, int count) { return std::min(count - 1, ClampedCell(high, count)); };
    return { first(cells.min_x, level.columns), last(cells.max_x, level.columns), first(cells.min_y, level.rows),
             last(cells.max_y, level.rows) };
}

template <typename Act>
void TBoxGrid::ForEachRow(const TLevel& level, const TCellSpan& span, Act&& act) const
{
    for (int row = span.first_row; row <= span.last_row; ++row) {
        const std::size_t row_start = static_cast<std::size_t>(row) * static_cast<std::size_t>(level.columns);
        act(level.starts[row_start + static_cast<std::size_t>(span.first_column)],
            level.starts[row_start + static_cast<std::size_t>(span.last_column) + 1]);
    }
}

std::size_t TBoxGrid::CountMeeting(const TBox& query) const
{
    if (!IsFinite(Normalised(query)))
        return box_count_;
    const TBox box = HeldTo(Normalised(query), covered_);
    std::size_t count = everywhere_.size();
    for (const TLevel& level : levels_) {
        const TCellSpan span = SpanOf(level, box);
        if (!span.Empty())
            ForEachRow(level, span, [&](std::uint32_t from, std::uint32_t to) { count += to - from; });
    }
    return count;
}

void TBoxGrid::FindMeeting(const TBox& query, Positions& positions) const
{
    positions.clear();
    if (!IsFinite(Normalised(query))) {
        positions.resize(box_count_);
        std::iota(positions.begin(), positions.end(), 0u);
        return;
    }
    const TBox box = HeldTo(Normalised(query), covered_);
    // A bit per box, read in order: each position once, ascending.
    std::vector<std::uint64_t> found((box_count_ + 63) / 64);
    const auto mark = [&](std::uint32_t position) { found[position / 64] |= std::uint64_t { 1 } << (position % 64); };
    for (const TLevel& level : levels_) {
        const TCellSpan span = SpanOf(level, box);
        const TBox cells = InCells(level, box);
        for (int row = span.first_row; row <= span.last_row; ++row) {
            const std::uint8_t low_y = LowStep(cells.min_y - row), high_y = HighStep(cells.max_y - row);
            const std::size_t row_start = static_cast<std::size_t>(row) * static_cast<std::size_t>(level.columns);
            for (int column = span.first_column; column <= span.last_column; ++column) {
                const std::uint8_t low_x = LowStep(cells.min_x - column), high_x = HighStep(cells.max_x - column);
                const std::size_t cell = row_start + static_cast<std::size_t>(column);
                for (std::uint32_t i = level.starts[cell]; i < level.starts[cell + 1]; ++i) {
                    const TCoarseBox& coarse = level.coarse[i];
                    if (coarse.min_x <= high_x && coarse.max_x >= low_x && coarse.min_y <= high_y
                        && coarse.max_y >= low_y)
                        mark(level.positions[i]);
                }
            }
        }
    }
    for (const std::uint32_t position : everywhere_)
        mark(position);
    for (std::size_t word = 0; word < found.size(); ++word) {
        for (std::uint64_t bits = found[word]; bits != 0; bits &= bits - 1)
            positions.push_back(static_cast<std::uint32_t>(word * 64 + static_cast<unsigned>(std::countr_zero(bits))));
    }
}

std::size_t TBoxGrid::MemoryBytes() const
{
    std::size_t bytes = everywhere_.capacity() * sizeof(std::uint32_t);
    for (const TLevel& level : levels_)
        bytes += (level.starts.capacity() + level.positions.capacity()) * sizeof(std::uint32_t)
            + level.coarse.capacity() * sizeof(TCoarseBox);
    return bytes;
}
