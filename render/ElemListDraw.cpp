// Drawing an element list onto a canvas: the one road by which a drawing
// reaches the screen, a printer page or an image file.
//
// A drawing fills the background, outlines the paper, drops the elements of
// hidden layers and those outside the view, sorts the rest into buckets
// (display-only or not; image texts, solids, wide lines, texts drawn last,
// the rest) and draws the buckets in a fixed sequence of passes, each in
// layer or colour order on its own copy, setting pen and brush for every
// element. Then the selected elements are drawn over in the selection colour,
// and on screen the print frame and the cross-hair.
//
// Cost: culling looks at every element (a layer-state read and a test of
// its culling box) in a walk of the list; a view of a small part of a
// document's long list looks only at the elements that the document's
// index gives for the view, in list order (render/DrawIndex.h), so that it
// costs what it shows. Then one stable sort per ordered pass, and per drawn
// element a pen set and its draw operation. Buckets hold raw pointers to the
// list's elements, which outlive the call; pen colours come from a per-call
// table (render/DrawPens.h); nothing is allocated per element.
//
// A block reference's contents are drawn by a drawing of their own, and a
// selected reference's contents are all selected: that drawing's overlay
// draws them over in the selection colour, a nested reference among them
// with its whole nest again. Drawn by both the passes and the overlay, each
// level of a selected nest would draw the next twice, 2^n times for a nest
// n deep; the passes of a drawing of block contents leave such a reference
// to the overlay (LeftToTheOverlay), so each level draws the next once.

#include "document/ZhdElemList.h"

#include "core/DebugLog.h"
#include "core/KDefine.h"
#include "core/LayerState.h"
#include "core/PlaneGeometry.h"
#include "document/ElemOrdering.h"
#include "document/SjFormat.h"
#include "document/ZhdData.h"
#include "elements/BlockReach.h"
#include "elements/KBlock.h"
#include "elements/KCircle.h"
#include "elements/KMoji.h"
#include "elements/KPoint.h"
#include "elements/ZhdElem.h"
#include "platform/Canvas.h"
#include "platform/MessagePump.h"
#include "platform/Tick.h"
#include "render/CullingMeasures.h"
#include "render/DrawIndex.h"
#include "render/DrawPens.h"
#include "render/InfoReg.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int display_only_pass = 1;
constexpr int normal_pass = 2;
constexpr TColor paper_outline_color = PackColor(255, 0, 255);

TColor Complement(TColor color)
{
    return ~color & 0xFFFFFF;
}

// How far each marker shape reaches from its origin, before it is placed:
// the largest distance of a corner of its elements' boxes. Worked out once
// per code and drawing, so that culling a marker point costs no placed copy
// of its shape.
class TMarkerReach {
public:
    explicit TMarkerReach(const TZhdData& document) : document_(document) {}

    double Of(int code)
    {
        const auto known = reach_.find(code);
        if (known != reach_.end())
            return known->second;
        double reach = 0;
        const auto shape = document_.GetMarkerShapesPtr().find(code);
        if (shape != document_.GetMarkerShapesPtr().end()) {
            for (auto elem = shape->second.Begin(); elem != shape->second.End(); ++elem) {
                TBPoint low, high;
                (*elem)->GetExtent(low, high, document_, 0);
                for (const TBPoint& corner : { low, high, TBPoint(low.GetX(), high.GetY()), TBPoint(high.GetX(), low.GetY()) })
                    reach = std::fmax(reach, std::hypot(corner.GetX(), corner.GetY()));
            }
        }
        return reach_[code] = reach;
    }

private:
    const TZhdData& document_;
    std::map<int, double> reach_;
};

using TBox = TDrawIndex::TBox;

TBox BoxAround(const TBPoint& center, double reach)
{
    return { center.GetX() - reach, center.GetY() - reach, center.GetX() + reach, center.GetY() + reach };
}

bool HasNaN(const TBox& box)
{
    return std::isnan(box.min_x) || std::isnan(box.min_y) || std::isnan(box.max_x) || std::isnan(box.max_y);
}

bool IsInView(const TBPoint& point, const TBox& view)
{
    return view.min_x <= point.GetX() && point.GetX() <= view.max_x && view.min_y <= point.GetY()
        && point.GetY() <= view.max_y;
}

