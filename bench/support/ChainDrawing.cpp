#include "bench/support/ChainDrawing.h"

#include "bench/support/RenderDrawing.h"
#include "document/KBlockDefine.h"
#include "document/ZhdData.h"
#include "elements/KBlock.h"
#include "elements/KCircle.h"
#include "elements/KLine.h"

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
    block->SetBlock(at, 1, 1, TAngle(0.0), static_cast<int>(number));
    return block;
}

void AppendChain(TZhdData& document, int depth)
{
    for (int k = 0; k < depth; ++k) {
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
    const int rows = (depth + references_per_row - 1) / references_per_row;
    const double left = -reference_spacing * references_per_row / 2, bottom = -row_spacing * rows / 2;
    for (int k = 0; k < depth; ++k) {
        const TBPoint at(left + reference_spacing * (k % references_per_row),
                         bottom + row_spacing * (k / references_per_row));
        list.Append(ReferenceTo(FirstChainNumber + static_cast<std::uint32_t>(k), at));
    }
}

} // namespace

std::unique_ptr<TZhdData> GeneratePlanWithChain(int depth, TChainPlacement placement)
{
    std::unique_ptr<TZhdData> drawing = GenerateRenderMixDrawing(ChainPlanElements);
    AppendChain(*drawing, depth);
    if (depth > 0)
        PlaceChain(*drawing, depth, placement);
    return drawing;
}
