// The print frame and its toolbar: the scale items and free percentages, the
// angle history, the reference point and the range button, and the frame
// mode's clicks through the window's own mouse handling. The frame is drawn
// not-XOR over the picture, so after each change the shown picture must be
// the one a full redraw gives.

#include "tests/elements/BlockFixture.h"
#include "tests/support/QtWait.h"
#include "tests/support/RecordingDialogs.h"
#include "tests/support/TempDir.h"
#include "tests/ui/dialogs/DialogsTestSupport.h"
#include "tests/ui/pointing/OverDrawingTestSupport.h"

#include "controls/FloatEdit.h"
#include "controls/HistoryComboBox.h"
#include "controls/Toolbar97.h"
#include "controls/ToolbarButton97.h"
#include "core/Constants.h"
#include "elements/KCircle.h"
#include "ui/dialogs/InputBox.h"
#include "ui/pointing/MeasuringCommands.h"
#include "ui/pointing/ModeClicks.h"
#include "ui/pointing/MouseRelease.h"
#include "ui/print/PrintFrame.h"
#include "ui/print/PrintOrigin.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include <boost/make_shared.hpp>

#include <fstream>
#include <limits>
#include <optional>

namespace {

constexpr double paper_width = 100;
constexpr double paper_height = 60;

class PrintFrameTest : public OverDrawingTest {
protected:
    void SetUp() override
    {
        OverDrawingTest::SetUp();
        form.SetForms({ &origin, &input, nullptr, nullptr, nullptr, nullptr });
        Document().GetHeadPtr().SetGroupScale(0, 1);
        TInfoREG& info = Document().GetInfoRegPtr();
        info.PaperWidth = paper_width;
        info.PaperHeight = paper_height;
        info.PrintPreview = 1;
        form.State().CommandMode = FrameMode;
        form.tbMainPrint->show();
        SetArea(TBPoint(10, 5), 1.0, 40);
        UseView(1);
        time = std::make_unique<TRedrawTime>(form, 100000);
    }

    void SetArea(const TBPoint& centre, double scale, int code)
    {
        TZhdZoomF area;
        area.SetXY(centre.GetX(), centre.GetY());
        area.SetScale(scale);
        area.SetCode(code);
        form.ShowPrintZoom(area, Document());
    }
    TZhdZoomF Area() { return Document().GetHeadPtr().GetPrinterArea(); }
    TBPoint AreaCentre() { return TBPoint(Area().GetX(), Area().GetY()); }

    // A full redraw past the gate: the picture the frame's own drawing must
    // have left.
    QImage RedrawnPicture()
    {
        time->Advance(100);
        form.CanvasDraw(Document(), "test");
        return Front().copy();
    }