// The view holds every element whose culling box, widened by how far the
// element draws beyond it (render/ElementReach.h), meets it: touching counts,
// and a box or view with a NaN in it meets nothing. The culling box of most
// elements is their extent; three kinds are measured for culling alone. An
// ellipse's extent is the box of its radius, which misses a long second
// axis: culling takes the longer of the two, so an ellipse whose long axis
// crosses the view is drawn. A marker point's extent places its whole
// shape: culling takes a circle around the point that holds the shape
// however it is turned. A block reference's extent places its definition:
// culling takes a box that holds it, worked out from the definition
// (elements/BlockReach.h), so that only the references that reach the view
// are placed, once, to be drawn.
//
// Culling boxes do not depend on the view, so that the document's index
// (render/DrawIndex.h) can keep them; the index is asked with the view
// widened by the most that any element may reach, and each element it
// gives is tested here as every element is without it.
//
// What culling measures of block definitions it shares with the drawings of
// block contents nested in its drawing (render/CullingMeasures.h).
class TCulling {
public:
    TCulling(TZhdData& document, const TBPoint& lower_left, const TBPoint& upper_right)
        : document_(document)
        , lower_left_(lower_left)
        , upper_right_(upper_right)
        , markers_(document)
        , measures_(TSharedMeasures::Of(document, own_measures_))
    {
    }
    TCulling(const TCulling&) = delete;
    TCulling& operator=(const TCulling&) = delete;

    // The box the document's index is asked with: the view widened by the
    // most that an element of the list may reach beyond its culling box,
    // given the widest pen an element of the list has of its own.
    TBox IndexQuery(unsigned widest_own_pen) { return Widened(measures_.reach.MostMillimetres(widest_own_pen)); }

    bool MayBeVisible(const TZhdElem& elem)
    {
        const int code = elem.GetTypeCode();
        const TBox view = Widened(measures_.reach.Millimetres(elem, code));
        // A text's box holds its start point, so a start in the view answers
        // without measuring the text, the dear part of its box.
        if (code == TZhdElem::MojiCode) {
            const auto* text = dynamic_cast<const TKMoji*>(&elem);
            if (text != nullptr && IsInView(text->GetStart(), view))
                return true;
        }
        return Meets(BoxOf(elem), view);
    }

    // The element's culling box, in drawing millimetres, whatever the view.
    TBox BoxOf(const TZhdElem& elem)
    {
        const int code = elem.GetTypeCode();
        if (code == TZhdElem::CircleCode) {
            const auto& arc = static_cast<const TKCircle&>(elem);
            return BoxAround(arc.GetCenter(), std::fabs(arc.GetRadius()) * std::max(1.0, std::fabs(arc.GetFlatness())));
        }
        if (code == TZhdElem::PointCode && static_cast<const TKPoint&>(elem).IsMarker()) {
            const auto& point = static_cast<const TKPoint&>(elem);
            const double scale = point.GetMarkerScale() == 0 ? 1.0 : std::fabs(point.GetMarkerScale());
            return BoxAround(point.GetPos(), markers_.Of(point.GetMarkerCode()) * scale);
        }
        const auto* block = code == TZhdElem::BlockCode ? dynamic_cast<const TKBlock*>(&elem) : nullptr;
        if (block != nullptr) {
            if (const auto box = measures_.blocks.BoxOf(*block))
                return { box->first.GetX(), box->first.GetY(), box->second.GetX(), box->second.GetY() };
        }
        TBPoint low, high;
        elem.GetExtent(low, high, document_, 0);
        return { low.GetX(), low.GetY(), high.GetX(), high.GetY() };
    }

private:
    // The view, each side moved out by the distance given.
    TBox Widened(double beyond) const
    {
        return { lower_left_.GetX() - beyond, lower_left_.GetY() - beyond, upper_right_.GetX() + beyond,
                 upper_right_.GetY() + beyond };
    }

    static bool Meets(const TBox& box, const TBox& view)
    {
        if (HasNaN(box) || HasNaN(view))
            return false;
        return RectsOverlap(box.min_x, box.min_y, box.max_x, box.max_y, view.min_x, view.min_y, view.max_x,
                            view.max_y)
            != 0;
    }

    const TZhdData& document_;
    TBPoint lower_left_;
    TBPoint upper_right_;
    TMarkerReach markers_;
    // The drawing's, or its own outside a drawing.
    std::optional<TCullingMeasures> own_measures_;
    TCullingMeasures& measures_;
};

// The corners of the drawing's box that culling keeps, before each element's
// reach widens it: the view's, or the part of the canvas that keeps its
// pixels (a band of an image file).
std::pair<TBPoint, TBPoint> CullingCorners(const std::optional<TRectI>& part, const TInfoREG& info)
{
    if (!part)
        return { info.GetViewCorner(0), info.GetViewCorner(2) };
    return { info.ScreenToWorld(TBPoint(part->left, part->bottom)), info.ScreenToWorld(TBPoint(part->right, part->top)) };
}

