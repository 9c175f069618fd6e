#pragma once

// TKeysOverRunningJob: the keys of a dialog that shows over the modal
// window a job runs in (TDialogOver::RunningJob), for as long as it shows.
//
// The dialog is not modal, so that the job's window keeps its stop (its
// abort button, its close), and every other window of the program is
// blocked by the job's. The window system hands the activation of a
// blocked window the user clicks (the main window, its toolbars and tool
// windows, their title bars) to the job's window, as it activates the
// job's window clicked itself: either would take the keys from the dialog,
// the name being typed lost, a space pressing the abort button and Return
// the dialog's own default button, which Qt's job window finds among its
// children. So the job's window, once activated, hands the activation on
// to the dialog, raised over it, as soon as a mouse button pressed in it
// is let go of (a press on the abort button is a click of it, also when
// the dialog's activation, asked for before the press came, is given
// while the button is held); and a key
// it is given until the dialog has the keys (typed before the window
// system has moved the keyboard's focus on) goes to the dialog's focus, as
// had the dialog had them: an Esc closes the dialog, and stops the job,
// as an Esc in the dialog does.
//
// The activation may bounce between the two windows before it settles (a
// press on a blocked tool window asks the window system for its
// activation too, which is handed on once more). Qt's line edit, activated
// in a window that has lost the activation again by the next run of the
// events, drops its selection: the name the dialog proposes, selected for
// the user to type over, would be kept, and what is typed added to it. The
// edit with the dialog's focus is not told of the dialog's activation,
// which tells it nothing else: it is given the focus with the activation,
// and shows it then.

#include <QObject>

class QWidget;

class TKeysOverRunningJob : public QObject {
public:
    TKeysOverRunningJob(QWidget& dialog, QWidget& job_window);
    ~TKeysOverRunningJob() override;
    TKeysOverRunningJob(const TKeysOverRunningJob&) = delete;
    TKeysOverRunningJob& operator=(const TKeysOverRunningJob&) = delete;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    // Whether an event of the job's window is taken from it (a key given
    // to the dialog instead).
    bool TakeJobWindowEvent(const QWidget& widget, QEvent& event);
    // The dialog raised and asked to take the activation, once the event
    // that activated the job's window has been handled, and a mouse button
    // pressed in that window let go of.
    void HandActivationToDialogLater();
    void HandActivationToDialog();
    // The key sent on to the widget with the dialog's focus.
    void GiveKeyToDialog(const QEvent& key);
    // Whether the widget is the line edit with the dialog's focus.
    bool IsDialogsFocusedEdit(const QWidget& widget) const;

    QWidget& dialog_;
    QWidget& job_window_;
    // A mouse button is held in the job's window, and the activation waits
    // until it is let go of.
    bool held_in_job_window_ = false;
    bool activation_waits_ = false;
};
