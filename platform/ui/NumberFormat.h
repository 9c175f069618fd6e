#pragma once

// Numbers as the number edits show them, with the user's locale: "%.Nn"
// groups thousands with the locale's separator, "%.Nf" does not; both use
// the locale's decimal separator. And numbers as a Japanese user types
// them: an input method gives full-width digits and signs, and in its kana
// mode the keys for "-", "." and "," give "ー", "。" and "、".
//
// Every box that takes a number reads what it holds through one of the
// Read functions below, whether the user typed it, picked it from a
// history or the settings file gave it: each folds the typed forms, and
// takes the text only when the whole of it is the number, so that nothing
// typed is dropped or read as some other number without a word ("0,5" is
// no 5, "12a" no 12). A blank text is 0.
//
// Blanks (IsTypedBlank) may stand before and after a number, and beside
// the marks and commas that separate the numbers of one text (" 12 - 30 ",
// "420 , 297"), never inside a number: between its sign and its digits,
// or among its digits and its point, where a blank would join two numbers
// into one that nobody typed ("1 2" is no 12, "9 0-3 0" no 90°30′).

#include "core/Angle.h"

#include <QLocale>
#include <QString>

#include <optional>

// `decimals` places (negative counts as 0), grouped or not.
QString FormatLocaleNumber(double value, int decimals, bool grouping, const QLocale& locale = QLocale());
// The shortest text that reads back as the value, up to 15 significant
// digits, with the locale's decimal separator and no grouping.
QString FormatPlainNumber(double value, const QLocale& locale = QLocale());
// The text with the full-width forms of a number's characters, and the kana
// mode's, in their ASCII forms: the digits ０-９, ＋, the minus signs －, −
// and ー, the points ． and 。, the commas ， and 、 and the full-width
// blank. Every other character stays, so a text that was no number is
// still none. For the texts a user types where a number belongs, never for
// words.
QString FoldTypedNumber(QString typed);
// A space of either width, a tab or a line break (a pasted text's).
bool IsTypedBlank(QChar c);
// A decimal number with the locale's decimal separator or with ".", without
// group separators; false for anything else.
bool ParseLocaleNumber(const QString& text, double& value, const QLocale& locale = QLocale());
// A decimal number as a user types it (FoldTypedNumber, then
// ParseLocaleNumber of the text without its outer blanks); a blank text is
// 0; nothing for anything else.
std::optional<double> ReadTypedNumber(const QString& typed, const QLocale& locale = QLocale());
// A decimal integer as a user types it: an optional sign, then digits only,
// however many: one past either end of 32 bits is that end, as the user
// meant a number that large. A blank text is 0; nothing for anything else
// (a point, a comma, a letter).
std::optional<int> ReadTypedInteger(const QString& typed);
// An angle as a user types it, in degrees-minutes-seconds ("12-30-15",
// "12度30分", "12.3015" for 12°30′15″; TAngle::SetFromText): a blank
// inside a number makes it none, the others go; a leading "+" before a
// number is a sign as a "-" is, and the rest must be an angle text whole
// (TAngle::IsWholeDMSText). A blank text is 0°.
std::optional<TAngle> ReadTypedAngle(const QString& typed);
