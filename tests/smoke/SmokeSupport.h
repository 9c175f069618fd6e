#pragma once

// What the smoke tests of the real executable share: the running zuview
// with its own settings and state folders, bounded waits for its windows and
// its end, the drawing they open, and the pictures they keep as artefacts.
//
// Every wait is one of tests/support/Wait.h: it ends as soon as its
// condition holds, or after its own time times the time factor; a program
// that does not end in time is killed when its TChild goes.

#include "tests/smoke/XWindows.h"
#include "tests/support/Wait.h"

#include <QRgb>

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class QImage;
class QRect;
class TBPoint;
class TempDir;
class TKLine;
class TKMoji;
class TZhdData;

namespace smoke {

using namespace std::chrono_literals;

// The time each wait allows on a machine of its own. A wait ends as soon as
// its condition holds; on a busy machine it may take longer, up to its time
// multiplied by the time factor.
constexpr auto window_wait = 30s;
// A window just shown draws itself before its picture is kept: a file dialog
// fills its list first.
constexpr auto picture_wait = 30s;
constexpr auto exit_wait = 30s;
constexpr auto popup_wait = 15s;
// How often a wait asks the X server or the program: each look costs them
// a little work.
constexpr auto poll_step = 100ms;
// The debug log is read more often: a line may tell of a window that is
// gone again soon.
constexpr auto log_poll = 20ms;

// The caption once a drawing is open: the program title, then the path.
constexpr char8_t caption_prefix[] = u8"Zuview Ver.1.00α4.36 - ";

// Tells the failure on stderr; returns the failing exit status 1.
int Fail(const std::string& message);
// The exit status of a test that cannot run here (CTest's SKIP_RETURN_CODE
// of the smoke tests).
constexpr int skipped = 77;

std::string Utf8(const char8_t* text);

// The paper of the drawing below: A3 landscape (its code in the header),
// in millimetres.
constexpr int drawing_paper_size = 3;
constexpr double drawing_paper_width = 420;
constexpr double drawing_paper_height = 297;

// A frame of 300 x 200 mm centred on the origin, its diagonals and a circle
// of radius 80 about the origin, each with a pen colour number of its own,
// on the paper above; no texts, so its picture depends on no font. The path,
// or an empty one when it could not be written.
std::filesystem::path WriteDrawing(const TempDir& folder);
// A line of the pen colour number in solid style, appended to the drawing.
TKLine& AppendLine(TZhdData& drawing, const TBPoint& start, const TBPoint& end, std::uint16_t pen);
// A text of characters `height` millimetres high and as wide, read left to
// right from `start`, appended to the drawing; the text is UTF-8 here and
// Shift-JIS in the drawing.
TKMoji& AppendText(TZhdData& drawing, const TBPoint& start, const char8_t* text, double height);
// The drawing saved in the folder under `file_name`; the path, or an empty
// one when it could not be written.
std::filesystem::path SaveDrawing(TZhdData& drawing, const TempDir& folder,
                                  const std::string& file_name = "drawing.zhd");

// The file toolbar's caption, and the settings that leave it floating
// right of and below the main window.
constexpr char8_t file_toolbar_caption[] = u8"ファイル";
constexpr char floating_file_toolbar_settings[] = "[ToolbarFile]\nRev=3\nVisible=1\nDockedTo=+\nLastDock=DockTop\n"
                                                  "DockRow=0\nDockPos=0\nFloatLeft=900\nFloatTop=700\n";

// The settings file the program starts with (its records as text), in the
// settings folder of ChildEnvironment(folder); false when it could not be
// written.
bool WriteSettings(const TempDir& folder, const std::string& records);

class TProgramLog;

// The running zuview; killed if it is still running when the test ends.
class TChild {
public:
    TChild(const std::vector<std::string>& arguments, const std::vector<std::string>& environment);
    ~TChild();
    TChild(TChild&& other) noexcept;
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    bool Running() const { return pid_ > 0 && !status_; }
    // The wait status once the program ended, without waiting.
    std::optional<int> WaitStatus();
    // Holds the program where it is (SIGSTOP), once it has stopped, until
    // Resume: what the X server sends it meanwhile waits in its connection
    // and is taken at its next run of the events, however fast it works.
    // False when it ended instead.
    bool Pause();
    void Resume();
    // Resumes the program held by Pause until it has run `running` on a
    // processor, its threads together, or has had nothing to run (every
    // thread asleep, waiting for the disk, the X server or a timer) for as
    // many looks, one a millisecond: on a busy machine a program resumed
    // may wait long for a processor, and a time it was let run in would
    // find it held again before it ran at all.
    void RunFor(std::chrono::milliseconds running);

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

std::string DescribeStatus(int status);

// The environment of this process with the child's own settings folder
// (`folder`/config) and state folder (`folder`/state) and the X platform
// (CTest's default for widget tests is the offscreen one).
std::vector<std::string> ChildEnvironment(const TempDir& folder);
// The debug log the child started with ChildEnvironment(folder) writes.
std::filesystem::path ChildDebugLog(const TempDir& folder);

// Whether a window's title is `title`, whole.
std::function<bool(const std::string&)> TitleIs(std::string title);

// Waits for a window whose title `matches`; nothing, with the failure
// told, when the program ends first or the time is up.
std::optional<TXConnection::TFound> WaitForWindow(TXConnection& x, TChild& zuview,
                                                  const std::function<bool(const std::string&)>& matches,
                                                  const std::string& what);
// Until a popup (a menu, a drop-down list, a completion list) shows, or
// until none does; the failure told when the program ends first or the
// time is up.
[[nodiscard]] int WaitForPopups(TXConnection& x, TChild& zuview, bool shown, const std::string& what);
// While a window whose title `matches` shows; the failure told when the
// program ends first or it still shows after `wait`.
[[nodiscard]] int WaitWhileShown(TXConnection& x, TChild& zuview, const std::function<bool(const std::string&)>& matches,
                   const std::string& what, std::chrono::milliseconds wait);
// Until the program logs a line that is `wanted`, reading the log on from
// where it was, doing `each_poll` meanwhile; the failure told when the
// program ends first or logs no such line within `wait`.
[[nodiscard]] int WaitForLogLine(TProgramLog& log, TChild& zuview, const std::function<bool(const std::string&)>& wanted,
                   const std::string& what, std::chrono::milliseconds wait,
                   const std::function<void()>& each_poll = {});

// Until `condition` holds, looking every `poll`; the failure told with
// `what` when `program` ends first or the condition does not hold within
// `wait`.
[[nodiscard]] int WaitUntil(TChild& program, const std::function<bool()>& condition, const std::string& what,
              std::chrono::milliseconds wait = window_wait, std::chrono::milliseconds poll = poll_step);

// The window manager (openbox) on the display with the settings folder of
// ChildEnvironment(folder) (none: its defaults), running until the TChild
// goes; nothing, with the failure told, when it is not installed or does
// not take over the screen in time.
std::optional<TChild> StartWindowManager(TXConnection& x, const TempDir& folder);

// zuview started on `drawing` with the environment of `folder`, and its
// main window once it shows, captioned with the drawing; nothing, with the
// failure told, when it does not. A launcher runs it: the program and its
// arguments follow the launcher's (none: zuview is started itself).
struct TDrawingRun {
    TChild zuview;
    TXConnection::TWindow window = 0;
};
std::optional<TDrawingRun> StartOnDrawing(TXConnection& x, const TempDir& folder,
                                          const std::filesystem::path& drawing,
                                          const std::vector<std::string>& launcher = {});

// A launcher for StartOnDrawing and RunOnDrawing that starts the program in
// `folder` on `name`, a name relative to that folder, in place of the
// drawing it is given: that drawing is what the name gives from the folder,
// named from the root as the program's caption then names it.
std::vector<std::string> InFolderOnName(const std::filesystem::path& folder, const std::string& name);

std::size_t CountColours(const QImage& picture);
// A pixel of a text or a line as a control draws it: darker than mid grey.
bool IsInk(const QImage& picture, int x, int y);
// How many pixels of the part of the picture, within the picture, show
// the colour `face`, and how many ink.
struct TFaceAndInk {
    int face = 0;
    int ink = 0;
};
TFaceAndInk CountFaceAndInk(const QImage& picture, const QRect& part, QRgb face);
// Whether an edit in `box` of the picture shows the selection's blue
// behind its text, which a bar or a dialog shows nowhere else; looked for
// inside the box's edges, where the frame of the edit with the focus takes
// the same colour.
bool ShowsSelection(const QImage& picture, const QRect& box);
// The width of the selection's blue in `box` of the picture, looked for as
// ShowsSelection looks for it: from its first column to its last; 0 for
// none.
int SelectionWidth(const QImage& picture, const QRect& box);
// Keeps the picture in the test artefacts under `artefact_name`.
int SaveArtefact(const QImage& picture, const std::string& artefact_name);
// Takes pictures of the window until two in a row agree and have more
// than a single colour (it is painted after it shows) and keeps the last in
// the artefacts.
[[nodiscard]] int KeepPicture(TXConnection& x, TXConnection::TWindow window, const std::string& artefact_name);

// Takes pictures of the window until one `shows` what the test reads in it.
// A window's picture is what it has painted of itself: nothing yet when it
// has just shown, and nothing again after a window manager has framed it,
// until it has painted itself anew, which a busy program does late; a
// picture taken once may show neither. The failure told with `what` when
// the program ends first or no picture shows it within `wait`; the last
// picture is kept in the artefacts as `artefact_name` unless that is empty.
[[nodiscard]] int WaitForPicture(TXConnection& x, TChild& program, TXConnection::TWindow window,
                                 const std::function<bool(const QImage&)>& shows, const std::string& what,
                                 const std::string& artefact_name = {}, std::chrono::milliseconds wait = picture_wait,
                                 std::chrono::milliseconds poll = poll_step);
// WaitForPicture on the pictures the window has drawn whole: a part it has
// not drawn yet, which shows what lay beneath it (black on a bare screen,
// ink to a reader of text), keeps the picture from being read. Only for a
// program that runs: the window is made to draw itself anew.
[[nodiscard]] int WaitForDrawnPicture(TXConnection& x, TChild& program, TXConnection::TWindow window,
                                      const std::function<bool(const QImage&)>& shows, const std::string& what,
                                      const std::string& artefact_name = {});
// What `read` finds in the window's picture (an optional), taken as
// WaitForPicture takes it until `read` finds something; nothing, the
// failure told, when it finds nothing in time.
template <class TRead>
auto ReadPicture(TXConnection& x, TChild& program, TXConnection::TWindow window, const TRead& read,
                 const std::string& what, const std::string& artefact_name = {},
                 std::chrono::milliseconds poll = poll_step) -> std::invoke_result_t<const TRead&, const QImage&>
{
    std::invoke_result_t<const TRead&, const QImage&> found;
    const auto shows = [&](const QImage& picture) { return (found = read(picture)).has_value(); };
    if (WaitForPicture(x, program, window, shows, what, artefact_name, picture_wait, poll) != 0)
        found.reset();
    return found;
}

// The steps in turn, until one fails: its status, else 0.
[[nodiscard]] int RunInTurn(std::initializer_list<std::function<int()>> steps);
// The body of a test that gives the program input: the X display with its
// XTest extension and a fresh folder for `test`; the failure told when
// either is missing.
[[nodiscard]] int RunWithInput(const std::function<int(TXConnection& x, const TempDir& folder)>& test);
// A smoke program of parts, each a test of its own: runs the part its
// first argument names with RunWithInput; a name it does not know fails.
using TSmokePart = std::pair<std::string_view, int (*)(TXConnection& x, const TempDir& folder)>;
[[nodiscard]] int RunNamedPart(int argc, char** argv, std::initializer_list<TSmokePart> parts);
// Puts the mouse in the screen's bottom-right corner, away from the windows.
void ParkPointer(TXConnection& x);

// The user's hand on a window: `point` is in the window's own pixels
// (its picture's), `what` names the window in a failure.
//
// The pointer on the point, once the window is there: it has kept its
// place on the screen since the look before (a window being placed or
// moved as it shows is followed to where it stays), and the server finds
// the window, or a window inside it, under the point, so that nothing
// covers it there (a window raised over it, a menu, a tool tip). A press
// given then goes to the window.
[[nodiscard]] int PointAt(TXConnection& x, TChild& program, TXConnection::TWindow window, QPoint point, const std::string& what);
// A click of `button` there.
[[nodiscard]] int ClickAt(TXConnection& x, TChild& program, TXConnection::TWindow window, QPoint point, const std::string& what,
            unsigned button = 1);
// Until the window manager has handled the input given before: a click,
// the focus it moves and the window it raises for it (what the program
// does then comes later).
int WaitForWindowManager(TXConnection& x, TChild& program, const std::string& what);
// Until the window has the keyboard's focus (it, or a window inside it):
// keys typed before go where the focus was, which the program may move
// long after the step that asks it to on a busy machine.
[[nodiscard]] int WaitForKeys(TXConnection& x, TChild& program, TXConnection::TWindow window, const std::string& what);
// A click there, then until the window has the keyboard's focus: a key
// typed at once would go where the focus was before the program took the
// click. Keys typed once it is there reach the window after the click, and
// so the control it clicked.
[[nodiscard]] int ClickForKeys(TXConnection& x, TChild& program, TXConnection::TWindow window, QPoint point,
                 const std::string& what);
// ClickForKeys, then until the program has taken the click: it logs the
// release. A window manager may hold a click on a window it has not raised
// back until it has raised it, and keys typed meanwhile reach the window
// before the click.
int ClickTakenForKeys(TXConnection& x, TChild& program, TProgramLog& log, TXConnection::TWindow window, QPoint point,
                      const std::string& what);

// Keeps the debug log of the child started with ChildEnvironment(folder)
// in the artefacts: what the program wrote tells what it saw.
void KeepDebugLog(const TempDir& folder, const std::string& artefact_name);

// zuview started on `drawing` (an empty path: the test could not write
// it), the pointer parked away from its windows, then the steps of the test
// on the run; on a failure the debug log is kept under `debug_log_artefact`.
[[nodiscard]] int RunOnDrawing(TXConnection& x, const TempDir& folder, const std::filesystem::path& drawing,
                 const std::string& debug_log_artefact, const std::function<int(TDrawingRun& run)>& steps,
                 const std::vector<std::string>& launcher = {});

// zuview started on `argument` (by the launcher, if any), which it cannot
// show: it says so in a message box over its main window, which the test
// keeps a picture of under `artefact_name` and closes; the main window then
// shows no drawing, and closes cleanly.
[[nodiscard]] int ReportsABadDrawing(TXConnection& x, const TempDir& folder, const std::string& argument,
                       const std::string& artefact_name, const std::vector<std::string>& launcher = {});

// Until zuview ends, which it must do with exit status `status` (`after`:
// what it ends after, for the messages); the failure `fault_told` when
// `fault` holds first.
[[nodiscard]] int ExpectEnd(TChild& zuview, int status, const std::string& after,
                            const std::function<bool()>& fault = {}, const std::string& fault_told = {});
// Until zuview ends, which it must do with status 0.
[[nodiscard]] int ExpectCleanEnd(TChild& zuview, const std::string& after, const std::function<bool()>& fault = {},
                                 const std::string& fault_told = {});
// Closes the main window as a window manager's close button does; the
// program must then end with status 0.
[[nodiscard]] int CloseAndExpectCleanEnd(TXConnection& x, TChild& zuview, TXConnection::TWindow window);

} // namespace smoke
