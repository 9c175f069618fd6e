// The main window destroyed while it shows, the focus in one of the edits
// of its bars (the number edits of the view bar, whose leaving acts, the
// print bar's rotation box, the search word and the narrowing word): the
// window goes without a handler of the edit running into a part of the
// window that is gone already.

#include "tests/ui/window/MainFormTestSupport.h"

#include "controls/HistoryComboBox.h"
#include "controls/NumberEdit.h"
#include "controls/ToolbarButton97.h"
#include "tests/support/ScopedConfigFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <memory>

namespace {

class MainFormDestructionTest : public ::testing::Test {
protected:
    ScopedConfigFolder config;
    TScriptedDialogsInstalled dialogs;
    TempDir folder;
};

struct TFocusedEdit {
    const char* name;
    // Makes the edit shown and enabled as a user does, and gives it.
    std::function<QWidget*(TForm1&, const TempDir&)> prepare;
};

const TFocusedEdit focused_edits[] = {
    { "the print pitch", [](TForm1& form, const TempDir&) -> QWidget* { return form.nePrtPitch; } },
    { "the trace width",
      [](TForm1& form, const TempDir&) -> QWidget* {
          form.cbTransparent->setChecked(true);
          form.cbTrace->setChecked(true);
          return form.neTrace;
      } },
    { "the print rotation",
      [](TForm1& form, const TempDir& folder) -> QWidget* {
          UsePdfPrinter(form.Printer(), folder.File("out.pdf"));
          form.tbtn97Print->Click();
          return form.hcbPrintAngle;
      } },
    { "the search word", [](TForm1& form, const TempDir&) -> QWidget* { return form.cbSearchWord; } },
    { "the narrowing word",
      [](TForm1& form, const TempDir&) -> QWidget* {
          form.cbSearchNarrow->setChecked(true);
          return form.ebSearchWord;
      } },
};

TEST_F(MainFormDestructionTest, DestroyingTheShownWindowWithTheFocusInAnEditIsSafe)
{
    for (const bool active : { true, false }) {
        for (const TFocusedEdit& edit : focused_edits) {
            const std::string what = std::string(edit.name) + (active ? ", window active" : ", window not active");
            auto form = std::make_unique<TForm1>();
            form->show();
            SettleView(*form);
            QWidget* const target = edit.prepare(*form, folder);
            ASSERT_NE(target, nullptr) << what;
            ASSERT_TRUE(target->isVisible() && target->isEnabled()) << what;
            form->activateWindow();
            ASSERT_TRUE(WaitForActive(*form)) << what;
            target->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(WaitFor([target] { return target->hasFocus(); })) << what;
            // Another window takes the activation.
            QWidget other;
            if (!active) {
                other.show();
                other.activateWindow();
                ASSERT_TRUE(WaitForActive(other)) << what;
                ASSERT_FALSE(form->isActiveWindow()) << what;
            }
            form.reset();
        }
    }
}

} // namespace
