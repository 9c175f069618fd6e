// The continuous-print window's handlers, each a call into the list
// (TContinuousPrintList), and their connections.

#include "ui/print/ContinuousPrintList.h"
#include "ui/window/MainForm.h"

#include <QToolButton>
#include <QTreeWidget>

#include <utility>

// Wires the list's tool buttons and tree events to their handlers. Qt adds a connection on each
// connect call, so a second call would run every handler twice per click.
void TForm1::ConnectContinuousPrint()
{
    // Each button is paired with its handler as a pointer to a member taking no arguments. A new
    // button needs only one row here.
    const std::pair<QToolButton*, void (TForm1::*)()> buttons[] = {
        { btnContPrtAdd, &TForm1::btnContPrtAddClick },
        { btnContPrtAdd2, &TForm1::btnContPrtAdd2Click },
        { btnContPrtDel, &TForm1::btnContPrtDelClick },
        { btnContPrtAll, &TForm1::btnContPrtAllClick },
        { btnContPrtCheck, &TForm1::btnContPrtCheckClick },
        { btnContPrtClear, &TForm1::btnContPrtClearClick },
        { btnContPrtMerge, &TForm1::btnContPrtMergeClick },
        { btnContPrtMergeClear, &TForm1::btnContPrtMergeClearClick },
        { btnContPrtUp, &TForm1::btnContPrtUpClick },
        { btnContPrtDown, &TForm1::btnContPrtDownClick },
        { btnContPrtCopy, &TForm1::btnContPrtCopyClick },
        { btnContPrtPaste, &TForm1::btnContPrtPasteClick },
        { btnContPrtPaste2, &TForm1::btnContPrtPaste2Click },
        { btnContPrtExec, &TForm1::btnContPrtExecClick },
        { btnContPrtSave, &TForm1::btnContPrtSaveClick },
        { btnContPrtLoad, &TForm1::btnContPrtLoadClick },
        { btnContPrtConfig, &TForm1::btnContPrtConfigClick },
    };
    // The lambda captures the handler pointer by value. The loop's reference points into this
    // local array, which is gone once the function returns.
    for (const auto& button : buttons)
        connect(button.first, &QToolButton::clicked, this, [this, handler = button.second] { (this->*handler)(); });
    // A check mark set or cleared, and the focused row moved: the rows'
    // state changed. A changed selection is also the selection's own event.
    connect(ListView1, &QTreeWidget::itemChanged, this, [this] { ListView1Change(); });
    // One click on a row can raise this, itemSelectionChanged and itemClicked together, so the
    // list's Change may run several times for one user action.
    connect(ListView1, &QTreeWidget::currentItemChanged, this, [this] { ListView1Change(); });
    // The selection is passed to the list before Change, so Change sees the new selection.
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] {
        ListView1SelectItem();
        ListView1Change();
    });
    // itemClicked is raised only for a click on an item, not on the tree's empty space.
    connect(ListView1, &QTreeWidget::itemClicked, this, [this] { ListView1Click(); });
}

void TForm1::btnContPrtAddClick()
{
    continuous_list_->AddClick();
}

void TForm1::btnContPrtAdd2Click()
{
    // The second Add button duplicates the chosen entry rather than adding a new one.
    continuous_list_->DuplicateClick();
}

void TForm1::btnContPrtDelClick()
{
    continuous_list_->DeleteClick();
}

void TForm1::btnContPrtAllClick()
{
    continuous_list_->SelectAllClick();
}

void TForm1::btnContPrtCheckClick()
{
    continuous_list_->InvertChecksClick();
}

void TForm1::btnContPrtClearClick()
{
    continuous_list_->FocusList();
}

void TForm1::btnContPrtMergeClick()
{
    continuous_list_->FocusList();
}

void TForm1::btnContPrtMergeClearClick()
{
    continuous_list_->FocusList();
}

void TForm1::btnContPrtUpClick()
{
    continuous_list_->FocusList();
}

void TForm1::btnContPrtDownClick()
{
    continuous_list_->FocusList();
}

void TForm1::btnContPrtCopyClick()
{
    continuous_list_->FocusList();
}

void TForm1::btnContPrtPasteClick()
{
    continuous_list_->FocusList();
}

void TForm1::btnContPrtPaste2Click()
{
    continuous_list_->FocusList();
}

void TForm1::btnContPrtExecClick()
{
    continuous_list_->FocusList();
}

void TForm1::btnContPrtSaveClick()
{
    continuous_list_->FocusList();
}

void TForm1::btnContPrtLoadClick()
{
    continuous_list_->FocusList();
}

void TForm1::btnContPrtConfigClick()
{
    continuous_list_->FocusList();
}

// This and the two handlers below are only forwarders, reached through the connections in
// ConnectContinuousPrint.
void TForm1::ListView1SelectItem()
{
    continuous_list_->SelectItem();
}

void TForm1::ListView1Change()
{
    continuous_list_->Change();
}

void TForm1::ListView1Click()
{
    continuous_list_->Click();
}
