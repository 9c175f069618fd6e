#include "print/PainterCanvas.h"

#include "platform/CanvasRaster.h"
#include "platform/FontEngine.h"
#include "platform/GlyphOutline.h"
#include "platform/ShiftJis.h"
#include "print/GlyphFillPath.h"
#include "print/PrinterFaceFont.h"

#include <QBrush>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRawFont>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>

// Pixel geometry: the raster backend lights the pixel whose top-left corner
// is the integer point, so a stroke is centred half a pixel inside it
// (a stroke of an even width on the corners, as the raster backend centres
// it), and a filled box [left, right) x [top, bottom) is its corners as they
// are. At 600 dpi and more the half pixel is below what paper shows, but it
// keeps a page of the printer and the same page as an image in register.

namespace {

// Path elements kept for one stroke at most (a few tens of kilobytes of the
// page).
constexpr int most_kept_elements = 4096;

QColor ColorOf(TColor color)
{
    return QColor::fromRgb(canvas_raster::PixelFromColor(color));
}

double StrokeShift(int width)
{
    return width % 2 != 0 || width <= 1 ? 0.5 : 0.0;
}

QPolygonF StrokePoints(std::span<const TPointI> points, int width)
{
    const double shift = StrokeShift(width);
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const TPointI& point : points)
        polygon.append(QPointF(point.x + shift, point.y + shift));
    return polygon;
}

QPolygonF CornerPoints(std::span<const TPointI> points)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const TPointI& point : points)
        polygon.append(QPointF(point.x, point.y));
    return polygon;
}

Qt::BrushStyle QtBrushStyle(TBrushStyle style)
{
    switch (style) {
    case TBrushStyle::Solid:
        return Qt::SolidPattern;
    case TBrushStyle::DiagCross:
        return Qt::DiagCrossPattern;
    case TBrushStyle::Clear:
        break;
    }
    return Qt::NoBrush;
}

// The outline of the ellipse in `box` as four curves through its ends of
// axes, every point on the grid of a stroke `shift` off whole pixels (as
// every point of a stroke is): a page of circles takes half the bytes that
// fractions would, and the curve moves by no more than about half a pixel.
void AppendEllipse(QPainterPath& path, const QRectF& box, double shift)
{
    // The control points' distance along the tangent, in radii, of a
    // quarter circle's curve.
    constexpr double kappa = 0.5522847498;
    const QPointF centre = box.center();
    const double rx = box.width() / 2;
    const double ry = box.height() / 2;
    const auto on_grid = [&](double value) { return std::round(value - shift) + shift; };
    const auto at = [&](double x, double y) {
        return QPointF(on_grid(centre.x() + x * rx), on_grid(centre.y() + y * ry));
    };
    path.moveTo(at(1, 0));
    path.cubicTo(at(1, -kappa), at(kappa, -1), at(0, -1));
    path.cubicTo(at(-kappa, -1), at(-1, -kappa), at(-1, 0));
    path.cubicTo(at(-1, kappa), at(-kappa, 1), at(0, 1));
    path.cubicTo(at(kappa, 1), at(1, kappa), at(1, 0));
    path.closeSubpath();
}

} // namespace

// A printer cannot print beyond its printable area, the canvas; a PDF can,
// and would show there what the paper never does. The clip stays for the
// document's pages (the painter keeps it across a new page) and goes with
// the canvas.
TPainterCanvas::TPainterCanvas(QPainter& painter, int width, int height)
    : painter_(painter)
    , width_(std::max(width, 0))
    , height_(std::max(height, 0))
{
    if (!CanDraw())
        return;
    painter_.save();
    painter_.setClipRect(QRect(0, 0, width_, height_));
    clipped_ = true;
}

TPainterCanvas::~TPainterCanvas()
{
    Flush();
    if (clipped_ && CanDraw())
        painter_.restore();
}

bool TPainterCanvas::CanDraw() const
{
    return painter_.isActive();
}

bool TPainterCanvas::PenDraws() const
{
    return CanDraw() && Pen().style != TPenStyle::Clear;
}

