/*
 * Carries out the records' drawing calls on a canvas. It keeps a state of map mode, window,
 * viewport, pen, brush, font, colours and current position, and turns logical coordinates into
 * destination pixels with one scale and offset per axis. Every mapping setter recomputes that
 * scale and offset, and each drawing call realizes the state's pen, brush or font on the canvas
 * before drawing. Created objects sit in a table bounded by the picture's slot count, and
 * selecting one copies it into the state. The constructor records the canvas's pen, brush and
 * font, and the destructor puts them back. Free helpers convert record style codes to canvas
 * styles and back.
 */
#include "platform/MetafilePlayer.h"

#include "platform/MetafileRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace metafile {

namespace {

// Device coordinates stay far inside int, so that the canvas's own sums
// (a box's width, a wide pen's outline) cannot overflow; the canvas clips
// whatever lies off it.
constexpr double CoordinateLimit = 1 << 28;
// A metafile's default font is about 12 points tall.
constexpr double DefaultFontHeightMm = 12 * 25.4 / 72;
// 1 << 28 is 268435456, far below int's limit even after a box's width or a pen's outline is
// added.
constexpr TColor White = PackColor(255, 255, 255);

int ToPixel(double value)
{
    // NaN and infinity map to 0; other values are clamped to the limit and then rounded.
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::lround(std::clamp(value, -CoordinateLimit, CoordinateLimit)));
}

bool UsableExtent(double extent)
{
    return extent != 0 && std::isfinite(extent);
}

// Logical units per millimetre of the fixed map modes; 0 for the others.
double UnitsPerMm(std::uint32_t mode)
{
    switch (mode) {
    // Logical units per millimetre: LoMetric 0.1 mm gives 10, and LoEnglish 0.01 inch gives 100 /
    // 25.4, about 3.94.
    case MapLoMetric:
        return 10;
    case MapHiMetric:
        return 100;
    case MapLoEnglish:
        return 100 / 25.4;
    case MapHiEnglish:
        return 1000 / 25.4;
    case MapTwips:
        return 1440 / 25.4;
    default:
        return 0;
    }
}

TColor ColorOf(std::uint32_t color_ref)
{
    // The high byte marks palette colours, which play as the RGB they hold.
    return static_cast<TColor>(color_ref & 0xFFFFFF);
}

} // namespace

TPenStyle PenStyleOf(std::uint32_t style)
{
    // Only the style bits are examined. Unknown styles, and the inside-frame style, draw solid.
    switch (style & PenStyleMask) {
    case PenNull:
        return TPenStyle::Clear;
    case PenDash:
    case PenDot:
    case PenDashDot:
    case PenDashDotDot:
    case PenAlternate:
        // The canvas has one broken style.
        return TPenStyle::Dot;
    default:
        return TPenStyle::Solid;
    }
}

TBrush BrushOf(std::uint32_t style, std::uint32_t color)
{
    // Any hatch index draws as DiagCross. Pattern and other unknown styles draw solid in the given
    // colour.
    switch (style) {
    case BrushNull:
        return { ColorOf(color), TBrushStyle::Clear };
    case BrushHatched:
        // The canvas has one hatch.
        return { ColorOf(color), TBrushStyle::DiagCross };
    default:
        return { ColorOf(color), TBrushStyle::Solid };
    }
}

// The reverse mapping is lossy: every broken style comes back as PenDot.
std::uint16_t PenStyleCode(TPenStyle style)
{
    switch (style) {
    case TPenStyle::Dot:
        return PenDot;
    case TPenStyle::Clear:
        return PenNull;
    default:
        return PenSolid;
    }
}

std::uint16_t BrushStyleCode(TBrushStyle style)
{
    switch (style) {
    case TBrushStyle::Clear:
        return BrushNull;
    case TBrushStyle::DiagCross:
        return BrushHatched;
    default:
        return BrushSolid;
    }
}

TMetafilePlayer::TMetafilePlayer(TCanvas& canvas, const TRectI& destination, const TPictureSetup& setup)
    : canvas_(canvas), destination_(destination), setup_(setup), caller_pen_(canvas.Pen()),
      caller_brush_(canvas.Brush()), caller_font_(canvas.Font())
{
    // The state starts from the picture's setup, and the transform is computed before any record
    // plays.
    state_.map_mode = setup.map_mode;
    state_.window = setup.window;
    state_.viewport = setup.viewport;
    UpdateTransform();
}

