#pragma once

// TPainterCanvas: the printer backend, a canvas that plays its commands on a
// QPainter opened on a paint device the caller owns (a QPrinter's page).
//
// The painter's device transform (resolution, printable-area offset, paper
// orientation) is the device's own: the canvas draws in device pixels,
// (0, 0) the top-left corner of the painter's device, and leaves the
// painter's world transform as it found it (a glyph run is placed through
// it and it is given back), so the view of the drawing (which maps drawing
// millimetres onto these pixels) stays apart from the device.
//
// The canvas clips the painter to its own size, the printable area of a
// printer's page, while it lives: whatever lies off the canvas is left out
// (Canvas.h), on the paper of a PDF as on a printer's.
//
// The canvas rules (Canvas.h) are kept as a vector device can keep them:
// figures are the same pixel-cornered shapes the raster backend fills, lines
// of one pixel are one device pixel wide, wider pens are round-ended and
// round-joined. A printer cannot be read back (GetPixel answers NoColor) and
// has no raster operations: a not-XOR pen draws plainly (a job draws no
// overlays). Text is the glyphs of the face the raster backend draws from:
// where Qt gives that very face (PrinterFaceFont.h), as glyphs of that font,
// which the page embeds; else (an emboldened font, no GUI application) as
// the glyph outlines (GlyphOutline.h) filled. Either way a page needs no
// fonts of the printer's.
//
// A page of many elements is mostly its numbers, so the canvas gives the
// printer whole pixels where half a pixel does not show: filled glyph
// outlines (GlyphFillPath.h) and the points of an ellipse's outline curves.
//
// Strokes of one solid pen that follow each other are kept and given to the
// painter as one path (a page draws thousands of lines with one pen, and a
// path of its own for each would cost the page more than the line itself):
// Flush() gives the painter what is kept, and must come before the page
// ends; the canvas flushes when it goes. Nothing is drawn out of turn: any
// other command flushes first.
//
// The painter must be active while the canvas draws; an inactive one draws
// nothing.

#include "platform/Canvas.h"
#include "platform/FontEngine.h"

#include <QPainterPath>
#include <QPointF>
#include <QRawFont>

#include <cstdint>
#include <optional>

class QPainter;

class TPainterCanvas final : public TCanvas {
public:
    // `width` x `height`: the device's size in pixels, for drawing code that
    // sizes its output.
    TPainterCanvas(QPainter& painter, int width, int height);
    ~TPainterCanvas() override;
    TPainterCanvas(const TPainterCanvas&) = delete;
    TPainterCanvas& operator=(const TPainterCanvas&) = delete;

    // Gives the painter the strokes kept for one path.
    void Flush();

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    TColor GetPixel(int, int) const override { return NoColor; }
    bool DrawsVectors() const override { return true; }
    bool KeepsFigures() const override { return true; }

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
    bool CanDraw() const;
    bool PenDraws() const;
    // The painter readied for the current pen's stroke, no fill.
    QPainter& StrokePainter();
    // The painter readied for the brush's fill, no stroke; kept strokes
    // are drawn first.
    QPainter& FillPainter();
    // The painter readied for drawing a font's glyphs in the font's
    // colour (Glyphs), or for filling outlines in it (GlyphFill); kept
    // strokes are drawn first.
    enum class TReadied;
    QPainter& TextPainter(TReadied way);
    // The painter with the kept strokes drawn, for a command of its own.
    QPainter& FlushedPainter();
    // The painter readied for the current pen, and the path its strokes
    // are kept in.
    QPainterPath& StrokePath();
    // After a stroke: a pen whose strokes cannot share a path, or a path
    // grown to its bound, is flushed at once.
    void EndStroke();

    // A text's characters from `origin` (the first one's origin, device
    // pixels), as glyphs of the face's font or as filled outlines; each
    // gives the length of the text along its base line.
    double DrawFaceGlyphs(const QRawFont& face, const font_engine::TScaledFont& scaled, QPointF origin,
                          std::string_view text);
    double FillGlyphOutlines(QPointF origin, std::string_view text);
    // The face's Qt font for the scaled font (PrinterFaceFont.h), asked once
    // for each scaled font in turn; nothing for an emboldened one.
    const std::optional<QRawFont>& FaceFontOf(const font_engine::TScaledFont& scaled);

    // Which of the canvas's pen, brush and font colour the painter holds: a
    // page sets its pen for every element, most elements draw one way only,
    // and texts come in runs (each state the painter is given costs the
    // page its bytes again).
    enum class TReadied { Nothing, Stroke, Fill, Glyphs, GlyphFill };

    QPainter& painter_;
    int width_;
    int height_;
    // The painter's state saved, and the clip set, when the canvas came.
    bool clipped_ = false;
    TReadied readied_ = TReadied::Nothing;
    // The colour the painter draws glyphs in, when readied for text.
    TColor text_colour_ = NoColor;
    QPainterPath strokes_;
    font_engine::TCurrentScaledFont scaled_font_;
    // The scaled font FaceFontOf last answered for (its Id), and the answer.
    std::uint64_t face_font_of_ = 0;
    std::optional<QRawFont> face_font_;
};
