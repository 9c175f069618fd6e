#include "platform/ui/MessageWrap.h"

#include <QFontMetrics>
#include <QRect>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <vector>

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\u3000';
}

// Marks that close what precedes them: a line may end after one, and none
// may start a line.
bool Closes(QChar c)
{
    static const QString closing = QStringLiteral(u"，．、。」』）］｝〕〉》】");
    return closing.contains(c);
}

// Whether a line may break between `before` and `after`: after a "/", a
// closing mark or a blank, never before a blank or a closing mark, so that
// a run of them ends the line it belongs to.
bool MayBreakBetween(QChar before, QChar after)
{
    return (before == u'/' || Closes(before) || IsBlank(before)) && !IsBlank(after) && !Closes(after);
}

// The line's own text should it end here: a break at a blank takes the
// blank's place.
QString Ended(const QString& line)
{
    qsizetype end = line.size();
    while (end > 0 && IsBlank(line[end - 1]))
        --end;
    return line.left(end);
}

bool IsOneCharacterAtMost(const QString& text)
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    return text.isEmpty() || characters.toNextBoundary() == text.size();
}

class TLineFitter {
public:
    TLineFitter(const QFontMetrics& metrics, int width)
        : metrics_(metrics)
        , width_(width)
    {
    }

    // A line of one character, or none, fits any width: no cut can make
    // it narrower, and on a width narrower than a character (zero, or
    // below zero) the cuts end once each character has a line.
    bool Fits(const QString& line) const
    {
        const QString shown = Ended(line);
        return IsOneCharacterAtMost(shown) || MessageLineWidth(shown, metrics_) <= width_;
    }

    // Where a line too wide for the width is cut as a last resort: after
    // its longest start of whole characters that fits, one character at
    // least, and before none that closes what precedes it when a shorter
    // start allows.
    qsizetype CutOf(const QString& line) const
    {
        std::vector<qsizetype> ends;
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, line);
        for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary())
            ends.push_back(end);
        std::size_t fitting = 0;
        while (fitting + 1 < ends.size() && Fits(line.left(ends[fitting + 1])))
            ++fitting;
        while (fitting > 0 && Closes(line[ends[fitting]]))
            --fitting;
        return ends.empty() ? line.size() : ends[fitting];
    }

private:
    const QFontMetrics& metrics_;
    int width_;
};

// The pieces of a line of the text, each ending where the line may break.
QStringList Pieces(const QString& line)
{
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype at = 1; at < line.size(); ++at) {
        if (!MayBreakBetween(line[at - 1], line[at]))
            continue;
        pieces.append(line.mid(start, at - start));
        start = at;
    }
    pieces.append(line.mid(start));
    return pieces;
}

void WrapLine(const QString& text_line, const TLineFitter& fitter, QStringList& lines)
{
    QString line;
    for (const QString& piece : Pieces(text_line)) {
        if (fitter.Fits(line + piece)) {
            line += piece;
            continue;
        }
        if (!Ended(line).isEmpty()) {
            lines.append(Ended(line));
            line.clear();
        }
        line += piece;
        while (!fitter.Fits(line)) {
            const qsizetype cut = fitter.CutOf(line);
            lines.append(line.left(cut));
            line = line.mid(cut);
        }
    }
    lines.append(line);
}

} // namespace

int MessageLineWidth(const QString& line, const QFontMetrics& metrics)
{
    // QLabel's own measure of a text it does not wrap: the natural width of
    // its layout rounded up, as the layout's bounds are.
    constexpr int unbounded = 1 << 20;
    return metrics.boundingRect(QRect(0, 0, unbounded, unbounded), Qt::AlignLeft, line).width();
}

QString WrapMessageText(const QString& text, const QFontMetrics& metrics, int width)
{
    const TLineFitter fitter(metrics, width);
    QStringList lines;
    for (const QString& text_line : text.split(u'\n'))
        WrapLine(text_line, fitter, lines);
    return lines.join(u'\n');
}
