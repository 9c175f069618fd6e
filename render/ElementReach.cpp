#include "render/ElementReach.h"

#include "document/ZhdData.h"
#include "elements/KBlock.h"
#include "elements/KPoint.h"
#include "render/InfoReg.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Pixels every element may draw beyond its extent and its pen: a stroke's
// half pixel and the rounding of its ends, glyph ink beyond a text's box, a
// temporary point's circle of 2.5 pixels.
constexpr double rounding_slack = 8;

double FiniteOrZero(double value)
{
    return std::isfinite(value) ? std::fabs(value) : 0;
}

std::uint64_t definitions_measured = 0;

} // namespace

std::uint64_t TElementReach::DefinitionsMeasured()
{
    return definitions_measured;
}

TElementReach::TElementReach(TZhdData& document)
    : document_(document)
    , pens_(document)
    , pixel_(FiniteOrZero(document.GetInfoRegPtr().GetMMPerPixelX() / document.GetInfoRegPtr().GetView().GetScale()))
    , widths_shown_(document.GetInfoRegPtr().LineWidthDisplay != 0)
    , thin_pen_(0.5 + rounding_slack)
{
    zig_zags_.fill(-1);
}

double TElementReach::PenPixels(const TZhdElem& elem)
{
    return pens_.PixelWidth(document_.GetInfoRegPtr(), elem) / 2.0 + rounding_slack;
}

// The larger of the swing on screen and under the print pitch: which one
// applies depends on the pen the element is drawn with, set after culling.
double TElementReach::SwingPixels(int line_type)
{
    const TInfoREG& info = document_.GetInfoRegPtr();
    const TZhdLType type = document_.GetLineType(line_type);
    const double swing = std::fmax(std::fabs(info.ZigZagAmplitude(type, false)),
                                   std::fabs(info.ZigZagAmplitude(type, true)));
    return pixel_ > 0 ? FiniteOrZero(swing / pixel_) : 0;
}

double TElementReach::OtherKindPixels(const TZhdElem& elem, int code, double pen)
{
    switch (code) {
    case TZhdElem::PointCode:
        return pen + DotPixels(elem.GetPenColor());
    case TZhdElem::SunpouCode:
        return pen + LargestDotPixels();
    case TZhdElem::BlockCode:
        if (const TKBlockDefine* define = PlacedDefinition(elem))
            return std::max(pen, DefinitionPixels(*define));
        return pen;
    default:
        return pen;
    }
}

double TElementReach::DotPixels(int colour)
{
    const double radius = TKPoint::DotRadius(pens_.PointRadius(colour), document_.GetInfoRegPtr());
    return pixel_ > 0 ? FiniteOrZero(radius / pixel_) : 0;
}

double TElementReach::LargestDotPixels()
{
    if (largest_dot_ < 0) {
        double largest = TZhdPrtPen().GetPointRadius();
        for (const auto& [name, pen] : document_.GetPrtPenMapPtr())
            largest = std::fmax(largest, std::fabs(pen.GetPointRadius()));
        const double radius = TKPoint::DotRadius(largest, document_.GetInfoRegPtr());
        largest_dot_ = pixel_ > 0 ? FiniteOrZero(radius / pixel_) : 0;
    }
    return largest_dot_;
}

double TElementReach::DefinitionPixels(const TKBlockDefine& define)
{
    auto known = definitions_.find(&define);
    if (known == definitions_.end()) {
        MeasureDefinitionsFrom(define);
        known = definitions_.find(&define);
    }
    return known->second;
}

// The definition a block reference places; nothing for any other element.
const TKBlockDefine* TElementReach::PlacedDefinition(const TZhdElem& elem) const
{
    const auto* block = elem.GetTypeCode() == TZhdElem::BlockCode ? dynamic_cast<const TKBlock*>(&elem) : nullptr;
    return block == nullptr ? nullptr
                            : document_.FindBlockDefine(static_cast<std::uint32_t>(block->GetBlockNumber()));
}

