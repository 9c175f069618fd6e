#include "platform/ui/KeysOverRunningJob.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QMouseEvent>
#include <QWidget>

#include <memory>
#include <utility>

TKeysOverRunningJob::TKeysOverRunningJob(QWidget& dialog, QWidget& job_window)
    : dialog_(dialog)
    , job_window_(job_window)
{
    QCoreApplication::instance()->installEventFilter(this);
}

TKeysOverRunningJob::~TKeysOverRunningJob()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

// Only while the dialog shows: what the job's window is given while the
// dialog is built, and once it has gone (the Esc that closed it, given on
// as the window's own), is the window's.
bool TKeysOverRunningJob::eventFilter(QObject* receiver, QEvent* event)
{
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    if (widget == nullptr || !dialog_.isVisible())
        return false;
    if (widget->window() == &dialog_)
        return event->type() == QEvent::WindowActivate && IsDialogsFocusedEdit(*widget);
    return widget->window() == &job_window_ && TakeJobWindowEvent(*widget, *event);
}

// Whether the event of the job's window is taken from it.
bool TKeysOverRunningJob::TakeJobWindowEvent(const QWidget& widget, QEvent& event)
{
    switch (event.type()) {
    case QEvent::WindowActivate:
        if (&widget == &job_window_)
            HandActivationToDialogLater();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        held_in_job_window_ = true;
        return false;
    case QEvent::MouseButtonRelease:
        if (static_cast<const QMouseEvent&>(event).buttons() == Qt::NoButton) {
            held_in_job_window_ = false;
            if (std::exchange(activation_waits_, false))
                HandActivationToDialogLater();
        }
        return false;
    // The dialog's activation asked for before the press came, and given
    // while the button is held: the button is not told of it, and its
    // press stays a click.
    case QEvent::FocusOut:
        return held_in_job_window_
            && static_cast<const QFocusEvent&>(event).reason() == Qt::ActiveWindowFocusReason;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        GiveKeyToDialog(event);
        return true;
    default:
        return false;
    }
}

bool TKeysOverRunningJob::IsDialogsFocusedEdit(const QWidget& widget) const
{
    return &widget == dialog_.focusWidget() && qobject_cast<const QLineEdit*>(&widget) != nullptr;
}

void TKeysOverRunningJob::HandActivationToDialogLater()
{
    QMetaObject::invokeMethod(this, [this] { HandActivationToDialog(); }, Qt::QueuedConnection);
}

// A press in the job's window (on its abort button) is let go of first:
// the button, its window deactivated between the two, would come up
// without a click.
void TKeysOverRunningJob::HandActivationToDialog()
{
    if (!dialog_.isVisible())
        return;
    if (held_in_job_window_) {
        activation_waits_ = true;
        return;
    }
    dialog_.raise();
    dialog_.activateWindow();
}

void TKeysOverRunningJob::GiveKeyToDialog(const QEvent& key)
{
    QWidget* focus = dialog_.focusWidget();
    const std::unique_ptr<QEvent> given(key.clone());
    QCoreApplication::sendEvent(focus != nullptr ? focus : &dialog_, given.get());
}
