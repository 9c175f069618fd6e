#pragma once

// TContinuousPrintList: the list of the continuous-print window
// ("ファイル連続印刷"). The user gathers drawing files in it, each loaded
// into an entry (TContPrt) with a document of its own; the rows of ListView1
// show the entries in the same order (number, merge number, file name, the
// file's date, the drawing's memo). The window adds files, duplicates a
// row, deletes rows, selects all or one, and inverts check marks; its other
// buttons only give the focus back to the list. Showing the focused row
// draws its entry's drawing on the view; the displayed drawing stays as it
// is, so the next ordinary redraw shows it again.
//
// The list's own changes (a handler that adds, inserts, deletes, selects or
// checks rows) are made with the list view's signals blocked; the handler
// then runs the selection and change handlers once, so a button's click
// redraws the view once.

#include "ui/window/MainFeature.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TContPrt;
class TDrawingOpener;
class TPageScroller;
class TToolWindow97;
class TViewRedraw;

// The continuous-print window, its list and its row of buttons.
struct TContinuousPrintListControls {
    TToolWindow97* ToolWindowContinuousPrint = nullptr;
    QTreeWidget* ListView1 = nullptr;
    TPageScroller* psToolWindowContPrt = nullptr;
    QWidget* tbContPrt = nullptr;
    QToolButton* btnContPrtExec = nullptr;
    QToolButton* btnContPrtAdd = nullptr;
    QToolButton* btnContPrtAdd2 = nullptr;
    QToolButton* btnContPrtDel = nullptr;
    QToolButton* btnContPrtAll = nullptr;
    QToolButton* btnContPrtCheck = nullptr;
    QToolButton* btnContPrtClear = nullptr;
    QToolButton* btnContPrtMerge = nullptr;
    QToolButton* btnContPrtMergeClear = nullptr;
    QToolButton* btnContPrtUp = nullptr;
    QToolButton* btnContPrtDown = nullptr;
    QToolButton* btnContPrtCopy = nullptr;
    QToolButton* btnContPrtPaste = nullptr;
    QToolButton* btnContPrtPaste2 = nullptr;
    QToolButton* btnContPrtSave = nullptr;
    QToolButton* btnContPrtLoad = nullptr;
    QToolButton* btnContPrtConfig = nullptr;
};

class TContinuousPrintList : public TMainFeature {
public:
    // The view draws the entries; the opener knows the drawing shown,
    // whose folder the add dialog starts in.
    TContinuousPrintList(TMainWindowHost& host, const TContinuousPrintListControls& controls, TViewRedraw& view,
                         const TDrawingOpener& opener);
    ~TContinuousPrintList() override;

    // The window shows with the continuous-print mode.
    void ShowWindow(bool visible);
    // The buttons the selection allows: with nothing selected only "追加",
    // "リスト読込", "設定" and "全選択" work, the last not on an empty list.
    void EnableButtons();

    // "追加": files chosen in the open dialog become entries at the end.
    void AddClick();
    // "行二重化": the first selected row is duplicated above itself.
    void DuplicateClick();
    // "削除": the selected rows go.
    void DeleteClick();
    // "全選択" / "選択解除": every row, or only the focused one, selected.
    void SelectAllClick();
    // "チェック": the selected rows' check marks are inverted.
    void InvertChecksClick();
    // The buttons without an action of their own.
    void FocusList();

    // ListView1's selection changed: the select-all button's caption and
    // the list's hint (selected / rows).
    void SelectItem();
    // ListView1's rows changed: the check marks into the entries, the
    // buttons for the selection, the focused entry drawn.
    void Change();
    // ListView1 was clicked: the focused entry drawn.
    void Click();

    // The window closes: every entry goes with its document.
    void Clear();

    // The focus is in the list, which keeps the wheel and the keys then.
    bool HasListFocus() const;

    int Count() const { return static_cast<int>(entries_.size()); }
    const TContPrt& Entry(int index) const { return *entries_.at(static_cast<std::size_t>(index)); }

private:
    QTreeWidget& List();
    // The entry for a chosen file: a copy of the entry already listed for
    // it, else the file loaded.
    std::unique_ptr<TContPrt> EntryFor(const std::filesystem::path& chosen) const;
    void Append(std::unique_ptr<TContPrt> entry);
    QTreeWidgetItem* NewRow(const TContPrt& entry, int number) const;
    void Renumber(int from);
    // After the handler's own changes: the selection and change handlers,
    // once.
    void ListChanged();
    void CopyCheckMarks();
    void ShowFocusedEntry();
    // The focused entry's document, set up to be drawn in the paint box;
    // nullptr when no row is focused.
    TZhdData* FocusedEntryDocument();

    TContinuousPrintListControls controls_;
    TViewRedraw& view_;
    const TDrawingOpener& opener_;
    // In the rows' order.
    std::vector<std::unique_ptr<TContPrt>> entries_;
};
