/*
 * Shared helpers for the smoke tests, which start the program under X, drive it with fake input
 * and check what it shows and how it ends. Test drawings are built and saved into a TempDir. Each
 * child process runs with its settings and state folders moved under that TempDir. Waits go
 * through WaitUntil, which stops early and says so when the child ends. Window pictures are
 * grabbed and judged, and each helper returns 0 on success or the 1 from Fail after printing why,
 * so callers can chain steps and return the first failure.
 */
#include "tests/smoke/SmokeSupport.h"

#include "document/ZhdData.h"
#include "elements/KCircle.h"
#include "elements/KLine.h"
#include "elements/KMoji.h"
#include "platform/ShiftJis.h"
#include "tests/smoke/ProgramLog.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QRect>
#include <boost/make_shared.hpp>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>
#include <utility>

// The test's own environment, which ChildEnvironment copies into each child.
extern char** environ;

namespace smoke {

// Returns 1 so that a caller can report and fail in one statement, as in "return Fail(...)".
int Fail(const std::string& message)
{
    std::fprintf(stderr, "smoke: %s\n", message.c_str());
    return 1;
}

// The bytes are kept as they are; only the pointer type changes, since std::string takes no
// char8_t pointer.
std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

// Builds a 300 by 200 rectangle centred on the origin, its two diagonals and a circle of radius
// 80, then saves it. Each element gets its own pen: edges 1 to 4, diagonals 5 and 6, circle 7.
// Returns an empty path when saving fails.
std::filesystem::path WriteDrawing(const TempDir& folder)
{
    TZhdData drawing;
    drawing.GetHeadPtr().SetPaperSize(drawing_paper_size);
    const TBPoint corners[] = { TBPoint(-150, -100), TBPoint(150, -100), TBPoint(150, 100), TBPoint(-150, 100) };
    std::uint16_t pen = 1;
    // The modulo closes the rectangle: for i = 3 the edge runs from corners[3] back to corners[0].
    for (int i = 0; i < 4; ++i)
        AppendLine(drawing, corners[i], corners[(i + 1) % 4], pen++);
    AppendLine(drawing, corners[0], corners[2], pen++);
    AppendLine(drawing, corners[1], corners[3], pen++);
    auto circle = boost::make_shared<TKCircle>(TBPoint(0, 0), 80.0, TAngle(), TAngle(2 * std::numbers::pi), TAngle(),
                                               1.0, 1);
    circle->SetPenColor(pen);
    circle->SetPenStyle(1);
    drawing.GetElemListPtr().Append(circle);
    return SaveDrawing(drawing, folder);
}

// The drawing's element list holds the line through a shared pointer, so the returned reference
// stays valid while the drawing keeps the element.
TKLine& AppendLine(TZhdData& drawing, const TBPoint& start, const TBPoint& end, std::uint16_t pen)
{
    auto line = boost::make_shared<TKLine>();
    line->SetLine(start, end);
    line->SetPenColor(pen);
    line->SetPenStyle(1);
    drawing.GetElemListPtr().Append(line);
    return *line;
}

// The text's width is taken as one height per character. Characters are counted by skipping UTF-8
// continuation bytes (10xxxxxx). For example, two three-byte characters at height 5 count as 2 and
// end 10 to the right of start. An empty text ends where it starts.
TKMoji& AppendText(TZhdData& drawing, const TBPoint& start, const char8_t* text, double height)
{
    int characters = 0;
    for (const char8_t* byte = text; *byte; ++byte)
        characters += (*byte & 0xC0) != 0x80;
    const TBPoint end(start.GetX() + height * characters, start.GetY());
    auto moji = boost::make_shared<TKMoji>(start, end, TZhdaMoji(height, height, 0, 1), 1, TAngle(0.0), "", sj(text));
    drawing.GetElemListPtr().Append(moji);
    return *moji;
}

// An empty path means the save failed, which RunOnDrawing reports as a drawing it could not write.
std::filesystem::path SaveDrawing(TZhdData& drawing, const TempDir& folder, const std::string& file_name)
{
    const std::filesystem::path path = folder.File(file_name);
    if (drawing.SaveToFile(path.string()) != TSaveStatus::Saved)
        return {};
    return path;
}

// Writes the settings file under the folder that ChildEnvironment gives the child as
// XDG_CONFIG_HOME. A failure to create the folders is not checked here; it shows up as fopen
// failing. The file is always closed, and false means it could not be opened, written or closed.
bool WriteSettings(const TempDir& folder, const std::string& records)
{
    const std::filesystem::path settings = folder.Path() / "config" / "zuview";
    std::error_code error;
    std::filesystem::create_directories(settings, error);
    std::FILE* file = std::fopen((settings / "Zuview.ini").c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fputs(records.c_str(), file) >= 0;
    return std::fclose(file) == 0 && written;
}

// argv and envp point into the callers' strings and are used only during posix_spawn. Since this
// is posix_spawn and not posix_spawnp, arguments[0] must be a path, because no PATH search is
// done. A pid_ of -1 marks a child that never started.
TChild::TChild(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        pid_ = -1;
}

// Kills and reaps a child that is still running, so no test leaves a process or zombie behind,
// even on an early return.
TChild::~TChild()
{
    if (Running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

// The source's pid becomes -1, so its destructor no longer kills the moved child; this lets TChild
// travel inside std::optional and TDrawingRun.
TChild::TChild(TChild&& other) noexcept
    : pid_(std::exchange(other.pid_, -1))
    , status_(other.status_)
{
}

// Does not block. Once waitpid has reaped the child, its status is kept in status_, because a
// second waitpid on the same pid could no longer report it.
std::optional<int> TChild::WaitStatus()
{
    if (Running()) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_)
            status_ = status;
    }
    return status_;
}

// SIGSTOP alone returns before the child has stopped, so waitpid with WUNTRACED blocks until it
// has. If the child ended instead of stopping, its status is kept and the result is false.
bool TChild::Pause()
{
    if (!Running() || kill(pid_, SIGSTOP) != 0)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WUNTRACED) != pid_)
        return false;
    if (WIFSTOPPED(status))
        return true;
    status_ = status;
    return false;
}

