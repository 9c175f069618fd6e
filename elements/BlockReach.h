#pragma once

// How far a block reference's contents can reach, told from its definition
// without placing it.
//
// The extent of a reference is the union of its placed contents' extents,
// and placing means copying and transforming every element of the
// definition. Culling a drawing's references by that extent placed each one
// just to learn whether it meets the view. Most elements' placed extents
// follow from points that the placement's scale, turn and move carry along
// (a line's ends, a solid's corners, a circle's centre, a text's centre)
// and a distance around each of them that grows at most by the placement's
// larger scale (a circle's longer axis, half a text box's diagonal, a
// nested reference's own reach). A definition is summed up once as the box
// of its points and the largest such distance; a reference's box is then
// the box of that box's four placed corners, widened by the distance times
// its larger scale. It holds the placed contents' extent, however the
// contents were placed, because every placed point lies in the placed box
// of the points and every extent lies within its scaled distance of its
// placed point.
//
// Nested references multiply their distances by their scales from the
// innermost out, the other way round from placing: the distances are kept
// with an exponent of their own (core/WideNumber.h), so that a product on
// the way that no double holds neither becomes 0 nor an infinity. A
// placement whose product of scales lies below a double's normal range
// places its points at the nearest double scale, or the smallest one,
// off by at most that smallest scale for every millimetre of their
// distance from the insertion point: the box is widened by that much for
// the distances of every level added up.
//
// Refused (the caller measures the placed contents instead): elements
// whose placed extent follows no such rule (marker points, which keep their
// own marker scale in a block, image texts, whose box comes from the text,
// arc solids, dimensions), vertical texts whose spacing works against their
// character size, definitions that cannot be walked (a ring of definitions,
// too deep a nest), an empty definition, and numbers that are not finite.
//
// The answers are kept for the walker's life: one drawing of a list and
// the drawings of block contents nested in it (render/CullingMeasures.h).

#include "core/BPoint.h"
#include "core/WideNumber.h"

#include <optional>
#include <unordered_map>
#include <utility>

class TKBlock;
class TKBlockDefine;
class TZhdData;
class TZhdElem;

class TBlockReach {
public:
    explicit TBlockReach(const TZhdData& document) : document_(document) {}

    // Lower left and upper right corners of a box that holds the extent (mode
    // 0) of the reference's placed contents; nothing when the definition is
    // refused.
    std::optional<std::pair<TBPoint, TBPoint>> BoxOf(const TKBlock& block);

private:
    // A definition in its own coordinates: the box of its points and how far
    // beyond them its extents reach at scale 1.
    struct TSummary {
        double min_x, min_y, max_x, max_y;
        TWideNumber beyond;
        // The largest sum, over the levels down to one of its elements, of
        // the distances from each level's insertion point at scale 1 on
        // every level: how many of the smallest scale its placed points
        // may lie off.
        double unscaled;
        // The largest distance of its box's corners from the origin, plus
        // `beyond`: where its placed contents lie around the insertion point
        // at scale 1, whatever the turn.
        TWideNumber RadiusAboutOrigin() const;
    };

    const std::optional<TSummary>& SummaryOf(const TKBlockDefine& define);
    std::optional<TSummary> Summarise(const TKBlockDefine& define);
    bool Add(const TZhdElem& elem, TSummary& summary, bool& any);

    const TZhdData& document_;
    std::unordered_map<const TKBlockDefine*, std::optional<TSummary>> known_;
};
