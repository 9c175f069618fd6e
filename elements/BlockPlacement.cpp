/*
 * Gives a block reference the placed contents of its definition and shares them through the
 * document's cache. PlacedContents builds a key from the reference, the document's definition
 * generation and the use, then returns the cached copy or makes one with Place and keeps it.
 * TBlockWalk finds the definition and enters its expansion guard before asking for contents, so
 * nested placing stops at a definition already being walked. Extent unions the copies' boxes and
 * keeps the answer for modes 0 and 1.
 */
#include "elements/BlockPlacement.h"

#include "document/PlacedBlockCache.h"
#include "document/ZhdData.h"
#include "document/ZhdElemList.h"
#include "elements/KBlock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The placement's angle in its own unit, so that the key tells apart angles
// that read the same in radians but place differently.
double AngleValue(const TAngle& angle)
{
    // The kind is also stored in the key, so two angles with equal stored values but different
    // kinds still get different cache entries.
    switch (angle.GetKind()) {
    case TAngle::KindDegrees:
        return angle.GetDegrees();
    case TAngle::KindPackedDMS:
        return angle.GetPackedDMS();
    default:
        return angle.GetRadians();
    }
}

TBlockPlacementKey KeyOf(const TKBlock& block, const TZhdData& document, TPlacementUse use)
{
    TBlockPlacementKey key;
    // The generation comes first so that any change to the block definitions makes every earlier
    // key miss.
    key.generation = document.GetBlockDefinesGeneration();
    key.number = static_cast<std::uint32_t>(block.GetBlockNumber());
    key.x = block.GetPos().GetX();
    key.y = block.GetPos().GetY();
    key.scale_x = block.GetWideScaleX().Fraction();
    key.scale_y = block.GetWideScaleY().Fraction();
    key.scale_x_tail = block.GetWideScaleX().FractionTail();
    key.scale_y_tail = block.GetWideScaleY().FractionTail();
    key.scale_x_exponent = block.GetWideScaleX().Exponent();
    key.scale_y_exponent = block.GetWideScaleY().Exponent();
    key.angle = AngleValue(block.GetAngle());
    key.angle_kind = block.GetAngle().GetKind();
    key.takes_layer = use == TPlacementUse::Measuring || block.GetPenStyle() == 1;
    // Without the layer, group and layer keep the key's defaults, so references on different
    // layers share one copy.
    if (key.takes_layer) {
        key.group = block.GetGLayer();
        key.layer = block.GetLayer();
    }
    // Only drawing passes the selection on; measuring keys ignore it, so selecting a reference
    // does not discard its measured copy.
    key.selected = use == TPlacementUse::Drawing && block.GetElemFlg().IsSet(TZhdElem::SelectedMark) != 0;
    key.block_draw = document.GetInfoRegPtr().BlockDraw != 0;
    return key;
}

// Copies the definition's unselected elements and places each copy: layer,
// then scale, turn and move (TZhdElem::Transform; a nested reference's
// scales multiply by the placement's in full), then the selection mark.
std::shared_ptr<TPlacedBlock> Place(const TKBlockDefine& define, const TBlockPlacementKey& key, const TKBlock& block,
                                    const TZhdData& document)
{
    TZhdElemList copies;
    copies.Copy(define.GetElemListRef(), document, 0, 0);
    TPlacedBlock::ElemPtrs placed(copies.Begin(), copies.End());
    for (const TZhdElemPtr& shared : placed) {
        TZhdElem& copy = *shared;
        if (key.takes_layer) {
            copy.SetGLayer(key.group);
            copy.SetLayer(key.layer);
        }
        // A nested reference is placed relative to this reference as a whole rather than moved as
        // a plain element, so its own contents can be placed again later.
        if (copy.GetTypeCode() == TZhdElem::BlockCode)
            static_cast<TKBlock&>(copy).PlaceWithin(block, document);
        else
            copy.TransformTo(document, block.GetPos(), block.GetAngle(), block.GetScaleX(), block.GetScaleY());
        if (key.selected)
            copy.GetElemFlgPtr().SetBit(TZhdElem::SelectedMark);
    }
    return std::make_shared<TPlacedBlock>(std::move(placed));
}

std::shared_ptr<TPlacedBlock> PlacedContents(const TKBlockDefine& define, const TKBlock& block,
                                            const TZhdData& document, TPlacementUse use)
{
    TPlacedBlockCache& cache = document.GetPlacedBlocks();
    const TBlockPlacementKey key = KeyOf(block, document, use);
    if (std::optional<std::shared_ptr<TPlacedBlock>> known = cache.Find(key))
        return *std::move(known);
    std::shared_ptr<TPlacedBlock> placed = Place(define, key, block, document);
    // One more than the element count, so an empty copy still costs 1; three elements cost 4.
    const std::size_t cost = placed->Elements().size() + 1;
    return cache.Keep(key, std::move(placed), cost);
}

} // namespace

std::optional<std::pair<TBPoint, TBPoint>> TPlacedBlock::Extent(const TZhdData& document, int mode)
{
    const bool kept = mode == 0 || mode == 1;
    // The outer optional records that the extent was worked out, and the inner one may be empty.
    // An empty copy's missing extent is therefore kept too.
    if (kept && extents_[mode])
        return *extents_[mode];
    // If a nested walk is refused while the boxes are gathered, the count changes and the result
    // is not kept.
    const std::uint64_t refusals = document.GetBlockExpansionRefusals();
    std::optional<std::pair<TBPoint, TBPoint>> extent;
    constexpr double unset = std::numeric_limits<double>::quiet_NaN();
    for (const TZhdElemPtr& elem : elements_) {
        // A nested reference that cannot be walked leaves its box unset: it
        // has no extent, and must not stretch this one to the origin.
        TBPoint min(unset, unset), max(unset, unset);
        elem->GetExtent(min, max, document, mode);
        // A box still holding the NaN it started with is skipped.
        if (std::isnan(min.GetX()) || std::isnan(min.GetY()) || std::isnan(max.GetX()) || std::isnan(max.GetY()))
            continue;
        if (!extent) {
            extent.emplace(min, max);
            continue;
        }
        extent->first.SetXY(std::min(extent->first.GetX(), min.GetX()), std::min(extent->first.GetY(), min.GetY()));
        extent->second.SetXY(std::max(extent->second.GetX(), max.GetX()),
                             std::max(extent->second.GetY(), max.GetY()));
    }
    if (kept && document.GetBlockExpansionRefusals() == refusals)
        extents_[mode] = extent;
    return extent;
}

TBlockWalk::TBlockWalk(const TKBlock& block, const TZhdData& document, TPlacementUse use)
{
    // A number no definition carries places the first definition: the
    // guard watches the one actually placed.
    const TKBlockDefine* define = document.FindBlockDefine(static_cast<std::uint32_t>(block.GetBlockNumber()));
    // With no definition, placed_ stays null and Contents returns null.
    if (define == nullptr)
        return;
    guard_.emplace(document, define->GetNumber());
    // A guard that is not entered leaves placed_ null, which ends walks that loop back on
    // themselves.
    if (guard_->Entered())
        placed_ = PlacedContents(*define, block, document, use);
}