TMetafilePlayer::~TMetafilePlayer()
{
    canvas_.SetPen(caller_pen_);
    canvas_.SetBrush(caller_brush_);
    canvas_.SetFont(caller_font_);
}

bool TMetafilePlayer::CanDraw() const
{
    return UsableExtent(setup_.frame.width) && UsableExtent(setup_.frame.height);
}

// ---------------------------------------------------------------------------
// Mapping

void TMetafilePlayer::UpdateTransform()
{
    const TFrame& window = state_.window;
    const TFrame& viewport = state_.viewport;
    double page_x = 1;
    double page_y = 1;
    // Fixed modes give device units per logical unit as page units per mm divided by logical units
    // per mm; y is negated because those modes count upward. HiMetric at 3.78 gives 0.0378 and
    // −0.0378. MapText and unknown modes use 1.
    if (const double units = UnitsPerMm(state_.map_mode); units != 0) {
        page_x = setup_.page_units_per_mm_x / units;
        page_y = -setup_.page_units_per_mm_y / units;
    } else if (state_.map_mode == MapIsotropic || state_.map_mode == MapAnisotropic) {
        // Isotropic and anisotropic scale by viewport over window. The extent setters never store
        // zero, so neither ratio divides by zero.
        page_x = viewport.width / window.width;
        page_y = viewport.height / window.height;
        if (state_.map_mode == MapIsotropic) {
            // Isotropic keeps the smaller magnitude on both axes but each axis's own sign.
            const double common = std::min(std::abs(page_x), std::abs(page_y));
            page_x = std::copysign(common, page_x);
            page_y = std::copysign(common, page_y);
        }
    }
    const TFrame& frame = setup_.frame;
    // Stretch maps the frame onto the destination. With an unusable frame it is 0, so every point
    // falls on the destination's top-left corner.
    const double stretch_x = CanDraw() ? (destination_.right - destination_.left) / frame.width : 0;
    const double stretch_y = CanDraw() ? (destination_.bottom - destination_.top) / frame.height : 0;
    scale_x_ = page_x * stretch_x;
    scale_y_ = page_y * stretch_y;
    // Folds ((x − window.x) × page + viewport.x − frame.x) × stretch + destination.left into scale
    // × x + offset. With frame x 0, width 100, destination 0..200 and MapText, x = 10 maps to 20.
    offset_x_ = destination_.left + (viewport.x - window.x * page_x - frame.x) * stretch_x;
    offset_y_ = destination_.top + (viewport.y - window.y * page_y - frame.y) * stretch_y;
}

void TMetafilePlayer::SetMapMode(std::uint32_t mode)
{
    // Modes outside the known range are ignored and the current mapping is kept.
    if (mode < MapText || mode > MapAnisotropic)
        return;
    state_.map_mode = mode;
    UpdateTransform();
}

void TMetafilePlayer::SetWindowOrg(double x, double y)
{
    state_.window.x = x;
    state_.window.y = y;
    UpdateTransform();
}

// The platform refused an extent of zero and kept the old one; so does the
// player, which keeps every scale finite.
void TMetafilePlayer::SetWindowExt(double width, double height)
{
    if (!UsableExtent(width) || !UsableExtent(height))
        return;
    state_.window.width = width;
    state_.window.height = height;
    UpdateTransform();
}

void TMetafilePlayer::SetViewportOrg(double x, double y)
{
    state_.viewport.x = x;
    state_.viewport.y = y;
    UpdateTransform();
}

void TMetafilePlayer::SetViewportExt(double width, double height)
{
    if (!UsableExtent(width) || !UsableExtent(height))
        return;
    state_.viewport.width = width;
    state_.viewport.height = height;
    UpdateTransform();
}

TPointI TMetafilePlayer::Map(double x, double y) const
{
    return { ToPixel(scale_x_ * x + offset_x_), ToPixel(scale_y_ * y + offset_y_) };
}

TRectI TMetafilePlayer::MapBox(double left, double top, double right, double bottom) const
{
    const TPointI a = Map(left, top);
    const TPointI b = Map(right, bottom);
    // Sorts the corners, because a negative scale (such as the fixed modes' y) flips them.
    return { std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y) };
}

std::vector<TPointI> TMetafilePlayer::MapPoints(std::span<const TPointI> points) const
{
    std::vector<TPointI> mapped;
    mapped.reserve(points.size());
    for (const TPointI& point : points)
        mapped.push_back(Map(point.x, point.y));
    return mapped;
}