    // When the dialog shows, `answer` acts on it.
    void WhenShows(QDialog& dialog, std::function<void()> answer)
    {
        auto* poll = new QTimer(&form);
        QObject::connect(poll, &QTimer::timeout, &form, [&dialog, poll, answer] {
            if (!dialog.isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            answer();
        });
        poll->start(5);
    }

    // A free percentage typed into the scale box and accepted; none cancels.
    void AnswerFreeScale(std::optional<double> percent)
    {
        WhenShows(input, [this, percent] {
            shown_percent = input.feBox()->Value();
            if (!percent) {
                input.btnCancel()->click();
                return;
            }
            input.feBox()->SetValue(*percent);
            input.btnExec()->click();
        });
    }

    void ChooseScaleItem(int item)
    {
        form.cbPrintBai->setCurrentIndex(item);
        emit form.cbPrintBai->activated(item);
    }

    void EnterAngle(const QString& text)
    {
        form.hcbPrintAngle->setEditText(text);
        form.hcbPrintAngleExit();
    }
    QStringList AngleHistory()
    {
        QStringList items;
        for (int i = 0; i < form.hcbPrintAngle->count(); ++i)
            items.append(form.hcbPrintAngle->itemText(i));
        return items;
    }

    // The window's own mouse handling.
    QPoint InWindow(double x, double y) { return form.PaintBox1->mapTo(&form, PixelOf(x, y)); }
    void MoveTo(double x, double y) { QTest::mouseMove(form.windowHandle(), InWindow(x, y)); }
    void Click(Qt::MouseButton button, double x, double y)
    {
        QTest::mousePress(form.windowHandle(), button, {}, InWindow(x, y));
        QTest::mouseRelease(form.windowHandle(), button, {}, InWindow(x, y));
    }
    // The frame follows the mouse, which rests at (x, y).
    void FollowTo(double x, double y)
    {
        form.tbMPbtnRange->click();
        MoveTo(x - 1, y);
        MoveTo(x, y);
        ASSERT_EQ(form.State().CommandSubMode, FrameFollowsMouse);
    }
    QPoint OnScreen(double x, double y) { return form.PaintBox1->mapToGlobal(PixelOf(x, y)); }
    TBPoint CentreFor(int reference, const TBPoint& point)
    {
        return Document().GetInfoRegPtr().GetPrintFrameCentre(reference, point, Document());
    }

    TfmPrintOrigin origin { &form };
    TfmInputBox input { &form };
    std::unique_ptr<TRedrawTime> time;
    double shown_percent = -1;
};

} // namespace

TEST_F(PrintFrameTest, ScaleItemsAndFreePercentages)
{
    const double infinite = std::numeric_limits<double>::infinity();
    struct {
        const char* what;
        double start;
        int item;
        // Asked for: the percentage entered, none for a cancel.
        bool asks;
        std::optional<double> percent;
        int shown;
        double scale;
    } const cases[] = {
        { "item 0", 1.0, 0, false, {}, 0, 2.0 },
        { "item 6", 1.0, 6, false, {}, 6, 0.25 },
        { "141.4 % rounds to item 1", 1.0, 7, true, 141.4, 1, 1.414 },
        { "33.3 % has no item", 1.0, 7, true, 33.3, 7, 0.333 },
        { "a cancel keeps the scale", 0.5, 7, true, std::nullopt, 4, 0.5 },
        { "0 % is refused", 0.5, 7, true, 0.0, 4, 0.5 },
        { "-50 % is refused", 0.5, 7, true, -50.0, 4, 0.5 },
        { "an endless percentage is refused", 0.5, 7, true, infinite, 4, 0.5 },
    };
    for (const auto& c : cases) {
        SetArea(TBPoint(10, 5), c.start, 40);
        if (c.asks)
            AnswerFreeScale(c.percent);
        ChooseScaleItem(c.item);
        EXPECT_DOUBLE_EQ(Area().GetScale(), c.scale) << c.what;
        EXPECT_EQ(Area().GetCode(), 40) << c.what;
        EXPECT_EQ(AreaCentre(), TBPoint(10.0, 5.0)) << c.what;
        EXPECT_EQ(form.cbPrintBai->currentIndex(), c.shown) << c.what;
    }
    // The free scale's item names the percentage; the box offers the last
    // one entered.
    ASSERT_EQ(form.cbPrintBai->count(), 8);
    EXPECT_EQ(form.cbPrintBai->itemText(7), QtText(u8"任意倍率 (33.3 %)"));
    EXPECT_EQ(input.windowTitle(), QtText(u8"印刷倍率設定"));
    EXPECT_EQ(input.Label1()->text(), QtText(u8"印刷倍率（％）を入力して下さい．"));
    EXPECT_DOUBLE_EQ(shown_percent, 33.3);
}

// Standing, the frame grows about its centre; following, about the cursor.
TEST_F(PrintFrameTest, ANewScaleRedrawsTheFrameWhereAFullRedrawPutsIt)
{
    for (const bool following : { false, true }) {
        SetArea(TBPoint(10, 5), 1.0, 0);
        TInfoREG& info = Document().GetInfoRegPtr();
        form.State().CommandSubMode = following ? FrameFollowsMouse : FrameStandsStill;
        info.FrameFollow = following ? 1 : 0;
        form.State().CursorPoint = PixelOf(-20, -10);
        info.SetMouseScreen(TBPoint(PixelOf(-20, -10).x(), PixelOf(-20, -10).y()));
        const QImage before = RedrawnPicture();
        ChooseScaleItem(0);
        const QImage changed = Front().copy();
        EXPECT_NE(changed, before) << following;
        EXPECT_EQ(changed, RedrawnPicture()) << following;
        EXPECT_EQ(AreaCentre(), TBPoint(10.0, 5.0)) << following;
    }
}

TEST_F(PrintFrameTest, TheAngleHistoryKeepsTenByTheExitRule)
{
    form.hcbPrintAngle->clear();
    form.hcbPrintAngle->addItems({ QStringLiteral("0-0-0.00"), QStringLiteral("90-0-0.00") });
    struct {
        const char* typed;
        QStringList history;
        double degrees;
    } const steps[] = {
        { "90", { "90-0-0.00", "0-0-0.00" }, 90 },
        { "90", { "90-0-0.00", "0-0-0.00" }, 90 },
        { "45.3", { "45-30-0.00", "90-0-0.00", "0-0-0.00" }, 45.5 },
        { "0", { "0-0-0.00", "45-30-0.00", "90-0-0.00" }, 0 },
    };
    for (const auto& step : steps) {
        EnterAngle(QString::fromLatin1(step.typed));
        EXPECT_EQ(AngleHistory(), step.history) << step.typed;
        EXPECT_EQ(form.hcbPrintAngle->currentText(), step.history.front()) << step.typed;
        EXPECT_NEAR(Document().GetInfoRegPtr().PrintAngle, step.degrees * Pi / 180, 1e-12) << step.typed;
    }
    for (int degrees = 1; form.hcbPrintAngle->count() < 10; ++degrees)
        EnterAngle(QString::number(degrees));
    const QString oldest = AngleHistory().back();
    EnterAngle(QStringLiteral("11"));
    EXPECT_EQ(form.hcbPrintAngle->count(), 10);
    EXPECT_EQ(AngleHistory().front(), QStringLiteral("11-0-0.00"));
    EXPECT_FALSE(AngleHistory().contains(oldest));
    // A chosen entry goes to the top and turns the frame.
    emit form.hcbPrintAngle->activated(form.hcbPrintAngle->findText(QStringLiteral("45-30-0.00")));
    EXPECT_EQ(AngleHistory().front(), QStringLiteral("45-30-0.00"));
    EXPECT_EQ(form.hcbPrintAngle->count(), 10);
    EXPECT_NEAR(Document().GetInfoRegPtr().PrintAngle, 45.5 * Pi / 180, 1e-12);
}

// Typed and left for the sub-command bar, as Enter leaves it.
TEST_F(PrintFrameTest, LeavingTheAngleBoxTakesItsText)
{
    form.activateWindow();
    ASSERT_TRUE(WaitForActive(form));
    form.hcbPrintAngle->setFocus();
    form.hcbPrintAngle->setEditText(QStringLiteral("30"));
    form.ToolbarSubCommand->setFocus();
    EXPECT_EQ(form.hcbPrintAngle->currentText(), QStringLiteral("30-0-0.00"));
    EXPECT_NEAR(Document().GetInfoRegPtr().PrintAngle, Pi / 6, 1e-12);
}

// Angles typed as an input method types them read as their ASCII forms; a
// text that is no angle (no digit at all, or a part that is no number) is
// refused: told once the focus has settled, the angle and the history as
// they were, the text kept as typed and selected in the box, which has the
// keys back.
TEST_F(PrintFrameTest, AnAngleTypedInFullWidthIsTakenAndNoAngleIsRefused)
{
    const TRecordedMessages messages;
    form.hcbPrintAngle->clear();
    form.hcbPrintAngle->addItems({ QStringLiteral("0-0-0.00"), QStringLiteral("90-0-0.00") });
    const struct {
        const char8_t* typed;
        const char* taken;
        double degrees;
    } taken[] = {
        { u8"４５．３", "45-30-0.00", 45.5 },
        { u8"－１２－３０－００", "-12-30-0.00", -12.5 },
        { u8"３０度１５分", "30-15-0.00", 30.25 },
        { u8"１２。３", "12-30-0.00", 12.5 },
        // A "-" after a digit separates; before the digits it is the sign.
        { u8"0-30", "0-30-0.00", 0.5 },
        { u8"０ー３０", "0-30-0.00", 0.5 },
        { u8"-0-30", "-0-30-0.00", -0.5 },
        { u8"+45", "45-0-0.00", 45 },
    };
    for (const auto& t : taken) {
        const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(t.typed));
        EnterAngle(typed);
        EXPECT_EQ(form.hcbPrintAngle->currentText(), QString::fromLatin1(t.taken)) << typed.toStdString();
        EXPECT_NEAR(Document().GetInfoRegPtr().PrintAngle, t.degrees * Pi / 180, 1e-12) << typed.toStdString();
    }
    EXPECT_TRUE(messages.Texts().isEmpty());

