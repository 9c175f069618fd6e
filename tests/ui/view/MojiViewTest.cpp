// The text display dialog: what it shows of TInfoREG and the menu marks and
// reads back, the clamps and units of its two edits, its enabling rules, the
// swatches, and Enter and Esc.

#include "ui/view/MojiView.h"

#include "render/InfoReg.h"
#include "tests/support/WidgetShot.h"
#include "tests/ui/dialogs/DialogsTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Answers the colour dialog with a fixed colour and counts the askings.
class TColourAnswer : public TDialogService {
public:
    TColourAnswer(QColor answer, int* asked)
        : answer_(answer)
        , asked_(asked)
    {
    }
    bool ChooseColor(QWidget*, QColor& color) override
    {
        ++*asked_;
        color = answer_;
        return true;
    }

private:
    QColor answer_;
    int* asked_;
};

class MojiViewTest : public ::testing::Test {
protected:
    void TearDown() override { SetDialogService(nullptr); }

    template <typename Control>
    Control* Find(const char* name)
    {
        return FindControl<Control>(form_, name);
    }
    QCheckBox* Box(const char* name) { return Find<QCheckBox>(name); }
    QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
    QComboBox* List(const char* name) { return Find<QComboBox>(name); }

    void Fill(const TInfoREG& info, const TTextDisplayMarks& marks = {}) { form_.Fill(info, marks); }

    // Types the text into the edit and leaves it for the next control.
    void TypeAndLeave(const char* name, const QString& text)
    {
        QLineEdit* edit = Edit(name);
        // Focus goes to the edit first so that moving it away afterwards is a real leave; setting
        // the text alone would not run the edit's leave handling.
        edit->setFocus(Qt::TabFocusReason);
        edit->setText(text);
        // Moving the focus to the frame check box is what makes the edit run its leave check. This
        // is why the tests that type show the dialog active first.
        Box("cbMojiWaku")->setFocus(Qt::TabFocusReason);
        // If the focus did not move, the leave check never ran and every later expectation would
        // test nothing. The ASSERT only returns from this helper, but it still fails the test.
        ASSERT_NE(QApplication::focusWidget(), edit);
    }

