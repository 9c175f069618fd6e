/*
 * Checks the candidate box that drops down from a line edit: its look and captions, count
 * formatting, clipboard text, sorting by either column, where it is placed beside the edit, and
 * keys and focus between the edit and the list. The fixture owns a window holding the edit, the
 * candidate vector, the selected index and a record of picked words, and gives pointers to them
 * and a pick callback to the box, which rebuilds its rows from the vector on Refill. Tests that
 * need focus show and activate the window first; EnterList then shows the box without activating
 * it and activates it, as a Down or Up key in the edit does.
 */
#include "ui/search/CandidateBox.h"

#include "platform/ShiftJis.h"
#include "tests/support/QtWait.h"
#include "tests/support/WidgetShot.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Raises the count by AddRef until it reaches count; a count at or below the starting one leaves
// the candidate as constructed.
TCountString Candidate(const char* utf8, int count)
{
    TCountString candidate(Utf8ToSjis(utf8));
    while (candidate.GetCount() < count)
        candidate.AddRef();
    return candidate;
}

class CandidateBoxTest : public ::testing::Test {
protected:
    CandidateBoxTest()
    {
        window_.resize(400, 120);
        window_.move(100, 100);
        edit_->setGeometry(10, 10, 220, 22);
        // SortColumn is static, so a sort by count in one test would carry into the next without
        // this reset.
        TfmCandidateBox::SortColumn = 0;
    }

