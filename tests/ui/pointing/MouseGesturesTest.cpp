// The mouse on the drawing view with real event sequences on the offscreen
// platform: two-button gestures, the middle button, the first of two
// buttons released, double clicks swallowed or passed on as presses, the
// cross-hair that follows the mouse, the rubber band, the clock menu's
// face, button, name and command with two buttons held, a move into a
// pinned tip and the hook's take-over of a press after the search word had
// the focus.

#include "tests/ui/pointing/OverDrawingTestSupport.h"

#include "controls/ResizableToolWindow97.h"
#include "core/DebugLog.h"
#include "elements/KCircle.h"
#include "elements/KLine.h"
#include "platform/ShiftJis.h"
#include "render/RegionFill.h"
#include "tests/support/Wait.h"
#include "ui/pointing/ClockMenu.h"
#include "ui/pointing/ModeClicks.h"
#include "ui/pointing/MouseGestures.h"
#include "ui/pointing/TipBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

#include <boost/make_shared.hpp>

#include <functional>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace {

class MouseGesturesTest : public OverDrawingTest {
protected:
    void SetUp() override
    {
        OverDrawingTest::SetUp();
        UseView(1);
        RedirectDebugLog(&log);
    }
    void TearDown() override { RedirectDebugLog(nullptr); }

    QWidget* Box() { return form.PaintBox1; }
    TMouseGestures& Gestures() { return form.Gestures(); }
    TZhdZoom View() { return Document().GetInfoRegPtr().GetView(); }
    int LogCount(const std::string& line) const { return LogLineCount(log.str(), line); }
    // Events as the window system delivers them, at paint-box pixels. A
    // double click comes as press, release, double click, release.
    QPoint InWindow(QPoint point) { return Box()->mapTo(&form, point); }
    void Press(Qt::MouseButton button, QPoint point) { QTest::mousePress(form.windowHandle(), button, {}, InWindow(point)); }
    void Release(Qt::MouseButton button, QPoint point)
    {
        QTest::mouseRelease(form.windowHandle(), button, {}, InWindow(point));
    }
    void Move(QPoint point) { QTest::mouseMove(form.windowHandle(), InWindow(point)); }
    void DoubleClick(Qt::MouseButton button, QPoint point)
    {
        QTest::mouseDClick(form.windowHandle(), button, {}, InWindow(point));
    }
    // Twelve o'clock on the clock menu around a press point.
    static QPoint TwelveOf(QPoint press) { return press + QPoint(0, -40); }
    // The right button's menu opened at the press point, on the face asked
    // for, the pointer at twelve o'clock: the face the last menu left is
    // flipped by a move back through the centre.
    void OpenRightMenu(QPoint press, int face)
    {
        Move(press);
        Press(Qt::RightButton, press);
        Move(TwelveOf(press));
        if (Gestures().ClockFace() != face) {
            Move(press);
            Move(TwelveOf(press));
        }
    }

    std::ostringstream log;
};

} // namespace

TEST_F(MouseGesturesTest, ReleasingTheFirstOfTwoButtonsWaitsForTheSecond)
{
    const QPoint press(100, 80);
    const TZhdZoom before = View();
    Press(Qt::LeftButton, press);
    Press(Qt::RightButton, press);
    EXPECT_EQ(form.State().DragState, 1);
    Move(press + QPoint(80, 60));
    EXPECT_EQ(form.Tips->text(), SjisText(sj(u8"　拡　大　"))) << "the gesture's tip follows the drag";
    Release(Qt::RightButton, press + QPoint(80, 60));
    EXPECT_EQ(View(), before) << "one button still held";
    EXPECT_EQ(Gestures().ButtonBits(), 1);
    Release(Qt::LeftButton, press + QPoint(80, 60));
    EXPECT_GT(View().GetScale(), before.GetScale()) << "the zoom box";
    EXPECT_EQ(form.State().DragState, 0);
    EXPECT_EQ(Gestures().ButtonBits(), 0);
    EXPECT_EQ(form.Tips->text(), QString()) << "the tip goes";
}

