#include "platform/ui/SetTextsFromStart.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

namespace {

// Whether the keys of the edit's window go to the edit: it shows and is its
// window's focus widget, itself or through the control it is the edit of (a
// combo box). Its window need not be active: a box of its own (the search
// candidates) may hold the activation while the edit waits for the keys.
bool TakesItsWindowsKeys(const QLineEdit& edit)
{
    const QWidget* keys = &edit;
    while (keys->focusProxy() != nullptr)
        keys = keys->focusProxy();
    return edit.isVisible() && edit.window()->focusWidget() == keys;
}

void ShowFromStartWithoutTheKeys(QLineEdit& edit)
{
    if (edit.cursorPosition() != 0 && !TakesItsWindowsKeys(edit))
        edit.setCursorPosition(0);
}

// The line edit a widget's focus stands for: the widget itself, or the
// edit of a combo box, whose focus the box takes for it.
QLineEdit* EditOf(QObject* widget)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit;
    for (QLineEdit* edit : widget->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        if (edit->focusProxy() == widget)
            return edit;
    }
    return nullptr;
}

class TSetTextsFromStart final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            // Before the edit first shows (and again when a subclass's
            // constructor asked for it before its own was done).
            if (auto* edit = qobject_cast<QLineEdit*>(watched))
                Watch(*edit);
            break;
        case QEvent::FocusOut:
            // The keys have gone on already; a combo box hands the event on
            // to its edit itself, past this filter.
            if (QLineEdit* edit = EditOf(watched))
                ShowFromStartWithoutTheKeys(*edit);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Watch(QLineEdit& edit)
    {
        ShowFromStartWithoutTheKeys(edit);
        // The cursor does not move where a new text's end is where it was.
        connect(&edit, &QLineEdit::textChanged, this, &TSetTextsFromStart::Changed, Qt::UniqueConnection);
        connect(&edit, &QLineEdit::cursorPositionChanged, this, &TSetTextsFromStart::Changed, Qt::UniqueConnection);
    }

    void Changed()
    {
        if (auto* edit = qobject_cast<QLineEdit*>(sender()))
            ShowFromStartWithoutTheKeys(*edit);
    }
};

} // namespace

void InstallSetTextsFromStart(QCoreApplication& application)
{
    application.installEventFilter(new TSetTextsFromStart(&application));
}