void TChild::Resume()
{
    if (Running())
        kill(pid_, SIGCONT);
}

namespace {

// How long the process has run on a processor, its threads together, and
// whether any of them is runnable (running, or waiting for a processor),
// as /proc tells them; nothing once it has gone.
struct TRunning {
    std::chrono::nanoseconds run_time {};
    bool runnable = false;
};
// Adds up the first schedstat field of every thread listed under /proc/<pid>/task. A thread that
// vanishes mid-loop fails to read and simply adds nothing. The state is found after the last ")":
// in "7 (a) b) R 1", rfind lands on the ")" before " R", so a name holding ")" does not mislead
// it. Returns nothing when the task folder cannot be opened.
std::optional<TRunning> RunningNow(pid_t pid)
{
    std::error_code error;
    std::filesystem::directory_iterator threads("/proc/" + std::to_string(pid) + "/task", error);
    if (error)
        return std::nullopt;
    TRunning running;
    for (const std::filesystem::directory_entry& thread : threads) {
        // "<ns on a processor> <ns waiting for one> <slices>"
        long long nanoseconds = 0;
        if (std::ifstream(thread.path() / "schedstat") >> nanoseconds)
            running.run_time += std::chrono::nanoseconds(nanoseconds);
        // "<tid> (<name>) <state> ...": the name may hold blanks and ")".
        std::string stat;
        std::getline(std::ifstream(thread.path() / "stat"), stat);
        const std::size_t name_end = stat.rfind(')');
        running.runnable = running.runnable || (name_end != std::string::npos && stat.compare(name_end, 3, ") R") == 0);
    }
    return running;
}

} // namespace

