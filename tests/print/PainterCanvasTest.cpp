// The printer backend against the raster backend: the same commands played
// on a QPainter over an image and on the raster canvas give the same
// figures, up to a few pixels along curved and slanted edges.

#include "tests/support/PrintedPdf.h"
#include "tests/support/TempDir.h"

#include "platform/ImageCanvas.h"
#include "platform/ShiftJis.h"
#include "print/PainterCanvas.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr int size = 40;
constexpr TColor white = PackColor(255, 255, 255);
constexpr TColor red = PackColor(255, 0, 0);
constexpr TColor blue = PackColor(0, 0, 255);

using Figure = std::function<void(TCanvas&)>;

QImage OnPainter(const Figure& figure, int side = size)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    {
        // The canvas gives the painter what it kept when it goes.
        TPainterCanvas canvas(painter, side, side);
        figure(canvas);
    }
    painter.end();
    return image;
}

QImage OnRaster(const Figure& figure, int side = size)
{
    TImageCanvas canvas(side, side, white);
    figure(canvas);
    return canvas.Image().copy();
}

int DifferentPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
    }
    return count;
}

int PaintedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
    }
    return count;
}

void UsePen(TCanvas& canvas, int width)
{
    canvas.SetPen(TPen { red, width, TPenStyle::Solid, TPenMode::Copy });
}

void UseBlueFill(TCanvas& canvas)
{
    canvas.SetPen(TPen { red, 1, TPenStyle::Clear, TPenMode::Copy });
    canvas.SetBrush(TBrush { blue, TBrushStyle::Solid });
}

TFont BlueGothic(int height)
{
    TFont font;
    font.height = height;
    font.face = sj(u8"ＭＳ ゴシック");
    font.color = blue;
    return font;
}

} // namespace

