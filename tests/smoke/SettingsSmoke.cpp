// The settings file at the start and end of the real executable on a real
// X server (CTest runs it under Xvfb).
//
// A settings folder that cannot be written: a file stands where the folder
// would be, which no user, root included, can write into.
//
// Asked to close, the program says so in one message box while its main
// window still shows (the message names the file: the picture of the box is
// kept in the test artefacts); once the message is closed, the program ends
// with status 0 without another message: nothing writes the file again as
// the windows go.
//
// A file whose places and sizes are at the ends of 32 bits (the sanitizer
// build stops at an overflow), with lines nobody reads of half a megabyte
// and more, under a window manager, the program opening a plan of blocks
// placing blocks: the main window, its frame and the tool windows, docked
// and floating, start on the screen; the file the program writes as it
// closes holds places within the screen, keeps the lines it does not know,
// and the next start takes those places.

#include "tests/print/PlanDrawing.h"
#include "tests/smoke/SmokeSupport.h"
#include "tests/smoke/XWindows.h"
#include "tests/support/TempDir.h"

#include "document/ZhdData.h"
#include "platform/ui/IniFile.h"

#include <QRect>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

namespace {

using namespace smoke;

// The caption of the program's message boxes; the main window's begins with
// it and a blank.
constexpr char message_caption[] = "Zuview";

bool IsMainWindow(const std::string& title)
{
    return title.starts_with(message_caption + std::string(" "));
}

// Until the program ends, which it must do with status 0 and without
// showing another message.
int EndsWithoutAnotherMessage(TXConnection& x, TChild& zuview)
{
    return ExpectCleanEnd(
        zuview, "one message", [&] { return x.FindWindow(TitleIs(message_caption)).has_value(); },
        "a second message shows after the first was closed");
}

int ToldOnceOverTheWindow(TXConnection& x, const TempDir& folder)
{
    std::filesystem::create_directories(folder.Path() / "config");
    if (!(std::ofstream(folder.Path() / "config" / "zuview") << "not a folder"))
        return Fail("could not write the file in the settings folder's place");
    TChild zuview({ ZUVIEW_EXECUTABLE }, ChildEnvironment(folder));
    if (!zuview.Started())
        return Fail(std::string("could not start ") + ZUVIEW_EXECUTABLE);
    const std::optional<TXConnection::TFound> window = WaitForWindow(x, zuview, IsMainWindow, "the main window");
    if (!window)
        return 1;
    x.Activate(window->window);
    x.RequestClose(window->window);
    const std::optional<TXConnection::TFound> message
        = WaitForWindow(x, zuview, TitleIs(message_caption), "the message that the settings cannot be written");
    if (!message)
        return 1;
    if (!x.FindWindow(IsMainWindow))
        return Fail("the message shows after the main window has gone");
    if (const int failed = KeepPicture(x, message->window, "zuview_unwritable_settings.png"))
        return failed;
    x.RequestClose(message->window);
    if (const int failed = WaitWhileShown(x, zuview, TitleIs(message_caption), "the message", exit_wait))
        return failed;
    return EndsWithoutAnotherMessage(x, zuview);
}

// --- Places at the ends of 32 bits ---

constexpr char absurd_places[] =
    "; lines nobody reads stay\n"
    "[Position]\nLeft=-2147483648\nTop=2147483647\nWidth=2147483647\nHeight=-2147483648\nWindowState=0\n"
    "Unknown=kept\n"
    "[ToolWindowLayer]\nRev=3\nVisible=1\nDockedTo=DockTop\nLastDock=DockTop\nDockRow=4\nDockPos=2147483647\n"
    "ClientWidth=2147483647\nClientHeight=2147483647\n"
    "[ToolWindowGroup]\nRev=3\nVisible=1\nDockedTo=+\nLastDock=DockTop\nDockRow=-2147483648\nDockPos=0\n"
    "FloatLeft=2147483647\nFloatTop=-2147483648\nClientWidth=-2147483648\nClientHeight=2147483647\n"
    "[ToolbarFile]\nRev=3\nVisible=1\nDockedTo=+\nLastDock=DockTop\nDockRow=0\nDockPos=0\n"
    "FloatLeft=-2147483648\nFloatTop=2147483647\nFloatRightX=2147483647\n";

// Lines nobody reads at sizes that once took the sanitizer build minutes to
// start with: a section whose name is 512 KB long, with a value of 1 MB.
const std::string long_section_name(512 * 1024, 'n');
const std::string long_value(1024 * 1024, 'v');

std::string AbsurdSettings()
{
    return absurd_places + ("[" + long_section_name + "]\nKey=" + long_value + "\n");
}

constexpr char8_t group_window_caption[] = u8"グループ";

std::string Describe(const QRect& rect)
{
    return std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + " at " + std::to_string(rect.x())
        + "," + std::to_string(rect.y());
}

// The main window once framed within the screen, and the tool windows
// floating over it once it is active on the screen; with a place
// remembered, the frame there. The program fits a first window to the
// screen once it is framed.
int StartsWithinTheScreen(TXConnection& x, TChild& zuview, const std::string& run,
                          const std::optional<QPoint>& remembered)
{
    const std::optional<TXConnection::TFound> window = WaitForWindow(x, zuview, IsMainWindow, "the main window");
    if (!window)
        return 1;
    if (WaitUntil(zuview, [&] { return x.FrameOf(window->window) != window->window; },
                  "the window manager to frame the main window"))
        return 1;
    const QRect screen(QPoint(), x.ScreenSize());
    const auto frame = [&] { return x.ScreenRect(x.FrameOf(window->window)); };
    if (WaitUntil(zuview, [&] { return screen.contains(frame()); }, run + ": the main window within the screen"))
        return Fail(run + ": the main window's frame leaves the screen: " + Describe(frame()));
    std::printf("%s: main window framed at %s\n", run.c_str(), Describe(frame()).c_str());
    if (remembered && frame().topLeft() != *remembered)
        return Fail(run + ": the frame is not where the file says: " + Describe(frame()));
    x.Activate(window->window);
    for (const char8_t* caption : { group_window_caption, file_toolbar_caption }) {
        const std::optional<TXConnection::TFound> floating
            = WaitForWindow(x, zuview, TitleIs(Utf8(caption)), run + ": the floating " + Utf8(caption));
        if (!floating)
            return 1;
        const QRect place = x.ScreenRect(floating->window);
        std::printf("%s: %s floats at %s\n", run.c_str(), Utf8(caption).c_str(), Describe(place).c_str());
        // Where its caption starts it can be taken back by hand; a window
        // partly on the screen stays where it is.
        if (!screen.contains(place.topLeft()))
            return Fail(run + ": " + Utf8(caption) + " leaves the screen: " + Describe(place));
    }
    if (const int failed = KeepPicture(x, x.FrameOf(window->window), "zuview_absurd_places_" + run + ".png"))
        return failed;
    return CloseAndExpectCleanEnd(x, zuview, window->window);
}

// What the program wrote as it closed: places and sizes that the screen
// holds, and the line nobody reads; the window's place, or nothing, with the
// failure told.
std::optional<QPoint> WrittenWithinTheScreen(TXConnection& x, const TempDir& folder)
{
    const TIniFile file(folder.Path() / "config" / "zuview" / "Zuview.ini");
    const QRect screen(QPoint(), x.ScreenSize());
    const auto read = [&](const char* section, const char* key) { return file.ReadInteger(section, key, -1); };
    const QRect window(read("Position", "Left"), read("Position", "Top"), read("Position", "Width"),
                       read("Position", "Height"));
    if (!screen.contains(window)) {
        Fail("the window's place written leaves the screen: " + Describe(window));
        return std::nullopt;
    }
    for (const char* tool_window : { "ToolWindowLayer", "ToolWindowGroup" }) {
        const QRect client(QPoint(), QSize(read(tool_window, "ClientWidth"), read(tool_window, "ClientHeight")));
        if (client.isEmpty() || !screen.contains(client) || read(tool_window, "DockPos") > screen.width()) {
            Fail(std::string("the place of ") + tool_window + " written leaves the screen: " + Describe(client)
                 + ", along its dock at " + std::to_string(read(tool_window, "DockPos")));
            return std::nullopt;
        }
    }
    if (file.ReadString("Position", "Unknown", "") != "kept"
        || file.ReadString(long_section_name, "Key", "") != long_value) {
        Fail("the lines nobody reads were not kept");
        return std::nullopt;
    }
    return window.topLeft();
}

int AbsurdPlacesStartWithinTheScreen(TXConnection& x, const TempDir& folder)
{
    const std::optional<TChild> manager = StartWindowManager(x, folder);
    if (!manager)
        return 1;
    ParkPointer(x);
    if (!WriteSettings(folder, AbsurdSettings()))
        return Fail("could not write the settings file");
    TZhdData plan;
    MakePlanDrawing(plan, folder.Path());
    const std::filesystem::path drawing = SaveDrawing(plan, folder, "plan.zhd");
    if (drawing.empty())
        return Fail("could not write the drawing");
    std::optional<QPoint> remembered;
    for (const std::string run : { "first", "second" }) {
        TChild zuview({ ZUVIEW_EXECUTABLE, drawing.string() }, ChildEnvironment(folder));
        if (!zuview.Started())
            return Fail(std::string("could not start ") + ZUVIEW_EXECUTABLE);
        if (const int failed = StartsWithinTheScreen(x, zuview, run, remembered)) {
            KeepDebugLog(folder, "zuview_absurd_places_debug.log");
            return failed;
        }
        remembered = WrittenWithinTheScreen(x, folder);
        if (!remembered)
            return 1;
    }
    return 0;
}

} // namespace

int main()
{
    TXConnection x;
    if (!x.Valid())
        return Fail("no X display (run under xvfb-run)");
    const TempDir unwritable;
    const TempDir absurd;
    return RunInTurn({ [&] { return ToldOnceOverTheWindow(x, unwritable); },
                       [&] { return AbsurdPlacesStartWithinTheScreen(x, absurd); } });
}
