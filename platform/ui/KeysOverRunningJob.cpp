#include "platform/ui/KeysOverRunningJob.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QWidget>

#include <memory>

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
    if (widget->window() != &job_window_)
        return false;
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (widget == &job_window_)
            QMetaObject::invokeMethod(this, [this] { HandActivationToDialog(); }, Qt::QueuedConnection);
        return false;
    // Taken here, the key is no shortcut of the job's window.
    case QEvent::ShortcutOverride:
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        GiveKeyToDialog(*event);
        return true;
    default:
        return false;
    }
}

bool TKeysOverRunningJob::IsDialogsFocusedEdit(const QWidget& widget) const
{
    return &widget == dialog_.focusWidget() && qobject_cast<const QLineEdit*>(&widget) != nullptr;
}

void TKeysOverRunningJob::HandActivationToDialog()
{
    if (!dialog_.isVisible())
        return;
    dialog_.raise();
    dialog_.activateWindow();
}

void TKeysOverRunningJob::GiveKeyToDialog(const QEvent& key)
{
    QWidget* focus = dialog_.focusWidget();
    const std::unique_ptr<QEvent> given(key.clone());
    QCoreApplication::sendEvent(focus != nullptr ? focus : &dialog_, given.get());
}
