/*
 * Checks GlyphOutline, FontMetrics and TextOrigin against the fonts the canvas draws with. An
 * outline is a list of contours, and each contour is a start point followed by line or
 * quadratic-spline records, in y-up glyph coordinates measured from the text origin. CodeOf turns
 * a character into the code GlyphOutline takes, and PointsOf lists every stored point in order.
 * PolygonsOf and Inside together flatten an outline and test points by non-zero winding, so an
 * outline can be laid over the pixels TextOut paints. The tests cover cell bounds, advances,
 * blanks, fonts and codes that draw nothing, rotation by escapement, metrics, and whether an
 * outline stays equal after the cache has dropped it.
 */
#include "platform/FontEngine.h"
#include "platform/GlyphOutline.h"
#include "platform/ImageCanvas.h"
#include "platform/ShiftJis.h"
#include "tests/platform/CanvasPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The Shift-JIS code of a character: lead byte × 256 + trail byte, or the
// byte.
unsigned int CodeOf(const char8_t* character)
{
    // sj gives the character's Shift-JIS bytes, and each byte is shifted in at the low end: the
    // bytes 0x90 then 0x7D give 0x90 << 8 | 0x7D = 0x907D.
    const std::string bytes = sj(character);
    unsigned int code = 0;
    // The cast keeps bytes of 0x80 and up positive where char is signed; without it 0x90 would
    // widen to a negative value and set every high bit.
    for (const char byte : bytes)
        code = code << 8 | static_cast<unsigned char>(byte);
    return code;
}

// Every point of the outline: starts and record points.
std::vector<TOutlinePoint> PointsOf(const TGlyphOutline& outline)
{
    // The order here, each contour's start and then its record points as stored, is what the
    // rotation test compares index by index.
    std::vector<TOutlinePoint> points;
    for (const TOutlineContour& contour : outline.contours) {
        points.push_back(contour.start);
        for (const TOutlineRecord& record : contour.records)
            points.insert(points.end(), record.points.begin(), record.points.end());
    }
    return points;
}

// Test oracle: the closed polygons of an outline, its splines flattened
// finely, as a drawing program would read the records.
std::vector<std::vector<TOutlinePoint>> PolygonsOf(const TGlyphOutline& outline)
{
    std::vector<std::vector<TOutlinePoint>> polygons;
    for (const TOutlineContour& contour : outline.contours) {
        std::vector<TOutlinePoint> polygon { contour.start };
        for (const TOutlineRecord& record : contour.records) {
            if (record.kind == TOutlineRecordKind::Line) {
                polygon.insert(polygon.end(), record.points.begin(), record.points.end());
                continue;
            }
            // n spline points make n - 1 quadratic pieces. Every point but the last is a control,
            // and each piece ends at the midpoint of its control and the next point, except the
            // last piece, which ends on the final point. For P0, P1, P2 this gives P0 with end (P0
            // + P1) / 2, then P1 with end P2. A spline record of a single point adds nothing.
            for (std::size_t i = 0; i + 1 < record.points.size(); ++i) {
                // Each piece starts where the polygon now ends, which is either the contour start
                // or the previous piece's end.
                const TOutlinePoint from = polygon.back();
                const TOutlinePoint control = record.points[i];
                const TOutlinePoint next = record.points[i + 1];
                const TOutlinePoint to = i + 2 == record.points.size()
                    ? next
                    : TOutlinePoint { (control.x + next.x) / 2, (control.y + next.y) / 2 };
                // Twelve chords are drawn per piece, and t = 1 lands exactly on the piece's end,
                // so the next piece starts there.
                for (int step = 1; step <= 12; ++step) {
                    const double t = step / 12.0;
                    // These are the quadratic Bernstein weights and they sum to 1: at t = 0.5 they
                    // are 0.25, 0.5 and 0.25.
                    const double a = (1 - t) * (1 - t);
                    const double b = 2 * t * (1 - t);
                    const double c = t * t;
                    polygon.push_back({ a * from.x + b * control.x + c * to.x, a * from.y + b * control.y + c * to.y });
                }
            }
        }
        // The polygon is not closed by a repeated point; Inside wraps from the last point back to
        // the first.
        polygons.push_back(polygon);
    }
    return polygons;
}

