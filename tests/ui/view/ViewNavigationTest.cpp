// The wheel and the keys of the main window on a drawing: zooming about the
// cursor, bursts of notches drawn once, the zoom's bound, the key table with
// its focus rules, and Enter reaching the form once.

#include "tests/ui/window/MainFormTestSupport.h"

#include "controls/HistoryComboBox.h"
#include "controls/NumberEdit.h"
#include "controls/ResizableToolWindow97.h"
#include "controls/Toolbar97.h"
#include "core/Constants.h"
#include "core/DebugLog.h"
#include "platform/ImageCanvas.h"
#include "tests/support/QtWait.h"
#include "tests/support/ScopedConfigFolder.h"
#include "ui/view/ViewChange.h"
#include "ui/view/ViewNavigation.h"
#include "ui/window/PaintBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolButton>
#include <QTreeWidget>

#include <sstream>

namespace {

TZhdZoom View(double x, double y, double scale)
{
    TZhdZoom view(scale);
    view.SetXY(x, y);
    return view;
}

// Whether the focus is on the control or inside it (an editable combo
// box's line edit).
bool FocusIn(const QWidget* control)
{
    const QWidget* focus = QApplication::focusWidget();
    // The null check matters when no widget has the focus; isAncestorOf also counts a child that
    // takes the focus for the control, such as an editable combo box's line edit.
    return focus != nullptr && (focus == control || control->isAncestorOf(focus));
}

// Lines of the debug log that are exactly `line`.
int CountLines(const std::string& log, const std::string& line)
{
    // Counts only whole lines equal to `line`, so a line with more text after the same words does
    // not count, and an empty log gives 0.
    std::istringstream lines(log);
    int count = 0;
    for (std::string each; std::getline(lines, each);)
        count += each == line ? 1 : 0;
    return count;
}

// Ranges a drawing's header may remember, and the view each gives, its
// scale in fitting scales.
struct TRangeCase {
    const char* name;
    TZhdZoom range;
    // The view expected after Home or after opening a drawing that remembers `range`;
    // ExpectViewInFittingScales multiplies its scale by Fitting() before comparing.
    TZhdZoom view;
};

const std::vector<TRangeCase>& RangeCases()
{
    // Built once and shared by the Home test and the opening test. A scale of 0, below 0 or NaN
    // gives View(0, 0, 1), and the range's own X and Y are then dropped too, while a positive
    // scale keeps all three values.
    static const std::vector<TRangeCase> cases = {
        { "the whole paper", View(0, 0, 1), View(0, 0, 1) },
        { "a range", View(40, -25, 3), View(40, -25, 3) },
        { "scale 0", View(40, -25, 0), View(0, 0, 1) },
        { "negative scale", View(40, -25, -3), View(0, 0, 1) },
        { "scale not a number", View(40, -25, std::nan("")), View(0, 0, 1) },
    };
    return cases;
}

class ViewNavigationTest : public ::testing::Test {
protected:
    // The form is shown and active before SettleView, and start_ is read only after settling, so
    // every test compares against the settled view. The log is redirected last, so the redraws of
    // opening and settling never reach log_.
    void SetUp() override
    {
        form_ = std::make_unique<TForm1>(std::vector<std::string> { WriteCrossDrawing(folder_, "cross.zhd").string() });
        form_->show();
        form_->activateWindow();
        ASSERT_TRUE(WaitForActive(*form_));
        SettleView(*form_);
        time_ = std::make_unique<TRedrawTime>(*form_, 1000);
        time_->Advance(10);
        start_ = Info().GetView();
        RedirectDebugLog(&log_);
    }
    // Stops the debug log from writing into log_ before the fixture's members are destroyed.
    void TearDown() override { RedirectDebugLog(nullptr); }

