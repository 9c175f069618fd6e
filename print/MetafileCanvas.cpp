#include "print/MetafileCanvas.h"

// Placeholder until the record writer lands: records nothing.

TMetafileCanvas::TMetafileCanvas(TMetafileKind kind, int width, int height)
    : kind_(kind)
    , width_(width)
    , height_(height)
{
}

TMetafileCanvas::~TMetafileCanvas() = default;

std::vector<std::uint8_t> TMetafileCanvas::Finish() { return {}; }

void TMetafileCanvas::PlaySetPen(const TPen&) {}
void TMetafileCanvas::PlaySetBrush(const TBrush&) {}
void TMetafileCanvas::PlayMoveTo(TPointI) {}
void TMetafileCanvas::PlayLineTo(TPointI) {}
void TMetafileCanvas::PlayPolyline(std::span<const TPointI>) {}
void TMetafileCanvas::PlayPolygon(std::span<const TPointI>) {}
void TMetafileCanvas::PlayEllipse(const TRectI&) {}
void TMetafileCanvas::PlayFillRect(const TRectI&) {}
void TMetafileCanvas::PlaySetPixel(TPointI, TColor) {}
void TMetafileCanvas::PlaySetFont(const TFont&) {}
void TMetafileCanvas::PlayTextOut(TPointI, std::string_view) {}
void TMetafileCanvas::PlayStretchDraw(const TRectI&, const TBitmap&, TColor) {}
