/*
 * Shows a widget, saves its picture as a test artefact and checks its layout: each visible control
 * lies inside the widget and overlaps no other, and each expected caption is among the texts the
 * widget shows. CollectControls walks the child tree, stopping at each control and skipping hidden
 * widgets and separate windows. CaptionOf reads what a button, label or group box shows. Because
 * ASSERT_TRUE returns from CheckScreenshot, a failed wait skips every later check.
 */
#include "tests/support/WidgetShot.h"

#include "tests/support/QtWait.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

namespace {

bool IsControl(const QWidget* widget)
{
    // A widget of any of these classes counts as one whole control, so its inner children (such as
    // a combo box's line edit) are never collected.
    return qobject_cast<const QAbstractButton*>(widget) != nullptr || qobject_cast<const QLabel*>(widget) != nullptr
        || qobject_cast<const QLineEdit*>(widget) != nullptr || qobject_cast<const QComboBox*>(widget) != nullptr
        || qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

// The visible controls below the widget, not looking inside a control.
void CollectControls(const QWidget* parent, std::vector<const QWidget*>& controls)
{
    for (const QObject* child : parent->children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        // A separate window has its own coordinates and is not part of this widget's client area,
        // so it is skipped along with its children.
        if (widget == nullptr || !widget->isVisible() || widget->isWindow())
            continue;
        if (IsControl(widget))
            controls.push_back(widget);
        else
            CollectControls(widget, controls);
    }
}

QString CaptionOf(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    return {};
}

} // namespace

void CheckScreenshot(QWidget& widget, const std::string& name, const QStringList& captions)
{
    widget.show();
    ASSERT_TRUE(WaitForExposed(widget));
    const QPixmap shot = widget.grab();
    EXPECT_EQ(shot.size(), widget.size());
    EXPECT_TRUE(shot.save(QString::fromStdString(TestArtefactPath(name + ".png").string()))) << name;

    std::vector<const QWidget*> controls;
    CollectControls(&widget, controls);
    const QRect client = widget.rect();
    for (const QWidget* control : controls) {
        // Each area is mapped into the widget's own coordinates so that containment and overlap
        // are compared in one frame.
        const QRect area(control->mapTo(&widget, QPoint(0, 0)), control->size());
        EXPECT_TRUE(client.contains(area)) << name << ": " << control->objectName().toStdString() << " lies outside";
        for (const QWidget* other : controls) {
            // Ordering by address checks each pair once and never a control against itself: of A
            // and B, only the pair whose first has the lower address is tested.
            if (other <= control)
                continue;
            const QRect other_area(other->mapTo(&widget, QPoint(0, 0)), other->size());
            EXPECT_FALSE(area.intersects(other_area))
                << name << ": " << control->objectName().toStdString() << " overlaps "
                << other->objectName().toStdString();
        }
    }

    QStringList texts { widget.windowTitle() };
    // Unlike the controls, this takes every descendant, hidden or nested, and group boxes too.
    for (const QWidget* child : widget.findChildren<QWidget*>())
        texts << CaptionOf(child);
    for (const QString& caption : captions)
        EXPECT_TRUE(texts.contains(caption)) << name << ": no caption " << caption.toStdString();
}
