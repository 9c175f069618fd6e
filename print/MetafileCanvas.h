#pragma once

// TMetafileCanvas: a canvas backend that records what is drawn on it as the
// records of an enhanced (EMF) or old-style (WMF) metafile, for the image
// output. The picture is `width` x `height` pixels of a 96 dpi reference
// device; the records go to a sink as they are made (MetafileSink.h), and
// Finish completes them with the end record and the header.
//
// What the file holds plays back, through our own player, to the same
// canvas commands and so to the same pixels as the drawing made on a raster
// canvas of the picture's size:
// - pens, brushes and fonts become objects only when something is drawn
//   with them, each distinct one created once (MetafileObjects.h);
// - a fill rectangle is cut to the picture first, a pixel off the picture
//   and text whose font draws nothing are left out;
// - a bitmap drawn with a transparent colour is resampled to the picture's
//   pixels as the canvas stretches it, and only its other pixels are
//   written, as runs of rows; so is an opaque one whose place a WMF cannot
//   hold in 16 bits;
// - text in a font the format cannot hold (a WMF keeps a font's height in
//   16 bits, the canvas draws fonts up to 100 000 pixels high) is the fill
//   of its characters' outlines, as a printer is given them, cut to the
//   picture: the same glyphs, their points on whole pixels.
// The formats' own limits are told in print/MetafileWriter.h.

#include "platform/Canvas.h"

#include <memory>

class TMetafileObjects;
class TMetafileSink;
class TMetafileWriter;

enum class TMetafileKind { Emf, Wmf };

class TMetafileCanvas final : public TCanvas {
public:
    // A WMF keeps its coordinates in 16 bits: a picture larger than this on
    // a side cannot be one (the output job refuses it; the writer would
    // clamp what lies beyond, never wrap it).
    static constexpr int MaxWmfSide = 32767;

    // The file goes to `file`, which outlives the canvas's drawing.
    TMetafileCanvas(TMetafileKind kind, int width, int height, TMetafileSink& file);
    ~TMetafileCanvas() override;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    // A metafile cannot be read back.
    TColor GetPixel(int, int) const override { return NoColor; }
    bool DrawsVectors() const override { return true; }
    bool KeepsFigures() const override { return true; }

    // Completes the file (end record, header); false when it grew too large
    // for its header, and then what the sink holds is no file. The canvas
    // draws nothing more afterwards.
    bool Finish();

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
    // Selects what the next figure is drawn with, creating it first when
    // the file has no such object yet.
    void UsePen(const TPen& pen);
    void UseBrush(const TBrush& brush);
    void UseFont();
    void DrawTextOutlines(TPointI point, std::string_view text);
    void DrawResampled(const TRectI& dest, const TBitmap& bitmap, TColor key);
    // The band's pixels other than the key (all for NoColor), its top-left
    // corner at `at` on the picture.
    void WriteKeptRuns(const TBitmap& band, TPointI at, TColor key);

    [[maybe_unused]] TMetafileKind kind_;
    int width_;
    int height_;
    // Null once finished.
    std::unique_ptr<TMetafileWriter> writer_;
    std::unique_ptr<TMetafileObjects> objects_;
    TPenMode written_pen_mode_ = TPenMode::Copy;
    TColor written_text_color_ = 0;
};