TEST_F(MouseGesturesTest, TheMiddleButtonAloneIsATwoButtonGestureAndItsReleaseClearsAllButtons)
{
    const QPoint press(120, 90);
    Move(press);
    Press(Qt::MiddleButton, press);
    EXPECT_EQ(Gestures().ButtonBits(), 3);
    EXPECT_EQ(form.State().DragState, 1);
    EXPECT_EQ(form.Tips->text(), SjisText(sj(u8"　移　動　")));
    // The window system moves the cursor to where the button is let go.
    const TBPoint under_cursor = Document().GetInfoRegPtr().ScreenToWorld(TBPoint(press.x() + 3, press.y() + 2));
    const TZhdZoom before = View();
    Release(Qt::MiddleButton, press + QPoint(3, 2));
    EXPECT_EQ(Gestures().ButtonBits(), 0);
    EXPECT_NEAR(View().GetX(), under_cursor.GetX(), 1e-9) << "a short drag centres on the cursor";
    EXPECT_NEAR(View().GetY(), under_cursor.GetY(), 1e-9);
    EXPECT_EQ(Document().GetInfoRegPtr().GetPrevView(), before);
}

TEST_F(MouseGesturesTest, ADoubleClickIsSwallowedUnlessSuppressed)
{
    const QPoint point(60, 60);
    Move(point);
    DoubleClick(Qt::LeftButton, point);
    EXPECT_EQ(LogCount("<PaintBox1MouseDown>"), 1) << "the first press only";
    EXPECT_EQ(LogCount("LBUTTONDBLCLK:1," + std::to_string(point.y() * 65536 + point.x())), 1) << log.str();
    EXPECT_EQ(Gestures().LeftDoubleClick(), 0) << "its release cleared the flag";
    EXPECT_EQ(Gestures().ButtonBits(), 0);

    log.str(std::string());
    form.State().DoubleClickSuppression = 1;
    DoubleClick(Qt::LeftButton, point);
    EXPECT_EQ(LogCount("<PaintBox1MouseDown>"), 2) << "the double click came as a press";
    EXPECT_EQ(Gestures().ButtonBits(), 0);
    Move(point + QPoint(1, 0));
    EXPECT_EQ(form.State().DoubleClickSuppression, 0) << "a move clears it";
}

// The frame of a tool window is not the drawing's: a double click on the
// drag handle floats the window, one on the caption docks it again.
TEST_F(MouseGesturesTest, ADoubleClickOnAToolWindowsFrameFloatsOrDocksIt)
{
    TToolWindow97* window = form.ToolWindowGroup;
    ASSERT_FALSE(window->Floating());
    for (const bool floating : { false, true }) {
        const QPoint frame = floating ? window->CaptionRect(true).center()
                                      : QPoint(window->DockedNCArea(false).left() / 2, window->height() / 2);
        QTest::mouseDClick(window, Qt::LeftButton, {}, frame);
        QTest::mouseRelease(window, Qt::LeftButton, {}, frame);
        EXPECT_EQ(window->Floating(), !floating) << (floating ? "the caption" : "the handle");
        EXPECT_EQ(Gestures().LeftDoubleClick(), 0);
        EXPECT_EQ(LogCount("LDblClk"), 0);
    }
}

TEST_F(MouseGesturesTest, AReleaseWithTheDoubleClickFlagLogsAndClearsIt)
{
    Gestures().SetLeftDoubleClick(1);
    form.PaintBox1MouseUp(TReleasedButton::Left, 10, 10);
    EXPECT_EQ(LogCount("LDblClk"), 1);
    EXPECT_EQ(Gestures().LeftDoubleClick(), 0);
}

