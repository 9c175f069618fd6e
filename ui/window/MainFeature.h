#pragma once

// The features of the main window and what the window offers them.
//
// Each feature of the main window (the view's redraw, the status buttons,
// opening drawings, the command modes, the settings file, the search bar,
// the print frame, ...) is a TMainFeature: it owns the state that only it
// uses, the keys of the settings file that are its own and its controls,
// which it is given as a struct of its own when it is made. It reaches the
// window only through TMainWindowHost: the displayed drawing, the state
// several features share, the paint box, the status bar, the sub-command
// bar, the redraw and the debug status line. A feature that needs another
// one asks it through a named method; it is given that feature, or a link
// to it, when it is made.

#include "core/StopWatch.h"
#include "ui/window/SettingKeys.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class QMainWindow;
class QStatusBar;
class QWidget;
class TPaintBox;
class TToolbar97;

// The command modes, as TMainState::CommandMode holds them: what a click on
// the drawing does.
enum TCommandMode : int {
    NoCommandMode = 0,
    // Print or output frame; its sub-mode 1 is the frame following the
    // mouse.
    FrameMode = 1,
    AttributeMode = 3,
    ImageMode = 4,
    EndPointMode = 5,
    PreSelectMode = 6,
    SolidMode = 7,
};
inline constexpr int FrameFollowsMouse = 1;
class TZhdData;

// Draws the list with a change in force that only the picture shows (the
// flipped layers): calls `draw` once, after making the change and before
// taking it back.
using TDrawnAs = std::function<void(TZhdData& document, const std::function<void()>& draw)>;
// Something drawn over the view's picture (a marker, a tip).
using TPictureOverlay = std::function<void()>;

// The main window's state that more than one feature reads or writes.
struct TMainState {
    // The first part of the window's caption.
    QString WindowTitle;
    // A TCommandMode.
    int CommandMode = NoCommandMode;
    // The refinement of the command mode; 0 is none.
    int CommandSubMode = 0;
    // The status bar's text to put back after a mode or a command showed its
    // own.
    QString SavedStatusText;
    // The last known mouse position over the drawing, in paint-box pixels.
    QPoint CursorPoint;
    // Where the last gesture on the drawing began, in paint-box pixels.
    QPoint PressPoint;
    // How long the mouse has rested: restarted by every move over the
    // drawing and every wheel step. Tests give it a tick source of their
    // own.
    TStopWatch RestStopwatch;
    // Nonzero while a both-button gesture is in progress: paints then leave
    // the drawing as the gesture drew it.
    int DragState = 0;
    // Set by the group and layer buttons: the next double click on the
    // drawing comes as two presses. The next mouse move clears it.
    int DoubleClickSuppression = 0;
    // A group or layer change waits for the next mouse move to be drawn;
    // the selection it made for the write target goes then, and the full
    // view it showed for the moment ends.
    bool GroupLayerRedrawPending = false;
    bool WriteTargetSelection = false;
    bool TemporaryFullView = false;
    // Counts the drawings shown: a handler that let other events run in
    // between (a wait for a double click) sees that another drawing was
    // opened meanwhile and leaves it alone.
    unsigned DrawingSerial = 0;
    // The search word's control was given the focus; the status line marks
    // it.
    bool SearchFocusFlag = false;
    // A search step moved the print frame to a hit and named the print
    // after it.
    bool SearchHit = false;
    // Print and output jobs: 1 while a job is being started and run from
    // the window; the kind of the job (1 printing, 2 image output, 0 none),
    // which the job's progress dialog sets back to 0.
    int Busy = 0;
    int PrintJobKind = 0;
};

class TMainWindowHost {
public:
    // The displayed drawing; nullptr once the window has closed.
    virtual TZhdData* Document() = 0;
    virtual TMainState& State() = 0;
    // The window itself: the parent of dialogs, its caption and geometry.
    virtual QMainWindow& Window() = 0;
    // The drawing's paint box, where the view is drawn and the mouse works.
    virtual TPaintBox& PaintBox() = 0;
    // The status bar: the messages of the modes and commands.
    virtual QStatusBar& StatusBar() = 0;
    // Gives the keys back to the sub-command bar, where the arrow keys and
    // Enter work on the view, after a control of a bar was used.
    virtual void GiveKeysToSubCommandBar() = 0;
    // As above, the bar's window made the active one first: the bar may
    // float as a window of its own.
    virtual void ActivateSubCommandBar() = 0;
    // Shows the control (a mode's row of buttons) in the sub-command bar's
    // scroller, sized as it is now; then the bar is arranged for it, once
    // what the row shows is settled.
    virtual void ShowOnSubCommandBar(QWidget* control) = 0;
    virtual void ArrangeSubCommandBar() = 0;
    // The search bar's toolbar: its caption tells the search's result.
    virtual TToolbar97& SearchToolbar() = 0;
    // Redraws the displayed drawing through the redraw gate; the label names
    // the caller on the status line.
    virtual void Redraw(const std::string& label) = 0;
    // As above, the list drawn inside `drawn_as`, also when the gate puts
    // the redraw off.
    virtual void Redraw(const std::string& label, TDrawnAs drawn_as) = 0;
    // Draws the overlay over the view now, or, while the gate puts a redraw
    // off, over the picture that redraw makes: what a handler draws after it
    // asked for a redraw belongs to that redraw's picture.
    virtual void DrawOverPicture(TPictureOverlay overlay) = 0;
    // The debug status line: the label, the text, the focus and the command
    // mode.
    virtual void ShowStatusLine(const std::string& text, const std::string& label) = 0;
    // The status bar's hint, cleared when a control of `window` gave it: a
    // window that went names nothing there.
    virtual void ClearHintFrom(const QWidget& window) = 0;

protected:
    ~TMainWindowHost() = default;
};

// A link a feature is made with: another feature's work it calls, made
// once as the window is built. It must lead somewhere, so that no call ever
// finds it unset; a link left empty is the window's own mistake and stops
// the build of the window at once.
template <typename Link>
Link Required(Link link, const char* what)
{
    if (!link)
        throw std::logic_error(std::string("a feature of the main window was made without its link: ") + what);
    return link;
}

class TMainFeature {
public:
    explicit TMainFeature(TMainWindowHost& host)
        : host_(host)
    {
    }
    virtual ~TMainFeature() = default;
    TMainFeature(const TMainFeature&) = delete;
    TMainFeature& operator=(const TMainFeature&) = delete;

    // The feature's parts of the settings file; none unless it has keys.
    virtual std::vector<TSettingsBlock> SettingsBlocks() { return {}; }

protected:
    TMainWindowHost& host_;
};