// Non-zero winding of the point.
bool Inside(const std::vector<std::vector<TOutlinePoint>>& polygons, double x, double y)
{
    // A ray goes from the point towards +x. Each edge it crosses adds 1 going up and subtracts 1
    // going down, so an inner contour wound the other way cancels the outer one and leaves a hole.
    int winding = 0;
    for (const auto& polygon : polygons) {
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const TOutlinePoint& a = polygon[i];
            const TOutlinePoint& b = polygon[(i + 1) % polygon.size()];
            // An edge counts only if exactly one end is at or below y. This way a vertex on the
            // ray counts once, and horizontal edges, whose ends agree, are skipped before the
            // division by b.y - a.y.
            if ((a.y <= y) == (b.y <= y))
                continue;
            // This is the x where the edge meets the horizontal line through the point: from (0,
            // 0) to (4, 8) at y = 2 it gives 0 + 2 / 8 * 4 = 1.
            const double cross_x = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (cross_x > x)
                winding += b.y > a.y ? 1 : -1;
        }
    }
    return winding != 0;
}

} // namespace

TEST(GlyphOutline, LIsOneClosedContourOfLinesInsideItsCell)
{
    // Height 40 and width 20 make the half-width cell 20 wide and 40 tall, which gives the bounds
    // checked below.
    const TFont font = FontOf(u8"ＭＳ ゴシック", 40, 20);
    const TGlyphOutline outline = GlyphOutline(font, 'L');
    ASSERT_EQ(outline.contours.size(), 1U);
    const TOutlineContour& contour = outline.contours[0];
    ASSERT_FALSE(contour.records.empty());
    // The count starts at 1 for the contour's start point. Each line point adds a corner, and the
    // closing edge back to the start is implied rather than stored.
    std::size_t corners = 1;
    for (const TOutlineRecord& record : contour.records) {
        EXPECT_EQ(record.kind, TOutlineRecordKind::Line);
        corners += record.points.size();
    }
    // Six corners, the lines in one record.
    EXPECT_EQ(corners, 6U);
    EXPECT_EQ(contour.records.size(), 1U);
    const TFontMetrics metrics = FontMetrics(font);
    // Ascent plus descent fills the height, so the y bounds below are exactly the cell's.
    EXPECT_EQ(metrics.ascent + metrics.descent, 40);
    for (const TOutlinePoint& point : PointsOf(outline)) {
        EXPECT_GE(point.x, 0);
        EXPECT_LE(point.x, 20);
        EXPECT_GE(point.y, -metrics.descent);
        EXPECT_LE(point.y, metrics.ascent);
    }
    // A half-width character advances by the font's width, along x.
    EXPECT_EQ(outline.advance, (TOutlinePoint { 20, 0 }));
}

TEST(GlyphOutline, KanjiHaveClosedContoursInsideTheFullWidthCell)
{
    for (const char8_t* face : { u8"ＭＳ ゴシック", u8"ＭＳ 明朝" }) {
        // Width 12 makes the full-width cell 2 × 12 = 24 wide, which is the x bound and the
        // advance checked below.
        const TFont font = FontOf(face, 30, 12);
        const TFontMetrics metrics = FontMetrics(font);
        for (const char8_t* character : { u8"口", u8"図", u8"面" }) {
            SCOPED_TRACE(SjisToUtf8(sj(character)));
            const TGlyphOutline outline = GlyphOutline(font, CodeOf(character));
            EXPECT_GE(outline.contours.size(), 2U);
            for (const TOutlinePoint& point : PointsOf(outline)) {
                EXPECT_GE(point.x, 0);
                EXPECT_LE(point.x, 24);
                EXPECT_GE(point.y, -metrics.descent);
                EXPECT_LE(point.y, metrics.ascent);
            }
            EXPECT_EQ(outline.advance, (TOutlinePoint { 24, 0 }));
        }
    }
    // 口 is two nested boxes.
    EXPECT_EQ(GlyphOutline(FontOf(u8"ＭＳ ゴシック", 30), CodeOf(u8"口")).contours.size(), 2U);
}

