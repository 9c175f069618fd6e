/*
 * Keeps a multi-level grid over the extent boxes of a list's elements, so that a query box is
 * tested only against elements in the cells it meets. Build measures each element's mode-0 box and
 * sets aside those that are not finite. From the bounds of the rest it makes a chain of grids,
 * from about one cell per element up to a single cell, each coarser grid eight cells to one. It
 * places each element at the finest grid where its box spans at most 64 cells, and stores each
 * grid's cells as a prefix-sum table into one array of positions. Candidates and OutsideBoxHolding
 * first check IsFreshFor and rebuild when needed; Candidates returns a pointer to found_, which is
 * overwritten by the next query or Clear.
 */
#include "document/ExtentIndex.h"

#include "document/ZhdData.h"
#include "document/ZhdElemList.h"
#include "elements/ZhdElem.h"
#include "render/InfoReg.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// About one element per cell; no side longer than this.
constexpr int max_cells_per_side = 2048;
// An element whose box spans more cells is asked by every search instead.
constexpr int max_cells_per_element = 64;
// A query over more of the grid than this walks the whole list.
constexpr double max_share_of_cells = 0.25;

using Box = std::array<double, 4>; // min x, min y, max x, max y

// A box with a NaN or infinite coordinate cannot be placed on a grid; Build puts such elements in
// everywhere_ and leaves them out of the bounds.
bool IsFinite(const Box& box)
{
    return std::all_of(box.begin(), box.end(), [](double v) { return std::isfinite(v); });
}

// Picks the number of cells along one side so that cells come out near square and number about
// count: sqrt(count * length / other). For example, 100 elements over 400 by 100 give sqrt(100 *
// 400 / 100) = 20 columns; Build then takes ceil(100 / 20) = 5 rows, so each cell is 20 by 20.
int CellsAlong(double length, double other, double count)
{
    // The negated test also turns a NaN length into a single cell.
    if (!(length > 0))
        return 1;
    const double wanted = other > 0 ? std::sqrt(count * length / other) : count;
    return static_cast<int>(std::clamp(std::ceil(wanted), 1.0, static_cast<double>(max_cells_per_side)));
}

} // namespace

void TExtentIndex::Clear()
{
    built_ = false;
    // Min above max marks the bounds as empty, which OutsideBoxHolding reads as "no finite box".
    bounds_[0] = bounds_[1] = 0;
    bounds_[2] = bounds_[3] = -1;
    elements_.clear();
    grids_.clear();
    everywhere_.clear();
    found_.clear();
}

bool TExtentIndex::IsFreshFor(const TZhdElemList& list, const TZhdData& document) const
{
    // Block references measure through the block definitions and the block drawing mode, so a
    // change to either makes every stored box stale.
    if (!built_ || block_generation_ != document.GetBlockDefinesGeneration()
        || block_draw_ != document.GetInfoRegPtr().BlockDraw)
        return false;
    const TZhdElemList::ElemPtrList& items = list.GetItemsPtr();
    if (items.size() != elements_.size())
        return false;
    // Compares pointer by pointer: any replacement, insertion, removal or reordering forces a
    // rebuild, because positions are what the grids store.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].get() != elements_[i])
            return false;
    }
    return true;
}

bool TExtentIndex::SpanOf(const TGrid& grid, double min_x, double min_y, double max_x, double max_y,
                          TSpan& span) const
{
    // Touching boxes meet, and floor keeps the order of coordinates: two
    // boxes that share a point share the cell of that point.
    const auto along = [](double low, double high, double origin, double step, int count, int& first, int& last) {
        // With origin 0 and step 10, a box from 5 to 25 gives cells 0 to 2. A box edge that lies
        // exactly on the far bound gives index count and is clamped below.
        const double from = std::floor((low - origin) / step);
        const double to = std::floor((high - origin) / step);
        // NaN coordinates, or a box lying wholly before or after the grid, give no span.
        if (std::isnan(from) || std::isnan(to) || to < 0 || from > count - 1)
            return false;
        first = static_cast<int>(std::max(from, 0.0));
        last = static_cast<int>(std::min(to, static_cast<double>(count - 1)));
        return first <= last;
    };
    return along(min_x, max_x, origin_x_, grid.cell_width, grid.columns, span.first_column, span.last_column)
        && along(min_y, max_y, origin_y_, grid.cell_height, grid.rows, span.first_row, span.last_row);
}

