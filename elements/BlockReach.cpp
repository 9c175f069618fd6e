#include "elements/BlockReach.h"

#include "core/Finite.h"
#include "document/BlockExpansion.h"
#include "document/KBlockDefine.h"
#include "document/ZhdData.h"
#include "elements/BlockScale.h"
#include "elements/KBlock.h"
#include "elements/KCircle.h"
#include "elements/KLine.h"
#include "elements/KMoji.h"
#include "elements/KPoint.h"
#include "elements/KSolid.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

// The placements' own arithmetic rounds: boxes are widened by this share of
// their coordinates' size, far more than rounding can move a placed point.
constexpr double rounding_margin = 1e-9;

// The larger of a placement's two scales, by size: no placed distance grows
// by more.
TWideNumber LargerScale(const TKBlock& block)
{
    return std::max(AppliedBlockScale(block.GetWideScaleX()).Magnitude(),
                    AppliedBlockScale(block.GetWideScaleY()).Magnitude());
}

// How far a point placed at the nearest double of a scale below a double's
// normal range may lie from where the scale itself puts it, for every
// millimetre of its distance from the insertion point: the smallest scale,
// and as much again for the rounding of the placement's arithmetic there.
constexpr double below_range_margin = 2 * std::numeric_limits<double>::denorm_min();

} // namespace

TWideNumber TBlockReach::TSummary::RadiusAboutOrigin() const
{
    const double x = std::max(std::fabs(min_x), std::fabs(max_x));
    const double y = std::max(std::fabs(min_y), std::fabs(max_y));
    return TWideNumber(std::hypot(x, y)) + beyond;
}

std::optional<std::pair<TBPoint, TBPoint>> TBlockReach::BoxOf(const TKBlock& block)
{
    const TKBlockDefine* define = document_.FindBlockDefine(static_cast<std::uint32_t>(block.GetBlockNumber()));
    if (define == nullptr)
        return std::nullopt;
    const std::optional<TSummary>& summary = SummaryOf(*define);
    if (!summary)
        return std::nullopt;

    // The summary's corners scaled, turned and moved as placing does it.
    const double sx = TZhdElem::AppliedScale(block.GetScaleX()), sy = TZhdElem::AppliedScale(block.GetScaleY());
    const double turn = block.GetAngle().GetRadians();
    const double cos_turn = std::cos(turn), sin_turn = std::sin(turn);
    const TBPoint at = block.GetPos();
    double min_x = HUGE_VAL, min_y = HUGE_VAL, max_x = -HUGE_VAL, max_y = -HUGE_VAL;
    for (const double x : { summary->min_x, summary->max_x }) {
        for (const double y : { summary->min_y, summary->max_y }) {
            const double scaled_x = x * sx, scaled_y = y * sy;
            const double placed_x = scaled_x * cos_turn - scaled_y * sin_turn + at.GetX();
            const double placed_y = scaled_x * sin_turn + scaled_y * cos_turn + at.GetY();
            min_x = std::min(min_x, placed_x);
            min_y = std::min(min_y, placed_y);
            max_x = std::max(max_x, placed_x);
            max_y = std::max(max_y, placed_y);
        }
    }
    const TWideNumber larger = LargerScale(block);
    const double size
        = (TWideNumber(std::max(std::fabs(at.GetX()), std::fabs(at.GetY()))) + larger * summary->RadiusAboutOrigin())
              .Nearest();
    const double widen
        = (larger * summary->beyond).Nearest() + rounding_margin * size + below_range_margin * summary->unscaled;
    if (!AllFinite({ min_x, min_y, max_x, max_y, widen }))
        return std::nullopt;
    return std::pair { TBPoint(min_x - widen, min_y - widen), TBPoint(max_x + widen, max_y + widen) };
}

const std::optional<TBlockReach::TSummary>& TBlockReach::SummaryOf(const TKBlockDefine& define)
{
    const auto known = known_.find(&define);
    if (known != known_.end())
        return known->second;
    std::optional<TSummary> summary = Summarise(define);
    return known_[&define] = summary;
}

