/*
 * Moves the keyboard focus through a Qt window with QTest key clicks and checks each stop with
 * gtest expectations. GoRound sends each key to the widget that has the focus, reads
 * QApplication::focusWidget after it, and passes every move to an optional callback. In
 * ExpectTabGoesRound that callback is TFocusPictures::Step, which grabs each widget as it gains
 * and loses the focus, so ShowsFocus can compare the two pictures.
 */
#include "tests/support/FocusRound.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The widget as it paints itself now.
QImage Picture(QWidget* widget)
{
    return widget->grab().toImage();
}

} // namespace

bool IsEdit(const QWidget* widget)
{
    // A line edit inside a combo box is the combo's own edit, and it is judged through the combo.
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !qobject_cast<const QComboBox*>(line->parentWidget());
    if (const auto* box = qobject_cast<const QComboBox*>(widget))
        return box->isEditable();
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

bool IsControl(const QWidget* widget)
{
    // A widget with a focus proxy hands its focus on. Tool buttons and headers are excluded here,
    // before their focus policy could admit them below.
    if (widget->focusProxy() != nullptr || qobject_cast<const QToolButton*>(widget)
        || qobject_cast<const QHeaderView*>(widget))
        return false;
    return IsEdit(widget) || qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractButton*>(widget)
        || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractItemView*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || (widget->focusPolicy() & Qt::TabFocus) != 0;
}

bool OnScreen(const QWidget* widget)
{
    return widget->isVisible() && !widget->visibleRegion().isEmpty();
}

QString WidgetName(const QWidget* widget)
{
    return widget->objectName().isEmpty() ? QString::fromUtf8(widget->metaObject()->className())
                                          : widget->objectName();
}

std::string WidgetNames(const QList<QWidget*>& widgets)
{
    QStringList names;
    for (const QWidget* widget : widgets)
        names << WidgetName(widget);
    return names.join(QStringLiteral(", ")).toStdString();
}

TFocusRound GoRound(QWidget* start, TTabWay way, int most,
                    const std::function<void(QWidget* left, QWidget* reached)>& step)
{
    const Qt::KeyboardModifiers modifiers = way == TTabWay::Backward ? Qt::ShiftModifier : Qt::NoModifier;
    TFocusRound round;
    round.stops << start;
    QWidget* focus = start;
    for (int press = 0; press < most; ++press) {
        QWidget* const left = focus;
        QTest::keyClick(left, Qt::Key_Tab, modifiers);
        focus = QApplication::focusWidget();
        // A press that leaves no widget focused is not reported to the callback, and it ends the
        // round with closed false.
        if (step && focus)
            step(left, focus);
        if (!focus)
            break;
        // start is listed only at the head, and never again when the focus returns to it.
        if (focus == start) {
            round.closed = true;
            break;
        }
        round.stops << focus;
    }
    return round;
}

QList<QWidget*> TabRound(QWidget* start, int most)
{
    return GoRound(start, TTabWay::Forward, most).stops;
}

TFocusPictures::TFocusPictures(QWidget* start)
{
    // The one control of a window keeps the focus round Tab: it is seen
    // without it here.
    start->clearFocus();
    // The picture without the focus is taken before setFocus, so start has both pictures even if
    // the round never leaves it.
    without_focus_.insert(start, Picture(start));
    start->setFocus(Qt::TabFocusReason);
    with_focus_.insert(start, Picture(start));
}

void TFocusPictures::Step(QWidget* left, QWidget* reached)
{
    // When a press leaves the focus where it was, the widget still has the focus, so no picture
    // without it is taken from it.
    if (left != reached)
        without_focus_.insert(left, Picture(left));
    with_focus_.insert(reached, Picture(reached));
}

bool TFocusPictures::ShowsFocus(QWidget* stop) const
{
    // A stop seen only with the focus, such as the last one before the round was cut off, counts
    // as not showing it.
    return with_focus_.contains(stop) && without_focus_.contains(stop)
        && with_focus_.value(stop) != without_focus_.value(stop);
}

TFocusRound ExpectTabGoesRound(QWidget* start, const QList<QWidget*>& expected, const std::string& what)
{
    // Bounds the presses, so a round that never returns to start ends with closed false instead of
    // running on.
    constexpr int most = 200;
    TFocusPictures pictures(start);
    const TFocusRound round
        = GoRound(start, TTabWay::Forward, most,
                  [&pictures](QWidget* left, QWidget* reached) { pictures.Step(left, reached); });
    const std::string stops = WidgetNames(round.stops);
    EXPECT_TRUE(round.closed) << what << ": Tab goes round and back, not on for ever: " << stops;
    for (QWidget* control : expected)
        EXPECT_TRUE(round.stops.contains(control))
            << what << ": " << WidgetName(control).toStdString() << " is out of Tab's reach: " << stops;
    for (QWidget* stop : round.stops) {
        EXPECT_TRUE(stop->window() == start->window() && IsControl(stop) && OnScreen(stop) && pictures.ShowsFocus(stop))
            << what << ": " << WidgetName(stop).toStdString() << " takes the focus unseen: " << stops;
    }
    return round;
}
