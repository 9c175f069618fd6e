#include "elements/KBlock.h"

#include "elements/BlockPlacement.h"
#include "elements/BlockScale.h"

#include <cmath>

namespace {

using NearestQuery = int (TZhdElem::*)(const TBPoint&, const TZhdData&, TBPoint&, double&, double) const;

// The placed element whose answer to the query is strictly nearer than every
// earlier one. One that cannot come nearer than the bound or the answer so
// far could not be taken, and is not asked.
int NearestOfContents(const TKBlock& block, NearestQuery query_of, const TBPoint& query, const TZhdData& document,
                      TBPoint& point, double& distance, double bound)
{
    distance = 1e308;
    const TBlockWalk walk(block, document, TPlacementUse::Measuring);
    if (walk.Contents() == nullptr)
        return 0;
    int found = 0;
    for (const TZhdElemPtr& elem : walk.Contents()->Elements()) {
        const double nearest = std::fmin(bound, std::fabs(distance));
        if (elem->CannotComeNearer(query, document, nearest))
            continue;
        TBPoint candidate;
        double candidate_distance = 0;
        if (((*elem).*query_of)(query, document, candidate, candidate_distance, nearest) == 0)
            continue;
        if (std::fabs(distance) > std::fabs(candidate_distance)) {
            point = candidate;
            distance = candidate_distance;
            found = 1;
        }
    }
    return found;
}

} // namespace

TBPoint TKBlock::GetKeyPoint(int) const
{
    return position_;
}

void TKBlock::GetExtent(TBPoint& min, TBPoint& max, const TZhdData& document, int flag) const
{
    const TBlockWalk walk(*this, document, TPlacementUse::Measuring);
    if (walk.Contents() == nullptr)
        return;
    if (const auto extent = walk.Contents()->Extent(document, flag)) {
        min = extent->first;
        max = extent->second;
    }
}

int TKBlock::NearestPoint(const TBPoint& query, const TZhdData& document, TBPoint& point, double& distance) const
{
    return NearestPointWithin(query, document, point, distance, HUGE_VAL);
}

int TKBlock::NearestEndPoint(const TBPoint& query, const TZhdData& document, TBPoint& point, double& distance) const
{
    return NearestEndPointWithin(query, document, point, distance, HUGE_VAL);
}

int TKBlock::NearestPointWithin(const TBPoint& query, const TZhdData& document, TBPoint& point, double& distance,
                                double bound) const
{
    return NearestOfContents(*this, &TZhdElem::NearestPointWithin, query, document, point, distance, bound);
}

int TKBlock::NearestEndPointWithin(const TBPoint& query, const TZhdData& document, TBPoint& point,
                                   double& distance, double bound) const
{
    return NearestOfContents(*this, &TZhdElem::NearestEndPointWithin, query, document, point, distance, bound);
}

void TKBlock::MoveBy(TBPoint offset, const TZhdData&)
{
    position_ += offset;
}

void TKBlock::Rotate(TAngle angle, const TZhdData&)
{
    angle_ += angle;
    position_.RotateAbout(TBPoint(0.0, 0.0), angle, position_);
}

namespace {

// A stored scale of 0 places at scale 1: scaling such a block must start
// from 1, or a default block would never grow. A factor of 0 leaves it
// unset.
TWideNumber ScaledFactor(const TWideNumber& stored, const TWideNumber& factor)
{
    return AppliedBlockScale(stored) * factor;
}

} // namespace

void TKBlock::Scale(double sx, double sy, const TZhdData&)
{
    scale_x_ = ScaledFactor(scale_x_, TWideNumber(sx));
    scale_y_ = ScaledFactor(scale_y_, TWideNumber(sy));
    position_.SetXY(position_.GetX() * sx, position_.GetY() * sy);
}

void TKBlock::PlaceWithin(const TKBlock& outer, const TZhdData& document)
{
    // Scaled as TKBlock::Scale does, but by the outer scales in full rather
    // than the doubles nearest them, which lose what lies beyond a double's
    // range and the bits a subnormal double drops: 1e-200 · 1e-200 · 1e200
    // · 1e200 is 1, the insertion point at 1e200 · 1e200 · 1e-300 is no
    // infinity times 1e-300, and 1e-200 · 3e-124 · 1e300 · 1e24 is 3. Only
    // a scale of exactly 1 leaves them as they are.
    const TWideNumber outer_x = AppliedBlockScale(outer.scale_x_), outer_y = AppliedBlockScale(outer.scale_y_);
    const TWideNumber one(1.0);
    if (outer_x != one || outer_y != one) {
        scale_x_ = ScaledFactor(scale_x_, outer_x);
        scale_y_ = ScaledFactor(scale_y_, outer_y);
        position_.SetXY((TWideNumber(position_.GetX()) * outer_x).Nearest(),
                        (TWideNumber(position_.GetY()) * outer_y).Nearest());
    }
    // Turned and moved as every placed element.
    TransformTo(document, outer.GetPos(), outer.GetAngle(), 1, 1);
}
