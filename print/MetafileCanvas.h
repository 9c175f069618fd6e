#pragma once

// TMetafileCanvas: a canvas backend that records what is drawn on it as the
// records of an enhanced (EMF) or old-style (WMF) metafile, for the image
// output. The picture is `width` x `height` pixels of a 96 dpi reference
// device; Finish completes the records and gives the file's bytes.

#include "platform/Canvas.h"

#include <cstdint>
#include <vector>

enum class TMetafileKind { Emf, Wmf };

class TMetafileCanvas final : public TCanvas {
public:
    TMetafileCanvas(TMetafileKind kind, int width, int height);
    ~TMetafileCanvas() override;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    // A metafile cannot be read back.
    TColor GetPixel(int, int) const override { return NoColor; }
    bool DrawsVectors() const override { return true; }

    // The whole file (header, records, end record). The canvas draws nothing
    // more afterwards.
    std::vector<std::uint8_t> Finish();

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
    [[maybe_unused]] TMetafileKind kind_;
    int width_;
    int height_;
};