TEST_F(MouseGesturesTest, TheCrossHairFollowsTheMouseAndLeavesNothingBehind)
{
    // Rows of the picture at column 5 that differ from the clean picture.
    const auto changed_rows = [this] {
        const QImage& clean = form.View().BackBuffer();
        std::vector<int> rows;
        for (int y = 0; y < Front().height(); ++y)
            if (Front().pixel(5, y) != clean.pixel(5, y))
                rows.push_back(y);
        return rows;
    };
    Move(QPoint(50, 40));
    Move(QPoint(70, 55));
    EXPECT_EQ(changed_rows(), std::vector<int> { 55 }) << "one horizontal line, at the mouse";
    const QImage& clean = form.View().BackBuffer();
    EXPECT_NE(Front().pixel(70, 5), clean.pixel(70, 5)) << "and one vertical line";
    EXPECT_EQ(Front().pixel(50, 5), clean.pixel(50, 5)) << "the last cross-hair went";

    // A redraw in another view without a move (a drawing opened) draws it
    // at the same drawing point: the next move still takes it away.
    Document().GetInfoRegPtr().SetView(TZhdZoom(2));
    Redraw();
    Move(QPoint(90, 65));
    EXPECT_EQ(changed_rows(), std::vector<int> { 65 });

    // Drawn twice in not-XOR mode the cross-hair cancels out.
    form.DrawCrossHairAt(-1, -1);
    EXPECT_EQ(Front(), form.View().BackBuffer());
    form.DrawCrossHairAt(-1, -1);
}

TEST_F(MouseGesturesTest, TheRubberBandShowsTwoSidesOfTheZoomBoxAndGoesWithTheNextMove)
{
    const QPoint press(40, 40);
    Move(press);
    Press(Qt::LeftButton, press);
    Press(Qt::RightButton, press);
    Move(QPoint(120, 100));
    const QImage& clean = form.View().BackBuffer();
    for (int x = 41; x < 120; ++x) {
        EXPECT_NE(Front().pixel(x, 40), clean.pixel(x, 40)) << "the side along the press point's row, x " << x;
        EXPECT_EQ(Front().pixel(x, 41), clean.pixel(x, 41)) << "one pixel wide, x " << x;
    }
    for (int y = 41; y < 100; ++y) {
        EXPECT_NE(Front().pixel(40, y), clean.pixel(40, y)) << "the side along its column, y " << y;
        EXPECT_EQ(Front().pixel(41, y), clean.pixel(41, y)) << "one pixel wide, y " << y;
    }
    EXPECT_EQ(Front().pixel(119, 99), clean.pixel(119, 99)) << "the other two sides are not drawn";
    Move(QPoint(150, 130));
    EXPECT_NE(Front().pixel(140, 40), clean.pixel(140, 40)) << "the band followed";
    // Up and left no band is drawn: the one before goes.
    Move(QPoint(10, 10));
    EXPECT_EQ(Front().pixel(140, 40), clean.pixel(140, 40));
    EXPECT_EQ(Front().pixel(40, 70), clean.pixel(40, 70));
    Release(Qt::RightButton, QPoint(10, 10));
    Release(Qt::LeftButton, QPoint(10, 10));
}

TEST_F(MouseGesturesTest, TheClockMenuOpensBeyondItsRadiusAndEachReturnFlipsTheFace)
{
    const QPoint press(150, 120);
    Move(press);
    Press(Qt::LeftButton, press);
    Move(press + QPoint(0, -20));
    EXPECT_EQ(Gestures().ClockMenuState(), 0) << "inside the radius";
    Move(press + QPoint(0, -40));
    EXPECT_EQ(Gestures().ClockMenuState(), 1);
    EXPECT_EQ(Gestures().ClockFace(), 0);
    Move(press + QPoint(0, -10));
    EXPECT_EQ(Gestures().ClockMenuState(), 2);
    EXPECT_EQ(Gestures().ClockFace(), 1) << "back inside: the other face";
    EXPECT_EQ(form.ClockMenu().CurrentClockCommand(), 0) << "no command in the centre";
    Press(Qt::RightButton, press + QPoint(0, -10));
    EXPECT_EQ(Gestures().ClockFace(), 0) << "the other button flips it again";
    Release(Qt::RightButton, press + QPoint(0, -10));
    Release(Qt::LeftButton, press + QPoint(0, -10));
    EXPECT_EQ(Gestures().ClockMenuState(), 0);
}

