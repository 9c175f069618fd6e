#pragma once

// Small exact pictures of a canvas for the canvas tests.

#include "platform/Canvas.h"
#include "platform/ImageCanvas.h"
#include "platform/ShiftJis.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

inline constexpr TColor white = PackColor(255, 255, 255);
inline constexpr TColor black = PackColor(0, 0, 0);
inline constexpr TColor red = PackColor(255, 0, 0);
inline constexpr TColor green = PackColor(0, 255, 0);
inline constexpr TColor blue = PackColor(0, 0, 255);

// One character per pixel, a string per row: '.' white, '#' black, 'r' red,
// 'g' green, 'b' blue, '?' any other colour.
inline std::vector<std::string> Picture(const TCanvas& canvas)
{
    std::vector<std::string> rows;
    for (int y = 0; y < canvas.Height(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.Width(); ++x) {
            const TColor color = canvas.GetPixel(x, y);
            row += color == white ? '.'
                : color == black  ? '#'
                : color == red    ? 'r'
                : color == green  ? 'g'
                : color == blue   ? 'b'
                                  : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// The pixels of one colour, row by row.
inline std::vector<TPointI> PixelsOf(const TCanvas& canvas, TColor color)
{
    std::vector<TPointI> points;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            if (canvas.GetPixel(x, y) == color)
                points.push_back({ x, y });
        }
    }
    return points;
}

// Whether two image canvases hold the same pixels, byte for byte.
inline bool SameImage(TImageCanvas& a, TImageCanvas& b)
{
    const QImage& x = a.Image();
    const QImage& y = b.Image();
    return x.size() == y.size() && x.sizeInBytes() == y.sizeInBytes()
        && std::memcmp(x.constBits(), y.constBits(), static_cast<std::size_t>(x.sizeInBytes())) == 0;
}

// How many pixels of `actual` differ from `expected` away from the edges of
// `expected`'s figures: a pixel counts when it and its eight neighbours are
// one colour in `expected`. A figure drawn another way (a glyph filled as
// its outline on whole pixels instead of rasterized) may move an edge by a
// pixel, no more. With a `border`, `expected` shows that many pixels more
// on every side than `actual`, so that an edge just beyond the picture's
// side is seen as one too.
inline int PixelsUnlikeAwayFromEdges(const TBitmap& expected, const TBitmap& actual, int border = 0)
{
    const auto on_edge = [&expected](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = std::clamp(x + dx, 0, expected.Width() - 1);
                const int ny = std::clamp(y + dy, 0, expected.Height() - 1);
                if (expected.GetPixel(nx, ny) != expected.GetPixel(x, y))
                    return true;
            }
        }
        return false;
    };
    int count = 0;
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            const int ex = x + border;
            const int ey = y + border;
            count += actual.GetPixel(x, y) != expected.GetPixel(ex, ey) && !on_edge(ex, ey) ? 1 : 0;
        }
    }
    return count;
}

// What a pen draws through points: the line from the first point to the
// second (LineTo), an open Polyline or a closed Polygon.
enum class TPenFigure { Line, Polyline, Polygon };

inline void DrawPenFigure(TCanvas& canvas, TPenFigure figure, std::span<const TPointI> points)
{
    switch (figure) {
    case TPenFigure::Line:
        canvas.MoveTo(points[0].x, points[0].y);
        canvas.LineTo(points[1].x, points[1].y);
        break;
    case TPenFigure::Polyline:
        canvas.Polyline(points);
        break;
    case TPenFigure::Polygon:
        canvas.Polygon(points);
        break;
    }
}

// A font of a face named in UTF-8.
inline TFont FontOf(const char8_t* face, int height, int width = 0, int escapement = 0)
{
    TFont font;
    font.face = sj(face);
    font.height = height;
    font.width = width;
    font.escapement = escapement;
    return font;
}