    form.activateWindow();
    ASSERT_TRUE(WaitForActive(form));
    const QStringList history = AngleHistory();
    const double angle = Document().GetInfoRegPtr().PrintAngle;
    QLineEdit& edit = *form.hcbPrintAngle->lineEdit();
    for (const char8_t* refused :
         { u8"abc", u8"ａｂｃ", u8"1.2.3", u8"１．２．３", u8"-", u8"12a", u8"１２ａ", u8"1-2-3-4", u8"12+30" }) {
        const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(refused));
        SCOPED_TRACE(typed.toStdString());
        const qsizetype told = messages.Texts().size();
        form.hcbPrintAngle->setFocus();
        form.hcbPrintAngle->setEditText(typed);
        form.ToolbarSubCommand->setFocus();
        ASSERT_TRUE(WaitFor([&] { return messages.Texts().size() == told + 1; }));
        EXPECT_EQ(messages.Texts().back(), "'" + typed + "' は浮動小数点数ではありません");
        EXPECT_EQ(form.hcbPrintAngle->currentText(), typed);
        EXPECT_TRUE(WaitFor([&edit] { return edit.hasFocus(); }));
        EXPECT_EQ(edit.selectedText(), typed);
        EXPECT_EQ(AngleHistory(), history);
        EXPECT_EQ(Document().GetInfoRegPtr().PrintAngle, angle);
    }
    // Mended, it is taken.
    form.hcbPrintAngle->setEditText(QStringLiteral("３０"));
    form.ToolbarSubCommand->setFocus();
    EXPECT_EQ(form.hcbPrintAngle->currentText(), QStringLiteral("30-0-0.00"));
    EXPECT_NEAR(Document().GetInfoRegPtr().PrintAngle, Pi / 6, 1e-12);
}

