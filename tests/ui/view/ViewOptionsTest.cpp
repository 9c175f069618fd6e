// The view toolbar's options on a shown main window: what each handler
// writes into TInfoREG, the marks and enabling of the menus, the background
// pen and the redraw it asks for (once, with its label); the image and solid
// order code's transitions; the two state hints; the number edits' exits;
// the settings at start-up and a drawing opened; and the two dialogs run
// from the toolbar.

#include "tests/ui/pointing/OverDrawingTestSupport.h"

#include "controls/NumberEdit.h"
#include "controls/Toolbar97.h"
#include "core/DebugLog.h"
#include "tests/support/QtWait.h"
#include "ui/view/ViewOptions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <climits>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

QString Text(const char8_t* text)
{
    // The reinterpret_cast is needed because fromUtf8 takes char, not char8_t, and u8 literals are
    // char8_t in C++20.
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

int CountLines(const std::string& log, const std::string& line)
{
    std::istringstream lines(log);
    int count = 0;
    // Only exact line matches count, so "CanvasDraw()" followed by more text on its line is not a
    // full redraw here.
    for (std::string read; std::getline(lines, read);)
        count += read == line ? 1 : 0;
    return count;
}

class ViewOptionsTest : public OverDrawingTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first so the form and its drawing exist before the window is
        // activated and timed.
        OverDrawingTest::SetUp();
        form.activateWindow();
        ASSERT_TRUE(WaitForActive(form));
        time_ = std::make_unique<TRedrawTime>(form, 1000);
        // The log is redirected after the base set-up, so the start-up's own redraws are never
        // counted.
        RedirectDebugLog(&log_);
    }
    void TearDown() override { RedirectDebugLog(nullptr); }

    TInfoREG& Info() { return Document().GetInfoRegPtr(); }
    // The colour of pen "B", which the transparency handlers change.
    int Background() { return Document().GetPenMapPtr()["B"].GetColor(); }

    // Opens the redraw gate and forgets what was drawn so far.
    void StartCounting()
    {
        // One hundred ticks let any put-off redraw run before the log is cleared, so later counts
        // see only the next action.
        time_->Advance(100);
        log_.str({});
    }
    // After a dialog the main window gives the focus to the sub-command bar
    // when the window system makes it active again.
    bool FocusBackOnSubCommandBar() { return form.focusWidget() == form.ToolbarSubCommand; }
    // Counts only lines written since the last StartCounting.
    int FullRedraws() const { return CountLines(log_.str(), "CanvasDraw()"); }
    // The caller label of the last redraw, as the status line shows it.
    std::string LastLabel() const
    {
        const std::string line = form.Panel2->text().toStdString();
        // With no " | " in the line, find gives npos and the whole line is returned; an empty
        // panel gives "".
        return line.substr(0, line.find(" | "));
    }

    std::ostringstream log_;
    // Declared after log_, so destroyed before it; both go before the base fixture's form, on
    // which time_ was built.
    std::unique_ptr<TRedrawTime> time_;
};

// setup may be empty and is then skipped; act triggers the handler; label is the caller label the
// redraw must show; check inspects the form and TInfoREG afterwards.
struct HandlerCase {
    const char* name;
    std::function<void(TForm1&)> setup;
    std::function<void(TForm1&)> act;
    const char* label;
    std::function<void(TForm1&, TInfoREG&)> check;
};

void ExpectMenu(TForm1& form, bool n2, bool n4, bool n4_enabled)
{
    // N4 and N6 are enabled together, so one flag checks both.
    EXPECT_EQ(form.N2->isChecked(), n2);
    EXPECT_EQ(form.N4->isChecked(), n4);
    EXPECT_EQ(form.N4->isEnabled(), n4_enabled);
    EXPECT_EQ(form.N6->isEnabled(), n4_enabled);
}

void ExpectTraceControls(TForm1& form, bool enabled)
{
    // The trace check box, its width edit and Label1 are enabled together.
    EXPECT_EQ(form.cbTrace->isEnabled(), enabled);
    EXPECT_EQ(form.neTrace->isEnabled(), enabled);
    EXPECT_EQ(form.Label1->isEnabled(), enabled);
}

