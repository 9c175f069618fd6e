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
// it starts a line of its own so the folder before it reads whole.
//
// The cost is one measure of the line so far per piece and, for a piece
// that is cut, per character: a message is some hundred characters long.

#include <QString>

class QFontMetrics;

// The text broken to lines no wider than `width` pixels in the font of
// `metrics`; a width narrower than one character gives a character a line.
QString WrapMessageText(const QString& text, const QFontMetrics& metrics, int width);
