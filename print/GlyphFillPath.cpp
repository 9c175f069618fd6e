#include "print/GlyphFillPath.h"

#include "platform/FontEngine.h"
#include "platform/ShiftJis.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// How far a chord may leave the curve it stands for, in device pixels.
constexpr double chord_tolerance = 0.5;
// A piece that needs more chords than this stays a curve: a chord of whole
// pixels costs the page a fifth of what a curve does.
constexpr int most_chords = 4;

QPointF WholePixel(QPointF point)
{
    return QPointF(std::round(point.x()), std::round(point.y()));
}

bool GoesOn(QPointF first, QPointF second)
{
    return first.x() * second.y() == first.y() * second.x() && QPointF::dotProduct(first, second) > 0;
}

// One contour at a time onto the path. The last line is held back until
// the next point shows whether it goes on in the same direction, and, at
// the contour's end, whether it only closes the contour.
class TContourWriter {
public:
    TContourWriter(QPainterPath& path, TFillPoints points) : path_(path), exact_(points == TFillPoints::Exact) {}

    void Start(QPointF point)
    {
        path_.moveTo(point);
        start_ = point;
    }

    void LineTo(QPointF to)
    {
        const QPointF from = held_.value_or(path_.currentPosition());
        if (to == from)
            return;
        if (held_ && GoesOn(from - path_.currentPosition(), to - from)) {
            held_ = to;
            return;
        }
        Release();
        held_ = to;
    }

    // The quadratic piece from the current point. Its chord leaves it by at
    // most a quarter of |from - 2 control + to| (at its middle), and n
    // chords of equal parameter steps by that over n squared.
    void QuadTo(QPointF control, QPointF to)
    {
        const QPointF from = held_.value_or(path_.currentPosition());
        const QPointF bend = from - 2 * control + to;
        const double deviation = std::hypot(bend.x(), bend.y()) / 4;
        const int chords = std::max(1, static_cast<int>(std::ceil(std::sqrt(deviation / chord_tolerance))));
        if (exact_ || chords > most_chords) {
            Release();
            path_.quadTo(control, to);
            return;
        }
        for (int i = 1; i < chords; ++i) {
            const double t = static_cast<double>(i) / chords;
            const double s = 1 - t;
            LineTo(WholePixel(s * s * from + 2 * s * t * control + t * t * to));
        }
        LineTo(to);
    }

    void End()
    {
        if (held_ && *held_ != start_)
            Release();
        held_.reset();
    }

private:
    void Release()
    {
        if (held_)
            path_.lineTo(*held_);
        held_.reset();
    }

    QPainterPath& path_;
    bool exact_;
    QPointF start_;
    std::optional<QPointF> held_;
};

void AppendBand(QPainterPath& path, const font_engine::TGlyphShape& band, QPointF origin)
{
    QPolygonF polygon;
    for (const TPointD& point : band.points)
        polygon.append(QPointF(origin.x() + point.x, origin.y() - point.y));
    path.addPolygon(polygon);
    path.closeSubpath();
}

} // namespace

void AppendGlyphFill(QPainterPath& path, const TGlyphOutline& glyph, QPointF origin, TFillPoints points)
{
    const auto at = [&](const TOutlinePoint& point) {
        const QPointF on_page(origin.x() + point.x, origin.y() - point.y);
        return points == TFillPoints::Exact ? on_page : WholePixel(on_page);
    };
    TContourWriter writer(path, points);
    for (const TOutlineContour& contour : glyph.contours) {
        writer.Start(at(contour.start));
        for (const TOutlineRecord& record : contour.records) {
            if (record.kind == TOutlineRecordKind::Line) {
                for (const TOutlinePoint& point : record.points)
                    writer.LineTo(at(point));
                continue;
            }
            // Between two control points in a row lies an implied point on
            // the curve halfway between them.
            for (std::size_t i = 0; i + 1 < record.points.size(); ++i) {
                const TOutlinePoint& control = record.points[i];
                const TOutlinePoint& next = record.points[i + 1];
                const TOutlinePoint to = i + 2 == record.points.size()
                    ? next
                    : TOutlinePoint { (control.x + next.x) / 2, (control.y + next.y) / 2 };
                writer.QuadTo(at(control), at(to));
            }
            if (record.points.size() == 1)
                writer.LineTo(at(record.points[0]));
        }
        writer.End();
    }
}

double AppendTextFill(QPainterPath& path, const TFont& font, QPointF origin, std::string_view text, TFillPoints points)
{
    double length = 0;
    ForEachCharacterCode(text, [&](unsigned int code) {
        const TGlyphOutline glyph = GlyphOutline(font, code);
        AppendGlyphFill(path, glyph, points == TFillPoints::Exact ? WholePixel(origin) : origin, points);
        origin += QPointF(glyph.advance.x, -glyph.advance.y);
        length += std::hypot(glyph.advance.x, glyph.advance.y);
    });
    return length;
}

void AppendTextBands(
    QPainterPath& path, const font_engine::TScaledFont& scaled, const TFont& font, QPointF origin, double length)
{
    if (font.underline)
        AppendBand(path, scaled.UnderlineShape(0, length), origin);
    if (font.strike_out)
        AppendBand(path, scaled.StrikeOutShape(0, length), origin);
}
