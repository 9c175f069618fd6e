// Printing in the real executable on a real X server (CTest runs it under
// Xvfb), with real X input faked by the server's XTest extension, onto
// the CUPS PDF queue that the environment names (CI starts one: see
// scripts/cups-pdf-queue.sh). Without the queue the test is skipped.
//
// The program starts with PRINTER naming the queue: CUPS takes it as the
// user's default destination, and the window's printer is the default one.
// The drawing is a 100 mm square about the origin with its diagonals and
// its middle line, all inside the square; the print frame stands on the
// origin at its default scale, 100 %.
//
// - Alt+F, then P: the menu's "印刷(&P)" shows the print dialog, and Enter
//   accepts it: print mode, the frame on the drawing ("PrintPush()" in the
//   program's log), and the view as that redraw drew it: no redraw after it
//   sets the view up again ("Initialize()").
// - A left click on the drawing prints (the frame standing still): the
//   progress dialog comes and goes, and the queue's printer writes the PDF,
//   named after the job's title, the drawing's file name.
// - The PDF's title is the job's: the drawing's file name, no folder.
// - pdftocairo's SVG of the page holds the square: its four sides each one
//   stroke from corner to corner, 100 mm each, around all the strokes.
//
// Every wait is bounded; the pictures and the PDF are kept in the test
// artefacts, and on a failure the program's debug log too.

#include "core/BPoint.h"
#include "document/ZhdData.h"
#include "document/ZhdPen.h"
#include "tests/smoke/ProgramLog.h"
#include "tests/smoke/SmokeSupport.h"
#include "tests/smoke/XWindows.h"
#include "tests/support/PrintedPdf.h"
#include "tests/support/TempDir.h"

#include <QImage>

#include <X11/keysym.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace smoke;

constexpr auto job_wait = 60s;

constexpr double side = 100;
constexpr double half = side / 2;
// pdftocairo's points have two decimals; a hair of the page's rounding.
constexpr double paper_tolerance = 0.1;

constexpr char8_t progress_caption[] = u8"Zuviewα版  - ファイル印刷 -";
constexpr char pdf_artefact[] = "zuview_print_page.pdf";

// The print dialog's title in the program's language or Qt's own.
bool IsPrintDialog(const std::string& title)
{
    return title == "Print" || title == Utf8(u8"印刷");
}

// The drawing's file name, the job's title: its own per run, so that an
// earlier run's PDF is never taken for this one's.
std::string DrawingFileName()
{
    return "printsmoke-" + std::to_string(::getpid()) + ".zhd";
}

std::filesystem::path WriteSquareDrawing(const TempDir& folder)
{
    TZhdData drawing;
    drawing.GetHeadPtr().SetPaperSize(drawing_paper_size);
    // The CAD program's drawings print on white: their background print pen
    // (0) is white, where a pen's own default is grey.
    TVect<TZhdPrtPen> pens = drawing.GetHeadPtr().GetPrtPens();
    TZhdPrtPen background = pens.Get(0);
    background.SetColor(0xFFFFFF);
    pens.Set(0, background);
    drawing.GetHeadPtr().SetPrtPens(pens);
    const TBPoint corners[] = { TBPoint(-half, -half), TBPoint(half, -half), TBPoint(half, half),
                                TBPoint(-half, half) };
    for (int i = 0; i < 4; ++i)
        AppendLine(drawing, corners[i], corners[(i + 1) % 4], 1);
    AppendLine(drawing, corners[0], corners[2], 2);
    AppendLine(drawing, corners[1], corners[3], 3);
    AppendLine(drawing, TBPoint(-half, 0.0), TBPoint(half, 0.0), 4);
    return SaveDrawing(drawing, folder, DrawingFileName());
}

bool Near(double a, double b)
{
    return std::abs(a - b) <= paper_tolerance;
}

// Whether the segment runs from one corner to the other, either way.
bool Joins(const TPaperSegment& s, double x1, double y1, double x2, double y2)
{
    return (Near(s.x1, x1) && Near(s.y1, y1) && Near(s.x2, x2) && Near(s.y2, y2))
        || (Near(s.x1, x2) && Near(s.y1, y2) && Near(s.x2, x1) && Near(s.y2, y1));
}

bool HasSide(const std::vector<TPaperSegment>& segments, double x1, double y1, double x2, double y2)
{
    for (const TPaperSegment& segment : segments) {
        if (Joins(segment, x1, y1, x2, y2))
            return true;
    }
    return false;
}

