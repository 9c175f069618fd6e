// The start-up smoke test of the real executable on a real X server (CTest
// runs it under Xvfb), in three parts:
// - a drawing written with our own document code is given to zuview on its
//   command line; the test waits for the main window whose caption names
//   the opened drawing, keeps its picture in the test artefacts, checks that
//   something was drawn, activates the window as a window manager would and
//   waits for the toolbar that the settings file left floating to show,
//   closes the window the way a window manager's close button does and
//   expects the program to end with status 0;
// - a drawing that does not exist, then a file that is not a drawing, is
//   given instead: the program says so in a message box over its main
//   window, which the test keeps a picture of and closes; the main window
//   then shows no drawing, and closes as before;
// - under a window manager, three starts with the settings kept: the main
//   window's first place shows its whole frame on the screen, centred on it
//   and wide enough for its bars (its picture is kept), the window comes
//   back where the user dragged it, and restored from maximised it is where
//   it was;
// - under the window manager still, a file that is not a drawing in a
//   folder 4,039 bytes from the root: the message names it on more lines
//   than the screen has room for, and its box, framed, keeps within the
//   screen, its OK button with it (its picture is kept).
//
// Every wait is bounded; a program that does not end in time is killed and
// the test fails. The child gets its own settings and state folders, so no
// user settings are read or written.

#include "tests/smoke/SmokeSupport.h"
#include "tests/smoke/XWindows.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QRect>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace {

using namespace smoke;

// The caption of the program's message boxes.
constexpr char message_caption[] = "Zuview";

// Floating windows hide while the application is inactive; a window
// manager activates the window the user starts, and the toolbar that the
// settings left floating then shows.
int ShowsTheFloatingToolbar(TXConnection& x, TChild& zuview, TXConnection::TWindow window)
{
    x.Activate(window);
    const std::optional<TXConnection::TFound> toolbar
        = WaitForWindow(x, zuview, TitleIs(Utf8(file_toolbar_caption)),
                        "the toolbar saved floating to show once the window was active");
    if (!toolbar)
        return 1;
    std::printf("floating toolbar: %s\n", toolbar->title.c_str());
    return KeepPicture(x, toolbar->window, "zuview_xvfb_floating_toolbar.png");
}

int ShowsTheDrawing(TXConnection& x, const TempDir& folder)
{
    const std::filesystem::path drawing = WriteDrawing(folder);
    if (drawing.empty())
        return Fail("could not write the drawing");
    if (!WriteSettings(folder, floating_file_toolbar_settings))
        return Fail("could not write the settings file");
    std::optional<TDrawingRun> run = StartOnDrawing(x, folder, drawing);
    if (!run)
        return 1;
    if (const int failed = KeepPicture(x, run->window, "zuview_xvfb.png"))
        return failed;
    if (const int failed = ShowsTheFloatingToolbar(x, run->zuview, run->window))
        return failed;
    return CloseAndExpectCleanEnd(x, run->zuview, run->window);
}

int ReportsBadDrawings(TXConnection& x, const TempDir& folder)
{
    const std::filesystem::path not_a_drawing = folder.Write("notes.zhd", "not a drawing");
    return RunInTurn(
        { [&] { return ReportsABadDrawing(x, folder, folder.File("missing.zhd"), "zuview_missing_drawing.png"); },
          [&] { return ReportsABadDrawing(x, folder, not_a_drawing, "zuview_not_a_drawing.png"); } });
}

// --- The main window's place under a window manager ---

// The width of the first start before the window knew its bars.
constexpr int old_first_width = 800;

// Where the window manager's frame around the window is on the screen.
QRect FrameRect(TXConnection& x, TXConnection::TWindow window)
{
    return x.ScreenRect(x.FrameOf(window));
}

std::string Describe(const QRect& rect)
{
    return std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + " at " + std::to_string(rect.x())
        + "," + std::to_string(rect.y());
}

// Until the frame is `wanted`; the failure tells where it is.
int WaitForFrame(TXConnection& x, TChild& zuview, TXConnection::TWindow window, const QRect& wanted,
                 const std::string& what)
{
    if (!WaitUntil(zuview, [&] { return FrameRect(x, window) == wanted; }, what))
        return 0;
    return Fail("the frame is " + Describe(FrameRect(x, window)) + ", not " + Describe(wanted));
}