const HandlerCase handler_cases[] = {
    { "width", nullptr, [](TForm1& f) { f.cbWidthView->setChecked(true); }, "WidthViewClick()",
      [](TForm1&, TInfoREG& info) { EXPECT_EQ(info.LineWidthDisplay, 1); } },
    { "colour transparency", nullptr, [](TForm1& f) { f.cbColorTransparent->setChecked(true); },
      "ColorTranparentClick()",
      [](TForm1& f, TInfoREG& info) {
          // Colour transparency sets pen "B" to 0xFFFFFF and the order's units digit to 2, and
          // leaves the trace width 0 since the trace rule is off.
          EXPECT_EQ(f.Document()->GetPenMapPtr()["B"].GetColor(), 0xFFFFFF);
          EXPECT_EQ(info.ColorTransparent, 1);
          EXPECT_EQ(info.Transparent, 0);
          EXPECT_EQ(info.DrawOrder % 10, 2);
          EXPECT_EQ(info.TraceWidth, 0);
          ExpectMenu(f, true, true, true);
          ExpectTraceControls(f, true);
      } },
    { "colour transparency with the trace rule", [](TForm1& f) { f.cbTrace->setChecked(true); },
      [](TForm1& f) { f.cbColorTransparent->setChecked(true); }, "ColorTranparentClick()",
      [](TForm1&, TInfoREG& info) { EXPECT_EQ(info.TraceWidth, 50); } },
    { "both transparencies", [](TForm1& f) { f.cbTransparent->setChecked(true); },
      [](TForm1& f) { f.cbColorTransparent->setChecked(true); }, "MonoColorTranparentClick()",
      [](TForm1&, TInfoREG& info) {
          // With mono transparency already on, the colour box runs its own handler, the one named
          // MonoColorTranparentClick(), and both flags end up set.
          EXPECT_EQ(info.Transparent, 1);
          EXPECT_EQ(info.ColorTransparent, 1);
      } },
    { "transparency off",
      [](TForm1& f) {
          f.cbTrace->setChecked(true);
          f.cbTransparent->setChecked(true);
      },
      [](TForm1& f) { f.cbTransparent->setChecked(false); }, "TranparentClick()",
      [](TForm1& f, TInfoREG& info) {
          // Turning transparency off gives pen "B" 0x000000 and units digit 1, sets the trace
          // width to 0 even with the rule on, disables the trace controls and unmarks N4 while
          // leaving it enabled.
          EXPECT_EQ(f.Document()->GetPenMapPtr()["B"].GetColor(), 0x000000);
          EXPECT_EQ(info.Transparent, 0);
          EXPECT_EQ(info.TraceWidth, 0);
          EXPECT_EQ(info.DrawOrder % 10, 1);
          ExpectMenu(f, true, false, true);
          ExpectTraceControls(f, false);
      } },
    { "trace rule", [](TForm1& f) { f.cbTransparent->setChecked(true); },
      [](TForm1& f) { f.cbTrace->setChecked(true); }, "TraceClick()",
      [](TForm1& f, TInfoREG& info) {
          // With transparency on, checking the rule gives 50 and keeps the width edit enabled.
          EXPECT_EQ(info.TraceWidth, 50);
          EXPECT_TRUE(f.neTrace->isEnabled());
      } },
    { "hidden text frame box", [](TForm1& f) { f.miMojiWaku->setChecked(true); },
      [](TForm1& f) { f.cbMojiWaku->setChecked(true); }, "TextFrameClick()",
      [](TForm1&, TInfoREG& info) { EXPECT_EQ(info.MojiWaku, 1); } },
    { "hidden embedded text box", nullptr, [](TForm1& f) { f.cbEmbedMoji->setChecked(true); },
      "EmembedTextClick()",
      // The box only passes the menu's mark on.
      [](TForm1&, TInfoREG& info) { EXPECT_EQ(info.EmbedMoji, 0); } },
    { "text frames", nullptr, [](TForm1& f) { f.miMojiWaku->trigger(); }, "TextFrameClick()",
      [](TForm1& f, TInfoREG& info) {
          // Triggering the menu item marks it and sets MojiWaku, as the box does when the menu is
          // already marked.
          EXPECT_EQ(info.MojiWaku, 1);
          EXPECT_TRUE(f.miMojiWaku->isChecked());
      } },
    { "embedded text", nullptr, [](TForm1& f) { f.miEmbedMoji->trigger(); }, "EmembedTextClick()",
      [](TForm1&, TInfoREG& info) { EXPECT_EQ(info.EmbedMoji, 1); } },
    { "outline over the range box", [](TForm1& f) { f.miEdgeMoji2->trigger(); },
      [](TForm1& f) { f.miEdgeMoji->trigger(); }, "EdgeTextClick()",
      [](TForm1& f, TInfoREG& info) {
          // The two edge items exclude each other: triggering one unmarks the other and sets
          // EdgeMoji to 1 or 2.
          EXPECT_EQ(info.EdgeMoji, 1);
          EXPECT_FALSE(f.miEdgeMoji2->isChecked());
      } },
    { "range box over the outline", [](TForm1& f) { f.miEdgeMoji->trigger(); },
      [](TForm1& f) { f.miEdgeMoji2->trigger(); }, "EdgeText2Click()",
      [](TForm1& f, TInfoREG& info) {
          // EdgeMoji 2 stands for the range box, and only the range box item stays marked.
          EXPECT_EQ(info.EdgeMoji, 2);
          EXPECT_FALSE(f.miEdgeMoji->isChecked());
          EXPECT_TRUE(f.miEdgeMoji2->isChecked());
      } },
    { "range box off", [](TForm1& f) { f.miEdgeMoji2->trigger(); }, [](TForm1& f) { f.miEdgeMoji2->trigger(); },
      "EdgeText2Click()", [](TForm1&, TInfoREG& info) { EXPECT_EQ(info.EdgeMoji, 0); } },
    { "texts last", nullptr, [](TForm1& f) { f.miFinalMoji->trigger(); }, "FinalTextClick()",
      [](TForm1&, TInfoREG& info) { EXPECT_EQ(info.FinalMoji, 1); } },
    { "layer order from reverse", [](TForm1& f) { f.Document()->GetInfoRegPtr().LayerOrder = 2; },
      [](TForm1& f) { f.btnLay->click(); }, "LayerOrderClick()",
      [](TForm1& f, TInfoREG& info) {
          // From layer order 2, a click gives 0 and the button's text for that order.
          EXPECT_EQ(info.LayerOrder, 0);
          EXPECT_EQ(f.btnLay->text(), Text(u8"レイヤ順無"));
      } },
    { "layer order at the largest int", [](TForm1& f) { f.Document()->GetInfoRegPtr().LayerOrder = INT_MAX; },
      [](TForm1& f) { f.btnLay->click(); }, "LayerOrderClick()",
      [](TForm1& f, TInfoREG& info) {
          // From INT_MAX, a click gives 2 with its own text.
          EXPECT_EQ(info.LayerOrder, 2);
          EXPECT_EQ(f.btnLay->text(), Text(u8"レイヤ逆順"));
      } },
    { "colour order from reverse data order", [](TForm1& f) { f.Document()->GetInfoRegPtr().ColorOrder = 3; },
      [](TForm1& f) { f.btnCol->click(); }, "ColorOrderClick()",
      [](TForm1& f, TInfoREG& info) {
          // From colour order 3, a click gives 0.
          EXPECT_EQ(info.ColorOrder, 0);
          EXPECT_EQ(f.btnCol->text(), Text(u8"データ順"));
      } },
    { "colour order from a negative one", [](TForm1& f) { f.Document()->GetInfoRegPtr().ColorOrder = -6; },
      [](TForm1& f) { f.btnCol->click(); }, "ColorOrderClick()",
      [](TForm1& f, TInfoREG& info) {
          // From -6, a click gives -1, and the button shows the same text as for 0.
          EXPECT_EQ(info.ColorOrder, -1);
          EXPECT_EQ(f.btnCol->text(), Text(u8"データ順"));
      } },
    { "images and solids first switched off",
      [](TForm1& f) {
          // UpdateMenuStates is called with the same code so the menu marks match DrawOrder before
          // N2 is triggered.
          f.Document()->GetInfoRegPtr().DrawOrder = 31;
          f.UpdateMenuStates(31);
      },
      [](TForm1& f) { f.N2->trigger(); }, "RasSolidOrderClick()",
      [](TForm1& f, TInfoREG& info) {
          // From 31, N2 sets the units digit to 0, 31 → 30, and N2, N4 and N6 are unmarked and N4
          // and N6 disabled.
          EXPECT_EQ(info.DrawOrder, 30);
          ExpectMenu(f, false, false, false);
      } },
    { "solids first",
      [](TForm1& f) {
          f.Document()->GetInfoRegPtr().DrawOrder = 41;
          f.UpdateMenuStates(41);
      },
      [](TForm1& f) { f.N4->trigger(); }, "RasSolidOrderClick()",
      [](TForm1& f, TInfoREG& info) {
          // From 41, the solids item sets the units digit to 2, 41 → 42, keeping the tens digit.
          EXPECT_EQ(info.DrawOrder, 42);
          ExpectMenu(f, true, true, true);
      } },
    { "output settings order",
      [](TForm1& f) {
          // From code 1, N15 gives 61, which is tens digit 6 with the units digit kept.
          f.Document()->GetInfoRegPtr().DrawOrder = 1;
          f.UpdateMenuStates(1);
      },
      [](TForm1& f) { f.N15->trigger(); }, "RasSolidOrder2Click()",
      [](TForm1&, TInfoREG& info) { EXPECT_EQ(info.DrawOrder, 61); } },
};