// The clock menu opened with one button, the other pressed to flip the
// face, then dragged out to one o'clock with both held: the menu stays the
// first button's. In command mode 0 only the right button's PM face has
// commands ("鉛直角" at one o'clock).
TEST_F(MouseGesturesTest, TheClockMenuStaysTheFirstButtonsWhileBothAreHeld)
{
    const struct {
        Qt::MouseButton first;
        Qt::MouseButton second;
        int command;
    } cases[] = {
        { Qt::LeftButton, Qt::RightButton, 0 },
        { Qt::RightButton, Qt::LeftButton, 88 },
    };
    const QPoint press(150, 120);
    const QPoint twelve = press + QPoint(0, -40);
    const QPoint one = press + QPoint(20, -35);
    for (const auto& c : cases) {
        const std::string what = c.first == Qt::LeftButton ? "left, then right" : "right, then left";
        Move(press);
        Press(c.first, press);
        Move(twelve);
        ASSERT_EQ(Gestures().ClockMenuState(), 1) << what;
        ASSERT_EQ(Gestures().ClockFace(), 0) << what;
        Press(c.second, twelve);
        EXPECT_EQ(Gestures().ClockFace(), 1) << what << ": the other button flips the face";
        Move(one);
        EXPECT_EQ(Gestures().ButtonBits(), 3) << what;
        EXPECT_EQ(form.ClockMenu().CurrentClockCommand(), c.command) << what;
        Release(c.second, one);
        Release(c.first, one);
        EXPECT_EQ(Gestures().ButtonBits(), 0) << what;
        EXPECT_EQ(Gestures().ClockMenuState(), 0) << what;
        // The next menu starts on the AM face again.
        if (Gestures().ClockFace() != 0) {
            Move(press);
            Press(Qt::LeftButton, press);
            Move(twelve);
            Move(press);
            Release(Qt::LeftButton, press);
        }
        ASSERT_EQ(Gestures().ClockFace(), 0) << what;
    }
    // The screen's cursor outlives the test: a move to where it stands
    // would be no move for the next one.
    Move(QPoint(5, 5));
}

// The right button's clock menu, its face flipped to PM by the left button,
// let go with both buttons in either order: the first release leaves the
// menu open and runs nothing; the last takes the dial away and runs the
// command under the pointer, as a release of one button does.
TEST_F(MouseGesturesTest, TheClockMenuGoesWithTheLastOfTwoButtonsAndRunsItsCommand)
{
    auto line = boost::make_shared<TKLine>();
    line->SetLine(TBPoint(-50.0, -60.0), TBPoint(50.0, -60.0));
    Document().GetElemListPtr().Append(line);
    const QPoint press = PixelOf(10, -60);
    const QPoint twelve = TwelveOf(press);
    const struct {
        QPoint hour;
        // What the command under the pointer shows; none for no command.
        std::string tip;
    } pointers[] = {
        // Eleven o'clock: the line's length.
        { QPoint(-20, -35), " L= 100" + sj(u8" mm ") },
        // Nine o'clock: no command.
        { QPoint(-40, 0), std::string() },
    };
    for (const auto& pointer : pointers) {
        for (const bool left_first : { true, false }) {
            const std::string what = std::string(pointer.tip.empty() ? "no command" : "a command") + ", "
                + (left_first ? "left" : "right") + " button let go first";
            const QPoint at = press + pointer.hour;
            Redraw();
            Move(at);
            const QImage clean = Front().copy();
            OpenRightMenu(press, 0);
            Press(Qt::LeftButton, twelve);
            ASSERT_EQ(Gestures().ClockFace(), 1) << what;
            Move(at);

            Release(left_first ? Qt::LeftButton : Qt::RightButton, at);
            EXPECT_NE(Gestures().ClockMenuState(), 0) << what << ": open while a button is held";
            EXPECT_GT(DifferingPixels(Front(), clean), 0) << what << ": the dial stays while a button is held";
            EXPECT_EQ(form.Tips->text(), QString()) << what << ": nothing ran yet";

            Release(left_first ? Qt::RightButton : Qt::LeftButton, at);
            EXPECT_EQ(Gestures().ButtonBits(), 0) << what;
            EXPECT_EQ(Gestures().ClockMenuState(), 0) << what;
            EXPECT_EQ(form.ClockMenu().CurrentClockCommand(), 0) << what;
            EXPECT_EQ(Utf8ToSjis(form.Tips->text().toStdString()), pointer.tip) << what;
            EXPECT_EQ(form.TipBox().Pinned(), !pointer.tip.empty()) << what;
            // The dial is gone: the picture is the view's with its
            // cross-hair, beside the command's tip.
            QImage expected = clean.copy();
            if (form.TipBox().Pinned()) {
                const TRectI tip = form.TipBox().TipRect();
                const QRect rect(QPoint(tip.left, tip.top), QPoint(tip.right - 1, tip.bottom - 1));
                PasteImage(expected, Front().copy(rect), rect.topLeft());
            }
            EXPECT_EQ(DifferingPixels(Front(), expected), 0) << what;
        }
    }
}