// What is typed is taken as typed: "0" and Enter, with an entry of the
// history that begins with it, is 0°, not that entry completed from it.
TEST_F(PrintFrameTest, EnterTakesTheAngleTypedNotAnEntryThatBeginsWithIt)
{
    form.hcbPrintAngle->clear();
    form.hcbPrintAngle->addItems({ QStringLiteral("0-5-0.00"), QStringLiteral("90-0-0.00") });
    EnterAngle(QStringLiteral("90"));
    form.activateWindow();
    ASSERT_TRUE(WaitForActive(form));
    QLineEdit& edit = *form.hcbPrintAngle->lineEdit();
    form.hcbPrintAngle->setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("0"));
    EXPECT_EQ(edit.text(), QStringLiteral("0"));
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_FALSE(form.hcbPrintAngle->hasFocus());
    EXPECT_EQ(form.hcbPrintAngle->currentText(), QStringLiteral("0-0-0.00"));
    EXPECT_EQ(AngleHistory().front(), QStringLiteral("0-0-0.00"));
    EXPECT_EQ(Document().GetInfoRegPtr().PrintAngle, 0);
}

// The history's entries are read as typed angles are: picked, one that is
// an angle (full-width, as a hand-edited file may hold it) turns the frame
// and goes to the top as the angle's own text; one that is none is refused
// as a typed one, the angle and the history as they were and the entry
// shown to be mended. At the start the top entry is the angle in force, or
// when it is no angle the box shows the angle that is.
TEST_F(PrintFrameTest, EntriesPickedOrStoredAreReadAsTypedAngles)
{
    const TRecordedMessages messages;
    form.activateWindow();
    ASSERT_TRUE(WaitForActive(form));
    form.hcbPrintAngle->clear();
    form.hcbPrintAngle->addItems({ QStringLiteral("abc"), QStringLiteral("９０-0-0"), QStringLiteral("0-5-0.00") });
    form.hcbPrintAngle->setCurrentIndex(0);
    Document().GetInfoRegPtr().PrintAngle = 0;
    form.PrintFrame().ApplyAngleText();
    EXPECT_EQ(form.hcbPrintAngle->currentText(), QStringLiteral("0-0-0.00"));
    EXPECT_EQ(Document().GetInfoRegPtr().PrintAngle, 0);

    form.hcbPrintAngle->setCurrentIndex(1);
    emit form.hcbPrintAngle->activated(1);
    EXPECT_EQ(AngleHistory(), (QStringList { "90-0-0.00", "abc", "0-5-0.00" }));
    EXPECT_EQ(form.hcbPrintAngle->currentText(), QStringLiteral("90-0-0.00"));
    EXPECT_NEAR(Document().GetInfoRegPtr().PrintAngle, Pi / 2, 1e-12);
    form.PrintFrame().ApplyAngleText();
    EXPECT_NEAR(Document().GetInfoRegPtr().PrintAngle, Pi / 2, 1e-12);

    form.hcbPrintAngle->setCurrentIndex(1);
    emit form.hcbPrintAngle->activated(1);
    ASSERT_TRUE(WaitFor([&] { return messages.Texts().size() == 1; }));
    EXPECT_EQ(messages.Texts().back(), QStringLiteral("'abc' は浮動小数点数ではありません"));
    EXPECT_EQ(form.hcbPrintAngle->currentText(), QStringLiteral("abc"));
    EXPECT_TRUE(WaitFor([&] { return form.hcbPrintAngle->lineEdit()->hasFocus(); }));
    EXPECT_EQ(AngleHistory(), (QStringList { "90-0-0.00", "abc", "0-5-0.00" }));
    EXPECT_NEAR(Document().GetInfoRegPtr().PrintAngle, Pi / 2, 1e-12);
    // Typed and left, the text of an item of the list picks that item as
    // well: refused twice in one go, it is told once.
    form.hcbPrintAngle->setCurrentIndex(0);
    form.hcbPrintAngle->lineEdit()->selectAll();
    QTest::keyClicks(form.hcbPrintAngle->lineEdit(), QStringLiteral("abc"));
    form.ToolbarSubCommand->setFocus();
    ASSERT_TRUE(WaitFor([&] { return messages.Texts().size() == 2; }));
    EXPECT_TRUE(WaitFor([&] { return form.hcbPrintAngle->lineEdit()->hasFocus(); }));
    EXPECT_EQ(messages.Texts().size(), 2);
}

