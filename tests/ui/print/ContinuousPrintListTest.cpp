// The continuous-print window's list: adding files (copies of files already
// listed, missing files), duplicating, deleting, selecting, checking, the
// buttons for the selection, and the focused entry's drawing on the view.

#include "ui/print/ContinuousPrintList.h"

#include "controls/ResizableToolWindow97.h"
#include "controls/ToolbarButton97.h"
#include "core/DebugLog.h"
#include "platform/ImageCanvas.h"
#include "print/ContPrt.h"
#include "tests/support/FileKinds.h"
#include "tests/support/InFolder.h"
#include "tests/support/LocalMoment.h"
#include "tests/support/ScopedConfigFolder.h"
#include "tests/support/WidgetShot.h"
#include "tests/ui/window/MainFormTestSupport.h"
#include "ui/window/PaintBox.h"

#include <QHeaderView>
#include <QToolButton>
#include <QTreeWidget>

#include <sstream>

namespace {

// The list's columns from left to right, used as indexes into each row's texts; column 0 also
// carries the row's check box.
enum { NumberColumn, MergeColumn, FileNameColumn, DateColumn, MemoColumn };

// A drawing with a memo of its own: a cross in pen `pen` of the given
// half length.
std::filesystem::path WriteListedDrawing(const TempDir& folder, const std::string& name, const std::string& memo,
                                         int pen = 2, double half_length = 100)
{
    // The cross drawing is loaded and saved again so that the memo the list shows is stored in the
    // file itself; a failed load or save fails the test here rather than later in the list.
    const std::filesystem::path path = WriteCrossDrawing(folder, name, pen, half_length);
    TZhdData drawing;
    EXPECT_EQ(drawing.LoadFromFile(SjisPath(path)).status, TLoadStatus::Loaded);
    drawing.GetHeadPtr().SetMemo(Utf8ToSjis(memo));
    EXPECT_EQ(drawing.SaveToFile(SjisPath(path)), TSaveStatus::Saved);
    return path;
}

// The document drawn as the view draws it, into a picture of the paint
// box's size; the document itself is left as it was.
QImage PictureOf(const TZhdData& document, QSize size)
{
    // The document is copied before drawing so that RefreshLayerStates and the draw leave the
    // entry's own data as it was.
    TZhdData copy;
    CopyShownDrawing(copy, document);
    TImageCanvas canvas(size.width(), size.height());
    copy.RefreshLayerStates();
    copy.GetElemListPtr().Draw(canvas, copy);
    // A deep copy, so the picture stays valid after the canvas that drew it is gone at return.
    return canvas.Image().copy();
}

// Each test starts with the main window shown and settled, a redraw clock the test advances by
// hand, and four drawings a.zhd to d.zhd whose memos are "memo a" to "memo d".
class ContinuousPrintListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        SettleView(form);
        // Made after the window is settled; the tests call Advance(100) on it to let a gated
        // redraw run when they need the picture.
        time = std::make_unique<TRedrawTime>(form, 1000);
        a = WriteListedDrawing(folder, "a.zhd", "memo a");
        b = WriteListedDrawing(folder, "b.zhd", "memo b");
        c = WriteListedDrawing(folder, "c.zhd", "memo c");
        d = WriteListedDrawing(folder, "d.zhd", "memo d");
    }

    QTreeWidget& List() { return *form.ListView1; }
    const TContPrt& Entry(int index) { return form.ContinuousPrintList().Entry(index); }
    int Count() { return form.ContinuousPrintList().Count(); }

    // The names are queued as the scripted file dialog's next answer before the click; a click
    // with nothing queued acts as a cancelled dialog.
    void Add(const std::vector<std::filesystem::path>& files)
    {
        QStringList names;
        for (const std::filesystem::path& file : files)
            names << PathText(file);
        dialogs.script->file_lists.push_back(names);
        form.btnContPrtAdd->click();
    }
    QStringList Column(int column)
    {
        QStringList texts;
        for (int i = 0; i < List().topLevelItemCount(); ++i)
            texts << List().topLevelItem(i)->text(column);
        return texts;
    }
    std::vector<int> SelectedRows()
    {
        std::vector<int> rows;
        for (int i = 0; i < List().topLevelItemCount(); ++i) {
            if (List().topLevelItem(i)->isSelected())
                rows.push_back(i);
        }
        return rows;
    }
    // Only these rows selected, the first of them focused, as a click and
    // control-clicks leave them.
    void Select(const std::vector<int>& rows)
    {
        // Clearing first makes the given rows the only selected ones; NoUpdate moves the focus to
        // the first of them without changing the selection. An empty list leaves the focus where
        // it was.
        List().clearSelection();
        for (const int row : rows)
            List().topLevelItem(row)->setSelected(true);
        if (!rows.empty())
            List().selectionModel()->setCurrentIndex(List().model()->index(rows.front(), 0),
                                                     QItemSelectionModel::NoUpdate);
    }
    // Read from the entries, not from the rows, so the tests can check that the entries follow the
    // check boxes.
    std::vector<int> EntryChecks()
    {
        std::vector<int> checks;
        for (int i = 0; i < Count(); ++i)
            checks.push_back(Entry(i).GetChecked());
        return checks;
    }
    QStringList FileNames()
    {
        QStringList names;
        for (int i = 0; i < Count(); ++i)
            names << SjisText(Entry(i).GetFileName());
        return names;
    }
    // A copy, so later drawing on the paint box does not change a picture already taken.
    QImage Front() { return form.PaintBox1->Front().copy(); }

    // Members are built in this order, so the configuration folder and the scripted dialogs exist
    // before the window and outlive it.
    ScopedConfigFolder config;
    TScriptedDialogsInstalled dialogs;
    TempDir folder;
    TForm1 form;
    std::unique_ptr<TRedrawTime> time;
    std::filesystem::path a, b, c, d;
};

