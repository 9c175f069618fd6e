#include "ui/print/ContinuousPrintList.h"

#include "controls/ResizableToolWindow97.h"
#include "document/ZhdData.h"
#include "platform/PathFromRoot.h"
#include "platform/ShiftJis.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/FormSupport.h"
#include "platform/ui/QtText.h"
#include "print/ContPrt.h"
#include "ui/window/DrawingOpener.h"
#include "ui/window/PaintBox.h"
#include "ui/window/ViewRedraw.h"

#include <QMainWindow>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

enum TColumn { NumberColumn, MergeColumn, FileNameColumn, DateColumn, MemoColumn };

// The buttons that act on a selection: disabled whenever nothing is
// selected.
std::vector<QToolButton*> SelectionButtons(const TContinuousPrintListControls& c)
{
    return { c.btnContPrtExec, c.btnContPrtAdd2,       c.btnContPrtDel,  c.btnContPrtCheck,
             c.btnContPrtMerge, c.btnContPrtMergeClear, c.btnContPrtUp,   c.btnContPrtDown,
             c.btnContPrtCopy, c.btnContPrtPaste,      c.btnContPrtPaste2, c.btnContPrtSave };
}

std::vector<int> SelectedRows(QTreeWidget& list)
{
    std::vector<int> rows;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        if (list.topLevelItem(i)->isSelected())
            rows.push_back(i);
    }
    return rows;
}

} // namespace

TContinuousPrintList::TContinuousPrintList(TMainWindowHost& host, const TContinuousPrintListControls& controls,
                                           TViewRedraw& view, const TDrawingOpener& opener)
    : TMainFeature(host)
    , controls_(controls)
    , view_(view)
    , opener_(opener)
{
}

TContinuousPrintList::~TContinuousPrintList() = default;

void TContinuousPrintList::ShowWindow(bool visible)
{
    controls_.ToolWindowContinuousPrint->setVisible(visible);
}

QTreeWidget& TContinuousPrintList::List()
{
    return *controls_.ListView1;
}

bool TContinuousPrintList::HasListFocus() const
{
    return HasFocusWithin(controls_.ListView1);
}

void TContinuousPrintList::AddClick()
{
    std::filesystem::path folder;
    if (!opener_.CurrentDrawingPath().empty())
        folder = PathFromUtf8(opener_.CurrentDrawingPath()).parent_path();
    const QStringList chosen = DialogService().OpenFileNames(
        &host_.Window(), QtText(u8"ファイル連続印刷の追加"), PathText(folder), QStringLiteral("zhd (*.zhd)"));
    if (!chosen.isEmpty()) {
        const TBusyCursor busy;
        QTreeWidget& list = List();
        const bool was_empty = list.topLevelItemCount() == 0;
        {
            const QSignalBlocker quiet(&list);
            for (const QString& name : chosen)
                Append(EntryFor(PathFromText(name)));
            if (was_empty && list.topLevelItemCount() > 0)
                list.setCurrentItem(list.topLevelItem(0));
        }
        ListChanged();
    }
    FocusList();
}

std::unique_ptr<TContPrt> TContinuousPrintList::EntryFor(const std::filesystem::path& chosen) const
{
    // The entry keeps the file by its name from the root: the folder changes
    // with every drawing opened, and its date is asked of the file later.
    const std::filesystem::path file = AbsolutePath(chosen);
    std::string sjis_path = SjisPath(file);
    // A name that Shift-JIS cannot hold would name another file or none:
    // such a file is taken as missing.
    if (NativePath(sjis_path) != file)
        sjis_path.clear();
    const auto listed = std::find_if(entries_.begin(), entries_.end(), [&](const std::unique_ptr<TContPrt>& entry) {
        return !sjis_path.empty() && entry->GetFileName() == sjis_path;
    });
    if (listed != entries_.end())
        return std::make_unique<TContPrt>(**listed);
    auto entry = std::make_unique<TContPrt>();
    entry->LoadFile(sjis_path);
    return entry;
}