std::optional<TBlockReach::TSummary> TBlockReach::Summarise(const TKBlockDefine& define)
{
    // The same guard as placing: a definition that places itself is refused.
    const TBlockExpansion guard(document_, define.GetNumber());
    if (!guard.Entered())
        return std::nullopt;
    TSummary summary { HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, TWideNumber(), 0 };
    bool any = false;
    const TZhdElemList& elements = define.GetElemListRef();
    for (auto it = elements.Begin(); it != elements.End(); ++it) {
        if (!Add(**it, summary, any))
            return std::nullopt;
    }
    if (!any || !summary.beyond.IsFinite()
        || !AllFinite({ summary.min_x, summary.min_y, summary.max_x, summary.max_y, summary.unscaled }))
        return std::nullopt;
    return summary;
}

// Takes in the element's points and how far its extent reaches beyond them;
// false when its placed extent does not follow them.
bool TBlockReach::Add(const TZhdElem& elem, TSummary& summary, bool& any)
{
    // A point, how far its extent reaches beyond it, and the distances of
    // the levels below it at scale 1 (a millimetre a level for the
    // rounding of placing it).
    const auto take = [&](const TBPoint& point, TWideNumber beyond, double unscaled_below) {
        summary.min_x = std::min(summary.min_x, point.GetX());
        summary.min_y = std::min(summary.min_y, point.GetY());
        summary.max_x = std::max(summary.max_x, point.GetX());
        summary.max_y = std::max(summary.max_y, point.GetY());
        summary.beyond = std::max(summary.beyond, beyond);
        summary.unscaled = std::max(summary.unscaled, std::hypot(point.GetX(), point.GetY()) + 1 + unscaled_below);
        any = true;
        return AllFinite({ point.GetX(), point.GetY() }) && beyond.IsFinite();
    };
    const auto take_plain = [&](const TBPoint& point, double beyond) {
        return take(point, TWideNumber(beyond), beyond);
    };
    // By the class, not the type code: only these classes are known to
    // follow their points.
    if (const auto* line = dynamic_cast<const TKLine*>(&elem))
        return take_plain(line->GetStart(), 0) && take_plain(line->GetEnd(), 0);
    if (const auto* arc = dynamic_cast<const TKCircle*>(&elem)) {
        // Its extent is the box of its radius; a scaled circle's radius is
        // its image's longer axis, at most the larger scale times its own
        // longer one.
        return take_plain(arc->GetCenter(), std::fabs(arc->GetRadius()) * std::max(1.0, std::fabs(arc->GetFlatness())));
    }
    if (const auto* text = dynamic_cast<const TKMoji*>(&elem)) {
        // A scaled text keeps its box centre where the scaling takes it, its
        // width grows by |sx| (with its spacing) and its height by |sy|; an
        // unscaled one keeps its box whole, whose centre may lie off that
        // point when the stored end disagrees with the width.
        if (text->HasImageSpec())
            return false;
        if (text->IsVertical() && text->GetSize().GetHeight() * text->GetSize().GetSpacing() < 0)
            return false;
        const TBPoint centre = text->GetBoxPoint(4, 0, 0, 0);
        TBPoint low, high;
        text->GetExtent(low, high, document_, 0);
        const double off_centre = std::hypot((low.GetX() + high.GetX()) / 2 - centre.GetX(),
                                             (low.GetY() + high.GetY()) / 2 - centre.GetY());
        return take_plain(centre, off_centre + std::hypot(text->GetTextWidth(), text->GetCharHeight()) / 2);
    }
    if (const auto* point = dynamic_cast<const TKPoint*>(&elem))
        return !point->IsMarker() && take_plain(point->GetPos(), 0);
    if (const auto* solid = dynamic_cast<const TKSolid*>(&elem)) {
        return !solid->IsArcSolid() && take_plain(solid->GetPoint1(), 0) && take_plain(solid->GetPoint2(), 0)
            && take_plain(solid->GetPoint3(), 0) && take_plain(solid->GetPoint4(), 0);
    }
    if (const auto* block = dynamic_cast<const TKBlock*>(&elem)) {
        // A nested reference is placed anew by the outer placement: its
        // scales multiply and its turns add, so its contents stay within its
        // own reach times its larger scale around its insertion point.
        const TKBlockDefine* define = document_.FindBlockDefine(static_cast<std::uint32_t>(block->GetBlockNumber()));
        if (define == nullptr)
            return false;
        const std::optional<TSummary>& inner = SummaryOf(*define);
        return inner && take(block->GetPos(), LargerScale(*block) * inner->RadiusAboutOrigin(), inner->unscaled);
    }
    return false;
}