TEST_F(MouseGesturesTest, LettingTheClockMenuGoOverItsCentreOnlyRemovesIt)
{
    const QPoint press(150, 120);
    Move(press);
    const QImage before = Front().copy();
    Press(Qt::LeftButton, press);
    Move(press + QPoint(40, 0));
    Move(press);
    ASSERT_NE(Front(), before) << "the menu is shown";
    Release(Qt::LeftButton, press);
    EXPECT_EQ(Gestures().ClockMenuState(), 0);
    EXPECT_EQ(Front(), before) << "the picture with its cross-hair again";
}

TEST_F(MouseGesturesTest, AMoveIntoAPinnedTipRemovesIt)
{
    Move(QPoint(20, 150));
    form.ShowTip(sj(u8"　点がありません！　"), 100, 100, 1);
    ASSERT_TRUE(form.TipBox().Pinned());
    const TRectI tip = form.TipBox().TipRect();
    Move(QPoint(tip.left - 3, tip.bottom + 3));
    EXPECT_TRUE(form.TipBox().Pinned()) << "beside it";
    Move(QPoint(tip.left, tip.bottom));
    EXPECT_FALSE(form.TipBox().Pinned()) << "its corner is inside";
    EXPECT_EQ(form.Tips->text(), QString());
}

TEST_F(MouseGesturesTest, TheFirstPressOnTheDrawingAfterTheSearchWordHadTheFocusIsTakenOver)
{
    const QPoint point(80, 70);
    Move(point);
    form.State().SearchFocusFlag = true;
    Press(Qt::LeftButton, point);
    EXPECT_EQ(LogCount("<PaintBox1MouseDown>"), 0) << "the drawing does not see the press";
    EXPECT_EQ(LogCount("<PaintBox1MouseUp>"), 1) << "but a release first";
    EXPECT_EQ(form.State().PressPoint, point);
    EXPECT_FALSE(form.State().SearchFocusFlag);
    Move(point + QPoint(2, 0));
    EXPECT_EQ(Gestures().ButtonBits(), 1) << "the next move counts the press";
    Release(Qt::LeftButton, point + QPoint(2, 0));
}

// The pointer was last seen over the drawing and jumps onto a bar's
// control: the press is the control's.
TEST_F(MouseGesturesTest, APressOnABarsControlIsNotTakenOverForTheDrawing)
{
    Move(QPoint(80, 70));
    form.State().SearchFocusFlag = true;
    QCheckBox* control = form.cbPanView;
    const bool checked = control->isChecked();
    QTest::mousePress(control, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(LogCount("<PaintBox1MouseUp>"), 0);
    EXPECT_FALSE(form.State().SearchFocusFlag);
    QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_NE(control->isChecked(), checked) << "the control had the click";
    Move(QPoint(82, 70));
    EXPECT_EQ(Gestures().ButtonBits(), 0);
}

TEST_F(MouseGesturesTest, ALeftPressShowsTheFocusWidgetsName)
{
    form.activateWindow();
    form.ebSearchWord->show();
    form.ebSearchWord->setFocus();
    Press(Qt::LeftButton, QPoint(30, 30));
    EXPECT_EQ(form.Label4->text(), QStringLiteral("ebSearchWord"));
    Release(Qt::LeftButton, QPoint(30, 30));
    EXPECT_TRUE(form.State().SearchFocusFlag) << "released while the search word had the focus";
}

// The wait runs the events meanwhile; it answers 0 when the interval passes
// without a double click, and ends with 1 as one comes, however long it was
// to wait: here longer than any test waits, which a guard would end.
TEST_F(MouseGesturesTest, ADoubleClickWaitEndsAtTheIntervalOrAtTheDoubleClick)
{
    bool events_ran = false;
    QTimer::singleShot(0, &form, [&events_ran] { events_ran = true; });
    EXPECT_EQ(form.WaitDoubleClick(0.1), 0);
    EXPECT_TRUE(events_ran) << "the events meanwhile were handled";

    bool guard_ended_it = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &form, [&] {
        guard_ended_it = true;
        DoubleClick(Qt::LeftButton, QPoint(20, 20));
    });
    guard.start(WaitBound());
    const double beyond_the_guard
        = 2.0 * static_cast<double>(WaitBound().count()) / QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QTimer::singleShot(0, &form, [this] { DoubleClick(Qt::RightButton, QPoint(20, 20)); });
    EXPECT_EQ(form.WaitDoubleClick(beyond_the_guard), 1);
    EXPECT_FALSE(guard_ended_it) << "ended by the double click";
    EXPECT_EQ(Gestures().RightDoubleClick(), 0) << "the release after it cleared the flag";
}