// Picked from the list while the box has the keys, an entry that is no
// angle is told once, in the message box the program shows: the message,
// which takes the focus from the box, does not make the box refuse its
// text a second time; answered, the box has the keys back, and one more
// pick tells once more.
TEST_F(PrintFrameTest, AnEntryPickedThatIsNoAngleIsToldOnceInTheMessageBox)
{
    form.activateWindow();
    ASSERT_TRUE(WaitForActive(form));
    form.hcbPrintAngle->clear();
    form.hcbPrintAngle->addItems({ QStringLiteral("0-0-0.00"), QStringLiteral("abc") });
    QLineEdit& edit = *form.hcbPrintAngle->lineEdit();
    // Qt's message boxes, which take the focus as they show.
    std::unique_ptr<TDialogService> scripted = SetDialogService(nullptr);
    const auto back = qScopeGuard([&scripted] { SetDialogService(std::move(scripted)); });
    int shown = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&shown] {
        if (auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++shown;
            message->accept();
        }
    });
    answer.start(5);
    for (int pick = 1; pick <= 2; ++pick) {
        form.hcbPrintAngle->setFocus();
        ASSERT_TRUE(WaitFor([&edit] { return edit.hasFocus(); }));
        form.hcbPrintAngle->setCurrentIndex(1);
        emit form.hcbPrintAngle->activated(1);
        ASSERT_TRUE(WaitFor([&] { return shown >= pick && edit.hasFocus() && !QApplication::activeModalWidget(); }));
        RunQueuedCalls();
        EXPECT_EQ(shown, pick);
        EXPECT_EQ(form.hcbPrintAngle->currentText(), QStringLiteral("abc"));
    }
}

// As the message goes, a window manager may hand the keys to another
// window of the program before the box's own takes them back: the box,
// left so by no act of the user's, tells nothing again, and given the keys
// again has its text selected again. Once the user has pressed a key or a
// button, leaving the box for another window tells again.
TEST_F(PrintFrameTest, TheKeysMovedAboutAsTheMessageGoesTellNothingAgain)
{
    const TRecordedMessages messages;
    QWidget other;
    other.show();
    form.activateWindow();
    ASSERT_TRUE(WaitForActive(form));
    QLineEdit& edit = *form.hcbPrintAngle->lineEdit();
    form.hcbPrintAngle->setFocus();
    form.hcbPrintAngle->setEditText(QStringLiteral("12a"));
    form.ToolbarSubCommand->setFocus();
    ASSERT_TRUE(WaitFor([&] { return messages.Texts().size() == 1 && edit.hasFocus(); }));

    edit.deselect();
    other.activateWindow();
    ASSERT_TRUE(WaitForActive(other));
    form.activateWindow();
    ASSERT_TRUE(WaitForActive(form));
    EXPECT_TRUE(WaitFor([&] { return edit.selectedText() == QStringLiteral("12a"); }));
    RunQueuedCalls();
    EXPECT_EQ(messages.Texts().size(), 1);

    QTest::mouseClick(&edit, Qt::LeftButton);
    other.activateWindow();
    ASSERT_TRUE(WaitForActive(other));
    EXPECT_TRUE(WaitFor([&] { return messages.Texts().size() == 2; }));
    EXPECT_EQ(form.hcbPrintAngle->currentText(), QStringLiteral("12a"));
}