void TContinuousPrintList::Append(std::unique_ptr<TContPrt> entry)
{
    QTreeWidgetItem* row = NewRow(*entry, Count() + 1);
    entries_.push_back(std::move(entry));
    List().addTopLevelItem(row);
}

// A new row carries no check mark, whatever its entry's flag: the change
// handler then brings the entry into line.
QTreeWidgetItem* TContinuousPrintList::NewRow(const TContPrt& entry, int number) const
{
    auto* row = new QTreeWidgetItem;
    row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren);
    row->setCheckState(NumberColumn, Qt::Unchecked);
    row->setText(NumberColumn, QString::number(number));
    row->setText(MergeColumn, QString::number(entry.GetMerge()));
    row->setTextAlignment(MergeColumn, Qt::AlignCenter);
    row->setText(FileNameColumn, SjisText(entry.GetFileName()));
    row->setText(DateColumn, SjisText(entry.GetFileDateText()));
    row->setText(MemoColumn, SjisText(entry.GetMemo()));
    return row;
}

void TContinuousPrintList::Renumber(int from)
{
    QTreeWidget& list = List();
    for (int i = from; i < list.topLevelItemCount(); ++i)
        list.topLevelItem(i)->setText(NumberColumn, QString::number(i + 1));
}

void TContinuousPrintList::DuplicateClick()
{
    QTreeWidget& list = List();
    const std::vector<int> selected = SelectedRows(list);
    if (selected.empty()) {
        FocusList();
        return;
    }
    const int k = selected.front();
    {
        const QSignalBlocker quiet(&list);
        const auto at = entries_.begin() + k;
        entries_.insert(at, std::make_unique<TContPrt>(**at));
        list.insertTopLevelItem(k, NewRow(*entries_[static_cast<std::size_t>(k)], k + 1));
        Renumber(k + 1);
    }
    ListChanged();
    FocusList();
}