    TForm1& Form() { return *form_; }
    TInfoREG& Info() { return form_->Document()->GetInfoRegPtr(); }
    // The reciprocal of FitFactor, so a FitFactor of 0.5 gives a fitting scale of 2, and "3
    // fitting scales" means a view scale of 6.
    double Fitting() const { return 1 / form_->Document()->GetInfoRegPtr().FitFactor; }
    // Sends the key to the control with the focus, the form when none has.
    void Press(Qt::Key key)
    {
        QWidget* focus = QApplication::focusWidget();
        // Sending to the focus widget, not to the form, lets the focus rules decide who handles
        // the key, as real typing would.
        QTest::keyClick(focus ? focus : form_.get(), key);
    }
    // The current view, its scale given in fitting scales.
    void ExpectViewInFittingScales(const TZhdZoom& expected, const char* what)
    {
        const TZhdZoom view = Info().GetView();
        EXPECT_NEAR(view.GetScale(), expected.GetScale() * Fitting(), 1e-12) << what;
        EXPECT_NEAR(view.GetX(), expected.GetX(), 1e-9) << what;
        EXPECT_NEAR(view.GetY(), expected.GetY(), 1e-9) << what;
    }
    // The view put off by the wheel, drawn.
    void LetRedrawsRun() { time_->Advance(20); }
    // The picture on the paint box against the view drawn afresh.
    void ExpectPictureOfTheView()
    {
        // The fresh image has the paint box's size so the two can be compared pixel for pixel with
        // ==.
        QImage fresh(Form().PaintBox1->Front().size(), QImage::Format_RGB32);
        TZhdData& document = *Form().Document();
        {
            // The canvas lives only inside the braces, so it is gone before the image is compared;
            // RefreshLayerStates runs before Draw so layer visibility is the same as on the form's
            // own drawing.
            TImageCanvas canvas(fresh);
            document.RefreshLayerStates();
            document.GetElemListPtr().Draw(canvas, document);
        }
        EXPECT_TRUE(fresh == Form().PaintBox1->Front());
    }

    // Members are destroyed in reverse order: time_ goes before form_, which it was built on, and
    // form_ goes before folder_ and config_, which hold its drawing and settings.
    ScopedConfigFolder config_;
    TScriptedDialogsInstalled dialogs_;
    TempDir folder_;
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<TRedrawTime> time_;
    TZhdZoom start_;
    std::ostringstream log_;
};

// Compares only X and Y, so a TZhdZoom passed here is checked for its position and not its scale.
void ExpectNear(const TBPoint& actual, const TBPoint& expected, const char* what)
{
    EXPECT_NEAR(actual.GetX(), expected.GetX(), 1e-9) << what;
    EXPECT_NEAR(actual.GetY(), expected.GetY(), 1e-9) << what;
}

} // namespace

TEST_F(ViewNavigationTest, ANotchInThenOutZoomsAboutTheCursorAndGivesTheViewBack)
{
    const QPoint cursor(150, 90);
    // Setting CursorPoint stands for a mouse move to that pixel without sending one.
    Form().State().CursorPoint = cursor;
    const TBPoint pixel(cursor.x(), cursor.y());
    // The world point under the cursor before zooming; a zoom about the cursor must keep this
    // point at the same pixel.
    const TBPoint under = Info().ScreenToWorld(pixel);

    TurnWheel(Form().PaintBox1, -120); // towards the user
    EXPECT_DOUBLE_EQ(Info().GetView().GetScale(), start_.GetScale() * ZoomStep);
    ExpectNear(Info().ScreenToWorld(pixel), under, "the point under the cursor stays");
    // The wheel stores the view it left as the previous view, which End would bring back.
    EXPECT_EQ(Info().GetPrevView(), start_);
    EXPECT_EQ(Form().Panel1->text(), SjisText(Info().GetStatusText()));
    EXPECT_EQ(CountLines(log_.str(), "<FormMouseWheelDown>"), 1);
    // The wheel's redraw is put off, so the picture is compared only after the put-off redraw has
    // run.
    LetRedrawsRun();
    ExpectPictureOfTheView();

    TurnWheel(Form().PaintBox1, 120); // away from the user
    // Zooming in and then out multiplies and divides by ZoomStep, which need not give the exact
    // start scale, so the tolerance is relative to that scale.
    EXPECT_NEAR(Info().GetView().GetScale(), start_.GetScale(), 1e-12 * start_.GetScale());
    ExpectNear(Info().GetView(), start_, "the centre is back");
    EXPECT_EQ(CountLines(log_.str(), "<FormMouseWheelUp>"), 1);
    LetRedrawsRun();
    ExpectPictureOfTheView();
}