void TExtentIndex::Build(const TZhdElemList& list, const TZhdData& document)
{
    Clear();
    const TZhdElemList::ElemPtrList& items = list.GetItemsPtr();
    TTable<Box> boxes(items.size());
    elements_.reserve(items.size());
    bool any = false;
    Box bounds {};
    for (std::size_t i = 0; i < items.size(); ++i) {
        elements_.push_back(items[i].get());
        TBPoint min, max;
        // Extent mode 0 with the document, so block references resolve through the current block
        // definitions.
        items[i]->GetExtent(min, max, document, 0);
        boxes[i] = { min.GetX(), min.GetY(), max.GetX(), max.GetY() };
        if (!IsFinite(boxes[i])) {
            everywhere_.push_back(static_cast<int>(i));
            continue;
        }
        bounds = any ? Box { std::min(bounds[0], boxes[i][0]), std::min(bounds[1], boxes[i][1]),
                             std::max(bounds[2], boxes[i][2]), std::max(bounds[3], boxes[i][3]) }
                     : boxes[i];
        any = true;
    }
    // Recorded even when no box is finite, so that an index with no grids still counts as fresh
    // and is not rebuilt on every query.
    block_generation_ = document.GetBlockDefinesGeneration();
    block_draw_ = document.GetInfoRegPtr().BlockDraw;
    built_ = true;
    // With no finite box there are no grids; queries then return only everywhere_.
    if (!any)
        return;
    std::copy(bounds.begin(), bounds.end(), bounds_);

    // The finest grid has about one cell per element, the coarsest one cell.
    origin_x_ = bounds[0];
    origin_y_ = bounds[1];
    const double width = bounds[2] - bounds[0], height = bounds[3] - bounds[1];
    const double count = static_cast<double>(items.size());
    int columns = CellsAlong(width, height, count);
    // A zero height gives a single row; otherwise the rows make up about count cells together with
    // the columns.
    int rows = height > 0 ? std::clamp(static_cast<int>(std::ceil(count / columns)), 1, max_cells_per_side) : 1;
    if (!(width > 0))
        columns = 1;
    // For 20 by 5 cells the chain is 20 by 5, then (20 + 7) / 8 = 3 by 1, then 1 by 1, and it
    // stops there.
    while (true) {
        TGrid grid;
        grid.columns = columns;
        grid.rows = rows;
        // A zero extent gets a step of 1, so the division in SpanOf stays finite.
        grid.cell_width = width > 0 ? width / columns : 1;
        grid.cell_height = height > 0 ? height / rows : 1;
        grids_.push_back(std::move(grid));
        if (columns == 1 && rows == 1)
            break;
        columns = (columns + 7) / 8;
        rows = (rows + 7) / 8;
    }
    // Coarser grids keep the cell edges of the finest, eight cells to one.
    for (std::size_t level = 1; level < grids_.size(); ++level) {
        // Recomputed from the finer grid so that coarse edges lie on fine edges. A coarse grid may
        // reach past the bounds: 3 columns of 8 * 20 = 160 cover 480, beyond a width of 400.
        grids_[level].cell_width = grids_[level - 1].cell_width * 8;
        grids_[level].cell_height = grids_[level - 1].cell_height * 8;
    }

    // Each element to the finest grid where it spans few cells (the
    // coarsest takes the rest); then, per grid, count per cell and fill.
    TTable<std::pair<int, TSpan>> placed(items.size(), { -1, TSpan() });
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!IsFinite(boxes[i]))
            continue;
        for (std::size_t level = 0; level < grids_.size(); ++level) {
            TSpan span;
            if (!SpanOf(grids_[level], boxes[i][0], boxes[i][1], boxes[i][2], boxes[i][3], span))
                break; // cannot happen inside the bounds; left to the exact test
            // The coarsest grid takes any box still too wide, so a finite box is normally always
            // placed.
            if (span.Cells() <= max_cells_per_element || level + 1 == grids_.size()) {
                placed[i] = { static_cast<int>(level), span };
                break;
            }
        }
        if (placed[i].first < 0)
            everywhere_.push_back(static_cast<int>(i));
    }
    // Non-finite elements were pushed first and unplaced ones after them; sorting keeps
    // everywhere_ ascending.
    std::sort(everywhere_.begin(), everywhere_.end());
    for (std::size_t level = 0; level < grids_.size(); ++level) {
        TGrid& grid = grids_[level];
        const std::size_t cells = static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows);
        // The count for cell c goes into starts[c + 1]; the prefix sum below then turns starts[c]
        // into the first slot of cell c.
        grid.starts.assign(cells + 1, 0);
        const auto each_cell = [&](const TSpan& span, auto&& act) {
            for (int row = span.first_row; row <= span.last_row; ++row) {
                for (int column = span.first_column; column <= span.last_column; ++column)
                    act(static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columns)
                        + static_cast<std::size_t>(column));
            }
        };
        for (const auto& [at_level, span] : placed) {
            if (at_level == static_cast<int>(level))
                each_cell(span, [&](std::size_t cell) { ++grid.starts[cell + 1]; });
        }
        for (std::size_t c = 0; c < cells; ++c)
            grid.starts[c + 1] += grid.starts[c];
        grid.positions.resize(grid.starts[cells]);
        // One write cursor per cell, starting at that cell's first slot.
        TTable<std::uint32_t> next(grid.starts.begin(), grid.starts.end() - 1);
        // Filling in ascending i keeps each cell's positions ascending.
        for (std::size_t i = 0; i < placed.size(); ++i) {
            if (placed[i].first == static_cast<int>(level))
                each_cell(placed[i].second,
                          [&](std::size_t cell) { grid.positions[next[cell]++] = static_cast<int>(i); });
        }
    }
}