// The line-angle command puts its angle into the box, which then shows it
// from its start, the sign first, and whole: the box is wide enough for the
// angles the command gives (-90 to 90 degrees).
TEST_F(PrintFrameTest, TheAngleBoxShowsAnAngleSetIntoItFromItsStart)
{
    QLineEdit& edit = *form.hcbPrintAngle->lineEdit();
    for (const QString& angle : { QStringLiteral("-19-47-30.40"), QStringLiteral("-89-59-59.99"),
                                  QStringLiteral("89-59-59.99"), QStringLiteral("-0-0-0.01"),
                                  QStringLiteral("-45-0-0.00"), QStringLiteral("5-0-0.00") }) {
        const std::string what = angle.toStdString();
        form.PrintFrame().SetAngleText(angle);
        form.hcbPrintAngleExit();
        ASSERT_EQ(edit.text(), angle) << what;
        EXPECT_EQ(edit.cursorPosition(), 0) << what << ": the text shows from its start";
        // QLineEdit keeps a margin of 2 pixels on each side of its text.
        const QMargins margins = edit.textMargins();
        EXPECT_LE(edit.fontMetrics().horizontalAdvance(angle) + 4,
                  edit.contentsRect().width() - margins.left() - margins.right())
            << what << ": the box shows the angle whole";
    }
}

TEST_F(PrintFrameTest, AHistoryFileLongerThanTenLoadsWhole)
{
    TempDir folder;
    const std::filesystem::path file = folder.File("angles.ini");
    {
        std::ofstream ini(file);
        ini << "[PrintAngle]\nHistoryCount=12\n";
        for (int i = 0; i < 12; ++i)
            ini << "History" << i << '=' << i + 10 << "-0-0.00\n";
    }
    form.hcbPrintAngle->clear();
    form.hcbPrintAngle->LoadFromFile(QString::fromStdString(file.string()));
    EXPECT_EQ(form.hcbPrintAngle->count(), 12);
    // The exit rule takes one off at a time.
    EnterAngle(QStringLiteral("5"));
    EXPECT_EQ(form.hcbPrintAngle->count(), 12);
}

TEST_F(PrintFrameTest, TheRangeButtonPutsThePointerOnTheReferencePoint)
{
    struct {
        int code;
        TBPoint reference;
    } const cases[] = {
        { 0, TBPoint(10.0 - 50, 5.0 - 30) },
        { 41, TBPoint(10.0, 5.0) },
        { 82, TBPoint(10.0 + 50, 5.0 + 30) },
    };
    for (const auto& c : cases) {
        SetArea(TBPoint(10, 5), 1.0, c.code);
        form.State().CommandSubMode = FrameStandsStill;
        form.tbMPbtnPrint->setEnabled(true);
        form.tbMPbtnRange->setEnabled(true);
        form.tbMPbtnRange->click();
        EXPECT_EQ(QCursor::pos(), OnScreen(c.reference.GetX(), c.reference.GetY())) << c.code;
        EXPECT_EQ(form.State().CommandSubMode, FrameAboutToMove) << c.code;
        EXPECT_EQ(Document().GetInfoRegPtr().FrameFollow, 1) << c.code;
        EXPECT_FALSE(form.tbMPbtnPrint->isEnabled()) << c.code;
        EXPECT_FALSE(form.tbMPbtnRange->isEnabled()) << c.code;
    }
}

TEST_F(PrintFrameTest, TheCentreAsReferencePointThenTheRangeButtonPointsAtTheCentre)
{
    SetArea(TBPoint(10, 5), 1.0, 1);
    int preselected = -1;
    WhenShows(origin, [this, &preselected] {
        preselected = origin.ItemIndex();
        origin.rgOriginItem(4)->click();
    });
    form.tbMPbtnOrigin->click();
    EXPECT_EQ(preselected, 2);
    EXPECT_EQ(form.tbMPbtnOrigin->text(), QtText(u8"中・中"));
    EXPECT_EQ(Area().GetCode(), 41);
    EXPECT_EQ(AreaCentre(), TBPoint(10.0, 5.0));
    form.tbMPbtnRange->click();
    EXPECT_EQ(QCursor::pos(), OnScreen(10, 5));
}

// Following the mouse, the frame hangs by its new reference point at the
// cursor at once.
TEST_F(PrintFrameTest, ANewReferencePointRehangsAFollowingFrameAtTheCursor)
{
    SetArea(TBPoint(10, 5), 1.0, 0);
    TInfoREG& info = Document().GetInfoRegPtr();
    form.State().CommandSubMode = FrameFollowsMouse;
    info.FrameFollow = 1;
    form.State().CursorPoint = PixelOf(-20, -10);
    info.SetMouseScreen(TBPoint(PixelOf(-20, -10).x(), PixelOf(-20, -10).y()));
    const QImage before = RedrawnPicture();
    WhenShows(origin, [this] { origin.rgOriginItem(TfmPrintOrigin::ItemOfReferencePoint(8))->click(); });
    form.tbMPbtnOrigin->click();
    EXPECT_EQ(Area().GetCode(), 80);
    EXPECT_EQ(form.tbMPbtnOrigin->text(), QtText(u8"右・上"));
    const QImage changed = Front().copy();
    EXPECT_NE(changed, before);
    EXPECT_EQ(changed, RedrawnPicture());
}