// Lets a paused child run until one of three things happens: it has used `running` more processor
// time than when it was held, or it has been seen idle on as many looks in a row as `running` has
// milliseconds, or it has ended. With running = 50ms and 1ms polls, that is 50ms of processor time
// or about 50 idle looks. The child is not stopped again here.
void TChild::RunFor(std::chrono::milliseconds running)
{
    const std::optional<TRunning> held = RunningNow(pid_);
    Resume();
    const long long asleep_looks_enough = running.count();
    long long asleep_looks = 0;
    const auto ran = [&] {
        const std::optional<TRunning> now = RunningNow(pid_);
        if (!Running() || !now)
            return true;
        if (held && now->run_time - held->run_time >= running)
            return true;
        // Any runnable look starts the idle count again, so only an unbroken idle stretch ends the
        // wait early.
        asleep_looks = now->runnable ? 0 : asleep_looks + 1;
        return asleep_looks >= asleep_looks_enough;
    };
    // A program that neither runs nor sleeps for long is let go on at the
    // bound; the film then simply takes its next picture.
    static_cast<void>(::WaitUntil(ran, window_wait, 1ms));
}

// For example, a child that called exit(3) gives "exit status 3", and one killed by SIGKILL gives
// "signal 9". Any other status, such as a stop, is printed raw.
std::string DescribeStatus(int status)
{
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

// Copies the test's environment, drops any entry for an overridden name and appends the overrides
// at the end. Matching on "NAME=" keeps entries such as a longer name that merely begins with
// NAME. Settings and state go under the TempDir, and Qt is held to its X11 platform plugin so that
// the X connection sees the windows.
std::vector<std::string> ChildEnvironment(const TempDir& folder)
{
    const std::pair<std::string, std::string> overrides[] = {
        { "XDG_CONFIG_HOME", (folder.Path() / "config").string() },
        { "XDG_STATE_HOME", (folder.Path() / "state").string() },
        { "QT_QPA_PLATFORM", "xcb" },
    };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        bool replaced = false;
        for (const auto& [name, value] : overrides)
            replaced = replaced || text.starts_with(name + "=");
        if (!replaced)
            environment.push_back(text);
    }
    for (const auto& [name, value] : overrides)
        environment.push_back(name + "=" + value);
    return environment;
}

// Valid only for children started with ChildEnvironment, whose XDG_STATE_HOME is folder/state.
std::filesystem::path ChildDebugLog(const TempDir& folder)
{
    return folder.Path() / "state" / "zuview" / "debug.log";
}

std::function<bool(const std::string&)> TitleIs(std::string title)
{
    // The title is moved into the lambda, so the predicate can outlive the argument.
    return [title = std::move(title)](const std::string& shown) { return shown == title; };
}

// WaitUntil has already reported a time-out or an end, so nothing more is printed here. On
// success, window holds the last match found.
std::optional<TXConnection::TFound> WaitForWindow(TXConnection& x, TChild& zuview,
                                                  const std::function<bool(const std::string&)>& matches,
                                                  const std::string& what)
{
    std::optional<TXConnection::TFound> window;
    if (WaitUntil(zuview, [&] { return (window = x.FindWindow(matches)).has_value(); }, what))
        return std::nullopt;
    return window;
}

// With shown true this waits for at least one popup; with false it waits for none.
int WaitForPopups(TXConnection& x, TChild& zuview, bool shown, const std::string& what)
{
    return WaitUntil(zuview, [&] { return x.ShownPopups().empty() != shown; }, what, popup_wait, log_poll);
}

int WaitWhileShown(TXConnection& x, TChild& zuview, const std::function<bool(const std::string&)>& matches,
                   const std::string& what, std::chrono::milliseconds wait)
{
    return WaitUntil(zuview, [&] { return !x.FindWindow(matches); }, "the end of " + what, wait);
}

