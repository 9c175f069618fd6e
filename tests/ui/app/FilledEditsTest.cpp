// Every edit the program fills, in the main window's bars and in the forms,
// shows its value from its start, the sign in sight, also where the edit is
// narrower than the value; the user then types where Qt puts the cursor.
// Each is filled as its opener fills it, with a value as wide as its
// settings can make it. Every numeric edit is wide enough to show either
// end of what it takes whole.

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
#include "ui/view/ViewOptions.h"
#include "ui/window/PathShortening.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <fstream>
#include <functional>
#include <limits>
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

// The rectangle a line edit paints its text in, inside its frame; QLineEdit
// fills its style option in a protected function, reached through this
// class's name.
struct TLineEditStyleOption : QLineEdit {
    using QLineEdit::initStyleOption;
};

QRect ContentsOf(const QLineEdit& edit)
{
    QStyleOptionFrame option;
    (edit.*(&TLineEditStyleOption::initStyleOption))(&option);
    return edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
}

// The edit shows its text whole: where it paints the text with the cursor
// at its start and at its end (an edit scrolls a text wider than its
// contents to keep the cursor in sight), the text's advance lies within the
// edit's contents.
void ExpectShownWhole(QLineEdit& edit, const std::string& name)
{
    ASSERT_TRUE(edit.isVisible()) << name;
    const QString text = edit.text();
    const QRect contents = ContentsOf(edit);
    for (const qsizetype cursor : { qsizetype { 0 }, text.size() }) {
        edit.setCursorPosition(static_cast<int>(cursor));
        const int start = StartOfText(edit);
        const std::string shown
            = name + " showing \"" + text.toStdString() + "\" with the cursor at " + std::to_string(cursor);
        EXPECT_GE(start, contents.left()) << shown;
        EXPECT_LE(start + edit.fontMetrics().horizontalAdvance(text), contents.right() + 1) << shown;
    }
}

struct TNumberEditEnds {
    const char* name;
    TSettingRange range;
};

// Each number edit shows either end of its range whole, as the settings
// set it. The form's number edits are found by their class: one the cases
// do not name, nor `exempt`, fails.
void ExpectEndsShownWhole(QWidget& form, const std::vector<TNumberEditEnds>& edits, const QStringList& exempt = {})
{
    QStringList named = exempt;
    for (const TNumberEditEnds& edit : edits)
        named.append(QString::fromLatin1(edit.name));
    for (const TNumericEdit* edit : form.findChildren<TNumericEdit*>()) {
        if (edit->window() == &form) {
            EXPECT_TRUE(named.contains(edit->objectName())) << edit->objectName().toStdString() << " has no case";
        }
    }
    for (const TNumberEditEnds& ends : edits) {
        auto* edit = form.findChild<TNumberEdit*>(QString::fromLatin1(ends.name));
        ASSERT_NE(edit, nullptr) << ends.name;
        for (const double end : { ends.range.lowest, ends.range.highest }) {
            edit->SetValue(static_cast<int>(end));
            ExpectShownWhole(*edit, ends.name);
        }
    }
}

TEST(NumericEditWidths, TheMainWindowsBarsShowTheEndsOfTheirRangesWhole)
{
    const ScopedConfigFolder config;
    TForm1 form;
    form.show();
    SettleView(form);
    ExpectEndsShownWhole(form, { { "nePrtPitch", PrintPitchRange }, { "neTrace", TraceWidthRange } });
}

TEST(NumericEditWidths, TheFormsShowTheEndsOfTheirRangesWhole)
{
    {
        SCOPED_TRACE("raster settings");
        TfmRasSolid form;
        form.show();
        ExpectEndsShownWhole(form, { { "neRasLoadTime", LoadTimeRange },
                                     { "neRasSaveSize", CacheSizeRange },
                                     { "neRasRate", CacheRateRange } });
    }
    {
        SCOPED_TRACE("input box");
        // The real-number editor takes any finite number: no width shows
        // them all.
        TfmInputBox form;
        form.ShowEditor(form.neBox());
        form.show();
        const TSettingRange integers { std::numeric_limits<int>::min(), std::numeric_limits<int>::max() };
        ExpectEndsShownWhole(form, { { "neBox", integers } }, { QStringLiteral("feBox") });
    }
    // The text display's edits are plain: each end of each range, in its
    // unit, as the settings fill the form.
    const struct {
        const char* edit;
        const char* shown;
        std::function<void(TInfoREG& info)> set;
    } text_display[] = {
        { "edEdgeMojiRange", "0 mm", [](TInfoREG& info) { info.EdgeMojiFixSize = OutlineMillimetresRange.lowest; } },
        { "edEdgeMojiRange", "1e9 mm",
          [](TInfoREG& info) { info.EdgeMojiFixSize = OutlineMillimetresRange.highest; } },
        { "edEdgeMojiRange", "100 %",
          [](TInfoREG& info) {
              info.EdgeMojiFixRate = 1;
              info.EdgeMojiRateSize = OutlinePercentRange.highest;
          } },
        { "edEdgeMojiRange2", "-1 mm", [](TInfoREG& info) { info.EdgeMojiRange = RangeBoxMarginRange.lowest; } },
        { "edEdgeMojiRange2", "10 mm", [](TInfoREG& info) { info.EdgeMojiRange = RangeBoxMarginRange.highest; } },
    };
    for (const auto& c : text_display) {
        SCOPED_TRACE(c.shown);
        TfmMojiView form;
        TInfoREG info;
        c.set(info);
        form.Fill(info, TTextDisplayMarks());
        form.show();
        ExpectShownWhole(*form.findChild<QLineEdit*>(QString::fromLatin1(c.edit)), c.edit);
    }
}

} // namespace