// The buckets of one drawing, in the order the passes may take them.
struct Buckets {
    TZhdElemList::ElemRefs display_only_images;
    TZhdElemList::ElemRefs display_only_solids;
    TZhdElemList::ElemRefs display_only_wide;
    TZhdElemList::ElemRefs display_only_rest;
    TZhdElemList::ElemRefs images;
    TZhdElemList::ElemRefs solids;
    TZhdElemList::ElemRefs white_redraw;
    TZhdElemList::ElemRefs wide;
    TZhdElemList::ElemRefs final;
    TZhdElemList::ElemRefs normal;
    TZhdElemList::ElemRefs discard;
};

// Selected elements of layers at least editable get the selection overlay (a
// block reference judged by its own layer, unlike in the culling).
bool IsOverlaid(const TZhdElem& elem, const TZhdData& document)
{
    return elem.GetElemFlg().IsSet(TZhdElem::SelectedMark) != 0
        && document.GetCachedLayerState(elem.GetGLayer(), elem.GetLayer()) > LayerMaskDisplayOnly;
}

// Whether a drawing ends with the selection overlay: not in print and image
// jobs.
bool DrawsOverlay(const TInfoREG& info)
{
    return info.OutputJob == 0;
}

// A selected reference that the passes of a drawing of block contents leave
// to its overlay. The overlay draws it after the passes, and its nest draws
// alike whatever came before it (every colour, brush and width it draws
// with is set within), so it covers each pixel that a drawing of it in the
// passes would have set with the same colour: the picture is the same with
// one drawing of the nest instead of two. The outermost drawing keeps it in
// its passes, whose elements it counts, at the cost of a second drawing.
bool LeftToTheOverlay(const TZhdElem& overlaid, const TInfoREG& info)
{
    return info.NestedDraw != 0 && DrawsOverlay(info) && overlaid.GetTypeCode() == TZhdElem::BlockCode;
}

// The layer state an element is drawn by: a block reference's contents
// are filtered by their own layers, so the reference counts as editable.
std::uint32_t DrawingState(const TZhdElem& elem, const TZhdData& document)
{
    return elem.GetTypeCode() == TZhdElem::BlockCode ? LayerMaskEditable
                                                     : document.GetCachedLayerState(elem.GetGLayer(), elem.GetLayer());
}

// Sorts the elements of layers that are not hidden that may be in view into
// the buckets, in the order it is given them.
class TBucketSorting {
public:
    TBucketSorting(TZhdData& document, TCulling& culling, Buckets& buckets, bool by_kind)
        : info_(document.GetInfoRegPtr())
        , pens_(document)
        , culling_(culling)
        , buckets_(buckets)
        , by_kind_(by_kind)
    {
    }

    // The element, of a layer in the state given, which is not hidden.
    void Take(TZhdElem& elem, std::uint32_t state)
    {
        if (!culling_.MayBeVisible(elem))
            return;
        ++counted_;
        const int code = elem.GetTypeCode();
        const bool is_text = code == TZhdElem::MojiCode;
        const bool is_solid = code == TZhdElem::SolidCode;
        const bool wide = info_.TraceWidth != 0
            && pens_.EffectiveWidth(elem.GetPenWidth(), elem.GetPenColor()) >= static_cast<unsigned>(info_.TraceWidth);
        if (state == LayerMaskDisplayOnly) {
            if (by_kind_ && is_text && PlacesImage(elem))
                buckets_.display_only_images.push_back(&elem);
            else if (by_kind_ && is_solid)
                buckets_.display_only_solids.push_back(&elem);
            else if (by_kind_ && wide)
                buckets_.display_only_wide.push_back(&elem);
            else
                buckets_.display_only_rest.push_back(&elem);
            return;
        }
        // Image texts have their own bucket when buckets go by kind.
        const bool last =
            info_.FinalMoji != 0 && (is_text || code == TZhdElem::SunpouCode || code == TZhdElem::BlockCode);
        if (by_kind_ && is_text && PlacesImage(elem))
            buckets_.images.push_back(&elem);
        else if (by_kind_ && is_solid)
            buckets_.solids.push_back(&elem);
        else if (by_kind_ && wide && !is_text)
            buckets_.wide.push_back(&elem);
        else if (last)
            buckets_.final.push_back(&elem);
        else
            buckets_.normal.push_back(&elem);
    }

