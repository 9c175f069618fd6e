/*
 * Builds the benchmark plans that nest block definitions deeply, on top of the 2,000-element
 * render mix. Chain definitions are appended first; the plan then places them by one top reference
 * or by one reference per level laid out in rows. The selected nest is built on the same plan. Its
 * definitions spread their contents over three layers of group 0, and the states of two of those
 * layers are changed on the plan's own header. Its top reference is then appended already marked
 * selected.
 */
#include "bench/support/ChainDrawing.h"

#include "bench/support/BlockSolidDrawing.h"
#include "bench/support/Random.h"
#include "bench/support/RenderDrawing.h"
#include "bench/support/TextDrawing.h"
#include "document/KBlockDefine.h"
#include "document/ZhdData.h"
#include "elements/KBlock.h"
#include "elements/KCircle.h"
#include "elements/KLine.h"
#include "elements/KMoji.h"
#include "elements/KSolid.h"

#include <boost/make_shared.hpp>

#include <memory>
#include <numbers>
#include <string>

namespace {

// Rows of references to every level, 10 mm apart, 14 mm between rows,
// centred on the sheet.
constexpr int references_per_row = 80;
constexpr double reference_spacing = 10;
constexpr double row_spacing = 14;

boost::shared_ptr<TKBlock> ReferenceTo(std::uint32_t number, TBPoint at)
{
    auto block = boost::make_shared<TKBlock>();
    // Scale 1 on both axes and no rotation; the definition number goes in as an int.
    block->SetBlock(at, 1, 1, TAngle(0.0), static_cast<int>(number));
    return block;
}

void AppendChain(TZhdData& document, int depth)
{
    for (int k = 0; k < depth; ++k) {
        // Chain numbers run on without gaps from FirstChainNumber, so level k + 1 is always number
        // + 1.
        const std::uint32_t number = FirstChainNumber + static_cast<std::uint32_t>(k);
        TKBlockDefine define;
        define.SetNumber(number);
        define.SetName("chain " + std::to_string(k));
        TZhdElemList contents;
        auto line = boost::make_shared<TKLine>();
        line->SetLine(TBPoint(0, 0), TBPoint(8, 0));
        contents.Append(line);
        contents.Append(boost::make_shared<TKCircle>(TBPoint(4, 4), 3.0, TAngle(), TAngle(2 * std::numbers::pi),
                                                     TAngle(), 1.0, 1));
        // The deepest level gets no reference, which ends the chain.
        if (k + 1 < depth)
            contents.Append(ReferenceTo(number + 1, TBPoint(3, 2)));
        define.SetElemList(contents);
        document.AppendBlockDefine(define);
    }
}

void PlaceChain(TZhdData& document, int depth, TChainPlacement placement)
{
    TZhdElemList& list = document.GetElemListPtr();
    if (placement == TChainPlacement::Top) {
        list.Append(ReferenceTo(FirstChainNumber, TBPoint(-50, -50)));
        return;
    }
    // Rounds up: a depth of 170 needs (170 + 79) / 80 = 3 rows.
    const int rows = (depth + references_per_row - 1) / references_per_row;
    // The rows are centred on the origin: left is -400 and, for 3 rows, bottom is -21.
    const double left = -reference_spacing * references_per_row / 2, bottom = -row_spacing * rows / 2;
    for (int k = 0; k < depth; ++k) {
        // Fills each row left to right. Level 85 lands in column 5 of row 1, at (-350, -7).
        const TBPoint at(left + reference_spacing * (k % references_per_row),
                         bottom + row_spacing * (k / references_per_row));
        list.Append(ReferenceTo(FirstChainNumber + static_cast<std::uint32_t>(k), at));
    }
}

// The nest's layers, all in group 0.
constexpr std::uint16_t editable_layer = 0;
constexpr std::uint16_t display_only_layer = 1;
constexpr std::uint16_t hidden_layer = 2;

template <typename Elem>
boost::shared_ptr<Elem> OnLayer(boost::shared_ptr<Elem> elem, std::uint16_t layer, int pen)
{
    elem->SetGLayer(0);
    elem->SetLayer(layer);
    elem->SetPenColor(static_cast<std::uint16_t>(pen));
    return elem;
}

boost::shared_ptr<TKLine> LineAt(double y)
{
    auto line = boost::make_shared<TKLine>();
    line->SetLine(TBPoint(0.0, y), TBPoint(8.0, y));
    return line;
}

// A reference whose contents keep their own layers.
boost::shared_ptr<TKBlock> NestReference(std::uint32_t number, TBPoint at, double scale, std::uint16_t layer)
{
    auto block = boost::make_shared<TKBlock>();
    block->SetBlock(at, scale, scale, TAngle(0.0), static_cast<int>(number));
    block->SetPenStyle(2);
    return OnLayer(block, layer, 1);
}

void AppendNest(TZhdData& document, int depth)
{
    // A fixed seed, so every run and every process gets the same labels.
    TRandom random(0x5E1Eu);
    for (int k = 0; k < depth; ++k) {
        const std::uint32_t number = FirstNestNumber + static_cast<std::uint32_t>(k);
        // Pens cycle through 1 to 8: level 9 uses pen 2.
        const int pen = 1 + k % 8;
        TKBlockDefine define;
        define.SetNumber(number);
        define.SetName("nest " + std::to_string(k));
        TZhdElemList contents;
        contents.Append(OnLayer(LineAt(0), editable_layer, pen));
        contents.Append(OnLayer(boost::make_shared<TKCircle>(TBPoint(4, 4), 3.0, TAngle(),
                                                             TAngle(2 * std::numbers::pi), TAngle(), 1.0, 1),
                                editable_layer, pen));
        auto ellipse = boost::make_shared<TKSolid>();
        ellipse->SetSolid(TBPoint(6, 6), TBPoint(1.5, 0.5), TBPoint(0, 0),
                          TBPoint(2 * std::numbers::pi, TKSolid::WholeEllipseValue), 0);
        ellipse->SetPenStyle(TKSolid::EllipseKind);
        contents.Append(OnLayer(ellipse, editable_layer, pen));
        contents.Append(OnLayer(RandomTextAt(random, TBPoint(1, 1), 1.5), editable_layer, pen));
        // Each level places one of the BlockDefinitionCount symbol definitions, chosen by its
        // level modulo that count, at a fifth of its size.
        contents.Append(NestReference(static_cast<std::uint32_t>(k % BlockDefinitionCount), TBPoint(2, 6), 0.2,
                                      editable_layer));
        contents.Append(OnLayer(LineAt(1), display_only_layer, pen));
        contents.Append(OnLayer(LineAt(2), hidden_layer, pen));
        if (k + 1 < depth)
            contents.Append(NestReference(number + 1, TBPoint(3, 2), 1,
                                          k % 4 == 3 ? display_only_layer : editable_layer));
        define.SetElemList(contents);
        document.AppendBlockDefine(define);
    }
}

void SetLayerState(TZhdData& document, std::uint16_t layer, int state)
{
    // GetLayer hands back a copy of the layer, so the changed state only takes effect once
    // SetLayer stores it back.
    TZhdLay lay = document.GetHeadPtr().GetLayer(0, layer);
    lay.SetState(state);
    document.GetHeadPtr().SetLayer(0, layer, lay);
}

} // namespace

std::unique_ptr<TZhdData> GeneratePlanWithChain(int depth, TChainPlacement placement)
{
    std::unique_ptr<TZhdData> drawing = GenerateRenderMixDrawing(ChainPlanElements);
    AppendChain(*drawing, depth);
    // A depth of 0 appends no definitions, and nothing is placed either.
    if (depth > 0)
        PlaceChain(*drawing, depth, placement);
    return drawing;
}

std::unique_ptr<TZhdData> GeneratePlanWithSelectedNest(int depth)
{
    std::unique_ptr<TZhdData> drawing = GenerateRenderMixDrawing(ChainPlanElements);
    AppendNest(*drawing, depth);
    SetLayerState(*drawing, display_only_layer, 1);
    SetLayerState(*drawing, hidden_layer, 0);
    auto top = NestReference(FirstNestNumber, TBPoint(-30, -20), 1, editable_layer);
    // The top reference is flagged selected before it goes into the list, so the plan starts with
    // it selected.
    top->GetElemFlgPtr().SetBit(TZhdElem::SelectedMark);
    drawing->GetElemListPtr().Append(top);
    return drawing;
}
