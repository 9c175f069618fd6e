// The keyboard goes round every form of the program: each made as the
// program makes it, filled as its opener fills it with the settings of a
// first start, and shown. From its first control Tab reaches every control
// that shows and is enabled and comes back, Shift+Tab goes the same round
// backward, and every stop shows that it has the focus. Of a group of
// radio buttons the checked one is the stop; the arrows move within it.

#include "tests/ui/window/MainFormTestSupport.h"

#include "controls/FloatEdit.h"
#include "controls/ResizableToolWindow97.h"
#include "core/MojiInt4.h"
#include "render/InfoReg.h"
#include "tests/support/FocusRound.h"
#include "tests/support/ScopedConfigFolder.h"
#include "tests/ui/print/StandInJobLinks.h"
#include "ui/dialogs/AboutBox.h"
#include "ui/dialogs/ColorBox.h"
#include "ui/dialogs/Information.h"
#include "ui/dialogs/InputBox.h"
#include "ui/dialogs/RasSolid.h"
#include "ui/layers/GroupLayer.h"
#include "ui/print/OutputSetting.h"
#include "ui/print/PrintAbort.h"
#include "ui/print/PrintOrigin.h"
#include "ui/print/PrintSetting.h"
#include "ui/search/CandidateBox.h"
#include "ui/view/MojiView.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>
#include <memory>
#include <string>

namespace {

// Shows the form as its opener does and runs the check on each window it
// shows (the tool windows come three to a form).
using TCheck = std::function<void(QWidget& window, const std::string& name)>;

struct TProgramForm {
    const char* name;
    std::function<void(const TCheck&)> open;
};

// A radio button that Tab passes by: the checked button of its exclusive
// group is the group's stop.
bool ReachedThroughItsGroup(const QWidget* widget)
{
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    if (button == nullptr || !button->isCheckable() || button->isChecked())
        return false;
    if (const QButtonGroup* group = button->group())
        return group->exclusive() && group->checkedButton() != nullptr;
    if (!button->autoExclusive())
        return false;
    for (const QAbstractButton* sibling : button->parentWidget()->findChildren<QAbstractButton*>(
             Qt::FindDirectChildrenOnly)) {
        if (sibling->autoExclusive() && sibling->isChecked())
            return true;
    }
    return false;
}

// The window's controls that show and are enabled, in the order the window
// holds them, but the radio buttons Tab passes by.
QList<QWidget*> ReachableControls(QWidget& window)
{
    QList<QWidget*> controls;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->window() == &window && IsControl(widget) && OnScreen(widget) && widget->isEnabled()
            && !ReachedThroughItsGroup(widget))
            controls << widget;
    }
    return controls;
}

void ExpectTabGoesRoundEveryControl(QWidget& window, const std::string& name)
{
    window.activateWindow();
    ASSERT_TRUE(WaitForActive(window)) << name;
    const QList<QWidget*> controls = ReachableControls(window);
    if (controls.isEmpty()) {
        // Nothing to go round: the form's keys are its own (the overview's).
        EXPECT_EQ(window.focusWidget(), nullptr) << name;
        return;
    }
    QWidget* start = controls.contains(window.focusWidget()) ? window.focusWidget() : controls.front();
    start->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([start] { return QApplication::focusWidget() == start; })) << name;
    const TFocusRound forward = ExpectTabGoesRound(start, controls, name);
    // Shift+Tab: the same stops the other way round.
    QList<QWidget*> reversed { start };
    for (qsizetype i = forward.stops.size() - 1; i > 0; --i)
        reversed << forward.stops[i];
    const TFocusRound backward = GoRound(start, TTabWay::Backward, static_cast<int>(forward.stops.size()) + 1);
    EXPECT_TRUE(backward.closed) << name << ": Shift+Tab goes round and back: " << WidgetNames(backward.stops);
    EXPECT_EQ(WidgetNames(backward.stops), WidgetNames(reversed)) << name << ": Shift+Tab goes the other way";
}

// A form made without an owner, filled by `fill`, shown and checked.
template <typename TForm>
std::function<void(const TCheck&)> Shown(std::function<void(TForm&)> fill)
{
    return [fill](const TCheck& check) {
        TForm form;
        fill(form);
        form.show();
        check(form, form.windowTitle().toStdString());
    };
}

// The pen scaling presets of a first start.
std::vector<TMojiInt4> FirstStartPresets()
{
    std::vector<TMojiInt4> presets(2);
    SetMojiInt4(presets[0], 0, 0, 0, 0, "as scaled");
    SetMojiInt4(presets[1], 4, 4, 4, 4, "always 1");
    return presets;
}

