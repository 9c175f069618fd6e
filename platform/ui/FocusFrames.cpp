#include "platform/ui/FocusFrames.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QProxyStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace {

// The style's focus frame over `rect`, in the state of `option`.
QStyleOptionFocusRect FocusFrame(const QStyleOption& option, const QRect& rect)
{
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.rect = rect;
    return focus;
}

class TFocusFrameStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    // A list shows the focus on its current row; one without rows has
    // none, so its frame shows it.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_Frame || !(option->state & State_HasFocus)
            || qobject_cast<const QAbstractItemView*>(widget) == nullptr)
            return;
        // Over the frame itself: the list's viewport covers what lies inside.
        const QStyleOptionFocusRect focus = FocusFrame(*option, option->rect);
        drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_PushButton || button == nullptr
            || !(button->features & QStyleOptionButton::DefaultButton) || !(option->state & State_HasFocus))
            return;
        // The default button looks the same with the focus and without.
        const QStyleOptionFocusRect focus = FocusFrame(*option, subElementRect(SE_PushButtonFocusRect, button, widget));
        drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
};

// Marks each window as it shows as one the keyboard has moved the focus
// in: the style then draws the focus frames there. Qt clears the mark as it
// makes the window on the screen, before the window shows.
class TKeyboardFocusWindows final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow())
                widget->setAttribute(Qt::WA_KeyboardFocusChange);
        }
        return false;
    }
};

} // namespace

void InstallFocusFrames(QApplication& application)
{
    // The style the application chose (by the platform or by -style).
    application.setStyle(new TFocusFrameStyle(QApplication::style()->name()));
    application.installEventFilter(new TKeyboardFocusWindows(&application));
}