// each_poll runs before every read, so it can act on the program between looks. Only lines that
// NewLines hands out during the wait are tested, which is why ClickTakenForKeys reads the log once
// beforehand to drop older lines.
int WaitForLogLine(TProgramLog& log, TChild& zuview, const std::function<bool(const std::string&)>& wanted,
                   const std::string& what, std::chrono::milliseconds wait, const std::function<void()>& each_poll)
{
    const auto logged = [&] {
        if (each_poll)
            each_poll();
        const std::vector<std::string> lines = log.NewLines();
        return std::any_of(lines.begin(), lines.end(), wanted);
    };
    return WaitUntil(zuview, logged, "the program to log " + what, wait, log_poll);
}

// The condition is tested before the child's status, so a condition met just as the child ends
// still counts as success. When both end and time-out apply, the end is the one reported. Returns
// 0 or Fail's 1.
int WaitUntil(TChild& program, const std::function<bool()>& condition, const std::string& what,
              std::chrono::milliseconds wait, std::chrono::milliseconds poll)
{
    std::optional<int> ended;
    const bool held = ::WaitUntil(
        [&] {
            if (condition())
                return true;
            ended = program.WaitStatus();
            return ended.has_value();
        },
        wait, poll);
    if (ended)
        return Fail("the program ended while the test waited for " + what + ": " + DescribeStatus(*ended));
    if (!held)
        return Fail("the time allowed ended while the test waited for " + what);
    return 0;
}

// The window manager's path is fixed when the tests are built, and an empty path means none was
// found. The returned TChild kills the manager when the caller drops it.
std::optional<TChild> StartWindowManager(TXConnection& x, const TempDir& folder)
{
    const std::string window_manager = ZUVIEW_WINDOW_MANAGER;
    if (window_manager.empty()) {
        Fail("no window manager: install openbox (scripts/deps.sh)");
        return std::nullopt;
    }
    TChild manager({ window_manager }, ChildEnvironment(folder));
    if (!manager.Started()) {
        Fail("could not start " + window_manager);
        return std::nullopt;
    }
    if (WaitUntil(manager, [&] { return x.WindowManagerRuns(); }, "the window manager to take over the screen"))
        return std::nullopt;
    return manager;
}

// Runs launcher + executable + drawing path, with launcher empty or a wrapper such as
// InFolderOnName. It first waits for any caption with the prefix, then requires the caption to go
// on with the drawing's path: with drawing /t/d.zhd, the caption must begin with prefix followed
// by "/t/d.zhd".
std::optional<TDrawingRun> StartOnDrawing(TXConnection& x, const TempDir& folder,
                                          const std::filesystem::path& drawing,
                                          const std::vector<std::string>& launcher)
{
    std::vector<std::string> command = launcher;
    command.insert(command.end(), { ZUVIEW_EXECUTABLE, drawing.string() });
    TDrawingRun run { TChild(command, ChildEnvironment(folder)) };
    if (!run.zuview.Started()) {
        Fail(std::string("could not start ") + ZUVIEW_EXECUTABLE);
        return std::nullopt;
    }
    const std::string prefix = Utf8(caption_prefix);
    const std::optional<TXConnection::TFound> window = WaitForWindow(
        x, run.zuview, [&](const std::string& title) { return title.starts_with(prefix); },
        "the window captioned \"" + prefix + "...\"");
    if (!window)
        return std::nullopt;
    std::printf("window: %s\n", window->title.c_str());
    if (!window->title.starts_with(prefix + drawing.string())) {
        Fail("the caption does not name the drawing " + drawing.string());
        return std::nullopt;
    }
    run.window = window->window;
    return run;
}

// Makes the program start in folder with name as its argument, so the name is resolved relative to
// that folder. With "exec", the shell is replaced, and the spawned pid is the program's own.
std::vector<std::string> InFolderOnName(const std::filesystem::path& folder, const std::string& name)
{
    // The shell is given the name first ($0), then the program ($1) and the
    // drawing ($2), which it leaves out.
    return { "/usr/bin/env", "-C", folder.string(), "/bin/sh", "-c", "exec \"$1\" \"$0\"", name };
}

