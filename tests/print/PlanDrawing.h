#pragma once

// A drawing with what real plans hold, for the tests of what a job counts
// and draws: lines, arcs, points, Shift-JIS texts, dimensions, solids (some
// white, drawn again over transparent images), a monochrome image placed by
// a text, and block references three definitions deep (a floor placing
// rooms placing doors); some elements on a hidden layer, some on a
// display-only one, some far outside the frame, and long lines that cross
// the whole frame from top to bottom.
//
// The frame stands on the origin at 1:1 and is PlanFrameWidthMm x
// PlanFrameHeightMm; everything meant to be in it lies well inside it.

#include "core/Angle.h"
#include "core/BPoint.h"
#include "document/KBlockDefine.h"
#include "document/ZhdData.h"
#include "document/ZhdHead.h"
#include "elements/KBlock.h"
#include "elements/KCircle.h"
#include "elements/KLine.h"
#include "elements/KMoji.h"
#include "elements/KPoint.h"
#include "elements/KSolid.h"
#include "elements/KSunpou.h"
#include "platform/Bitmap.h"
#include "platform/BmpFile.h"
#include "platform/ShiftJis.h"

#include <boost/make_shared.hpp>

#include <filesystem>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

inline constexpr double PlanFrameWidthMm = 204.8;
inline constexpr double PlanFrameHeightMm = 512;

// How many top-level elements of the plan a frame drawn at once draws: all
// but those far outside and those on the hidden layer, block references
// apart.
struct TPlanCounts {
    int in_frame = 0;
    // Of them, the lines from the top of the frame to its bottom.
    int crossing = 0;
    // The image the plan places was written.
    bool image_written = false;
};

namespace plan_drawing {

inline constexpr int shown_layer = 0;
inline constexpr int display_only_layer = 5;
inline constexpr int hidden_layer = 4;
// Print pens: 1 black, 2 red, 3 blue, 5 white; the background a white that
// is not quite white, so that white solids stay white.
inline constexpr int white_pen = 5;

inline TBPoint P(double x, double y)
{
    return TBPoint(x, y);
}

inline TZhdElemPtr OnLayer(TZhdElemPtr elem, int layer, int pen)
{
    elem->SetLayer(static_cast<std::uint16_t>(layer));
    elem->SetGLayer(0);
    elem->SetPenColor(static_cast<std::uint16_t>(pen));
    elem->SetPenStyle(1);
    return elem;
}

inline TZhdElemPtr Line(TBPoint from, TBPoint to)
{
    auto line = boost::make_shared<TKLine>();
    line->SetLine(from, to);
    return line;
}

inline TZhdElemPtr Text(TBPoint at, const char8_t* utf8, double height = 3)
{
    const std::string bytes = Utf8ToSjis(reinterpret_cast<const char*>(utf8));
    auto text = boost::make_shared<TKMoji>(at, at, TZhdaMoji(height, height, 0, 1), 1, TAngle(), "", bytes);
    TBPoint end;
    at.PolarOffset(text->GetTextWidth(), TAngle(), end);
    text->SetEnd(end);
    return text;
}

inline TZhdElemPtr Solid(TBPoint at, double side)
{
    auto solid = boost::make_shared<TKSolid>();
    solid->SetSolid(at, at + P(side, 0), at + P(side, side), at + P(0, side), 0);
    return solid;
}

inline TZhdElemPtr Dimension(TBPoint at, double length)
{
    auto dimension = boost::make_shared<TKSunpou>();
    TKLine line;
    line.SetLine(at, at + P(length, 0));
    TKMoji text(at + P(length / 2 - 2, 1), at + P(length / 2 + 2, 1), TZhdaMoji(2, 2, 0, 1), 1, TAngle(),
                "", std::to_string(static_cast<int>(length)));
    dimension->SetSunpou(line, text, TSXFSunpou());
    return dimension;
}

inline TZhdElemPtr Reference(int number, TBPoint at, double scale = 1, double degrees = 0)
{
    auto block = boost::make_shared<TKBlock>();
    block->SetBlock(at, scale, scale, TAngle(degrees * std::numbers::pi / 180), number);
    return block;
}

inline void Define(TZhdData& document, int number, const char* name, std::initializer_list<TZhdElemPtr> elements)
{
    TKBlockDefine define;
    define.SetNumber(static_cast<std::uint32_t>(number));
    define.SetName(name);
    TZhdElemList contents;
    for (const TZhdElemPtr& elem : elements)
        contents.Append(OnLayer(elem, shown_layer, 1));
    define.SetElemList(contents);
    document.AppendBlockDefine(define);
}

inline void UsePrintPens(TZhdData& document)
{
    auto& pens = document.GetPrtPenMapPtr();
    pens["B"].SetColor(0xFEFEFE);
    pens["1"].SetColor(0x000000);
    pens["2"].SetColor(0x0000FF);
    pens["3"].SetColor(0xFF0000);
    pens[std::to_string(white_pen)].SetColor(0xFFFFFF);
    for (const char* pen : { "1", "2", "3", "5" })
        pens[pen].SetWidth(1);
}

inline void SetLayerState(TZhdData& document, int layer, int state)
{
    TZhdLay lay = document.GetHeadPtr().GetLayer(0, layer);
    lay.SetState(state);
    document.GetHeadPtr().SetLayer(0, layer, lay);
}

} // namespace plan_drawing

