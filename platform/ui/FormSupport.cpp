#include "platform/ui/FormSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStatusTipEvent>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <utility>

void SetModalResult(QDialog* dialog, int result)
{
    QPointer<QDialog> target(dialog);
    QMetaObject::invokeMethod(
        dialog,
        [target, result] {
            if (target)
                target->done(result);
        },
        Qt::QueuedConnection);
}

void UseAsCancelButton(QAbstractButton* button)
{
    button->setFocusPolicy(Qt::TabFocus);
}

namespace {

// Waits on a window system window for its first expose that leaves it
// exposed, then queues the action on the widget and goes.
class TExposeWait : public QObject {
public:
    TExposeWait(QWindow* handle, QWidget* window, std::function<void()> action)
        : QObject(handle)
        , window_(window)
        , action_(std::move(action))
    {
        handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Expose || !static_cast<QWindow*>(watched)->isExposed())
            return false;
        watched->removeEventFilter(this);
        // Queued: the expose draws the window first.
        if (window_)
            QMetaObject::invokeMethod(window_, std::move(action_), Qt::QueuedConnection);
        deleteLater();
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> action_;
};

// A new text asks the label's parent, which has no layout, to lay it out
// again (a posted layout request); so does the parent's showing, after texts
// set while it was hidden. The room changes when an ancestor moves or takes
// a new size, and the ancestors change when the label's bar is docked
// elsewhere or floated.
class TWidthToText : public QObject {
public:
    TWidthToText(QLabel* label, std::function<QWidget*()> area)
        : QObject(label)
        , label_(label)
        , area_(std::move(area))
    {
        WatchAncestors();
        Fit();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ParentChange:
            WatchAncestors();
            [[fallthrough]];
        case QEvent::LayoutRequest:
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            Fit();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void WatchAncestors()
    {
        // Installed again, a filter still runs once.
        for (QWidget* ancestor = label_->parentWidget(); ancestor; ancestor = ancestor->parentWidget())
            ancestor->installEventFilter(this);
    }

    // The room right of the label's left end, up to the area's end, less
    // what its ancestors inside the area put after it; unbounded outside
    // the area.
    int Room() const
    {
        const QWidget* area = area_();
        if (!area || !area->isAncestorOf(label_))
            return std::numeric_limits<int>::max();
        const QWidget* top = label_;
        while (top->parentWidget() != area)
            top = top->parentWidget();
        const int top_end = top->mapTo(area, QPoint(top->width(), 0)).x();
        return label_->width() + area->width() - top_end;
    }

    void Fit()
    {
        // The label's new width moves its ancestors, whose events come back
        // here while it is being fitted.
        if (fitting_)
            return;
        fitting_ = true;
        constexpr int least_width = 40;
        for (int round = 0; round < 3; ++round) {
            const int width = std::min(label_->sizeHint().width(), std::max(Room(), least_width));
            if (width == label_->width())
                break;
            label_->resize(width, label_->height());
        }
        fitting_ = false;
    }

    QLabel* label_;
    std::function<QWidget*()> area_;
    bool fitting_ = false;
};

} // namespace

void KeepWidthToText(QLabel* label, std::function<QWidget*()> area)
{
    new TWidthToText(label, std::move(area));
}

void RunOnceShown(QWidget* window, std::function<void()> action)
{
    QWindow* handle = window->windowHandle();
    if (!handle || handle->isExposed() || window->isMinimized()) {
        action();
        return;
    }
    new TExposeWait(handle, window, std::move(action));
}

namespace {

// Sees every event of the application, to pick those of one form: the form
// itself or a control on it (not one of its own windows), or what the form
// says is on it.
class TFormFilter : public QObject {
protected:
    TFormFilter(QWidget* form, TOnForm on_form)
        : QObject(form)
        , form_(form)
        , on_form_(std::move(on_form))
    {
        qApp->installEventFilter(this);
    }