TEST(PainterCanvas, DrawsTheFiguresTheRasterBackendDraws)
{
    const struct {
        const char* name;
        Figure figure;
        int tolerance;
    } cases[] = {
        // Qt's aliased raster samples a stroke at the pixel corners, so on an
        // image a one-pixel line lands half a pixel further on than on paper,
        // where it is centred on its pixels: its first pixel moves past its
        // end.
        { "one-pixel line across", [](TCanvas& c) { UsePen(c, 1); c.MoveTo(5, 10); c.LineTo(35, 10); }, 2 },
        { "one-pixel line down", [](TCanvas& c) { UsePen(c, 1); c.MoveTo(20, 2); c.LineTo(20, 30); }, 2 },
        { "wide line", [](TCanvas& c) { UsePen(c, 5); c.MoveTo(5, 20); c.LineTo(35, 20); }, 12 },
        { "box", [](TCanvas& c) { c.SetBrush(TBrush { blue, TBrushStyle::Solid }); c.FillRect({ 3, 4, 30, 25 }); },
            0 },
        { "filled polygon", [](TCanvas& c) {
             c.SetPen(TPen { red, 1, TPenStyle::Clear, TPenMode::Copy });
             c.SetBrush(TBrush { blue, TBrushStyle::Solid });
             const TPointI points[] = { { 5, 5 }, { 35, 5 }, { 35, 35 }, { 5, 35 } };
             c.Polygon(points);
         },
            0 },
        { "ellipse", [](TCanvas& c) {
             UsePen(c, 1);
             c.SetBrush(TBrush { blue, TBrushStyle::Solid });
             c.Ellipse(4, 6, 36, 30);
         },
            40 },
        { "stretched bitmap with a colour left out", [](TCanvas& c) {
             TBitmap bitmap(2, 2, TPixelFormat::Rgb24);
             bitmap.Fill(red);
             bitmap.SetPixel(1, 1, blue);
             c.StretchDrawTransparent({ 30, 30, 10, 10 }, bitmap, blue);
         },
            0 },
        { "text", [](TCanvas& c) {
             c.SetFont(BlueGothic(20));
             c.TextOut(4, 8, "Ab");
         },
            40 },
        // Blanks: nothing but the two bands.
        { "underlined and struck-out blanks", [](TCanvas& c) {
             TFont font = BlueGothic(20);
             font.underline = true;
             font.strike_out = true;
             c.SetFont(font);
             c.TextOut(4, 8, "    ");
         },
            8 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage raster = OnRaster(c.figure);
        const QImage painted = OnPainter(c.figure);
        EXPECT_GT(PaintedPixels(raster), 10);
        EXPECT_LE(DifferentPixels(raster, painted), c.tolerance);
    }
}

// The printer canvas keeps a pen's strokes to draw them as one path; what
// comes after them must still cover them. A red line across the middle
// row, then a blue figure over the line's middle: the middle shows blue,
// the ends of the line red.
TEST(PainterCanvas, WhatFollowsKeptStrokesIsDrawnOverThem)
{
    const struct {
        const char* name;
        Figure cover;
    } cases[] = {
        { "box", [](TCanvas& c) { UseBlueFill(c); c.FillRect({ 12, 12, 28, 28 }); } },
        { "filled polygon", [](TCanvas& c) {
             UseBlueFill(c);
             const TPointI points[] = { { 12, 12 }, { 28, 12 }, { 28, 28 }, { 12, 28 } };
             c.Polygon(points);
         } },
        { "filled ellipse", [](TCanvas& c) { UseBlueFill(c); c.Ellipse(10, 10, 30, 30); } },
        { "text", [](TCanvas& c) { c.SetFont(BlueGothic(20)); c.TextOut(10, 10, sj(u8"■")); } },
        { "pixel", [](TCanvas& c) { c.SetPixel(20, 20, blue); } },
        { "bitmap", [](TCanvas& c) {
             TBitmap bitmap(1, 1, TPixelFormat::Rgb24);
             bitmap.Fill(blue);
             c.StretchDraw({ 12, 12, 28, 28 }, bitmap);
         } },
        // A pen of another colour: the red line stays red.
        { "line of another pen", [](TCanvas& c) {
             c.SetPen(TPen { blue, 3, TPenStyle::Solid, TPenMode::Copy });
             c.MoveTo(20, 5);
             c.LineTo(20, 35);
         } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage painted = OnPainter([&](TCanvas& canvas) {
            UsePen(canvas, 3);
            canvas.MoveTo(2, 20);
            canvas.LineTo(38, 20);
            c.cover(canvas);
        });
        EXPECT_EQ(painted.pixel(20, 20) & 0xFFFFFF, 0x0000FFu);
        EXPECT_EQ(painted.pixel(4, 20) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(painted.pixel(36, 20) & 0xFFFFFF, 0xFF0000u);
    }
}

// A printer draws text as glyphs of the face's own font, placed through the
// font's scale, slant and turn, or, emboldened, as filled outlines: either
// way the characters fall where the raster backend draws them. Big
// characters, so that a glyph put in the wrong place or the wrong way round
// could not pass for the edges' differences.
TEST(PainterCanvas, TextInEveryShapeOfFontFallsWhereTheRasterBackendDrawsIt)
{
    constexpr int side = 200;
    const struct {
        const char* name;
        int width;
        int escapement;
        bool italic;
        int weight;
    } cases[] = {
        { "upright", 0, 0, false, 400 },
        { "narrow", 12, 0, false, 400 },
        { "wide", 50, 0, false, 400 },
        { "italic", 0, 0, true, 400 },
        { "turned 30 degrees", 0, 300, false, 400 },
        { "turned a quarter", 0, 900, false, 400 },
        { "upside down, narrow and italic", 20, 1800, true, 400 },
        { "turned three quarters", 0, 2700, false, 400 },
        { "bold", 0, 0, false, 700 },
        { "bold and turned", 0, 450, false, 700 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Figure figure = [&](TCanvas& canvas) {
            TFont font = BlueGothic(56);
            font.width = c.width;
            font.escapement = c.escapement;
            font.italic = c.italic;
            font.weight = c.weight;
            canvas.SetFont(font);
            canvas.TextOut(100, 100, sj(u8"Ag外"));
        };
        const QImage raster = OnRaster(figure, side);
        const QImage painted = OnPainter(figure, side);
        const int painted_pixels = PaintedPixels(raster);
        EXPECT_GT(painted_pixels, 300);
        // The face's glyphs differ along their edges only; filled outlines
        // lie on whole pixels, which moves an edge by up to half of one.
        EXPECT_LE(DifferentPixels(raster, painted), painted_pixels / (c.weight > 400 ? 6 : 20));
    }
}

// On a PDF page the characters are text of an embedded font, which a
// reader reads back; emboldened ones are outlines, which it cannot.
TEST(PainterCanvas, PrintedTextIsTheFacesGlyphsUnlessEmboldened)
{
    const TempDir temp;
    const auto print = [&](const std::string& name, int weight) {
        const std::filesystem::path pdf = temp.File(name + ".pdf");
        QPdfWriter writer(QString::fromStdString(pdf.string()));
        writer.setResolution(1200);
        QPainter painter(&writer);
        {
            TPainterCanvas canvas(painter, writer.width(), writer.height());
            TFont font = BlueGothic(200);
            font.weight = weight;
            canvas.SetFont(font);
            canvas.TextOut(500, 500, sj(u8"Ab外壁"));
        }
        painter.end();
        return PdfText(pdf);
    };
    const std::optional<std::string> regular = print("regular", 400);
    ASSERT_TRUE(regular) << "pdftotext cannot read the page";
    EXPECT_NE(regular->find(reinterpret_cast<const char*>(u8"Ab外壁")), std::string::npos) << *regular;
    const std::optional<std::string> bold = print("bold", 700);
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->find("Ab"), std::string::npos) << *bold;
}
