#pragma once

// A loose grid over numbered boxes, to find the boxes that may meet a query
// box without asking every one of them.
//
// The grid has levels of square cells over the part of the plane that the
// finite boxes cover, each level's cells twice as wide as the last's: the
// finest has about one cell to every four boxes, the coarsest one cell over
// the part. A box is filed once, in the finest level whose cell side is at
// least its larger side, in the cell that holds its lower left corner; it
// then lies within that cell and the cells above and to the right of it. A
// query therefore asks, at each level, the cells from one below and to the
// left of the cell of its lower left corner to the cell of its upper right
// corner. Touching counts as meeting; a box or query whose corners are the
// wrong way round is taken as the box they span.
//
// The covered part leaves out the farthest few boxes on each side, so that
// a damaged drawing's few absurd coordinates cannot make every cell as
// large as the range of doubles. Boxes are filed held to the part (the
// piece of them inside it) and a query is held to it the same way, corner
// by corner: a box that meets the query also meets the query held to the
// part. Boxes that are not finite or lie wholly outside the part are filed
// nowhere and answer every query.
//
// Each filed box keeps a coarse copy of itself beside its position: its
// corners in 127ths of its cell's side from the cell's lower left corner,
// one byte each, rounded outwards by one step. A query's corners are
// rounded the same way, cell by cell, and only the boxes whose coarse copy
// meets the query's are given: the cells of coarse levels reach far beyond
// the query, but their boxes rarely do.
//
// The answer is a superset: every box that meets the query is in it, with
// few others near it; the caller tests each one as it would without the
// grid. Positions come ascending, each once.
//
// Cost: building is linear in the boxes (a few selections of the covered
// part's corners, one count per cell, then a fill); a query visits its
// cells at every level, compares the coarse copies there and marks each
// position found in a bit per box. Memory: eight bytes per box (its
// position and coarse copy) and four per cell, with about a third of a cell
// per box over all levels for an even spread and never much more than one;
// plus the positions of the boxes filed nowhere. A covered part whose width
// or height is not finite gives no cells: every box then answers every
// query.

#include "platform/LargeBlock.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class TBoxGrid {
public:
    struct TBox {
        double min_x, min_y, max_x, max_y;
    };
    using Positions = std::vector<std::uint32_t>;

    // Files the boxes; box i has position i. Replaces what was filed.
    void Build(std::span<const TBox> boxes);
    void Clear();

    // How many positions FindMeeting would give: cheap, from the cells'
    // starts alone. The query must be finite.
    std::size_t CountMeeting(const TBox& query) const;
    // Replaces the positions with those, ascending, of the boxes that may
    // meet the query (finite), and of every box that is not finite.
    void FindMeeting(const TBox& query, Positions& positions) const;

    std::size_t BoxCount() const { return box_count_; }
    // The bytes the grid keeps.
    std::size_t MemoryBytes() const;

private:
    // A box's corners in steps of a 127th of its cell's side from the cell's
    // lower left corner, rounded outwards by a step and held to 0 .. 255.
    struct TCoarseBox {
        std::uint8_t min_x, min_y, max_x, max_y;
    };
    // Megabytes for a large drawing, faulted in by huge pages where the
    // system has them.
    template <typename T>
    using TLargeVector = std::vector<T, TLargeBlockAllocator<T>>;
    struct TLevel {
        double side = 1;
        int columns = 1, rows = 1;
        // Cell c (row by row) holds filed positions [starts[c], starts[c + 1]).
        TLargeVector<std::uint32_t> starts;
        TLargeVector<std::uint32_t> positions;
        // The coarse copy of the box at each filed position.
        TLargeVector<TCoarseBox> coarse;
    };
    // The cells a query asks at one level: columns and rows, inclusive.
    struct TCellSpan {
        int first_column, last_column, first_row, last_row;
        bool Empty() const { return first_column > last_column || first_row > last_row; }
    };

    // The part the cells cover; nothing when no box is finite.
    static std::optional<TBox> CoveredPart(std::span<const TBox> boxes);
    int LevelOf(const TBox& box) const;
    // The box's corners counted in cells of the level from the origin.
    TBox InCells(const TLevel& level, const TBox& box) const;
    TCellSpan SpanOf(const TLevel& level, const TBox& query) const;
    // Each row of the span's cells as one range of the level's positions.
    template <typename Act>
    void ForEachRow(const TLevel& level, const TCellSpan& span, Act&& act) const;

    std::size_t box_count_ = 0;
    TBox covered_ {};
    double origin_x_ = 0, origin_y_ = 0;
    std::vector<TLevel> levels_;
    // Boxes that are not finite or lie wholly outside the covered part, and
    // all boxes when there are no cells.
    Positions everywhere_;
};