// The strokes of the page lie in a 100 mm square whose four sides are
// strokes of their own.
int ExpectSquare(const std::vector<TPaperSegment>& segments)
{
    if (segments.empty())
        return Fail("the printed page holds no strokes");
    const TPaperBox box = BoxAround(segments);
    std::printf("strokes: %zu, around them %.3f x %.3f mm at (%.3f, %.3f) on the paper\n", segments.size(),
                box.Width(), box.Height(), box.left, box.top);
    if (!Near(box.Width(), side) || !Near(box.Height(), side))
        return Fail("the strokes do not lie in a 100 mm square");
    const bool sides = HasSide(segments, box.left, box.top, box.right, box.top)
        && HasSide(segments, box.right, box.top, box.right, box.bottom)
        && HasSide(segments, box.right, box.bottom, box.left, box.bottom)
        && HasSide(segments, box.left, box.bottom, box.left, box.top);
    if (!sides)
        return Fail("the square's four sides are not each a stroke from corner to corner");
    return 0;
}

// One run of zuview on the drawing.
class TPrint {
public:
    TPrint(TXConnection& x, TChild& zuview, const TempDir& folder, TXConnection::TWindow window,
           TCupsPdfQueue queue)
        : x_(x)
        , zuview_(zuview)
        , log_path_(ChildDebugLog(folder))
        , log_(log_path_)
        , window_(window)
        , queue_(std::move(queue))
    {
    }

    int Start()
    {
        x_.Activate(window_);
        return KeepPicture(x_, window_, "zuview_print_start.png");
    }

    // The menu's "印刷(&P)" by its keys; Enter accepts the print dialog.
    int MenuEntersPrintMode()
    {
        log_.NewLines();
        x_.TypeKeyWith(XK_Alt_L, XK_f);
        if (const int failed = WaitForPopups(x_, zuview_, true, "the file menu to open"))
            return failed;
        x_.TypeKey(XK_p);
        const std::optional<TXConnection::TFound> dialog
            = WaitForWindow(x_, zuview_, IsPrintDialog, "the print dialog");
        if (!dialog)
            return 1;
        std::printf("print dialog: %s\n", dialog->title.c_str());
        if (const int failed = KeepPicture(x_, dialog->window, "zuview_print_dialog.png"))
            return failed;
        x_.Activate(dialog->window);
        x_.TypeKey(XK_Return);
        const auto print_mode_redraw = [](const std::string& line) { return IsRedraw(line, "PrintPush()"); };
        if (const int failed = WaitForLogLine(print_mode_redraw, "the redraw PrintPush()"))
            return failed;
        if (const int failed = WaitWhileShown(IsPrintDialog, "the print dialog"))
            return failed;
        return KeepPicture(x_, window_, "zuview_print_frame.png");
    }

    // Once print mode shows, the view is as the mode's redraw drew it: no
    // redraw after it sets the view up again (the print bar fills the
    // sub-command bar, whose row keeps its height).
    int KeepsTheViewOnEntering()
    {
        TProgramLog whole(log_path_);
        bool entered = false;
        for (const std::string& line : whole.NewLines()) {
            if (IsRedraw(line, "PrintPush()"))
                entered = true;
            else if (entered && IsRedraw(line, "Initialize()"))
                return Fail("the view was set up again after print mode came: " + line);
        }
        return entered ? 0 : Fail("the log holds no redraw PrintPush()");
    }

    // A left click in the middle of the window, on the drawing: the job
    // runs in the progress dialog, and the queue writes the PDF.
    int ClickPrints()
    {
        // The job is this run's: titled with the drawing's file name, sent
        // after the last job the queue has now.
        const std::optional<int> last_job = LastCupsJobId(queue_);
        if (!last_job)
            return Fail("the scheduler does not tell the jobs of the queue " + queue_.queue);
        const QImage picture = x_.Grab(window_);
        log_.NewLines();
        if (const int failed
            = ClickAt(x_, zuview_, window_, QPoint(picture.width() / 2, picture.height() / 2), "the main window"))
            return failed;
        ParkPointer(x_);
        if (const int failed = WatchTheProgressDialog())
            return failed;
        const std::filesystem::path pdf = TestArtefactPath(pdf_artefact);
        // The spooler leaves the "$$$" of the print title out of the file
        // name.
        const TCupsPdfCollection collected =
            CollectCupsPdf(queue_, { DrawingFileName(), *last_job }, DrawingFileName(), pdf);
        if (!collected.collected) {
            SaveArtefact(x_.Grab(window_), "zuview_print_no_pdf.png");
            return Fail("no PDF titled " + DrawingFileName() + ": " + collected.failure);
        }
        std::printf("printed page: %s\n", pdf.string().c_str());
        return KeepPicture(x_, window_, "zuview_print_printed.png");
    }

