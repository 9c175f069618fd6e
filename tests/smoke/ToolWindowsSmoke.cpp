// The tool windows' floating places over restarts, on a real X server (CTest
// runs it under Xvfb) with a window manager and real X input faked by the
// server's XTest extension.
//
// With fresh settings the group window "グループ" and the layer window
// "レイヤー" sit on the top dock. The user drags each by its handle off the
// dock onto the drawing, where it floats, and quits. At the next start, and
// at the one after, each floats exactly where it was left.
//
// The handles are found in the main window's picture: each window's write
// target (group 0, layer 0, its first button) is framed in red, and the
// handle is the grip left of that button. Every wait is bounded and polls;
// the pictures are kept in the test artefacts.

#include "tests/smoke/SmokeSupport.h"
#include "tests/smoke/XWindows.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QRect>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace smoke;

// The windows in the order they are dragged, with where each is dropped
// (relative to the main window, over the drawing, away from every dock, and
// right of the docked windows, so the leftmost red frame in the main
// window's picture is always a docked window's).
struct TToolWindow {
    const char8_t* caption;
    QPoint drop;
};
const TToolWindow tool_windows[] = { { u8"グループ", QPoint(250, 300) }, { u8"レイヤー", QPoint(550, 380) } };

// The grip of the drag handle lies this far left of the first button's cell.
constexpr int grip_left_of_first_button = 6;
// The write target's red frame.
constexpr QRgb write_target_red = qRgb(255, 0, 0);
// The frame around a button is narrower than this.
constexpr int button_width = 20;

std::string Describe(const QRect& rect)
{
    return std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + " at " + std::to_string(rect.x())
        + "," + std::to_string(rect.y());
}

