/*
 * Draws a canvas's operations into a 32-bit RGB QImage, either one it owns or one the caller lends
 * it. Each Play method turns the current pen or brush into a paint and hands the pixels to the
 * canvas_raster routines. Text goes through the scaled font kept by scaled_font_ and text_raster.
 * Stretched bitmaps go through a nearest-pixel map of each axis.
 */
#include "platform/ImageCanvas.h"

#include "platform/FontEngine.h"
#include "platform/TextRaster.h"

#include <algorithm>

namespace {

// One axis of a stretched bitmap: the destination pixels that are on the
// canvas, [first, first + source.size()), and the source pixel each reads.
// Only the visible pixels are mapped, so a destination far larger than the
// canvas costs no more than the canvas.
struct TStretchAxis {
    int first = 0;
    std::vector<int> source;
};

// Destination pixel i of n (counted from the `from` edge, which is the far
// edge of a mirrored span) reads source pixel floor((i + 1/2) * size / n).
// With i < 2^32 and size < 2^31 the products fit in 64 unsigned bits.
TStretchAxis MapStretchAxis(int from, int to, int source_size, int limit)
{
    TStretchAxis axis;
    // A mirrored span runs from right to left or from bottom to top. When from equals to, count is
    // 0, first equals last, and the loop never divides by it.
    const bool mirrored = to < from;
    const std::int64_t low = std::min(from, to);
    const std::int64_t high = std::max(from, to);
    const auto count = static_cast<std::uint64_t>(high - low);
    // The clamped range holds only the destination pixels on the canvas.
    const std::int64_t first = std::clamp<std::int64_t>(low, 0, limit);
    const std::int64_t last = std::clamp<std::int64_t>(high, 0, limit);
    axis.first = static_cast<int>(first);
    for (std::int64_t at = first; at < last; ++at) {
        std::uint64_t i = static_cast<std::uint64_t>(at - low);
        if (mirrored)
            i = count - 1 - i;
        // Enlarging 3 source pixels to 6, i = 0…5 reads 0, 0, 1, 1, 2, 2 (i = 2 gives 5 × 3 / 12 =
        // 1). Shrinking 4 to 2 reads 1 and 3.
        const std::uint64_t source = (2 * i + 1) * static_cast<std::uint64_t>(source_size) / (2 * count);
        axis.source.push_back(static_cast<int>(source));
    }
    return axis;
}

} // namespace

// A width or height below 1, or a failed allocation, leaves a null image; HasPixels then stops
// every drawing.
TImageCanvas::TImageCanvas(int width, int height, TColor fill)
    : image_(&own_image_)
{
    if (width >= 1 && height >= 1) {
        own_image_ = QImage(width, height, QImage::Format_RGB32);
        if (!own_image_.isNull())
            own_image_.fill(canvas_raster::PixelFromColor(fill));
    }
}

// The image is converted in place, so that every pixel is one 32-bit word. The canvas keeps a
// pointer to it, so the image must outlive the canvas.
TImageCanvas::TImageCanvas(QImage& image)
    : image_(&image)
{
    if (!image.isNull() && image.format() != QImage::Format_RGB32)
        image.convertTo(QImage::Format_RGB32);
}

TImageCanvas::TImageCanvas(const TBitmap& bitmap)
    : own_image_(bitmap.ToImage())
    , image_(&own_image_)
{
}

TImageCanvas::~TImageCanvas() = default;

int TImageCanvas::Width() const
{
    return image_->width();
}

int TImageCanvas::Height() const
{
    return image_->height();
}

TColor TImageCanvas::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= image_->width() || y >= image_->height())
        return NoColor;
    // constScanLine reads without detaching the image from its copies.
    return canvas_raster::ColorFromPixel(reinterpret_cast<const std::uint32_t*>(image_->constScanLine(y))[x]);
}

const QImage& TImageCanvas::Image()
{
    return *image_;
}

TBitmap TImageCanvas::Bitmap()
{
    return TBitmap::FromImage(Image());
}