    // The PDF printer writes the job's title as a PostScript string, in
    // parentheses.
    int TitledWithTheFileName()
    {
        const std::optional<std::string> title = PdfTitle(TestArtefactPath(pdf_artefact));
        if (!title)
            return Fail("pdfinfo tells no title of the printed page");
        std::printf("printed title: %s\n", title->c_str());
        const std::string name = DrawingFileName() + ")";
        if (title->find('/') != std::string::npos || !title->ends_with(name))
            return Fail("the job's title is not the drawing's file name without its folder");
        return 0;
    }

    int PageHoldsTheSquare()
    {
        const std::optional<std::string> svg = PdfPageAsSvg(TestArtefactPath(pdf_artefact));
        if (!svg)
            return Fail("pdftocairo cannot read the printed page");
        return ExpectSquare(StrokedSegments(*svg));
    }

    int Close() { return CloseAndExpectCleanEnd(x_, zuview_, window_); }

private:
    // The dialog logs the start of its job; a one-page job may be over
    // before the dialog's window is seen. It goes when the job is done.
    int WatchTheProgressDialog()
    {
        const auto is_progress = TitleIs(Utf8(progress_caption));
        bool pictured = false;
        const auto picture_progress = [&] {
            const std::optional<TXConnection::TFound> progress = pictured ? std::nullopt : x_.FindWindow(is_progress);
            if (progress)
                pictured = SaveArtefact(x_.Grab(progress->window), "zuview_print_progress.png") == 0;
        };
        const auto job_started = [](const std::string& line) {
            return line.find("Timer2Timer()") != std::string::npos;
        };
        if (const int failed = WaitForLogLine(job_started, "the progress dialog's job start", picture_progress))
            return failed;
        return WaitWhileShown(is_progress, "the progress dialog");
    }

    int WaitForLogLine(const std::function<bool(const std::string&)>& wanted, const std::string& what,
                       const std::function<void()>& each_poll = {})
    {
        return smoke::WaitForLogLine(log_, zuview_, wanted, what, job_wait, each_poll);
    }

    int WaitWhileShown(const std::function<bool(const std::string&)>& matches, const std::string& what)
    {
        return smoke::WaitWhileShown(x_, zuview_, matches, what, job_wait);
    }

    TXConnection& x_;
    TChild& zuview_;
    std::filesystem::path log_path_;
    TProgramLog log_;
    TXConnection::TWindow window_;
    TCupsPdfQueue queue_;
};

int RunSteps(TPrint& print)
{
    return RunInTurn({ [&] { return print.Start(); }, [&] { return print.MenuEntersPrintMode(); },
                       [&] { return print.KeepsTheViewOnEntering(); }, [&] { return print.ClickPrints(); }, [&] { return print.TitledWithTheFileName(); },
                       [&] { return print.PageHoldsTheSquare(); },
                       [&] { return print.Close(); } });
}

int PrintsTheSquare(TXConnection& x, const TempDir& folder, const TCupsPdfQueue& queue)
{
    return RunOnDrawing(x, folder, WriteSquareDrawing(folder), "zuview_print_debug.log", [&](TDrawingRun& run) {
        TPrint print(x, run.zuview, folder, run.window, queue);
        return RunSteps(print);
    });
}

} // namespace

int main()
{
    const std::optional<TCupsPdfQueue> queue = CupsPdfQueueOfEnvironment();
    if (!queue) {
        std::printf("no CUPS PDF queue named in ZUVIEW_CUPS_PDF_QUEUE: skipped\n");
        return skipped;
    }
    // The child's environment is this one's: CUPS takes PRINTER for the
    // user's default destination unless LPDEST names another.
    ::setenv("PRINTER", queue->queue.c_str(), 1);
    ::unsetenv("LPDEST");
    return RunWithInput([&](TXConnection& x, const TempDir& folder) { return PrintsTheSquare(x, folder, *queue); });
}