TEST_F(ViewNavigationTest, BeforeTheMouseMovedTheWheelZoomsAboutTheTopLeftCorner)
{
    // No CursorPoint is set here, so the wheel zooms about pixel (0, 0).
    const TBPoint corner = Info().ScreenToWorld(TBPoint(0, 0));
    TurnWheel(Form().PaintBox1, -120);
    ExpectNear(Info().ScreenToWorld(TBPoint(0, 0)), corner, "pixel (0, 0)");
}

// Deltas add up and each full 120 makes one notch; the rest is kept. In "a turn back short of a
// notch", -90 and -90 give -180, which is one notch in with -60 left, and +150 then gives +90,
// short of a notch out, so one notch in remains.
TEST_F(ViewNavigationTest, TheWheelZoomsByWholeNotches)
{
    struct Case {
        const char* name;
        std::vector<int> deltas;
        int notches_in;
    };
    const Case cases[] = {
        { "half a notch", { -60 }, 0 },
        { "two halves", { -60, -60 }, 1 },
        { "two at once", { -240 }, 2 },
        { "away", { 120 }, -1 },
        { "a turn back short of a notch", { -90, -90, 150 }, 1 },
        { "back and forth", { -90, 150, -60 }, 0 },
        { "sideways only", { 0 }, 0 },
    };
    for (const Case& c : cases) {
        // Running SetUp again gives each case a new form and a new start_, so notches left over
        // from one case never carry into the next.
        SetUp();
        for (const int delta : c.deltas)
            TurnWheel(Form().PaintBox1, delta);
        // The log of the scale ratio in base ZoomStep counts the notches; two notches in give
        // ZoomStep squared, which is 2, and one notch out gives -1.
        EXPECT_NEAR(std::log(Info().GetView().GetScale() / start_.GetScale()) / std::log(ZoomStep), c.notches_in,
                    1e-9)
            << c.name;
    }
}

TEST_F(ViewNavigationTest, ABurstOfNotchesIsDrawnOnceInItsLastView)
{
    const QPoint cursor(300, 200);
    Form().State().CursorPoint = cursor;
    // The tick of the last redraw before the burst; an unchanged tick means nothing was drawn.
    const std::uint32_t drawn = Form().View().LastRedrawTick();
    // Notches come 5 ticks apart, closer than the redraw's delay, so each one puts the redraw off
    // again and none is drawn during the 50 ticks.
    for (int notch = 0; notch < 10; ++notch) {
        TurnWheel(Form().PaintBox1, -120);
        time_->Advance(5);
    }
    EXPECT_EQ(Form().View().LastRedrawTick(), drawn) << "nothing drawn while the notches come";
    EXPECT_EQ(CountLines(log_.str(), "<FormMouseWheelDown>"), 10);
    // Five more ticks are 10 after the last notch, which is past the delay, so the one redraw for
    // the whole burst runs now.
    time_->Advance(5);
    EXPECT_NE(Form().View().LastRedrawTick(), drawn);
    EXPECT_EQ(CountLines(log_.str(), "CanvasDraw()"), 1);
    EXPECT_NEAR(Info().GetView().GetScale(), start_.GetScale() * std::pow(ZoomStep, 10), 1e-9 * Info().GetView().GetScale());
    // The status line names the caller of the last redraw before " | ", here the wheel handler.
    EXPECT_TRUE(Form().Panel2->text().startsWith("MouseWheelDown() | "));
    ExpectPictureOfTheView();
}

namespace {

// The tick the window's rest stopwatch reads in the test below.
std::uint32_t rest_ticks = 0;
std::uint32_t RestTicks()
{
    return rest_ticks;
}

} // namespace

