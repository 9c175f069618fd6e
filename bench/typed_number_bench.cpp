// Reading what a user typed into a number box, as the boxes do when they
// are left: an angle (the strict check, then the angle's own parse), a
// decimal number and an integer, each at 1x, 10x and 100x the length of a
// usual text: a usual one (1x), and the same with its numbers' digits and
// the blanks between them repeated. Each is read whole or refused whole,
// so the refused text, with a letter left over at its end, costs its whole
// length too.
#include "platform/ui/NumberFormat.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <string>

namespace {

// A usual typed angle, full-width digits among ASCII ones, with each run
// of digits `scale` times as long (leading zeros, which keep the value).
QString AngleText(int scale, bool left_over)
{
    const QString zeros(scale - 1, QLatin1Char('0'));
    const QString blanks(scale, QLatin1Char(' '));
    QString text = blanks + QStringLiteral("-") + zeros + QStringLiteral("１２") + blanks + QStringLiteral("-") + zeros
        + QStringLiteral("30") + blanks + QStringLiteral("度") + zeros + QStringLiteral("15.5");
    if (left_over)
        text += QLatin1Char('a');
    return text;
}

QString DecimalText(int scale, bool left_over)
{
    QString text = QStringLiteral(" ") + QString(scale - 1, QLatin1Char('0')) + QStringLiteral("１２３４.5")
        + QString(scale, QLatin1Char('5'));
    if (left_over)
        text += QLatin1Char('a');
    return text;
}

QString IntegerText(int scale, bool left_over)
{
    QString text = QString(scale - 1, QLatin1Char('0')) + QStringLiteral("１２３４５");
    if (left_over)
        text += QLatin1Char('a');
    return text;
}

template <typename TRead>
void ReadEach(benchmark::State& state, QString (*make)(int, bool), TRead read)
{
    const QString text = make(static_cast<int>(state.range(0)), state.range(1) != 0);
    state.SetLabel(state.range(1) != 0 ? "refused" : "read");
    for (auto _ : state)
        benchmark::DoNotOptimize(read(text));
    state.counters["chars"] = static_cast<double>(text.size());
}

void BM_ReadTypedAngle(benchmark::State& state)
{
    ReadEach(state, AngleText, [](const QString& text) { return ReadTypedAngle(text).has_value(); });
}

void BM_ReadTypedNumber(benchmark::State& state)
{
    ReadEach(state, DecimalText, [](const QString& text) { return ReadTypedNumber(text).has_value(); });
}

void BM_ReadTypedInteger(benchmark::State& state)
{
    ReadEach(state, IntegerText, [](const QString& text) { return ReadTypedInteger(text).has_value(); });
}

void Lengths(benchmark::internal::Benchmark* bench)
{
    for (const int scale : { 1, 10, 100 }) {
        for (const int left_over : { 0, 1 })
            bench->Args({ scale, left_over });
    }
}

} // namespace

BENCHMARK(BM_ReadTypedAngle)->Apply(Lengths);
BENCHMARK(BM_ReadTypedNumber)->Apply(Lengths);
BENCHMARK(BM_ReadTypedInteger)->Apply(Lengths);
