// What the winding fill of a WMF's text outlines costs (print/WindingFill.h):
// every measured run is a fresh process (this program started again with
// --fill-run) that makes its input, runs, and prints its resident high-water
// mark less its resident size before the run, and the run's seconds.
//
// - a condensed line of Mincho kanji (each character from the next code of
//   the first level), 40,000 pixels high and 100 wide, written at the middle
//   of its height as a WMF of 32,767 x 32,767 pixels: the text drawn as its
//   outlines (the font engine, the cut to the picture, the fill, the
//   polygons and the file) - 5, 50 and 500 characters; the picture cuts the
//   line after 164 of them ("file_mb" is the file's size). The line of 500
//   has to be written within 1 s and 200 MB. The same line 50 pixels wide
//   beside it;
// - letters "O" of the same face, 40,000 pixels high and 4 wide, turned
//   1 degree, written as a WMF 4 pixels wide for each letter and 4,000
//   high, at the middle of their height: 10, 100 and 1,000 letters;
// - the fill alone of one polygon through points on a circle, in an order
//   that makes its edges long chords crossing one another: 16, 160 and
//   1,600 chords;
// - the fill alone of one polygon whose edges but two lie on one vertical
//   line, each from one generated height to another, so that they overlap:
//   640, 6,400 and 64,000 edges.
//
// "points" is the number of the pieces' points (for the text, of the
// file's), what the fill writes.

#include "bench/support/FreshProcess.h"
#include "bench/support/RunBenchmarks.h"
#include "platform/ShiftJis.h"
#include "platform/Tick.h"
#include "print/MetafileCanvas.h"
#include "print/MetafileSink.h"
#include "print/WindingFill.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view run_flag = "--fill-run";
constexpr int text_height = 40000;
// Each run starts a process, which costs more than the smaller fills: a
// fixed number of runs, not as many as fill the benchmark's least time.
constexpr int runs = 5;

// What a run does in its process.
constexpr const char* kanji_run = "kanji";
constexpr const char* narrower_kanji_run = "kanji50";
constexpr const char* letter_o_run = "o";
constexpr const char* chords_run = "chords";
constexpr const char* vertical_run = "vertical";

// `count` kanji of the first level, from its first code on.
std::string Kanji(int count)
{
    std::string text;
    unsigned int lead = 0x88;
    unsigned int trail = 0x9F;
    for (int i = 0; i < count; ++i) {
        text += static_cast<char>(lead);
        text += static_cast<char>(trail);
        trail = trail == 0x7E ? 0x80 : trail + 1;
        if (trail > 0xFC) {
            trail = 0x40;
            lead = lead == 0x97 ? 0x89 : lead + 1;
        }
    }
    return text;
}

// What a run's process reports, one line of numbers in this order.
struct TRunFigures {
    double peak_mb = 0;
    double seconds = 0;
    std::size_t points = 0;
    std::size_t bytes = 0;
};

// The text written as a WMF of width x height pixels, the middle of its
// cell's height (turned with it) on the picture's left side half way down.
TRunFigures WriteText(const std::string& text, int font_width, int escapement, int width, int height)
{
    const double angle = escapement / 10.0 * std::numbers::pi / 180;
    const TPointI origin { static_cast<int>(std::lround(-std::sin(angle) * text_height / 2)),
        static_cast<int>(std::lround(height / 2 - std::cos(angle) * text_height / 2)) };
    TFont font;
    font.face = sj(u8"ＭＳ 明朝");
    font.height = text_height;
    font.width = font_width;
    font.escapement = escapement;
    const auto start = Clock::now();
    TMetafileBytes file_bytes;
    TMetafileCanvas canvas(TMetafileKind::Wmf, width, height, file_bytes);
    canvas.SetFont(font);
    canvas.TextOut(origin.x, origin.y, text);
    canvas.Finish();
    const std::vector<std::uint8_t>& file = file_bytes.Bytes();
    TRunFigures figures;
    figures.seconds = SecondsSince(start);
    figures.bytes = file.size();
    // A WMF point is two 16-bit numbers; the records around them are few.
    figures.points = file.size() / 4;
    return figures;
}

TRunFigures Filled(const std::vector<std::vector<TPointD>>& polygons)
{
    const auto start = Clock::now();
    const std::vector<TFillPiece> pieces = WindingFillPieces(polygons, 16383);
    TRunFigures figures;
    figures.seconds = SecondsSince(start);
    for (const TFillPiece& piece : pieces)
        figures.points += piece.size();
    figures.bytes = figures.points * sizeof(TPointD);
    return figures;
}

// A polygon of `count` edges whose corners lie on a circle, each a golden
// angle (about 137.5 degrees) round from the one before, so that every edge
// is a long chord crossing many others.
std::vector<std::vector<TPointD>> CrossingChords(int count)
{
    std::vector<TPointD> polygon;
    const double step = 2 * std::numbers::pi * (2 - std::numbers::phi);
    for (int i = 0; i < count; ++i)
        polygon.push_back({ 16000 + 15000 * std::cos(step * i), 16000 + 15000 * std::sin(step * i) });
    return { polygon };
}