TEST_F(ContinuousPrintListTest, AddingToAnEmptyListSelectsTheFirstRowAndLaterAddsLeaveTheSelection)
{
    // Opening a.zhd first is what makes its folder the one the add dialog proposes.
    form.FileOpen(a);
    Add({ a, b });
    EXPECT_EQ(dialogs.script->list_titles, QStringList { QtText(u8"ファイル連続印刷の追加") });
    EXPECT_EQ(dialogs.script->proposals.back(), PathText(folder.Path()));
    EXPECT_EQ(dialogs.script->filters.back(), QStringLiteral("zhd (*.zhd)"));
    EXPECT_EQ(Column(NumberColumn), (QStringList { "1", "2" }));
    EXPECT_EQ(Column(MergeColumn), (QStringList { "0", "0" }));
    EXPECT_EQ(Column(FileNameColumn), (QStringList { PathText(a), PathText(b) }));
    EXPECT_EQ(Column(MemoColumn), (QStringList { "memo a", "memo b" }));
    EXPECT_EQ(FileNames(), Column(FileNameColumn));
    EXPECT_EQ(SelectedRows(), std::vector<int> { 0 });
    EXPECT_EQ(List().currentItem(), List().topLevelItem(0));
    EXPECT_EQ(List().topLevelItem(0)->checkState(0), Qt::Unchecked);

    Select({ 1 });
    Add({ c });
    EXPECT_EQ(Column(NumberColumn), (QStringList { "1", "2", "3" }));
    EXPECT_EQ(SelectedRows(), std::vector<int> { 1 });
    EXPECT_EQ(List().currentItem(), List().topLevelItem(1));

    // A cancelled dialog changes nothing.
    form.btnContPrtAdd->click();
    // Three dialogs were asked for: the two adds and the cancelled one.
    EXPECT_EQ(dialogs.script->list_titles.size(), 3);
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(List().topLevelItemCount(), 3);
    EXPECT_EQ(SelectedRows(), std::vector<int> { 1 });
}