TEST_F(PrintFrameTest, TheReferencePointDialogStaysOnTheScreen)
{
    const QRect screen(0, 0, 1000, 800);
    const QSize dialog(200, 100);
    struct {
        const char* what;
        QRect control;
        QPoint place;
    } const cases[] = {
        { "under the control", QRect(100, 50, 30, 20), QPoint(100, 70) },
        { "near the right edge", QRect(900, 50, 30, 20), QPoint(800, 70) },
        { "near the bottom edge", QRect(100, 750, 30, 20), QPoint(100, 700) },
        { "at the top left corner", QRect(0, 0, 30, 20), QPoint(0, 20) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceUnderControl(c.control, dialog, screen), c.place) << c.what;
}

class PrintFrameClickTest : public PrintFrameTest {
protected:
    void SetUp() override
    {
        PrintFrameTest::SetUp();
        form.ModeClicks().ReplaceLinksForTest(
            { [this](TMouseRelease& release) { frame.Click(release); }, [](TMouseRelease&) {} });
        auto line = LineElem(-40, -20, 30, -20);
        Document().GetElemListPtr().Append(line);
        time->Advance(100);
        form.CanvasDraw(Document(), "test");
    }

    int jobs = 0;
    TPrintFrame frame { form, form, form.Pointing(), form.TipBox(), form.SearchBar(), form.PrintModes(),
                        { [this] { ++jobs; }, {}, {} } };
};

TEST_F(PrintFrameClickTest, AStandingFramePrintsOnALeftClickUnlessItTakesTheFocusFromTheSearchWord)
{
    form.cbSearch->setChecked(true);
    form.activateWindow();
    ASSERT_TRUE(WaitForActive(form));
    for (const bool narrowing : { true, false }) {
        form.cbSearchNarrow->setChecked(narrowing);
        QWidget* word = narrowing ? static_cast<QWidget*>(form.ebSearchWord) : form.cbSearchWord;
        word->setFocus();
        ASSERT_TRUE(word->hasFocus()) << narrowing;
        jobs = 0;
        Click(Qt::LeftButton, 0, 0);
        EXPECT_EQ(jobs, 0) << narrowing;
        EXPECT_TRUE(form.ToolbarSubCommand->hasFocus()) << narrowing;
        // The next click, away from the first so that it makes no double
        // click: the drawing took the press after the focus as the start
        // of a drag, which the hand's move on the way makes a click.
        QTest::mousePress(form.windowHandle(), Qt::LeftButton, {}, InWindow(30, 20));
        MoveTo(31, 20);
        QTest::mouseRelease(form.windowHandle(), Qt::LeftButton, {}, InWindow(31, 20));
        EXPECT_EQ(jobs, 1) << narrowing;
        EXPECT_EQ(form.State().CommandSubMode, FrameStandsStill) << narrowing;
    }
}

TEST_F(PrintFrameClickTest, ARightClickMakesTheFrameFollowAndALeftClickSetsItDownAtTheClick)
{
    SetArea(TBPoint(10, 5), 1.0, 0);
    Click(Qt::RightButton, 0, 0);
    EXPECT_EQ(QCursor::pos(), OnScreen(-40, -25));
    EXPECT_EQ(Document().GetInfoRegPtr().FrameFollow, 1);
    MoveTo(20, 10);
    EXPECT_EQ(form.State().CommandSubMode, FrameFollowsMouse);
    MoveTo(25, 12);
    Click(Qt::LeftButton, 25, 12);
    EXPECT_EQ(form.State().CommandSubMode, FrameStandsStill);
    EXPECT_EQ(Document().GetInfoRegPtr().FrameFollow, 0);
    EXPECT_EQ(AreaCentre(), CentreFor(0, TBPoint(25.0, 12.0)));
    EXPECT_TRUE(form.tbMPbtnPrint->isEnabled());
    EXPECT_TRUE(form.tbMPbtnRange->isEnabled());
    EXPECT_EQ(jobs, 0);
    // Where it was drawn following is where it now stands.
    const QImage shown = Front().copy();
    EXPECT_EQ(shown, RedrawnPicture());
}

TEST_F(PrintFrameClickTest, AFollowingFrameIsSetDownByTheClick)
{
    const std::string no_point = sj(u8"　点がありません！　");
    struct {
        const char* what;
        Qt::MouseButton button;
        double x, y;
        bool continuous_print;
        // Where the frame's reference point goes; none: it keeps following.
        std::optional<TBPoint> reference;
        bool print_enabled;
    } const cases[] = {
        { "left", Qt::LeftButton, 25, 12, false, TBPoint(25.0, 12.0), true },
        { "right near a line's end", Qt::RightButton, 33, -17, false, TBPoint(30.0, -20.0), true },
        { "right far from any point", Qt::RightButton, 70, 70, false, std::nullopt, false },
        { "left with continuous print down", Qt::LeftButton, 25, 12, true, TBPoint(25.0, 12.0), false },
    };
    for (const auto& c : cases) {
        SetArea(TBPoint(10, 5), 1.0, 0);
        form.tbtn97ContPrint->SetDown(c.continuous_print);
        FollowTo(c.x, c.y);
        Click(c.button, c.x, c.y);
        EXPECT_EQ(form.tbMPbtnPrint->isEnabled(), c.print_enabled) << c.what;
        if (!c.reference) {
            EXPECT_EQ(form.State().CommandSubMode, FrameFollowsMouse) << c.what;
            EXPECT_EQ(AreaCentre(), TBPoint(10.0, 5.0)) << c.what;
            EXPECT_EQ(Utf8ToSjis(form.Tips->text().toStdString()), no_point) << c.what;
            Click(Qt::LeftButton, c.x, c.y);
            continue;
        }
        EXPECT_EQ(form.State().CommandSubMode, FrameStandsStill) << c.what;
        EXPECT_EQ(AreaCentre(), CentreFor(0, *c.reference)) << c.what;
        EXPECT_TRUE(form.tbMPbtnRange->isEnabled()) << c.what;
        if (c.button == Qt::RightButton) {
            const QPoint end = PixelOf(c.reference->GetX(), c.reference->GetY());
            EXPECT_EQ(QCursor::pos(), OnScreen(c.reference->GetX(), c.reference->GetY())) << c.what;
            EXPECT_EQ(Document().GetInfoRegPtr().GetMouseScreen(), TBPoint(end.x(), end.y())) << c.what;
            EXPECT_EQ(Document().GetElemListPtr().GetMarkerShown(), 1) << c.what;
        }
    }
}

// The clock menu's angle and centre commands hand their answer on to the
// frame.
TEST_F(PrintFrameTest, AMeasuredAngleTurnsTheFrameAndACentreTakesItsReferencePoint)
{
    Document().GetElemListPtr().Append(LineElem(-20, -20, 20, 20));
    TMouseRelease angle;
    form.State().PressPoint = PixelOf(0, 0);
    form.Measuring().RunClockCommand(87, angle);
    EXPECT_EQ(form.hcbPrintAngle->currentText(), QStringLiteral("45-0-0.00"));
    EXPECT_EQ(form.hcbPrintAngle->itemText(0), QStringLiteral("45-0-0.00"));
    EXPECT_NEAR(Document().GetInfoRegPtr().PrintAngle, Pi / 4, 1e-12);

    Document().GetElemListPtr().Clear();
    Document().GetInfoRegPtr().PrintAngle = 0;
    auto circle = boost::make_shared<TKCircle>();
    circle->SetCircle(TBPoint(20, 10), 30, TAngle(), Degrees(360), TAngle(), 1.0, 1);
    Document().GetElemListPtr().Append(circle);
    SetArea(TBPoint(10, 5), 1.0, 0);
    form.State().CommandSubMode = FrameFollowsMouse;
    TMouseRelease centre;
    centre.action = PixelOf(20, 40) + QPoint(40, 0);
    form.State().PressPoint = PixelOf(20, 40);
    form.Measuring().RunClockCommand(63, centre);
    ASSERT_TRUE(centre.mode_click);
    centre.button = TReleasedButton::Right;
    form.ModeClicks().Click(centre);
    EXPECT_EQ(form.State().CommandSubMode, FrameStandsStill);
    EXPECT_EQ(AreaCentre(), TBPoint(20.0 + 50, 10.0 + 30));
}

TEST_F(PrintFrameTest, ColourPrintFollowsItsCheckBox)
{
    for (const int flag : { 1, 0 }) {
        form.cbColorPrint->click();
        EXPECT_EQ(Document().GetHeadPtr().GetColorPrint(), flag);
        EXPECT_EQ(Document().GetInfoRegPtr().ColorPrint, flag);
    }
}