// Fills `document` with the plan; the image file it places is written into
// `folder`. `rows` rows of some 16 elements each, spread over the frame.
inline TPlanCounts MakePlanDrawing(TZhdData& document, const std::filesystem::path& folder, int rows = 20)
{
    using namespace plan_drawing;
    TPlanCounts counts;
    TBitmap mono(64, 32, TPixelFormat::Indexed1);
    const std::vector<TColor> black_and_white { 0x000000, 0xFFFFFF };
    mono.SetPalette(black_and_white);
    for (int y = 0; y < mono.Height(); ++y) {
        for (int x = 0; x < mono.Width(); ++x)
            mono.SetPixelIndex(x, y, (x / 4 + y / 4) % 2);
    }
    counts.image_written = WriteBmpFile(folder / "mono.bmp", mono) == TSaveStatus::Saved;

    TZhdHead& head = document.GetHeadPtr();
    head.SetFileName((folder / "plan.zhd").string());
    TZhdZoomF frame;
    frame.SetScale(1.0);
    head.SetPrinterArea(frame);
    SetLayerState(document, hidden_layer, 0);
    SetLayerState(document, display_only_layer, 1);
    UsePrintPens(document);

    Define(document, 1, "door", { Line(P(0, 0), P(4, 0)), Line(P(4, 0), P(4, 4)),
                                  boost::make_shared<TKCircle>(P(0, 0), 4.0, TAngle(), TAngle(std::numbers::pi / 2),
                                                               TAngle(), 1.0, 0),
                                  Text(P(1, 1), u8"扉", 1.5) });
    Define(document, 2, "room", { Line(P(0, 0), P(12, 0)), Line(P(12, 0), P(12, 8)), Line(P(12, 8), P(0, 8)),
                                  Line(P(0, 8), P(0, 0)), Reference(1, P(2, 0)), Solid(P(8, 5), 2),
                                  Text(P(2, 4), u8"階段室", 2) });
    Define(document, 3, "floor", { Reference(2, P(0, 0)), Reference(2, P(14, 0), 0.5, 90), Dimension(P(0, -3), 26) });

    TZhdElemList& list = document.GetElemListPtr();
    // A block reference is drawn whatever its own layer: its contents keep
    // to theirs.
    const auto add = [&](TZhdElemPtr elem, int layer = shown_layer, int pen = 1) {
        list.Append(OnLayer(elem, layer, pen));
        if (layer != hidden_layer || elem->GetTypeCode() == TZhdElem::BlockCode)
            ++counts.in_frame;
    };
    const double row_height = 460.0 / rows;
    for (int row = 0; row < rows; ++row) {
        const double y = -230 + row * row_height;
        add(Line(P(-90, y), P(-60, y + 3)), shown_layer, 1 + row % 3);
        add(boost::make_shared<TKCircle>(P(-52, y + 2), 3.0, TAngle(), TAngle(2 * std::numbers::pi), TAngle(),
                                         0.6, 0));
        auto point = boost::make_shared<TKPoint>();
        point->SetPos(P(-45, y));
        add(point);
        add(Text(P(-40, y), row % 2 == 0 ? u8"部屋１２Ａ" : u8"ＡＬＣ版　t=100"));
        add(Solid(P(-20, y), 3), shown_layer, 3);
        add(Solid(P(-15, y), 3), shown_layer, white_pen);
        add(Dimension(P(-10, y), 20));
        add(Reference(1 + row % 3, P(15, y)));
        add(Reference(3, P(50, y), 0.8, 30));
        add(Line(P(-90, y + 5), P(90, y + 5)), display_only_layer);
        add(Text(P(60, y + 5), u8"表示のみ"), display_only_layer);
        add(Line(P(-90, y + 6), P(90, y + 6)), hidden_layer);
        add(Reference(2, P(0, y + 6)), hidden_layer);
        add(Text(P(0, y + 7), u8"隠し"), hidden_layer);
        list.Append(OnLayer(Line(P(1000, 1000 + y), P(1010, 1000 + y)), shown_layer, 1));
        list.Append(OnLayer(Reference(3, P(-1000, y)), shown_layer, 1));
    }
    add(Text(P(70, -245), u8"^@BMmono.bmp,8,4"));
    for (const double x : { -95.0, 0.0, 95.0 }) {
        add(Line(P(x, -250), P(x, 250)), shown_layer, 2);
        ++counts.crossing;
    }
    document.RefreshLayerStates();
    return counts;
}
