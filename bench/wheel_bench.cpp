// A burst of wheel notches on the real main window, as a user spins the
// wheel: ten notches posted to the paint box within 50 ms (one every 5 ms,
// from a thread of their own), on the generated drawings in the mix of a
// real drawing (bench/support/RenderDrawing.h: 10^4 and 10^6 elements), the
// paint box the bench screen's 1920 x 1080, the cursor point off the centre:
//
// - direction 0, in: from the fitted view ten notches towards the user, to
//   a view 32 times closer;
// - direction 1, out: from that view ten notches away, back to the whole
//   sheet.
//
// The window redraws through its real gate on the steady clock, with its
// debug log on as the program has it. Each burst is checked for what the
// user sees:
// - the final picture equals a fresh drawing of the final view
//   ("picture_equal" 1 when every burst's did);
// - at most 3 full redraws ran for the burst ("full_redraws", the most of
//   any burst);
// - the picture was complete (redrawn and painted) within twice the final
//   view's full redraw plus 50 ms after the last notch was posted
//   ("after_last_ms", the worst burst, against "bound_ms", the tightest
//   bound; "within_bound" 1 when every burst kept its own).
// The final view's full redraw ("final_redraw_ms") is the window's own
// redraw of that view, timed after the burst with the gate open. The time
// reported is the wait after the last notch.

#include "bench/support/BenchScreen.h"
#include "bench/support/MainWindowBench.h"
#include "bench/support/RenderDrawing.h"
#include "core/DebugLog.h"
#include "document/ZhdData.h"
#include "platform/ImageCanvas.h"
#include "platform/Tick.h"
#include "render/InfoReg.h"
#include "ui/view/ViewChange.h"
#include "ui/window/MainForm.h"
#include "ui/window/PaintBox.h"
#include "ui/window/ViewRedraw.h"

#include <QCoreApplication>
#include <QImage>
#include <QPointingDevice>
#include <QWheelEvent>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace bench;

constexpr int notches = 10;
constexpr auto notch_spacing = 5ms;
// What the burst may take beyond twice the final view's redraw.
constexpr double allowance_seconds = 0.050;
constexpr int most_full_redraws = 3;
// Where the mouse rests over the drawing while the wheel turns.
constexpr int cursor_x = 1300;
constexpr int cursor_y = 380;

std::string MixFile(int count)
{
    return DrawingFile("mix", count, GenerateRenderMixDrawing);
}

// Where the text has the line, from `from` on; npos when it has not.
std::size_t FindLine(const std::string& text, const std::string& line, std::size_t from = 0)
{
    for (std::size_t at = text.find(line, from); at != std::string::npos; at = text.find(line, at + 1)) {
        const bool starts = at == 0 || text[at - 1] == '\n';
        const bool ends = at + line.size() < text.size() && text[at + line.size()] == '\n';
        if (starts && ends)
            return at;
    }
    return std::string::npos;
}

int CountLines(const std::string& text, const std::string& line)
{
    int count = 0;
    for (std::size_t at = FindLine(text, line); at != std::string::npos; at = FindLine(text, line, at + 1))
        ++count;
    return count;
}

// The burst has been drawn: a full redraw ended after the last notch.
bool BurstDrawn(const std::string& log, const std::string& notch_line)
{
    std::size_t last_notch = std::string::npos;
    int seen = 0;
    for (std::size_t at = FindLine(log, notch_line); at != std::string::npos; at = FindLine(log, notch_line, at + 1)) {
        last_notch = at;
        ++seen;
    }
    return seen == notches && FindLine(log, "CanvasDraw()", last_notch) != std::string::npos;
}

// Posts the notches to the widget from a thread of its own, one every
// notch_spacing, as the window system would deliver them.
class TWheelSpinner {
public:
    TWheelSpinner(QWidget* target, int angle_delta)
        : device_(QPointingDevice::primaryPointingDevice())
        , thread_([this, target, angle_delta] {
            const QPointF at(cursor_x, cursor_y);
            const auto first = Clock::now();
            for (int notch = 0; notch < notches; ++notch) {
                std::this_thread::sleep_until(first + notch * notch_spacing);
                QCoreApplication::postEvent(target, new QWheelEvent(at, at, QPoint(), QPoint(0, angle_delta),
                                                                    Qt::NoButton, Qt::NoModifier,
                                                                    Qt::NoScrollPhase, false,
                                                                    Qt::MouseEventNotSynthesized, device_));
                last_posted_ = Clock::now();
            }
        })
    {
    }
    ~TWheelSpinner()
    {
        if (thread_.joinable())
            thread_.join();
    }
    TWheelSpinner(const TWheelSpinner&) = delete;
    TWheelSpinner& operator=(const TWheelSpinner&) = delete;

    // When the last notch was posted, once all are.
    Clock::time_point LastPosted()
    {
        thread_.join();
        return last_posted_;
    }

private:
    // The events' device, taken here on the application's thread: the
    // first wheel event the program sees may be one of these, and a device
    // Qt made for it on the spinner's thread would belong to no parent.
    const QPointingDevice* device_;
    Clock::time_point last_posted_;
    std::thread thread_;
};