// Reads each scan line as QRgb values, which is correct only for 32-bit images such as those from
// Grab.
std::size_t CountColours(const QImage& picture)
{
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        colours.insert(line, line + picture.width());
    }
    return colours.size();
}

// Dark pixels count as ink: grey below 128, which is the lower half of 0 to 255.
bool IsInk(const QImage& picture, int x, int y)
{
    return qGray(picture.pixel(x, y)) < 128;
}

// The part is first clipped to the picture, and QRect's bottom and right are inclusive, hence <=.
// A face pixel must match exactly. Ink is counted on its own, so a dark face pixel counts in both
// totals.
TFaceAndInk CountFaceAndInk(const QImage& picture, const QRect& part, QRgb face)
{
    const QRect counted = part & picture.rect();
    TFaceAndInk counts;
    for (int y = counted.top(); y <= counted.bottom(); ++y) {
        for (int x = counted.left(); x <= counted.right(); ++x) {
            counts.face += picture.pixel(x, y) == face;
            counts.ink += IsInk(picture, x, y);
        }
    }
    return counts;
}

namespace {

// The selection's blue, behind a selected text.
bool IsSelectionAt(const QImage& picture, int x, int y)
{
    // Points outside the picture read as white and so are never selection. A pixel (30, 30, 200)
    // qualifies because 200 > 30 + 50.
    const QRgb pixel = picture.valid(x, y) ? picture.pixel(x, y) : qRgb(255, 255, 255);
    return qBlue(pixel) > qRed(pixel) + 50;
}

// The columns inside the box's edges that show the selection's blue.
std::vector<int> SelectionColumns(const QImage& picture, const QRect& box)
{
    // Leaves out two pixels on each side, so that the box's own edge is not taken for selection.
    const QRect inside = box.adjusted(2, 2, -2, -2);
    std::vector<int> columns;
    for (int x = inside.left(); x <= inside.right(); ++x) {
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            if (IsSelectionAt(picture, x, y)) {
                columns.push_back(x);
                // Each column is listed once, at its first blue pixel.
                break;
            }
        }
    }
    return columns;
}

} // namespace

bool ShowsSelection(const QImage& picture, const QRect& box)
{
    return !SelectionColumns(picture, box).empty();
}

// Spans from the first blue column to the last, gaps included: columns 10, 11 and 15 give a width
// of 6.
int SelectionWidth(const QImage& picture, const QRect& box)
{
    const std::vector<int> columns = SelectionColumns(picture, box);
    return columns.empty() ? 0 : columns.back() - columns.front() + 1;
}

int SaveArtefact(const QImage& picture, const std::string& artefact_name)
{
    const std::filesystem::path artefact = TestArtefactPath(artefact_name);
    // A null picture is skipped without failing, since there is nothing to keep.
    if (!picture.isNull() && !picture.save(QString::fromStdString(artefact.string()), "PNG"))
        return Fail("could not save " + artefact.string());
    return 0;
}

namespace {

// What no window of the program draws: where a picture shows it, the
// window has not drawn itself yet.
constexpr QRgb undrawn_colour = qRgb(0x13, 0x57, 0x9b);

// An exact match on any pixel; like CountColours, this assumes 32-bit scan lines.
bool Shows(const QImage& picture, QRgb colour)
{
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        if (std::find(line, line + picture.width(), colour) != line + picture.width())
            return true;
    }
    return false;
}

} // namespace

