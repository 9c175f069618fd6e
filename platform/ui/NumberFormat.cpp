#include "platform/ui/NumberFormat.h"

#include <cmath>
#include <cstdlib>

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
