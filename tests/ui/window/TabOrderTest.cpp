// Tab goes round the main window's edits, in the normal mode and in the
// print mode alike: every edit that shows and is enabled is reached, and
// every stop on the way shows that it has the focus.

#include "tests/ui/window/MainFormTestSupport.h"

#include "controls/HistoryComboBox.h"
#include "controls/ToolbarButton97.h"
#include "tests/support/ScopedConfigFolder.h"

#include <QApplication>

namespace {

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
        ExpectTabGoesRound(edits.front(), edits, mode);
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