TEST_F(ViewOptionsTest, EachHandlerSetsItsOptionsAndRedrawsOnce)
{
    for (const HandlerCase& c : handler_cases) {
        SCOPED_TRACE(c.name);
        // Each case from the same start: every option off.
        for (QCheckBox* box : { form.cbWidthView, form.cbTransparent, form.cbColorTransparent, form.cbTrace,
                                form.cbMojiWaku, form.cbEmbedMoji })
            box->setChecked(false);
        // Menu marks are reset as well as boxes, because several handlers read the menu's mark.
        for (QAction* item : { form.miMojiWaku, form.miEmbedMoji, form.miEdgeMoji, form.miEdgeMoji2, form.miFinalMoji })
            item->setChecked(false);
        // Applies the cleared options before setup, so each case starts from the same TInfoREG
        // state.
        form.ApplyViewOptions(0);
        if (c.setup)
            c.setup(form);
        // Cleared so that LastLabel can only come from this act's redraw.
        form.Panel2->clear();
        StartCounting();
        c.act(form);
        EXPECT_EQ(FullRedraws(), 1);
        EXPECT_EQ(LastLabel(), c.label);
        // After each handler the focus is on the sub-command bar.
        EXPECT_EQ(QApplication::focusWidget(), form.ToolbarSubCommand);
        c.check(form, Info());
    }
}

