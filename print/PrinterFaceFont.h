#pragma once

// The Qt font that puts a face's own glyphs on a printer page.
//
// A page of a drawing holds thousands of small texts. Filled as outlines
// each character costs the page some thirty points; drawn as a glyph of a
// font the page embeds it costs one glyph number, and the page's file is
// smaller and quicker to make and to print. Qt's PDF engine embeds the
// glyphs a page uses of any font its font database opened from a file, so
// the face that our font engine draws from (FontEngine.h) is looked up
// there: by its family, else added from its file, and taken only when its
// tables are those of the same file, so that the printed glyphs are the
// very outlines the screen draws from.
//
// The font is sized to one pixel a design unit: a glyph run placed through
// the scaled font's design frame then lands where the outlines would.

#include <QRawFont>

#include <optional>

namespace font_engine {
class TScaledFont;
}

// The face of `scaled` as a Qt font at one pixel a design unit; nothing
// when Qt cannot give that very face (no GUI application, a face Qt's
// database does not open, or a different file under the family's name).
// Answers are kept for the run, one a face.
std::optional<QRawFont> PrinterFaceFont(const font_engine::TScaledFont& scaled);
