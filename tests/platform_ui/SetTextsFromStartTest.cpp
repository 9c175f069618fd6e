// A value the program sets into a line edit shows from its start: an edit
// that its window's keys do not go to shows its text from the start. The
// edit the keys go to keeps its cursor where Qt, the user or the program
// puts it. The widget tests' main puts the rule in place as the program's
// main does.

#include "tests/support/QtWait.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const QString long_value = QStringLiteral("-4553.707000000000000000000000000000000000000001");

// A window with the edit under test, another edit and an editable combo
// box, shown and active with the keys in one of them.
class SetTextsFromStartTest : public ::testing::Test {
protected:
    SetTextsFromStartTest()
    {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* control :
             { static_cast<QWidget*>(edit), static_cast<QWidget*>(other), static_cast<QWidget*>(combo) })
            layout->addWidget(control);
        edit->setFixedWidth(60);
        combo->setEditable(true);
        combo->setFixedWidth(60);
    }

    void ShowWithKeysIn(QWidget* control)
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(WaitForActive(window));
        control->setFocus();
        ASSERT_TRUE(WaitFor([control] { return control->hasFocus(); }));
    }

    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    QLineEdit* other = new QLineEdit(&window);
    QComboBox* combo = new QComboBox(&window);
};

TEST_F(SetTextsFromStartTest, ATextSetBeforeTheEditFirstShowsShowsFromItsStart)
{
    edit->setText(long_value);
    ShowWithKeysIn(other);
    EXPECT_EQ(edit->cursorPosition(), 0);
}

TEST_F(SetTextsFromStartTest, ATextSetIntoAShownEditWithoutTheKeysShowsFromItsStart)
{
    ShowWithKeysIn(other);
    edit->setText(long_value);
    EXPECT_EQ(edit->cursorPosition(), 0);
    // An editable combo box's edit, by its edit text and by its item.
    combo->setEditText(long_value);
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 0);
    combo->addItems({ QStringLiteral("1"), long_value });
    combo->setCurrentIndex(1);
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 0);
    // The same text again, which Qt tells as no change.
    combo->setEditText(long_value);
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 0);
}

// The user typed a long value and went on to the next control: the value
// shows from its start, in a line edit and in a combo box's.
TEST_F(SetTextsFromStartTest, AnEditTheKeysLeaveShowsFromItsStart)
{
    for (QWidget* control : { static_cast<QWidget*>(edit), static_cast<QWidget*>(combo) }) {
        ShowWithKeysIn(control);
        QLineEdit* typed = control == combo ? combo->lineEdit() : edit;
        QTest::keyClicks(typed, long_value);
        ASSERT_EQ(typed->cursorPosition(), long_value.size());
        QTest::keyClick(typed, Qt::Key_Tab);
        ASSERT_FALSE(typed->hasFocus());
        EXPECT_EQ(typed->cursorPosition(), 0) << control->metaObject()->className();
    }
}

TEST_F(SetTextsFromStartTest, ATextSetIntoAHiddenWindowShowsFromItsStartEvenWhereTheKeysWere)
{
    ShowWithKeysIn(edit);
    window.hide();
    ASSERT_EQ(window.focusWidget(), edit);
    edit->setText(long_value);
    EXPECT_EQ(edit->cursorPosition(), 0);
}

// The edit that takes its window's keys keeps Qt's cursor after the text:
// the user types on there. So it does while another window holds the
// activation (a box of candidates under it), and the caret the user left
// in it stays.
TEST_F(SetTextsFromStartTest, TheEditWithItsWindowsKeysKeepsQtsCursor)
{
    ShowWithKeysIn(edit);
    edit->setText(long_value);
    EXPECT_EQ(edit->cursorPosition(), long_value.size());
    edit->setCursorPosition(3);
    QWidget box;
    box.show();
    box.activateWindow();
    ASSERT_TRUE(WaitForActive(box));
    EXPECT_EQ(edit->cursorPosition(), 3);
    edit->setText(QStringLiteral("-1") + long_value);
    EXPECT_EQ(edit->cursorPosition(), long_value.size() + 2);
}

// A handler of the change, told of it before the rule, gives the edit the
// keys back and puts the caret at the end while another window holds the
// activation, as the candidate box does with a picked word.
TEST_F(SetTextsFromStartTest, ACaretThatAHandlerOfTheSetPlacesStays)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this] {
        edit->setFocus();
        edit->end(false);
    });
    ShowWithKeysIn(other);
    QWidget box;
    box.show();
    box.activateWindow();
    ASSERT_TRUE(WaitForActive(box));
    edit->setText(long_value);
    EXPECT_EQ(edit->cursorPosition(), long_value.size());
}

// A control that reformats what the user types sets its text under the
// fingers: the cursor stays at the end of the typing.
TEST_F(SetTextsFromStartTest, TypingKeepsQtsCursorThroughAReformat)
{
    ShowWithKeysIn(edit);
    QObject::connect(edit, &QLineEdit::textEdited, edit,
                     [this](const QString& text) { edit->setText(text.toUpper()); });
    QTest::keyClicks(edit, QStringLiteral("-abc"));
    EXPECT_EQ(edit->text(), QStringLiteral("-ABC"));
    EXPECT_EQ(edit->cursorPosition(), 4);
}

} // namespace
