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
// Numbers past the largest integer typed into the view toolbar's print
// pitch and trace width (3000000000 and 9999999999) show, once each edit is
// left, as the largest value they take, 100000, with its six digits whole
// (the pictures of the bar are kept), and the settings file keeps that
// value as the program ends.
//
// A file whose places and sizes are at the ends of 32 bits (the sanitizer
// build stops at an overflow), with lines nobody reads of half a megabyte
// and more, under a window manager, the program opening a plan of blocks
// placing blocks: the main window, its frame and the tool windows, docked
// and floating, start on the screen; the file the program writes as it
// closes holds places within the screen, keeps the lines it does not know,
// and the next start takes those places.
//
// Each of the three runs is a test of its own.

#include "tests/print/PlanDrawing.h"
#include "tests/smoke/SmokeSupport.h"
#include "tests/smoke/XWindows.h"
#include "tests/support/TempDir.h"

#include "document/ZhdData.h"
#include "platform/ui/IniFile.h"

#include <QImage>
#include <QRect>

#include <X11/keysym.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The view toolbar floats below the main window, with the trace width's
// edit in use: the monochrome transparency and the width trace ticked.
constexpr char8_t view_toolbar_caption[] = u8"表示設定";
constexpr char view_settings[] = "[ToolbarView]\nRev=3\nVisible=1\nDockedTo=+\nLastDock=DockTop\nDockRow=0\n"
                                 "DockPos=0\nFloatLeft=100\nFloatTop=900\n"
                                 "[ViewCheck]\nTransparent=1\nTrace=1\n";
// Typed into the bar's edits from its left, the print pitch and the trace
// width, and the settings' keys of each.
struct TTypedNumber {
    const char32_t* typed;
    const char* key;
};
constexpr TTypedNumber typed_numbers[] = { { U"3000000000", "PrtPitch" }, { U"9999999999", "TraceWidth" } };
// What each shows once left and the settings keep: the largest value.
constexpr char largest_value[] = "100000";
constexpr int largest_value_digits = 6;
// A white run at least this long on a row of the bar is an edit's.
constexpr int least_edit_width = 24;

bool IsWhite(const QImage& picture, int x, int y)
{
    return (picture.pixel(x, y) & 0xffffff) == 0xffffff;
}

bool IsInk(const QImage& picture, int x, int y)
{
    return qGray(picture.pixel(x, y)) < 128;
}

// The selection's blue behind an edit's text, which the bar shows nowhere
// else; inside the box's edges, where the frame of the edit with the focus
// takes the same colour.
bool ShowsSelection(const QImage& bar, const QRect& box)
{
    const QRect inside = box.adjusted(2, 2, -2, -2);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = bar.valid(x, y) ? bar.pixel(x, y) : qRgb(255, 255, 255);
            if (qBlue(pixel) > qRed(pixel) + 50)
                return true;
        }
    }
    return false;
}

// The white runs of at least least_edit_width pixels on a row.
std::vector<std::pair<int, int>> WhiteRuns(const QImage& picture, int y)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < picture.width();) {
        int end = x;
        while (end < picture.width() && IsWhite(picture, end, y))
            ++end;
        if (end - x >= least_edit_width)
            runs.emplace_back(x, end - 1);
        x = end + 1;
    }
    return runs;
}

// The bar's enabled edits, left to right: the white boxes on its row with
// the most and the longest white runs (above or below their texts), each
// as high as the white column at its left end.
std::vector<QRect> EditBoxes(const QImage& bar)
{
    int best_row = -1;
    std::pair<std::size_t, int> best { 0, 0 };
    for (int y = 0; y < bar.height(); ++y) {
        const std::vector<std::pair<int, int>> runs = WhiteRuns(bar, y);
        int length = 0;
        for (const auto& [left, right] : runs)
            length += right - left + 1;
        if (std::pair { runs.size(), length } > best) {
            best = { runs.size(), length };
            best_row = y;
        }
    }
    std::vector<QRect> boxes;
    if (best_row < 0)
        return boxes;
    for (const auto& [left, right] : WhiteRuns(bar, best_row)) {
        int top = best_row;
        int bottom = best_row;
        while (top > 0 && IsWhite(bar, left, top - 1))
            --top;
        while (bottom + 1 < bar.height() && IsWhite(bar, left, bottom + 1))
            ++bottom;
        boxes.emplace_back(QPoint(left, top), QPoint(right, bottom));
    }
    return boxes;
}