// The date column reads the file's time at the moment of adding, while a file already listed takes
// the listed entry's drawing and memo.
TEST_F(ContinuousPrintListTest, AFileAlreadyListedIsCopiedButShowsTheFilesDateNow)
{
    ASSERT_TRUE(SetModificationTime(a, LocalMoment(2020, 1, 2, 3, 4, 5)));
    Add({ a });
    EXPECT_EQ(Column(DateColumn), QStringList { "2020/01/02 03:04:05" });

    // The file changes on disk; the list keeps what it read.
    WriteListedDrawing(folder, "a.zhd", "changed", 3, 50);
    ASSERT_TRUE(SetModificationTime(a, LocalMoment(2022, 11, 12, 13, 14, 15)));
    Add({ a });
    EXPECT_EQ(Column(MemoColumn), (QStringList { "memo a", "memo a" }));
    // Row 1 shows the 2022 time although its memo and drawing are the first read's, not the
    // rewritten file's pen 3 cross of half length 50.
    EXPECT_EQ(Column(DateColumn), (QStringList { "2020/01/02 03:04:05", "2022/11/12 13:14:15" }));
    const QSize size = form.PaintBox1->size();
    // Equal pictures show the second entry holds the first entry's drawing, not the file as
    // changed on disk.
    EXPECT_EQ(PictureOf(Entry(1).GetDataPtr(), size), PictureOf(Entry(0).GetDataPtr(), size));
}

TEST_F(ContinuousPrintListTest, AMissingFileGivesAnEmptyRowAndEntry)
{
    // The missing file comes first, so its empty row still takes the number 1 and the next file is
    // numbered 2.
    Add({ folder.File("missing.zhd"), a });
    ASSERT_EQ(Count(), 2);
    ASSERT_EQ(List().topLevelItemCount(), 2);
    EXPECT_EQ(Column(NumberColumn), (QStringList { "1", "2" }));
    EXPECT_EQ(Column(FileNameColumn), (QStringList { "", PathText(a) }));
    EXPECT_EQ(Column(DateColumn)[0], "");
    // The memo shown for a missing file is that of a new, empty document.
    EXPECT_EQ(Column(MemoColumn)[0], SjisText(TZhdData().GetHeadPtr().GetMemo()));
    EXPECT_EQ(Entry(0).GetFileName(), "");
    EXPECT_EQ(Entry(0).GetDataPtr().GetElemListPtr().Size(), 0);
}

// An entry keeps its file by its name from the root, the links in it left as
// they are: its date is asked of that file after the current folder has
// moved with a drawing opened, and a file added again by another name for
// it is found listed. A name that leads to anything but a regular file
// gives an empty entry, as a missing file does, without waiting on it.
TEST_F(ContinuousPrintListTest, EntriesKeepTheirFilesFromTheRootAndOtherKindsOfFileGiveEmptyEntries)
{
    // The canonical form is taken because the temporary folder's own path may pass through links;
    // the entries must hold this name from the root.
    const std::filesystem::path here = std::filesystem::canonical(folder.Path());
    // link.zhd is a link to b.zhd, added below by a relative name; the entry keeps link.zhd, not
    // b.zhd.
    ASSERT_TRUE(MakeLink(folder.File("link.zhd"), "b.zhd"));
    {
        // TInFolder makes `here` the current folder only until the end of this block, so "a.zhd"
        // and "./link.zhd" are read from it.
        const TInFolder in_folder(here);
        Add({ "a.zhd", "./link.zhd" });
        std::filesystem::create_directory("sub");
        WriteCrossDrawing(folder, "sub/x.zhd");
        ASSERT_EQ(form.FileOpen("sub/x.zhd"), 1);
    }
    EXPECT_EQ(FileNames(), (QStringList { PathText(here / "a.zhd"), PathText(here / "link.zhd") }));
    EXPECT_EQ(Column(MemoColumn), (QStringList { "memo a", "memo b" }));
    // The date is still found after the current folder has moved, because the entry holds the name
    // from the root.
    EXPECT_NE(Entry(0).GetFileDateText(), "");
    Add({ here / "a.zhd" });
    // Added by its full name, a.zhd is found listed and copied; its date is read from the same
    // file, so it matches row 0's.
    EXPECT_EQ(Column(DateColumn)[2], Column(DateColumn)[0]);

    std::vector<std::filesystem::path> others;
    for (const char* name : { "fifo.zhd", "socket.zhd", "device.zhd", "loop.zhd", "dangling.zhd", "folder.zhd" })
        others.push_back(folder.File(name));
    // Fifo, socket, device, link loop, dangling link and folder: six names that do not lead to a
    // regular file.
    MakeFifo(others[0]);
    MakeSocket(others[1]);
    MakeNullDevice(others[2]);
    MakeLinkLoop(others[3]);
    MakeLink(others[4], "missing.zhd");
    std::filesystem::create_directory(others[5]);
    Add(others);
    ASSERT_EQ(Count(), 9);
    // Rows 0 to 2 are the three files added earlier; rows 3 to 8 are the six other kinds, each an
    // empty entry.
    for (int i = 3; i < 9; ++i) {
        EXPECT_EQ(Entry(i).GetFileName(), "") << i;
        EXPECT_EQ(Entry(i).GetDataPtr().GetElemListPtr().Size(), 0) << i;
    }
    // No message box was shown for any of them.
    EXPECT_TRUE(dialogs.script->messages.isEmpty());
}