    // Once per element looked at: under an output job the events run now
    // and then while a long list is sorted, as they do between the
    // elements drawn, so that a job's dialog answers while it counts.
    void Step()
    {
        constexpr unsigned pump_every = 256;
        if (info_.OutputJob != 0 && ++steps_ % pump_every == 0)
            ProcessPendingMessages();
    }
    // Room for as many elements in the bucket where nearly all go.
    void ExpectAtMost(std::size_t count) { buckets_.normal.reserve(count); }
    // The elements put into buckets.
    int Counted() const { return counted_; }

private:
    const TInfoREG& info_;
    TDrawPens pens_;
    TCulling& culling_;
    Buckets& buckets_;
    bool by_kind_;
    int counted_ = 0;
    unsigned steps_ = 0;
};

// The images of a text in a hidden layer are freed when asked.
void ReleaseHiddenImages(TZhdElem& elem, const TInfoREG& info)
{
    if (info.Release != 0 && PlacesImage(elem))
        elem.Release();
}

// Every element looked at, in list order.
void SortAll(std::span<const TZhdElemPtr> elements, TZhdData& document, TBucketSorting& sorting,
             TZhdElemList::ElemRefs& selected)
{
    const TInfoREG& info = document.GetInfoRegPtr();
    sorting.ExpectAtMost(elements.size());
    for (const TZhdElemPtr& shared : elements) {
        sorting.Step();
        TZhdElem& elem = *shared;
        const bool overlaid = IsOverlaid(elem, document);
        if (overlaid)
            selected.push_back(&elem);
        const std::uint32_t state = DrawingState(elem, document);
        if (state == LayerMaskHidden)
            ReleaseHiddenImages(elem, info);
        else if (!(overlaid && LeftToTheOverlay(elem, info)))
            sorting.Take(elem, state);
    }
}

// The same for the document's own list from its index: the elements that may
// be in view, in list order, and the selected elements and image texts from
// the positions it keeps of them. False when the list is to be walked.
bool SortFromIndex(const TZhdElemList& list, TZhdData& document, TCulling& culling, TBucketSorting& sorting,
                   TZhdElemList::ElemRefs& selected)
{
    TDrawIndex& index = document.GetDrawIndex();
    const auto box_of = [&culling](const TZhdElem& elem) { return culling.BoxOf(elem); };
    const auto query_for = [&culling](unsigned widest_own_pen) { return culling.IndexQuery(widest_own_pen); };
    const TDrawIndex::Positions* candidates = index.Candidates(list, document, query_for, box_of);
    if (candidates == nullptr)
        return false;
    const TZhdElemList::ElemPtrList& items = list.GetItemsPtr();
    for (const std::uint32_t position : index.Selected(list)) {
        if (IsOverlaid(*items[position], document))
            selected.push_back(items[position].get());
    }
    const TInfoREG& info = document.GetInfoRegPtr();
    if (info.Release != 0) {
        for (const std::uint32_t position : index.ImageTexts(list)) {
            if (DrawingState(*items[position], document) == LayerMaskHidden)
                ReleaseHiddenImages(*items[position], info);
        }
    }
    sorting.ExpectAtMost(candidates->size());
    // The candidates lie far apart in the list and in the document's
    // storage: their pointers and first bytes are asked for some places
    // ahead, so that the reads from memory overlap instead of waiting one
    // by one.
    constexpr std::size_t fetch_ahead = 8;
    const std::size_t count = candidates->size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 2 * fetch_ahead < count)
            __builtin_prefetch(&items[(*candidates)[i + 2 * fetch_ahead]]);
        if (i + fetch_ahead < count) {
            const char* ahead = reinterpret_cast<const char*>(items[(*candidates)[i + fetch_ahead]].get());
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        sorting.Step();
        TZhdElem& elem = *items[(*candidates)[i]];
        const std::uint32_t state = DrawingState(elem, document);
        if (state != LayerMaskHidden)
            sorting.Take(elem, state);
    }
    return true;
}

// The layer and colour order of the image, solid and wide-line passes, from
// the draw-order code's tens digit.
std::pair<int, int> ImageAndSolidOrder(int tens, const TInfoREG& info)
{
    switch (tens) {
    case 0:
        return { 1, 0 };
    case 1:
        return { 1, 1 };
    case 2:
        return { 1, 2 };
    case 3:
        return { 2, 0 };
    case 4:
        return { 2, 1 };
    case 5:
        return { 2, 2 };
    case 6:
        return { info.LayerOrder, info.ColorOrder };
    default:
        return { 1, 0 };
    }
}