// ---------------------------------------------------------------------------
// Saved states

void TMetafilePlayer::Save()
{
    // Saves beyond MaxSavedStates are ignored, so a later Restore reaches an earlier state.
    if (saved_.size() < MaxSavedStates)
        saved_.push_back(state_);
}

void TMetafilePlayer::Restore(int level)
{
    const auto depth = static_cast<long long>(saved_.size());
    long long keep = 0;
    // A negative level counts back from the newest save. With 3 saves, −1 keeps 2 and restores
    // saved_[2], and −2 restores saved_[1] and leaves 1.
    if (level < 0 && -static_cast<long long>(level) <= depth)
        keep = depth + level;
    else if (level > 0 && level <= depth)
        keep = level - 1;
    else
        return;
    state_ = saved_[static_cast<std::size_t>(keep)];
    saved_.resize(static_cast<std::size_t>(keep));
    UpdateTransform();
}

// ---------------------------------------------------------------------------
// Objects

TGraphicObject* TMetafilePlayer::ObjectAt(std::uint32_t index)
{
    // Both an index past the table and an empty slot give null.
    if (index >= objects_.size() || !objects_[index])
        return nullptr;
    return &*objects_[index];
}

void TMetafilePlayer::CreateAt(std::uint32_t index, TGraphicObject object)
{
    // The table grows only as far as the highest index used. Creating at an occupied index
    // replaces that object.
    if (index >= setup_.object_slots)
        return;
    if (index >= objects_.size())
        objects_.resize(std::size_t { index } + 1);
    objects_[index] = std::move(object);
}

// A full table has no slot for the object: it is refused.
void TMetafilePlayer::CreateInFreeSlot(TGraphicObject object)
{
    // The search starts at lowest_free_, a bound below which every slot is taken, and skips
    // occupied slots.
    std::size_t index = lowest_free_;
    while (index < objects_.size() && objects_[index])
        ++index;
    if (index >= setup_.object_slots)
        return;
    if (index >= objects_.size())
        objects_.resize(index + 1);
    objects_[index] = std::move(object);
    // If slots 0 and 1 are occupied and 2 was deleted, the object lands in 2 and the bound moves
    // to 3.
    lowest_free_ = index + 1;
}

void TMetafilePlayer::Select(std::uint32_t index)
{
    const TGraphicObject* object = ObjectAt(index);
    if (object == nullptr)
        return;
    // The object is copied into the state, so deleting it later leaves the selection drawing.
    if (const auto* pen = std::get_if<TLogicalPen>(object))
        state_.pen = *pen;
    else if (const auto* brush = std::get_if<TBrush>(object))
        state_.brush = *brush;
    else if (const auto* font = std::get_if<TLogicalFont>(object))
        state_.font = *font;
}

void TMetafilePlayer::SelectStock(std::uint32_t stock)
{
    // Stock brushes are solid greys. The DC brush and pen play as white and black.
    const auto gray = [](int level) { return BrushOf(BrushSolid, static_cast<std::uint32_t>(PackColor(level, level, level))); };
    switch (stock) {
    case StockWhiteBrush:
    case StockDcBrush:
        state_.brush = gray(255);
        break;
    case StockLightGrayBrush:
        state_.brush = gray(192);
        break;
    case StockGrayBrush:
        state_.brush = gray(128);
        break;
    case StockDarkGrayBrush:
        state_.brush = gray(64);
        break;
    case StockBlackBrush:
        state_.brush = gray(0);
        break;
    case StockNullBrush:
        state_.brush = BrushOf(BrushNull, 0);
        break;
    case StockWhitePen:
        state_.pen = { TPenStyle::Solid, 0, true, White };
        break;
    case StockBlackPen:
    case StockDcPen:
        state_.pen = { TPenStyle::Solid, 0, true, 0 };
        break;
    case StockNullPen:
        state_.pen = { TPenStyle::Clear, 0, true, 0 };
        break;
    default:
        // Stock numbers in this range, other than 15, reset the font to the default logical font;
        // any other number changes nothing.
        if (stock >= StockOemFixedFont && stock <= StockDefaultGuiFont && stock != 15)
            state_.font = TLogicalFont {};
        break;
    }
}

void TMetafilePlayer::Delete(std::uint32_t index)
{
    // A selected object stays in use until another is selected: the state
    // holds its own copy.
    if (index >= objects_.size())
        return;
    objects_[index].reset();
    // Lowers the search bound so the freed slot is found again.
    lowest_free_ = std::min<std::size_t>(lowest_free_, index);
}

