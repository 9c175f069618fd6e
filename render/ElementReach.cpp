#include "render/ElementReach.h"

#include "document/ZhdData.h"
#include "elements/KBlock.h"
#include "elements/KPoint.h"
#include "render/InfoReg.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixels every element may draw beyond its extent and its pen: a stroke's
// half pixel and the rounding of its ends, glyph ink beyond a text's box, a
// temporary point's circle of 2.5 pixels.
constexpr double rounding_slack = 8;

double FiniteOrZero(double value)
{
    return std::isfinite(value) ? std::fabs(value) : 0;
}

} // namespace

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
        if (const auto* block = dynamic_cast<const TKBlock*>(&elem))
            return std::max(pen, ReferencePixels(*block));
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

double TElementReach::ReferencePixels(const TKBlock& block)
{
    const TKBlockDefine* define = document_.FindBlockDefine(static_cast<std::uint32_t>(block.GetBlockNumber()));
    return define == nullptr ? 0 : DefinitionPixels(*define);
}

double TElementReach::DefinitionPixels(const TKBlockDefine& define)
{
    const auto [known, added] = definitions_.try_emplace(&define, 0.0);
    if (!added)
        return known->second;
    double farthest = 0;
    const TZhdElemList& contents = define.GetElemListRef();
    for (auto elem = contents.Begin(); elem != contents.End(); ++elem)
        farthest = std::max(farthest, Pixels(**elem, (*elem)->GetTypeCode()));
    definitions_[&define] = farthest;
    return farthest;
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