    bool IsOfForm(const QObject* watched) const
    {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (widget == nullptr)
            return false;
        if (on_form_)
            return on_form_(widget);
        return widget == form_ || form_->isAncestorOf(widget);
    }

private:
    QWidget* form_;
    TOnForm on_form_;
};

class TKeyPreview : public TFormFilter {
public:
    TKeyPreview(QWidget* form, std::function<bool(QKeyEvent*)> handler, TOnForm on_form)
        : TFormFilter(form, std::move(on_form))
        , handler_(std::move(handler))
    {
    }

protected:
    // Qt offers a key as a shortcut first (ShortcutOverride): the form sees
    // it as the press.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            // The next press is another key, even where it reuses the
            // memory of this one.
            passing_ = nullptr;
            return false;
        }
        if (event->type() != QEvent::KeyPress || !IsOfForm(watched))
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // A control that leaves a key passes the same event on to its
        // parent; the handler saw it at the control already.
        if (event == passing_ && passed_from_ != nullptr && widget != passed_from_
            && widget->isAncestorOf(passed_from_))
            return false;
        passing_ = event;
        passed_from_ = widget;
        return handler_(static_cast<QKeyEvent*>(event));
    }

private:
    std::function<bool(QKeyEvent*)> handler_;
    // The press the handler saw last and where; only compared, never read.
    const QEvent* passing_ = nullptr;
    QPointer<QWidget> passed_from_;
};

class TWheelPreview : public TFormFilter {
public:
    TWheelPreview(QWidget* form, std::function<bool(QWheelEvent*)> handler, TOnForm on_form)
        : TFormFilter(form, std::move(on_form))
        , handler_(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel || !IsOfForm(watched))
            return false;
        return handler_(static_cast<QWheelEvent*>(event));
    }

private:
    std::function<bool(QWheelEvent*)> handler_;
};

} // namespace

void InstallKeyPreview(QWidget* form, std::function<bool(QKeyEvent*)> handler, TOnForm on_form)
{
    new TKeyPreview(form, std::move(handler), std::move(on_form));
}

void InstallWheelPreview(QWidget* form, std::function<bool(QWheelEvent*)> handler, TOnForm on_form)
{
    new TWheelPreview(form, std::move(handler), std::move(on_form));
}

THint SplitHint(const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return { hint, hint };
    return { hint.left(bar), hint.mid(bar + 1) };
}

void ApplyHint(QWidget* widget, const QString& hint)
{
    const THint parts = SplitHint(hint);
    widget->setToolTip(parts.tip);
    widget->setStatusTip(parts.status);
}

THintStatus::THintStatus(std::function<void(const QString&)> show, QObject* parent)
    : QObject(parent)
    , show_(std::move(show))
{
}

void THintStatus::Watch(QWidget* root)
{
    root->installEventFilter(this);
    for (QWidget* child : root->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool THintStatus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            Watch(child);
        return false;
    }
    // Qt's own status tips would clear the text on leaving a control.
    if (event->type() == QEvent::StatusTip)
        return true;
    if (event->type() != QEvent::Enter)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->statusTip().isEmpty() || widget->statusTip() == shown_)
        return false;
    shown_ = widget->statusTip();
    shown_from_ = widget;
    show_(shown_);
    return false;
}

QString THintStatus::Forget(const QWidget& window)
{
    if (shown_from_ == nullptr || (shown_from_ != &window && !window.isAncestorOf(shown_from_)))
        return QString();
    shown_from_ = nullptr;
    return std::exchange(shown_, QString());
}

QPoint KeptWithin(QPoint at, QSize size, const QRect& area)
{
    return { std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())),
             std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())) };
}

void PlaceUnderButton(QWidget* dialog, const QWidget* button)
{
    const QPoint below = button->mapToGlobal(QPoint(0, button->height()));
    QScreen* screen = QGuiApplication::screenAt(button->mapToGlobal(button->rect().center()));
    if (screen == nullptr)
        screen = button->screen();
    const QSize size = dialog->frameGeometry().size().expandedTo(dialog->sizeHint());
    dialog->move(screen != nullptr ? KeptWithin(below, size, screen->availableGeometry()) : below);
}

bool HasFocusWithin(const QWidget* control)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && (focus == control || control->isAncestorOf(focus));
}
