// Every edit the program fills, in the main window's bars and in the forms,
// shows its value from its start, the sign in sight, also where the edit is
// narrower than the value; the user then types where Qt puts the cursor.
// Each is filled as its opener fills it, with a value as wide as its
// settings can make it.

#include "tests/ui/window/MainFormTestSupport.h"

#include "controls/FloatEdit.h"
#include "controls/HistoryComboBox.h"
#include "controls/NumberEdit.h"
#include "controls/ToolbarButton97.h"
#include "core/MojiInt4.h"
#include "render/InfoReg.h"
#include "tests/support/ScopedConfigFolder.h"
#include "ui/dialogs/ColorBox.h"
#include "ui/dialogs/InputBox.h"
#include "ui/dialogs/RasSolid.h"
#include "ui/print/OutputSetting.h"
#include "ui/print/PrintFrame.h"
#include "ui/print/PrintSetting.h"
#include "ui/view/MojiView.h"
#include "ui/window/PathShortening.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <fstream>
#include <functional>
#include <string>

namespace {

// Where the edit draws the first character of its text, from its left
// edge: the edit scrolls its text as it paints, to keep the cursor in
// sight, and the cursor lies past the text before it.
int StartOfText(QLineEdit& edit)
{
    static_cast<void>(edit.grab());
    return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() + 1
        - edit.fontMetrics().horizontalAdvance(edit.text().left(edit.cursorPosition()));
}

// The value shows from its start; clicked into, the edit takes a typed
// character where Qt puts the cursor (in place of what it selected), and
// the cursor follows it.
void ExpectFromItsStartAndTypedOn(QLineEdit& edit, const std::string& name)
{
    ASSERT_TRUE(edit.isVisible() && edit.isEnabled()) << name;
    EXPECT_GE(StartOfText(edit), 0) << name << ": \"" << edit.text().toStdString() << "\" shows from its start";
    QWidget& window = *edit.window();
    window.activateWindow();
    ASSERT_TRUE(WaitForActive(window)) << name;
    QWidget* keys = edit.focusProxy() != nullptr ? edit.focusProxy() : &edit;
    QTest::mouseClick(&edit, Qt::LeftButton, {}, edit.rect().center());
    ASSERT_TRUE(WaitFor([keys] { return keys->hasFocus(); })) << name;
    const QString before = edit.text();
    const int at = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
    const qsizetype selected = edit.selectedText().size();
    QTest::keyClick(&edit, Qt::Key_7);
    if (edit.isReadOnly()) {
        EXPECT_EQ(edit.text(), before) << name;
        return;
    }
    EXPECT_EQ(edit.text(), QString(before).replace(at, selected, QStringLiteral("7"))) << name;
    EXPECT_EQ(edit.cursorPosition(), at + 1) << name << ": the cursor follows the typing";
}

using TCheck = std::function<void(QLineEdit& edit, const std::string& name)>;

// The largest integer the number edits hold, and a negative decimal wider
// than the narrow edits.
constexpr int widest_integer = 2147483647;
constexpr double wide_negative = -4553.70712345;

// The focus on a control of the window that is no edit, as after a click
// on it.
void FocusAway(QWidget* control)
{
    control->window()->activateWindow();
    ASSERT_TRUE(WaitForActive(*control->window()));
    control->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(WaitFor([control] { return control->hasFocus(); }));
}

// The main window's edits, filled in turn in one window as the program
// fills them: the last enters the print mode.
struct TMainWindowEdit {
    const char* name;
    std::function<QLineEdit&(TForm1& form, const TempDir& folder, TScriptedDialogs::TScript& script)> fill;
};

const TMainWindowEdit main_window_edits[] = {
    // The view bar's numbers, as the settings and the view options set them.
    { "nePrtPitch",
      [](TForm1& form, const TempDir&, TScriptedDialogs::TScript&) -> QLineEdit& {
          FocusAway(form.cbTransparent);
          form.nePrtPitch->SetValue(widest_integer);
          return *form.nePrtPitch;
      } },
    { "neTrace",
      [](TForm1& form, const TempDir&, TScriptedDialogs::TScript&) -> QLineEdit& {
          form.cbTransparent->setChecked(true);
          form.cbTrace->setChecked(true);
          FocusAway(form.cbTransparent);
          form.neTrace->SetValue(widest_integer);
          return *form.neTrace;
      } },
    // The search word's history, loaded from a file whose first word is
    // long.
    { "cbSearchWord",
      [](TForm1& form, const TempDir& folder, TScriptedDialogs::TScript& script) -> QLineEdit& {
          form.cbSearch->setChecked(true);
          const QString word = QStringLiteral("-1234567890 ") + QtText(u8"長い検索語の履歴の最初の行");
          const std::filesystem::path file = folder.File("history.txt");
          std::ofstream(file) << word.toStdString() << "\n";
          script.file_names.push_back(PathText(file));
          FocusAway(form.cbTransparent);
          form.SearchHistoryLoadClick();
          EXPECT_EQ(form.cbSearchWord->currentText(), word);
          return *form.cbSearchWord->lineEdit();
      } },
    // The line-angle command's angle in the print bar's rotation box.
    { "hcbPrintAngle",
      [](TForm1& form, const TempDir& folder, TScriptedDialogs::TScript&) -> QLineEdit& {
          UsePdfPrinter(form.Printer(), folder.File("out.pdf"));
          form.tbtn97Print->Click();
          EXPECT_TRUE(WaitFor([&form] { return form.hcbPrintAngle->isVisible(); }));
          FocusAway(form.cbPrintBai);
          form.PrintFrame().SetAngleText(QStringLiteral("-89-59-59.99"));
          return *form.hcbPrintAngle->lineEdit();
      } },
};

TEST(FilledEdits, TheMainWindowsEdits)
{
    const ScopedConfigFolder config;
    const TScriptedDialogsInstalled dialogs;
    const TempDir folder;
    TForm1 form;
    form.show();
    SettleView(form);
    for (const TMainWindowEdit& edit : main_window_edits)
        ExpectFromItsStartAndTypedOn(edit.fill(form, folder, *dialogs.script), edit.name);
}

// The forms, each filled as its opener fills it, then shown.
struct TFilledForm {
    const char* name;
    std::function<void(const TCheck&)> open;
};

void OpenMojiViewRangeBox(const TCheck& check)
{
    TfmMojiView form;
    TInfoREG info;
    info.EdgeMojiRange = -4553.707;
    TTextDisplayMarks marks;
    marks.range_box = true;
    form.Fill(info, marks);
    form.show();
    check(*form.findChild<QLineEdit*>(QStringLiteral("edEdgeMojiRange2")), "edEdgeMojiRange2");
}

// The outline's width in millimetres, then in percent as the user picks
// the unit.
void OpenMojiViewOutline(const TCheck& check)
{
    TfmMojiView form;
    TInfoREG info;
    info.EdgeMojiFixSize = wide_negative;
    info.EdgeMojiRateSize = -98.7654321098;
    TTextDisplayMarks marks;
    marks.outline = true;
    form.Fill(info, marks);
    form.show();
    auto& edit = *form.findChild<QLineEdit*>(QStringLiteral("edEdgeMojiRange"));
    check(edit, "edEdgeMojiRange, millimetres");
    auto& unit = *form.findChild<QComboBox*>(QStringLiteral("cmbTani"));
    unit.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([&unit] { return unit.hasFocus(); }));
    QTest::keyClick(&unit, Qt::Key_Down);
    ASSERT_EQ(unit.currentIndex(), 1);
    check(edit, "edEdgeMojiRange, percent");
}

