#pragma once

// TMainControls: the controls of the main window under the names the rest
// of the viewer finds them by. The main window builds them all
// (MainFormBuild.cpp) and is one of them. Each feature owns its controls:
// they are declared in the feature's own struct (TSearchBarControls, ...),
// which this one inherits, and the feature is given that struct alone when
// it is made. What stays here is the form's own: the paint box, the status
// bar, the docks and the bars that hold the features' controls, the menus
// and the timer that nothing starts. A feature reaches those only through
// the window's interface (TMainWindowHost in MainFeature.h).

#include "ui/layers/GroupLayerBars.h"
#include "ui/pointing/AttributeDisplay.h"
#include "ui/pointing/TipBox.h"
#include "ui/print/ContinuousPrintList.h"
#include "ui/print/PrintFrame.h"
#include "ui/print/PrintModes.h"
#include "ui/search/SearchBar.h"
#include "ui/view/ViewOptions.h"
#include "ui/window/CommandModes.h"
#include "ui/window/DrawingOpener.h"
#include "ui/window/StatusButtons.h"
#include "ui/window/ViewRedraw.h"

#include <vector>

class QAction;
class QMenu;
class QStatusBar;
class QTimer;
class TDock97;
class TPageScroller;
class TPaintBox;
class TToolbar97;
class TToolbarButton97;

struct TMainControls : TStatusButtonsControls,
                       TViewRedrawControls,
                       TDrawingOpenerControls,
                       TCommandModesControls,
                       TTipBoxControls,
                       TAttributeDisplayControls,
                       TViewOptionsControls,
                       TGroupLayerBarsControls,
                       TSearchBarControls,
                       TPrintFrameControls,
                       TPrintModesControls,
                       TContinuousPrintListControls {
    TPaintBox* PaintBox1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    TDock97* DockTop = nullptr;
    TDock97* DockBottom = nullptr;
    TDock97* DockLeft = nullptr;
    TDock97* DockRight = nullptr;

    TToolbar97* ToolbarFile = nullptr;
    TToolbarButton97* tbtn97Close = nullptr;
    TToolbar97* ToolbarCommand1 = nullptr;
    TToolbar97* ToolbarSubCommand = nullptr;
    TPageScroller* psMain = nullptr;
    TToolbar97* ToolbarView = nullptr;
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

    QTimer* Timer2 = nullptr;
};
