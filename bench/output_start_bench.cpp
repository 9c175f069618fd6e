// The first moment of an image output, in the real main window: from the
// job button's click (TForm1::OutputImage) to the save dialog, on the
// generated mix of a real drawing (bench/support/RenderDrawing.h) of 2 x
// 10^4, 2 x 10^5 and 10^6 elements, saved and opened as a user opens it.
//
// - BM_OutputUntilTheSaveDialog: the progress dialog shows, paints itself,
//   copies the drawing into the job's working copy and the job asks for the
//   file (the save dialog, answered with Cancel at once). A timer of no
//   interval notes every run of the events; the longest time between two
//   runs is given for each step: "gap_show_ms" from the click to the
//   dialog's first paint, "gap_copy_ms" from then to the job's start (the
//   copy made), "gap_ask_ms" from then to the save dialog; the target is
//   250 ms. "gap_end_ms" is the longest from the save dialog to the job's
//   end, the working copy let go. "first_paint_ms" and "save_dialog_ms"
//   say when each came after the click. Each figure is the worst of the
//   iterations; "save_dialog_median_ms" is the median.
//   With Qt's own save dialog (the second argument 1), shown over the
//   progress dialog as the program shows it and cancelled once it has the
//   keys: "keys_ms" from the job's asking for the file to the save dialog
//   with the keys, and "gap_build_ms" the longest time between two runs of
//   the events meanwhile, which is how long a stop given as the save
//   dialog is built waits before it is taken.
// - BM_CopyDrawing: the working copy's copy alone, at 10^4, 10^5 and 10^6
//   elements, in one go and with the pulse the dialog runs the events
//   with.
//
// The window is on the offscreen platform unless QT_QPA_PLATFORM names
// another: under an X server ("xcb") the first paint is the one the window
// system asked for once it mapped the dialog.

#include "bench/support/BenchFolder.h"
#include "bench/support/MainWindowBench.h"
#include "bench/support/Median.h"
#include "bench/support/RenderDrawing.h"
#include "document/ZhdData.h"
#include "platform/JobPulse.h"
#include "platform/MessagePump.h"
#include "platform/ui/DialogService.h"
#include "print/ImageOutputSettings.h"
#include "ui/print/ImageOutputJob.h"
#include "ui/print/PrintAbort.h"
#include "ui/print/Printing.h"
#include "ui/window/MainForm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using bench::Clock;

// A frame of a few pixels: the job is cancelled at its save dialog.
TImageOutputSettings SmallFrame()
{
    TImageOutputSettings settings;
    settings.Extension = "bmp";
    settings.BitCount = 24;
    settings.WidthMm = 100;
    settings.HeightMm = 100;
    settings.Dpi = 25;
    settings.PixelWidth = 98;
    settings.PixelHeight = 98;
    return settings;
}

// The save dialog notes when it was asked for and is cancelled at once,
// or, `qt_dialog`, is Qt's own, cancelled by the benchmark; messages are
// answered with OK.
class TNotingDialogs : public TDialogService {
public:
    explicit TNotingDialogs(bool qt_dialog) : qt_dialog_(qt_dialog) {}
    std::optional<Clock::time_point> asked;

    QMessageBox::StandardButton Message(QWidget*, QMessageBox::Icon, const QString&, const QString&,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        return QMessageBox::Ok;
    }

protected:
    QString SaveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                         TDialogOver over) override
    {
        if (!asked)
            asked = Clock::now();
        return qt_dialog_ ? TDialogService::SaveFileName(parent, caption, folder, filter, over) : QString();
    }

private:
    bool qt_dialog_;
};

// The dialog's first paint.
class TFirstPaint : public QObject {
public:
    explicit TFirstPaint(QWidget& widget) : widget_(widget) { widget.installEventFilter(this); }
    ~TFirstPaint() override { widget_.removeEventFilter(this); }
    std::optional<Clock::time_point> at;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !at)
            at = Clock::now();
        return false;
    }

private:
    QWidget& widget_;
};

