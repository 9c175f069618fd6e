#include "controls/FloatEdit.h"

#include "platform/ui/NumberFormat.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// A double carries at most 17 significant digits; more decimals than this
// only show noise and would let a huge Place build a huge text.
constexpr int max_decimals_shown = 18;

} // namespace

QString FloatConversionMessage(const QString& text)
{
    return QStringLiteral("'%1' は浮動小数点数ではありません").arg(text);
}

TFloatEdit::TFloatEdit(QWidget* parent)
    : TNumericEdit(parent)
{
}

void TFloatEdit::SetValue(double value)
{
    if (Abs() && !(value >= 0))
        value = -value;
    // -0 is kept as 0, so that it shows as "0.00" (and "+0.00" with Sign).
    if (value == 0)
        value = 0;
    value_ = value;
    QString shown = FormatLocaleNumber(value, std::min(place_, max_decimals_shown), Comma());
    if (sign_ && value >= 0)
        shown.prepend(QLatin1Char('+'));
    ShowFormatted(WithYen(shown));
}

void TFloatEdit::SetPlace(int place)
{
    place_ = place == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : (place < 0 ? -place : place);
    SetValue(value_);
}

void TFloatEdit::SetSign(bool sign)
{
    sign_ = sign;
    SetValue(value_);
}

bool TFloatEdit::ReadNumber(const QString& typed)
{
    const std::optional<double> value = ReadTypedNumber(typed);
    if (!value)
        return false;
    SetValue(*value);
    return true;
}

QString TFloatEdit::PlainText() const
{
    return FormatPlainNumber(value_);
}