// The units and tens digit of a code that may be negative.
int Digit(int code, int position)
{
    const long long value = std::llabs(static_cast<long long>(code));
    return static_cast<int>(position == 0 ? value % 10 : value / 10 % 10);
}


// The overlay: the selected elements in the selection colour, forced, in
// list order; not in print and image jobs.
int DrawSelection(TCanvas& canvas, TZhdData& document, const TZhdElemList::ElemRefs& selected)
{
    TInfoREG& info = document.GetInfoRegPtr();
    if (!DrawsOverlay(info))
        return 0;
    const TSharedMeasures measures(document);
    TDrawPens pens(document);
    const TColor selection = document.GetPenMapPtr()["S"].GetColorValue();
    int result = 0;
    for (TZhdElem* elem : selected) {
        document.SetDrawColor(selection);
        document.SetDrawColorMode(1);
        canvas.SetBrush(TBrush { selection, TBrushStyle::Solid });
        canvas.SetPenWidth(pens.PixelWidth(info, *elem));
        result += elem->Draw(canvas, document);
    }
    return result;
}

// A timing line or the status text: a format's text around its one number,
// the seconds in fixed notation with eight decimals, which is what printf
// makes of "%.8f" and what to_chars writes too, without printf's parsing:
// every drawing writes four of them, the drawing of each block reference's
// contents too.
class TSecondsFormat {
public:
    explicit TSecondsFormat(const char8_t* format) : format_(format)
    {
        const std::string text = sj(format);
        const std::size_t number_at = text.find("%.8f");
        before_ = text.substr(0, number_at);
        after_ = text.substr(number_at + 4);
    }

    std::string Text(double seconds) const
    {
        char digits[400];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, seconds, std::chars_format::fixed, 8);
        if (error != std::errc())
            return SjPrintf(format_, seconds);
        std::string text;
        text.reserve(before_.size() + static_cast<std::size_t>(end - digits) + after_.size());
        text.append(before_).append(digits, end).append(after_);
        return text;
    }

private:
    const char8_t* format_;
    std::string before_;
    std::string after_;
};

// The timing lines; the status text takes the drawing's.
enum class TTiming { Preamble, Divide, Draw, Total };

const TSecondsFormat& FormatOf(TTiming timing)
{
    static const TSecondsFormat formats[] = {
        TSecondsFormat(u8"#draw0  ：%.8f秒"),
        TSecondsFormat(u8"#divide ：%.8f秒"),
        TSecondsFormat(u8"#draw   ：%.8f秒"),
        TSecondsFormat(u8"#total  ：%.8f秒"),
    };
    return formats[static_cast<int>(timing)];
}

// Log lines are made only when the log is written: a drawing of block
// references runs a drawing per reference.
void LogLine(const char* line)
{
    if (DebugLogEnabled())
        WriteDebugLog(line);
}

void LogSeconds(TTiming timing, double seconds)
{
    if (DebugLogEnabled())
        WriteDebugLog(FormatOf(timing).Text(seconds));
}

// The state of one drawing, from its first log line to its last.
struct TDrawing {
    Clock::time_point start;
    // Where the time of the drawing's current stage began.
    Clock::time_point lap;
    TColor background = 0;
    // The corners of the view that culling keeps.
    TBPoint lower_left, upper_right;
    // The draw-order code's units digit: 0 puts no element into a bucket by
    // its kind, 1 draws images before solids and wide lines, others after.
    int units = 0;
    Buckets buckets;
    // The selection overlay's elements, gathered on the way.
    TZhdElemList::ElemRefs selected;

    bool ByKind() const { return units != 0; }

    // The seconds of the stage that ends, the next one beginning now.
    double Lap()
    {
        const double seconds = SecondsSince(lap);
        lap = Clock::now();
        return seconds;
    }
};