TEST_F(ViewNavigationTest, EachNotchRestartsTheRestStopwatch)
{
    rest_ticks = 100000;
    // The stopwatch reads its ticks through RestTicks, so the test sets time by assigning
    // rest_ticks.
    Form().State().RestStopwatch = TStopWatch(RestTicks);
    rest_ticks = 103000;
    // 103000 - 100000 = 3000 ticks, which Elapsed reports as 3.
    EXPECT_DOUBLE_EQ(Form().State().RestStopwatch.Elapsed(), 3);
    TurnWheel(Form().PaintBox1, -120);
    EXPECT_DOUBLE_EQ(Form().State().RestStopwatch.Elapsed(), 0);
    rest_ticks = 104500;
    // Two notches out at tick 104500 restart the stopwatch as well, so it again reads 0 at that
    // same tick.
    TurnWheel(Form().PaintBox1, 240);
    EXPECT_DOUBLE_EQ(Form().State().RestStopwatch.Elapsed(), 0);
}

TEST_F(ViewNavigationTest, ZoomingStopsAtItsBounds)
{
    Form().State().CursorPoint = QPoint(40, 30);
    // Eighty notches in go past the largest zoom; the exact equality shows the scale is set to the
    // bound itself, not to the nearest power of ZoomStep.
    for (int notch = 0; notch < 80; ++notch)
        TurnWheel(Form().PaintBox1, -120);
    EXPECT_DOUBLE_EQ(Info().GetView().GetScale(), Fitting() * MaximumZoomOfFit);
    for (int key = 0; key < 3; ++key)
        Press(Qt::Key_PageUp);
    EXPECT_DOUBLE_EQ(Info().GetView().GetScale(), Fitting() * MaximumZoomOfFit);
    for (int notch = 0; notch < 120; ++notch)
        TurnWheel(Form().PaintBox1, 120);
    EXPECT_DOUBLE_EQ(Info().GetView().GetScale(), Fitting() * MinimumZoomOfFit);
    Press(Qt::Key_PageDown);
    EXPECT_DOUBLE_EQ(Info().GetView().GetScale(), Fitting() * MinimumZoomOfFit);
    LetRedrawsRun();
    ExpectPictureOfTheView();
}

TEST_F(ViewNavigationTest, KeysZoomAndPanAlongTheAxisAngle)
{
    const double axis = Pi / 6;
    Form().Document()->SetInfoAngle(TAngle(axis));
    // A quarter of the screen's width in millimetres, divided by the scale, is the distance Right
    // and Left move; `along` is the same quarter for the height, used by Up and Down.
    const double across = Info().GetMMPerPixelX() * Info().GetPixelWidth() * 0.25 / start_.GetScale();
    const double along = Info().GetMMPerPixelY() * Info().GetPixelHeight() * 0.25 / start_.GetScale();
    struct Case {
        Qt::Key key;
        double distance;
        double direction;
        double scale_factor;
    };
    // The pan keys move along the axis angle: Right at pi/6 moves by across·cos 30° ≈ 0.866·across
    // in X and by 0.5·across in Y. The page keys leave the centre where it was and change only the
    // scale.
    const Case cases[] = {
        { Qt::Key_Right, across, axis, 1 },           { Qt::Key_Left, across, axis + Pi, 1 },
        { Qt::Key_Up, along, axis + Pi / 2, 1 },      { Qt::Key_Down, along, axis - Pi / 2, 1 },
        { Qt::Key_PageUp, 0, 0, ZoomStep },           { Qt::Key_PageDown, 0, 0, 1 / ZoomStep },
    };
    for (const Case& c : cases) {
        // Every case starts from start_, so each key's move is measured alone and its previous
        // view is always start_.
        Info().SetView(start_);
        Press(c.key);
        const TZhdZoom view = Info().GetView();
        ExpectNear(view, TBPoint(start_.GetX() + c.distance * std::cos(c.direction),
                                 start_.GetY() + c.distance * std::sin(c.direction)),
                   std::to_string(c.key).c_str());
        EXPECT_DOUBLE_EQ(view.GetScale(), start_.GetScale() * c.scale_factor) << c.key;
        EXPECT_EQ(Info().GetPrevView(), start_) << c.key;
    }
    // Every key of the table redraws.
    EXPECT_EQ(CountLines(log_.str(), "CanvasDraw()") + CountLines(log_.str(), "return"), 6);
}