    // Picks the list's item as a user does: the click handler runs.
    void Choose(const char* name, int index)
    {
        QComboBox* list = List(name);
        // setCurrentIndex on its own does not emit activated, because Qt sends that signal only
        // for user choices. The handler connected to activated is therefore reached through the
        // explicit emit.
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    // gtest builds a new fixture for each test, so every test starts with a fresh dialog.
    TfmMojiView form_;
};

TEST_F(MojiViewTest, FillAndReadGiveTheSameValues)
{
    TInfoREG info;
    info.EdgeMojiRange = 2.5;
    info.EdgeMojiFixSize = 0.25;
    info.EdgeMojiRateSize = 4;
    info.EdgeMojiFixRate = 1;
    info.EdgeMojiColorKind = 2;
    info.EdgeMojiColorKind2 = 1;
    info.EdgeMojiColor = 0x123456;
    info.EdgeMojiColor2 = 0x00ff80;
    info.EdgeMojiNonView = 1;
    info.EdgeMojiEasy = 1;
    const TTextDisplayMarks marks { true, false, true, false, true };
    Fill(info, marks);
    // EdgeMojiFixRate 1 selects the percent unit, so the outline edit shows RateSize 4 rather than
    // FixSize 0.25.
    EXPECT_EQ(Edit("edEdgeMojiRange")->text(), "4");
    EXPECT_EQ(Edit("edEdgeMojiRange2")->text(), "2.5");
    // The stored colour holds red in its low byte. 0x123456 is therefore shown as red 0x56, green
    // 0x34, blue 0x12.
    EXPECT_EQ(Find<QLabel>("stColor")->palette().color(QPalette::Window), QColor(0x56, 0x34, 0x12));

    TInfoREG read;
    TTextDisplayMarks read_marks;
    form_.Read(read, read_marks);
    // All five marks make the round trip, compared as one value.
    EXPECT_EQ(read_marks, marks);
    EXPECT_EQ(read.EdgeMojiRange, 2.5);
    EXPECT_EQ(read.EdgeMojiFixSize, 0.25);
    EXPECT_EQ(read.EdgeMojiRateSize, 4);
    EXPECT_EQ(read.EdgeMojiFixRate, 1);
    EXPECT_EQ(read.EdgeMojiColorKind, 2);
    EXPECT_EQ(read.EdgeMojiColorKind2, 1);
    EXPECT_EQ(read.EdgeMojiColor, 0x123456);
    EXPECT_EQ(read.EdgeMojiColor2, 0x00ff80);
    EXPECT_EQ(read.EdgeMojiNonView, 1);
    EXPECT_EQ(read.EdgeMojiEasy, 1);
}

TEST_F(MojiViewTest, OutOfRangeIndexesAndColoursComeBackUnchanged)
{
    TInfoREG info;
    info.EdgeMojiFixRate = 5;
    info.EdgeMojiColorKind = 7;
    info.EdgeMojiColor = 0x7f000000;
    Fill(info);
    // Unit 5 is past the unit list's items, so the list holds no current item (-1). Read hands
    // that index back as it stands.
    EXPECT_EQ(List("cmbTani")->currentIndex(), -1);
    // With no unit the outline width edit stores nothing.
    Edit("edEdgeMojiRange")->setText("9");
    // The leave handler is called directly here. With no unit selected it writes neither FixSize
    // nor RateSize, as the last two checks show.
    form_.edEdgeMojiRangeExit();
    TInfoREG read;
    TTextDisplayMarks marks;
    form_.Read(read, marks);
    EXPECT_EQ(read.EdgeMojiFixRate, -1);
    EXPECT_EQ(read.EdgeMojiColorKind, -1);
    // A colour with its top byte set is read back bit for bit, with no masking to 24 bits.
    EXPECT_EQ(read.EdgeMojiColor, 0x7f000000);
    EXPECT_EQ(read.EdgeMojiFixSize, info.EdgeMojiFixSize);
    EXPECT_EQ(read.EdgeMojiRateSize, info.EdgeMojiRateSize);
}

TEST_F(MojiViewTest, LeavingTheEditsClampsTheirNumbers)
{
    ShowActive(form_);
    struct Case {
        const char* edit;
        int unit;
        const char* typed;
        const char* shown;
        double fix_size;
        double rate_size;
    };
    // The dialog starts each case at 0.1 mm and 3 %.
    const Case cases[] = {
        { "edEdgeMojiRange", 0, "-2", "0", 0, 3 },
        { "edEdgeMojiRange", 0, "0.35", "0.35", 0.35, 3 },
        { "edEdgeMojiRange", 1, "150", "100", 0.1, 100 },
        { "edEdgeMojiRange", 1, "-1", "0", 0.1, 0 },
        { "edEdgeMojiRange", 0, "", "0", 0, 3 },
        { "edEdgeMojiRange", 0, "０．３５", "0.35", 0.35, 3 },
        { "edEdgeMojiRange", 1, "１５０", "100", 0.1, 100 },
        { "edEdgeMojiRange", 1, "ー１", "0", 0.1, 0 },
        { "edEdgeMojiRange2", 0, "-5", "-1", 0.1, 3 },
        { "edEdgeMojiRange2", 0, "12", "10", 0.1, 3 },
        { "edEdgeMojiRange2", 0, "2.5", "2.5", 0.1, 3 },
        { "edEdgeMojiRange2", 0, "－０。５", "-0.5", 0.1, 3 },
        { "edEdgeMojiRange2", 0, "　", "0", 0.1, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.typed);
        TInfoREG info;
        info.EdgeMojiFixRate = c.unit;
        // Only the edit whose box mark is set is enabled. The third mark is the outline and the
        // fourth is the range box.
        const bool margin = std::string(c.edit) == "edEdgeMojiRange2";
        Fill(info, { false, false, !margin, margin, false });
        TypeAndLeave(c.edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(Edit(c.edit)->text(), QString::fromLatin1(c.shown));
        // The unit decides which width an outline value lands in. Margin rows leave both widths at
        // their starting values.
        EXPECT_EQ(form_.FixSize, c.fix_size);
        EXPECT_EQ(form_.RateSize, c.rate_size);
        TInfoREG read;
        TTextDisplayMarks marks;
        form_.Read(read, marks);
        if (margin) {
            // The margin is stored as the number shown, so parsing the shown text must give back
            // the value Read returns.
            EXPECT_EQ(read.EdgeMojiRange, std::stod(c.shown));
        }
    }
}

// A text that is no finite number ("0,5", a European decimal comma, is not
// 0.5 here) is refused as the edit is left: told once the focus has
// settled, nothing stored, the text kept as typed and selected with the
// focus back in the edit; "決定" and Enter do not close the dialog then,
// and the text mended is taken.
TEST_F(MojiViewTest, ATextThatIsNoNumberIsRefusedAndKept)
{
    // The count taken before each case makes the +1 and +2 checks count only the messages this
    // case tells.
    const TRecordedMessages messages;
    ShowActive(form_);
    for (const char* name : { "edEdgeMojiRange", "edEdgeMojiRange2" }) {
        // "1e999" overflows to infinity and "-" alone has no digits. Both are refused like nan and
        // inf.
        for (const char* typed : { "0,5", "０，５", "abc", "1.2.3", "nan", "inf", "1e999", "-" }) {
            const QString text = QString::fromUtf8(typed);
            SCOPED_TRACE(std::string(name) + " " + typed);
            TInfoREG info;
            info.EdgeMojiRange = 2.5;
            const bool margin = std::string(name) == "edEdgeMojiRange2";
            Fill(info, { false, false, !margin, margin, false });
            QLineEdit* edit = Edit(name);
            const qsizetype told = messages.Texts().size();
            TypeAndLeave(name, text);
            // Right after leaving, the typed text is still there; the message has not been told
            // yet.
            EXPECT_EQ(edit->text(), text);
            // The refusal is told only once the queued calls run, that is, after the focus has
            // settled.
            RunQueuedCalls();
            ASSERT_EQ(messages.Texts().size(), told + 1);
            EXPECT_EQ(messages.Texts().back(), "'" + text + "' は浮動小数点数ではありません");
            // The focus comes back later rather than at once, so the test polls for it instead of
            // checking immediately.
            EXPECT_TRUE(WaitFor([edit] { return edit->hasFocus(); }));
            EXPECT_EQ(edit->selectedText(), text);
            // Both widths keep their starting values of 0.1 mm and 3 %, so nothing was stored.
            EXPECT_EQ(form_.FixSize, 0.1);
            EXPECT_EQ(form_.RateSize, 3);

            // The click on "決定" leaves the edit first, as a user's does.
            QTest::mouseClick(Find<QPushButton>("btnExec"), Qt::LeftButton);
            RunQueuedCalls();
            EXPECT_TRUE(form_.isVisible());
            // The click leaves the edit, which refuses the text a second time. That makes two
            // messages for the case, and the dialog stays open.
            EXPECT_EQ(messages.Texts().size(), told + 2);
            QTest::keyClick(edit, Qt::Key_Return);
            RunQueuedCalls();
            EXPECT_TRUE(form_.isVisible());
            EXPECT_EQ(edit->text(), text);
            EXPECT_TRUE(WaitFor([edit] { return edit->hasFocus(); }));

            // The full-width "０．５" is the mended text. Enter takes it, shows it as "0.5" and
            // closes the dialog accepted.
            edit->setText(QString::fromUtf8("０．５"));
            QTest::keyClick(edit, Qt::Key_Return);
            RunQueuedCalls();
            EXPECT_FALSE(form_.isVisible());
            EXPECT_EQ(form_.result(), QDialog::Accepted);
            EXPECT_EQ(edit->text(), "0.5");
            TInfoREG read;
            TTextDisplayMarks marks;
            form_.Read(read, marks);
            // A margin lands in EdgeMojiRange; an outline width lands in FixSize, the mm width.
            EXPECT_EQ(margin ? read.EdgeMojiRange : read.EdgeMojiFixSize, 0.5);
            // Enter closed the dialog, so it is shown again for the next case.
            ShowActive(form_);
        }
    }
}

// "取消" clicked, Esc and the dialog's close cancel without leaving the
// edit on the way: a text in it that is no number is neither read nor
// told.
TEST_F(MojiViewTest, ACancelTellsNothingOfATextThatIsNoNumber)
{
    const TRecordedMessages messages;
    QLineEdit* edit = Edit("edEdgeMojiRange");
    for (const TCancelWay& way : CancelWays()) {
        SCOPED_TRACE(way.how);
        Fill(TInfoREG(), { false, false, true, false, false });
        ShowActive(form_);
        edit->setFocus(Qt::TabFocusReason);
        edit->setText(QStringLiteral("abc"));
        // Each cancel way receives the dialog, the cancel button and the edit that holds the bad
        // text.
        way.cancel(form_, *Find<QPushButton>("btmCancel"), *edit);
        RunQueuedCalls();
        EXPECT_FALSE(form_.isVisible());
        EXPECT_EQ(form_.result(), QDialog::Rejected);
        // No message at all, so the edit's text was never checked on the way out.
        EXPECT_TRUE(messages.Texts().isEmpty());
    }
}

// A text refused in the range box's margin, which the box's check then
// disables, holds nothing up: "決定" closes and the margin read is the one
// in force.
TEST_F(MojiViewTest, ARefusedTextInADisabledEditLeavesTheValueInForce)
{
    const TRecordedMessages messages;
    ShowActive(form_);
    TInfoREG info;
    info.EdgeMojiRange = 2.5;
    Fill(info, { false, false, false, true, false });
    TypeAndLeave("edEdgeMojiRange2", QStringLiteral("abc"));
    // Unchecking the range box disables the margin edit, which still holds "abc".
    Box("cbEdgeMoji2")->setChecked(false);
    RunQueuedCalls();
    EXPECT_EQ(messages.Texts().size(), 1);
    EXPECT_FALSE(Edit("edEdgeMojiRange2")->isEnabled());
    // The disabled edit's text does not stop "決定", and Read returns the 2.5 from Fill.
    QTest::mouseClick(Find<QPushButton>("btnExec"), Qt::LeftButton);
    RunQueuedCalls();
    EXPECT_FALSE(form_.isVisible());
    EXPECT_EQ(form_.result(), QDialog::Accepted);
    TInfoREG read;
    TTextDisplayMarks marks;
    form_.Read(read, marks);
    EXPECT_EQ(read.EdgeMojiRange, 2.5);
}

TEST_F(MojiViewTest, EachUnitKeepsItsOwnWidth)
{
    ShowActive(form_);
    TInfoREG info;
    info.EdgeMojiFixSize = 0.2;
    info.EdgeMojiRateSize = 5;
    Fill(info, { false, false, true, false, false });
    TypeAndLeave("edEdgeMojiRange", "0.4");
    // Switching to percent shows RateSize 5 from Fill. The label and the tooltip change with the
    // unit.
    Choose("cmbTani", 1);
    EXPECT_EQ(Edit("edEdgeMojiRange")->text(), "5");
    EXPECT_EQ(Find<QLabel>("Label2")->text(), QString::fromUtf8(u8"輪郭の寸法( 0～100％)"));
    EXPECT_EQ(Edit("edEdgeMojiRange")->toolTip(), QString::fromUtf8(u8"文字高の割合(3％位が丁度良いと思う．)"));
    TypeAndLeave("edEdgeMojiRange", "7");
    Choose("cmbTani", 0);
    // Back in mm, the 0.4 typed before the switch is still there. The two widths are kept apart.
    EXPECT_EQ(Edit("edEdgeMojiRange")->text(), "0.4");
    EXPECT_EQ(Find<QLabel>("Label2")->text(), QString::fromUtf8(u8"輪郭の寸法( 0mm以上)"));
    EXPECT_EQ(List("cmbTani")->toolTip(), QString::fromUtf8(u8"図寸mm(0.1mm位が丁度良いと思う．)"));
    TInfoREG read;
    TTextDisplayMarks marks;
    form_.Read(read, marks);
    // Read reports the unit last chosen, and each width as last typed under its own unit.
    EXPECT_EQ(read.EdgeMojiFixRate, 0);
    EXPECT_EQ(read.EdgeMojiFixSize, 0.4);
    EXPECT_EQ(read.EdgeMojiRateSize, 7);
}

// Which controls the rules enable and show, written from the rules: the
// oracle the dialog is checked against.
std::map<std::string, std::pair<bool, bool>> EnablingOracle(bool outline, int colour, bool box, int colour2)
{
    // Example: with the outline on and colour kind 2, the stColor swatch and Label5 are shown.
    // Swatches and their labels are never disabled, only hidden or shown.
    const bool chosen = outline && colour == 2;
    const bool chosen2 = box && colour2 == 1;
    // name: enabled, visible
    return {
        { "Label2", { outline, true } },
        { "Label3", { outline, true } },
        { "edEdgeMojiRange", { outline, true } },
        { "cmbTani", { outline, true } },
        { "cmbColor", { outline, true } },
        { "cbEdgeMojiMode", { outline, true } },
        { "cbMojiNonView", { outline && colour != 0, true } },
        { "stColor", { true, chosen } },
        { "Label5", { true, chosen } },
        { "Label1", { box, true } },
        { "Label4", { box, true } },
        { "edEdgeMojiRange2", { box, true } },
        { "cmbColor2", { box, true } },
        { "stColor2", { true, chosen2 } },
        { "Label6", { true, chosen2 } },
    };
}

TEST_F(MojiViewTest, EnablingFollowsTheRules)
{
    ShowActive(form_);
    for (const bool outline : { false, true }) {
        for (const int colour : { 0, 1, 2 }) {
            for (const int colour2 : { 0, 1 }) {
                // box is !outline, so exactly one of the two marks is set in each of the twelve
                // combinations.
                const bool box = !outline;
                TInfoREG info;
                info.EdgeMojiColorKind = colour;
                info.EdgeMojiColorKind2 = colour2;
                info.EdgeMojiNonView = 1;
                Fill(info, { false, false, outline, box, false });
                // FormShow is called after Fill so that the rules are applied to the filled
                // values.
                form_.FormShow();
                for (const auto& [name, state] : EnablingOracle(outline, colour, box, colour2)) {
                    auto* control = Find<QWidget>(name.c_str());
                    EXPECT_EQ(control->isEnabled(), state.first)
                        << name << " outline " << outline << " colour " << colour << " colour2 " << colour2;
                    // isVisibleTo(&form_) reflects the control's own hidden state up to the
                    // dialog, whatever the dialog's own state.
                    EXPECT_EQ(control->isVisibleTo(&form_), state.second)
                        << name << " outline " << outline << " colour " << colour << " colour2 " << colour2;
                }
                // A disabled box is still read back.
                TInfoREG read;
                TTextDisplayMarks marks;
                form_.Read(read, marks);
                // EdgeMojiNonView 1 comes back even in the combinations where its check box is
                // disabled.
                EXPECT_EQ(read.EdgeMojiNonView, 1);
            }
        }
    }
}

TEST_F(MojiViewTest, ChoicesRecomputeTheEnabling)
{
    ShowActive(form_);
    TInfoREG info;
    Fill(info, { false, false, true, false, false });
    form_.FormShow();
    // The default TInfoREG leaves cbMojiNonView disabled, and choosing colour kind 2 enables it.
    EXPECT_FALSE(Box("cbMojiNonView")->isEnabled());
    Choose("cmbColor", 2);
    EXPECT_TRUE(Box("cbMojiNonView")->isEnabled());
    EXPECT_TRUE(Find<QLabel>("stColor")->isVisible());
    // The range box excludes the outline.
    QTest::mouseClick(Box("cbEdgeMoji2"), Qt::LeftButton);
    // The two boxes exclude each other both ways: checking one unchecks the other, and its
    // controls follow.
    EXPECT_FALSE(Box("cbEdgeMoji")->isChecked());
    EXPECT_FALSE(Edit("edEdgeMojiRange")->isEnabled());
    EXPECT_FALSE(Find<QLabel>("stColor")->isVisible());
    EXPECT_TRUE(Edit("edEdgeMojiRange2")->isEnabled());
    Choose("cmbColor2", 1);
    EXPECT_TRUE(Find<QLabel>("stColor2")->isVisible());
    QTest::mouseClick(Box("cbEdgeMoji"), Qt::LeftButton);
    EXPECT_FALSE(Box("cbEdgeMoji2")->isChecked());
    EXPECT_FALSE(Find<QLabel>("stColor2")->isVisible());
}

TEST_F(MojiViewTest, SwatchTakesTheChosenColour)
{
    int asked = 0;
    SetDialogService(std::make_unique<TColourAnswer>(QColor(0x10, 0x20, 0x30), &asked));
    ShowActive(form_);
    TInfoREG info;
    info.EdgeMojiColorKind2 = 1;
    Fill(info, { false, false, false, true, false });
    form_.FormShow();
    // One click on the swatch asks the colour service once. The answer, red 0x10, green 0x20, blue
    // 0x30, is stored with red in the low byte, giving 0x302010.
    QTest::mouseClick(Find<QLabel>("stColor2"), Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    TInfoREG read;
    TTextDisplayMarks marks;
    form_.Read(read, marks);
    EXPECT_EQ(read.EdgeMojiColor2, 0x302010);
    // The other swatch's colour keeps the 0 it had from the default TInfoREG.
    EXPECT_EQ(read.EdgeMojiColor, 0);
}

TEST_F(MojiViewTest, EnterChecksTheEditAndClosesWithOk)
{
    TInfoREG info;
    Fill(info, { false, false, false, true, false });
    // exec runs a modal loop, so the key presses are queued with a zero-delay timer and run inside
    // that loop.
    QTimer::singleShot(0, [this] {
        Edit("edEdgeMojiRange2")->setFocus(Qt::TabFocusReason);
        Edit("edEdgeMojiRange2")->setText("12");
        QTest::keyClick(Edit("edEdgeMojiRange2"), Qt::Key_Return);
    });
    EXPECT_EQ(form_.exec(), QDialog::Accepted);
    // Enter in the edit ran its check before closing, so "12" was clamped to 10.
    EXPECT_EQ(Edit("edEdgeMojiRange2")->text(), "10");

    // Enter on a check box closes too, without changing it.
    QTimer::singleShot(0, [this] {
        Box("cbFinalMoji")->setFocus(Qt::TabFocusReason);
        // Key_Enter on the check box closes the dialog accepted without toggling the box.
        QTest::keyClick(Box("cbFinalMoji"), Qt::Key_Enter);
    });
    EXPECT_EQ(form_.exec(), QDialog::Accepted);
    EXPECT_FALSE(Box("cbFinalMoji")->isChecked());

    QTimer::singleShot(0, [this] { QTest::keyClick(&form_, Qt::Key_Escape); });
    EXPECT_EQ(form_.exec(), QDialog::Rejected);
    QTimer::singleShot(0, [this] { QTest::mouseClick(Find<QPushButton>("btmCancel"), Qt::LeftButton); });
    EXPECT_EQ(form_.exec(), QDialog::Rejected);
}

TEST_F(MojiViewTest, Screenshot)
{
    TInfoREG info;
    info.EdgeMojiColorKind = 2;
    // Colour kind 2 with the outline mark set makes the stColor swatch part of the shot.
    Fill(info, { true, false, true, false, true });
    form_.FormShow();
    CheckScreenshot(form_, "MojiView",
                    { "文字表示詳細設定", "文字枠の表示", "埋込文字の表示", "文字の輪郭を", "で描画",
                      "輪郭の寸法( 0mm以上)", "任意色", "文字列範囲を", "範囲増寸法(-1～10mm)",
                      "文字(寸法図形，ブロック図形)を最後に描画", "文字を表示しない", "輪郭簡易表示・印刷", "決定",
                      "取消" });
}

} // namespace
