#include "print/MetafileCanvas.h"

#include "platform/FontEngine.h"
#include "platform/ImageCanvas.h"
#include "print/GlyphFillPath.h"
#include "print/MetafileObjects.h"
#include "print/MetafileWriter.h"
#include "print/PathContours.h"
#include "print/PolygonClip.h"
#include "print/WindingFill.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace {

// The pixels of one band of a resampled bitmap: 16 MB of 32-bit pixels.
constexpr int BandPixels = 1 << 22;

// The points of a polygon that one record holds in every format.
constexpr std::size_t MostPolygonPoints = 32767;

// The pen as it draws: every width up to 1 is the one-pixel pen, a clear
// pen has no colour, and the mode is the picture's drawing mode, set apart.
TPen DrawnPen(TPen pen)
{
    pen.width = std::max(pen.width, 1);
    pen.color = pen.style == TPenStyle::Clear ? 0 : pen.color & 0xFFFFFF;
    pen.mode = TPenMode::Copy;
    return pen;
}

TBrush DrawnBrush(TBrush brush)
{
    brush.color = brush.style == TBrushStyle::Clear ? 0 : brush.color & 0xFFFFFF;
    return brush;
}

// The colour is the text colour, set apart.
TFont DrawnFont(TFont font)
{
    font.color = 0;
    return font;
}

// The sizes FontEngine.h gives no scaled font for: such text draws nothing.
bool FontDrawsNothing(const TFont& font)
{
    return font.height < 1 || font.width < 0 || font.height > font_engine::max_font_pixels
        || font.width > font_engine::max_font_pixels;
}

TRectI Normalized(const TRectI& rect)
{
    return { std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
        std::max(rect.top, rect.bottom) };
}

TRectI Intersection(const TRectI& a, const TRectI& b)
{
    return { std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom) };
}

