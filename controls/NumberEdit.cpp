/*
 * The integer edit: every stored value passes SetValue, which applies Abs and shows the text
 * ShownText builds, grouped when Comma and after the yen sign when Yen. ReadNumber stores only a
 * text the integer reader accepts; any other text leaves the value as it was.
 */
#include "controls/NumberEdit.h"

#include "platform/ui/NumberFormat.h"
#include "platform/ui/SettingRange.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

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
    // ShowFormatted also clears a refusal, so a value given by the program ends Refused.
    ShowFormatted(ShownText(value));
}

QString TNumberEdit::ShownText(int value) const
{
    return WithYen(Comma() ? FormatLocaleNumber(value, 0, true) : QString::number(value));
}

bool TNumberEdit::ReadNumber(const QString& typed)
{
    const std::optional<int> value = ReadTypedInteger(typed);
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