// The records are in TrueType's form: lines, and splines of at least two
// points whose last is on the curve; the faces are quadratic, so curved
// characters have splines.
TEST(GlyphOutline, RecordsAreLinesAndQuadraticSplines)
{
    // Fixed and proportional faces are checked alike.
    for (const char8_t* face : { u8"ＭＳ ゴシック", u8"ＭＳ Ｐゴシック", u8"ＭＳ 明朝", u8"ＭＳ Ｐ明朝" }) {
        std::size_t splines = 0;
        for (const char8_t* character : { u8"O", u8"S", u8"の", u8"図", u8"あ" }) {
            const TGlyphOutline outline = GlyphOutline(FontOf(face, 50, 25), CodeOf(character));
            ASSERT_FALSE(outline.contours.empty());
            for (const TOutlineContour& contour : outline.contours) {
                ASSERT_FALSE(contour.records.empty());
                for (const TOutlineRecord& record : contour.records) {
                    ASSERT_TRUE(record.kind == TOutlineRecordKind::Line || record.kind == TOutlineRecordKind::QSpline);
                    ASSERT_FALSE(record.points.empty());
                    if (record.kind == TOutlineRecordKind::QSpline) {
                        EXPECT_GE(record.points.size(), 2U);
                        ++splines;
                    }
                }
            }
        }
        // Over the five characters, each face must give more than 20 spline records; a face drawn
        // only with lines would fail here.
        EXPECT_GT(splines, 20U) << SjisToUtf8(sj(face));
    }
}

TEST(GlyphOutline, BlanksAndFontsThatDrawNothingHaveNoContours)
{
    const TFont font = FontOf(u8"ＭＳ ゴシック", 30, 10);
    // A blank draws nothing but still advances: the half-width space by the width 10, and the
    // full-width one by twice that.
    const TGlyphOutline blank = GlyphOutline(font, ' ');
    EXPECT_TRUE(blank.contours.empty());
    EXPECT_EQ(blank.advance, (TOutlinePoint { 10, 0 }));
    const TGlyphOutline wide_blank = GlyphOutline(font, CodeOf(u8"　"));
    EXPECT_TRUE(wide_blank.contours.empty());
    EXPECT_EQ(wide_blank.advance, (TOutlinePoint { 20, 0 }));

    // These fonts cannot draw: zero or negative height, negative width, a height far past the
    // limit, and a width one past max_font_pixels. Each gives an empty outline and zero metrics,
    // and TextOrigin returns the point it was given.
    for (const auto& size : { std::pair { 0, 10 }, std::pair { -5, 0 }, std::pair { 20, -1 },
             std::pair { 10'000'000, 0 }, std::pair { 20, font_engine::max_font_pixels + 1 } }) {
        const TFont empty = FontOf(u8"ＭＳ ゴシック", size.first, size.second);
        EXPECT_EQ(GlyphOutline(empty, 'L'), TGlyphOutline {});
        EXPECT_EQ(FontMetrics(empty), TFontMetrics {});
        EXPECT_EQ(TextOrigin(empty, 3, 4), (TOutlinePoint { 3, 4 }));
    }
    // Codes that are no character have the missing-character glyph.
    EXPECT_FALSE(GlyphOutline(font, 0x8540).contours.empty());
    EXPECT_FALSE(GlyphOutline(font, 0x123456).contours.empty());
}

