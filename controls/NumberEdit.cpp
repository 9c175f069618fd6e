#include "controls/NumberEdit.h"

#include "platform/ui/NumberFormat.h"
#include "platform/ui/SettingRange.h"

#include <QStringView>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Whether the text is a decimal integer however long: an optional sign,
// then ASCII digits only.
bool IsDecimalInteger(QStringView text)
{
    if (text.startsWith(u'+') || text.startsWith(u'-'))
        text = text.sliced(1);
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A decimal integer; one past either end of 32 bits, however many digits it
// has, is that end, as the user meant a number that large; nothing for
// what is no integer. Only an overflow makes toInt refuse a decimal
// integer.
std::optional<int> ParseInteger(const QString& text)
{
    if (!IsDecimalInteger(text))
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (ok)
        return value;
    return text.startsWith(u'-') ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
}

// The absolute value; the one negative number without a positive
// counterpart becomes the largest positive one.
int AbsoluteValue(int value)
{
    if (value == std::numeric_limits<int>::min())
        return std::numeric_limits<int>::max();
    return value < 0 ? -value : value;
}

} // namespace

TNumberEdit::TNumberEdit(QWidget* parent)
    : TNumericEdit(parent)
{
}

void TNumberEdit::SetValue(int value)
{
    if (Abs())
        value = AbsoluteValue(value);
    value_ = value;
    ShowFormatted(ShownText(value));
}

QString TNumberEdit::ShownText(int value) const
{
    return WithYen(Comma() ? FormatLocaleNumber(value, 0, true) : QString::number(value));
}

bool TNumberEdit::ReadNumber(const QString& text)
{
    const std::optional<int> value = ParseInteger(text);
    if (!value)
        return false;
    SetValue(*value);
    return true;
}

QString TNumberEdit::NoNumberMessage(const QString& typed) const
{
    return QStringLiteral("'%1' は整数ではありません").arg(typed);
}

void TNumberEdit::WidenForRange(const TSettingRange& range)
{
    WidenToShow(*this, { ShownText(static_cast<int>(range.lowest)), ShownText(static_cast<int>(range.highest)) });
}
