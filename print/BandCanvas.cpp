/*
 * Maps every drawing command given in whole-canvas coordinates onto the band's image by
 * subtracting the band's top from each y, then passes it to the raster canvas on that image.
 * Commands that mark pixels call Drawn first, so FilledWith reports a one-colour band only until
 * the first of them; pen, brush, font and move commands leave it set. Point lists are moved into
 * one reused buffer.
 */
#include "print/BandCanvas.h"

TBandCanvas::TBandCanvas(int width, int height, int top, QImage& band, std::optional<TColor> filled)
    : width_(width)
    , height_(height)
    , top_(top)
    , band_rows_(band.height())
    , band_(band)
    , filled_(filled)
{
}

std::optional<TRectI> TBandCanvas::PartKept() const
{
    return PartOfBand(width_, height_, top_, band_rows_);
}

std::optional<TRectI> TBandCanvas::PartOfBand(int width, int height, int top, int rows)
{
    // A band that starts at or above the canvas top and reaches its bottom covers everything. For
    // example, height 100, top 0 and rows 100 give nothing, while top 96 and rows 8 give {0, 96,
    // width, 104}, which is not cut back to the height.
    if (top <= 0 && top + rows >= height)
        return std::nullopt;
    return TRectI { 0, top, width, top + rows };
}

TColor TBandCanvas::GetPixel(int x, int y) const
{
    // Takes canvas coordinates: y 200 on a band with top 192 reads row 8 of the image.
    return band_.GetPixel(x, y - top_);
}

const std::vector<TPointI>& TBandCanvas::InBand(std::span<const TPointI> points)
{
    // Clearing keeps the buffer's capacity. The returned reference holds only until the next list
    // is moved.
    moved_.clear();
    for (const TPointI point : points)
        moved_.push_back(InBand(point));
    return moved_;
}

void TBandCanvas::PlaySetPen(const TPen& pen)
{
    band_.SetPen(pen);
}

void TBandCanvas::PlaySetBrush(const TBrush& brush)
{
    band_.SetBrush(brush);
}

void TBandCanvas::PlayMoveTo(TPointI point)
{
    const TPointI moved = InBand(point);
    band_.MoveTo(moved.x, moved.y);
}

void TBandCanvas::PlayLineTo(TPointI point)
{
    Drawn();
    const TPointI moved = InBand(point);
    band_.LineTo(moved.x, moved.y);
}

void TBandCanvas::PlayPolyline(std::span<const TPointI> points)
{
    Drawn();
    band_.Polyline(InBand(points));
}

void TBandCanvas::PlayPolygon(std::span<const TPointI> points)
{
    Drawn();
    band_.Polygon(InBand(points));
}

void TBandCanvas::PlayEllipse(const TRectI& box)
{
    Drawn();
    const TRectI moved = InBand(box);
    band_.Ellipse(moved.left, moved.top, moved.right, moved.bottom);
}

void TBandCanvas::PlayFillRect(const TRectI& rect)
{
    Drawn();
    band_.FillRect(InBand(rect));
}

void TBandCanvas::PlaySetPixel(TPointI point, TColor color)
{
    Drawn();
    const TPointI moved = InBand(point);
    band_.SetPixel(moved.x, moved.y, color);
}

void TBandCanvas::PlaySetFont(const TFont& font)
{
    band_.SetFont(font);
}

void TBandCanvas::PlayTextOut(TPointI point, std::string_view text)
{
    Drawn();
    const TPointI moved = InBand(point);
    band_.TextOut(moved.x, moved.y, text);
}

void TBandCanvas::PlayStretchDraw(const TRectI& dest, const TBitmap& bitmap, TColor key)
{
    Drawn();
    // NoColor means there is no key colour, so the bitmap is stretched plainly; any other key
    // takes the transparent draw.
    if (key == NoColor)
        band_.StretchDraw(InBand(dest), bitmap);
    else
        band_.StretchDrawTransparent(InBand(dest), bitmap, key);
}
