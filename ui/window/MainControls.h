#pragma once

// TMainControls: the controls of the main window under the names the rest
// of the viewer finds them by. The main window builds them
// (MainFormBuild.cpp) and is one of them; its features reach them through
// the window (TMainWindowHost in MainFeature.h).

#include "ui/layers/GroupLayerBars.h"
#include "ui/print/ContinuousPrintList.h"
#include "ui/print/PrintFrame.h"
#include "ui/print/PrintModes.h"
#include "ui/search/SearchBar.h"
#include "ui/view/ViewOptions.h"

#include <array>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QTimer;
class QToolButton;
class QTreeWidget;
class QWidget;
class TDock97;
class THistoryComboBox;
class TNumberEdit;
class TPageScroller;
class TPaintBox;
class TToolWindow97;
class TToolbar97;
class TToolbarButton97;

struct TMainControls : TViewOptionsControls, TGroupLayerBarsControls, TSearchBarControls, TPrintFrameControls,
                      TPrintModesControls, TContinuousPrintListControls {
    // The radio group of command-mode buttons on the file and command
    // toolbars.
    std::array<TToolbarButton97*, 9> ModeButtons() const
    {
        return { tbtn97Print,  tbtn97ContPrint, tbtn97Output,    tbtn97None, tbtn97StatusView,
                 tbtn97Raster, tbtn97Tanten,    tbtn97PreSelect, tbtn97Solid };
    }

    TPaintBox* PaintBox1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    TDock97* DockTop = nullptr;
    TDock97* DockBottom = nullptr;
    TDock97* DockLeft = nullptr;
    TDock97* DockRight = nullptr;

    TToolbar97* ToolbarFile = nullptr;
    TToolbarButton97* tbtn97Open = nullptr;
    TToolbarButton97* tbtn97Update = nullptr;
    TToolbarButton97* tbtn97ZHF = nullptr;
    TToolbarButton97* tbtn97Print = nullptr;
    TToolbarButton97* tbtn97ContPrint = nullptr;
    TToolbarButton97* tbtn97Output = nullptr;
    TToolbarButton97* tbtn97Close = nullptr;

    TToolbar97* ToolbarCommand1 = nullptr;
    TToolbarButton97* tbtn97None = nullptr;
    TToolbarButton97* tbtn97StatusView = nullptr;
    TToolbarButton97* tbtn97Raster = nullptr;
    TToolbarButton97* tbtn97Tanten = nullptr;
    TToolbarButton97* tbtn97PreSelect = nullptr;
    TToolbarButton97* tbtn97Solid = nullptr;
    TToolbarButton97* tbtn97Test = nullptr;
    TToolbarButton97* tbtn97Test2 = nullptr;

    TToolbar97* ToolbarSubCommand = nullptr;
    TPageScroller* psMain = nullptr;
    QWidget* tbMainRaster = nullptr;
    QToolButton* tbMRbtnColor = nullptr;

    TToolbar97* ToolbarView = nullptr;

    TToolbar97* ToolbarPanel1 = nullptr;
    QLabel* Panel1 = nullptr;
    TToolbar97* ToolbarPanel2 = nullptr;
    QLabel* Panel2 = nullptr;
    TToolbar97* ToolbarPanel3 = nullptr;
    QWidget* Panel3 = nullptr;
    QToolButton* sbtnUnit = nullptr;
    QToolButton* sbtnPaper = nullptr;
    QToolButton* sbtnScale = nullptr;
    QToolButton* sbtnGroupLayer = nullptr;
    QToolButton* sbtnAxis = nullptr;
    QToolButton* sbtnBairitsu = nullptr;
    QLabel* Label4 = nullptr;

    TToolbar97* ToolbarSearch = nullptr;

    // Menus.
    QMenu* File1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Refresh1 = nullptr;
    QAction* Print1 = nullptr;
    QAction* PrintSet = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Show1 = nullptr;
    QMenu* T1 = nullptr;
    // ViewFile .. ViewSearch, by tag.
    std::vector<QAction*> ViewItems;
    QMenu* Other1 = nullptr;
    QAction* Makebat1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* Tutorial1 = nullptr;
    QAction* About1 = nullptr;

    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;

    QLabel* Tips = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
};
