#pragma once

// What the forms share where their behaviour differs from Qt's defaults:
// modal results that close the form after the current handler, the form
// seeing its controls' keys first, hints of the form "tip|status", and a
// dialog placed under the toolbar button that opened it.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QDialog;
class QKeyEvent;
class QLabel;
class QStatusBar;
class QWheelEvent;
class QWidget;

// Closes the dialog with the result once the running handler has returned
// (a queued call), never from inside it.
void SetModalResult(QDialog* dialog, int result);

// Makes the button the form's cancel: a click on it takes no focus (Tab
// still reaches it), so that the control being typed in is not left on
// the way to the cancel, and a text it would refuse is neither read nor
// told when the form takes nothing of it.
void UseAsCancelButton(QAbstractButton* button);

// Whether a widget is on a form, for a form with windows of its own whose
// controls count as its (tool windows floating above it). Empty: the form
// and the controls inside its window.
using TOnForm = std::function<bool(const QWidget*)>;

// Runs the action once the window is on the screen and has drawn itself
// (after its first expose, through the event loop): what the action says
// then shows over the window. At once when the window is on the screen
// already, is minimised or was never made. Nothing when the window goes
// first.
void RunOnceShown(QWidget* window, std::function<void()> action);

// Keeps the label as wide as its text, through every change of text, but
// not past the right end of the ancestor that `area` names at the moment (a
// dock; none: no bound): a text is cut only where there is no room for it.
// The label's parent lays out nothing of its own (a toolbar places its
// controls by their sizes). A label with no room keeps a few characters'
// width.
void KeepWidthToText(QLabel* label, std::function<QWidget*()> area);

// Installs the form's key handler in front of its controls: a key pressed in
// the form or any of its controls goes to the handler first, once; a handler
// returning true has consumed it. A key the handler leaves goes to the
// control, and from a control that does not take it on to the control's
// parents, without coming to the handler again. The filter goes with the
// form.
void InstallKeyPreview(QWidget* form, std::function<bool(QKeyEvent*)> handler, TOnForm on_form = {});

// Installs the form's wheel handler in front of its controls: a wheel turned
// over the form or any of its controls goes to the handler first; a handler
// returning true has taken it. A wheel the handler leaves goes on to the
// control under the mouse and, when that does not take it, to the control's
// parents, each time offered to the handler again (Qt passes a copy on): a
// handler leaves a wheel only when it did nothing with it. The filter goes
// with the form.
void InstallWheelPreview(QWidget* form, std::function<bool(QWheelEvent*)> handler, TOnForm on_form = {});

// "tip|status": the tool tip before "|", the status-bar text after it; a
// hint without "|" is both.
struct THint {
    QString tip;
    QString status;
};
THint SplitHint(const QString& hint);
// Sets the widget's tool tip and status tip from the hint.
void ApplyHint(QWidget* widget, const QString& hint);

// The form GivenOrOwnForm gives, without making one: nullptr while none was
// given and the caller's own is not made yet.
template <class TForm> TForm* GivenOrOwnFormIfMade(TForm* given, const std::unique_ptr<TForm>& own)
{
    return given ? given : own.get();
}

// The form the program made (`given`), or else the caller's own, made on
// first use with `parent`: a window made without the program's forms (a
// test) still has every form it opens.
template <class TForm> TForm& GivenOrOwnForm(TForm* given, std::unique_ptr<TForm>& own, QWidget* parent)
{
    if (!given && !own)
        own = std::make_unique<TForm>(parent);
    return *GivenOrOwnFormIfMade(given, own);
}

// Shows the status parts of the hints under the mouse in a status bar or a
// label. The text changes only when the mouse comes onto a widget whose hint
// differs from the one shown; leaving a control does not clear it.
class THintStatus : public QObject {
    Q_OBJECT
public:
    explicit THintStatus(std::function<void(const QString&)> show, QObject* parent = nullptr);
    // Watches the widget and all its children, present and future.
    void Watch(QWidget* root);
    QString Shown() const { return shown_; }
    // The hint shown, forgotten when a control of `window` gave it (the
    // window goes, and the text with it), so that the control shows it
    // again the next time the mouse comes onto it; empty when another gave
    // it.
    QString Forget(const QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QString&)> show_;
    QString shown_;
    QPointer<QWidget> shown_from_;
};

// Where a window of `size` placed at `at` stands once moved as little as
// keeps it within `area`; its top left corner in the area where it is
// larger than the area.
QPoint KeptWithin(QPoint at, QSize size, const QRect& area);

// Moves the dialog under the button (its lower left corner), then inside the
// available area of the screen that holds the button.
void PlaceUnderButton(QWidget* dialog, const QWidget* button);

// Whether the application's focus is on the control or inside it (the edit
// of a combo box, say).
bool HasFocusWithin(const QWidget* control);
