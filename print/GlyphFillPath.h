#pragma once

// The path a printer fills for a character: its glyph outline (GlyphOutline.h)
// put on whole device pixels, for a page of texts is mostly the numbers of
// their outlines, and half a pixel of a printer is far below what the eye
// sees.
//
// - Every point lies on a whole pixel.
// - A quadratic piece that at most four chords follow within half a pixel is
//   drawn as those chords (their ends on the curve, then on whole pixels); a
//   larger piece stays a curve, which costs less than five chords.
// - A line that goes on in the direction of the one before lengthens it, and
//   a line of no length is left out.
// - The line that closes a contour is left to the fill, which closes each
//   contour by itself: the path's contours are open.

#include "platform/GlyphOutline.h"

#include <QPainterPath>
#include <QPointF>

#include <string_view>

namespace font_engine {
class TScaledFont;
}

// Whole pixels, as above, for a printer; or the outline as it is, every
// point where the glyph has it and every piece a curve, for a fill that
// must show the pixels the raster canvas sets (the outline's own, each
// glyph's origin on the pixel corner nearest to it, as TextRaster.h puts
// it).
enum class TFillPoints { WholePixels, Exact };

// Appends the glyph's contours with its origin at `origin` (device pixels,
// y downward), to be filled by the winding rule.
void AppendGlyphFill(QPainterPath& path, const TGlyphOutline& glyph, QPointF origin,
    TFillPoints points = TFillPoints::WholePixels);

// The characters of a text (Shift-JIS) in the font as glyph fills, the first
// one's origin at `origin` and each next one's an advance on; gives the
// text's length along its base line.
double AppendTextFill(QPainterPath& path, const TFont& font, QPointF origin, std::string_view text,
    TFillPoints points = TFillPoints::WholePixels);

// The underline and strike-out the font asks for, as bands along the base
// line from `origin` for `length` pixels.
void AppendTextBands(
    QPainterPath& path, const font_engine::TScaledFont& scaled, const TFont& font, QPointF origin, double length);