TEST(GlyphOutline, TheEscapementTurnsTheOutline)
{
    const TGlyphOutline upright = GlyphOutline(FontOf(u8"ＭＳ 明朝", 40, 15), CodeOf(u8"図"));
    for (const int escapement : { 300, 900, 1800, -450, 3600 + 300 }) {
        SCOPED_TRACE(escapement);
        const TGlyphOutline turned = GlyphOutline(FontOf(u8"ＭＳ 明朝", 40, 15, escapement), CodeOf(u8"図"));
        // Escapement is in tenths of a degree, so 1800 is pi. Thus 900 turns by pi / 2 and takes
        // (1, 0) to (0, 1), counter-clockwise in y-up glyph space, and 3900 turns the same as 300.
        const double angle = escapement / 1800.0 * std::numbers::pi;
        const auto turn = [angle](TOutlinePoint p) {
            return TOutlinePoint { p.x * std::cos(angle) - p.y * std::sin(angle),
                p.x * std::sin(angle) + p.y * std::cos(angle) };
        };
        ASSERT_EQ(turned.contours.size(), upright.contours.size());
        const std::vector<TOutlinePoint> before = PointsOf(upright);
        const std::vector<TOutlinePoint> after = PointsOf(turned);
        // Points are compared in stored order, so turning must keep each contour's points and
        // their order. The 1e-9 tolerance allows only for floating-point rounding of an exact
        // rotation.
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_NEAR(after[i].x, turn(before[i]).x, 1e-9);
            EXPECT_NEAR(after[i].y, turn(before[i]).y, 1e-9);
        }
        EXPECT_NEAR(turned.advance.x, turn(upright.advance).x, 1e-9);
        EXPECT_NEAR(turned.advance.y, turn(upright.advance).y, 1e-9);
    }
}

// Outline and text coincide: the pixels whose centres the outline holds
// are the pixels TextOut paints, but for the few the rasterizer adds to keep
// thin strokes and the rounding at the outline's edges.
TEST(GlyphOutline, LiesOnTheCharactersTextOutDraws)
{
    const struct {
        const char8_t* face;
        const char8_t* character;
        int height;
        int width;
        int escapement;
        bool bold;
        bool italic;
    } cases[] = {
        { u8"ＭＳ ゴシック", u8"図", 60, 30, 0, false, false },
        { u8"ＭＳ 明朝", u8"面", 48, 20, 300, false, false },
        { u8"ＭＳ Ｐ明朝", u8"S", 64, 0, 900, true, false },
        { u8"ＭＳ Ｐゴシック", u8"あ", 50, 25, 2100, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SjisToUtf8(sj(c.character)));
        TFont font = FontOf(c.face, c.height, c.width, c.escapement);
        // Weight 700 is used for bold and 400 otherwise.
        font.weight = c.bold ? 700 : 400;
        font.italic = c.italic;
        TImageCanvas canvas(140, 140);
        canvas.SetFont(font);
        canvas.TextOut(50, 50, sj(c.character));
        // TextOrigin gives the canvas point where TextOut at (50, 50) puts the glyph's origin.
        const TOutlinePoint origin = TextOrigin(font, 50, 50);
        const auto polygons = PolygonsOf(GlyphOutline(font, CodeOf(c.character)));
        int painted = 0;
        int differ = 0;
        for (int y = 0; y < canvas.Height(); ++y) {
            for (int x = 0; x < canvas.Width(); ++x) {
                // A pixel counts as ink whenever it is not white.
                const bool ink = canvas.GetPixel(x, y) != PackColor(255, 255, 255);
                // This is the pixel's centre in glyph space. x is measured from the origin, and y
                // is flipped because the canvas runs down while the outline runs up: pixel (60,
                // 40) with origin (50, 76) tests (10.5, 35.5).
                const bool inside = Inside(polygons, x + 0.5 - origin.x, origin.y - (y + 0.5));
                painted += ink ? 1 : 0;
                differ += ink != inside ? 1 : 0;
            }
        }
        // At least 200 pixels must be painted, so that a nearly blank canvas cannot meet the ratio
        // below.
        EXPECT_GT(painted, 200);
        // Mismatches must stay under one in forty painted pixels: with 800 painted, fewer than 20
        // may differ.
        EXPECT_LT(differ, painted / 40) << painted;
    }
}