TEST_F(MouseGesturesTest, AReleaseAbandonsItsCommandWhenAnotherDrawingWasOpenedMeanwhile)
{
    const TempDir folder;
    const std::filesystem::path drawing = WriteCrossDrawing(folder, "other.zhd");
    form.State().CommandMode = 4;
    int clicks = 0;
    const auto image_click = [&](TMouseRelease& release) {
        ++clicks;
        // A drop during the wait opens another drawing.
        QTimer::singleShot(0, &form, [&] { form.FileOpen(drawing); });
        form.WaitDoubleClick(0.2);
        EXPECT_NE(form.State().DrawingSerial, release.drawing_serial);
        // What the wait found, kept for the release to log (as the image
        // colour pick keeps it).
        Gestures().SetRightDoubleClick(1);
    };
    form.ModeClicks().ReplaceLinksForTest({ [](TMouseRelease&) {}, image_click });
    Gestures().SetLeftDoubleClick(0);
    Press(Qt::LeftButton, QPoint(30, 30));
    Release(Qt::LeftButton, QPoint(30, 30));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(LogCount("<PaintBox1MouseUp> abandoned: another drawing was opened"), 1);
    EXPECT_EQ(LogCount("RDblClk"), 1) << "the double click is logged all the same";
    EXPECT_EQ(Gestures().RightDoubleClick(), 0);
}

// The clock menu of the right button on its PM face (where command mode 0
// offers its entries) let go at a position: moved out, back into the
// centre when the face kept from the last menu is AM, out again at the
// position's hour.
TEST_F(MouseGesturesTest, TheReleasedClockMenuRunsItsMeasuringCommandAndALaterClickCompletesIt)
{
    auto circle = boost::make_shared<TKCircle>();
    circle->SetCircle(TBPoint(0.0, 0.0), 30, TAngle(), Degrees(360), TAngle(), 1.0, 1);
    Document().GetElemListPtr().Append(circle);
    auto line = boost::make_shared<TKLine>();
    line->SetLine(TBPoint(-50.0, -60.0), TBPoint(50.0, -60.0));
    Document().GetElemListPtr().Append(line);
    const auto let_go_at = [&](QPoint press, QPoint hour) {
        Move(press);
        Press(Qt::RightButton, press);
        Move(press + QPoint(0, -40));
        if (Gestures().ClockFace() != 1)
            Move(press);
        Move(press + hour);
        Release(Qt::RightButton, press + hour);
    };
    const auto tip = [&] { return Utf8ToSjis(form.Tips->text().toStdString()); };

    // 11 o'clock: the line's length.
    let_go_at(PixelOf(10, -60), QPoint(-20, -35));
    EXPECT_EQ(tip(), " L= 100" + sj(u8" mm "));
    EXPECT_EQ(form.ClockMenu().CurrentClockCommand(), 0);

    // 4 o'clock on the circle: the tangent's direction, at the next click.
    let_go_at(PixelOf(0, 31), QPoint(35, 20));
    EXPECT_EQ(form.ClockMenu().CurrentClockCommand(), 300);
    const QPoint on_circle = PixelOf(21, 21);
    Move(on_circle);
    Press(Qt::LeftButton, on_circle);
    Release(Qt::LeftButton, on_circle);
    EXPECT_EQ(tip(), " " + sj(u8"-45ﾟ 00' 00.0000000\"  "));
    EXPECT_EQ(form.ClockMenu().CurrentClockCommand(), 0);
}