// The grip of the leftmost docked tool window in the main window's picture:
// left of its red-framed first button, at the middle of the frame's left
// side. Nothing when no red frame shows.
std::optional<QPoint> LeftmostGrip(const QImage& picture)
{
    int left = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < left; ++x) {
            if ((picture.pixel(x, y) & 0xffffff) == (write_target_red & 0xffffff))
                left = x;
        }
    }
    if (left == picture.width())
        return std::nullopt;
    int top = picture.height();
    int bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = left; x < left + button_width && x < picture.width(); ++x) {
            if ((picture.pixel(x, y) & 0xffffff) == (write_target_red & 0xffffff)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return QPoint(left - grip_left_of_first_button, (top + bottom) / 2);
}

// The floating window of the caption, once it shows.
std::optional<TXConnection::TWindow> FloatingWindow(TXConnection& x, const std::string& caption)
{
    const std::optional<TXConnection::TFound> found = x.FindWindow(TitleIs(caption));
    if (!found)
        return std::nullopt;
    return found->window;
}

class TFloating {
public:
    TFloating(TXConnection& x, const TempDir& folder)
        : x_(x)
        , folder_(folder)
    {
    }

    // The first start: each window dragged off its dock onto the drawing.
    int DragOffTheDocks(TChild& zuview, TXConnection::TWindow window)
    {
        for (const TToolWindow& tool_window : tool_windows) {
            if (const int failed = DragOff(zuview, window, tool_window))
                return failed;
        }
        return 0;
    }

    // A later start: each window floats exactly where it was left.
    int FloatWhereTheyWereLeft(TChild& zuview, TXConnection::TWindow)
    {
        for (std::size_t i = 0; i < left_at_.size(); ++i) {
            const std::string caption = Utf8(tool_windows[i].caption);
            std::optional<TXConnection::TWindow> floating;
            const int failed = WaitUntil(
                zuview,
                [&] {
                    floating = FloatingWindow(x_, caption);
                    return floating && x_.ScreenRect(*floating).topLeft() == left_at_[i].topLeft();
                },
                caption + " to float where it was left, " + Describe(left_at_[i]));
            if (failed)
                return Fail(caption + " floats at "
                            + (floating ? Describe(x_.ScreenRect(*floating)) : std::string("no place")));
        }
        return 0;
    }

    // zuview started under the window manager, the steps on its main window
    // once it is framed and active, then closed; it must end cleanly.
    int Run(const std::function<int(TChild& zuview, TXConnection::TWindow window)>& steps)
    {
        TChild zuview({ ZUVIEW_EXECUTABLE }, ChildEnvironment(folder_));
        if (!zuview.Started())
            return Fail(std::string("could not start ") + ZUVIEW_EXECUTABLE);
        const std::optional<TXConnection::TFound> window = WaitForWindow(
            x_, zuview, [](const std::string& title) { return title.starts_with("Zuview "); }, "the main window");
        if (!window)
            return 1;
        if (WaitUntil(zuview, [&] { return x_.FrameOf(window->window) != window->window; },
                      "the window manager to frame the main window"))
            return 1;
        // Floating windows show while the application is active.
        x_.Activate(window->window);
        if (const int failed = steps(zuview, window->window)) {
            KeepDebugLog(folder_, "zuview_tool_windows_debug.log");
            return failed;
        }
        return CloseAndExpectCleanEnd(x_, zuview, window->window);
    }

private:
    // The pointer on the handle of the leftmost docked window, once a
    // picture taken with the pointer there still shows the handle under it:
    // the docks lay their windows out again after one floats off, later on a
    // busy machine, and a handle found before that has moved away.
    int PointAtTheHandle(TChild& zuview, TXConnection::TWindow window, const std::string& caption, QImage& picture)
    {
        std::optional<QPoint> pointed;
        int pointing_failed = 0;
        const int failed = WaitUntil(
            zuview,
            [&] {
                picture = x_.Grab(window);
                const std::optional<QPoint> grip = LeftmostGrip(picture);
                if (!grip)
                    return false;
                if (grip == pointed)
                    return true;
                pointed = grip;
                pointing_failed = PointAt(x_, zuview, window, *grip, "the docked " + caption + " window's handle");
                return pointing_failed != 0;
            },
            "the docked " + caption + " window's write target to stay under the pointer");
        return failed != 0 ? failed : pointing_failed;
    }

    // Pressed on the handle, the pointer goes to the drop point until the
    // drag's outline is there, and lets go; the window then floats there.
    int DragOff(TChild& zuview, TXConnection::TWindow window, const TToolWindow& tool_window)
    {
        const std::string caption = Utf8(tool_window.caption);
        QImage picture;
        if (const int failed = PointAtTheHandle(zuview, window, caption, picture))
            return failed;
        const std::string artefact = "zuview_tool_windows_docked_" + std::to_string(left_at_.size()) + ".png";
        if (const int failed = SaveArtefact(picture, artefact))
            return failed;
        const QPoint target = x_.WindowOrigin(window) + tool_window.drop;
        x_.PressButton(1);
        QPoint pointer = target;
        const int failed = WaitUntil(
            zuview,
            [&] {
                for (const TXConnection::TWindow popup : x_.ShownPopups()) {
                    if (pointer == target && x_.ScreenRect(popup).contains(target))
                        return true;
                }
                pointer = pointer == target ? target + QPoint(0, 1) : target;
                x_.MovePointer(pointer);
                return false;
            },
            "the outline of " + caption + " to follow the pointer");
        x_.ReleaseButton(1);
        ParkPointer(x_);
        if (failed)
            return failed;
        std::optional<TXConnection::TWindow> floating;
        if (WaitUntil(
                zuview,
                [&] {
                    floating = FloatingWindow(x_, caption);
                    return floating && x_.ScreenRect(*floating).contains(target);
                },
                caption + " to float where it was dropped"))
            return 1;
        left_at_.push_back(x_.ScreenRect(*floating));
        std::printf("%s left at %s\n", caption.c_str(), Describe(left_at_.back()).c_str());
        return 0;
    }

    TXConnection& x_;
    const TempDir& folder_;
    // Where each window floats once dropped, in the order of tool_windows.
    std::vector<QRect> left_at_;
};

int FloatWhereTheyWereLeft(TXConnection& x, const TempDir& folder)
{
    const std::optional<TChild> manager = StartWindowManager(x, folder);
    if (!manager)
        return 1;
    ParkPointer(x);
    TFloating floating(x, folder);
    const auto drag = [&](TChild& zuview, TXConnection::TWindow window) {
        return floating.DragOffTheDocks(zuview, window);
    };
    const auto comes_back = [&](TChild& zuview, TXConnection::TWindow window) {
        return floating.FloatWhereTheyWereLeft(zuview, window);
    };
    return RunInTurn({ [&] { return floating.Run(drag); }, [&] { return floating.Run(comes_back); },
                       [&] { return floating.Run(comes_back); } });
}

} // namespace

int main()
{
    return RunWithInput(FloatWhereTheyWereLeft);
}
