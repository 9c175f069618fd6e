#include "platform/ui/NumberFormat.h"

#include "platform/Errors.h"
#include "platform/ShiftJis.h"

#include <QStringView>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

QString FormatLocaleNumber(double value, int decimals, bool grouping, const QLocale& locale)
{
    QLocale shown = locale;
    shown.setNumberOptions(grouping ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return shown.toString(value, 'f', decimals < 0 ? 0 : decimals);
}

QString FormatPlainNumber(double value, const QLocale& locale)
{
    QLocale shown = locale;
    shown.setNumberOptions(QLocale::OmitGroupSeparator);
    return shown.toString(value, 'g', 15);
}

namespace {

// The characters that look alike are told apart by their codes.
struct TTypedForm {
    char16_t typed;
    char ascii;
};
constexpr TTypedForm typed_forms[] = {
    { 0xFF0B, '+' }, // ＋ fullwidth plus sign
    { 0xFF0D, '-' }, // － fullwidth hyphen-minus
    { 0x2212, '-' }, // − minus sign, as texts pasted from documents have it
    { 0x30FC, '-' }, // ー the kana mode's "-" key
    { 0xFF0E, '.' }, // ． fullwidth full stop
    { 0x3002, '.' }, // 。 the kana mode's "." key
    { 0xFF0C, ',' }, // ， fullwidth comma
    { 0x3001, ',' }, // 、 the kana mode's "," key
    { 0x3000, ' ' }, // ideographic space
};
constexpr char16_t fullwidth_zero = 0xFF10;

} // namespace

// A comma stays a comma: where one separates numbers (the output size) the
// kana mode's "、" does too, and inside one number it is no part of it,
// whichever form it was typed in.
QString FoldTypedNumber(QString typed)
{
    for (QChar& character : typed) {
        const char16_t code = character.unicode();
        if (code >= fullwidth_zero && code <= fullwidth_zero + 9) {
            character = QLatin1Char(static_cast<char>('0' + (code - fullwidth_zero)));
            continue;
        }
        for (const TTypedForm& form : typed_forms) {
            if (code == form.typed)
                character = QLatin1Char(form.ascii);
        }
    }
    return typed;
}

bool ParseLocaleNumber(const QString& text, double& value, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    // Group separators are no part of a number typed or shown plain: a
    // German "1.5" is one and a half, not fifteen.
    QLocale reading = locale;
    reading.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double parsed = reading.toDouble(trimmed, &ok);
    if (!ok) {
        QLocale point = QLocale::c();
        point.setNumberOptions(QLocale::RejectGroupSeparator);
        parsed = point.toDouble(trimmed, &ok);
    }
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool IsTypedBlank(QChar c)
{
    return c.isSpace();
}

namespace {

// The typed text folded to its ASCII forms, without its outer blanks.
QString FoldedTrimmed(const QString& typed)
{
    return FoldTypedNumber(typed).trimmed();
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// What a number of an angle text is made of.
bool IsNumberCharacter(QChar c)
{
    return IsAsciiDigit(c) || c == u'.';
}

// The folded text has blanks inside a number: after a digit or a point,
// or after the sign that begins the text, and before a digit or a point.
// Blanks beside a mark ("12 - 30", " -0-30") stand between numbers.
bool HasBlanksInsideANumber(QStringView text)
{
    const qsizetype first = std::find_if_not(text.begin(), text.end(), IsTypedBlank) - text.begin();
    for (qsizetype i = first + 1; i < text.size(); ++i) {
        if (!IsTypedBlank(text[i]) || IsTypedBlank(text[i - 1]))
            continue;
        const QChar before = text[i - 1];
        const bool sign = i - 1 == first && (before == u'-' || before == u'+');
        qsizetype after = i;
        while (after < text.size() && IsTypedBlank(text[after]))
            ++after;
        if (after < text.size() && (IsNumberCharacter(before) || sign) && IsNumberCharacter(text[after]))
            return true;
    }
    return false;
}

// An optional sign, then ASCII digits only, however many.
bool IsDecimalInteger(QStringView text)
{
    if (text.startsWith(u'+') || text.startsWith(u'-'))
        text = text.sliced(1);
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

} // namespace

std::optional<double> ReadTypedNumber(const QString& typed, const QLocale& locale)
{
    const QString text = FoldedTrimmed(typed);
    double value = 0;
    if (!text.isEmpty() && !ParseLocaleNumber(text, value, locale))
        return std::nullopt;
    return value;
}

// Only an overflow makes toInt refuse a decimal integer.
std::optional<int> ReadTypedInteger(const QString& typed)
{
    const QString text = FoldedTrimmed(typed);
    if (text.isEmpty())
        return 0;
    if (!IsDecimalInteger(text))
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (ok)
        return value;
    return text.startsWith(u'-') ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
}

// The angle's own reading keeps "+" a separator; typed, it is the sign it
// looks like, and "+-5" stays no angle.
std::optional<TAngle> ReadTypedAngle(const QString& typed)
{
    QString text = FoldTypedNumber(typed);
    if (HasBlanksInsideANumber(text))
        return std::nullopt;
    text.removeIf(IsTypedBlank);
    if (text.size() >= 2 && text.front() == u'+' && IsNumberCharacter(text[1]))
        text.remove(0, 1);
    TAngle angle;
    if (text.isEmpty()) {
        angle.SetPackedDMS(0);
        return angle;
    }
    const std::string sjis = Utf8ToSjis(text.toStdString());
    if (!TAngle::IsWholeDMSText(sjis))
        return std::nullopt;
    try {
        angle.SetFromText(sjis);
    } catch (const ConvertError&) {
        return std::nullopt;
    }
    return angle;
}