TEST_F(ViewNavigationTest, EndTwiceSwapsTheViewAndThePreviousView)
{
    // PageUp makes a second view, so the two views that End swaps differ.
    Press(Qt::Key_PageUp);
    const TZhdZoom zoomed = Info().GetView();
    Press(Qt::Key_End);
    // The first End brings back start_ and keeps the zoomed view as the previous one; the second
    // swaps them back.
    EXPECT_EQ(Info().GetView(), start_);
    EXPECT_EQ(Info().GetPrevView(), zoomed);
    Press(Qt::Key_End);
    EXPECT_EQ(Info().GetView(), zoomed);
    EXPECT_EQ(Info().GetPrevView(), start_);
}

TEST_F(ViewNavigationTest, HomeShowsTheRememberedRangeAndClearsAllMarks)
{
    TZhdData& document = *Form().Document();
    for (const TRangeCase& c : RangeCases()) {
        document.GetHeadPtr().SetRangeMemoryView(c.range);
        // Every element goes through SelectWhere and element 0 gets flag bit 5, so Home has both
        // to deal with; the selected count is kept to check that Home does not change it.
        document.GetElemListPtr().SelectWhere([](const TZhdElem&) { return true; }, false);
        document.GetElemListPtr().GetAt(0)->GetElemFlgPtr().SetBit(5);
        const std::uint32_t selected = document.GetElemListPtr().GetSelectedCount();
        // A view away from every expected one, at 9 fitting scales, so Home must really move it.
        Info().SetView(View(7, 7, Fitting() * 9));
        Press(Qt::Key_Home);
        ExpectViewInFittingScales(c.view, c.name);
        for (int k = 0; k < document.GetElemListPtr().Size(); ++k)
            EXPECT_TRUE(document.GetElemListPtr().GetAt(k)->GetElemFlg().IsClear(-1)) << c.name << k;
        EXPECT_EQ(document.GetElemListPtr().GetSelectedCount(), selected) << c.name;
    }
    LetRedrawsRun();
    ExpectPictureOfTheView();
}

TEST_F(ViewNavigationTest, KeysFollowTheFocusRules)
{
    // The search edit, the tool window and the filled list and combo box must be shown and holding
    // items so that each can take the focus and has something a key could change.
    Form().ebSearchWord->show();
    Form().ToolWindowContinuousPrint->setVisible(true);
    for (const char* name : { "1", "2", "3" })
        new QTreeWidgetItem(Form().ListView1, QStringList { name });
    Form().ListView1->setCurrentItem(Form().ListView1->topLevelItem(0));
    Form().cbSearchWord->addItems({ "a", "b", "c" });
    Form().cbSearchWord->setCurrentIndex(0);

    struct Case {
        QWidget* control;
        bool keys_move_the_view;
        bool wheel_zooms;
    };
    const Case cases[] = {
        { Form().ListView1, false, false },
        { Form().ebSearchWord, false, true },
        { Form().cbSearchWord, true, true },
        { Form().menuBar(), false, true },
    };
    for (const Case& c : cases) {
        const QString name = c.control->objectName();
        c.control->setFocus();
        ASSERT_TRUE(FocusIn(c.control)) << name.toStdString();
        // `before` differs from start_, and the previous view differs from `before`, so each of
        // Home, End, PageUp, Right and Down changes the view whenever it reaches the view.
        const TZhdZoom before = View(5, 5, start_.GetScale() * 2);
        for (const Qt::Key key : { Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_Right, Qt::Key_Down }) {
            Info().SetView(before);
            Info().SetPrevView(View(1, 1, start_.GetScale()));
            Press(key);
            EXPECT_EQ(Info().GetView() != before, c.keys_move_the_view) << name.toStdString() << " " << key;
        }
        Info().SetView(start_);
        // The wheel is turned over the paint box, not over the focused control, so the case checks
        // whether the focus holds the wheel back.
        TurnWheel(Form().PaintBox1, -120);
        EXPECT_EQ(Info().GetView() != start_, c.wheel_zooms) << name.toStdString();
    }
    // What the controls did with the keys they kept, and did not with those
    // the view took.
    EXPECT_NE(Form().ListView1->currentItem(), Form().ListView1->topLevelItem(0)) << "Down moved in the list";
    EXPECT_EQ(Form().cbSearchWord->currentIndex(), 0) << "Down moved the view, not the combo box";
}

