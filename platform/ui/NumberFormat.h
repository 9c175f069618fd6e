#pragma once

// Numbers as the number edits show them, with the user's locale: "%.Nn"
// groups thousands with the locale's separator, "%.Nf" does not; both use
// the locale's decimal separator. And numbers as a Japanese user types
// them: an input method gives full-width digits and signs, and in its kana
// mode the keys for "-", "." and "," give "ー", "。" and "、".

#include <QLocale>
#include <QString>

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
// A decimal number with the locale's decimal separator or with ".", without
// group separators; false for anything else.
bool ParseLocaleNumber(const QString& text, double& value, const QLocale& locale = QLocale());