// The paper under a drawing of its own (not a block's contents): the
// background filled (unless the canvas is of that colour already: an image
// file made in its paper's colour), a pixel size below 1 taken as 100, the
// view fitted to the paper when it has no scale, and on screen the paper's
// outline centred on the drawing's origin.
void DrawPaper(TCanvas& canvas, TZhdData& document, TColor background)
{
    TInfoREG& info = document.GetInfoRegPtr();
    if (info.NestedDraw == 0) {
        canvas.SetBrush(TBrush { background, TBrushStyle::Solid });
        if (canvas.FilledWith() != background)
            canvas.FillRect(TRectI { 0, 0, info.PixelWidth, info.PixelHeight });
    }
    if (info.PixelWidth < 1)
        info.PixelWidth = 100;
    if (info.PixelHeight < 1)
        info.PixelHeight = 100;
    const int paper = document.GetHeadPtr().GetPaperSize();
    const double paper_width = LookUp(SharedDefine().PaperWidths, paper);
    const double paper_height = LookUp(SharedDefine().PaperHeights, paper);
    const double scale = info.View.GetScale();
    if (!(scale > 0) || !std::isfinite(scale))
        info.SetBairitsu(paper_width, paper_height, document);
    if (info.OutputJob == 0 && info.NestedDraw == 0) {
        canvas.SetPenColor(paper_outline_color);
        canvas.SetPenStyle(TPenStyle::Dot);
        const double w = paper_width / 2, h = paper_height / 2;
        info.DrawSegmentXY(canvas, -w, -h, w, -h);
        info.DrawSegmentXY(canvas, w, -h, w, h);
        info.DrawSegmentXY(canvas, w, h, -w, h);
        info.DrawSegmentXY(canvas, -w, h, -w, -h);
    }
}

// What a drawing of the part of the canvas that keeps its pixels (nothing:
// all of it) culls to, and the units its draw order sorts by.
void AimAt(TDrawing& drawing, const std::optional<TRectI>& part, const TInfoREG& info)
{
    std::tie(drawing.lower_left, drawing.upper_right) = CullingCorners(part, info);
    drawing.units = Digit(info.DrawOrder, 0);
}

// The preamble: the opening log line and the clock started, the background
// colour of the pens in use, the paper drawn, and the view's corners taken
// once the view is fitted.
TDrawing BeginDrawing(TCanvas& canvas, TZhdData& document)
{
    TInfoREG& info = document.GetInfoRegPtr();
    LogLine("<TZhdElemList::Draw>");
    TDrawing drawing;
    drawing.start = Clock::now();
    drawing.lap = drawing.start;
    drawing.background = DrawingBackground(document);
    if (info.BlockDraw == 0) {
        if (info.OutputJob != 0)
            LogLine("printer!");
        DrawPaper(canvas, document, drawing.background);
        LogSeconds(TTiming::Preamble, drawing.Lap());
    }
    AimAt(drawing, canvas.PartKept(), info);
    return drawing;
}

// The elements of layers that are not hidden that may be in view, put into
// the drawing's buckets, from the document's index of its own list where it
// has one for the view, else by a walk of the elements given. Returns how
// many.
int SortInView(TZhdData& document, std::span<const TZhdElemPtr> elements, const TZhdElemList* indexed_list,
               TDrawing& drawing)
{
    TCulling culling(document, drawing.lower_left, drawing.upper_right);
    TBucketSorting sorting(document, culling, drawing.buckets, drawing.ByKind());
    if (indexed_list == nullptr || !SortFromIndex(*indexed_list, document, culling, sorting, drawing.selected)) {
        SortAll(elements, document, sorting, drawing.selected);
        if (indexed_list != nullptr)
            document.GetDrawIndex().NoteWalk(*indexed_list, static_cast<std::size_t>(sorting.Counted()));
    }
    return sorting.Counted();
}

// Whether this drawing's elements go into the job's counters. The counters
// count the elements of the list that a page or an image draws, each once:
// a block reference is one element, however many its placed contents are,
// so the total is known before the first element and done comes up to it.
bool CountsElements(const TInfoREG& info)
{
    return info.NestedDraw == 0;
}

// The bucketing, whose elements the element total counts.
void SortIntoBuckets(TZhdData& document, std::span<const TZhdElemPtr> elements,
                     const TZhdElemList* indexed_list, TDrawing& drawing)
{
    const int counted = SortInView(document, elements, indexed_list, drawing);
    LogSeconds(TTiming::Divide, drawing.Lap());
    TInfoREG& info = document.GetInfoRegPtr();
    if (CountsElements(info) && info.TotalCounted == 0)
        info.ElementTotal += counted;
}

// The list drawn on its own; the document's own list may be found through
// its index.
const TZhdElemList* IndexedList(const TZhdElemList& list, const TZhdData& document)
{
    const bool indexed = &list == &document.GetElemListPtr() && document.GetInfoRegPtr().BlockDraw == 0;
    return indexed ? &list : nullptr;
}

