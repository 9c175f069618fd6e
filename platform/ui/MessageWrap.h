#pragma once

// A message's text broken into lines that fit a width, before a message
// box shows it. Qt's message box wraps a text itself only once its box
// would pass a width, and then breaks it where Unicode's line breaking
// allows: Japanese between any two characters (a word torn as
// "書き込めませ" / "ん．"), a file's name longer than a line nowhere, the
// box then growing up to as wide as Qt lets it (near the screen's width)
// and the name cut off at its edge.
//
// The text's own line breaks stay. Each of its lines is laid out greedily:
// as many pieces on a line as fit, a piece ending where a line may break
// here: after a "/" (between the folders of a name from the root), after
// the punctuation "，" "．" "、" "。" and a closing bracket, or at a blank,
// which the break then takes the place of. A line that fits is left whole.
// A piece wider than a whole line (one file name of 255 bytes) is cut, as
// a last resort, between two characters where it passes the width, never
// just before a punctuation mark or bracket that closes what precedes it;
// it starts a line of its own so the folder before it reads whole. A
// width narrower than one character (none at all, or less) gives each
// character a line of its own, a blank a break took the place of dropped.
//
// A line is measured as the box's label lays it out: its natural width
// rounded up to a whole pixel. A measure rounded to the nearest pixel
// (QFontMetrics::horizontalAdvance) takes a line of many characters of
// fractional widths (a name of emoji) for a pixel narrower than the label
// draws it, and a box then a pixel past the width breaks the text again.
//
// The cost is one measure of the line so far per piece and, for a piece
// that is cut, per character: a message is some hundred characters long.

#include <QString>

class QFontMetrics;

// The text broken to lines no wider than `width` pixels in the font of
// `metrics`; a width narrower than one character, zero or below zero
// included, gives a character a line.
QString WrapMessageText(const QString& text, const QFontMetrics& metrics, int width);

// How wide a message box's label lays the line out in the font of `metrics`.
int MessageLineWidth(const QString& line, const QFontMetrics& metrics);