// The user drags the window by the middle of its title bar; the frame
// follows the pointer.
int DragTitleBar(TXConnection& x, TChild& zuview, TXConnection::TWindow window, QPoint by)
{
    const QRect placed = FrameRect(x, window);
    const QPoint in_title_bar(placed.width() / 2, (x.ScreenRect(window).top() - placed.top()) / 2);
    if (const int failed = PointAt(x, zuview, x.FrameOf(window), in_title_bar, "the main window's title bar"))
        return failed;
    const QRect frame = FrameRect(x, window);
    const QPoint grip = frame.topLeft() + in_title_bar;
    const QPoint target = grip + by;
    x.PressButton(1);
    // The window manager takes the drag for a move once it has seen the
    // pointer go with the button held, and moves the frame with the pointer
    // from the press on; let go before, the move would not start. Until the
    // frame is where the pointer at the target puts it, the pointer goes on
    // moving there and a pixel beside it, each time a motion of its own.
    QPoint pointer = grip;
    const int failed = WaitUntil(
        zuview,
        [&] {
            if (pointer == target && FrameRect(x, window).topLeft() == frame.topLeft() + by)
                return true;
            pointer = pointer == target ? target + QPoint(0, 1) : target;
            x.MovePointer(pointer);
            return false;
        },
        "the window to follow the drag of its title bar");
    x.ReleaseButton(1);
    ParkPointer(x);
    if (failed)
        return Fail("the frame is " + Describe(FrameRect(x, window)) + ", not " + Describe(frame.translated(by)));
    return WaitForFrame(x, zuview, window, frame.translated(by), "the window where it was dropped");
}

// Maximised, the frame covers the screen; restored, it is where it was.
int MaximiseAndRestore(TXConnection& x, TChild& zuview, TXConnection::TWindow window)
{
    const QRect normal = FrameRect(x, window);
    x.SetMaximised(window, true);
    if (const int failed = WaitForFrame(x, zuview, window, QRect(QPoint(), x.ScreenSize()), "the window maximised"))
        return failed;
    x.SetMaximised(window, false);
    return WaitForFrame(x, zuview, window, normal, "the maximised window restored");
}

// zuview started without a drawing under the window manager, the steps on
// its main window once it is framed, then closed; it must end cleanly.
int RunFramed(TXConnection& x, const TempDir& folder,
              const std::function<int(TChild& zuview, TXConnection::TWindow window)>& steps)
{
    TChild zuview({ ZUVIEW_EXECUTABLE }, ChildEnvironment(folder));
    if (!zuview.Started())
        return Fail(std::string("could not start ") + ZUVIEW_EXECUTABLE);
    const std::string program_title = message_caption + std::string(" ");
    const std::optional<TXConnection::TFound> window = WaitForWindow(
        x, zuview, [&](const std::string& title) { return title.starts_with(program_title); }, "the main window");
    if (!window)
        return 1;
    if (WaitUntil(zuview, [&] { return x.FrameOf(window->window) != window->window; },
                  "the window manager to frame the main window"))
        return 1;
    std::printf("framed at %s\n", Describe(FrameRect(x, window->window)).c_str());
    if (const int failed = steps(zuview, window->window)) {
        KeepDebugLog(folder, "zuview_window_place_debug.log");
        return failed;
    }
    return CloseAndExpectCleanEnd(x, zuview, window->window);
}

// Three starts under a window manager with the settings kept between them:
// the first place shows the whole frame, title bar included; a window
// restored from maximised is where it was; the window comes back exactly
// where the user left it, start after start.
int ComesBackWhereItWasLeft(TXConnection& x, const TempDir& folder)
{
    ParkPointer(x);
    QRect left_at;
    const auto first = [&](TChild& zuview, TXConnection::TWindow window) {
        // The frame, title bar and all, comes to the middle of the screen,
        // which the window manager leaves free whole, once the program
        // knows the frame.
        const QRect screen(QPoint(), x.ScreenSize());
        const auto centred = [&] {
            const QRect frame = FrameRect(x, window);
            const auto near = [](int before, int after) { return std::abs(before - after) <= 1; };
            return near(frame.top() - screen.top(), screen.bottom() - frame.bottom())
                && near(frame.left() - screen.left(), screen.right() - frame.right());
        };
        if (WaitUntil(zuview, centred, "the first frame to be centred on the screen"))
            return Fail("the first frame is not centred on the screen: " + Describe(FrameRect(x, window)));
        const QRect frame = FrameRect(x, window);
        if (!screen.contains(frame))
            return Fail("the first place puts the frame off the screen: " + Describe(frame));
        // Its bars are wider than the 800 pixels a window started at before
        // it knew them; the screen has room for them.
        if (x.ScreenRect(window).width() <= old_first_width)
            return Fail("the first start is too narrow for the bars: " + Describe(x.ScreenRect(window)));
        if (const int failed = SaveArtefact(x.Grab(x.FrameOf(window)), "zuview_framed.png"))
            return failed;
        return RunInTurn({ [&] { return MaximiseAndRestore(x, zuview, window); },
                           [&] { return DragTitleBar(x, zuview, window, QPoint(140, 90)); },
                           [&] {
                               left_at = FrameRect(x, window);
                               return 0;
                           } });
    };
    const auto comes_back = [&](TChild& zuview, TXConnection::TWindow window) {
        return WaitForFrame(x, zuview, window, left_at, "the window where it was left");
    };
    const auto comes_back_and_restores = [&](TChild& zuview, TXConnection::TWindow window) {
        return RunInTurn(
            { [&] { return comes_back(zuview, window); }, [&] { return MaximiseAndRestore(x, zuview, window); } });
    };
    return RunInTurn({ [&] { return RunFramed(x, folder, first); }, [&] { return RunFramed(x, folder, comes_back); },
                       [&] { return RunFramed(x, folder, comes_back_and_restores); } });
}