// The longest time within [from, to] between two runs of the events (or an
// end of the span), in milliseconds; nothing for an empty span.
std::optional<double> LongestGap(const std::vector<Clock::time_point>& runs, Clock::time_point from,
                                 Clock::time_point to)
{
    if (to < from)
        return std::nullopt;
    Clock::time_point last = from;
    double longest = 0;
    const auto note = [&](Clock::time_point at) {
        longest = std::max(longest, std::chrono::duration<double, std::milli>(at - last).count());
        last = at;
    };
    for (const Clock::time_point run : runs) {
        if (run > from && run < to)
            note(run);
    }
    note(to);
    return longest;
}

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void BM_OutputUntilTheSaveDialog(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool qt_dialog = state.range(1) != 0;
    std::unique_ptr<TForm1> form = bench::OpenForm(state, bench::DrawingFile("mix", count, GenerateRenderMixDrawing));
    if (!form)
        return;
    TImageOutputJob::TLinks output_links = form->ImageOutput().Links();
    output_links.Settings = [] { return SmallFrame(); };
    form->ImageOutput().ReplaceLinksForTest(output_links);
    std::optional<Clock::time_point> job_began;
    TPrintAbortLinks job_links = form->Printing().JobLinks();
    job_links.Output = [&job_began, output = job_links.Output](TZhdData& copy) {
        job_began = Clock::now();
        return output(copy);
    };
    form->Printing().ReplaceJobLinksForTest(job_links);
    auto dialogs = std::make_unique<TNotingDialogs>(qt_dialog);
    TNotingDialogs& noting = *dialogs;
    SetDialogService(std::move(dialogs));

    std::vector<Clock::time_point> runs;
    std::optional<Clock::time_point> keys;
    QTimer every_run;
    every_run.setInterval(0);
    QObject::connect(&every_run, &QTimer::timeout, [&runs, &keys] {
        runs.push_back(Clock::now());
        if (auto* save_dialog = qobject_cast<QFileDialog*>(QApplication::activeWindow())) {
            keys = runs.back();
            save_dialog->reject();
        }
    });
    std::map<const char*, double> worst;
    std::vector<double> to_save_dialog;
    const auto keep_worst = [&worst](const char* name, std::optional<double> value) {
        if (value)
            worst[name] = std::max(worst[name], *value);
    };
    for (auto _ : state) {
        runs.clear();
        runs.reserve(1 << 16);
        job_began.reset();
        noting.asked.reset();
        keys.reset();
        const TFirstPaint paint(form->PrintAbortDialog());
        every_run.start();
        const Clock::time_point click = Clock::now();
        form->OutputImage();
        const Clock::time_point returned = Clock::now();
        every_run.stop();
        if (!paint.at || !job_began || !noting.asked || (qt_dialog && !keys)) {
            state.SkipWithError("the job did not reach its save dialog");
            break;
        }
        const Clock::time_point asked = *noting.asked;
        if (keys) {
            keep_worst("keys_ms", Milliseconds(asked, *keys));
            keep_worst("gap_build_ms", LongestGap(runs, asked, *keys));
        }
        keep_worst("first_paint_ms", Milliseconds(click, *paint.at));
        keep_worst("save_dialog_ms", Milliseconds(click, asked));
        to_save_dialog.push_back(Milliseconds(click, asked));
        keep_worst("gap_show_ms", LongestGap(runs, click, std::min(*paint.at, asked)));
        keep_worst("gap_copy_ms", LongestGap(runs, *paint.at, *job_began));
        keep_worst("gap_ask_ms", LongestGap(runs, std::max(*paint.at, *job_began), asked));
        keep_worst("gap_all_ms", LongestGap(runs, click, asked));
        keep_worst("gap_end_ms", LongestGap(runs, asked, returned));
        bench::Settle(*form);
    }
    for (const auto& [name, value] : worst)
        state.counters[name] = value;
    state.counters["save_dialog_median_ms"] = bench::Median(to_save_dialog);
    SetDialogService(nullptr);
}
BENCHMARK(BM_OutputUntilTheSaveDialog)
    ->ArgsProduct({ { 20000, 200000, 1000000 }, { 0, 1 } })
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The working copy's copy of the drawing, as the progress dialog makes it,
// in one go and with the pulse it runs the events with (the events of an
// idle window: the cost of looking and of Qt's run).
void BM_CopyDrawing(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool pulsed = state.range(1) != 0;
    const std::unique_ptr<TZhdData> drawing = GenerateRenderMixDrawing(count);
    TZhdData copy;
    int pulses = 0;
    const TScopedMessagePump pump([&pulses] {
        ++pulses;
        QCoreApplication::processEvents();
    });
    for (auto _ : state) {
        copy.AssignAll(*drawing);
        copy.GetElemListPtr().Clear();
        copy.GetElemListPtr().Copy(drawing->GetElemListPtr(), *drawing, 2, 1, copy.NewElementArena(),
                                   pulsed ? TJobPulse([] {
                                       ProcessPendingMessages();
                                       return false;
                                   })
                                          : TJobPulse());
        state.PauseTiming();
        copy.ReleaseDrawing();
        state.ResumeTiming();
    }
    state.counters["pulses"] = static_cast<double>(pulses) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CopyDrawing)
    ->ArgsProduct({ { 10000, 100000, 1000000 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunMainWindowBenchmarks(argc, argv);
}