TEST_F(ViewNavigationTest, EnterRedrawsOnceAndLeavesTheValueEditsForTheSubCommandBar)
{
    // Enter in the search word searches, and the word keeps the focus; the
    // view stays.
    Form().cbSearchWord->setFocus();
    // Types into the combo box's line edit, which then holds the focus for Enter.
    QTest::keyClicks(Form().cbSearchWord, "xyz");
    // Clears the log so only what Enter causes is seen.
    log_.str("");
    Press(Qt::Key_Return);
    // The search bar's caption ends with the word searched for and its result.
    EXPECT_TRUE(Form().ToolbarSearch->Caption().endsWith(QtText(u8"xyz = 0 文字")))
        << Form().ToolbarSearch->Caption().toStdString();
    EXPECT_TRUE(FocusIn(Form().cbSearchWord));
    EXPECT_EQ(Info().GetView(), start_);
    // The search's redraw, put off by the gate, is drawn before the edits'.
    time_->Advance(20);

    // The view bar and the print bar docked, then floating as windows of
    // their own: the form sees their keys all the same, and the sub-command
    // bar takes the focus from another window too.
    for (const bool floating : { false, true }) {
        // Floating moves both bars into windows of their own; they stay floating for the rest of
        // the loop.
        if (floating) {
            Form().ToolbarView->Float();
            Form().ToolbarSubCommand->Float();
        }
        for (QWidget* edit :
             { static_cast<QWidget*>(Form().nePrtPitch), static_cast<QWidget*>(Form().hcbPrintAngle) }) {
            const std::string what = edit->objectName().toStdString() + (floating ? " floating" : " docked");
            // The print bar holds the edits, so it is shown before they are enabled and focused.
            Form().tbMainPrint->show();
            edit->setEnabled(true);
            edit->window()->activateWindow();
            // A floating window's handle counts as active with its form's:
            // the application's active window tells.
            ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == edit->window(); })) << what;
            edit->setFocus();
            ASSERT_TRUE(FocusIn(edit)) << what;
            // A floating bar puts the edit in a window other than the form, a docked one puts it
            // in the form.
            ASSERT_EQ(edit->window() != &Form(), floating) << what;
            // The view that floating the bars widened is drawn first.
            time_->Advance(20);
            // The log is cleared before the last 20 ticks and Enter, so the count below holds
            // every full redraw after the clearing and must be exactly one.
            log_.str("");
            time_->Advance(20);
            Press(Qt::Key_Enter);
            // The focus moves to the sub-command bar asynchronously, so the test polls for it.
            EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == Form().ToolbarSubCommand; }))
                << what;
            EXPECT_EQ(CountLines(log_.str(), "CanvasDraw()"), 1) << what;
        }
    }
}

TEST_F(ViewNavigationTest, KeysReachTheViewWhenNoControlHasTheFocus)
{
    // Clears the focus so that no control can take the key first.
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    // The key is sent to the form itself, as Press would do with no focus widget.
    QTest::keyClick(&Form(), Qt::Key_PageUp);
    EXPECT_DOUBLE_EQ(Info().GetView().GetScale(), start_.GetScale() * ZoomStep);
}

// A drawing opens at the range its header remembers, read by the same rule
// as Home's.
TEST_F(ViewNavigationTest, ADrawingOpensAtItsRememberedRangeOrTheWholePaper)
{
    for (const TRangeCase& c : RangeCases()) {
        // A drawing loaded on its own, so the header's range can be written and saved without
        // touching the form's document.
        TZhdData drawing;
        ASSERT_EQ(drawing.LoadFromFile(SjisPath(folder_.File("cross.zhd"))).status, TLoadStatus::Loaded);
        drawing.GetHeadPtr().SetRangeMemoryView(c.range);
        const std::filesystem::path path = folder_.File("range.zhd");
        // Each case writes range.zhd again, so every opening reads the range written in that case.
        ASSERT_EQ(drawing.SaveToFile(SjisPath(path)), TSaveStatus::Saved);
        // FileOpen returns 1 when the drawing opened.
        ASSERT_EQ(Form().FileOpen(path), 1) << c.name;
        ExpectViewInFittingScales(c.view, c.name);
    }
}