TEST_F(ViewOptionsTest, OrderCodeTransitions)
{
    using namespace TRasSolidOrder;
    struct Case {
        int code;
        bool solids_item;
        bool was_checked;
        int after;
    };
    // The units digit alone changes. For 2147483647, whose units digit is 7, the solids item gives
    // units 2, so 2147483640 + 2 = 2147483642; a negative code such as -7 gives 1.
    const Case first_cases[] = {
        { 31, false, true, 30 }, { 30, false, false, 31 }, { 31, true, false, 32 },
        { 32, true, true, 31 },  { -7, false, false, 1 },  { 2147483647, true, false, 2147483642 },
    };
    for (const Case& c : first_cases)
        EXPECT_EQ(AfterFirstClick(c.code, c.solids_item, c.was_checked), c.after) << c.code;

    struct OrderCase {
        int code;
        TOrderItem item;
        bool was_checked;
        int after;
    };
    // Only the tens digit is changed and the units digit kept: 41 with ByReverseColour gives 51,
    // and 52 with ByReverseColour already marked gives 32.
    const OrderCase order_cases[] = {
        { 1, ByOutputSettings, false, 61 },
        { 61, ByOutputSettings, true, 1 },
        // From the view's own orders the layer items start at layer order.
        { 61, ByReverseLayer, false, 31 },
        { 61, ByLayer, false, 1 },
        { 32, ByLayer, false, 2 },
        { 2, ByLayer, true, 2 },
        { 41, ByLayer, false, 11 },
        { 21, ByColour, false, 11 },
        { 51, ByColour, false, 41 },
        { 11, ByColour, true, 1 },
        { 1, ByReverseColour, false, 21 },
        { 41, ByReverseColour, false, 51 },
        { 52, ByReverseColour, true, 32 },
        { 31, ByColour, false, 41 },
        // A negative digit becomes 0; a digit the table has not counts as 0.
        { 1, ByLayer, false, 1 },
        { 91, ByColour, false, 11 },
        { 2147483647, ByReverseLayer, false, 37 },
    };
    for (const OrderCase& c : order_cases)
        EXPECT_EQ(AfterOrderClick(c.code, c.item, c.was_checked), c.after) << c.code << " item " << c.item;
}