// The passes in the draw order's sequence: by kind (images, solids and wide
// lines, then the white solids again) unless the units digit is 0, then the
// display-only rest, the normal bucket and the final one. Returns the sum of
// the elements' draw results.
int DrawBuckets(TCanvas& canvas, TZhdData& document, TDrawing& drawing)
{
    const TInfoREG& info = document.GetInfoRegPtr();
    const std::pair<int, int> image_and_solid_order = ImageAndSolidOrder(Digit(info.DrawOrder, 1), info);
    const int layer_order = image_and_solid_order.first;
    const int color_order = image_and_solid_order.second;
    const TColor background = drawing.background;
    Buckets& buckets = drawing.buckets;
    int result = 0;
    // Each bucket is drawn once: its pass takes it over rather than a copy.
    const auto run = [&](int pass, TZhdElemList::ElemRefs& bucket, TZhdElemList::ElemRefs* redraw,
                         TColor pass_background, int layers, int colors,
                         TZhdElemList::TPassCounting counting = TZhdElemList::TPassCounting::Counted) {
        result += TZhdElemList::DrawPass(canvas, document, pass_background, pass, std::move(bucket), redraw, layers,
                                         colors, counting);
    };
    if (drawing.ByKind()) {
        const auto images_passes = [&] {
            run(display_only_pass, buckets.display_only_images, &buckets.discard, background, 0, 0);
            run(normal_pass, buckets.images, &buckets.discard, background, layer_order, color_order);
        };
        const auto solid_and_wide_passes = [&] {
            run(display_only_pass, buckets.display_only_solids, &buckets.discard, background, 0, 0);
            run(normal_pass, buckets.solids, &buckets.white_redraw, background, layer_order, color_order);
            run(display_only_pass, buckets.display_only_wide, &buckets.discard, background, 0, 0);
            run(normal_pass, buckets.wide, &buckets.white_redraw, background, layer_order, color_order);
        };
        if (drawing.units == 1) {
            images_passes();
            solid_and_wide_passes();
        } else {
            solid_and_wide_passes();
            images_passes();
        }
        // The white solids were counted when they were first drawn.
        run(normal_pass, buckets.white_redraw, &buckets.discard, 0, layer_order, color_order,
            TZhdElemList::TPassCounting::AlreadyCounted);
    }
    run(display_only_pass, buckets.display_only_rest, &buckets.discard, background, 0, 0);
    run(normal_pass, buckets.normal, &buckets.discard, background, info.LayerOrder, info.ColorOrder);
    run(normal_pass, buckets.final, &buckets.discard, background, info.LayerOrder, info.ColorOrder);
    return result;
}

// After the passes: the selection overlay, the view's own overlays (the
// print frame's preview, the cross-hair), the closing log lines and the
// drawing's time on the status bar.
void EndDrawing(TCanvas& canvas, TZhdData& document, const TDrawing& drawing)
{
    TInfoREG& info = document.GetInfoRegPtr();
    DrawSelection(canvas, document, drawing.selected);
    info.DrawViewOverlays(canvas, document);

    const double drawn_seconds = SecondsSince(drawing.lap);
    const double total = SecondsSince(drawing.start);
    // The closing lines follow one another: one write.
    if (DebugLogEnabled()) {
        WriteDebugLogLines({ FormatOf(TTiming::Draw).Text(drawn_seconds), FormatOf(TTiming::Total).Text(total),
                             "</TZhdElemList::Draw>" });
    }
    info.StatusText = FormatOf(TTiming::Draw).Text(total);
}

} // namespace

TColor DrawingBackground(TZhdData& document)
{
    const TInfoREG& info = document.GetInfoRegPtr();
    const bool print_pens = info.OutputJob != 0 || info.PrintPreview != 0;
    return (print_pens ? document.GetPrtPenMapPtr()["B"] : document.GetPenMapPtr()["B"]).GetColorValue();
}

TDrawPens::Pen& TDrawPens::Slot(int number)
{
    // Colour numbers are 16-bit; the table grows to the largest one met.
    const std::size_t index = static_cast<std::size_t>(std::clamp(number, 0, 0xFFFF));
    if (index < kept_inline)
        return first_pens_[index];
    if (index - kept_inline >= further_pens_.size())
        further_pens_.resize(index - kept_inline + 1);
    return further_pens_[index - kept_inline];
}

TColor TDrawPens::ScreenColor(int number)
{
    Pen& pen = Slot(number);
    if (!pen.screen_known) {
        pen.screen_color = document_.GetPenMapPtr()[std::to_string(number)].GetColorValue();
        pen.screen_known = true;
    }
    return pen.screen_color;
}