// The centre point of the right button's menu over a line hands the line's
// middle on to the click of the command mode. It is the right button's
// click, as when that button alone is held, also when the left button,
// pressed to flip the face, is let go before the right or after it: the
// end-point check marks the middle instead of flooding the area, the
// following frame is set on the middle instead of at the press point.
TEST_F(MouseGesturesTest, AClockCommandHandsOnTheClickOfTheMenusButtonWhicheverIsLetGoLast)
{
    auto line = boost::make_shared<TKLine>();
    line->SetLine(TBPoint(-50.0, -60.0), TBPoint(50.0, -60.0));
    Document().GetElemListPtr().Append(line);
    const TBPoint middle(0.0, -60.0);
    const QPoint press = PixelOf(25, -57);
    const QPoint three = press + QPoint(40, 0);
    const TZhdZoomF area = Document().GetHeadPtr().GetPrinterArea();
    const QRgb fill = ScreenColour(RegionFillColor);
    const auto filled_pixels = [&] {
        int count = 0;
        for (int y = 0; y < Front().height(); ++y) {
            for (int x = 0; x < Front().width(); ++x)
                count += (Front().pixel(x, y) | 0xff000000u) == fill;
        }
        return count;
    };
    enum class TLetGo { RightAlone, LeftThenRight, RightThenLeft };
    const struct {
        const char* name;
        int mode;
        int sub_mode;
    } modes[] = { { "end-point check", EndPointMode, 0 }, { "following frame", FrameMode, FrameFollowsMouse } };
    for (const auto& mode : modes) {
        // Where the frame is set down by the right button alone.
        std::optional<std::pair<double, double>> frame_by_right;
        for (const TLetGo let_go : { TLetGo::RightAlone, TLetGo::LeftThenRight, TLetGo::RightThenLeft }) {
            const std::string what = std::string(mode.name) + ", "
                + (let_go == TLetGo::RightAlone      ? "the right button alone"
                       : let_go == TLetGo::LeftThenRight ? "left let go, then right"
                                                         : "right let go, then left");
            Document().GetHeadPtr().SetPrinterArea(area);
            form.State().CommandMode = mode.mode;
            form.State().CommandSubMode = mode.sub_mode;
            Redraw();
            // The centre point is on the AM face, to which the left button
            // flips the menu.
            OpenRightMenu(press, let_go == TLetGo::RightAlone ? 0 : 1);
            if (let_go != TLetGo::RightAlone)
                Press(Qt::LeftButton, TwelveOf(press));
            Move(three);
            ASSERT_EQ(form.ClockMenu().CurrentClockCommand(), CentrePointCommand) << what;
            if (let_go == TLetGo::LeftThenRight)
                Release(Qt::LeftButton, three);
            if (let_go == TLetGo::RightThenLeft) {
                Release(Qt::RightButton, three);
                Release(Qt::LeftButton, three);
            } else {
                Release(Qt::RightButton, three);
            }
            ASSERT_EQ(Gestures().ButtonBits(), 0) << what;

            const TBPoint mouse = Document().GetInfoRegPtr().GetMouseWorld();
            EXPECT_NEAR(mouse.GetX(), middle.GetX(), 1e-9) << what << ": the mouse point is put on the middle";
            EXPECT_NEAR(mouse.GetY(), middle.GetY(), 1e-9) << what;
            EXPECT_EQ(Document().GetElemListPtr().GetMarkerShown(), 1) << what;
            if (mode.mode == EndPointMode) {
                EXPECT_EQ(filled_pixels(), 0) << what << ": no area flooded";
            } else {
                const TZhdZoomF set = Document().GetHeadPtr().GetPrinterArea();
                EXPECT_EQ(form.State().CommandSubMode, FrameStandsStill) << what;
                if (!frame_by_right)
                    frame_by_right = std::make_pair(set.GetX(), set.GetY());
                EXPECT_EQ(std::make_pair(set.GetX(), set.GetY()), *frame_by_right) << what;
            }
        }
    }
    Move(QPoint(5, 5));
}