canvas_raster::TPixels TImageCanvas::Pixels()
{
    // The stride is given in 32-bit words, not bytes.
    if (!HasPixels())
        return {};
    // bits() detaches the image from copies handed out since the last
    // drawing.
    return { reinterpret_cast<std::uint32_t*>(image_->bits()), image_->bytesPerLine() / 4, image_->width(),
        image_->height() };
}

canvas_raster::TPaint TImageCanvas::PenPaint() const
{
    return { canvas_raster::PixelFromColor(Pen().color), Pen().mode, false };
}

canvas_raster::TPaint TImageCanvas::BrushPaint(TPenMode mode) const
{
    return { canvas_raster::PixelFromColor(Brush().color), mode, Brush().style == TBrushStyle::DiagCross };
}

// A new pen, or a move, starts the dot pattern afresh. Between consecutive LineTo calls,
// dot_phase_ carries the pattern on.
void TImageCanvas::PlaySetPen(const TPen&)
{
    dot_phase_ = 0;
}

void TImageCanvas::PlaySetBrush(const TBrush&)
{
}

void TImageCanvas::PlayMoveTo(TPointI)
{
    dot_phase_ = 0;
}

void TImageCanvas::PlayLineTo(TPointI point)
{
    const TPointI from = PenPos();
    if (!HasPixels() || Pen().style == TPenStyle::Clear)
        return;
    if (!PenIsWide()) {
        const bool dotted = Pen().style == TPenStyle::Dot;
        canvas_raster::DrawThinLine(Pixels(), from, point, PenPaint(), dotted ? &dot_phase_ : nullptr);
        return;
    }
    // A wide pen draws the segment as an open path of two points.
    const TPointI ends[] = { from, point };
    canvas_raster::DrawWidePath(Pixels(), ends, false, Pen().width, PenPaint());
}

// One-pixel pens draw a path's sides as separate lines; the dots of a dotted
// pen run on from side to side.
void TImageCanvas::DrawThinPath(std::span<const TPointI> points, bool closed)
{
    const canvas_raster::TPixels pixels = Pixels();
    const canvas_raster::TPaint paint = PenPaint();
    // The phase is local, so each path starts its dots at 0, apart from dot_phase_.
    int phase = 0;
    int* dots = Pen().style == TPenStyle::Dot ? &phase : nullptr;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        canvas_raster::DrawThinLine(pixels, points[i], points[i + 1], paint, dots);
    if (closed)
        canvas_raster::DrawThinLine(pixels, points.back(), points.front(), paint, dots);
}

void TImageCanvas::PlayPolyline(std::span<const TPointI> points)
{
    if (!HasPixels() || Pen().style == TPenStyle::Clear || points.size() < 2)
        return;
    if (!PenIsWide()) {
        DrawThinPath(points, false);
        return;
    }
    canvas_raster::DrawWidePath(Pixels(), points, false, Pen().width, PenPaint());
}

void TImageCanvas::PlayPolygon(std::span<const TPointI> points)
{
    if (!HasPixels() || points.empty())
        return;
    // The fill comes first, so the outline lies on top of it; the brush paints with the pen's
    // mode.
    if (Brush().style != TBrushStyle::Clear)
        canvas_raster::FillPolygon(Pixels(), points, BrushPaint(Pen().mode));
    // A polygon of one point is filled but has no outline.
    if (Pen().style == TPenStyle::Clear || points.size() < 2)
        return;
    if (!PenIsWide()) {
        DrawThinPath(points, true);
        return;
    }
    canvas_raster::DrawWidePath(Pixels(), points, true, Pen().width, PenPaint());
}