void TMetafilePlayer::SetTextColor(std::uint32_t color)
{
    state_.text_color = ColorOf(color);
}

void TMetafilePlayer::SetBkColor(std::uint32_t color)
{
    state_.bk_color = ColorOf(color);
}

void TMetafilePlayer::SetDrawMode(std::uint32_t mode)
{
    // Every mode other than NotXor draws as a plain copy.
    state_.pen_mode = mode == DrawNotXorPen ? TPenMode::NotXor : TPenMode::Copy;
}

// ---------------------------------------------------------------------------
// Drawing

TPen TMetafilePlayer::RealizePen() const
{
    TPen pen;
    pen.color = state_.pen.color;
    pen.style = state_.pen.style;
    pen.mode = state_.pen_mode;
    // Cosmetic pens and zero-width pens keep TPen's default width. A geometric width is scaled by
    // the x scale, so width 10 at scale 0.5 gives 5 pixels, and at least 1.
    if (!state_.pen.cosmetic && state_.pen.width > 0) {
        // No pen wider than the destination's sides together draws more.
        const double widest = std::abs(destination_.right - destination_.left)
            + std::abs(destination_.bottom - destination_.top) + 1.0;
        pen.width = std::max(1, ToPixel(std::min(state_.pen.width * std::abs(scale_x_), widest)));
    }
    return pen;
}

TFont TMetafilePlayer::RealizeFont() const
{
    const TLogicalFont& logical = state_.font;
    // Beyond the canvas's largest font nothing is drawn anyway.
    constexpr double largest = 1e6;
    TFont font;
    if (logical.height != 0) {
        // Heights may be negative in the record, so the magnitude is used.
        font.height = ToPixel(std::min(std::abs(logical.height * scale_y_), largest));
    } else {
        // A height of 0 uses the default size: about 4.23 mm × page units per mm × stretch. At
        // 3.78 and stretch 1 that is about 16 pixels.
        const double stretch = CanDraw() ? (destination_.bottom - destination_.top) / setup_.frame.height : 0;
        font.height = ToPixel(std::min(std::abs(DefaultFontHeightMm * setup_.page_units_per_mm_y * stretch), largest));
    }
    font.width = ToPixel(std::min(std::abs(logical.width * scale_x_), largest));
    font.escapement = logical.escapement;
    font.weight = logical.weight;
    font.italic = logical.italic;
    font.underline = logical.underline;
    font.strike_out = logical.strike_out;
    font.face = logical.face;
    font.color = state_.text_color;
    return font;
}

void TMetafilePlayer::MoveTo(double x, double y)
{
    state_.position_x = x;
    state_.position_y = y;
    state_.moved = true;
}

void TMetafilePlayer::LineTo(double x, double y)
{
    const TPointI from = Map(state_.position_x, state_.position_y);
    // The canvas pen moves only after a MoveTo, or when something else has moved it; consecutive
    // LineTo calls continue one path.
    if (state_.moved || canvas_.PenPos() != from)
        canvas_.MoveTo(from.x, from.y);
    canvas_.SetPen(RealizePen());
    const TPointI to = Map(x, y);
    canvas_.LineTo(to.x, to.y);
    // The current position stays in logical units, so a later mapping change applies to it too.
    state_.position_x = x;
    state_.position_y = y;
    state_.moved = false;
}

void TMetafilePlayer::Polyline(std::span<const TPointI> points)
{
    canvas_.SetPen(RealizePen());
    canvas_.Polyline(MapPoints(points));
}

void TMetafilePlayer::Polygon(std::span<const TPointI> points)
{
    canvas_.SetPen(RealizePen());
    canvas_.SetBrush(state_.brush);
    canvas_.Polygon(MapPoints(points));
}

