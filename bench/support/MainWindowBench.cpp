/*
 * Supports benchmarks that drive the real main window under Qt. It sets up an offscreen screen the
 * size of the bench screen and keeps settings and state inside the benchmark's folder, all before
 * QApplication exists. Windows are opened on a drawing file or on a copy of a document, sized so
 * their paint box matches the bench screen, and settled. Settling means running the event loop
 * until no redraw tick has changed for 50 ms, with every wait capped at 60 s.
 */
#include "bench/support/MainWindowBench.h"

#include "bench/support/BenchScreen.h"
#include "bench/support/RunBenchmarks.h"
#include "document/ZhdData.h"
#include "platform/ui/IniFile.h"
#include "render/InfoReg.h"
#include "ui/window/DrawingOpener.h"
#include "ui/window/MainForm.h"
#include "ui/window/PaintBox.h"
#include "ui/window/ViewRedraw.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace bench {

namespace {

// The longest any one wait may take before the benchmark gives up.
constexpr auto wait_limit = 60s;
// No redraw for this long: nothing is pending any more (a postponed redraw
// comes within 10 ms).
constexpr auto quiet_time = 50ms;

// Asks the offscreen platform for one screen, the bench screen, unless
// another platform, or the offscreen one with options of its own, is asked
// for; false when the screen's description could not be written.
bool UseOffscreenBenchScreen()
{
    const char* asked = getenv("QT_QPA_PLATFORM");
    // Another platform was asked for, so it is left alone and counts as success.
    if (asked != nullptr && std::string_view(asked) != "offscreen")
        return true;
    const QJsonObject screen {
        { "name", "bench" },
        { "x", 0 },
        { "y", 0 },
        { "width", BenchScreenWidth },
        { "height", BenchScreenHeight },
        { "logicalDpi", BenchScreenDpi },
        { "logicalBaseDpi", BenchScreenDpi },
        { "dpr", 1 },
    };
    const std::filesystem::path description = BenchFolder() / "offscreen-screen.json";
    std::ofstream file(description, std::ios::binary);
    file << QJsonDocument(QJsonObject { { "screens", QJsonArray { screen } } }).toJson().toStdString();
    if (!file.flush())
        return false;
    // Must happen before the QApplication is built, which is why RunMainWindowBenchmarks calls
    // this first.
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + description.string()).c_str(), 1);
    return true;
}

} // namespace

TPaintCounter::TPaintCounter(QWidget* widget)
{
    widget->installEventFilter(this);
}

bool TPaintCounter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        ++count_;
    // Returning false lets the paint event go on to the widget, so counting does not change what
    // is drawn.
    return false;
}

void ForgetSettings()
{
    std::error_code ignored;
    std::filesystem::remove_all(ConfigFolder(), ignored);
}

bool DrawingDrawn(TForm1& form)
{
    TZhdData* document = form.Document();
    // With no document, or no drawing opened from a file, nothing counts as drawn.
    if (!document || form.Opener().CurrentDrawingPath().empty())
        return false;
    const TInfoREG& info = document->GetInfoRegPtr();
    return info.DrawingFlag == 0 && info.ElementTotal > 0;
}

bool ProcessEventsUntil(const std::function<bool()>& done)
{
    const auto deadline = Clock::now() + wait_limit;
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // processEvents does not carry out deferred deletions, so objects scheduled with
        // deleteLater are deleted here while waiting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

bool Settle(TForm1& form)
{
    std::uint32_t last = form.View().LastRedrawTick();
    auto quiet_since = Clock::now();
    return ProcessEventsUntil([&] {
        // Every change of the redraw tick restarts the quiet period. Ticks at 0 and 30 ms with
        // nothing after finish just past 80 ms.
        if (form.View().LastRedrawTick() != last) {
            last = form.View().LastRedrawTick();
            quiet_since = Clock::now();
        }
        return Clock::now() - quiet_since > quiet_time;
    });
}

std::unique_ptr<TForm1> OpenForm(benchmark::State& state, const std::string& file)
{
    if (file.empty()) {
        state.SkipWithError("the generated drawing was not saved");
        return nullptr;
    }
    ForgetSettings();
    auto form = std::make_unique<TForm1>(std::vector<std::string> { file });
    form->show();
    // Waits until the drawing is drawn and the view is set up, and only then for the redraws to
    // stop.
    if (!ProcessEventsUntil([&] { return DrawingDrawn(*form) && form->View().Initialised(); }) || !Settle(*form)) {
        state.SkipWithError("the drawing was not shown");
        return nullptr;
    }
    return form;
}

std::unique_ptr<TForm1> OpenFormAtBenchScreen(benchmark::State& state, const std::string& file)
{
    std::unique_ptr<TForm1> form = OpenForm(state, file);
    if (!form || !SizePaintBoxToBenchScreen(state, *form))
        return nullptr;
    if (!Settle(*form)) {
        state.SkipWithError("the window did not settle");
        return nullptr;
    }
    return form;
}

std::unique_ptr<TForm1> WindowShowing(benchmark::State& state, const TZhdData& drawing)
{
    auto form = std::make_unique<TForm1>();
    form->show();
    // The empty window is settled first, and its result is ignored; only the settle after the
    // drawing is loaded can fail the benchmark.
    Settle(*form);
    if (!SizePaintBoxToBenchScreen(state, *form))
        return nullptr;
    form->Timer1->stop();
    *form->Document() = drawing;
    // Past the redraw gate, then the drawing's view drawn.
    std::this_thread::sleep_for(redraw_gap);
    form->Initialize();
    if (!Settle(*form)) {
        state.SkipWithError("the drawing was not shown");
        return nullptr;
    }
    return form;
}

bool SizePaintBoxToBenchScreen(benchmark::State& state, TForm1& form)
{
    const QSize bench_screen(BenchScreenWidth, BenchScreenHeight);
    // The bars may wrap with the width, so it takes a few rounds.
    for (int round = 0; round < 4 && form.PaintBox1->size() != bench_screen; ++round) {
        // Grows the window by what the paint box lacks. A 1800 x 1000 paint box in a 1900 x 1100
        // window makes the window 2020 x 1180.
        form.resize(form.size() + bench_screen - form.PaintBox1->size());
        Settle(form);
    }
    if (form.PaintBox1->size() != bench_screen) {
        state.SkipWithError("the paint box could not be sized to the bench screen");
        return false;
    }
    // The paint box can have the right size while its picture is smaller, when the screen is
    // smaller than the bench screen.
    if (form.PaintBox1->PictureSize() != bench_screen) {
        state.SkipWithError("the screen is smaller than the bench screen: the picture would be cut");
        return false;
    }
    return true;
}

int RunMainWindowBenchmarks(int argc, char** argv)
{
    UseBenchScreen();
    if (BenchFolder().empty() || !UseOffscreenBenchScreen()) {
        std::fprintf(stderr, "the benchmark's folder or its screen's description could not be made\n");
        return 1;
    }
    // These are set before QApplication exists, so every window reads and writes its settings and
    // state inside the benchmark's folder.
    setenv("XDG_CONFIG_HOME", (BenchFolder() / "config").c_str(), 1);
    setenv("XDG_STATE_HOME", (BenchFolder() / "state").c_str(), 1);
    QApplication application(argc, argv);
    return RunBenchmarks(argc, argv);
}

} // namespace bench
