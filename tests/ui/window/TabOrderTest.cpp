// Tab goes round the main window's edits, in the normal mode and in the
// print mode alike: every edit that shows and is enabled is reached, and
// every stop on the way shows that it has the focus.

#include "tests/ui/window/MainFormTestSupport.h"

#include "controls/HistoryComboBox.h"
#include "controls/ToolbarButton97.h"
#include "tests/support/ScopedConfigFolder.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// What a user types into: a line edit of its own, an editable combo box, a
// spin box.
bool IsEdit(const QWidget* widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !qobject_cast<const QComboBox*>(line->parentWidget());
    if (const auto* box = qobject_cast<const QComboBox*>(widget))
        return box->isEditable();
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

// A control that draws its focus: an edit's cursor, a combo box's, a check
// box's or a push button's focus frame, a list's current item.
bool ShowsFocus(const QWidget* widget)
{
    return IsEdit(widget) || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QCheckBox*>(widget)
        || qobject_cast<const QRadioButton*>(widget) || qobject_cast<const QPushButton*>(widget)
        || qobject_cast<const QAbstractItemView*>(widget);
}

// Shown on the screen: visible, with some of it inside its window and not
// cut away by what holds it (a bar's strip that scrolls its row).
bool OnScreen(const QWidget* widget)
{
    return widget->isVisible() && !widget->visibleRegion().isEmpty();
}

QString Name(const QWidget* widget)
{
    return widget->objectName().isEmpty() ? QString::fromUtf8(widget->metaObject()->className())
                                          : widget->objectName();
}

class TabOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        // Wide enough for every bar to show whole: what lies past the
        // window's edge is the window's size, not the keyboard's business.
        form.resize(1600, form.height());
        SettleView(form);
        UsePdfPrinter(form.Printer(), folder.File("out.pdf"));
    }

    // The edits of the window that show and are enabled.
    QList<QWidget*> ReachableEdits()
    {
        QList<QWidget*> edits;
        for (QWidget* widget : form.findChildren<QWidget*>()) {
            if (IsEdit(widget) && OnScreen(widget) && widget->isEnabled() && widget->window() == &form)
                edits << widget;
        }
        return edits;
    }

    void ExpectTabGoesRoundEveryEdit(const std::string& mode)
    {
        form.activateWindow();
        ASSERT_TRUE(WaitForActive(form)) << mode;
        const QList<QWidget*> edits = ReachableEdits();
        ASSERT_FALSE(edits.isEmpty()) << mode;
        edits.front()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(WaitFor([&edits] { return QApplication::focusWidget() == edits.front(); })) << mode;
        const QList<QWidget*> stops = TabRound(edits.front(), 200);
        QStringList names;
        for (const QWidget* stop : stops)
            names << Name(stop);
        const std::string round = names.join(QStringLiteral(", ")).toStdString();
        EXPECT_LT(stops.size(), 200) << mode << ": Tab goes round, not on for ever: " << round;
        for (QWidget* edit : edits)
            EXPECT_TRUE(stops.contains(edit))
                << mode << ": " << Name(edit).toStdString() << " is out of reach: " << round;
        for (const QWidget* stop : stops) {
            EXPECT_TRUE(OnScreen(stop) && ShowsFocus(stop))
                << mode << ": " << Name(stop).toStdString() << " takes the focus unseen: " << round;
        }
    }

    ScopedConfigFolder config;
    TScriptedDialogsInstalled dialogs;
    TempDir folder;
    TForm1 form;
};

TEST_F(TabOrderTest, TabGoesRoundEveryShownEditAndStopsOnlyWhereTheFocusShows)
{
    ExpectTabGoesRoundEveryEdit("normal mode");
    form.tbtn97Print->Click();
    ASSERT_EQ(form.State().CommandMode, FrameMode);
    ASSERT_TRUE(WaitFor([this] { return form.hcbPrintAngle->isVisible(); }));
    ExpectTabGoesRoundEveryEdit("print mode");
}

} // namespace