const std::vector<int>* TExtentIndex::Candidates(const TZhdElemList& list, const TZhdData& document, TBPoint min,
                                                 TBPoint max)
{
    if (!IsFreshFor(list, document))
        Build(list, document);
    // Non-finite elements are always candidates.
    found_ = everywhere_;
    for (std::size_t level = 0; level < grids_.size(); ++level) {
        const TGrid& grid = grids_[level];
        TSpan span;
        // A box that misses one grid can still meet a coarser one, which reaches further, so the
        // loop goes on.
        if (!SpanOf(grid, min.GetX(), min.GetY(), max.GetX(), max.GetY(), span))
            continue;
        // Only the finest grid decides. For a 20 by 5 grid, a query meeting more than 25 of its
        // 100 cells returns nullptr, and the caller walks the whole list.
        if (level == 0 && span.Cells() > max_share_of_cells * grid.columns * grid.rows)
            return nullptr;
        // The cells of one row are contiguous in starts, so each row needs one range, from
        // starts[first] to starts[last + 1].
        for (int row = span.first_row; row <= span.last_row; ++row) {
            const std::size_t row_start = static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.columns);
            const std::size_t from = grid.starts[row_start + static_cast<std::size_t>(span.first_column)];
            const std::size_t to = grid.starts[row_start + static_cast<std::size_t>(span.last_column) + 1];
            found_.insert(found_.end(), grid.positions.begin() + static_cast<std::ptrdiff_t>(from),
                          grid.positions.begin() + static_cast<std::ptrdiff_t>(to));
        }
    }
    // An element that spans several cells, or matches through everywhere_, is gathered more than
    // once; sort and unique leave each position once, in ascending order.
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    return &found_;
}

const std::vector<int>* TExtentIndex::OutsideBoxHolding(const TZhdElemList& list, const TZhdData& document,
                                                        TBPoint min, TBPoint max)
{
    if (!IsFreshFor(list, document))
        Build(list, document);
    // No finite box at all leaves the bounds empty: every box is held.
    const bool held = bounds_[0] > bounds_[2]
        || (min.GetX() <= bounds_[0] && min.GetY() <= bounds_[1] && max.GetX() >= bounds_[2]
            && max.GetY() >= bounds_[3]);
    // Only when the query box covers the whole bounds are all finite boxes known to meet it,
    // leaving just everywhere_ to test.
    return held ? &everywhere_ : nullptr;
}
