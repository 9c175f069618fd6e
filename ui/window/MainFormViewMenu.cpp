// The View menu and the search check box: showing and hiding the bars and
// tool windows.

#include "ui/window/MainForm.h"

#include "controls/ResizableToolWindow97.h"
#include "controls/Toolbar97.h"

#include <QAction>
#include <QCheckBox>

// Maps an action's tag to its bar in array order. For example, tag 6 is ToolWindowGroup, 7 is
// ToolWindowLayer and 8 is ToolbarSearch; any tag outside 0..8 gives nullptr.
QWidget* TForm1::ViewBar(int tag) const
{
    QWidget* const bars[] = { ToolbarFile,   ToolbarCommand1, ToolbarView,     ToolbarPanel1, ToolbarPanel2,
                              ToolbarPanel3, ToolWindowGroup, ToolWindowLayer, ToolbarSearch };
    return tag >= 0 && tag < static_cast<int>(std::size(bars)) ? bars[tag] : nullptr;
}

void TForm1::ViewLayerClick(QAction* sender)
{
    if (!sender)
        return;
    const int tag = sender->data().toInt();
    // The action toggled its check itself when the user chose it.
    const bool show = sender->isChecked();
    auto* window = static_cast<TCustomToolWindow97*>(ViewBar(tag));
    if (!window)
        return;
    window->setVisible(show);
    // Tag 8 is the search bar, so the search check box follows the menu.
    if (tag == 8)
        cbSearch->setChecked(show);
    // Tags 6 and 7 are the group and layer tool windows, which are lowered only when shown.
    if ((tag == 6 || tag == 7) && window->Visible())
        MakeClientLower(static_cast<TToolWindow97*>(window));
}

void TForm1::Show1Click()
{
    // Each view item's check is made to match whether its bar is visible. An item whose tag has no
    // bar is unchecked.
    for (int tag = 0; tag < static_cast<int>(ViewItems.size()); ++tag) {
        const auto* window = static_cast<const TCustomToolWindow97*>(ViewBar(tag));
        ViewItems[static_cast<std::size_t>(tag)]->setChecked(window && window->Visible());
    }
}

void TForm1::cbSearchClick()
{
    // Item 8 is the search bar's menu entry, kept in step with the box.
    ViewItems[8]->setChecked(cbSearch->isChecked());
    ToolbarSearch->setVisible(cbSearch->isChecked());
    ToolbarSubCommand->setFocus();
}

void TForm1::ToolbarSearchClose()
{
    cbSearch->setChecked(false);
    // The box is read after it is cleared, so the menu entry is cleared too.
    ViewItems[8]->setChecked(cbSearch->isChecked());
    ToolbarSubCommand->setFocus();
}
