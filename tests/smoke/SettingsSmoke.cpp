// The settings file at the start and end of the real executable on a real
// X server (CTest runs it under Xvfb).
//
// A settings folder that cannot be written: a file stands where the folder
// would be, which no user, root included, can write into.
//
// Asked to close, the program closes its window at once and then says, in
// one message box (the message names the file and why: the picture of the
// box is kept in the test artefacts, the trace names the reason), that it
// could not save the file; once the message is closed, the program ends
// with exit status 1 without another message: nothing writes the file
// again as the windows go.
//
// Numbers past the largest integer typed into the view toolbar's print
// pitch and trace width (3000000000 and 9999999999) show, once each edit is
// left, as the largest value they take, 100000, with its six digits whole
// (the pictures of the bar are kept), and the settings file keeps that
// value as the program ends.
//
// Numbers typed in full-width digits into the same edits are taken; letters
// are refused with a message, after which the edit has the keys back with
// the letters selected, and the number typed then is taken. Under a window
// manager, a blank inside a number and a comma typed into the print pitch
// ("1 2", "0,5") are no part of an integer: each is refused in the same
// way, told once, kept as typed, never taken as 12 or 5.
//
// A file whose places and sizes are at the ends of 32 bits (the sanitizer
// build stops at an overflow), with lines nobody reads of half a megabyte
// and more, under a window manager, the program opening a plan of blocks
// placing blocks: the main window, its frame and the tool windows, docked
// and floating, start on the screen; the file the program writes as it
// closes holds places within the screen, keeps the lines it does not know,
// and the next start takes those places.
//
// Places remembered larger than the screen (100000 x 100000, 5000 x 3000
// from a larger monitor) or on a screen that is gone, under a window
// manager: the main window's frame starts within the screen, the File
// menu opens to a real click and its "終了" ends the program, the file
// then holds the place as it showed, and a second start shows it there
// again and writes it unchanged.
//
// The same places with the window remembered maximised, on screens of
// 1920 x 1080 and 1024 x 768, one that fits and one wider than the screen
// only: started maximised and given its normal size by the window manager,
// as its button asks it (one part) or after a double click on the title bar
// (another), the frame lies within the screen (filling it, from a place
// larger than it), the place that fits where it was, the wide one as wide
// as the screen; the program's trace says it has settled there. The file
// written as "終了" ends the program holds the place as it showed, with the
// normal state, and the next start shows it there and writes it unchanged.
// Moved by the user once settled, partly beyond the screen, the window
// stays there and is written so. They start the program from a folder of
// its own.
//
// Each of the eight parts is a test of its own, the last two on each of
// their two screens.

#include "tests/print/PlanDrawing.h"
#include "tests/smoke/ProgramLog.h"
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
#include <functional>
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

// Until the program ends, which it must do with exit status `status` and
// without showing another message.
int EndsWithoutAnotherMessage(TXConnection& x, TChild& zuview, int status = 0)
{
    return ExpectEnd(
        zuview, status, "one message", [&] { return x.FindWindow(TitleIs(message_caption)).has_value(); },
        "a second message shows after the first was closed");
}

int ToldOnceTheWindowHasGone(TXConnection& x, const TempDir& folder)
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
    if (const int failed = WaitWhileShown(x, zuview, IsMainWindow, "the main window", exit_wait))
        return failed;
    const std::optional<TXConnection::TFound> message
        = WaitForWindow(x, zuview, TitleIs(message_caption), "the message that the settings cannot be written");
    if (!message)
        return 1;
    if (const int failed = KeepPicture(x, message->window, "zuview_unwritable_settings.png"))
        return failed;
    x.RequestClose(message->window);
    if (const int failed = WaitWhileShown(x, zuview, TitleIs(message_caption), "the message", exit_wait))
        return failed;
    if (const int failed = EndsWithoutAnotherMessage(x, zuview, 1))
        return failed;
    const std::string told = "settings file not saved: " + (folder.Path() / "config/zuview/Zuview.ini").string()
        + " (missing folder)";
    if (ReadFileBytes(ChildDebugLog(folder)).find(told) == std::string::npos)
        return Fail("the trace does not say \"" + told + "\"");
    return 0;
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