QPainter& TPainterCanvas::StrokePainter()
{
    if (readied_ == TReadied::Stroke)
        return painter_;
    readied_ = TReadied::Stroke;
    const TPen& pen = Pen();
    const bool wide = pen.width > 1;
    const Qt::PenStyle style = pen.style == TPenStyle::Dot && !wide ? Qt::DotLine : Qt::SolidLine;
    QPen qt_pen(ColorOf(pen.color), std::max(pen.width, 1), style, wide ? Qt::RoundCap : Qt::FlatCap,
        wide ? Qt::RoundJoin : Qt::MiterJoin);
    painter_.setPen(qt_pen);
    painter_.setBrush(Qt::NoBrush);
    return painter_;
}

QPainter& TPainterCanvas::FillPainter()
{
    Flush();
    if (readied_ == TReadied::Fill)
        return painter_;
    readied_ = TReadied::Fill;
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(QBrush(ColorOf(Brush().color), QtBrushStyle(Brush().style)));
    return painter_;
}

QPainter& TPainterCanvas::TextPainter(TReadied way)
{
    Flush();
    const TColor colour = Font().color;
    if (readied_ == way && text_colour_ == colour)
        return painter_;
    readied_ = way;
    text_colour_ = colour;
    // A font's glyphs are drawn in the pen's colour, outlines filled with
    // the brush.
    const bool glyphs = way == TReadied::Glyphs;
    painter_.setPen(glyphs ? QPen(ColorOf(colour), 0) : QPen(Qt::NoPen));
    painter_.setBrush(glyphs ? QBrush(Qt::NoBrush) : QBrush(ColorOf(colour)));
    return painter_;
}

QPainter& TPainterCanvas::FlushedPainter()
{
    Flush();
    return painter_;
}

QPainterPath& TPainterCanvas::StrokePath()
{
    StrokePainter();
    return strokes_;
}

void TPainterCanvas::EndStroke()
{
    // A dotted pen's lines go to the painter one by one, as each line's dots
    // begin at its own start; a bounded path keeps the working copy small.
    if (Pen().style == TPenStyle::Dot || strokes_.elementCount() >= most_kept_elements)
        Flush();
}

void TPainterCanvas::Flush()
{
    if (strokes_.isEmpty())
        return;
    // The painter still holds the pen the strokes were kept for: a pen
    // command flushes before it readies another.
    if (CanDraw())
        painter_.drawPath(strokes_);
    strokes_.clear();
}

void TPainterCanvas::PlaySetPen(const TPen&)
{
    Flush();
    readied_ = TReadied::Nothing;
}

void TPainterCanvas::PlaySetBrush(const TBrush&)
{
    readied_ = TReadied::Nothing;
}

void TPainterCanvas::PlayMoveTo(TPointI)
{
}

void TPainterCanvas::PlayLineTo(TPointI point)
{
    const TPointI from = PenPos();
    if (!PenDraws() || from == point)
        return;
    const double shift = StrokeShift(Pen().width);
    QPainterPath& path = StrokePath();
    path.moveTo(from.x + shift, from.y + shift);
    path.lineTo(point.x + shift, point.y + shift);
    EndStroke();
}

void TPainterCanvas::PlayPolyline(std::span<const TPointI> points)
{
    if (!PenDraws() || points.size() < 2)
        return;
    StrokePath().addPolygon(StrokePoints(points, Pen().width));
    EndStroke();
}

void TPainterCanvas::PlayPolygon(std::span<const TPointI> points)
{
    if (!CanDraw() || points.empty())
        return;
    if (Brush().style != TBrushStyle::Clear)
        FillPainter().drawPolygon(CornerPoints(points), Qt::OddEvenFill);
    if (PenDraws() && points.size() >= 2) {
        QPainterPath& path = StrokePath();
        path.addPolygon(StrokePoints(points, Pen().width));
        path.closeSubpath();
        EndStroke();
    }
}

void TPainterCanvas::PlayEllipse(const TRectI& box)
{
    if (!CanDraw())
        return;
    const QRectF corners = QRectF(QPointF(box.left, box.top), QPointF(box.right, box.bottom)).normalized();
    if (corners.isEmpty())
        return;
    if (Brush().style != TBrushStyle::Clear)
        FillPainter().drawEllipse(corners);
    if (PenDraws()) {
        // The one-pixel outline lies inside the box; a wider one is centred
        // on that outline.
        AppendEllipse(StrokePath(), corners.adjusted(0.5, 0.5, -0.5, -0.5), StrokeShift(Pen().width));
        EndStroke();
    }
}