// --- A message taller than the screen ---

// The box of the message about a file in a deep folder, whose name fills
// more lines than the screen holds, keeps within the screen, frame and all
// (and so its button, inside it) once the window manager has framed it.
// The folders' names are of wide letters, a few to a line of the box: the
// name takes a hundred lines and more.
int ShowsATallMessageWithinTheScreen(TXConnection& x, const TempDir& folder)
{
    std::filesystem::path deep = folder.Path();
    while (deep.native().size() < 4039)
        deep /= "WWWWWWWWWW";
    std::error_code error;
    std::filesystem::create_directories(deep, error);
    const std::filesystem::path not_a_drawing = deep / "plan.zhd";
    if (error || !(std::ofstream(not_a_drawing) << "not a drawing"))
        return Fail("could not write the file in the deep folder");
    TChild zuview({ ZUVIEW_EXECUTABLE, not_a_drawing.string() }, ChildEnvironment(folder));
    if (!zuview.Started())
        return Fail(std::string("could not start ") + ZUVIEW_EXECUTABLE);
    const std::optional<TXConnection::TFound> message
        = WaitForWindow(x, zuview, TitleIs(message_caption), "the message about the file in the deep folder");
    if (!message)
        return 1;
    const QRect screen(QPoint(), x.ScreenSize());
    const auto framed_inside = [&] {
        return x.FrameOf(message->window) != message->window && screen.contains(FrameRect(x, message->window));
    };
    if (WaitUntil(zuview, framed_inside, "the message box framed within the screen"))
        return Fail("the message box's frame is " + Describe(FrameRect(x, message->window)) + " on a screen of "
                    + Describe(screen));
    std::printf("message box framed at %s\n", Describe(FrameRect(x, message->window)).c_str());
    if (const int failed = KeepPicture(x, x.FrameOf(message->window), "zuview_tall_message.png"))
        return failed;
    x.RequestClose(message->window);
    if (const int failed = WaitWhileShown(x, zuview, TitleIs(message_caption), "the message box", exit_wait))
        return failed;
    const std::string program_title = message_caption + std::string(" ");
    const std::optional<TXConnection::TFound> window = WaitForWindow(
        x, zuview, [&](const std::string& title) { return title.starts_with(program_title); }, "the main window");
    if (!window)
        return 1;
    return CloseAndExpectCleanEnd(x, zuview, window->window);
}

} // namespace

int main()
{
    TXConnection x;
    if (!x.Valid())
        return Fail("no X display (run under xvfb-run)");
    {
        const TempDir folder;
        if (const int failed = ShowsTheDrawing(x, folder))
            return failed;
    }
    {
        const TempDir folder;
        if (const int failed = ReportsBadDrawings(x, folder))
            return failed;
    }
    // Last: the window manager stays until the end.
    if (!x.CanFakeInput())
        return Fail("the X server has no XTest extension");
    const TempDir folder;
    const std::optional<TChild> manager = StartWindowManager(x, folder);
    if (!manager)
        return 1;
    return RunInTurn({ [&] { return ComesBackWhereItWasLeft(x, folder); },
                       [&] {
                           const TempDir own;
                           return ShowsATallMessageWithinTheScreen(x, own);
                       } });
}