// A wheel notch or PageUp while the menu is open draws a new picture under
// it: the next name, shorter than the one before it, has the new picture
// beside it, not what lay under the longer name in the old one.
TEST_F(MouseGesturesTest, ARedrawWhileTheClockMenuIsOpenLeavesNoOldPixelsBesideTheNextName)
{
    // Lines across the place of the names, which the zoom moves away.
    for (double y = 30; y <= 60; y += 3) {
        auto line = boost::make_shared<TKLine>();
        line->SetLine(TBPoint(-200.0, y), TBPoint(0.0, y));
        Document().GetElemListPtr().Append(line);
    }
    const QPoint press = PixelOf(-120, 80);
    const QPoint eleven = press + QPoint(-20, -35);
    const QPoint name_at = press + QPoint(5, TClockMenu::ClockRadius + 5);
    TFont font;
    font.height = 12;
    font.face = sj(u8"ＭＳ Ｐゴシック");
    const int short_width = TextLabel(sj(u8"線長 取得"), font, 0).Width();
    const int long_width = TextLabel(sj(u8"キャンセル"), font, 0).Width();
    ASSERT_LT(short_width, long_width);
    const QRect beside(name_at + QPoint(short_width, 0), QSize(long_width - short_width, font.height));
    const struct {
        const char* what;
        std::function<void(TRedrawTime&)> redraw;
    } redraws[] = {
        { "PageUp", [this](TRedrawTime&) { QTest::keyClick(&form, Qt::Key_PageUp); } },
        { "a wheel notch",
          [this](TRedrawTime& time) {
              TurnWheel(Box(), 120);
              // The notch's redraw waits for the series to pause.
              time.Advance(100);
          } },
    };
    for (const auto& redraw : redraws) {
        UseView(1);
        // Past the redraw gate's wait after the last picture.
        TRedrawTime time(form, 100000);
        // The right button's commands of no command mode are on the PM
        // face; none at twelve o'clock.
        OpenRightMenu(press, 1);
        ASSERT_EQ(form.ClockMenu().CurrentClockCommand(), CancelCommand) << redraw.what;
        const QImage old_picture = form.View().BackBuffer().copy(beside);
        time.Advance(100);
        redraw.redraw(time);
        ASSERT_NE(form.View().BackBuffer().copy(beside), old_picture) << redraw.what << ": a new picture there";
        Move(eleven);
        ASSERT_EQ(form.ClockMenu().CurrentClockCommand(), LineLengthCommand) << redraw.what;
        EXPECT_EQ(DifferingPixels(Front().copy(beside), form.View().BackBuffer().copy(beside)), 0) << redraw.what;
        Release(Qt::RightButton, eleven);
    }
    Move(QPoint(5, 5));
}

// The hook takes over a left press (the first after the search word had
// the focus) while the right button's menu is open: the two buttons make a
// gesture, and once both are let go no menu is left for the next press to
// flip.
TEST_F(MouseGesturesTest, NoClockMenuOutlivesTheButtonsWhenTheHookTakesOverAPressOverIt)
{
    const QPoint press(150, 120);
    Move(press);
    Press(Qt::RightButton, press);
    Move(press + QPoint(40, 0));
    ASSERT_NE(Gestures().ClockMenuState(), 0);
    form.State().SearchFocusFlag = true;
    const QPoint taken = press + QPoint(45, 5);
    Press(Qt::LeftButton, taken);
    ASSERT_EQ(LogCount("<PaintBox1MouseUp>"), 1) << "the hook took the press over";
    Move(taken + QPoint(2, 0));
    Release(Qt::RightButton, taken + QPoint(2, 0));
    Release(Qt::LeftButton, taken + QPoint(2, 0));
    EXPECT_EQ(Gestures().ButtonBits(), 0);
    EXPECT_EQ(Gestures().ClockMenuState(), 0);

    const int face = Gestures().ClockFace();
    const QPoint next(60, 60);
    Move(next);
    Press(Qt::LeftButton, next);
    EXPECT_EQ(Gestures().ClockFace(), face) << "a press, not a flip of the face";
    EXPECT_EQ(form.State().PressPoint, next);
    Release(Qt::LeftButton, next);
    Move(QPoint(5, 5));
}