void TImageCanvas::PlayEllipse(const TRectI& box)
{
    if (!HasPixels())
        return;
    const canvas_raster::TPaint pen = PenPaint();
    const canvas_raster::TPaint brush = BrushPaint(Pen().mode);
    canvas_raster::TEllipseStyle style;
    if (Pen().style != TPenStyle::Clear) {
        style.outline = &pen;
        style.pen_width = Pen().width;
        // Only thin pens draw dots; a wide dotted pen draws solid.
        style.dotted = Pen().style == TPenStyle::Dot && !PenIsWide();
    }
    if (Brush().style != TBrushStyle::Clear)
        style.fill = &brush;
    // style points at the local paints pen and brush, which live until this call returns.
    canvas_raster::DrawEllipse(Pixels(), box, style);
}

void TImageCanvas::PlayFillRect(const TRectI& rect)
{
    if (!HasPixels() || Brush().style == TBrushStyle::Clear)
        return;
    // Rectangles are always filled in Copy mode, whatever the pen's mode.
    canvas_raster::FillRect(Pixels(), rect, BrushPaint(TPenMode::Copy));
}

void TImageCanvas::PlaySetPixel(TPointI point, TColor color)
{
    if (point.x < 0 || point.y < 0 || point.x >= Width() || point.y >= Height())
        return;
    const canvas_raster::TPixels pixels = Pixels();
    pixels.bits[point.y * pixels.stride + point.x] = canvas_raster::PixelFromColor(color);
}

void TImageCanvas::PlaySetFont(const TFont& font)
{
    // The cached scaled font is dropped only when the new font draws differently, not for a change
    // of colour, underline or strike-out alone.
    scaled_font_.FontChanged(font);
}

void TImageCanvas::PlayTextOut(TPointI point, std::string_view text)
{
    PlayTextOutAt(std::span(&point, 1), text);
}

void TImageCanvas::PlayTextOutAt(std::span<const TPointI> points, std::string_view text)
{
    if (!HasPixels() || text.empty())
        return;
    const std::shared_ptr<const font_engine::TScaledFont>& scaled = scaled_font_.Of(Font());
    if (!scaled)
        return;
    const canvas_raster::TPixels pixels = Pixels();
    for (auto point = points.begin(); point != points.end(); ++point) {
        // A point that already appeared earlier in the list is skipped, so each position is drawn
        // once; the search takes time quadratic in the number of points.
        if (std::find(points.begin(), point, *point) == point)
            text_raster::DrawText(pixels, *scaled, Font(), *point, text);
    }
}

// Source rows are decoded once for the columns in view and reused while
// consecutive destination rows read the same source row (enlarging).
void TImageCanvas::PlayStretchDraw(const TRectI& dest, const TBitmap& bitmap, TColor key)
{
    if (!HasPixels() || bitmap.IsEmpty())
        return;
    // A destination whose right lies left of its left draws the bitmap mirrored, and likewise for
    // its rows.
    const TStretchAxis columns = MapStretchAxis(dest.left, dest.right, bitmap.Width(), Width());
    const TStretchAxis rows = MapStretchAxis(dest.top, dest.bottom, bitmap.Height(), Height());
    // Nothing to draw when the destination lies off the canvas or has no width or height.
    if (columns.source.empty() || rows.source.empty())
        return;
    const canvas_raster::TPixels pixels = Pixels();
    std::vector<TColor> decoded(columns.source.size());
    // -1 matches no source row, so the first row is always decoded.
    int decoded_row = -1;
    for (std::size_t j = 0; j < rows.source.size(); ++j) {
        const int source_row = rows.source[j];
        if (source_row != decoded_row) {
            for (std::size_t i = 0; i < decoded.size(); ++i)
                decoded[i] = bitmap.GetPixel(columns.source[i], source_row);
            decoded_row = source_row;
        }
        // The row offset is reckoned in 64 bits, so that row × stride cannot overflow an int.
        std::uint32_t* line = pixels.bits + (rows.first + static_cast<std::int64_t>(j)) * pixels.stride + columns.first;
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            // Pixels of the key colour leave the canvas as it is.
            if (decoded[i] != key)
                line[i] = canvas_raster::PixelFromColor(decoded[i]);
        }
    }
}
