#include "ui/dialogs/InputBox.h"

#include "controls/FloatEdit.h"
#include "controls/NumberEdit.h"
#include "tests/support/QtWait.h"
#include "tests/support/WidgetShot.h"
#include "tests/ui/dialogs/DialogsTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>

namespace {

class InputBoxTest : public ::testing::Test {
protected:
    // Shows the box with the one editor, as a caller does.
    void Open(QLineEdit* editor)
    {
        box_.ShowEditor(editor);
        ShowActive(box_);
    }
    void Type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    // QTest maps only ASCII to keys: characters beyond it come as the texts
    // of keys without a code, as an input method gives them.
    void TypeCharacters(const QString& text)
    {
        for (const QChar character : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
    }
    void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    TfmInputBox box_;
};

} // namespace

TEST_F(InputBoxTest, Screenshot)
{
    box_.setWindowTitle(QStringLiteral("印刷倍率設定"));
    box_.ShowEditor(box_.feBox());
    EXPECT_EQ(box_.size(), QSize(352, 79));
    CheckScreenshot(box_, "InputBox", { "印刷倍率設定", "ここに，メッセージを表示する．", "単位", "決定",
                                        "取消" });
    EXPECT_TRUE(box_.btnExec()->isDefault());
    EXPECT_FALSE(box_.neBox()->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(box_.feBox()->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(InputBoxTest, ShowingGivesTheFocusToTheShownEditor)
{
    // The box is made once and shown again and again with another editor.
    for (QLineEdit* editor : { box_.eBox(), static_cast<QLineEdit*>(box_.neBox()),
                               static_cast<QLineEdit*>(box_.feBox()), box_.eBox() }) {
        Open(editor);
        EXPECT_EQ(box_.focusWidget(), editor) << editor->objectName().toStdString();
        EXPECT_EQ(editor->selectedText(), editor->text());
        for (QLineEdit* other : { box_.eBox(), static_cast<QLineEdit*>(box_.neBox()),
                                  static_cast<QLineEdit*>(box_.feBox()) })
            EXPECT_EQ(other->isVisible(), other == editor);
        box_.hide();
    }
}

TEST_F(InputBoxTest, EnterLeavesTheEditorThenAccepts)
{
    box_.eBox()->setText(QStringLiteral("old"));
    Open(box_.eBox());
    QWidget* focus_at_click = nullptr;
    QObject::connect(box_.btnExec(), &QPushButton::clicked, &box_,
                     [&] { focus_at_click = QApplication::focusWidget(); });
    Type(QStringLiteral("zu-1"));
    Press(Qt::Key_Return);
    // Deferred: the box is still open while the key is handled.
    EXPECT_TRUE(box_.isVisible());
    RunQueuedCalls();
    EXPECT_FALSE(box_.isVisible());
    EXPECT_EQ(box_.result(), QDialog::Accepted);
    EXPECT_EQ(box_.eBox()->text(), QStringLiteral("zu-1"));
    ASSERT_NE(focus_at_click, nullptr);
    EXPECT_NE(focus_at_click, box_.eBox());
}

TEST_F(InputBoxTest, EnterReadsTheNumberBeforeTheValueIsTaken)
{
    box_.neBox()->SetComma(true);
    box_.neBox()->SetValue(5);
    Open(box_.neBox());
    Type(QStringLiteral("1234567"));
    // Keypad Enter counts as Enter.
    Press(Qt::Key_Enter);
    RunQueuedCalls();
    EXPECT_EQ(box_.result(), QDialog::Accepted);
    EXPECT_EQ(box_.neBox()->Value(), 1234567);
    // Left, so shown formatted again.
    EXPECT_NE(box_.neBox()->text(), QStringLiteral("1234567"));
}

// "取消" clicked, Esc and the window's close cancel whatever the number
// editor holds, without leaving it on the way: nothing is read, nothing
// told, not even of a text that is no number, and the box closes rejected.
TEST_F(InputBoxTest, ACancelTellsNothingWhateverTheEditorHolds)
{
    TRecordedMessages dialogs;
    for (const TCancelWay& way : CancelWays()) {
        for (const QString& typed : { QStringLiteral("abc"), QStringLiteral("7.25") }) {
            SCOPED_TRACE(std::string(way.how) + " over " + typed.toStdString());
            box_.feBox()->SetPlace(3);
            box_.feBox()->SetValue(12.5);
            Open(box_.feBox());
            Type(typed);
            way.cancel(box_, *box_.btnCancel(), *box_.feBox());
            EXPECT_EQ(box_.focusWidget(), box_.feBox());
            RunQueuedCalls();
            EXPECT_FALSE(box_.isVisible());
            EXPECT_EQ(box_.result(), QDialog::Rejected);
            EXPECT_TRUE(dialogs.Texts().isEmpty());
        }
    }
    // Tab still reaches "取消" from the editor: Space on it cancels.
    Open(box_.feBox());
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), box_.btnCancel());
    Press(Qt::Key_Space);
    RunQueuedCalls();
    EXPECT_EQ(box_.result(), QDialog::Rejected);
}

// A number editor's text that is no number is told, kept as typed and
// selected with the focus back in the editor, and neither Enter nor "決定"
// closes the box on it; the old value stays. Mended (in full-width digits,
// as an input method types them), it is taken.
TEST_F(InputBoxTest, TextThatIsNoNumberKeepsTheBoxOpen)
{
    TRecordedMessages dialogs;
    box_.feBox()->SetPlace(3);
    box_.feBox()->SetValue(12.5);
    box_.neBox()->SetValue(5);
    const struct {
        TNumericEdit* editor;
        QString refused;
        QString mended;
        double value;
    } cases[] = {
        { box_.feBox(), QStringLiteral("-"), QStringLiteral("８"), 8 },
        { box_.neBox(), QStringLiteral("ａｂｃ"), QStringLiteral("１２０"), 120 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor->objectName().toStdString());
        const auto value = [this, &c] {
            return c.editor == box_.feBox() ? box_.feBox()->Value() : double(box_.neBox()->Value());
        };
        const double old_value = value();
        const qsizetype told = dialogs.Texts().size();
        Open(c.editor);
        TypeCharacters(c.refused);
        Press(Qt::Key_Return);
        RunQueuedCalls();
        EXPECT_TRUE(box_.isVisible());
        EXPECT_EQ(dialogs.Texts().size(), told + 1);
        EXPECT_EQ(box_.focusWidget(), c.editor);
        EXPECT_EQ(c.editor->text(), c.refused);
        EXPECT_EQ(c.editor->selectedText(), c.refused);
        EXPECT_EQ(value(), old_value);

        // The click leaves the editor first, as a user's does.
        QTest::mouseClick(box_.btnExec(), Qt::LeftButton);
        RunQueuedCalls();
        EXPECT_TRUE(box_.isVisible());
        EXPECT_EQ(dialogs.Texts().size(), told + 2);
        EXPECT_EQ(box_.focusWidget(), c.editor);

        TypeCharacters(c.mended);
        Press(Qt::Key_Return);
        RunQueuedCalls();
        EXPECT_FALSE(box_.isVisible());
        EXPECT_EQ(box_.result(), QDialog::Accepted);
        EXPECT_EQ(value(), c.value);
        EXPECT_EQ(dialogs.Texts().size(), told + 2);
    }
}

TEST_F(InputBoxTest, ButtonsCloseWithTheirResults)
{
    for (const auto& [button, expected] : { std::pair { box_.btnExec(), int(QDialog::Accepted) },
                                            std::pair { box_.btnCancel(), int(QDialog::Rejected) } }) {
        Open(box_.eBox());
        QTest::mouseClick(button, Qt::LeftButton);
        RunQueuedCalls();
        EXPECT_FALSE(box_.isVisible());
        EXPECT_EQ(box_.result(), expected) << button->objectName().toStdString();
    }
}

TEST_F(InputBoxTest, ModalShowingReturnsTheResult)
{
    box_.ShowEditor(box_.neBox());
    box_.neBox()->SetValue(0);
    QTimer::singleShot(0, &box_, [this] {
        box_.activateWindow();
        ASSERT_TRUE(WaitForActive(box_));
        Type(QStringLiteral("42"));
        Press(Qt::Key_Return);
        // Closes the box should Enter not have: a failure, not a hang.
        QMetaObject::invokeMethod(
            &box_, [this] { if (box_.isVisible()) box_.done(-1); }, Qt::QueuedConnection);
    });
    EXPECT_EQ(box_.exec(), QDialog::Accepted);
    EXPECT_EQ(box_.neBox()->Value(), 42);
}