// The selected rows go; the others are numbered anew, and the focused row,
// when it stays, is selected.
void TContinuousPrintList::DeleteClick()
{
    QTreeWidget& list = List();
    {
        const QSignalBlocker quiet(&list);
        QTreeWidgetItem* focused = list.currentItem();
        const bool focused_goes = focused != nullptr && focused->isSelected();
        int kept = 0;
        for (int i = 0; i < list.topLevelItemCount();) {
            QTreeWidgetItem* row = list.topLevelItem(i);
            if (row->isSelected()) {
                delete list.takeTopLevelItem(i);
                entries_.erase(entries_.begin() + i);
                continue;
            }
            row->setText(NumberColumn, QString::number(++kept));
            if (row == focused)
                row->setSelected(true);
            ++i;
        }
        // The list view would focus a neighbour of the focused row that went;
        // no row has the focus then.
        if (focused_goes)
            list.selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    ListChanged();
    FocusList();
}

// With at most one row selected every row is selected; with more, only the
// focused one stays selected.
void TContinuousPrintList::SelectAllClick()
{
    QTreeWidget& list = List();
    {
        const QSignalBlocker quiet(&list);
        const bool select_all = SelectedRows(list).size() < 2;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            list.topLevelItem(i)->setSelected(select_all);
        if (!select_all && list.currentItem())
            list.currentItem()->setSelected(true);
    }
    ListChanged();
    FocusList();
}

void TContinuousPrintList::InvertChecksClick()
{
    QTreeWidget& list = List();
    {
        const QSignalBlocker quiet(&list);
        for (const int i : SelectedRows(list)) {
            QTreeWidgetItem* row = list.topLevelItem(i);
            row->setCheckState(NumberColumn, row->checkState(NumberColumn) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    }
    ListChanged();
    FocusList();
}

void TContinuousPrintList::FocusList()
{
    // Taking the focus may make a row current without selecting it; that is
    // no change of the list's own.
    QTreeWidget& list = List();
    const QSignalBlocker quiet(&list);
    list.setFocus();
}

void TContinuousPrintList::ListChanged()
{
    SelectItem();
    Change();
}

void TContinuousPrintList::SelectItem()
{
    const TContinuousPrintListControls& c = controls_;
    QTreeWidget& list = List();
    const int selected = static_cast<int>(SelectedRows(list).size());
    if (selected < 2) {
        c.btnContPrtAll->setText(QtText(u8"全選択"));
        ApplyHint(c.btnContPrtAll, QtText(u8"全てのファイルを選択します．|"));
    } else {
        c.btnContPrtAll->setText(QtText(u8"選択解除"));
        ApplyHint(c.btnContPrtAll, QtText(u8"ファイルの選択を解除します．|"));
    }
    ApplyHint(&list, QStringLiteral("%1 / %2").arg(selected).arg(list.topLevelItemCount()));
}

void TContinuousPrintList::Change()
{
    if (!entries_.empty())
        CopyCheckMarks();
    EnableButtons();
    ShowFocusedEntry();
    FocusList();
}

void TContinuousPrintList::CopyCheckMarks()
{
    QTreeWidget& list = List();
    const int rows = std::min(list.topLevelItemCount(), Count());
    for (int i = 0; i < rows; ++i) {
        const bool checked = list.topLevelItem(i)->checkState(NumberColumn) == Qt::Checked;
        entries_[static_cast<std::size_t>(i)]->SetChecked(checked ? 1 : 0);
    }
}

// One row selected also duplicates, and the first and last rows cannot move
// further up or down.
void TContinuousPrintList::EnableButtons()
{
    const TContinuousPrintListControls& c = controls_;
    for (QToolButton* button : SelectionButtons(c))
        button->setEnabled(false);
    if (entries_.empty()) {
        c.btnContPrtAll->setEnabled(false);
        return;
    }
    const std::vector<int> selected = SelectedRows(List());
    if (selected.empty())
        return;
    for (QToolButton* button : SelectionButtons(c))
        button->setEnabled(button != c.btnContPrtAdd2 || selected.size() == 1);
    c.btnContPrtAll->setEnabled(true);
    if (selected.front() == 0)
        c.btnContPrtUp->setEnabled(false);
    if (selected.back() == Count() - 1)
        c.btnContPrtDown->setEnabled(false);
}

void TContinuousPrintList::Click()
{
    ShowFocusedEntry();
    FocusList();
}

// A redraw the gate puts off shows the entry focused by then.
void TContinuousPrintList::ShowFocusedEntry()
{
    view_.CanvasDraw([this] { return FocusedEntryDocument(); }, "ContPrt()");
}

// The entry keeps its own view (fitted to its paper when first shown); it
// is drawn over the whole paint box, with the cross-hair where the
// displayed drawing has it.
TZhdData* TContinuousPrintList::FocusedEntryDocument()
{
    QTreeWidget& list = List();
    const int focused = list.indexOfTopLevelItem(list.currentItem());
    if (focused < 0 || focused >= Count())
        return nullptr;
    TZhdData& document = entries_[static_cast<std::size_t>(focused)]->GetDataPtr();
    TInfoREG& info = document.GetInfoRegPtr();
    const TPaintBox& paint_box = host_.PaintBox();
    const QSize picture = paint_box.PictureSize();
    info.SetPixelWidth(picture.width());
    info.SetPixelHeight(picture.height());
    info.SetBairitsu(0, 0, document);
    const QPoint cursor = host_.State().CursorPoint;
    info.SetMouseScreen(TBPoint(cursor.x(), cursor.y()));
    return &document;
}

void TContinuousPrintList::Clear()
{
    QTreeWidget& list = List();
    const QSignalBlocker quiet(&list);
    list.clear();
    entries_.clear();
}