// A polygon of `count` edges: count - 1 on the line x = 1000, each between
// two generated heights, then out to a corner to the right and back.
std::vector<std::vector<TPointD>> EdgesOnOneVerticalLine(int count)
{
    std::vector<TPointD> polygon;
    std::uint32_t state = 54321;
    for (int i = 0; i < count - 1; ++i) {
        state = state * 1664525u + 1013904223u;
        polygon.push_back({ 1000, (state >> 8) / 16777216.0 * 30000 });
    }
    polygon.push_back({ 20000, 15000 });
    return { polygon };
}

// The process of one run: prints its figures.
int RunMeasuredProcess(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const std::string_view run = argv[2];
    const int size = std::atoi(argv[3]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    std::vector<std::vector<TPointD>> polygons;
    if (run == chords_run)
        polygons = CrossingChords(size);
    else if (run == vertical_run)
        polygons = EdgesOnOneVerticalLine(size);
    const std::string letters = run == letter_o_run ? std::string(static_cast<std::size_t>(size), 'O') : Kanji(size);
    bench::ResetResidentPeak();
    const double before = bench::ProcessStatusMegabytes("VmRSS:");
    TRunFigures figures;
    if (run == kanji_run)
        figures = WriteText(letters, 100, 0, 32767, 32767);
    else if (run == narrower_kanji_run)
        figures = WriteText(letters, 50, 0, 32767, 32767);
    else if (run == letter_o_run)
        figures = WriteText(letters, 4, 10, 4 * size, 4000);
    else if (!polygons.empty())
        figures = Filled(polygons);
    else
        return 3;
    figures.peak_mb = bench::ProcessStatusMegabytes("VmHWM:") - before;
    std::printf("%.1f %.6f %zu %zu\n", figures.peak_mb, figures.seconds, figures.points, figures.bytes);
    return 0;
}

std::optional<TRunFigures> RunFreshProcess(const char* run, int size)
{
    const std::optional<std::string> text =
        bench::RunThisProgram({ std::string(run_flag), run, std::to_string(size) });
    if (!text)
        return std::nullopt;
    TRunFigures figures;
    std::istringstream fields(*text);
    if (!(fields >> figures.peak_mb >> figures.seconds >> figures.points >> figures.bytes))
        return std::nullopt;
    return figures;
}

void MeasureRuns(benchmark::State& state, const char* run)
{
    TRunFigures last;
    double peak_mb = 0;
    for (auto _ : state) {
        const std::optional<TRunFigures> figures = RunFreshProcess(run, static_cast<int>(state.range(0)));
        if (!figures) {
            state.SkipWithError("a measured process failed");
            return;
        }
        state.SetIterationTime(figures->seconds);
        peak_mb = std::max(peak_mb, figures->peak_mb);
        last = *figures;
    }
    state.counters["peak_mb"] = peak_mb;
    state.counters["points"] = static_cast<double>(last.points);
    state.counters["file_mb"] = static_cast<double>(last.bytes) / (1 << 20);
}

// A fixed number of runs, each timed by its process.
void FreshRuns(benchmark::internal::Benchmark* family)
{
    family->Iterations(runs)->Unit(benchmark::kMillisecond)->UseManualTime();
}

void BM_KanjiLineAsWmf(benchmark::State& state)
{
    MeasureRuns(state, kanji_run);
}
BENCHMARK(BM_KanjiLineAsWmf)->Arg(5)->Arg(50)->Arg(500)->Apply(FreshRuns);

void BM_NarrowerKanjiLineAsWmf(benchmark::State& state)
{
    MeasureRuns(state, narrower_kanji_run);
}
BENCHMARK(BM_NarrowerKanjiLineAsWmf)->Arg(500)->Apply(FreshRuns);

void BM_TurnedLettersOAsWmf(benchmark::State& state)
{
    MeasureRuns(state, letter_o_run);
}
BENCHMARK(BM_TurnedLettersOAsWmf)->Arg(10)->Arg(100)->Arg(1000)->Apply(FreshRuns);

void BM_FillOfCrossingChords(benchmark::State& state)
{
    MeasureRuns(state, chords_run);
}
BENCHMARK(BM_FillOfCrossingChords)->Arg(16)->Arg(160)->Arg(1600)->Apply(FreshRuns);

void BM_FillOfEdgesOnOneVerticalLine(benchmark::State& state)
{
    MeasureRuns(state, vertical_run);
}
BENCHMARK(BM_FillOfEdgesOnOneVerticalLine)->Arg(640)->Arg(6400)->Arg(64000)->Apply(FreshRuns);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && argv[1] == run_flag)
        return RunMeasuredProcess(argc, argv);
    return bench::RunBenchmarks(argc, argv);
}