QImage FreshPicture(TZhdData& document, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    TImageCanvas canvas(picture);
    DrawDocument(document, canvas);
    return picture;
}

// The window's full redraw of its present view, with the gate open.
double TimeFullRedraw(TForm1& form)
{
    std::this_thread::sleep_for(redraw_gap);
    const std::uint32_t before = form.View().LastRedrawTick();
    const auto start = Clock::now();
    form.CanvasDraw(*form.Document(), "bench");
    const double seconds = SecondsSince(start);
    return form.View().LastRedrawTick() == before ? -1 : seconds;
}

// The view ten notches towards the user from the present one.
TZhdZoom ViewAfterNotchesIn(const TInfoREG& info)
{
    TInfoREG closer(info);
    for (int notch = 0; notch < notches; ++notch)
        InstallView(closer, ZoomedAbout(closer, TBPoint(cursor_x, cursor_y), ZoomStep));
    return closer.GetView();
}

// What the bursts of one benchmark showed, each against its own bound.
class TBurstFigures {
public:
    void Add(double after_last, double final_redraw, int redraws, bool picture_equal)
    {
        const double bound = 2 * final_redraw + allowance_seconds;
        ++bursts_;
        final_redraw_seconds_ += final_redraw;
        worst_after_last_ = std::max(worst_after_last_, after_last);
        tightest_bound_ = std::min(tightest_bound_, bound);
        most_redraws_ = std::max(most_redraws_, redraws);
        pictures_equal_ = pictures_equal_ && picture_equal;
        within_bound_ = within_bound_ && after_last <= bound;
    }

    void Report(benchmark::State& state) const
    {
        if (bursts_ == 0)
            return;
        state.counters["final_redraw_ms"] = final_redraw_seconds_ * 1e3 / bursts_;
        state.counters["after_last_ms"] = worst_after_last_ * 1e3;
        state.counters["bound_ms"] = tightest_bound_ * 1e3;
        state.counters["within_bound"] = within_bound_ ? 1 : 0;
        state.counters["full_redraws"] = most_redraws_;
        state.counters["picture_equal"] = pictures_equal_ ? 1 : 0;
        if (!pictures_equal_)
            state.SkipWithError("the final picture differs from a fresh drawing of the final view");
        else if (most_redraws_ > most_full_redraws)
            state.SkipWithError("a burst ran more than 3 full redraws");
    }

private:
    int bursts_ = 0;
    double final_redraw_seconds_ = 0;
    double worst_after_last_ = 0;
    double tightest_bound_ = std::numeric_limits<double>::infinity();
    int most_redraws_ = 0;
    bool pictures_equal_ = true;
    bool within_bound_ = true;
};

void BM_WheelBurst(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const bool towards_user = state.range(1) == 0;
    std::unique_ptr<TForm1> form = OpenForm(state, MixFile(count));
    if (!form || !SizePaintBoxToBenchScreen(state, *form))
        return;
    form->State().CursorPoint = QPoint(cursor_x, cursor_y);
    TZhdData& document = *form->Document();
    TInfoREG& info = document.GetInfoRegPtr();
    const TZhdZoom fitted = info.GetView();
    const TZhdZoom start = towards_user ? fitted : ViewAfterNotchesIn(info);
    const int angle_delta = towards_user ? -120 : 120;
    const std::string notch_line = towards_user ? "<FormMouseWheelDown>" : "<FormMouseWheelUp>";
    const TPaintCounter paints(form->PaintBox1);
    std::ostringstream log;
    RedirectDebugLog(&log);

    TBurstFigures figures;
    for (auto _ : state) {
        info.SetView(start);
        if (TimeFullRedraw(*form) < 0 || !Settle(*form)) {
            state.SkipWithError("the start view was not drawn");
            break;
        }
        std::this_thread::sleep_for(redraw_gap);
        log.str("");

        TWheelSpinner spinner(form->PaintBox1, angle_delta);
        int paints_at_redraw = -1;
        const bool drawn = ProcessEventsUntil([&] {
            if (paints_at_redraw < 0 && BurstDrawn(log.str(), notch_line))
                paints_at_redraw = paints.Count();
            return paints_at_redraw >= 0 && paints.Count() > paints_at_redraw;
        });
        const auto complete = Clock::now();
        const double after_last = std::chrono::duration<double>(complete - spinner.LastPosted()).count();
        if (!drawn) {
            state.SkipWithError("the burst was not drawn");
            break;
        }
        state.SetIterationTime(after_last);
        const int redraws = CountLines(log.str(), "CanvasDraw()");
        const bool picture_equal = FreshPicture(document, form->PaintBox1->PictureSize()) == form->PaintBox1->Front();
        figures.Add(after_last, TimeFullRedraw(*form), redraws, picture_equal);
        Settle(*form);
    }
    RedirectDebugLog(nullptr);
    figures.Report(state);
}
BENCHMARK(BM_WheelBurst)
    ->Args({ 10000, 0 })
    ->Args({ 10000, 1 })
    ->Args({ 1000000, 0 })
    ->Args({ 1000000, 1 })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return RunMainWindowBenchmarks(argc, argv);
}