TEST_F(ViewOptionsTest, OrderMenuFollowsTheCode)
{
    // N11..N15 marked for each tens digit, N2 and N4 for each units digit.
    const char* const marks[] = { "10000", "10100", "10010", "01000", "01100", "01010", "00001", "00000" };
    for (int tens = 0; tens < 8; ++tens) {
        // The units digit is 1 in every case, so only the tens digit varies.
        form.UpdateMenuStates(tens * 10 + 1);
        std::string shown;
        for (QAction* item : { form.N11, form.N12, form.N13, form.N14, form.N15 })
            shown += item->isChecked() ? '1' : '0';
        EXPECT_EQ(shown, marks[tens]) << tens;
    }
    // The user's path through the menu: each item with its own mark.
    Info().DrawOrder = 1;
    form.UpdateMenuStates(1);
    // From 1, N15 gives 61 and moves the mark from N11 to N15.
    form.N15->trigger();
    EXPECT_EQ(Info().DrawOrder, 61);
    EXPECT_TRUE(form.N15->isChecked());
    EXPECT_FALSE(form.N11->isChecked());
    // From 61, N12 gives 31, by the same tens-digit rule AfterOrderClick shows.
    form.N12->trigger();
    EXPECT_EQ(Info().DrawOrder, 31);
    EXPECT_TRUE(form.N12->isChecked());
    EXPECT_FALSE(form.N15->isChecked());
    Info().DrawOrder = 21;
    form.UpdateMenuStates(21);
    // From 21, N13 gives 11, and both N11 and N13 are marked while N14 is not.
    form.N13->trigger();
    EXPECT_EQ(Info().DrawOrder, 11);
    EXPECT_TRUE(form.N11->isChecked());
    EXPECT_TRUE(form.N13->isChecked());
    EXPECT_FALSE(form.N14->isChecked());
}

TEST_F(ViewOptionsTest, TextDisplayHintShowsTheMarks)
{
    struct Case {
        bool frames, embedded, outline, range_box, last;
        const char8_t* state;
    };
    const Case cases[] = {
        { false, false, false, false, false, u8"｜｜｜" },  { true, false, false, false, false, u8"枠｜｜｜" },
        { false, true, false, false, true, u8"｜埋｜｜後" }, { false, false, true, false, false, u8"｜｜縁｜" },
        { false, false, false, true, false, u8"｜｜範｜" },  { true, true, false, true, true, u8"枠｜埋｜範｜後" },
    };
    // Each flag adds its mark in its place between the separators, and three separators remain
    // when every flag is off.
    for (const Case& c : cases)
        EXPECT_EQ(TextViewState(c.frames, c.embedded, c.outline, c.range_box, c.last),
                  reinterpret_cast<const char*>(c.state));
    // Triggering the frames item rebuilds the button's hint with the state string in its brackets.
    form.miMojiWaku->trigger();
    EXPECT_EQ(form.tbtnMojiView->toolTip(),
              Text(u8"文字表示に関する指定をします．\nクリックすると詳細設定が開きます．\n現在の状態［ 枠｜｜｜ ］"));
}