// The text display settings, as the menu's marks and the drawing's settings
// fill them; `outline` or the range box drawn in a colour of choice shows
// that colour's swatch.
std::function<void(TfmMojiView&)> MojiViewFill(bool outline, bool range_box)
{
    return [outline, range_box](TfmMojiView& form) {
        TInfoREG info;
        TTextDisplayMarks marks;
        marks.outline = outline;
        marks.range_box = range_box;
        info.EdgeMojiColorKind = outline ? 2 : 0;
        info.EdgeMojiColorKind2 = range_box ? 1 : 0;
        form.Fill(info, marks);
    };
}

// The print progress shows while its job runs: the job checks it.
void OpenPrintAbort(const TCheck& check)
{
    TZhdData displayed;
    TZhdData working_copy;
    int kind = 1;
    bool checked = false;
    TfmPrintAbort form;
    form.SetLinks(StandInJobLinks(displayed, working_copy, kind, [&](TZhdData&) {
        check(form, "print progress");
        checked = true;
        return TJobResult::Done;
    }));
    form.show();
    EXPECT_TRUE(WaitFor([&checked] { return checked; }));
}

void OpenCandidateBox(const TCheck& check)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    std::vector<TCountString> candidates { TCountString("ABC"), TCountString("ABD") };
    int selected = 0;
    TfmCandidateBox box({ &candidates, &selected, edit, [](const std::string&) {} }, &window);
    window.show();
    box.ShowAndRefill();
    box.ActivateList();
    check(box, "候補");
}

// The tool windows float as windows of their own.
void OpenToolWindows(const TCheck& check)
{
    const ScopedConfigFolder config;
    const TScriptedDialogsInstalled dialogs;
    TForm1 form;
    form.show();
    SettleView(form);
    for (TToolWindow97* window : { form.ToolWindowGroup, form.ToolWindowLayer, form.ToolWindowContinuousPrint }) {
        window->Float();
        window->show();
        check(*window, window->objectName().toStdString());
    }
}

const TProgramForm program_forms[] = {
    { "print origin", Shown<TfmPrintOrigin>([](TfmPrintOrigin& form) { form.SetReferencePoint(0); }) },
    { "input box", Shown<TfmInputBox>([](TfmInputBox& form) {
          form.ShowEditor(form.feBox());
          form.feBox()->SetPlace(3);
          form.feBox()->SetValue(100);
      }) },
    { "colour box", Shown<TfmColorBox>([](TfmColorBox& form) {
          form.Fill(QStringLiteral("image.bmp"), QStringLiteral("/drawings/image.bmp"), 0xffffff);
      }) },
    { "about box", Shown<TAboutBox>([](TAboutBox&) {}) },
    { "print settings", Shown<TfmPrintSetting>([presets = FirstStartPresets()](TfmPrintSetting& form) mutable {
          form.Prepare(true);
          form.Fill(TInfoREG(), presets, [] { return false; });
      }) },
    { "group overview", Shown<TfmGroupLayer>([](TfmGroupLayer&) {}) },
    { "output settings", Shown<TfmOutputSetting>([](TfmOutputSetting& form) { form.Fill(TOutputChoice()); }) },
    { "output settings, JPEG", Shown<TfmOutputSetting>([](TfmOutputSetting& form) {
          TOutputChoice jpeg;
          jpeg.Ext = 1;
          form.Fill(jpeg);
      }) },
    { "information", Shown<TfmInformation>([](TfmInformation& form) {
          form.Memo1()->setPlainText(QStringLiteral("プリンタ名\tPDF\n用紙\tA4"));
      }) },
    { "text display", Shown<TfmMojiView>(MojiViewFill(false, false)) },
    { "text display, outline in a colour of choice", Shown<TfmMojiView>(MojiViewFill(true, false)) },
    { "text display, range box in a colour of choice", Shown<TfmMojiView>(MojiViewFill(false, true)) },
    { "print progress", OpenPrintAbort },
    { "candidate box", OpenCandidateBox },
    { "raster settings", Shown<TfmRasSolid>([](TfmRasSolid& form) { form.Fill(TInfoREG()); }) },
    { "raster settings, every condition", Shown<TfmRasSolid>([](TfmRasSolid& form) {
          TInfoREG info;
          info.UseCache = info.LoadTime = info.SaveSize = info.Rate = 1;
          form.Fill(info);
      }) },
    { "tool windows", OpenToolWindows },
};

TEST(FormsTabOrder, TabGoesRoundEveryControlOfEveryFormBothWaysAndEveryStopShowsItsFocus)
{
    for (const TProgramForm& form : program_forms) {
        SCOPED_TRACE(form.name);
        form.open(ExpectTabGoesRoundEveryControl);
    }
}

} // namespace