void OpenRasSolid(const TCheck& check)
{
    TfmRasSolid form;
    TInfoREG info;
    info.UseCache = info.LoadTime = info.SaveSize = info.Rate = 1;
    info.LoadTimeNum = info.SaveSizeNum = info.RateNum = widest_integer;
    form.Fill(info);
    form.show();
    for (const char* name : { "neRasLoadTime", "neRasSaveSize", "neRasRate" })
        check(*form.findChild<QLineEdit*>(QString::fromLatin1(name)), name);
}

// The free print scale, as the print bar asks for it; its editor takes
// the focus with the form.
void OpenInputBox(const TCheck& check)
{
    TfmInputBox form;
    form.ShowEditor(form.feBox());
    form.feBox()->SetPlace(3);
    form.feBox()->SetValue(123456.789);
    form.show();
    check(*form.feBox(), "feBox");
}

void OpenColorBox(const TCheck& check)
{
    TfmColorBox form;
    const QString path = QStringLiteral("/home/user/drawings/a folder with a long name/another one/picture.bmp");
    form.Fill(ShortenPathToWidth(path, form.NameMetrics(), form.NameWidth()), path, 0);
    form.show();
    check(*form.findChild<QLineEdit*>(QStringLiteral("Edit1")), "Edit1");
}

// The size from the history; the size box takes the focus with the form.
void OpenOutputSetting(const TCheck& check)
{
    TfmOutputSetting form;
    auto& sizes = *form.findChild<QComboBox*>(QStringLiteral("hcbOutputSize"));
    sizes.insertItem(0, QStringLiteral("1189 , 841"));
    form.Fill(TOutputChoice());
    form.show();
    check(*sizes.lineEdit(), "hcbOutputSize");
}

// A preset with a long name whose rules the drawing's are.
void OpenPrintSetting(const TCheck& check)
{
    TfmPrintSetting form;
    std::vector<TMojiInt4> presets(1);
    SetMojiInt4(presets[0], 0, 0, 0, 0, "-1 a preset whose name is longer than the box");
    form.Fill(TInfoREG(), presets, [] { return false; });
    form.show();
    check(*form.findChild<QComboBox*>(QStringLiteral("cmbConfigName"))->lineEdit(), "cmbConfigName");
}

const TFilledForm filled_forms[] = {
    { "text display, range box", OpenMojiViewRangeBox },
    { "text display, outline", OpenMojiViewOutline },
    { "raster settings", OpenRasSolid },
    { "input box", OpenInputBox },
    { "colour box", OpenColorBox },
    { "output settings", OpenOutputSetting },
    { "print settings", OpenPrintSetting },
};

TEST(FilledEdits, TheFormsEdits)
{
    for (const TFilledForm& form : filled_forms) {
        SCOPED_TRACE(form.name);
        form.open(ExpectFromItsStartAndTypedOn);
    }
}

} // namespace