TEST_F(ViewOptionsTest, RasterHintShowsTheLoadingSettings)
{
    struct Case {
        int release, cache, load_time, time_num, save_size, size_num, unit, rate, rate_num, combine1, combine2;
        const char8_t* state;
    };
    const Case cases[] = {
        { 0, 0, 1, 5000, 1, 100, 2, 1, 80, 0, 0, u8"｜" },
        { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, u8"解｜" },
        { 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, u8"｜キャッシュ" },
        { 0, 1, 1, 5000, 0, 0, 0, 0, 0, 0, 0, u8"｜キャッシュ｜5000ミリ秒以上" },
        { 1, 1, 1, 3000, 1, 64, 2, 0, 0, 1, 0, u8"解｜キャッシュ｜3000ミリ秒以上 or 64MB以下" },
        { 0, 1, 0, 0, 1, 2, 4, 1, 75, 0, 0, u8"｜キャッシュ2TB以下 and 75％以下" },
        { 0, 1, 1, 10, 1, 1, 2, 1, 50, 1, 0, u8"｜キャッシュ｜10ミリ秒以上 or 1MB以下 and 50％以下" },
    };
    // Every loading field is set in each case, so no value can carry over from the case before.
    for (const Case& c : cases) {
        TInfoREG& info = Info();
        info.Release = c.release;
        info.UseCache = c.cache;
        info.LoadTime = c.load_time;
        info.LoadTimeNum = c.time_num;
        info.SaveSize = c.save_size;
        info.SaveSizeNum = c.size_num;
        info.SaveSizeUnit = c.unit;
        info.Rate = c.rate;
        info.RateNum = c.rate_num;
        info.Combine1 = c.combine1;
        info.Combine2 = c.combine2;
        StartCounting();
        // The single shot runs once the modal dialog's event loop is going, clicks btnExec and
        // closes the dialog so that click() below returns.
        QTimer::singleShot(0, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QPushButton*>("btnExec")->click();
        });
        // The button runs the loading dialog; applying it redraws once under the label
        // "RasSolidConfig()".
        form.tbtnRasSolid->click();
        EXPECT_EQ(FullRedraws(), 1);
        EXPECT_EQ(LastLabel(), "RasSolidConfig()");
        // The hint's bracketed state comes from the loading fields; as the cases pair them,
        // SaveSizeUnit 2 reads as MB and 4 as TB.
        EXPECT_EQ(form.tbtnRasSolid->toolTip(),
                  Text(u8"画像データの表示順と読込に関する設定をします．\n▼をクリックすると表示順が\nボタンをクリック"
                       u8"すると読込設定が開きます．\n現在の状態［ ")
                      + Text(c.state) + Text(u8" ］"))
            << reinterpret_cast<const char*>(c.state);
    }
}

TEST_F(ViewOptionsTest, CancelledLoadingSettingsChangeNothing)
{
    // A value the dialog could change, to show that Escape keeps it.
    Info().RateNum = 70;
    const QString hint = form.tbtnRasSolid->toolTip();
    StartCounting();
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        // The combo box is changed before Escape, so the check below shows that a change made in
        // the dialog is thrown away.
        dialog->findChild<QComboBox*>("cmbCombine1")->setCurrentIndex(1);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    form.miRasLoadConfig->trigger();
    EXPECT_EQ(FullRedraws(), 0);
    EXPECT_EQ(Info().RateNum, 70);
    EXPECT_EQ(Info().Combine1, 0);
    EXPECT_EQ(form.tbtnRasSolid->toolTip(), hint);
    EXPECT_TRUE(FocusBackOnSubCommandBar());
}

TEST_F(ViewOptionsTest, LeavingTheEditsStoresWithoutRedrawing)
{
    // Moving the focus to another control is what makes the edit store its value; both moves use
    // TabFocusReason, as the Tab key would.
    const auto type_and_leave = [this](TNumberEdit* edit, const char* text) {
        edit->setFocus(Qt::TabFocusReason);
        edit->setText(QString::fromLatin1(text));
        form.cbWidthView->setFocus(Qt::TabFocusReason);
    };
    StartCounting();
    // An empty edit and "0" both become 1 in the edit, in its text and in PrtPitch.
    for (const char* text : { "", "0" }) {
        type_and_leave(form.nePrtPitch, text);
        EXPECT_EQ(form.nePrtPitch->Value(), 1) << text;
        EXPECT_EQ(form.nePrtPitch->text(), "1") << text;
        EXPECT_EQ(Info().PrtPitch, 1) << text;
    }
    type_and_leave(form.nePrtPitch, "35");
    EXPECT_EQ(Info().PrtPitch, 35);

    // Transparency enables the trace width with the rule off: leaving it
    // keeps the rule off.
    form.cbTransparent->setChecked(true);
    StartCounting();
    // With transparency on and the trace rule off, the edit is enabled but leaving it keeps
    // TraceWidth at 0.
    type_and_leave(form.neTrace, "70");
    EXPECT_EQ(Info().TraceWidth, 0);
    form.cbTrace->setChecked(true);
    // Turning the rule on takes the 70 left in the edit.
    EXPECT_EQ(Info().TraceWidth, 70);
    StartCounting();
    type_and_leave(form.neTrace, "80");
    EXPECT_EQ(Info().TraceWidth, 80);
    // Counted from the StartCounting before "80", so leaving the edit never asks for a full
    // redraw.
    EXPECT_EQ(FullRedraws(), 0);
}