// The window's picture once it has drawn itself whole and holds still: a
// window just shown shows what lay beneath it until its first paint, which
// a file dialog filling its list may take long over.
int KeepPicture(TXConnection& x, TXConnection::TWindow window, const std::string& artefact_name)
{
    QImage picture;
    std::size_t colours = 0;
    // The mark lets a window that has not painted yet be told apart from one that has.
    x.MarkUndrawn(window, undrawn_colour);
    ::WaitUntil(
        [&] {
            // Keeps the previous grab, so the picture must match two grabs in a row before it
            // counts as still.
            const QImage previous = std::exchange(picture, x.Grab(window));
            colours = CountColours(picture);
            // On a time-out the last grab is still saved below, and only a blank or undrawn
            // picture fails; one still changing is accepted.
            return colours > 1 && picture == previous && !Shows(picture, undrawn_colour);
        },
        picture_wait, poll_step);
    // Removed whether or not the wait succeeded.
    x.UnmarkUndrawn(window);
    if (const int failed = SaveArtefact(picture, artefact_name))
        return failed;
    std::printf("picture: %dx%d, %zu colours, %s\n", picture.width(), picture.height(), colours,
                TestArtefactPath(artefact_name).string().c_str());
    if (colours <= 1)
        return Fail("the picture of " + artefact_name + " is blank");
    if (Shows(picture, undrawn_colour))
        return Fail("the window of " + artefact_name + " did not draw itself");
    return 0;
}

// The last grab is saved even when the wait fails, so the failure can be inspected. A failed wait
// takes precedence over a failed save. An empty artefact name saves nothing.
int WaitForPicture(TXConnection& x, TChild& program, TXConnection::TWindow window,
                   const std::function<bool(const QImage&)>& shows, const std::string& what,
                   const std::string& artefact_name, std::chrono::milliseconds wait, std::chrono::milliseconds poll)
{
    QImage picture;
    const auto shown = [&] {
        picture = x.Grab(window);
        return !picture.isNull() && shows(picture);
    };
    const int failed = WaitUntil(program, shown, what, wait, poll);
    const int kept = artefact_name.empty() ? 0 : SaveArtefact(picture, artefact_name);
    return failed != 0 ? failed : kept;
}

// The mark keeps a picture from before the window's first paint from satisfying `shows`.
int WaitForDrawnPicture(TXConnection& x, TChild& program, TXConnection::TWindow window,
                        const std::function<bool(const QImage&)>& shows, const std::string& what,
                        const std::string& artefact_name)
{
    x.MarkUndrawn(window, undrawn_colour);
    const int failed = WaitForPicture(
        x, program, window, [&](const QImage& picture) { return !Shows(picture, undrawn_colour) && shows(picture); },
        what, artefact_name);
    x.UnmarkUndrawn(window);
    return failed;
}

// Stops at the first step that returns non-zero and returns that value; later steps do not run.
int RunInTurn(std::initializer_list<std::function<int()>> steps)
{
    for (const std::function<int()>& step : steps) {
        if (const int failed = step())
            return failed;
    }
    return 0;
}

// The TempDir lives as long as the test and is shared by every child it starts.
int RunWithInput(const std::function<int(TXConnection& x, const TempDir& folder)>& test)
{
    TXConnection x;
    if (!x.Valid())
        return Fail("no X display (run under xvfb-run)");
    if (!x.CanFakeInput())
        return Fail("the X server has no XTest extension");
    const TempDir folder;
    return test(x, folder);
}

// The first command-line argument chooses the part, with no argument matching an empty name. When
// names repeat, the first one wins.
int RunNamedPart(int argc, char** argv, std::initializer_list<TSmokePart> parts)
{
    const std::string_view wanted = argc > 1 ? argv[1] : "";
    for (const auto& [name, part] : parts) {
        if (name == wanted)
            return RunWithInput(part);
    }
    return Fail("no part named \"" + std::string(wanted) + "\"");
}

void ParkPointer(TXConnection& x)
{
    const QSize screen = x.ScreenSize();
    // The screen's last pixel, since coordinates start at 0.
    x.MovePointer(QPoint(screen.width() - 1, screen.height() - 1));
}

namespace {

std::string Describe(QPoint point)
{
    return std::to_string(point.x()) + "," + std::to_string(point.y());
}

} // namespace