bool IsEmpty(const TRectI& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

TBitmap PixelsOf(const TBitmap& picture, int left, int top, int width, int height)
{
    TBitmap part(width, height, TPixelFormat::Rgb24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            part.SetPixel(x, y, picture.GetPixel(left + x, top + y));
    return part;
}

// Deletes, creates and selects as the object table's step says.
template<typename Create>
void Carry(TMetafileWriter& writer, const TMetafileObjects::TStep& step, Create create)
{
    if (step.deleted)
        writer.Delete(*step.deleted);
    if (step.create)
        create(step.slot);
    if (step.select)
        writer.Select(step.slot);
}

// The piece's corners on the nearest whole pixels, without a point that
// repeats the one before or lies on the line through its neighbours.
std::vector<TPointI> OnWholePixels(const TFillPiece& piece)
{
    std::vector<TPointI> ring;
    ring.reserve(piece.size());
    const auto straight = [](TPointI a, TPointI b, TPointI c) {
        return std::int64_t { b.x - a.x } * (c.y - b.y) == std::int64_t { b.y - a.y } * (c.x - b.x);
    };
    for (const TPointD& corner : piece) {
        const TPointI at { static_cast<int>(std::lround(corner.x)), static_cast<int>(std::lround(corner.y)) };
        if (!ring.empty() && ring.back() == at)
            continue;
        if (ring.size() >= 2 && straight(ring[ring.size() - 2], ring.back(), at))
            ring.pop_back();
        ring.push_back(at);
    }
    while (ring.size() >= 2 && ring.back() == ring.front())
        ring.pop_back();
    while (ring.size() >= 3 && straight(ring[ring.size() - 2], ring.back(), ring.front()))
        ring.pop_back();
    while (ring.size() >= 3 && straight(ring.back(), ring[0], ring[1]))
        ring.erase(ring.begin());
    return ring;
}

} // namespace

TMetafileCanvas::TMetafileCanvas(TMetafileKind kind, int width, int height, TMetafileSink& file)
    : kind_(kind)
    , width_(width)
    , height_(height)
    , writer_(kind == TMetafileKind::Emf ? MakeEmfWriter(width, height, file) : MakeWmfWriter(width, height, file))
    , objects_(std::make_unique<TMetafileObjects>())
{
}

TMetafileCanvas::~TMetafileCanvas() = default;

bool TMetafileCanvas::Finish()
{
    if (!writer_)
        return false;
    const bool whole = writer_->Finish(objects_->SlotsUsed());
    writer_.reset();
    return whole;
}

void TMetafileCanvas::UsePen(const TPen& pen)
{
    const TPen drawn = DrawnPen(pen);
    Carry(*writer_, objects_->Pen(drawn), [&](int slot) { writer_->CreatePen(slot, drawn); });
    if (pen.mode != written_pen_mode_) {
        writer_->SetPenMode(pen.mode);
        written_pen_mode_ = pen.mode;
    }
}

void TMetafileCanvas::UseBrush(const TBrush& brush)
{
    const TBrush drawn = DrawnBrush(brush);
    Carry(*writer_, objects_->Brush(drawn), [&](int slot) { writer_->CreateBrush(slot, drawn); });
}

void TMetafileCanvas::UseFont()
{
    const TFont font = DrawnFont(Font());
    Carry(*writer_, objects_->Font(font), [&](int slot) { writer_->CreateFont(slot, font); });
    const TColor color = Font().color & 0xFFFFFF;
    if (color != written_text_color_) {
        writer_->SetTextColor(color);
        written_text_color_ = color;
    }
}

// Objects wait until something is drawn with them.
void TMetafileCanvas::PlaySetPen(const TPen&) {}
void TMetafileCanvas::PlaySetBrush(const TBrush&) {}
void TMetafileCanvas::PlaySetFont(const TFont&) {}

void TMetafileCanvas::PlayMoveTo(TPointI point)
{
    if (writer_)
        writer_->MoveTo(point);
}

void TMetafileCanvas::PlayLineTo(TPointI point)
{
    if (!writer_)
        return;
    UsePen(Pen());
    writer_->LineTo(point);
}

void TMetafileCanvas::PlayPolyline(std::span<const TPointI> points)
{
    if (!writer_ || points.empty() || Pen().style == TPenStyle::Clear)
        return;
    UsePen(Pen());
    writer_->Polyline(points);
}

void TMetafileCanvas::PlayPolygon(std::span<const TPointI> points)
{
    if (!writer_ || points.empty())
        return;
    UsePen(Pen());
    UseBrush(Brush());
    writer_->Polygon(points);
}

void TMetafileCanvas::PlayEllipse(const TRectI& box)
{
    if (!writer_)
        return;
    UsePen(Pen());
    UseBrush(Brush());
    writer_->Ellipse(box);
}

// What lies off the picture is not filled anyway.
void TMetafileCanvas::PlayFillRect(const TRectI& rect)
{
    const TRectI inside = Intersection(rect, { 0, 0, width_, height_ });
    if (!writer_ || IsEmpty(inside) || Brush().style == TBrushStyle::Clear)
        return;
    UseBrush(Brush());
    writer_->FillRect(inside);
}

void TMetafileCanvas::PlaySetPixel(TPointI point, TColor color)
{
    if (writer_ && point.x >= 0 && point.y >= 0 && point.x < width_ && point.y < height_)
        writer_->SetPixel(point, color);
}

void TMetafileCanvas::PlayTextOut(TPointI point, std::string_view text)
{
    if (!writer_ || text.empty() || FontDrawsNothing(Font()))
        return;
    if (!writer_->FontFits(Font())) {
        DrawTextOutlines(point, text);
        return;
    }
    UseFont();
    writer_->TextOut(point, text);
}

// The text's glyphs and bands as their exact outlines, which the raster
// canvas fills (by the winding rule), cut to the picture and a pixel
// around it, so that the points fit any format and a text reaching far
// beyond the picture costs only what shows; then split into pieces that do not overlap (WindingFill.h), since
// a metafile's polygon fills by the alternate rule, which would leave a hole
// where a band crosses a stroke. The pieces, on whole pixels, make
// polygons of at most what one record holds: each piece joined to the
// polygon's first by an edge walked there and back, which that rule
// cancels, as it cancels the sides two pieces share. Text is drawn as a
// copy in the font's colour, whatever the pen's mode.
void TMetafileCanvas::DrawTextOutlines(TPointI point, std::string_view text)
{
    const std::shared_ptr<const font_engine::TScaledFont> scaled = font_engine::ScaledFont(Font());
    if (!scaled)
        return;
    const TOutlinePoint start = TextOrigin(Font(), point.x, point.y);
    const QPointF origin(start.x, start.y);
    QPainterPath glyphs;
    const double length = AppendTextFill(glyphs, Font(), origin, text, TFillPoints::Exact);
    AppendTextBands(glyphs, *scaled, Font(), origin, length);
    const TClipBox picture { -1, -1, static_cast<double>(width_) + 1, static_cast<double>(height_) + 1 };
    std::vector<std::vector<TPointD>> contours;
    for (const std::vector<TPointD>& contour : PathContours(glyphs, picture)) {
        std::vector<TPointD> within = PolygonWithinBox(contour, picture);
        if (within.size() >= 3)
            contours.push_back(std::move(within));
    }
    // A piece and the edge to it and back cost at most two points more.
    const std::vector<TFillPiece> pieces = WindingFillPieces(contours, MostPolygonPoints / 2);
    std::vector<TPointI> polygon;
    const auto write = [&]() {
        if (polygon.size() >= 3) {
            UsePen({ 0, 1, TPenStyle::Clear, TPenMode::Copy });
            UseBrush({ Font().color, TBrushStyle::Solid });
            writer_->Polygon(polygon);
        }
        polygon.clear();
    };
    for (const TFillPiece& piece : pieces) {
        const std::vector<TPointI> ring = OnWholePixels(piece);
        if (ring.size() < 3)
            continue;
        if (polygon.size() + ring.size() + 2 > MostPolygonPoints)
            write();
        const TPointI anchor = polygon.empty() ? ring.front() : polygon.front();
        polygon.insert(polygon.end(), ring.begin(), ring.end());
        polygon.push_back(ring.front());
        polygon.push_back(anchor);
    }
    write();
}

void TMetafileCanvas::PlayStretchDraw(const TRectI& dest, const TBitmap& bitmap, TColor key)
{
    if (!writer_ || bitmap.IsEmpty() || IsEmpty(Normalized(dest)))
        return;
    if (key == NoColor && writer_->CoordinatesFit(dest, bitmap))
        writer_->StretchBitmap(dest, bitmap);
    else
        DrawResampled(dest, bitmap, key);
}

// The part of the stretched bitmap on the picture, drawn by the raster
// canvas's own rule in bands of rows (so that a picture-sized bitmap costs
// a band's memory, not the picture's); then its pixels other than the key,
// a rectangle for each run of columns that repeats on consecutive rows of a
// band.
void TMetafileCanvas::DrawResampled(const TRectI& dest, const TBitmap& bitmap, TColor key)
{
    const TRectI visible = Intersection(Normalized(dest), { 0, 0, width_, height_ });
    if (IsEmpty(visible))
        return;
    const int width = visible.right - visible.left;
    const int band_rows = std::max(1, BandPixels / width);
    for (int band_top = visible.top; band_top < visible.bottom; band_top += band_rows) {
        const int rows = std::min(band_rows, visible.bottom - band_top);
        TImageCanvas raster(width, rows);
        raster.StretchDraw(
            { dest.left - visible.left, dest.top - band_top, dest.right - visible.left, dest.bottom - band_top }, bitmap);
        const TBitmap band = raster.Bitmap();
        if (band.IsEmpty())
            return;
        WriteKeptRuns(band, { visible.left, band_top }, key);
    }
}

void TMetafileCanvas::WriteKeptRuns(const TBitmap& band, TPointI at, TColor key)
{
    const auto kept = [&band, key](int x, int y) { return key == NoColor || band.GetPixel(x, y) != (key & 0xFFFFFF); };
    // Runs [first, last) of the row above, and the row each began on.
    std::map<std::pair<int, int>, int> open;
    const auto close = [&](const std::pair<int, int>& run, int top, int bottom) {
        writer_->StretchBitmap({ at.x + run.first, at.y + top, at.x + run.second, at.y + bottom },
            PixelsOf(band, run.first, top, run.second - run.first, bottom - top));
    };
    for (int y = 0; y <= band.Height(); ++y) {
        std::map<std::pair<int, int>, int> next;
        for (int x = 0; y < band.Height() && x < band.Width();) {
            if (!kept(x, y)) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < band.Width() && kept(x, y))
                ++x;
            const auto run = std::make_pair(first, x);
            const auto above = open.find(run);
            next[run] = above == open.end() ? y : above->second;
        }
        for (const auto& [run, top] : open)
            if (!next.contains(run))
                close(run, top, y);
        open = std::move(next);
    }
}
