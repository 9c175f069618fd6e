#include "ui/print/OutputSize.h"

#include "platform/Numbers.h"
#include "platform/ui/NumberFormat.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The sides of a size text, folded to their ASCII forms ("８４１，５９４" is
// "841,594"), each with the blanks around it: a ".." separates as a comma
// does, so that no side holds one.
QStringList SideTexts(const QString& text)
{
    QString folded = FoldTypedNumber(text);
    folded.replace(QStringLiteral(".."), QStringLiteral(","));
    return folded.split(QLatin1Char(','));
}

bool IsBlankText(const QString& text)
{
    return std::all_of(text.begin(), text.end(), IsTypedBlank);
}

// A side as the reader took it, in the general format: read again, the
// text gives the same number and the same text.
QString SideText(double millimetres)
{
    return QString::fromStdString(FloatToStrGeneral(millimetres));
}

} // namespace

// Each side is a number as the box shows its sides, with a point.
TTypedOutputSize ReadOutputSize(const QString& text)
{
    const QStringList sides_typed = SideTexts(text);
    if (sides_typed.size() > 2)
        return { std::nullopt, true };
    TTypedOutputSize reading;
    std::array<std::optional<double>, 2> sides;
    for (qsizetype i = 0; i < sides_typed.size(); ++i) {
        if (IsBlankText(sides_typed[i]))
            continue;
        sides[static_cast<std::size_t>(i)] = ReadTypedNumber(sides_typed[i], QLocale::c());
        reading.no_number = reading.no_number || !sides[static_cast<std::size_t>(i)];
    }
    if (sides_typed.size() == 1)
        sides[1] = sides[0];
    if (!reading.no_number && sides[0] && sides[1])
        reading.sides = std::pair { *sides[0], *sides[1] };
    return reading;
}

std::optional<std::pair<double, double>> TypedOutputSize(const QString& text)
{
    return ReadOutputSize(text).sides;
}

QString OutputSizeText(const std::pair<double, double>& size)
{
    return SideText(size.first) + QStringLiteral(" , ") + SideText(size.second);
}

// The sides written back, so the box shows the size the image gets. A
// text that gives no size stays as it was typed, for the user to mend,
// and a blank one becomes empty, rather than either becoming a 0 nobody
// typed.
QString NormaliseOutputSizeText(const QString& typed)
{
    if (const std::optional<std::pair<double, double>> size = TypedOutputSize(typed))
        return OutputSizeText(*size);
    return IsBlankText(typed) ? QString() : typed;
}

bool GivesOutputPaper(const std::pair<double, double>& paper)
{
    const auto positive = [](double side) { return std::isfinite(side) && side > 0; };
    return positive(paper.first) && positive(paper.second);
}