TEST_F(ViewOptionsTest, OpeningADrawingAppliesTheOptions)
{
    const TempDir folder;
    const std::filesystem::path path = WriteCrossDrawing(folder, "cross.zhd");
    // Set before opening so that opening must apply them to the new drawing.
    form.cbColorTransparent->setChecked(true);
    form.miFinalMoji->setChecked(true);
    ASSERT_EQ(form.FileOpen(path), 1);
    // The drawing's own text options replace the marks; the transparency
    // stays the toolbar's.
    EXPECT_EQ(Background(), 0xFFFFFF);
    EXPECT_EQ(Info().DrawOrder % 10, 2);
    EXPECT_TRUE(form.N4->isChecked());
    // miFinalMoji's mark follows the opened drawing's FinalMoji, whatever was set before opening.
    EXPECT_EQ(form.miFinalMoji->isChecked(), Info().FinalMoji != 0);
    EXPECT_TRUE(form.tbtnMojiView->toolTip().contains(Text(u8"［ ｜｜｜")));
}

TEST_F(ViewOptionsTest, TextDialogEscapeChangesNothing)
{
    form.miEdgeMoji->setChecked(true);
    // A margin the dialog could change, checked afterwards to be kept after Escape.
    Info().EdgeMojiRange = 1.5;
    const QString hint = form.tbtnMojiView->toolTip();
    StartCounting();
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        // Changes made inside the dialog before Escape, which must not reach the menu marks or
        // TInfoREG.
        dialog->findChild<QCheckBox*>("cbEdgeMoji2")->setChecked(true);
        dialog->findChild<QCheckBox*>("cbMojiWaku")->setChecked(true);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    form.tbtnMojiView->click();
    EXPECT_EQ(FullRedraws(), 0);
    EXPECT_TRUE(form.miEdgeMoji->isChecked());
    EXPECT_FALSE(form.miEdgeMoji2->isChecked());
    EXPECT_FALSE(form.miMojiWaku->isChecked());
    EXPECT_EQ(Info().EdgeMojiRange, 1.5);
    EXPECT_EQ(form.tbtnMojiView->toolTip(), hint);
    EXPECT_TRUE(FocusBackOnSubCommandBar());
}

TEST_F(ViewOptionsTest, TextDialogEnterAppliesEverything)
{
    form.cbTransparent->setChecked(true);
    // "Images and solids first" switched off lasts until the options are
    // applied again.
    form.N2->trigger();
    // N2 puts the units digit at 0 before the dialog opens.
    ASSERT_EQ(Info().DrawOrder % 10, 0);
    StartCounting();
    QTimer::singleShot(0, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QCheckBox*>("cbEdgeMoji2")->setChecked(true);
        dialog->findChild<QCheckBox*>("cbFinalMoji")->setChecked(true);
        // The margin field gets the focus before its text is set, so Return is pressed in the
        // field.
        auto* margin = dialog->findChild<QLineEdit*>("edEdgeMojiRange2");
        margin->setFocus(Qt::TabFocusReason);
        margin->setText("12");
        QTest::keyClick(margin, Qt::Key_Return);
    });
    form.miDetail->trigger();
    EXPECT_EQ(FullRedraws(), 1);
    EXPECT_EQ(LastLabel(), "MojiVIewDetail()");
    // The 12 typed is stored as 10, the largest margin the dialog keeps.
    EXPECT_EQ(Info().EdgeMojiRange, 10);
    EXPECT_EQ(Info().EdgeMoji, 2);
    EXPECT_EQ(Info().FinalMoji, 1);
    EXPECT_TRUE(form.miEdgeMoji2->isChecked());
    // Applying the dialog applies the options again, so with transparency on the units digit goes
    // back from 0 to 2.
    EXPECT_EQ(Info().DrawOrder % 10, 2);
    EXPECT_TRUE(form.tbtnMojiView->toolTip().contains(Text(u8"［ ｜｜範｜後 ］")));
    EXPECT_TRUE(FocusBackOnSubCommandBar());
}

