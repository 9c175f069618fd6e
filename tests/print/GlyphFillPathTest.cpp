// A glyph's outline as the path a printer fills: whole pixels, small curves
// as chords, lines that go on in one direction as one, and the closing line
// left to the fill.

#include "print/GlyphFillPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TOutlineRecord Lines(std::vector<TOutlinePoint> points)
{
    return TOutlineRecord { TOutlineRecordKind::Line, std::move(points) };
}

TOutlineRecord Spline(std::vector<TOutlinePoint> points)
{
    return TOutlineRecord { TOutlineRecordKind::QSpline, std::move(points) };
}

// The path's elements as "M x y", "L x y" and "C x y" (a curve's end).
std::string Elements(const QPainterPath& path)
{
    std::string text;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.isMoveTo())
            text += "M";
        else if (element.isLineTo())
            text += "L";
        else if (element.isCurveTo()) {
            i += 2;
            text += "C";
        }
        const QPainterPath::Element end = path.elementAt(i);
        text.append(" ").append(std::to_string(static_cast<int>(end.x)));
        text.append(" ").append(std::to_string(static_cast<int>(end.y))).append(" ");
    }
    return text;
}

} // namespace

TEST(GlyphFillPath, OutlinesOnWholePixelsWithAsFewElementsAsShowTheSame)
{
    const struct {
        const char* name;
        TOutlineContour contour;
        std::string elements;
    } cases[] = {
        // y upward in the outline, downward on the page (origin 100, 100).
        { "square, the closing line left to the fill",
          { { 0, 0 }, { Lines({ { 10, 0 }, { 10, 10 }, { 0, 10 }, { 0, 0 } }) } },
          "M 100 100 L 110 100 L 110 90 L 100 90 " },
        { "points put on whole pixels, a side made of three lines drawn as one",
          { { 0.2, -0.3 }, { Lines({ { 4.4, 0 }, { 7, 0.4 }, { 10, 0 }, { 10, 10 }, { 0, 10 } }) } },
          "M 100 100 L 110 100 L 110 90 L 100 90 " },
        { "a line that turns back is kept", { { 0, 0 }, { Lines({ { 10, 0 }, { 5, 0 }, { 5, 5 } }) } },
          "M 100 100 L 110 100 L 105 100 L 105 95 " },
        { "an open contour's closing line left to the fill too",
          { { 0, 0 }, { Lines({ { 10, 0 }, { 10, 10 } }) } }, "M 100 100 L 110 100 L 110 90 " },
        // Bend 2: the chord leaves the curve by half a pixel.
        { "a curve half a pixel off its chord is the chord",
          { { 0, 0 }, { Spline({ { 5, 1 }, { 10, 0 } }), Lines({ { 5, -5 } }) } }, "M 100 100 L 110 100 L 105 105 " },
        // Bend 8: two chords each leave it by half a pixel; the middle point
        // (5, 2) is on the curve.
        { "a curve two chords follow", { { 0, 0 }, { Spline({ { 5, 4 }, { 10, 0 } }), Lines({ { 5, -5 } }) } },
          "M 100 100 L 105 98 L 110 100 L 105 105 " },
        // Bend 40: five chords would be needed.
        { "a larger curve stays a curve", { { 0, 0 }, { Spline({ { 5, 20 }, { 10, 0 } }), Lines({ { 5, -5 } }) } },
          "M 100 100 C 110 100 L 105 105 " },
        // Two control points in a row: the implied point (5, 1) between
        // them ends the first piece.
        { "implied points on the curve",
          { { 0, 0 }, { Spline({ { 2, 1 }, { 8, 1 }, { 10, 0 } }), Lines({ { 5, -5 } }) } },
          "M 100 100 L 105 99 L 110 100 L 105 105 " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPainterPath path;
        AppendGlyphFill(path, TGlyphOutline { { c.contour }, {} }, QPointF(100, 100));
        EXPECT_EQ(Elements(path), c.elements);
    }
}