void TPainterCanvas::PlayFillRect(const TRectI& rect)
{
    if (!CanDraw() || Brush().style == TBrushStyle::Clear || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    FillPainter().drawRect(QRectF(QPointF(rect.left, rect.top), QPointF(rect.right, rect.bottom)));
}

void TPainterCanvas::PlaySetPixel(TPointI point, TColor color)
{
    if (!CanDraw())
        return;
    FlushedPainter().fillRect(QRectF(point.x, point.y, 1, 1), ColorOf(color));
}

void TPainterCanvas::PlaySetFont(const TFont& font)
{
    scaled_font_.FontChanged(font);
}

const std::optional<QRawFont>& TPainterCanvas::FaceFontOf(const font_engine::TScaledFont& scaled)
{
    if (face_font_of_ != scaled.Id()) {
        face_font_of_ = scaled.Id();
        face_font_ = scaled.DesignFrame().emboldened ? std::nullopt : PrinterFaceFont(scaled);
    }
    return face_font_;
}

void TPainterCanvas::PlayTextOut(TPointI point, std::string_view text)
{
    if (!CanDraw() || text.empty())
        return;
    const std::shared_ptr<const font_engine::TScaledFont>& scaled = scaled_font_.Of(Font());
    if (!scaled)
        return;
    const TOutlinePoint start = TextOrigin(Font(), point.x, point.y);
    const QPointF origin(start.x, start.y);
    const std::optional<QRawFont>& face = FaceFontOf(*scaled);
    // The glyphs' advances along the base line give the length the
    // underline and strike-out bands span.
    const double length = face ? DrawFaceGlyphs(*face, *scaled, origin, text) : FillGlyphOutlines(origin, text);
    if (!Font().underline && !Font().strike_out)
        return;
    QPainterPath bands;
    AppendTextBands(bands, *scaled, Font(), origin, length);
    TextPainter(TReadied::GlyphFill).drawPath(bands);
}

double TPainterCanvas::DrawFaceGlyphs(const QRawFont& face, const font_engine::TScaledFont& scaled, QPointF origin,
                                      std::string_view text)
{
    QList<quint32> indexes;
    QList<QPointF> positions;
    long advance = 0;
    ForEachCharacterCode(text, [&](unsigned int code) {
        const font_engine::TDesignCharacter character = scaled.DesignCharacter(code);
        indexes.append(character.glyph_index);
        positions.append(QPointF(static_cast<double>(advance), 0));
        advance += character.advance;
    });
    QGlyphRun run;
    run.setRawFont(face);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    // The font is one pixel a design unit, y downward; the design frame maps
    // design units, y upward, onto pixels, y upward.
    const font_engine::TDesignFrame& frame = scaled.DesignFrame();
    const QTransform glyph_space(frame.xx, -frame.yx, -frame.xy, frame.yy, origin.x(), origin.y());
    // Only the world transform changes for the run, and is given back: the
    // painter's whole state saved and restored for every text would cost
    // the page a state of its own each time.
    QPainter& painter = TextPainter(TReadied::Glyphs);
    const QTransform device = painter.worldTransform();
    painter.setWorldTransform(glyph_space, true);
    painter.drawGlyphRun(QPointF(0, 0), run);
    painter.setWorldTransform(device);
    return static_cast<double>(advance) * std::hypot(frame.xx, frame.yx);
}

double TPainterCanvas::FillGlyphOutlines(QPointF origin, std::string_view text)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const double length = AppendTextFill(path, Font(), origin, text);
    TextPainter(TReadied::GlyphFill).drawPath(path);
    return length;
}

void TPainterCanvas::PlayStretchDraw(const TRectI& dest, const TBitmap& bitmap, TColor key)
{
    if (!CanDraw() || bitmap.IsEmpty() || dest.left == dest.right || dest.top == dest.bottom)
        return;
    QImage image = bitmap.ToImage().convertToFormat(QImage::Format_ARGB32);
    if (key != NoColor) {
        const QRgb left_out = ColorOf(key).rgb();
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if ((line[x] | 0xFF000000u) == left_out)
                    line[x] = 0;
            }
        }
    }
    // A rectangle given backwards shows the picture mirrored.
    image = image.mirrored(dest.right < dest.left, dest.bottom < dest.top);
    const QRectF target = QRectF(QPointF(dest.left, dest.top), QPointF(dest.right, dest.bottom)).normalized();
    // Nearest neighbour, as the raster backend stretches.
    QPainter& painter = FlushedPainter();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, image);
}