// Tarjan's walk from the root over the definitions not yet measured. Each
// definition entered is numbered in the order met and stays open until its
// component closes; `lowest` is the smallest number of an open definition
// it reaches. A definition whose lowest is its own closes its component:
// every definition still open above it, which all reach one another, takes
// the farthest of theirs. A definition already measured answers at once.
void TElementReach::MeasureDefinitionsFrom(const TKBlockDefine& root)
{
    struct Mark {
        std::size_t order;
        std::size_t lowest;
        // Its elements' and its closed components' reach so far.
        double farthest;
        bool open;
    };
    struct Frame {
        const TKBlockDefine* define;
        std::size_t next_element;
    };
    // Entries stay put as the map grows.
    std::unordered_map<const TKBlockDefine*, Mark> marks;
    std::vector<Frame> frames;
    std::vector<const TKBlockDefine*> open;
    const auto enter = [&](const TKBlockDefine& define) {
        ++definitions_measured;
        marks.emplace(&define, Mark { marks.size(), marks.size(), 0, true });
        frames.push_back({ &define, 0 });
        open.push_back(&define);
    };
    enter(root);
    while (!frames.empty()) {
        const TKBlockDefine& define = *frames.back().define;
        Mark& mark = marks.at(&define);
        const TZhdElemList::ElemPtrList& contents = define.GetElemListRef().GetItemsPtr();
        if (frames.back().next_element < contents.size()) {
            const TZhdElem& elem = *contents[frames.back().next_element++];
            const TKBlockDefine* placed = PlacedDefinition(elem);
            if (placed == nullptr) {
                mark.farthest = std::max(mark.farthest, Pixels(elem, elem.GetTypeCode()));
                continue;
            }
            mark.farthest = std::max(mark.farthest, OwnPenPixels(elem));
            if (const auto known = definitions_.find(placed); known != definitions_.end())
                mark.farthest = std::max(mark.farthest, known->second);
            else if (const auto met = marks.find(placed); met == marks.end())
                enter(*placed);
            else if (met->second.open)
                mark.lowest = std::min(mark.lowest, met->second.order);
            continue;
        }
        frames.pop_back();
        if (mark.lowest == mark.order) {
            const auto first = std::find(open.rbegin(), open.rend(), &define).base() - 1;
            double farthest = 0;
            for (auto member = first; member != open.end(); ++member)
                farthest = std::max(farthest, marks.at(*member).farthest);
            for (auto member = first; member != open.end(); ++member) {
                marks.at(*member).open = false;
                definitions_[*member] = farthest;
            }
            open.erase(first, open.end());
        }
        if (!frames.empty()) {
            Mark& caller = marks.at(frames.back().define);
            caller.lowest = std::min(caller.lowest, mark.lowest);
            if (!mark.open)
                caller.farthest = std::max(caller.farthest, definitions_.at(&define));
        }
    }
}

// A pen's pixels grow with its width, and an element without a width of its
// own takes its print pen's (or one, for colour 0).
double TElementReach::WidestPenPixels(unsigned widest_own_pen)
{
    unsigned widest = std::max({ widest_own_pen, 1U, static_cast<unsigned>(TZhdPrtPen().GetWidth()) });
    for (const auto& [name, pen] : document_.GetPrtPenMapPtr())
        widest = std::max(widest, static_cast<unsigned>(pen.GetWidth()));
    return document_.GetInfoRegPtr().PenWidthPixelsOf(widest) / 2.0 + rounding_slack;
}

// Every kind's reach is its pen and at most one of a swing and a dot, or a
// block definition's farthest content.
double TElementReach::MostPixels(unsigned widest_own_pen)
{
    double beyond_pen = LargestDotPixels();
    for (std::size_t line_type = 0; line_type < zig_zags_.size(); ++line_type)
        beyond_pen = std::max(beyond_pen, ZigZagPixels(static_cast<std::uint8_t>(line_type)));
    double most = (widths_shown_ ? WidestPenPixels(widest_own_pen) : thin_pen_) + beyond_pen;
    const TSList<TKBlockDefine>& defines = document_.GetBlockDefinesPtr();
    for (auto define = defines.Begin(); define != defines.End(); ++define)
        most = std::max(most, DefinitionPixels(*define));
    return most;
}