// Looks again and again until three things hold: the pointer is at the window's origin plus point,
// the origin has not moved since the previous look, and the window is among those under the
// pointer. The first look always fails because there is no earlier origin to compare. A look that
// moves the pointer also fails, so the next look checks where it landed. The extra message is
// printed only if the child is alive, because WaitUntil has already reported an ended child.
int PointAt(TXConnection& x, TChild& program, TXConnection::TWindow window, QPoint point, const std::string& what)
{
    std::optional<QPoint> origin_before;
    QPoint on_screen;
    bool covered = false;
    const auto ready = [&] {
        const QPoint origin = x.WindowOrigin(window);
        const bool kept_its_place = origin_before == origin;
        origin_before = origin;
        on_screen = origin + point;
        if (x.PointerPosition() != on_screen) {
            x.MovePointer(on_screen);
            return false;
        }
        const std::vector<TXConnection::TWindow> under = x.WindowsAt(on_screen);
        covered = std::find(under.begin(), under.end(), window) == under.end();
        return kept_its_place && !covered;
    };
    const int failed = WaitUntil(program, ready, what + " to stay uncovered under the pointer at its " + Describe(point),
                                 window_wait, log_poll);
    if (failed && program.Running())
        Fail(what + " at " + Describe(on_screen) + " on the screen "
             + (covered ? "is not under the pointer: another window covers it, or it is not shown"
                        : "is still moving"));
    return failed;
}

int ClickAt(TXConnection& x, TChild& program, TXConnection::TWindow window, QPoint point, const std::string& what,
            unsigned button)
{
    if (const int failed = PointAt(x, program, window, point, what))
        return failed;
    // The press and release are sent back to back, and nothing waits for the program to handle
    // them.
    x.PressButton(button);
    x.ReleaseButton(button);
    return 0;
}

int WaitForWindowManager(TXConnection& x, TChild& program, const std::string& what)
{
    // Sets a mark on the connection, then waits until the connection reports that the window
    // manager's input has passed it.
    x.MarkWindowManagersInput();
    return WaitUntil(program, [&] { return x.WindowManagerPassedMark(); }, what, window_wait, log_poll);
}

int WaitForKeys(TXConnection& x, TChild& program, TXConnection::TWindow window, const std::string& what)
{
    const int failed = WaitUntil(
        program, [&] { return x.IsWithin(x.FocusWindow(), window); }, what + " to have the keys", window_wait,
        log_poll);
    if (failed && program.Running())
        std::printf("the keys are with %s\n", x.Describe(x.FocusWindow()).c_str());
    return failed;
}

int ClickForKeys(TXConnection& x, TChild& program, TXConnection::TWindow window, QPoint point,
                 const std::string& what)
{
    if (const int failed = ClickAt(x, program, window, point, what))
        return failed;
    return WaitForKeys(x, program, window, what);
}

int ClickTakenForKeys(TXConnection& x, TChild& program, TProgramLog& log, TXConnection::TWindow window, QPoint point,
                      const std::string& what)
{
    // Drops lines already logged, so an earlier button-up cannot satisfy the wait below.
    log.NewLines();
    if (const int failed = ClickForKeys(x, program, window, point, what))
        return failed;
    const auto released = [](const std::string& line) { return line.find("WM_LBUTTONUP") != std::string::npos; };
    return WaitForLogLine(log, program, released, "the click on " + what, window_wait);
}

void KeepDebugLog(const TempDir& folder, const std::string& artefact_name)
{
    std::error_code error;
    // Errors are ignored, so a child that wrote no debug log leaves no artefact and does not turn
    // success into failure.
    std::filesystem::copy_file(ChildDebugLog(folder), TestArtefactPath(artefact_name),
                               std::filesystem::copy_options::overwrite_existing, error);
}