// The copy goes in at row 1, unchecked, and the checked original moves down to row 2, which is
// then the only selected row.
TEST_F(ContinuousPrintListTest, DuplicatingInsertsAnUncheckedCopyAboveTheFirstSelectedRow)
{
    Add({ a, b, c });
    List().topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(EntryChecks(), (std::vector<int> { 0, 1, 0 }));
    Select({ 1 });
    form.btnContPrtAdd2->click();
    EXPECT_EQ(Column(NumberColumn), (QStringList { "1", "2", "3", "4" }));
    EXPECT_EQ(Column(FileNameColumn), (QStringList { PathText(a), PathText(b), PathText(b), PathText(c) }));
    EXPECT_EQ(Column(MemoColumn)[1], "memo b");
    EXPECT_EQ(FileNames(), Column(FileNameColumn));
    EXPECT_EQ(List().topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(List().topLevelItem(2)->checkState(0), Qt::Checked);
    EXPECT_EQ(EntryChecks(), (std::vector<int> { 0, 0, 1, 0 }));
    EXPECT_EQ(SelectedRows(), std::vector<int> { 2 });
}

TEST_F(ContinuousPrintListTest, DeletingRenumbersAndSelectsTheFocusedRowThatStays)
{
    Add({ a, b, c, d });
    Select({ 0, 2 });
    // Rows 0 and 2 are selected while the focus is on row 3, which is not among them.
    List().selectionModel()->setCurrentIndex(List().model()->index(3, 0), QItemSelectionModel::NoUpdate);
    form.btnContPrtDel->click();
    EXPECT_EQ(Column(NumberColumn), (QStringList { "1", "2" }));
    EXPECT_EQ(Column(FileNameColumn), (QStringList { PathText(b), PathText(d) }));
    EXPECT_EQ(FileNames(), Column(FileNameColumn));
    // d was row 3; after rows 0 and 2 are deleted it is row 1 and becomes the selected row.
    EXPECT_EQ(SelectedRows(), std::vector<int> { 1 });

    // The focused row itself goes: no row has the focus, none is selected.
    Select({ 1 });
    form.btnContPrtDel->click();
    EXPECT_EQ(Column(FileNameColumn), QStringList { PathText(b) });
    EXPECT_EQ(FileNames(), Column(FileNameColumn));
    EXPECT_TRUE(SelectedRows().empty());
    EXPECT_EQ(List().currentItem(), nullptr);
}

// The list's tool tip counts selected rows over all rows, as in "1 / 3" after adding three.
TEST_F(ContinuousPrintListTest, SelectAllTurnsIntoSelectNoneAndTheListCountsTheSelection)
{
    Add({ a, b, c });
    const auto expect_state = [&](const char8_t* caption, const char8_t* tip, const char* count) {
        EXPECT_EQ(form.btnContPrtAll->text(), QtText(caption));
        EXPECT_EQ(form.btnContPrtAll->toolTip(), QtText(tip));
        EXPECT_EQ(List().toolTip(), QString::fromLatin1(count));
    };
    expect_state(u8"全選択", u8"全てのファイルを選択します．", "1 / 3");

    // Advancing before and after the click lets any redraw held back by the gate run while the log
    // is redirected, so every redraw the click causes is counted.
    time->Advance(100);
    std::ostringstream log;
    RedirectDebugLog(&log);
    form.btnContPrtAll->click();
    time->Advance(100);
    RedirectDebugLog(nullptr);
    EXPECT_EQ(SelectedRows(), (std::vector<int> { 0, 1, 2 }));
    expect_state(u8"選択解除", u8"ファイルの選択を解除します．", "3 / 3");
    // The handler's own changes redraw once.
    std::istringstream lines(log.str());
    int redraws = 0;
    for (std::string line; std::getline(lines, line);)
        redraws += line == "CanvasDraw()";
    EXPECT_EQ(redraws, 1);

    // The second click leaves only row 0 selected, as after the first add, and the button shows
    // "全選択" again.
    form.btnContPrtAll->click();
    EXPECT_EQ(SelectedRows(), std::vector<int> { 0 });
    expect_state(u8"全選択", u8"全てのファイルを選択します．", "1 / 3");
}

// Only the selected rows are inverted: row 0 goes from checked to unchecked, row 1 the other way,
// and row 2 stays unchecked.
TEST_F(ContinuousPrintListTest, InvertingChecksTheSelectedRowsAndTheEntriesFollow)
{
    Add({ a, b, c });
    List().topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(EntryChecks(), (std::vector<int> { 1, 0, 0 }));
    Select({ 0, 1 });
    form.btnContPrtCheck->click();
    EXPECT_EQ(List().topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(List().topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(EntryChecks(), (std::vector<int> { 0, 1, 0 }));
}

TEST_F(ContinuousPrintListTest, TheButtonsFollowTheSelection)
{
    const std::vector<std::pair<QToolButton*, const char*>> buttons = {
        { form.btnContPrtExec, "Exec" },   { form.btnContPrtAdd, "Add" },       { form.btnContPrtAdd2, "Add2" },
        { form.btnContPrtDel, "Del" },     { form.btnContPrtAll, "All" },       { form.btnContPrtCheck, "Check" },
        { form.btnContPrtMerge, "Merge" }, { form.btnContPrtMergeClear, "MergeClear" },
        { form.btnContPrtUp, "Up" },       { form.btnContPrtDown, "Down" },     { form.btnContPrtCopy, "Copy" },
        { form.btnContPrtPaste, "Paste" }, { form.btnContPrtPaste2, "Paste2" }, { form.btnContPrtSave, "Save" },
        { form.btnContPrtLoad, "Load" },   { form.btnContPrtConfig, "Config" },
    };
    // The names of the enabled buttons in the table's order, joined by single spaces.
    const auto enabled = [&] {
        std::string names;
        for (const auto& [button, name] : buttons) {
            if (button->isEnabled())
                names += std::string(names.empty() ? "" : " ") + name;
        }
        return names;
    };
    // Enabled whatever the list holds or selects, including an empty list.
    const std::string always = "Add Load Config";
    EXPECT_EQ(enabled(), "Add Load Config");

    Add({ a, b, c });
    struct Case {
        std::vector<int> selected;
        std::string enabled;
    };
    // With three rows, Up needs the first row unselected and Down the last, checked on the first
    // and last selected rows; Add2 needs exactly one selected row; with nothing selected only Add,
    // All, Load and Config stay.
    const Case cases[] = {
        { { 0 }, "Exec Add Add2 Del All Check Merge MergeClear Down Copy Paste Paste2 Save Load Config" },
        { { 2 }, "Exec Add Add2 Del All Check Merge MergeClear Up Copy Paste Paste2 Save Load Config" },
        { { 1 }, "Exec Add Add2 Del All Check Merge MergeClear Up Down Copy Paste Paste2 Save Load Config" },
        { { 0, 1 }, "Exec Add Del All Check Merge MergeClear Down Copy Paste Paste2 Save Load Config" },
        { { 0, 2 }, "Exec Add Del All Check Merge MergeClear Copy Paste Paste2 Save Load Config" },
        // Nothing selected: "全選択" keeps its state.
        { {}, "Add All Load Config" },
    };
    for (const Case& test : cases) {
        Select(test.selected);
        // The selection's size labels a failing case.
        EXPECT_EQ(enabled(), test.enabled) << test.selected.size();
    }

    // Deleting every row returns the buttons to the empty list's state.
    Select({ 0, 1, 2 });
    form.btnContPrtDel->click();
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(enabled(), always);
}

TEST_F(ContinuousPrintListTest, TheFocusedRowShowsItsDrawingUntilTheNextOrdinaryRedraw)
{
    const std::filesystem::path shown = WriteCrossDrawing(folder, "shown.zhd");
    form.FileOpen(shown);
    time->Advance(100);
    const QImage displayed = Front();
    const QSize size = form.PaintBox1->size();
    const std::filesystem::path other = WriteListedDrawing(folder, "other.zhd", "other", 3, 40);

    Add({ a, other });
    const QImage entry_a = PictureOf(Entry(0).GetDataPtr(), size);
    // After adding, the view shows the first row's drawing, not the opened document.
    EXPECT_EQ(Front(), entry_a);
    EXPECT_NE(entry_a, displayed);

    // A click right after that redraw is put off by the gate, and then
    // draws the entry focused by then.
    Select({ 1 });
    // This click comes right after the add's redraw, so the gate holds it back until the clock is
    // advanced; by then row 1 is the focused row.
    form.ListView1Click();
    time->Advance(100);
    const QImage entry_other = PictureOf(Entry(1).GetDataPtr(), size);
    EXPECT_NE(entry_other, entry_a);
    EXPECT_EQ(Front(), entry_other);

    // An ordinary redraw brings back the opened document's picture.
    form.Redraw("test");
    EXPECT_EQ(Front(), displayed);
}

TEST_F(ContinuousPrintListTest, ClosingTheWindowEmptiesTheList)
{
    Add({ a, b });
    // Closing the window removes both the entries and the rows.
    form.close();
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(List().topLevelItemCount(), 0);
}

TEST_F(ContinuousPrintListTest, Screenshot)
{
    form.resize(1180, 720);
    form.tbtn97ContPrint->Click();
    ASSERT_TRUE(form.ToolWindowContinuousPrint->isVisible());
    Add({ a, b });
    SettleView(form);
    // The date column holds a whole date in the substituted font, at least
    // its given width; the others keep theirs.
    const int widths[] = { 40, 40, 350, 125, 300 };
    for (int column = 0; column < 5; ++column) {
        // Column 3 is the date column, whose width may grow beyond the given 125 to fit a whole
        // date.
        if (column == 3)
            EXPECT_GE(List().header()->sectionSize(column), widths[column]);
        else
            EXPECT_EQ(List().header()->sectionSize(column), widths[column]) << column;
    }
    const QString date = List().topLevelItem(0)->text(3);
    // At least the date's width plus 6 pixels, so the text is not cut.
    EXPECT_GE(List().header()->sectionSize(3), List().fontMetrics().horizontalAdvance(date) + 6) << date.toStdString();
    for (QToolButton* button : form.tbContPrt->findChildren<QToolButton*>()) {
        if (button->isVisible()) {
            // Each visible toolbar button is wide enough for its whole caption.
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text())) << button->objectName().toStdString();
        }
    }
    EXPECT_EQ(List().font().pixelSize(), 12);
    EXPECT_TRUE(List().topLevelItem(0)->flags().testFlag(Qt::ItemIsUserCheckable));
    // The screenshot is checked together with the captions the window must show.
    CheckScreenshot(*form.ToolWindowContinuousPrint, "ContinuousPrintWindow",
                    { QtText(u8"ファイル連続印刷"), QtText(u8"連続印刷実行"), QtText(u8"追加"), QtText(u8"行二重化"),
                      QtText(u8"削除"), QtText(u8"全選択"), QtText(u8"チェック"), QtText(u8"リスト読込"),
                      QtText(u8"設定") });
}

} // namespace
