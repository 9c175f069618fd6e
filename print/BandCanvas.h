#pragma once

// TBandCanvas: the canvas of a raster image file, or of a band of one: the
// rows [top, top + band height) of a canvas that is
// `width` x `height` pixels, drawn on an image of the band's size alone.
// Drawing code sees the whole canvas (its size, its coordinates); the band
// canvas moves every command up by `top` and hands it to a raster canvas on
// the band's image, which clips what falls outside.
//
// A figure drawn band by band therefore gives the same pixels as drawn on
// the whole canvas at once, as long as the raster rules do not depend on
// where the canvas begins: integer moves keep lines, fills, ellipses, text
// and stretched images as they are, and the diagonal hatch is anchored at
// the canvas's origin, which a band keeps when its top is a multiple of the
// hatch period (BandRowMultiple).
//
// The image under it is made in the paper's colour before the drawing: the
// canvas says so (FilledWith) until something is drawn on it, and the
// drawing leaves its background fill out, which on a page of a gigabyte
// would hold the job's events for a second.

#include "platform/Canvas.h"
#include "platform/ImageCanvas.h"

#include <QImage>

class TBandCanvas final : public TCanvas {
public:
    // The hatch period: band tops are multiples of it.
    static constexpr int BandRowMultiple = 8;

    // `band` is the caller's 32-bit image of the band, as wide as the
    // canvas; it must outlive this canvas. `filled`: the colour its every
    // pixel has, when it has one.
    TBandCanvas(int width, int height, int top, QImage& band, std::optional<TColor> filled = std::nullopt);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    // An image file is a device of its own, drawn as a printer is: a curve
    // takes the points that keep it within half a pixel, not one per pixel,
    // which at output resolutions would cost more than all the rest.
    bool DrawsVectors() const override { return true; }
    // The band's rows; nothing for a band that covers the whole canvas.
    // Culling widens them by how far each element draws beyond its extent.
    std::optional<TRectI> PartKept() const override;
    // The same of the band of `rows` rows from `top` of a canvas `width` x
    // `height` pixels, without a canvas.
    static std::optional<TRectI> PartOfBand(int width, int height, int top, int rows);
    std::optional<TColor> FilledWith() const override { return filled_; }
    TColor GetPixel(int x, int y) const override;

protected:
    void PlaySetPen(const TPen& pen) override;
    void PlaySetBrush(const TBrush& brush) override;
    void PlayMoveTo(TPointI point) override;
    void PlayLineTo(TPointI point) override;
    void PlayPolyline(std::span<const TPointI> points) override;
    void PlayPolygon(std::span<const TPointI> points) override;
    void PlayEllipse(const TRectI& box) override;
    void PlayFillRect(const TRectI& rect) override;
    void PlaySetPixel(TPointI point, TColor color) override;
    void PlaySetFont(const TFont& font) override;
    void PlayTextOut(TPointI point, std::string_view text) override;
    void PlayStretchDraw(const TRectI& dest, const TBitmap& bitmap, TColor key) override;

private:
    TPointI InBand(TPointI point) const { return { point.x, point.y - top_ }; }
    TRectI InBand(const TRectI& rect) const { return { rect.left, rect.top - top_, rect.right, rect.bottom - top_ }; }
    const std::vector<TPointI>& InBand(std::span<const TPointI> points);
    // Something is drawn: the band is no longer of one colour.
    void Drawn() { filled_.reset(); }

    int width_;
    int height_;
    int top_;
    int band_rows_;
    TImageCanvas band_;
    std::vector<TPointI> moved_;
    std::optional<TColor> filled_;
};