// The canvas has no polygon set. The rings are filled as one polygon that
// returns to the first ring's start after each ring: every connecting edge
// is walked there and back, which the alternate rule cancels. The outlines
// are drawn ring by ring so the connecting edges never show.
void TMetafilePlayer::PolyPolygon(std::span<const TPointI> points, std::span<const std::uint32_t> counts)
{
    if (counts.size() == 1) {
        // One ring is an ordinary polygon. Its count is clamped to the points on hand.
        Polygon(points.first(std::min<std::size_t>(counts[0], points.size())));
        return;
    }
    const std::vector<TPointI> mapped = MapPoints(points);
    std::vector<std::span<const TPointI>> rings;
    std::size_t at = 0;
    for (const std::uint32_t count : counts) {
        // A zero count, or one past the remaining points, ends the rings read; those before it are
        // still drawn.
        if (count == 0 || count > mapped.size() - at)
            break;
        rings.push_back(std::span(mapped).subspan(at, count));
        at += count;
    }
    if (rings.empty())
        return;
    const TPen pen = RealizePen();
    if (state_.brush.style != TBrushStyle::Clear) {
        std::vector<TPointI> outline;
        // Rings A and B give a0 a1 a2 a0 a0 b0 b1 b2 b0 a0: each ring is closed and then goes back
        // to a0.
        const TPointI anchor = rings.front().front();
        for (const std::span<const TPointI> ring : rings) {
            outline.insert(outline.end(), ring.begin(), ring.end());
            outline.push_back(ring.front());
            outline.push_back(anchor);
        }
        TPen no_outline = pen;
        no_outline.style = TPenStyle::Clear;
        // The fill goes in without an outline, so the connecting edges are not drawn.
        canvas_.SetPen(no_outline);
        canvas_.SetBrush(state_.brush);
        canvas_.Polygon(outline);
    }
    if (pen.style == TPenStyle::Clear)
        return;
    canvas_.SetPen(pen);
    for (const std::span<const TPointI> ring : rings) {
        std::vector<TPointI> closed(ring.begin(), ring.end());
        closed.push_back(ring.front());
        canvas_.Polyline(closed);
    }
}

// A metafile's rectangle leaves out its right and bottom edges; the
// canvas's polygon outline includes its corners, so they move in by one.
void TMetafilePlayer::Rectangle(double left, double top, double right, double bottom)
{
    const TRectI box = MapBox(left, top, right, bottom);
    // Mapped box 10,10,20,20 gives corners 10..19. max keeps a box one pixel wide from turning
    // inside out.
    const int last_x = std::max(box.left, box.right - 1);
    const int last_y = std::max(box.top, box.bottom - 1);
    const TPointI corners[] = { { box.left, box.top }, { last_x, box.top }, { last_x, last_y }, { box.left, last_y } };
    canvas_.SetPen(RealizePen());
    canvas_.SetBrush(state_.brush);
    canvas_.Polygon(corners);
}

void TMetafilePlayer::Ellipse(double left, double top, double right, double bottom)
{
    const TPointI a = Map(left, top);
    const TPointI b = Map(right, bottom);
    canvas_.SetPen(RealizePen());
    canvas_.SetBrush(state_.brush);
    // The mapped corners are passed unsorted; the canvas gets them as mapped.
    canvas_.Ellipse(a.x, a.y, b.x, b.y);
}

void TMetafilePlayer::FillRect(double x, double y, double width, double height)
{
    canvas_.SetBrush(state_.brush);
    // Only the brush is used; no outline is drawn.
    canvas_.FillRect(MapBox(x, y, x + width, y + height));
}

void TMetafilePlayer::SetPixel(double x, double y, std::uint32_t color)
{
    const TPointI at = Map(x, y);
    canvas_.SetPixel(at.x, at.y, ColorOf(color));
}

// The canvas draws text with a transparent background, so the background
// mode has nothing to paint; only an opaque box is filled.
void TMetafilePlayer::TextOut(double x, double y, std::string_view sjis_text, const std::optional<TRectI>& opaque_box)
{
    if (opaque_box) {
        // The box is filled with the background colour before the text, so the text lands on top
        // of it.
        canvas_.SetBrush({ state_.bk_color, TBrushStyle::Solid });
        canvas_.FillRect(MapBox(opaque_box->left, opaque_box->top, opaque_box->right, opaque_box->bottom));
    }
    // The font's colour is the current text colour.
    canvas_.SetFont(RealizeFont());
    const TPointI at = Map(x, y);
    canvas_.TextOut(at.x, at.y, sjis_text);
}

void TMetafilePlayer::StretchBitmap(double x, double y, double width, double height, const TBitmap& bitmap)
{
    const TPointI a = Map(x, y);
    const TPointI b = Map(x + width, y + height);
    // The corners are passed as mapped, not sorted, so a flipped mapping gives a flipped
    // rectangle.
    canvas_.StretchDraw({ a.x, a.y, b.x, b.y }, bitmap);
}

} // namespace metafile
