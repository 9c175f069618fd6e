// The control with the focus shows it from the moment its window shows,
// before any Tab: a default button and an empty list too. The widget tests'
// main puts the rule in place as the program's main does.

#include "tests/support/QtWait.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(FocusFrames, EveryControlShowsTheFocusBeforeAnyTab)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* default_button = new QPushButton(QStringLiteral("OK"), &dialog);
    default_button->setDefault(true);
    default_button->setAutoDefault(false);
    auto* check = new QCheckBox(QStringLiteral("check"), &dialog);
    auto* empty_list = new QTreeWidget(&dialog);
    for (QWidget* control : { static_cast<QWidget*>(default_button), static_cast<QWidget*>(check),
                              static_cast<QWidget*>(empty_list) })
        layout->addWidget(control);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(WaitForActive(dialog));
    for (QWidget* control : { static_cast<QWidget*>(default_button), static_cast<QWidget*>(check),
                              static_cast<QWidget*>(empty_list) }) {
        const std::string name = control->metaObject()->className();
        control->clearFocus();
        const QImage without = control->grab().toImage();
        control->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(WaitFor([control] { return control->hasFocus(); })) << name;
        EXPECT_NE(control->grab().toImage(), without) << name;
    }
}