// Until the bar's edit in `box` shows its text selected, as it does with
// the keys; the failure told with `what`, the bar's last picture kept as
// `artefact`.
int WaitForSelection(TXConnection& x, TChild& zuview, TXConnection::TWindow bar, const QRect& box,
                     const std::string& what, const std::string& artefact)
{
    QImage picture;
    const int failed = WaitUntil(
        zuview, [&] {
            picture = x.Grab(bar);
            return !picture.isNull() && ShowsSelection(picture, box);
        },
        what);
    if (failed)
        SaveArtefact(picture, artefact);
    return failed;
}

// A click into the edit, and once the program has taken it, Ctrl+A, which
// selects its text, and the text typed over it.
int TypeIntoEdit(TXConnection& x, TChild& zuview, TProgramLog& log, TXConnection::TWindow bar, const QRect& box,
                 const std::u32string& typed, const std::string& what)
{
    if (const int failed = ClickTakenForKeys(x, zuview, log, bar, box.center(), what))
        return failed;
    x.TypeKeyWith(XK_Control_L, XK_a);
    if (const int failed
        = WaitForSelection(x, zuview, bar, box, what + " to have the keys", "zuview_typed_unselected.png"))
        return failed;
    if (!x.TypeText(typed))
        return Fail("the keymap has no spare key to type on");
    return 0;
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

// Whether the settings file keeps the key at the value; the failure told.
int SettingKept(const TempDir& folder, const std::string& key, const std::string& value)
{
    const std::string line = SettingsLine(folder, key);
    std::printf("settings: %s\n", line.c_str());
    if (line != key + "=" + value)
        return Fail("the settings keep " + key + " as \"" + line + "\", not " + value);
    return 0;
}

// The floating view toolbar, once it shows over the active main window,
// its picture kept as `artefact`, and its enabled edits left to right, the
// print pitch's and the trace width's first; nothing, the failure told,
// when it does not show or shows fewer than those two.
struct TViewToolbar {
    TXConnection::TWindow window = 0;
    std::vector<QRect> edits;
};
std::optional<TViewToolbar> ShownViewToolbar(TXConnection& x, TDrawingRun& run, const std::string& artefact)
{
    x.Activate(run.window);
    const std::optional<TXConnection::TFound> bar
        = WaitForWindow(x, run.zuview, TitleIs(Utf8(view_toolbar_caption)), "the floating view toolbar");
    if (!bar || KeepPicture(x, bar->window, artefact) != 0)
        return std::nullopt;
    TViewToolbar shown { bar->window, {} };
    const auto two_edits = [&](const QImage& picture) {
        shown.edits = EditBoxes(picture);
        return shown.edits.size() >= 2;
    };
    if (WaitForPicture(x, run.zuview, bar->window, two_edits,
                       "the view toolbar to show the print pitch's and the trace width's edits")
        != 0) {
        std::printf("the view toolbar shows %zu edits\n", shown.edits.size());
        return std::nullopt;
    }
    return shown;
}

// Until the bar's picture `shows` what the edits left should show, that
// picture kept as `artefact`; then the program closed, which must end with
// status 0.
int ShowsThenEnds(TXConnection& x, TDrawingRun& run, TXConnection::TWindow bar,
                  const std::function<bool(const QImage&)>& shows, const std::string& what,
                  const std::string& artefact)
{
    ParkPointer(x);
    if (const int failed = WaitForPicture(x, run.zuview, bar, shows, what, artefact))
        return failed;
    return CloseAndExpectCleanEnd(x, run.zuview, run.window);
}

int TypedPastAnIntShowsTheLargestValue(TXConnection& x, const TempDir& folder)
{
    if (!WriteSettings(folder, view_settings))
        return Fail("could not write the settings file");
    const int run = RunOnDrawing(x, folder, WriteDrawing(folder), "zuview_typed_numbers_debug.log",
                                 [&](TDrawingRun& drawing_run) {
        // The floating toolbar shows once the main window is active.
        const std::optional<TViewToolbar> bar = ShownViewToolbar(x, drawing_run, "zuview_typed_numbers_bar.png");
        if (!bar)
            return 1;
        const std::vector<QRect>& boxes = bar->edits;
        TProgramLog log(ChildDebugLog(folder));
        for (std::size_t i = 0; i < std::size(typed_numbers); ++i) {
            const std::string edit = std::string("the view toolbar's edit of ") + typed_numbers[i].key;
            if (const int failed
                = TypeIntoEdit(x, drawing_run.zuview, log, bar->window, boxes[i], typed_numbers[i].typed, edit))
                return failed;
            x.TypeKey(XK_Tab);
        }
        return ShowsThenEnds(
            x, drawing_run, bar->window,
            [&](const QImage& picture) {
                for (std::size_t i = 0; i < std::size(typed_numbers); ++i) {
                    if (CharactersIn(picture, boxes[i]) != largest_value_digits)
                        return false;
                }
                return true;
            },
            std::string("the edits to show ") + largest_value + " whole", "zuview_typed_numbers_left.png");
    });
    if (run)
        return run;
    for (const TTypedNumber& number : typed_numbers) {
        if (const int failed = SettingKept(folder, number.key, largest_value))
            return failed;
    }
    return 0;
}

// --- Numbers typed as an input method types them ---

// Typed in full-width digits into the print pitch's edit: "１２０" is 120.
// Into the trace width's edit, full-width letters: no number, refused.
constexpr char32_t full_width_pitch[] = U"１２０";
constexpr char pitch_taken[] = "120";
constexpr char32_t full_width_letters[] = U"ａｂ";
constexpr char32_t full_width_trace[] = U"１５";
constexpr char trace_taken[] = "15";

// The message that the text typed into the bar's edit in `box` and left is
// no integer, its picture kept as "<artefacts>_refused.png", answered; then
// the edit has the keys back, its text selected, and the bar's picture is
// kept as "<artefacts>_kept.png".
int ToldThenBackInTheEdit(TXConnection& x, TChild& zuview, TXConnection::TWindow bar, const QRect& box,
                          const std::string& edit, const std::string& artefacts)
{
    const std::optional<TXConnection::TFound> message
        = WaitForWindow(x, zuview, TitleIs(message_caption), "the message that " + edit + " typed is no integer");
    if (!message)
        return 1;
    if (const int failed = KeepPicture(x, message->window, artefacts + "_refused.png"))
        return failed;
    x.Activate(message->window);
    x.TypeKey(XK_Return);
    if (const int failed = WaitWhileShown(x, zuview, TitleIs(message_caption), "the message", exit_wait))
        return failed;
    if (const int failed = WaitForSelection(x, zuview, bar, box, edit + " to have the keys back, its text selected",
                                            artefacts + "_not_back.png"))
        return failed;
    // The selection shows before the bar has the keyboard's focus back
    // from the message, which the keys typed then would not reach.
    if (const int failed = WaitForKeys(x, zuview, bar, "the view toolbar"))
        return failed;
    return KeepPicture(x, bar, artefacts + "_kept.png");
}

// "１２０" typed into the print pitch's edit and left shows as 120; "ａｂ"
// typed into the trace width's edit and left is told as no integer, and the
// edit has the keys back with the text selected, so that "１５" typed then
// replaces it. Both show once left, and the settings file keeps 120 and 15.
int FullWidthNumbersAreTakenAndLettersRefused(TXConnection& x, const TempDir& folder)
{
    if (!WriteSettings(folder, view_settings))
        return Fail("could not write the settings file");
    const int run = RunOnDrawing(x, folder, WriteDrawing(folder), "zuview_typed_full_width_debug.log",
                                 [&](TDrawingRun& drawing_run) {
        TChild& zuview = drawing_run.zuview;
        const std::optional<TViewToolbar> bar
            = ShownViewToolbar(x, drawing_run, "zuview_typed_full_width_bar.png");
        if (!bar)
            return 1;
        const QRect& pitch = bar->edits[0];
        const QRect& trace = bar->edits[1];
        TProgramLog log(ChildDebugLog(folder));
        if (const int failed = TypeIntoEdit(x, zuview, log, bar->window, pitch, full_width_pitch, "the print pitch"))
            return failed;
        x.TypeKey(XK_Tab);
        if (const int failed = TypeIntoEdit(x, zuview, log, bar->window, trace, full_width_letters, "the trace width"))
            return failed;
        x.TypeKey(XK_Tab);
        if (const int failed
            = ToldThenBackInTheEdit(x, zuview, bar->window, trace, "the trace width", "zuview_typed_full_width"))
            return failed;
        if (!x.TypeText(full_width_trace))
            return Fail("the keymap has no spare key to type on");
        x.TypeKey(XK_Tab);
        return ShowsThenEnds(
            x, drawing_run, bar->window,
            [&](const QImage& picture) {
                return !ShowsSelection(picture, trace) && CharactersIn(picture, pitch) == 3
                    && CharactersIn(picture, trace) == 2;
            },
            std::string("the edits to show ") + pitch_taken + " and " + trace_taken,
            "zuview_typed_full_width_left.png");
    });
    if (run)
        return run;
    return RunInTurn({ [&] { return SettingKept(folder, "PrtPitch", pitch_taken); },
                       [&] { return SettingKept(folder, "TraceWidth", trace_taken); } });
}

// A blank inside a number and a comma typed into the print pitch's edit
// are no part of an integer; the program is started from a folder of its
// own, neither the drawing's nor its own, under a window manager.
constexpr char32_t blank_pitch[] = U"1 2";
constexpr char32_t comma_pitch[] = U"0,5";
constexpr char mended_pitch[] = "50";

// "1 2" typed into the print pitch's edit and left is told as no integer,
// never taken as 12, once: the edit has the keys back with the text kept
// as typed, selected. So is "0,5", never taken as 5. Mended, "0," taken
// off its front and a "0" typed at its end, it is 50 (had the edit held
// "5" or its old value, the same keys would make 0, which it takes as 1),
// which the edit shows once left and the settings file keeps.
int ACommaTypedIsToldNotDropped(TXConnection& x, const TempDir& folder)
{
    const std::optional<TChild> manager = StartWindowManager(x, folder);
    if (!manager)
        return 1;
    if (!WriteSettings(folder, view_settings))
        return Fail("could not write the settings file");
    const std::filesystem::path elsewhere = folder.Path() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    const int run = RunOnDrawing(
        x, folder, WriteDrawing(folder), "zuview_typed_comma_debug.log",
        [&](TDrawingRun& drawing_run) {
            TChild& zuview = drawing_run.zuview;
            const std::optional<TViewToolbar> bar = ShownViewToolbar(x, drawing_run, "zuview_typed_comma_bar.png");
            if (!bar)
                return 1;
            const QRect& pitch = bar->edits[0];
            TProgramLog log(ChildDebugLog(folder));
            for (const auto& [typed, artefacts] : { std::pair { blank_pitch, "zuview_typed_blank" },
                                                    std::pair { comma_pitch, "zuview_typed_comma" } }) {
                if (const int failed = TypeIntoEdit(x, zuview, log, bar->window, pitch, typed, "the print pitch"))
                    return failed;
                x.TypeKey(XK_Tab);
                if (const int failed
                    = ToldThenBackInTheEdit(x, zuview, bar->window, pitch, "the print pitch", artefacts))
                    return failed;
            }
            // The main window takes Home, End and the arrows for the view: a
            // click left of the right-aligned text puts the cursor before it,
            // one right of it after it.
            if (const int failed = ClickTakenForKeys(x, zuview, log, bar->window,
                                                     QPoint(pitch.left() + 4, pitch.center().y()),
                                                     "the print pitch's edit before its text"))
                return failed;
            x.TypeKey(XK_Delete);
            x.TypeKey(XK_Delete);
            if (const int failed = ClickTakenForKeys(x, zuview, log, bar->window,
                                                     QPoint(pitch.right() - 3, pitch.center().y()),
                                                     "the print pitch's edit after its text"))
                return failed;
            if (!x.TypeText(U"0"))
                return Fail("the keymap has no spare key to type on");
            x.TypeKey(XK_Tab);
            return ShowsThenEnds(
                x, drawing_run, bar->window,
                [&](const QImage& picture) {
                    return !ShowsSelection(picture, pitch) && CharactersIn(picture, pitch) == 2;
                },
                std::string("the print pitch to show ") + mended_pitch, "zuview_typed_comma_left.png");
        },
        { "/usr/bin/env", "-C", elsewhere.string() });
    if (run)
        return run;
    return SettingKept(folder, "PrtPitch", mended_pitch);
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

// The main window's place as the settings file holds it: its frame's
// top-left and its inside's size.
QRect WrittenPlace(const TempDir& folder)
{
    const TIniFile file(folder.Path() / "config" / "zuview" / "Zuview.ini");
    const auto read = [&](const char* key) { return file.ReadInteger("Position", key, -1); };
    return { read("Left"), read("Top"), read("Width"), read("Height") };
}

// What the program wrote as it closed: places and sizes that the screen
// holds, and the line nobody reads; the window's place, or nothing, with the
// failure told.
std::optional<QPoint> WrittenWithinTheScreen(TXConnection& x, const TempDir& folder)
{
    const TIniFile file(folder.Path() / "config" / "zuview" / "Zuview.ini");
    const QRect screen(QPoint(), x.ScreenSize());
    const auto read = [&](const char* section, const char* key) { return file.ReadInteger(section, key, -1); };
    const QRect window = WrittenPlace(folder);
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

// --- Places larger than the screen ---

// The File menu's title, the first on the menu bar at the window's top
// left: a point well inside it, from the window's top-left pixel.
constexpr QPoint file_menu_title(24, 8);

// The lowest item of an open menu: the middle of the lowest run of rows
// with ink (the text of "終了" in the File menu), across the menu's middle;
// none in a menu without ink.
std::optional<QPoint> LowestItem(const QImage& menu)
{
    const auto inked = [&menu](int y) {
        for (int x = 0; x < menu.width(); ++x) {
            if (IsInk(menu, x, y))
                return true;
        }
        return false;
    };
    int bottom = menu.height() - 1;
    // The menu's own border may be dark: its outer rows are left out.
    constexpr int border = 3;
    bottom -= border;
    while (bottom >= border && !inked(bottom))
        --bottom;
    if (bottom < border)
        return std::nullopt;
    int top = bottom;
    while (top > border && inked(top - 1))
        --top;
    return QPoint(menu.width() / 2, (top + bottom) / 2);
}

// The File menu opened by a click on its title and its lowest item,
// "終了", clicked; the program must then end with status 0.
int EndThroughTheFileMenu(TXConnection& x, TChild& zuview, TXConnection::TWindow window, const std::string& run)
{
    x.Activate(window);
    if (const int failed = ClickAt(x, zuview, window, file_menu_title, run + ": the main window's menu bar"))
        return failed;
    if (const int failed = WaitForPopups(x, zuview, true, run + ": the File menu to open"))
        return failed;
    std::optional<QPoint> item;
    TXConnection::TWindow menu = 0;
    // The menu draws itself after it shows.
    if (WaitUntil(
            zuview,
            [&] {
                const std::vector<TXConnection::TWindow> popups = x.ShownPopups();
                if (popups.empty())
                    return false;
                menu = popups.back();
                item = LowestItem(x.Grab(menu));
                return item.has_value();
            },
            run + ": the File menu's items to show"))
        return 1;
    if (const int failed = KeepPicture(x, menu, "zuview_oversized_places_menu_" + run + ".png"))
        return failed;
    if (const int failed = ClickAt(x, zuview, menu, *item, run + ": the File menu"))
        return failed;
    ParkPointer(x);
    return ExpectCleanEnd(zuview, run + ": the File menu's last item");
}

// zuview started on the settings file from a folder of its own, neither
// the build's nor the settings', and `shows` waiting for its main window to
// show as the test expects: the frame's top-left and the window's size
// then, or nothing, with the failure told. The window's picture is kept
// (as zuview_<kind>_<run>.png) and the program ended through its File
// menu; the debug log is kept when anything fails.
std::optional<QRect> ShowsAndEnds(
    TXConnection& x, const TempDir& folder, const std::string& kind, const std::string& run,
    const std::function<std::optional<QRect>(TChild& zuview, TXConnection::TWindow window)>& shows)
{
    const std::filesystem::path elsewhere = folder.Path() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    TChild zuview({ "/bin/sh", "-c", "cd \"$1\" && exec \"$0\"", ZUVIEW_EXECUTABLE, elsewhere.string() },
                  ChildEnvironment(folder));
    if (!zuview.Started()) {
        Fail(std::string("could not start ") + ZUVIEW_EXECUTABLE);
        return std::nullopt;
    }
    const std::optional<TXConnection::TFound> window = WaitForWindow(x, zuview, IsMainWindow, run + ": the main window");
    if (!window)
        return std::nullopt;
    const std::string artefact = "zuview_" + kind + "_" + run;
    const std::optional<QRect> place = shows(zuview, window->window);
    if (!place || KeepPicture(x, x.FrameOf(window->window), artefact + ".png")
        || EndThroughTheFileMenu(x, zuview, window->window, run)) {
        KeepDebugLog(folder, artefact + "_debug.log");
        return std::nullopt;
    }
    return place;
}

// A start on the settings file: the main window framed within the screen
// (at `expected`, the place and size written by the start before, when
// given) and ended through its File menu; the frame's top-left and the
// window's size as it showed, or nothing, with the failure told.
std::optional<QRect> ShowsWithinTheScreenAndEnds(TXConnection& x, const TempDir& folder, const std::string& run,
                                                 const std::optional<QRect>& expected)
{
    return ShowsAndEnds(x, folder, "oversized_places", run, [&](TChild& zuview, TXConnection::TWindow window) {
        const QRect screen(QPoint(), x.ScreenSize());
        const auto frame = [&] { return x.ScreenRect(x.FrameOf(window)); };
        const auto shown = [&] { return QRect(frame().topLeft(), x.ScreenRect(window).size()); };
        // Framed, title bar and all, and fitted to the screen with its
        // frame: a frame of the inside's size is one the window manager has
        // not decorated yet, which the program has not fitted to the screen
        // yet.
        if (WaitUntil(
                zuview,
                [&] {
                    return x.FrameOf(window) != window && frame().size() != shown().size() && screen.contains(frame())
                        && (!expected || shown() == *expected);
                },
                run + ": the framed main window within the screen" + (expected ? " where it was written" : ""))) {
            Fail(run + ": the main window's frame is " + Describe(frame()) + ", its inside " + Describe(shown()));
            return std::optional<QRect>();
        }
        std::printf("%s: main window framed at %s, %s inside\n", run.c_str(), Describe(frame()).c_str(),
                    Describe(shown()).c_str());
        return std::optional<QRect>(shown());
    });
}

int OversizedPlacesFitTheScreen(TXConnection& x, const TempDir& folder)
{
    const std::optional<TChild> manager = StartWindowManager(x, folder);
    if (!manager)
        return 1;
    ParkPointer(x);
    const struct {
        const char* run;
        const char* records;
    } cases[] = {
        { "100000", "[Position]\nWindowState=0\nTop=0\nLeft=0\nHeight=100000\nWidth=100000\n" },
        { "5000x3000", "[Position]\nWindowState=0\nTop=100\nLeft=200\nHeight=3000\nWidth=5000\n" },
        { "gone_screen", "[Position]\nWindowState=0\nTop=300\nLeft=2500\nHeight=600\nWidth=800\n" },
    };
    for (const auto& c : cases) {
        if (!WriteSettings(folder, c.records))
            return Fail("could not write the settings file");
        std::optional<QRect> written;
        for (const std::string start : { "first", "second" }) {
            const std::string run = c.run + std::string("_") + start;
            const std::optional<QRect> shown = ShowsWithinTheScreenAndEnds(x, folder, run, written);
            if (!shown)
                return 1;
            const QRect place = WrittenPlace(folder);
            std::printf("%s: written %s\n", run.c_str(), Describe(place).c_str());
            if (place != *shown)
                return Fail(run + ": the file holds " + Describe(place) + ", not the place the window showed at, "
                            + Describe(*shown));
            written = place;
        }
    }
    return 0;
}

// --- Places remembered maximised ---

// How the window is given its normal size back: by the message its
// maximise button sends the window manager (as wmctrl -b does), or by a
// double click on its title bar.
enum class TUnmaximise { Message, TitleDoubleClick };

void Unmaximise(TXConnection& x, TXConnection::TWindow window, TUnmaximise way)
{
    if (way == TUnmaximise::Message) {
        x.SetMaximised(window, false);
        return;
    }
    // The middle of the title bar: of the frame's top above the inside.
    const QRect frame = x.ScreenRect(x.FrameOf(window));
    const int title_bar = x.ScreenRect(window).top() - frame.top();
    x.DoubleClick(QPoint(frame.center().x(), frame.top() + title_bar / 2));
    ParkPointer(x);
}

// The program's trace says that the window has settled back in its normal
// state, and where: "... settled at WxH at x,y".
constexpr char settled_line[] = "Back in its normal state, the window settled at ";

// A start maximised on the settings file, given its normal size back
// `way`: its frame and inside `come_back` as expected, within the screen;
// the program's trace then says it has settled there, after which `then`
// acts on the window as the user would, as its tells the place it expects
// (none: the place the window came back to). Then ended through the File
// menu. The frame's top-left and the window's size as it showed in its
// normal state, or nothing, with the failure told.
using TComesBack = std::function<bool(const QRect& frame, const QRect& inside)>;
using TThen = std::function<std::optional<QRect>(TChild& zuview, TXConnection::TWindow window, const QRect& place)>;
std::optional<QRect> BackFromMaximised(TXConnection& x, const TempDir& folder, const std::string& run,
                                       TUnmaximise way, const TComesBack& come_back, const TThen& then = {})
{
    return ShowsAndEnds(x, folder, "maximised_places", run, [&](TChild& zuview, TXConnection::TWindow window) {
        const QRect screen(QPoint(), x.ScreenSize());
        const auto frame = [&] { return x.ScreenRect(x.FrameOf(window)); };
        const auto inside = [&] { return x.ScreenRect(window); };
        const auto fail = [&](const std::string& what) {
            Fail(run + ": " + what + ": the frame is " + Describe(frame()) + ", the inside " + Describe(inside()));
            return std::optional<QRect>();
        };
        if (WaitUntil(
                zuview, [&] { return x.FrameOf(window) != window && frame() == screen; },
                run + ": the main window maximised"))
            return fail("not maximised");
        const QSize maximised = inside().size();
        TProgramLog log(ChildDebugLog(folder));
        Unmaximise(x, window, way);
        // The window manager gives the window its normal size first, which
        // the program then fits; a frame of the inside's size is one not
        // decorated yet.
        const auto came_back = [&] {
            return inside().size() != maximised && frame().size() != inside().size() && screen.contains(frame())
                && come_back(frame(), inside());
        };
        if (WaitUntil(zuview, came_back, run + ": the window back from maximised within the screen"))
            return fail("back from maximised, not as expected");
        std::string settled;
        if (WaitForLogLine(
                log, zuview,
                [&settled](const std::string& line) {
                    const bool found = line.starts_with(settled_line);
                    if (found)
                        settled = line.substr(std::size(settled_line) - 1);
                    return found;
                },
                run + ": the program's trace that the window has settled", window_wait))
            return fail("not settled");
        const QRect place(frame().topLeft(), inside().size());
        std::printf("%s: back from maximised, framed at %s, %s inside, settled at %s\n", run.c_str(),
                    Describe(frame()).c_str(), Describe(place).c_str(), settled.c_str());
        if (!came_back())
            return fail("moved once it had settled");
        if (settled != Describe(place))
            return fail("settled at " + settled + ", which is not where the window is");
        return then ? then(zuview, window, place) : std::optional<QRect>(place);
    });
}

// The places remembered maximised: larger than the screen (from a larger
// monitor), one that fits, and one whose frame is wider than the screen but
// whose height fits; on screens of 1920 x 1080 and 1024 x 768. Back in its
// normal state each is framed within the screen, filling it from a place
// larger than it, the one that fits where it was, the wide one as wide as
// the screen at the top and height it had.
struct TMaximisedPlace {
    const char* run;
    const char* records;
    TComesBack come_back;
};
std::vector<TMaximisedPlace> MaximisedPlaces(QSize screen_size)
{
    const QRect screen(QPoint(), screen_size);
    const TComesBack fills_the_screen = [screen](const QRect& frame, const QRect&) { return frame == screen; };
    return {
        { "100000", "[Position]\nWindowState=2\nTop=0\nLeft=0\nHeight=100000\nWidth=100000\n", fills_the_screen },
        { "5000x3000", "[Position]\nWindowState=2\nTop=100\nLeft=200\nHeight=3000\nWidth=5000\n", fills_the_screen },
        // Room for its frame right of it and below it, on either screen.
        { "fits", "[Position]\nWindowState=2\nTop=60\nLeft=70\nHeight=500\nWidth=700\n",
          [](const QRect& frame, const QRect& inside) {
              return QRect(frame.topLeft(), inside.size()) == QRect(70, 60, 700, 500);
          } },
        { "wide", "[Position]\nWindowState=2\nTop=60\nLeft=0\nHeight=500\nWidth=3000\n",
          [screen](const QRect& frame, const QRect& inside) {
              return frame.topLeft() == QPoint(0, 60) && frame.width() == screen.width() && inside.height() == 500;
          } },
    };
}

// Each place, taken back from maximised `way`: the file written as "終了"
// ends the program holds the place as it showed, with the normal state,
// and the next start shows it there and writes it unchanged. Then the place
// that fits once more, moved by the user once the window has settled,
// partly beyond the screen's right and bottom edges: the program leaves it
// there, and writes it so.
int MaximisedPlacesComeBack(TXConnection& x, const TempDir& folder, TUnmaximise way, const std::string& way_name)
{
    const std::optional<TChild> manager = StartWindowManager(x, folder);
    if (!manager)
        return 1;
    ParkPointer(x);
    const QSize screen = x.ScreenSize();
    const std::string on_screen = "_" + way_name + "_" + std::to_string(screen.width()) + "x"
        + std::to_string(screen.height());
    const auto written_state = [&folder] {
        return TIniFile(folder.Path() / "config" / "zuview" / "Zuview.ini").ReadInteger("Position", "WindowState", -1);
    };
    const std::vector<TMaximisedPlace> places = MaximisedPlaces(screen);
    for (const TMaximisedPlace& c : places) {
        if (!WriteSettings(folder, c.records))
            return Fail("could not write the settings file");
        const std::string run = c.run + on_screen;
        const std::optional<QRect> shown = BackFromMaximised(x, folder, run, way, c.come_back);
        if (!shown)
            return 1;
        const QRect place = WrittenPlace(folder);
        std::printf("%s: written %s, state %d\n", run.c_str(), Describe(place).c_str(), written_state());
        if (place != *shown || written_state() != 0)
            return Fail(run + ": the file holds " + Describe(place) + ", not the normal place the window showed at, "
                        + Describe(*shown));
        const std::optional<QRect> again = ShowsWithinTheScreenAndEnds(x, folder, run + "_again", place);
        if (!again)
            return 1;
        if (WrittenPlace(folder) != place)
            return Fail(run + ": the next start wrote " + Describe(WrittenPlace(folder)) + ", not " + Describe(place));
    }
    const TMaximisedPlace& fits = places[2];
    if (!WriteSettings(folder, fits.records))
        return Fail("could not write the settings file");
    const std::string run = std::string("moved") + on_screen;
    const QPoint moved_to(screen.width() - 300, screen.height() - 200);
    const std::optional<QRect> moved = BackFromMaximised(
        x, folder, run, way, fits.come_back, [&](TChild& zuview, TXConnection::TWindow window, const QRect& place) {
            x.MoveFrame(window, moved_to);
            if (WaitUntil(zuview, [&] { return x.ScreenRect(x.FrameOf(window)).topLeft() == moved_to; },
                          run + ": the window moved by the user")) {
                Fail(run + ": the frame is at " + Describe(x.ScreenRect(x.FrameOf(window))));
                return std::optional<QRect>();
            }
            return std::optional<QRect>(QRect(moved_to, place.size()));
        });
    if (!moved)
        return 1;
    std::printf("%s: written %s\n", run.c_str(), Describe(WrittenPlace(folder)).c_str());
    if (WrittenPlace(folder) != *moved)
        return Fail(run + ": the file holds " + Describe(WrittenPlace(folder)) + ", not where the user moved the "
                    + "window, " + Describe(*moved));
    return 0;
}

int MaximisedPlacesComeBackByMessage(TXConnection& x, const TempDir& folder)
{
    return MaximisedPlacesComeBack(x, folder, TUnmaximise::Message, "message");
}

int MaximisedPlacesComeBackByTitleBar(TXConnection& x, const TempDir& folder)
{
    return MaximisedPlacesComeBack(x, folder, TUnmaximise::TitleDoubleClick, "title");
}

} // namespace

// Each part is a test of its own (CTest's smoke.settings.<part>).
int main(int argc, char** argv)
{
    return RunNamedPart(argc, argv, {
        { "unwritable", ToldOnceTheWindowHasGone },
        { "typed_numbers", TypedPastAnIntShowsTheLargestValue },
        { "typed_full_width", FullWidthNumbersAreTakenAndLettersRefused },
        { "typed_comma", ACommaTypedIsToldNotDropped },
        { "absurd_places", AbsurdPlacesStartWithinTheScreen },
        { "oversized_places", OversizedPlacesFitTheScreen },
        { "maximised_places", MaximisedPlacesComeBackByMessage },
        { "maximised_title", MaximisedPlacesComeBackByTitleBar },
    });
}