// The characters the box shows: runs of columns with ink, within it.
int CharactersIn(const QImage& bar, const QRect& box)
{
    int characters = 0;
    bool in_character = false;
    for (int x = box.left(); x <= box.right(); ++x) {
        bool ink = false;
        for (int y = box.top(); y <= box.bottom() && !ink; ++y)
            ink = IsInk(bar, x, y);
        characters += ink && !in_character;
        in_character = ink;
    }
    return characters;
}

// The settings file's line of the key, or an empty text.
std::string SettingsLine(const TempDir& folder, const std::string& key)
{
    const std::string settings = ReadFileBytes(folder.Path() / "config" / "zuview" / "Zuview.ini");
    const std::size_t at = settings.find("\n" + key + "=");
    if (at == std::string::npos)
        return {};
    return settings.substr(at + 1, settings.find('\n', at + 1) - at - 1);
}

int TypedPastAnIntShowsTheLargestValue(TXConnection& x, const TempDir& folder)
{
    if (!WriteSettings(folder, view_settings))
        return Fail("could not write the settings file");
    const int run = RunOnDrawing(x, folder, WriteDrawing(folder), "zuview_typed_numbers_debug.log",
                                 [&](TDrawingRun& drawing_run) {
        TChild& zuview = drawing_run.zuview;
        // The floating toolbar shows once the main window is active.
        x.Activate(drawing_run.window);
        const std::optional<TXConnection::TFound> bar
            = WaitForWindow(x, zuview, TitleIs(Utf8(view_toolbar_caption)), "the floating view toolbar");
        if (!bar)
            return 1;
        if (const int failed = KeepPicture(x, bar->window, "zuview_typed_numbers_bar.png"))
            return failed;
        const std::vector<QRect> boxes = EditBoxes(x.Grab(bar->window));
        if (boxes.size() < std::size(typed_numbers))
            return Fail("the view toolbar shows " + std::to_string(boxes.size()) + " edits, not the print pitch "
                        "and the trace width");
        for (std::size_t i = 0; i < std::size(typed_numbers); ++i) {
            const std::string edit = std::string("the view toolbar's edit of ") + typed_numbers[i].key;
            if (const int failed = ClickForKeys(x, zuview, bar->window, boxes[i].center(), edit))
                return failed;
            // The keys reach the edit once its text shows selected.
            x.TypeKeyWith(XK_Control_L, XK_a);
            if (const int failed = WaitUntil(
                    zuview, [&] { return ShowsSelection(x.Grab(bar->window), boxes[i]); },
                    edit + " to show its text selected"))
                return failed;
            if (!x.TypeText(typed_numbers[i].typed))
                return Fail("the keymap has no spare key to type the number on");
            x.TypeKey(XK_Tab);
        }
        ParkPointer(x);
        QImage picture;
        const int shown = WaitUntil(
            zuview,
            [&] {
                picture = x.Grab(bar->window);
                for (std::size_t i = 0; i < std::size(typed_numbers); ++i) {
                    if (picture.isNull() || CharactersIn(picture, boxes[i]) != largest_value_digits)
                        return false;
                }
                return true;
            },
            std::string("the edits to show ") + largest_value + " whole");
        SaveArtefact(picture, "zuview_typed_numbers_left.png");
        if (shown)
            return shown;
        return CloseAndExpectCleanEnd(x, zuview, drawing_run.window);
    });
    if (run)
        return run;
    for (const TTypedNumber& number : typed_numbers) {
        const std::string line = SettingsLine(folder, number.key);
        std::printf("settings: %s\n", line.c_str());
        if (line != number.key + std::string("=") + largest_value)
            return Fail(std::string("the settings keep ") + number.key + " as \"" + line + "\", not "
                        + largest_value);
    }
    return 0;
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

// Each part is a test of its own (CTest's smoke.settings.<part>).
int main(int argc, char** argv)
{
    return RunNamedPart(argc, argv, {
        { "unwritable", ToldOnceOverTheWindow },
        { "typed_numbers", TypedPastAnIntShowsTheLargestValue },
        { "absurd_places", AbsurdPlacesStartWithinTheScreen },
    });
}