TEST(GlyphOutline, DoubleByteCodesAreLeadByteTimes256PlusTrailByte)
{
    const TFont font = FontOf(u8"ＭＳ ゴシック", 30, 15);
    // 図 is 0x907D, ｱ the single byte 0xB1.
    EXPECT_EQ(CodeOf(u8"図"), 0x907DU);
    // The code written out by hand and the one CodeOf builds must give equal outlines, while the
    // next code up must give a different one.
    EXPECT_EQ(GlyphOutline(font, 0x907D), GlyphOutline(font, CodeOf(u8"図")));
    EXPECT_NE(GlyphOutline(font, 0x907D), GlyphOutline(font, 0x907E));
    // A single-byte code is a half-width character, so it advances by the width 15.
    const TGlyphOutline katakana = GlyphOutline(font, 0xB1);
    EXPECT_FALSE(katakana.contours.empty());
    EXPECT_EQ(katakana.advance, (TOutlinePoint { 15, 0 }));
}

TEST(GlyphOutline, TextOriginIsWhereTextOutPutsTheBaseLine)
{
    const TFont font = FontOf(u8"ＭＳ ゴシック", 30);
    // Ascent 26 and descent 4 make up the height of 30.
    EXPECT_EQ(FontMetrics(font), (TFontMetrics { 26, 4 }));
    // TextOut is given the top of the cell, so the baseline origin lies one ascent lower: 20 + 26
    // = 46.
    EXPECT_EQ(TextOrigin(font, 10, 20), (TOutlinePoint { 10, 46 }));
    // With escapement 900 the ascent is laid along x, giving 10 + 26 = 36. With 1800 it runs
    // upward instead, giving 20 - 26 = -6.
    EXPECT_EQ(TextOrigin(FontOf(u8"ＭＳ ゴシック", 30, 0, 900), 10, 20), (TOutlinePoint { 36, 20 }));
    EXPECT_EQ(TextOrigin(FontOf(u8"ＭＳ ゴシック", 30, 0, 1800), 10, 20), (TOutlinePoint { 10, -6 }));
    // For every height up to the limit, and for a face name that matches no font, ascent and
    // descent must sum to the height, and descent must never be negative.
    for (const int height : { 1, 2, 7, 12, 13, 99, 1000, font_engine::max_font_pixels }) {
        for (const char8_t* face : { u8"ＭＳ ゴシック", u8"ＭＳ 明朝", u8"Nothing" }) {
            const TFontMetrics metrics = FontMetrics(FontOf(face, height, 3));
            EXPECT_EQ(metrics.ascent + metrics.descent, height);
            EXPECT_GE(metrics.descent, 0);
        }
    }
}

TEST(GlyphOutline, OutlinesOutliveTheirCache)
{
    const TFont font = FontOf(u8"ＭＳ 明朝", 40, 20);
    const TGlyphOutline first = GlyphOutline(font, CodeOf(u8"図"));
    // More outlines than the cache keeps.
    std::size_t contours = 0;
    // Seventy codes at sixty heights each ask for 4200 outlines. More than 4200 contours means
    // they averaged more than one each, so real glyphs were built.
    for (unsigned int code = 0x889F; code < 0x889F + 70; ++code) {
        for (int height = 10; height < 70; ++height)
            contours += GlyphOutline(FontOf(u8"ＭＳ 明朝", height), code).contours.size();
    }
    EXPECT_GT(contours, 4200U);
    // The outline taken first must still equal one taken after the flood, so a returned outline
    // cannot depend on its cache entry staying.
    EXPECT_EQ(GlyphOutline(font, CodeOf(u8"図")), first);
}