TEST_F(ViewOptionsTest, ImageColourButtonAsksForAnImage)
{
    form.StatusBar1->showMessage("before");
    form.tbMRbtnColor->click();
    // The button puts the form in sub-mode 1 and keeps the status text it replaces in
    // SavedStatusText.
    EXPECT_EQ(form.State().CommandSubMode, 1);
    EXPECT_EQ(form.State().SavedStatusText, "before");
    EXPECT_EQ(form.StatusBar1->currentMessage(),
              Text(u8"画像を指示して下さい．マウス(L)　　　指示＆色取得．マウス(R)　　　指示＆未使用色取得．マウス(RR)"));
}

class ViewOptionsStartTest : public ::testing::Test {
protected:
    // The parent folders are created first; the temporary ofstream writes and closes within the
    // statement, before any form reads the file.
    static void WriteSettings(const std::string& text)
    {
        std::filesystem::create_directories(TForm1::SettingsPath().parent_path());
        std::ofstream(TForm1::SettingsPath()) << text;
    }

    // The configuration folder is scoped to each test, so the settings written here are gone after
    // it.
    ScopedConfigFolder config;
    TScriptedDialogsInstalled dialogs;
};

TEST_F(ViewOptionsStartTest, RestoredOptionsReachTheDrawing)
{
    struct Case {
        const char* file;
        int pitch;
        int background;
        int units;
    };
    // PrtPitch 0 and -3 both come back as 20; a background of -1 marks cases whose pen and trace
    // width are not checked.
    const Case cases[] = {
        { "[ViewCheck]\nPrtPitch=35\nColorTransparent=1\nTrace=1\nTraceWidth=60\n", 35, 0xFFFFFF, 2 },
        { "[ViewCheck]\nPrtPitch=0\nTransparent=0\n", 20, -1, 0 },
        { "[ViewCheck]\nPrtPitch=-3\n", 20, -1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteSettings(c.file);
        // Each form is built after its settings file is written, so the settings are read at
        // start-up.
        TForm1 form;
        form.show();
        SettleView(form);
        const TInfoREG& info = form.Document()->GetInfoRegPtr();
        EXPECT_EQ(info.PrtPitch, c.pitch);
        EXPECT_EQ(form.nePrtPitch->Value(), c.pitch);
        EXPECT_EQ(info.DrawOrder % 10, c.units);
        if (c.background >= 0) {
            EXPECT_EQ(form.Document()->GetPenMapPtr()["B"].GetColor(), c.background);
            // The first case's TraceWidth=60 reaches TInfoREG because the file also turns the
            // trace rule on.
            EXPECT_EQ(info.TraceWidth, 60);
        }
        EXPECT_TRUE(form.tbtnMojiView->toolTip().contains(Text(u8"［ ｜｜｜ ］")));
        EXPECT_TRUE(form.tbtnRasSolid->toolTip().endsWith(Text(u8"［ ｜ ］")));
        form.close();
    }
}

TEST_F(ViewOptionsStartTest, RangeBoxMarginKeepsWhatTheDialogAllows)
{
    // -0.5 and 10 are kept, while -3 comes back as 0.
    for (const auto& [text, margin] : { std::pair { "-0.5", -0.5 }, std::pair { "10", 10.0 }, std::pair { "-3", 0.0 } }) {
        WriteSettings(std::string("[ViewCheck]\nEdgeMojiRange=") + text + "\n");
        TForm1 form;
        form.show();
        SettleView(form);
        EXPECT_EQ(form.Document()->GetInfoRegPtr().EdgeMojiRange, margin) << text;
        form.close();
    }
}

} // namespace
