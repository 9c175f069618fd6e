// What adding drawings to the continuous-print list costs over reading them:
//
// - BM_AddToList: 100 distinct drawings of the realistic mix
//   (bench/support/RenderDrawing.h; `count`, `count` + 1, ... elements)
//   added through the list's "追加" in one choice of the open dialog (a
//   dialog service that answers with their names), in the main window on the
//   offscreen platform at the bench screen's size. The time includes the
//   rows and the first entry drawn on the view, as the list shows it
//   ("drawn_per_add" counts that redraw, an add without it an error;
//   "show_ms" is one such showing alone). "ratio_to_loading" is that time over loading the same 100 files
//   into new documents (at most 1.1 at 10^4 elements: the list adds little
//   to reading the files).

#include "bench/support/MainWindowBench.h"
#include "bench/support/Median.h"
#include "bench/support/RenderDrawing.h"
#include "document/ZhdData.h"
#include "platform/ShiftJis.h"
#include "platform/Tick.h"
#include "platform/ui/DialogService.h"
#include "ui/print/ContinuousPrintList.h"
#include "ui/window/MainForm.h"
#include "ui/window/ViewRedraw.h"

#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::Clock;
using bench::Median;

constexpr int drawings_added = 100;

// The open dialog chooses the same files every time.
class TChosenDrawings : public TDialogService {
public:
    explicit TChosenDrawings(QStringList names)
        : names_(std::move(names))
    {
    }
    QStringList OpenFileNames(QWidget*, const QString&, const QString&, const QString&) override { return names_; }

private:
    QStringList names_;
};

// The drawings, saved once; empty when one could not be saved.
std::vector<std::string> DrawingFiles(int count)
{
    std::vector<std::string> files;
    for (int i = 0; i < drawings_added; ++i) {
        std::string file = bench::DrawingFile("listed", count + i, GenerateRenderMixDrawing);
        if (file.empty())
            return {};
        files.push_back(std::move(file));
    }
    return files;
}

// Reading the files into documents, as many as the list holds; the
// documents go after the time is taken.
double LoadingTime(const std::vector<std::string>& files)
{
    std::vector<std::unique_ptr<TZhdData>> documents;
    documents.reserve(files.size());
    const Clock::time_point start = Clock::now();
    for (const std::string& file : files) {
        auto document = std::make_unique<TZhdData>();
        benchmark::DoNotOptimize(document->LoadFromFile(SjisPath(file)));
        documents.push_back(std::move(document));
    }
    return SecondsSince(start);
}

void BM_AddToList(benchmark::State& state)
{
    const std::vector<std::string> files = DrawingFiles(static_cast<int>(state.range(0)));
    if (files.empty()) {
        state.SkipWithError("the generated drawings were not saved");
        return;
    }
    QStringList names;
    for (const std::string& file : files)
        names << QString::fromStdString(file);
    bench::ForgetSettings();
    auto form = std::make_unique<TForm1>();
    form->show();
    bench::Settle(*form);
    if (!bench::SizePaintBoxToBenchScreen(state, *form))
        return;
    form->Timer1->stop();
    SetDialogService(std::make_unique<TChosenDrawings>(names));
    TContinuousPrintList& list = form->ContinuousPrintList();
    // The first rounds grow the heap and fill the caches; they are not
    // timed.
    for (int round = 0; round < 2; ++round) {
        form->btnContPrtAddClick();
        list.Clear();
        (void)LoadingTime(files);
    }
    std::this_thread::sleep_for(bench::redraw_gap);
    std::vector<double> adds, loads, shows;
    int drawn = 0;
    for (auto _ : state) {
        const std::uint32_t last_redraw = form->View().LastRedrawTick();
        const Clock::time_point start = Clock::now();
        form->btnContPrtAddClick();
        adds.push_back(SecondsSince(start));
        state.PauseTiming();
        if (list.Count() != drawings_added) {
            state.SkipWithError("the list did not take every drawing");
            break;
        }
        if (form->View().LastRedrawTick() == last_redraw) {
            state.SkipWithError("the add did not draw the list's first entry");
            break;
        }
        ++drawn;
        std::this_thread::sleep_for(bench::redraw_gap);
        const Clock::time_point show_start = Clock::now();
        form->ListView1Click();
        shows.push_back(SecondsSince(show_start));
        list.Clear();
        loads.push_back(LoadingTime(files));
        // The next add draws at once, past the redraw gate.
        std::this_thread::sleep_for(bench::redraw_gap);
        state.ResumeTiming();
    }
    SetDialogService(nullptr);
    state.counters["drawn_per_add"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
    state.counters["add_ms"] = Median(adds) * 1e3;
    state.counters["loading_ms"] = Median(loads) * 1e3;
    state.counters["show_ms"] = Median(shows) * 1e3;
    state.counters["ratio_to_loading"] = Median(loads) > 0 ? Median(adds) / Median(loads) : 0;
}
BENCHMARK(BM_AddToList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunMainWindowBenchmarks(argc, argv);
}