int TDrawPens::PixelWidth(const TInfoREG& info, const TZhdElem& elem)
{
    if (info.LineWidthDisplay == 0)
        return 1;
    return static_cast<int>(info.PenWidthPixelsOf(DrawingWidth(elem.GetPenWidth(), elem.GetPenColor())));
}

const TDrawPens::Pen& TDrawPens::PrintEntry(int number)
{
    Pen& pen = Slot(number);
    if (!pen.print_known) {
        const TZhdPrtPen& print = document_.GetPrtPenMapPtr()[std::to_string(number)];
        pen.print_color = print.GetColorValue();
        pen.print_width = static_cast<unsigned>(print.GetWidth());
        pen.point_radius = print.GetPointRadius();
        pen.print_known = true;
    }
    return pen;
}

int TZhdElemList::Draw(TCanvas& canvas, TZhdData& document)
{
    // The document keeps an index of its own list, drawn on its own (not as
    // a block's contents, whose culling boxes are measured otherwise).
    return DrawElements(canvas, document, items_, IndexedList(*this, document));
}

int TZhdElemList::CountToDraw(TZhdData& document, const std::optional<TRectI>& part)
{
    TDrawing drawing;
    AimAt(drawing, part, document.GetInfoRegPtr());
    return SortInView(document, items_, IndexedList(*this, document), drawing);
}

int TZhdElemList::DrawElements(TCanvas& canvas, TZhdData& document, std::span<const TZhdElemPtr> elements)
{
    return DrawElements(canvas, document, elements, nullptr);
}

int TZhdElemList::DrawElements(TCanvas& canvas, TZhdData& document, std::span<const TZhdElemPtr> elements,
                               const TZhdElemList* indexed_list)
{
    const TSharedMeasures measures(document);
    TDrawing drawing = BeginDrawing(canvas, document);
    SortIntoBuckets(document, elements, indexed_list, drawing);
    const int result = DrawBuckets(canvas, document, drawing);
    EndDrawing(canvas, document, drawing);
    return result;
}

int TZhdElemList::DrawPass(TCanvas& canvas, TZhdData& document, TColor background, int pass, ElemRefs bucket,
                           ElemRefs* redraw, int layer_order, int color_order, TPassCounting counting)
{
    TInfoREG& info = document.GetInfoRegPtr();
    const bool counted = counting == TPassCounting::Counted && CountsElements(info);
    const bool print_pens = info.OutputJob != 0 || info.PrintPreview != 0;
    TDrawPens pens(document);
    if (pass == display_only_pass) {
        TColor grey = 0;
        if (!print_pens)
            grey = document.GetPenMapPtr()["G"].GetColorValue();
        else if (info.ColorPrint != 0)
            grey = document.GetPrtPenMapPtr()["G"].GetColorValue();
        document.SetDrawColor(grey);
        document.SetDrawColorMode(1);
        canvas.SetBrush(TBrush { grey, TBrushStyle::Solid });
    } else {
        OrderElements(bucket, layer_order, color_order);
    }
    const bool transparency = info.Transparent != 0 || info.ColorTransparent != 0;
    int result = 0;
    for (TZhdElem* elem : bucket) {
        if (info.OutputJob != 0)
            ProcessPendingMessages();
        // Tested before each element, after the pump that may have taken the
        // abort click: an abort ends the page where it stands, in this pass
        // and in the passes after it.
        if (info.AbortFlag != 0)
            break;
        const int number = elem->GetPenColor();
        if (pass != display_only_pass) {
            document.SetWhiteSolidFlag(0);
            TColor color = 0;
            int force = 0;
            if (!print_pens)
                color = pens.ScreenColor(number);
            else if (info.ColorPrint != 0)
                color = pens.PrintColor(number);
            else
                force = 1;
            if (color == background)
                color = Complement(color);
            document.SetDrawColor(color);
            document.SetDrawColorMode(force);
            canvas.SetBrush(TBrush { color, TBrushStyle::Solid });
        }
        canvas.SetPenWidth(pens.PixelWidth(info, *elem));
        result += elem->Draw(canvas, document);
        if (counted)
            ++info.ElementsDrawn;
        if (pass != display_only_pass && transparency && document.GetWhiteSolidFlag() != 0 && redraw != nullptr)
            redraw->push_back(elem);
    }
    return result;
}

int TZhdElemList::DrawSelected(TCanvas& canvas, TZhdData& document)
{
    ElemRefs selected;
    for (const TZhdElemPtr& elem : items_) {
        if (IsOverlaid(*elem, document))
            selected.push_back(elem.get());
    }
    return DrawSelection(canvas, document, selected);
}