    void ShowWindow()
    {
        window_.show();
        window_.activateWindow();
        // An ASSERT in a helper ends only the helper; the test continues after it.
        ASSERT_TRUE(WaitForActive(window_));
    }
    // Down or Up in the edit: the box active, its list focused.
    void EnterList(int index)
    {
        ShowWindow();
        // The box shows without activating (see the Screenshot test), so the edit's window stays
        // active.
        box_.ShowAndRefill();
        // The edit's window active again before the next key, as between
        // two key presses.
        QCoreApplication::processEvents();
        // ActivateList reads this index to choose the row to select.
        selected_index_ = index;
        box_.ActivateList();
        ASSERT_TRUE(WaitForActive(box_));
        QCoreApplication::processEvents();
    }
    // The activations the window system queued delivered.
    void ExpectEditWindowActive()
    {
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &window_);
    }
    QTreeView& List() { return *box_.ListView1(); }
    QString Cell(int row, int column) { return List().model()->index(row, column).data().toString(); }
    QStringList Texts()
    {
        QStringList texts;
        for (int row = 0; row < List().model()->rowCount(); ++row)
            texts << Cell(row, 0);
        return texts;
    }
    int CurrentRow() { return List().currentIndex().row(); }
    // Makes the row current and selects it whole, clearing any other selection.
    void SelectRow(int row)
    {
        List().selectionModel()->setCurrentIndex(List().model()->index(row, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Keys go to the list, where the box's key handling sees them.
    void Press(Qt::Key key) { QTest::keyClick(&List(), key); }

    // Counts 7, 1 and 12 give the order 道路, 図面A, ずめん when sorted by count.
    std::vector<TCountString> candidates_ { Candidate("図面A", 7), Candidate("道路", 1), Candidate("ずめん", 12) };
    int selected_index_ = 0;
    // Each word the box hands to the callback, in Shift-JIS as stored in the candidates.
    std::vector<std::string> picked_;
    QWidget window_;
    // Owned by window_ as its child.
    QLineEdit* edit_ = new QLineEdit(&window_);
    // Declared after window_, so it is destroyed first and leaves window_'s children; otherwise
    // window_ would delete a member object.
    TfmCandidateBox box_ { { &candidates_, &selected_index_, edit_,
                             [this](const std::string& word) { picked_.push_back(word); } },
                           &window_ };
};

} // namespace

TEST_F(CandidateBoxTest, Screenshot)
{
    box_.ShowAndRefill();
    EXPECT_EQ(box_.size(), QSize(312, 153));
    EXPECT_TRUE(box_.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(box_.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(box_.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(box_.font().pixelSize(), 13);
    CheckScreenshot(box_, "CandidateBox");
    EXPECT_EQ(List().geometry(), box_.rect());
    EXPECT_FALSE(List().isHeaderHidden());
    const QAbstractItemModel& model = *List().model();
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("候補文字列"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("文字列数"));
    // 222 + 68 = 290 px of columns within the 312 px wide box.
    EXPECT_EQ(List().header()->sectionSize(0), 222);
    EXPECT_EQ(List().header()->sectionSize(1), 68);
    EXPECT_EQ(Texts(), QStringList({ "図面A", "道路", "ずめん" }));

    const auto* n1 = box_.findChild<QAction*>(QStringLiteral("N1"));
    const auto* n2 = box_.findChild<QAction*>(QStringLiteral("N2"));
    ASSERT_NE(n1, nullptr);
    ASSERT_NE(n2, nullptr);
    EXPECT_EQ(n1->text(), QStringLiteral("全てをクリップボードへコピー"));
    EXPECT_EQ(n1->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(n2->text(), QStringLiteral("選択アイテムをクリップボードへコピー"));
    EXPECT_EQ(n2->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
}

TEST_F(CandidateBoxTest, CountsAreRightAlignedInSixCharacters)
{
    // Widths 1, 5 and 7 digits: the first two are padded with spaces to six characters, the
    // seven-digit count is shown whole.
    candidates_ = { Candidate("一", 7), Candidate("二", 12345), Candidate("三", 1234567) };
    box_.Refill();
    EXPECT_EQ(Cell(0, 1), QStringLiteral("     7"));
    EXPECT_EQ(Cell(1, 1), QStringLiteral(" 12345"));
    EXPECT_EQ(Cell(2, 1), QStringLiteral("1234567"));
}

TEST_F(CandidateBoxTest, ClipboardTexts)
{
    box_.Refill();
    // Mode 1 copies every row as text, tab, count and a line feed; mode 2 copies only the selected
    // row and is empty while none is selected.
    EXPECT_EQ(box_.ClipboardText(1), QStringLiteral("図面A\t7\n道路\t1\nずめん\t12\n"));
    EXPECT_EQ(box_.ClipboardText(2), QString());
    SelectRow(2);
    EXPECT_EQ(box_.ClipboardText(2), QStringLiteral("ずめん\t12\n"));
    box_.N1Click(1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("図面A\t7\n道路\t1\nずめん\t12\n"));

    candidates_.clear();
    box_.Refill();
    EXPECT_EQ(box_.ClipboardText(1), QString());
    EXPECT_EQ(box_.ClipboardText(2), QString());
    // With no candidates the copy still runs and the clipboard text ends up empty.
    box_.N1Click(1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
}

TEST_F(CandidateBoxTest, CopyingTheSelectionAfterASortCopiesTheSelectedRow)
{
    candidates_ = { Candidate("b", 1), Candidate("A", 2), Candidate("a", 3) };
    box_.Refill();
    box_.ListView1ColumnClick(0);
    // After sorting by text, view row 0 is "A", candidate index 1, so its count 2 is copied.
    SelectRow(0);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("A"));
    EXPECT_EQ(box_.ClipboardText(2), QStringLiteral("A\t2\n"));
    box_.N1Click(2);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("A\t2\n"));
    // Copying all keeps the vector's order.
    EXPECT_EQ(box_.ClipboardText(1), QStringLiteral("b\t1\nA\t2\na\t3\n"));
}

TEST(CandidateBoxPlacement, UnderTheEditOrAboveAndRightAlignedNearTheEdges)
{
    // Placing puts the box 4 px below the edit (50 + 22 + 4 = 76) unless its bottom passes the
    // screen's, then 4 px above (500 - 153 - 4 = 343). If its right passes the screen's, it is
    // aligned with the edit's right: 1700 + 312 > 1920 gives 1920 - 312; on the left screen, -300
    // + 312 > 0 gives -80 - 312.
    const QSize box(312, 153);
    struct Case {
        const char* name;
        QRect screen;
        QRect edit;
        QPoint expected;
    };
    const Case cases[] = {
        { "below", { 0, 0, 1920, 1080 }, { 100, 50, 220, 22 }, { 100, 76 } },
        // The box ends exactly at the screen's bottom: it stays below.
        { "bottom just fits", { 0, 0, 1920, 679 }, { 100, 500, 220, 22 }, { 100, 526 } },
        { "above near the bottom", { 0, 0, 1920, 678 }, { 100, 500, 220, 22 }, { 100, 500 - 153 - 4 } },
        { "right edges aligned", { 0, 0, 1920, 1080 }, { 1700, 50, 220, 22 }, { 1920 - 312, 76 } },
        { "right edge just fits", { 0, 0, 1920, 1080 }, { 1608, 50, 220, 22 }, { 1608, 76 } },
        { "screen right of the first", { 1920, 0, 1280, 1024 }, { 1950, 900, 220, 22 }, { 1950, 900 - 157 } },
        { "screen below the first", { 0, 1080, 1920, 1080 }, { 30, 1200, 220, 22 }, { 30, 1226 } },
        { "screen left of the first", { -1280, 0, 1280, 1024 }, { -300, 100, 220, 22 }, { -80 - 312, 126 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfmCandidateBox::PlaceFor(c.edit, box, c.screen), c.expected) << c.name;
}

TEST_F(CandidateBoxTest, ShowingPlacesTheBoxAndLeavesTheFocusInTheEdit)
{
    ShowWindow();
    edit_->setText(QStringLiteral("図面"));
    edit_->selectAll();
    box_.ShowAndRefill();
    EXPECT_TRUE(box_.isVisible());
    ExpectEditWindowActive();
    const QRect edit(edit_->mapToGlobal(QPoint(0, 0)), edit_->size());
    // Placed from the edit's global rectangle within the screen's available area, not its full
    // geometry.
    EXPECT_EQ(box_.pos(), TfmCandidateBox::PlaceFor(edit, box_.size(), edit_->screen()->availableGeometry()));
    EXPECT_EQ(QApplication::focusWidget(), edit_);
    // Showing clears the edit's selection and puts the cursor after the last character.
    EXPECT_FALSE(edit_->hasSelectedText());
    EXPECT_EQ(edit_->cursorPosition(), edit_->text().size());
    EXPECT_EQ(List().model()->rowCount(), 3);
    EXPECT_FALSE(List().selectionModel()->hasSelection());
}

TEST_F(CandidateBoxTest, SortingByTextIgnoresCaseUntilTheNextRefill)
{
    candidates_ = { Candidate("b", 1), Candidate("A", 1), Candidate("C", 1), Candidate("図", 1), Candidate("a", 1),
                    Candidate("_", 1), Candidate("aB", 1) };
    box_.Refill();
    // A click on the header, as the user sorts.
    QHeaderView& header = *List().header();
    box_.show();
    ASSERT_TRUE(WaitForExposed(box_));
    // Clicks 10 px inside column 0's header section, which sorts by text through the header.
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, QPoint(header.sectionPosition(0) + 10, 5));
    EXPECT_EQ(TfmCandidateBox::SortColumn, 0);
    // Equal texts keep the vector's order, a prefix comes first; "_" sorts
    // after the letters, the Shift-JIS text after every ASCII one.
    EXPECT_EQ(Texts(), QStringList({ "A", "a", "aB", "b", "C", "_", "図" }));
    box_.Refill();
    // Refill rebuilds the rows in vector order, dropping the sort.
    EXPECT_EQ(Texts(), QStringList({ "b", "A", "C", "図", "a", "_", "aB" }));
}

TEST_F(CandidateBoxTest, SortingByCountKeepsTheVectorOrderOfEqualCounts)
{
    candidates_ = { Candidate("甲", 3), Candidate("乙", 1), Candidate("丙", 3), Candidate("丁", 2), Candidate("戊", 1) };
    box_.Refill();
    box_.ListView1ColumnClick(1);
    EXPECT_EQ(TfmCandidateBox::SortColumn, 1);
    // Ascending by count, and equal counts keep vector order: 乙 and 戊 (1), 丁 (2), 甲 and 丙 (3).
    EXPECT_EQ(Texts(), QStringList({ "乙", "戊", "丁", "甲", "丙" }));
}

TEST_F(CandidateBoxTest, TheSelectedRowFollowsItsCandidateWhenSorted)
{
    candidates_ = { Candidate("b", 1), Candidate("a", 5) };
    box_.Refill();
    // Row 1 is "a"; sorting by text moves it to row 0 and the current row goes with it.
    SelectRow(1);
    box_.ListView1ColumnClick(0);
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_EQ(Cell(CurrentRow(), 0), QStringLiteral("a"));
}

TEST_F(CandidateBoxTest, ActivatingSelectsTheRowAtTheSelectedIndex)
{
    EnterList(2);
    EXPECT_TRUE(box_.ListHasFocus());
    EXPECT_EQ(CurrentRow(), 2);
    EXPECT_TRUE(List().selectionModel()->isRowSelected(2, {}));
    // A row the user chose stays when the list is entered again.
    SelectRow(1);
    // The index is ignored while the list already has a row the user chose.
    selected_index_ = 0;
    box_.ActivateList();
    EXPECT_EQ(CurrentRow(), 1);
}

TEST_F(CandidateBoxTest, EscClosesTheBoxAndGivesTheFocusBack)
{
    EnterList(1);
    Press(Qt::Key_Escape);
    EXPECT_FALSE(box_.isVisible());
    ExpectEditWindowActive();
    EXPECT_EQ(QApplication::focusWidget(), edit_);
    EXPECT_TRUE(picked_.empty());
}

TEST_F(CandidateBoxTest, EnterPicksTheSelectedRow)
{
    EnterList(0);
    box_.ListView1ColumnClick(1);
    // Sorted by count: 道路 (1), 図面A (7), ずめん (12); the selection
    // went with 図面A to the second row.
    Press(Qt::Key_Up);
    // Up moved the selection from 図面A to 道路, which Return hands to the callback.
    Press(Qt::Key_Return);
    EXPECT_EQ(picked_, std::vector<std::string>({ Utf8ToSjis("道路") }));
    EXPECT_FALSE(box_.isVisible());
}

TEST_F(CandidateBoxTest, EnterWithoutASelectedRowDoesNothing)
{
    EnterList(0);
    List().clearSelection();
    // Key_Enter is the keypad key; with no row selected it neither picks nor closes, and a double
    // click does the same.
    Press(Qt::Key_Enter);
    EXPECT_TRUE(picked_.empty());
    EXPECT_TRUE(box_.isVisible());
    box_.ListView1DblClick();
    EXPECT_TRUE(picked_.empty());
}

TEST_F(CandidateBoxTest, UpOnTheFirstRowGoesBackToTheEdit)
{
    edit_->setText(QStringLiteral("ず"));
    EnterList(1);
    // The first Up moves from row 1 to row 0 and keeps the box open; the second, on row 0, closes
    // it.
    Press(Qt::Key_Up);
    EXPECT_TRUE(box_.isVisible());
    EXPECT_EQ(CurrentRow(), 0);
    Press(Qt::Key_Up);
    EXPECT_FALSE(box_.isVisible());
    ExpectEditWindowActive();
    EXPECT_EQ(QApplication::focusWidget(), edit_);
    // The cursor is after "ず", the edit's single character.
    EXPECT_EQ(edit_->cursorPosition(), 1);
    EXPECT_FALSE(edit_->hasSelectedText());
}

TEST_F(CandidateBoxTest, DownOnTheLastRowSelectsTheFirstAndLeavesTheKeyToTheList)
{
    EnterList(2);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // On the last row the handler wraps the selection to row 0 and returns false, so the key is
    // not consumed.
    EXPECT_FALSE(box_.FormKeyDown(&down));
    EXPECT_EQ(CurrentRow(), 0);
    EXPECT_TRUE(List().selectionModel()->isRowSelected(0, {}));

    // The whole key: the list's own Down then moves on from the first row.
    SelectRow(2);
    // Through the list, the wrap and the list's own Down both act: the selection goes from row 2
    // to 0 to 1.
    Press(Qt::Key_Down);
    EXPECT_EQ(CurrentRow(), 1);
    EXPECT_TRUE(box_.isVisible());
}

TEST_F(CandidateBoxTest, TheRowUnderTheMouseIsTheListsTip)
{
    box_.ShowAndRefill();
    ASSERT_TRUE(WaitForExposed(box_));
    // The point is in the count column, yet the tip is row 2's text, not its count.
    const QRect row = List().visualRect(List().model()->index(2, 1));
    QTest::mouseMove(List().viewport(), row.center());
    EXPECT_EQ(List().toolTip(), QStringLiteral("ずめん"));
}

TEST_F(CandidateBoxTest, ContainsTheBoxItsListAndItsMenu)
{
    EXPECT_TRUE(box_.Contains(&box_));
    EXPECT_TRUE(box_.Contains(List().viewport()));
    EXPECT_TRUE(box_.Contains(box_.findChild<QMenu*>(QStringLiteral("PopupMenu1"))));
    EXPECT_FALSE(box_.Contains(edit_));
    EXPECT_FALSE(box_.Contains(&window_));
    // Null, the edit and the owning window are all outside the box.
    EXPECT_FALSE(box_.Contains(nullptr));
}