int RunOnDrawing(TXConnection& x, const TempDir& folder, const std::filesystem::path& drawing,
                 const std::string& debug_log_artefact, const std::function<int(TDrawingRun& run)>& steps,
                 const std::vector<std::string>& launcher)
{
    // An empty path is the failure sign from SaveDrawing and WriteDrawing.
    if (drawing.empty())
        return Fail("could not write the drawing");
    ParkPointer(x);
    std::optional<TDrawingRun> run = StartOnDrawing(x, folder, drawing, launcher);
    // StartOnDrawing has already reported why.
    if (!run)
        return 1;
    const int failed = steps(*run);
    // The debug log is kept only when a step fails. When run goes out of scope, it kills the child
    // if it still runs.
    if (failed)
        KeepDebugLog(folder, debug_log_artefact);
    return failed;
}

int ReportsABadDrawing(TXConnection& x, const TempDir& folder, const std::string& argument,
                       const std::string& artefact_name, const std::vector<std::string>& launcher)
{
    // The caption of the program's message boxes.
    const std::string message_caption = "Zuview";
    std::vector<std::string> command = launcher;
    command.insert(command.end(), { ZUVIEW_EXECUTABLE, argument });
    TChild zuview(command, ChildEnvironment(folder));
    if (!zuview.Started())
        return Fail(std::string("could not start ") + ZUVIEW_EXECUTABLE);

    const auto is_message = [&](const std::string& title) { return title == message_caption; };
    const std::optional<TXConnection::TFound> message
        = WaitForWindow(x, zuview, is_message, "the message about " + argument);
    if (!message)
        return 1;
    std::printf("message box: %s\n", message->title.c_str());
    // The main window's caption is the program's title alone.
    const std::string program_title = message_caption + " ";
    const auto is_main_window = [&](const std::string& title) {
        return title.starts_with(program_title) && title.find(" - ") == std::string::npos;
    };
    // The message must come after the main window, so the main window has to exist already.
    if (!x.FindWindow(is_main_window))
        return Fail("the message about " + argument + " shows before the main window");
    if (const int failed = KeepPicture(x, message->window, artefact_name))
        return failed;
    // The main window takes no close request while the message box is up.
    x.RequestClose(message->window);
    if (const int failed = WaitWhileShown(x, zuview, is_message, "the message box", exit_wait))
        return failed;

    const std::optional<TXConnection::TFound> window
        = WaitForWindow(x, zuview, is_main_window, "the main window without a drawing");
    if (!window)
        return 1;
    std::printf("window: %s\n", window->title.c_str());
    // The bad argument must leave the program running with no drawing and ending cleanly on close.
    return CloseAndExpectCleanEnd(x, zuview, window->window);
}

int ExpectCleanEnd(TChild& zuview, const std::string& after, const std::function<bool()>& fault,
                   const std::string& fault_told)
{
    return ExpectEnd(zuview, 0, after, fault, fault_told);
}

// Polls until the child ends, or until `fault`, tested only while the child still runs, turns
// true; a fault seen first is what gets reported. Ending by a signal, or with any exit status
// other than `expected`, fails.
int ExpectEnd(TChild& zuview, int expected, const std::string& after, const std::function<bool()>& fault,
              const std::string& fault_told)
{
    std::optional<int> status;
    bool fault_first = false;
    ::WaitUntil(
        [&] {
            status = zuview.WaitStatus();
            fault_first = !status && fault && fault();
            return status || fault_first;
        },
        exit_wait, poll_step);
    if (fault_first)
        return Fail(fault_told);
    if (!status)
        return Fail("zuview did not end after " + after);
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != expected)
        return Fail("zuview ended with " + DescribeStatus(*status) + ", not exit status " + std::to_string(expected));
    std::printf("zuview ended with exit status %d after %s\n", expected, after.c_str());
    return 0;
}

int CloseAndExpectCleanEnd(TXConnection& x, TChild& zuview, TXConnection::TWindow window)
{
    // Only requests the close; the wait for the end and the exit status check are in
    // ExpectCleanEnd.
    x.RequestClose(window);
    return ExpectCleanEnd(zuview, "its window was asked to close");
}

} // namespace smoke
