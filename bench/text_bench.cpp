// What texts cost to draw, beside lines: generated drawings of 10^4 and
// 10^5 short texts (bench/support/TextDrawing.h) and the line drawings of
// the same counts (bench/support/RenderDrawing.h) on the same A1 sheet,
// drawn to a 1920 x 1080 image canvas, the whole sheet in a fitted view and
// its centre ten times closer. "ratio" is a text drawing's time over the
// time of the line drawing of the same count in the same view: fonts come
// from the cache by their logical fields and glyphs by character and size,
// so a text should cost about what a line costs.
//
// Drawing the texts edged (the outlined form) is measured too, on the
// fitted view, and the drawing without pixels (below).
//
// The time reported is a text drawing's; the lines (and for edged texts the
// plain ones) are drawn in the same iterations, in turn with it, so that
// the ratios compare drawings that met the same load. "ratio" divides
// wall-clock times, which a quiet machine gives; on a busy one the other
// processes' share of the processor lands in them at random, and
// "cpu_ratio", the same division of the drawing thread's processor time,
// is the figure to read. "plain_ratio" is an edged drawing's time over the
// plain one's. The CPU column counts all the drawings of an iteration.

#include "bench/support/BenchScreen.h"
#include "bench/support/RenderDrawing.h"
#include "bench/support/TextDrawing.h"
#include "document/ZhdData.h"
#include "platform/Canvas.h"
#include "platform/ImageCanvas.h"
#include "render/InfoReg.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <span>
#include <string_view>

namespace {

using Clock = std::chrono::steady_clock;

// The processor time of the calling thread, in seconds.
double ThreadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Wall-clock and processor seconds of one drawing.
struct TDrawingTime {
    double wall = 0;
    double cpu = 0;
};

enum class TContent { Texts, Lines };
enum class TViewKind { Fitted, Close };

TZhdData& Drawing(TContent content, int count)
{
    UseBenchScreen();
    static std::map<std::pair<TContent, int>, std::unique_ptr<TZhdData>> drawings;
    auto& drawing = drawings[{ content, count }];
    if (!drawing)
        drawing = content == TContent::Texts ? GenerateTextDrawing(count) : GenerateRenderDrawing(count);
    return *drawing;
}

// Ten times the fitted scale shows a hundredth of the sheet.
constexpr double close_zoom = 10.0;

void SetView(TZhdData& document, TViewKind kind, bool edged)
{
    FitSheet(document, kind == TViewKind::Close ? close_zoom : 1.0);
    document.GetInfoRegPtr().EdgeMoji = edged ? 1 : 0;
}

// One drawing, timed.
TDrawingTime TimeDrawing(TZhdData& document, TCanvas& canvas)
{
    const Clock::time_point start = Clock::now();
    const double start_cpu = ThreadSeconds();
    benchmark::DoNotOptimize(DrawDocument(document, canvas));
    return { std::chrono::duration<double>(Clock::now() - start).count(), ThreadSeconds() - start_cpu };
}

struct TTimeSum {
    double wall = 0;
    double cpu = 0;
    void Add(const TDrawingTime& time)
    {
        wall += time.wall;
        cpu += time.cpu;
    }
};

// Each iteration draws the texts (the time reported), then the lines of the
// same count in the same view, and for edged texts the same texts plain:
// the drawings compared meet the same load, whatever the machine does.
void DrawTexts(benchmark::State& state, TViewKind view, bool edged)
{
    const int count = static_cast<int>(state.range(0));
    TZhdData& lines = Drawing(TContent::Lines, count);
    SetView(lines, view, false);
    TZhdData& texts = Drawing(TContent::Texts, count);
    SetView(texts, view, edged);
    int& edge = texts.GetInfoRegPtr().EdgeMoji;
    const int edge_mode = edge;
    TImageCanvas canvas(BenchScreenWidth, BenchScreenHeight);
    // Warm the caches.
    DrawDocument(texts, canvas);
    DrawDocument(lines, canvas);
    TTimeSum text_time, line_time, plain_time;
    for (auto _ : state) {
        edge = edge_mode;
        const TDrawingTime drawing = TimeDrawing(texts, canvas);
        text_time.Add(drawing);
        state.SetIterationTime(drawing.wall);
        line_time.Add(TimeDrawing(lines, canvas));
        if (edged) {
            edge = 0;
            plain_time.Add(TimeDrawing(texts, canvas));
        }
    }
    edge = edge_mode;
    if (state.iterations() == 0)
        return;
    state.counters["ratio"] = text_time.wall / line_time.wall;
    state.counters["cpu_ratio"] = text_time.cpu / line_time.cpu;
    state.counters["lines_ms"] = line_time.wall / static_cast<double>(state.iterations()) * 1e3;
    if (edged) {
        state.counters["plain_ratio"] = text_time.wall / plain_time.wall;
        state.counters["plain_cpu_ratio"] = text_time.cpu / plain_time.cpu;
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_TextsFitted(benchmark::State& state)
{
    DrawTexts(state, TViewKind::Fitted, false);
}
BENCHMARK(BM_TextsFitted)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TextsClose(benchmark::State& state)
{
    DrawTexts(state, TViewKind::Close, false);
}
BENCHMARK(BM_TextsClose)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EdgedTextsFitted(benchmark::State& state)
{
    DrawTexts(state, TViewKind::Fitted, true);
}
BENCHMARK(BM_EdgedTextsFitted)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same drawing onto a canvas that paints nothing: what the layout and
// the font choice cost without the pixels, and how many fonts, text
// outputs and frame lines a drawing makes.
class TCountingCanvas final : public TCanvas {
public:
    int Width() const override { return BenchScreenWidth; }
    int Height() const override { return BenchScreenHeight; }
    TColor GetPixel(int, int) const override { return TColor(0); }
    void PlaySetPen(const TPen&) override {}
    void PlaySetBrush(const TBrush&) override {}
    void PlayMoveTo(TPointI) override {}
    void PlayLineTo(TPointI) override { ++lines; }
    void PlayPolyline(std::span<const TPointI>) override { ++lines; }
    void PlayPolygon(std::span<const TPointI>) override {}
    void PlayEllipse(const TRectI&) override {}
    void PlayFillRect(const TRectI&) override {}
    void PlaySetPixel(TPointI, TColor) override {}
    void PlaySetFont(const TFont&) override { ++fonts; }
    void PlayTextOut(TPointI, std::string_view) override { ++texts; }
    void PlayStretchDraw(const TRectI&, const TBitmap&, TColor) override {}

    double lines = 0;
    double fonts = 0;
    double texts = 0;
};

void BM_TextsWithoutPixels(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TZhdData& document = Drawing(TContent::Texts, count);
    SetView(document, TViewKind::Fitted, false);
    TCountingCanvas canvas;
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawDocument(document, canvas));
    if (state.iterations() == 0)
        return;
    const double drawings = static_cast<double>(state.iterations());
    state.counters["fonts"] = canvas.fonts / drawings;
    state.counters["text_outs"] = canvas.texts / drawings;
    state.counters["lines"] = canvas.lines / drawings;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TextsWithoutPixels)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
