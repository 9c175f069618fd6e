#include "elements/KBlock.h"

#include "elements/BlockPlacement.h"

#include <cmath>
#include <limits>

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
// from 1, or a default block would never grow. A product of two scales too
// small for a double is still a scale, not that unset 0: it keeps the
// smallest size of its sign, so that the contents shrink onto the insertion
// point as the block's reach says they do, instead of coming back full size.
double ScaledFactor(double stored, double factor)
{
    const double product = (stored == 0 ? 1.0 : stored) * factor;
    if (product == 0 && factor != 0)
        return std::copysign(std::numeric_limits<double>::denorm_min(), product);
    return product;
}

} // namespace

void TKBlock::Scale(double sx, double sy, const TZhdData&)
{
    scale_x_ = ScaledFactor(scale_x_, sx);
    scale_y_ = ScaledFactor(scale_y_, sy);
    position_.SetXY(position_.GetX() * sx, position_.GetY() * sy);
}
