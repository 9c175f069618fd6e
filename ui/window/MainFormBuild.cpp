// The main window's controls: the paint box between the four docks, the
// toolbars and tool windows on them, the menus and the status bar, with the
// captions and hints the user sees.

#include "ui/window/MainForm.h"

#include "controls/Dock97.h"
#include "controls/HistoryComboBox.h"
#include "controls/NumberEdit.h"
#include "controls/ResizableToolWindow97.h"
#include "controls/ToolWindow97.h"
#include "controls/Toolbar97.h"
#include "controls/ToolbarButton97.h"
#include "platform/ui/FormFont.h"
#include "platform/ui/FormSupport.h"
#include "platform/ui/QtText.h"
#include "ui/print/PrintFrame.h"
#include "ui/search/SearchBar.h"
#include "ui/view/ViewOptions.h"
#include "ui/window/PageScroller.h"
#include "ui/window/PaintBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    // The object name is what findChild matches when BuildGroupLayerWindows looks up the group and
    // layer bars, so those names must stay as written.
    widget->setObjectName(QString::fromLatin1(name));
    // It hands back the same pointer with its own type, so a call like Named(new
    // TPaintBox(central), "PaintBox1") can be assigned straight to a typed field.
    return widget;
}

// Controls on a toolbar keep the size they are given: the toolbar lays them
// out, not a layout.
template <typename Widget>
Widget* Sized(Widget* widget, int height = 22)
{
    // The size hint is read once, so a control that changes its hint later (a menu attached, a
    // font set) needs Sized called again.
    const QSize hint = widget->sizeHint();
    // A positive height wins over the hint's and zero or less keeps the hint's: Sized(box) gives
    // the hint's width by 22, Sized(button, 21) gives it by 21.
    widget->resize(hint.width(), height > 0 ? height : hint.height());
    return widget;
}

// A text button as wide as its caption in the font it shows.
void FitBarButton(TToolbarButton97* button)
{
    // The caption is measured in the button's own font, which is the toolbar's form font once
    // NewToolbar has set it.
    const int text = button->fontMetrics().horizontalAdvance(button->Caption());
    // There are 14 pixels of padding, plus 12 for the arrow when a drop-down menu is set. A
    // 40-pixel caption with a menu gives 66 by 22, and without one 54 by 22.
    button->resize(text + 14 + (button->DropdownMenu() ? 12 : 0), 22);
}

// The button is parented to the toolbar's client and fitted to its caption, and a null hint leaves
// it with none.
TToolbarButton97* BarButton(QWidget* client, const char* name, const char8_t* caption, const char8_t* hint)
{
    auto* button = Named(new TToolbarButton97(client), name);
    button->SetCaption(QtText(caption));
    if (hint)
        button->SetHint(QtText(hint));
    FitBarButton(button);
    return button;
}

// A flat button of a bar. The bars' buttons act on the mouse alone, as
// every toolbar button: no Tab reaches them, so no Space presses one while
// the keys belong to the sub-command bar or the search box.
QToolButton* BarToolButton(QWidget* parent, const char* name, const QString& caption)
{
    // Like every other control made here, it is parented at creation, so Qt's parent owns and
    // deletes it; no field here frees it.
    auto* button = Named(new QToolButton(parent), name);
    button->setText(caption);
    button->setAutoRaise(true);
    // NoFocus is the step the comment above relies on: without it, Tab would reach the button and
    // Space would press it.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The height defaults to 21; the view and search bars pass 22 so these buttons match the bar's
// other 22-pixel controls.
QToolButton* ToolButton(QWidget* parent, const char* name, const char8_t* caption, const char8_t* hint,
                        int height = 21)
{
    auto* button = BarToolButton(parent, name, QtText(caption));
    if (hint)
        ApplyHint(button, QtText(hint));
    return Sized(button, height);
}

QCheckBox* CheckBox(QWidget* parent, const char* name, const char8_t* caption, const char8_t* hint)
{
    // A check box is sized to its caption's width at the 22-pixel default height, since a toolbar
    // gives it no layout.
    auto* box = Named(new QCheckBox(QtText(caption), parent), name);
    if (hint)
        ApplyHint(box, QtText(hint));
    return Sized(box);
}

QLabel* Label(QWidget* parent, const char* name, const char8_t* caption)
{
    // A label gets no hint, only the fixed size of its caption.
    return Sized(Named(new QLabel(QtText(caption), parent), name));
}

// A toolbar in the form's font from the start, so that its controls are
// sized for the captions they show.
TToolbar97* NewToolbar(const char* name, const char8_t* caption, int row, int pos, const QFont& font)
{
    // The toolbar has no parent here; it is placed when BuildDocks docks it.
    auto* bar = Named(new TToolbar97, name);
    bar->setFont(font);
    bar->SetCaption(QtText(caption));
    // The row and position only take effect once the bar is docked in BuildDocks, which puts bars
    // of the same row side by side in position order.
    bar->SetDockRow(row);
    bar->SetDockPos(pos);
    return bar;
}

QAction* MenuItem(QMenu* menu, const char* name, const char8_t* caption, const char8_t* hint = nullptr)
{
    // An "&" in a caption marks the following letter as the item's keyboard mnemonic.
    QAction* item = menu->addAction(QtText(caption));
    item->setObjectName(QString::fromLatin1(name));
    if (hint) {
        // The hint text goes through SplitHint, and its two parts become the tooltip and the
        // status-bar tip; a null hint leaves both empty.
        const THint parts = SplitHint(QtText(hint));
        item->setToolTip(parts.tip);
        item->setStatusTip(parts.status);
    }
    return item;
}

QAction* CheckItem(QMenu* menu, const char* name, const char8_t* caption, const char8_t* hint = nullptr)
{
    // The check mark is not set here, so each check item starts unchecked unless a caller sets it,
    // as BuildMenus does for the search view item.
    QAction* item = MenuItem(menu, name, caption, hint);
    item->setCheckable(true);
    return item;
}

// A tool bar inside a tool window or scroller: controls in a row.
QWidget* ButtonRow(QWidget* parent, const char* name)
{
    // The row gets a QHBoxLayout of its own, which AddToRow later relies on.
    auto* row = Named(new QWidget(parent), name);
    auto* layout = new QHBoxLayout(row);
    // Zero margins and spacing keep the buttons touching, as they would on a toolbar.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return row;
}

void AddToRow(QWidget* row, QWidget* control)
{
    // The cast holds only for widgets made by ButtonRow; any other widget has no such layout.
    static_cast<QHBoxLayout*>(row->layout())->addWidget(control);
}

void AddSeparatorToRow(QWidget* row)
{
    // The separator is a 6-pixel sunken vertical frame, parented to the row and laid out like any
    // button.
    auto* line = new QFrame(row);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedWidth(6);
    AddToRow(row, line);
}

// A bit mask of the two docks; a bar given it cannot be docked on the left or right.
const TDockableTo TopOrBottom = DockableBit(dpTop) | DockableBit(dpBottom);

} // namespace

void TForm1::BuildControls()
{
    // The form's object name is set like its children's.
    setObjectName(QStringLiteral("Form1"));
    // The form font is set before any bar is built, because NewToolbar copies font() into each
    // toolbar and its controls are sized in it.
    UseFormFont(this, 12);

    auto* central = new QWidget(this);
    // The grid has three rows and three columns, with the paint box in the centre cell and a dock
    // on each side.
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    PaintBox1 = Named(new TPaintBox(central), "PaintBox1");
    DockTop = Named(new TDock97(dpTop, central), "DockTop");
    DockBottom = Named(new TDock97(dpBottom, central), "DockBottom");
    DockLeft = Named(new TDock97(dpLeft, central), "DockLeft");
    DockRight = Named(new TDock97(dpRight, central), "DockRight");
    // The top and bottom docks span all three columns, so they run the full width above and below
    // the side docks.
    grid->addWidget(DockTop, 0, 0, 1, 3);
    grid->addWidget(DockLeft, 1, 0);
    grid->addWidget(PaintBox1, 1, 1);
    grid->addWidget(DockRight, 1, 2);
    grid->addWidget(DockBottom, 2, 0, 1, 3);
    // Only the centre row and column stretch, so the paint box takes all the space the docks
    // leave.
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    setCentralWidget(central);

    StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
    setStatusBar(StatusBar1);
    // This is the status bar's text at start; later hints replace it through the THintStatus set
    // up in ConnectHandlers.
    StatusBar1->showMessage(QtText(u8"何もしません．"));

    // The tip box's measure and font: "ＭＳ Ｐゴシック", 12 pixels.
    Tips = Named(new QLabel(central), "Tips");
    // Plain text, so that no text put in the tip box is read as rich text.
    Tips->setTextFormat(Qt::PlainText);
    Tips->setFont(QFont(QtText(u8"ＭＳ Ｐゴシック")));
    UseFormFont(Tips, 12);
    // The tip box stays hidden until other code fills and shows it.
    Tips->hide();
    Timer1 = Named(new QTimer(this), "Timer1");
    Timer2 = Named(new QTimer(this), "Timer2");
    // Timer2 gets a 500 ms interval but is not started here; Timer1 gets no interval and is
    // started in ConnectHandlers.
    Timer2->setInterval(500);

    // The order matters: the menus come first because the view bar attaches PopupMenu1 and
    // PopupMenu2 and the search bar attaches ppmSearchConfig; BuildDocks comes last because it
    // docks every bar and window built before it.
    BuildMenus();
    BuildFileBars();
    BuildSubCommandBar();
    BuildViewBar();
    BuildStatusPanels();
    BuildSearchBar();
    BuildGroupLayerWindows();
    BuildContinuousPrintWindow();
    BuildDocks();
}

void TForm1::BuildMenus()
{
    QMenuBar* bar = menuBar();
    // Each top-level menu is made through the menu bar and named, and its items are added right
    // after.
    File1 = Named(bar->addMenu(QtText(u8"ファイル(&F)")), "File1");
    Open1 = MenuItem(File1, "Open1", u8"開く(&O)");
    Refresh1 = MenuItem(File1, "Refresh1", u8"更新(&R)");
    File1->addSeparator();
    Print1 = MenuItem(File1, "Print1", u8"印刷(&P)");
    PrintSet = MenuItem(File1, "PrintSet", u8"印刷設定");
    File1->addSeparator();
    Exit1 = MenuItem(File1, "Exit1", u8"終了(&X)");

    Show1 = Named(bar->addMenu(QtText(u8"表示(&V)")), "Show1");
    T1 = Named(Show1->addMenu(QtText(u8"ツールバー(&T)")), "T1");
    struct ViewItem {
        const char* name;
        const char8_t* caption;
    };
    // There are nine entries, in the order their check items appear in the toolbar submenu.
    static const ViewItem view_items[] = {
        { "ViewFile", u8"ファイル" },   { "ViewCommand1", u8"コマンド１" }, { "ViewViewConfig", u8"表示設定" },
        { "ViewPanel1", u8"パネル１" }, { "ViewPanel2", u8"パネル２" },     { "ViewPanel3", u8"パネル３" },
        { "ViewGroup", u8"グループ" },  { "ViewLayer", u8"レイヤ" },        { "ViewSearch", u8"検索" },
    };
    for (const ViewItem& item : view_items) {
        QAction* action = CheckItem(T1, item.name, item.caption);
        // Each item's data is its index in ViewItems (0 for ViewFile up to 8 for ViewSearch),
        // which is how the shared ViewLayerClick handler can tell the items apart.
        action->setData(static_cast<int>(ViewItems.size()));
        ViewItems.push_back(action);
    }
    // Index 8 is ViewSearch, the last entry, checked to match cbSearch, which the view bar checks
    // at start.
    ViewItems[8]->setChecked(true);

    Other1 = Named(bar->addMenu(QtText(u8"その他(&O)")), "Other1");
    Makebat1 = MenuItem(Other1, "Makebat1", u8"外変バッチの作成(&B)");
    Help1 = Named(bar->addMenu(QtText(u8"ヘルプ(&H)")), "Help1");
    Tutorial1 = MenuItem(Help1, "Tutorial1", u8"使い方(&U)");
    About1 = MenuItem(Help1, "About1", u8"バージョン情報(&A)");

    // The drop-downs of the image and text display buttons.
    PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
    N2 = CheckItem(PopupMenu1, "N2", u8"画像・ソリッドを最初に描画");
    N4 = CheckItem(PopupMenu1, "N4", u8"ソリッドを先に描画");
    PopupMenu1->addSeparator();
    // N6 is a submenu whose five check items share the N11Click handler connected in
    // ConnectViewOptions.
    N6 = Named(PopupMenu1->addMenu(QtText(u8"画像・ソリッド描画順")), "N6");
    N11 = CheckItem(N6, "N11", u8"レイヤ順");
    N12 = CheckItem(N6, "N12", u8"レイヤ逆順");
    N13 = CheckItem(N6, "N13", u8"線色順");
    N14 = CheckItem(N6, "N14", u8"線色逆順");
    N15 = CheckItem(N6, "N15", u8"出力設定順");
    PopupMenu1->addSeparator();
    miRasLoadConfig = MenuItem(PopupMenu1, "miRasLoadConfig", u8"画像データ読込設定");

    // PopupMenu2 becomes tbtnMojiView's drop-down.
    PopupMenu2 = Named(new QMenu(this), "PopupMenu2");
    miDetail = MenuItem(PopupMenu2, "miDetail", u8"詳細設定");
    PopupMenu2->addSeparator();
    // Each of these hints has a status part only, so after SplitHint splits it at the "|" there is
    // no tooltip text before the separator... the tip part comes before the "|" and the status
    // part after it.
    miMojiWaku = CheckItem(PopupMenu2, "miMojiWaku", u8"文字枠", u8"文字枠を表示します．|");
    miEmbedMoji = CheckItem(PopupMenu2, "miEmbedMoji", u8"埋込文字", u8"埋込文字を表示します．|");
    miEdgeMoji = CheckItem(PopupMenu2, "miEdgeMoji", u8"文字の縁取り", u8"文字に背景色の縁取りをします．|");
    miEdgeMoji2 = CheckItem(PopupMenu2, "miEdgeMoji2", u8"文字列範囲", u8"文字列範囲を背景色で描画します．|");
    miFinalMoji = CheckItem(PopupMenu2, "miFinalMoji", u8"文字を最後に描画", u8"文字を最後に描画します．|");
    // The five text items get data 1 to 5 in this order: miMojiWaku 1 up to miFinalMoji 5. All
    // five share miFinalMojiClick, which is given the item.
    int tag = 1;
    for (QAction* item : { miMojiWaku, miEmbedMoji, miEdgeMoji, miEdgeMoji2, miFinalMoji })
        item->setData(tag++);

    // The search options, in the order their short names are listed.
    ppmSearchConfig = Named(new QMenu(this), "ppmSearchConfig");
    ppmSCPerfect = CheckItem(ppmSearchConfig, "ppmSCPerfect", u8"完全一致", u8"完全に一致している文字を検索します．");
    ppmSCZH = CheckItem(ppmSearchConfig, "ppmSCZH", u8"全角半角同一視", u8"全角と半角を同一視して検索します．");
    ppmSCOK = CheckItem(ppmSearchConfig, "ppmSCOK", u8"大文字小文字同一視", u8"大文字と小文字を同一視して検索します．");
    ppmSCSPACE = CheckItem(ppmSearchConfig, "ppmSCSPACE", u8"スペースを無視", u8"文字列中に含まれるスペースを無視します．");
    ppmSCKINWARI = CheckItem(ppmSearchConfig, "ppmSCKINWARI", u8"均等割付を無視", u8"均等割付を無視します．");
    ppmSCSPST = CheckItem(ppmSearchConfig, "ppmSCSPST", u8"重複文字同一視",
                          u8"同位置で同じ文字があっても一つの検索結果として扱います．");
    ppmSCRegular = CheckItem(ppmSearchConfig, "ppmSCRegular", u8"正規表現", u8"正規表現として検索します．");
    // The separator's action is named like the other items.
    ppmSearchConfig->addSeparator()->setObjectName(QStringLiteral("N19"));
    ppmSCNoSort = CheckItem(ppmSearchConfig, "ppmSCNoSort", u8"並替無し（データ順）");
    ppmSCSortText = CheckItem(ppmSearchConfig, "ppmSCSortText", u8"文字列昇順");
    ppmSCSortText2 = CheckItem(ppmSearchConfig, "ppmSCSortText2", u8"文字列降順");
    // The hidden items still get tags and handlers below; they only leave the menu as shown.
    ppmSCSPST->setVisible(false);
    for (QAction* item : { ppmSCNoSort, ppmSCSortText, ppmSCSortText2 })
        item->setVisible(false);
    // The tags do not follow menu order: ppmSCSPACE, fourth in the menu, has 9, and ppmSCKINWARI,
    // fifth, has 10. Code reading the data depends on these numbers, not on positions.
    const std::pair<QAction*, int> option_tags[] = {
        { ppmSCPerfect, 1 }, { ppmSCZH, 2 }, { ppmSCOK, 3 }, { ppmSCSPST, 4 }, { ppmSCRegular, 5 },
        { ppmSCNoSort, 6 }, { ppmSCSortText, 7 }, { ppmSCSortText2, 8 }, { ppmSCSPACE, 9 }, { ppmSCKINWARI, 10 },
    };
    for (const auto& [item, option_tag] : option_tags)
        item->setData(option_tag);

    // This menu pops up on a right click in the search word box; see ConnectSearchBar.
    ppmSearchHistory = Named(new QMenu(this), "ppmSearchHistory");
    SearchHistorySave = MenuItem(ppmSearchHistory, "SearchHistorySave", u8"履歴保存");
    SearchHistoryLoad = MenuItem(ppmSearchHistory, "SearchHistoryLoad", u8"履歴読込");
    SearchHistoryClear = MenuItem(ppmSearchHistory, "SearchHistoryClear", u8"履歴クリア");
}

void TForm1::BuildFileBars()
{
    // The file bar is row 0, position 0 on the top dock, and the command bar is placed to its
    // right at position 300 of the same row.
    ToolbarFile = NewToolbar("ToolbarFile", u8"ファイル", 0, 0, font());
    QWidget* file = ToolbarFile->Client();
    tbtn97Open = BarButton(file, "tbtn97Open", u8"開く", u8"ファイルを開きます．|");
    tbtn97Update = BarButton(file, "tbtn97Update", u8"更新", u8"今開いているファイルを最新の状態に更新します．|");
    tbtn97ZHF = BarButton(file, "tbtn97ZHF", u8"ZHF", u8"環境設定ファイル：|");
    // Separators are owned by the client and kept in no field.
    new TToolbarSep97(file);
    tbtn97Print = BarButton(file, "tbtn97Print", u8"印刷", u8"印刷します．|");
    tbtn97ContPrint = BarButton(file, "tbtn97ContPrint", u8"連印", u8"連続印刷します．|");
    tbtn97Output = BarButton(file, "tbtn97Output", u8"出力", u8"ファイルに出力します．|");
    new TToolbarSep97(file);
    tbtn97Close = BarButton(file, "tbtn97Close", u8"終了", u8"アプリケーションを終了します．|");
    // The continuous-print button is hidden from the start but still built and named.
    tbtn97ContPrint->hide();

    ToolbarCommand1 = NewToolbar("ToolbarCommand1", u8"コマンド１", 0, 300, font());
    QWidget* command = ToolbarCommand1->Client();
    tbtn97None = BarButton(command, "tbtn97None", u8"中立", u8"何もしません．|");
    tbtn97StatusView = BarButton(command, "tbtn97StatusView", u8"属表",
                                 u8"マウスで指示した要素の属性を表示します．（１～２秒位マウスを止めて下さい．）|");
    tbtn97Raster = BarButton(command, "tbtn97Raster", u8"画像", u8"画像データの設定をします．|");
    tbtn97Tanten = BarButton(command, "tbtn97Tanten", u8"端点", u8"右クリックテスト用|");
    tbtn97PreSelect = BarButton(command, "tbtn97PreSelect", u8"前選択", u8"前選択テスト用|");
    tbtn97Solid = BarButton(command, "tbtn97Solid", u8"塗潰", u8"ソリッドテスト用|");
    new TToolbarSep97(command);
    tbtn97Test = BarButton(command, "tbtn97Test", u8"Test", u8"テスト用です．|");
    // Test2 has no hint and is hidden below.
    tbtn97Test2 = BarButton(command, "tbtn97Test2", u8"Test2", nullptr);
    tbtn97Solid->hide();
    tbtn97Test2->hide();
    // Test2 is alone in group 2 with all-up allowed, so it can toggle down and up on its own
    // without touching the mode buttons in group 1.
    tbtn97Test2->SetGroupIndex(2);
    tbtn97Test2->SetAllowAllUp(true);

    // One radio group that may be all up; "中立" is down at start.
    for (TToolbarButton97* button : ModeButtons()) {
        // Every button ModeButtons returns joins group 1, so pressing one releases the others, and
        // all-up lets the down one be released too.
        button->SetGroupIndex(1);
        button->SetAllowAllUp(true);
    }
    tbtn97None->SetDown(true);
}

void TForm1::BuildSubCommandBar()
{
    // The sub-command bar is row 1, position 0, and, like the view and search bars, may dock only
    // top or bottom.
    ToolbarSubCommand = NewToolbar("ToolbarSubCommand", u8"サブコマンド", 1, 0, font());
    ToolbarSubCommand->SetDockableTo(TopOrBottom);
    QWidget* client = ToolbarSubCommand->Client();
    psMain = Named(new TPageScroller(client), "psMain");

    // The print bar's controls are made first and added to the row afterwards, in the list's
    // order.
    tbMainPrint = ButtonRow(client, "tbMainPrint");
    tbMPbtnPrint = ToolButton(tbMainPrint, "tbMPbtnPrint", u8"印刷実行(L)", u8"印刷を実行します．|");
    tbMPbtnRange = ToolButton(tbMainPrint, "tbMPbtnRange", u8"範囲変更(R)", u8"印刷範囲を変更します．|");
    Label2 = Label(tbMainPrint, "Label2", u8"基準点");
    tbMPbtnOrigin = ToolButton(tbMainPrint, "tbMPbtnOrigin", u8"中・中", u8"印刷基準点を設定します．|");
    cbPrintBai = Named(new QComboBox(tbMainPrint), "cbPrintBai");
    // There are eight entries; index 7 is the arbitrary-ratio entry and the others are fixed
    // ratios.
    cbPrintBai->addItems({ QtText(u8"200%(A4→A2,A3→A1) "), QtText(u8"141%(A4→A3,A3→A2)"), QtText(u8"100%(A4→A4,A3→A3)"),
                           QtText(u8" 71%(A3→A4,A2→A3)"), QtText(u8" 50%(A2→A4,A1→A3)"), QtText(u8" 35%(A0→A3,A1→A4)"),
                           QtText(u8" 25%(A0→A4,A1→A5)"), QtText(u8"任意倍率") });
    ApplyHint(cbPrintBai, QtText(u8"印刷倍率を設定します．|"));
    Label3 = Label(tbMainPrint, "Label3", u8"回転");
    hcbPrintAngle = Named(new THistoryComboBox(tbMainPrint), "hcbPrintAngle");
    // The history is stored under this file and section name.
    hcbPrintAngle->SetSaveFileName(QStringLiteral("Zuview"));
    hcbPrintAngle->SetSaveSectionName(QStringLiteral("PrintAngle"));
    // A history, not a list of limited length: its exit handler keeps it
    // to ten entries, and a longer history file loads whole.
    hcbPrintAngle->setInsertPolicy(QComboBox::NoInsert);
    ApplyHint(hcbPrintAngle, QtText(u8"度-分-秒 or 度.分秒|印刷角度を入力します．|"));
    // Wide enough for every angle the line-angle command puts in, the
    // longest as long as "-89-59-59.99": its text, the edit's margins and
    // the box's arrow and frame.
    const int longest_angle = hcbPrintAngle->fontMetrics().horizontalAdvance(QStringLiteral("-89-59-59.99"));
    hcbPrintAngle->setMinimumWidth(longest_angle + 28);
    // Loaded runs only after the save file, section, insert policy and width are all set.
    hcbPrintAngle->Loaded();
    tbMPbtnPrintSet = ToolButton(tbMainPrint, "tbMPbtnPrintSet", u8"プリンタ設定", u8"プリンタのプロパティを開きます．|");
    cbColorPrint = CheckBox(tbMainPrint, "cbColorPrint", u8"カラー印刷", u8"カラー印刷します．|");
    tbMPbtnPrintSet2 = ToolButton(tbMainPrint, "tbMPbtnPrintSet2", u8"出力設定", u8"印刷出力に関する設定をします．|");
    tbMPbtnPrintInfo = ToolButton(tbMainPrint, "tbMPbtnPrintInfo", u8"プリンタ情報",
                                  u8"プリンタとデータファイルの情報を表示します．|");
    // This list, not creation order, fixes the left-to-right order in the row.
    for (QWidget* control : std::initializer_list<QWidget*> { tbMPbtnPrint, tbMPbtnRange, Label2, tbMPbtnOrigin,
                                                              cbPrintBai, Label3, hcbPrintAngle, tbMPbtnPrintSet,
                                                              cbColorPrint, tbMPbtnPrintSet2, tbMPbtnPrintInfo })
        AddToRow(tbMainPrint, control);

    tbMainRaster = ButtonRow(client, "tbMainRaster");
    // The raster bar holds a single button.
    tbMRbtnColor = ToolButton(tbMainRaster, "tbMRbtnColor", u8"色設定(L)",
                              u8"画像データの色設定をします．（モノクロ：表示色，カラー：透過色）|");
    AddToRow(tbMainRaster, tbMRbtnColor);
    // Both mode bars start hidden and are shown when a mode needs them.
    tbMainPrint->hide();
    tbMainRaster->hide();
    // The strip is as high as the taller bar it shows from the start: the
    // row keeps its height as the print and raster bars come and go, and
    // the view its zoom.
    for (QWidget* bar : { tbMainPrint, tbMainRaster })
        bar->ensurePolished();
    // The scroller starts 0 wide; only its height is fixed here.
    psMain->resize(0, std::max(tbMainPrint->sizeHint().height(), tbMainRaster->sizeHint().height()));
}

void TForm1::BuildViewBar()
{
    // The view bar is row 2 on the top dock, dockable top or bottom.
    ToolbarView = NewToolbar("ToolbarView", u8"表示設定", 2, 0, font());
    ToolbarView->SetDockableTo(TopOrBottom);
    QWidget* view = ToolbarView->Client();
    cbWidthView = CheckBox(view, "cbWidthView", u8"幅表示", u8"幅付きで線を表示します．|");
    Label5 = Label(view, "Label5", u8" ピッチ／");
    // The pitch edit is sized to its hint first, then set to 40 by 22, and WidenForRange may widen
    // it from there for PrintPitchRange.
    nePrtPitch = Sized(Named(new TNumberEdit(view), "nePrtPitch"));
    nePrtPitch->SetAbs(true);
    // The pitch starts at 20 and the trace width at 50.
    nePrtPitch->SetValue(20);
    nePrtPitch->resize(40, 22);
    nePrtPitch->WidenForRange(PrintPitchRange);
    // The hint asks for a whole number of 1 or more.
    ApplyHint(nePrtPitch, QtText(u8"1以上の整数を入力して下さい．|"));
    Label6 = Label(view, "Label6", u8"mm");
    new TToolbarSep97(view);
    cbTransparent = CheckBox(view, "cbTransparent", u8"モノクロ透過", u8"モノクロ画像を透過します．（背景色透過）|");
    cbColorTransparent =
        CheckBox(view, "cbColorTransparent", u8"カラー透過", u8"カラー画像を透過します．（指定色透過）|");
    cbTrace = CheckBox(view, "cbTrace", u8"幅線透過", u8"指定幅以上の線をソリッドと見なして透過の対象とします．|");
    // Unlike nePrtPitch, the trace edit goes without Sized and without a hint.
    neTrace = Named(new TNumberEdit(view), "neTrace");
    neTrace->SetAbs(true);
    neTrace->SetValue(50);
    neTrace->resize(40, 22);
    neTrace->WidenForRange(TraceWidthRange);
    Label1 = Label(view, "Label1", u8"以上");
    new TToolbarSep97(view);
    // The button is made at 22 high, gets its menu and popup mode, and is then sized again.
    tbtnRasSolid = ToolButton(view, "tbtnRasSolid", u8"画像・ソリッド", nullptr, 22);
    tbtnRasSolid->setMenu(PopupMenu1);
    tbtnRasSolid->setPopupMode(QToolButton::MenuButtonPopup);
    // The second Sized picks up the size hint with the menu arrow that MenuButtonPopup adds, so
    // the caption is not crowded by the arrow.
    Sized(tbtnRasSolid);
    tbtnMojiView = ToolButton(view, "tbtnMojiView", u8"文字表示", nullptr, 22);
    tbtnMojiView->setMenu(PopupMenu2);
    tbtnMojiView->setPopupMode(QToolButton::MenuButtonPopup);
    Sized(tbtnMojiView);
    btnLay = ToolButton(view, "btnLay", u8"レイヤ順無", u8"レイヤ描画順を指定します．|", 22);
    btnCol = ToolButton(view, "btnCol", u8"データ順", u8"線色描画順を指定します．|", 22);
    new TToolbarSep97(view);
    // It has no hint and starts checked, matching the ViewSearch menu item.
    cbSearch = CheckBox(view, "cbSearch", u8"文字列検索", nullptr);
    cbSearch->setChecked(true);
    cbMojiWaku = CheckBox(view, "cbMojiWaku", u8"文字枠", u8"文字枠を表示します．|");
    cbEmbedMoji = CheckBox(view, "cbEmbedMoji", u8"埋込", u8"埋込文字を表示します．|");
    // These two stay hidden; the same switches are in PopupMenu2 as miMojiWaku and miEmbedMoji.
    cbMojiWaku->hide();
    cbEmbedMoji->hide();
}

void TForm1::BuildStatusPanels()
{
    // Each text panel is as wide as its text, up to the end of its bar's
    // dock; the dock keeps the bars of a row apart.
    const auto panel = [](TToolbar97* bar, const char* name) {
        // The label lives in the bar's client, 21 high; KeepWidthToText sets its width afterwards.
        auto* label = Named(new QLabel(bar->Client()), name);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->resize(label->width(), 21);
        // The dock is looked up when the function is called, not when it is passed, because the
        // bar has no dock until BuildDocks.
        KeepWidthToText(label, [bar]() -> QWidget* { return bar->DockedTo(); });
        return label;
    };
    // Panels 1 and 2 share row 1 of the bottom dock, at positions 0 and 380.
    ToolbarPanel1 = NewToolbar("ToolbarPanel1", u8"パネル１", 1, 0, font());
    Panel1 = panel(ToolbarPanel1, "Panel1");
    ToolbarPanel2 = NewToolbar("ToolbarPanel2", u8"パネル２", 1, 380, font());
    Panel2 = panel(ToolbarPanel2, "Panel2");

    // The status buttons' row spans its dock; the panel follows its width.
    ToolbarPanel3 = NewToolbar("ToolbarPanel3", u8"パネル３", 0, 0, font());
    // Full size makes Panel3's bar span its dock's row, and the existing resize filter in
    // ConnectHandlers lets the panel follow that width.
    ToolbarPanel3->SetFullSize(true);
    Panel3 = Named(new QWidget(ToolbarPanel3->Client()), "Panel3");
    Panel3->resize(560, 22);
    Label4 = Named(new QLabel(Panel3), "Label4");
    // Label4 fills the left part, from x 2 to 222, and the buttons start at 230.
    Label4->setGeometry(2, 1, 220, 20);
    struct StatusButton {
        QToolButton** button;
        const char* name;
        const char8_t* caption;
    };
    const StatusButton buttons[] = {
        { &sbtnUnit, "sbtnUnit", u8"実寸mm" }, { &sbtnPaper, "sbtnPaper", u8"A-1" },
        { &sbtnScale, "sbtnScale", u8"S=1/100" }, { &sbtnGroupLayer, "sbtnGroupLayer", u8"[0-0]" },
        { &sbtnAxis, "sbtnAxis", u8"∠0" }, { &sbtnBairitsu, "sbtnBairitsu", u8"×0.3" },
    };
    // Six buttons each 56 wide from x 230 end at 230 + 6 × 56 = 566.
    int left = 230;
    for (const StatusButton& entry : buttons) {
        auto* button = BarToolButton(Panel3, entry.name, QtText(entry.caption));
        button->setGeometry(left, 0, 56, 22);
        left += 56;
        *entry.button = button;
    }
    // The panel grows to 568 by 22, 2 pixels past the last button, which replaces the 560 set
    // above.
    Panel3->resize(left + 2, 22);
}

void TForm1::BuildSearchBar()
{
    // The search bar is row 3 on the top dock, dockable top or bottom, with a close button whose
    // closing reaches ToolbarSearchClose.
    ToolbarSearch = NewToolbar("ToolbarSearch", u8"文字列検索", 3, 0, font());
    ToolbarSearch->SetDockableTo(TopOrBottom);
    ToolbarSearch->SetCloseButton(true);
    QWidget* search = ToolbarSearch->Client();
    ebSearchWord = Named(new QLineEdit(search), "ebSearchWord");
    ebSearchWord->resize(220, 22);
    // ebSearchWord is built, hidden, and still has its own change handler; cbSearchWord is the box
    // the user sees.
    ebSearchWord->hide();
    cbSearchWord = Named(new QComboBox(search), "cbSearchWord");
    cbSearchWord->setEditable(true);
    cbSearchWord->resize(220, 22);
    // Right clicks are reported to the form instead of opening the edit's own menu, and open
    // ppmSearchHistory.
    cbSearchWord->setContextMenuPolicy(Qt::CustomContextMenu);
    ApplyHint(cbSearchWord, QtText(u8"右クリックで履歴管理が行えます．"));
    cbSearchNarrow = CheckBox(search, "cbSearchNarrow", u8"絞込", u8"絞込検索を行います．");
    btnSearch = ToolButton(search, "btnSearch", u8"検索", u8"検索を行います．", 22);
    // Both search buttons start disabled and are enabled by other code.
    btnSearch->setEnabled(false);
    btnSearch2 = ToolButton(search, "btnSearch2", u8"前索", u8"前検索を行います．", 22);
    btnSearch2->setEnabled(false);
    cbTargetLayer = Named(new QComboBox(search), "cbTargetLayer");
    // There are three search targets, and index 0 is chosen at start.
    cbTargetLayer->addItems({ QtText(u8"表示レイヤ"), QtText(u8"書込グループ"), QtText(u8"書込レイヤ") });
    cbTargetLayer->setCurrentIndex(0);
    ApplyHint(cbTargetLayer, QtText(u8"検索対象となるレイヤを選択します．"));
    Sized(cbTargetLayer);
    // BarButton fits the button without a menu; once the drop-down is set, FitBarButton runs again
    // to add the 12 pixels for the arrow.
    tbtn97SearchConfig = BarButton(search, "tbtn97SearchConfig", u8"検索設定", nullptr);
    tbtn97SearchConfig->SetDropdownMenu(ppmSearchConfig);
    tbtn97SearchConfig->SetDropdownArrow(true);
    FitBarButton(tbtn97SearchConfig);
    cbPanView = CheckBox(search, "cbPanView", u8"表示中心", u8"検索文字列を表示中心とします．");
    cbPanPrt = CheckBox(search, "cbPanPrt", u8"印刷基点", u8"検索文字列を印刷基点とします．");
    cbKiten = Named(new QComboBox(search), "cbKiten");
    // There are nine anchor positions, with index 0 chosen at start; the box starts disabled.
    cbKiten->addItems({ QtText(u8"左下"), QtText(u8"中下"), QtText(u8"右下"), QtText(u8"左中"), QtText(u8"中中"), QtText(u8"右中"), QtText(u8"左上"),
                        QtText(u8"中上"), QtText(u8"右上") });
    cbKiten->setCurrentIndex(0);
    cbKiten->setEnabled(false);
    ApplyHint(cbKiten, QtText(u8"表示中心または印刷基点を検索文字列のどの位置にするか選択します．"));
    Sized(cbKiten);
}

void TForm1::BuildGroupLayerWindows()
{
    // The builder fills the caller's button vector and the all and special button fields through
    // references, and returns only the window.
    const auto build = [](const char* window_name, const char8_t* caption, const char* bar1, const char* bar2,
                              char kind, std::vector<QToolButton*>& buttons, QToolButton*& all, QToolButton*& special,
                              const char8_t* special_caption, int width) {
        auto* window = Named(new TToolWindow97, window_name);
        window->SetCaption(QtText(caption));
        window->SetMinClientWidth(15);
        window->SetMinClientHeight(20);
        QWidget* client = window->Client();
        auto* digits = Named(new QWidget(client), bar1);
        // The digit area is 152 wide because 8 columns × 19 = 152, and its two rows of 21 take 42
        // of its 46 pixels.
        digits->setGeometry(0, 0, 152, 46);
        static const char hex[] = "0123456789ABCDEF";
        for (int i = 0; i < 16; ++i) {
            // Names follow the kind letter and index: kind 'G' with i = 10 gives "tbG10".
            const std::string name = std::string("tb") + kind + std::to_string(i);
            // The caption is the index's hex digit, 0 to 9 then A to F.
            auto* button = BarToolButton(digits, name.c_str(), QString(QChar::fromLatin1(hex[i])));
            button->setCheckable(true);
            // Auto-exclusive checkable buttons with the same parent form one group, so at most one
            // of the sixteen digits is checked. All and the special button sit in another widget
            // and are not checkable.
            button->setAutoExclusive(true);
            // The buttons fill a grid of two rows by eight: i = 10 lands at x = (10 % 8) × 19 = 38
            // and y = (10 / 8) × 21 = 21.
            button->setGeometry((i % 8) * 19, (i / 8) * 21, 19, 21);
            // The Tag property holds the digit's value, 0 to 15, while All holds 21 and the
            // special button 31, out of the digits' range.
            button->setProperty("Tag", i);
            buttons.push_back(button);
        }
        // Digit 0 is checked at start.
        buttons[0]->setChecked(true);
        auto* extra = Named(new QWidget(client), bar2);
        // The extra column sits just right of the digits, at x 152, 24 wide.
        extra->setGeometry(152, 0, 24, 46);
        all = BarToolButton(extra, (std::string("tb") + kind + "All").c_str(), QStringLiteral("All"));
        all->setGeometry(0, 0, 24, 21);
        all->setProperty("Tag", 21);
        special = BarToolButton(extra, (std::string("tb") + kind + "Sp").c_str(), QtText(special_caption));
        special->setGeometry(0, 21, 24, 21);
        special->setProperty("Tag", 31);
        // The client area is 44 high; the width is 178 for the group window and 179 for the layer
        // window.
        window->SetClientAreaSize(width, 44);
        return window;
    };
    ToolWindowGroup = build("ToolWindowGroup", u8"グループ", "tbGroup1", "tbGroup2", 'G', GroupButtons, tbGAll, tbGSp,
                            u8"×", 178);
    // The builder returns only the window, so the two bars are found again by the names passed in;
    // each window's search is confined to its own client.
    tbGroup1 = ToolWindowGroup->Client()->findChild<QWidget*>(QStringLiteral("tbGroup1"));
    tbGroup2 = ToolWindowGroup->Client()->findChild<QWidget*>(QStringLiteral("tbGroup2"));
    ToolWindowLayer = build("ToolWindowLayer", u8"レイヤー", "tbLayer1", "tbLayer2", 'L', LayerButtons, tbLAll, tbLSp,
                            u8"G", 179);
    tbLayer1 = ToolWindowLayer->Client()->findChild<QWidget*>(QStringLiteral("tbLayer1"));
    tbLayer2 = ToolWindowLayer->Client()->findChild<QWidget*>(QStringLiteral("tbLayer2"));
}

void TForm1::BuildContinuousPrintWindow()
{
    ToolWindowContinuousPrint = Named(new TToolWindow97, "ToolWindowContinuousPrint");
    ToolWindowContinuousPrint->SetCaption(QtText(u8"ファイル連続印刷"));
    // The print window may dock only top or bottom, and full size makes it span its dock's row.
    ToolWindowContinuousPrint->SetDockableTo(TopOrBottom);
    ToolWindowContinuousPrint->SetFullSize(true);
    QWidget* client = ToolWindowContinuousPrint->Client();
    // Unlike the bars, this client uses a vertical layout: the list above takes the stretch and
    // the button scroller sits below it.
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ListView1 = Named(new QTreeWidget(client), "ListView1");
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are selected whole, several at a time, and no cell can be edited in place.
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setHeaderLabels({ QtText(u8"番号"), QtText(u8"合成"), QtText(u8"ファイル名"), QtText(u8"更新日時"), QtText(u8"メモ") });
    // There are five widths, one for each of the five header labels.
    const int widths[] = { 40, 40, 350, 125, 300 };
    for (int column = 0; column < 5; ++column)
        ListView1->setColumnWidth(column, widths[column]);
    // Only the second column's header is centred.
    ListView1->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    // With the last section not stretching, each column keeps the width set here.
    ListView1->header()->setStretchLastSection(false);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setUniformRowHeights(true);
    ListView1->setFont(QFont(QtText(u8"ＭＳ Ｐゴシック")));
    UseFormFont(ListView1, 12);
    // A date takes more than its column's width in the substituted font: the
    // column widens to hold it whole.
    const int date_width = ListView1->fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00 00:00:00")) + 12;
    ListView1->setColumnWidth(3, std::max(widths[3], date_width));
    layout->addWidget(ListView1, 1);

    psToolWindowContPrt = Named(new TPageScroller(client), "psToolWindowContPrt");
    // The scroller is held to 23 pixels, enough for the 21-pixel buttons.
    psToolWindowContPrt->setFixedHeight(23);
    tbContPrt = ButtonRow(client, "tbContPrt");
    struct ListButton {
        QToolButton** button;
        const char* name;
        const char8_t* caption;
        const char8_t* hint;
        int width;
        bool separator_after;
    };
    // The table lists seventeen buttons; a true last field puts a separator after that button.
    const ListButton buttons[] = {
        { &btnContPrtExec, "btnContPrtExec", u8"連続印刷実行", u8"チェックされているファイルの連続印刷を実行します．|", 80, true },
        { &btnContPrtAdd, "btnContPrtAdd", u8"追加", u8"連続印刷するファイルをリストに追加します．|", 50, false },
        { &btnContPrtAdd2, "btnContPrtAdd2", u8"行二重化", u8"選択されている行を二重化します．|", 50, false },
        { &btnContPrtDel, "btnContPrtDel", u8"削除", u8"選択されているファイルをリストから削除します．|", 50, false },
        { &btnContPrtAll, "btnContPrtAll", u8"全選択", u8"全てのファイルを選択します．|", 50, false },
        { &btnContPrtCheck, "btnContPrtCheck", u8"チェック", u8"選択されているファイルのチェックを反転します．|", 50, false },
        { &btnContPrtClear, "btnContPrtClear", u8"クリア", u8"全てのファイルをリストから削除します．|", 50, true },
        { &btnContPrtMerge, "btnContPrtMerge", u8"合成印刷", u8"選択されているファイルを合成印刷化します．|", 50, false },
        { &btnContPrtMergeClear, "btnContPrtMergeClear", u8"合成解除",
          u8"選択されているファイルの合成印刷化を解除します．|", 50, true },
        { &btnContPrtUp, "btnContPrtUp", u8"↑", u8"選択されているファイルを一行上へ移動します．|", 25, false },
        { &btnContPrtDown, "btnContPrtDown", u8"↓", u8"選択されているファイルを一行下へ移動します．|", 25, true },
        { &btnContPrtCopy, "btnContPrtCopy", u8"コピー", u8"選択されているファイルの印刷設定をコピーします．|", 50, false },
        { &btnContPrtPaste, "btnContPrtPaste", u8"貼付", u8"選択されているファイルに印刷設定を貼付ます．|", 50, false },
        { &btnContPrtPaste2, "btnContPrtPaste2", u8"項目貼付",
          u8"選択されているファイルに印刷設定を項目を選択して貼付ます．|", 50, true },
        { &btnContPrtSave, "btnContPrtSave", u8"リスト保存", u8"連続印刷リストを保存します．|", 60, false },
        { &btnContPrtLoad, "btnContPrtLoad", u8"リスト読込", u8"連続印刷リストを読み込みます．|", 60, true },
        { &btnContPrtConfig, "btnContPrtConfig", u8"設定", u8"連続印刷に関する設定を行います．|", 50, false },
    };
    for (const ListButton& entry : buttons) {
        QToolButton* button = ToolButton(tbContPrt, entry.name, entry.caption, entry.hint);
        // The given width, or the caption's where the substituted font's
        // captions take more: a caption is never cut or run into the next.
        button->setMinimumWidth(entry.width);
        button->setFixedHeight(21);
        // With a fixed size policy the button keeps its size hint, but never less than the minimum
        // width set above.
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        AddToRow(tbContPrt, button);
        if (entry.separator_after)
            AddSeparatorToRow(tbContPrt);
        *entry.button = button;
    }
    // Only the two arrow buttons have bold captions.
    for (QToolButton* bold : { btnContPrtUp, btnContPrtDown }) {
        QFont font = bold->font();
        font.setBold(true);
        bold->setFont(font);
    }
    btnContPrtClear->hide();
    // The scroller gets its row only after all the buttons and separators are in it.
    psToolWindowContPrt->SetControl(tbContPrt);
    layout->addWidget(psToolWindowContPrt);
    // The client area starts at 703 by 77.
    ToolWindowContinuousPrint->SetClientAreaSize(703, 77);
    // The window starts hidden but is still docked in BuildDocks, so it is in place when shown.
    ToolWindowContinuousPrint->setVisible(false);
}

void TForm1::BuildDocks()
{
    // Every dock gets SetFixAlign before any bar is docked on it.
    for (TDock97* dock : { DockTop, DockBottom, DockLeft, DockRight })
        dock->SetFixAlign(true);
    // These top-dock bars land by the rows set when they were made: file and command bars in row
    // 0, sub-command in row 1, view in row 2, search in row 3.
    ToolbarFile->SetDockedTo(DockTop);
    ToolbarCommand1->SetDockedTo(DockTop);
    ToolbarSubCommand->SetDockedTo(DockTop);
    ToolbarView->SetDockedTo(DockTop);
    ToolbarSearch->SetDockedTo(DockTop);
    // The row and position are set before SetDockedTo, so the group window at position 0 and the
    // layer window at 200 share row 4 when they are placed.
    ToolWindowGroup->SetDockRow(4);
    ToolWindowLayer->SetDockRow(4);
    ToolWindowLayer->SetDockPos(200);
    ToolWindowGroup->SetDockedTo(DockTop);
    ToolWindowLayer->SetDockedTo(DockTop);
    // On the bottom dock, Panel3 takes row 0, panels 1 and 2 share row 1, and the print window,
    // set just below, takes row 2.
    ToolbarPanel3->SetDockedTo(DockBottom);
    ToolbarPanel1->SetDockedTo(DockBottom);
    ToolbarPanel2->SetDockedTo(DockBottom);
    ToolWindowContinuousPrint->SetDockRow(2);
    ToolWindowContinuousPrint->SetDockedTo(DockBottom);
}

// The top and bottom docks as long as their longest rows, the left and
// right ones likewise down the window, between the menu and the status bar.
// The sub-command bar counts with the wider of the bars it shows in a mode
// (the print bar, the raster bar) in place of what it shows now.
QSize TForm1::WholeBarsSize()
{
    // The wider of the two mode bars' size hints, whether or not either is shown.
    int widest_mode_bar = 0;
    for (const QWidget* bar : { tbMainPrint, tbMainRaster })
        widest_mode_bar = std::max(widest_mode_bar, bar->sizeHint().width());
    const auto whole_length = [this, widest_mode_bar](TCustomToolWindow97& window) {
        const int length = window.WholeLength();
        // For the sub-command bar, psMain's current width is swapped for the widest mode bar. For
        // example, a whole length of 500 with psMain 200 wide and a widest bar of 450 counts as
        // 750; every other window counts its whole length as it is.
        return &window == ToolbarSubCommand ? length - psMain->width() + widest_mode_bar : length;
    };
    // The width is the longest of the two horizontal docks and of the two side docks placed next
    // to each other.
    const int across = std::max({ DockTop->WholeLength(whole_length), DockBottom->WholeLength(whole_length),
                                  DockLeft->width() + DockRight->width() });
    const int down = std::max(DockLeft->WholeLength(whole_length), DockRight->WholeLength(whole_length));
    // The height adds the menu bar's hint, both horizontal docks' current heights, the taller side
    // dock's length, and the status bar's hint.
    return { across, menuBar()->sizeHint().height() + DockTop->height() + down + DockBottom->height()
                         + StatusBar1->sizeHint().height() };
}

void TForm1::ConnectHandlers()
{
    // Hint text the THintStatus reports is shown in the status bar; it watches the form.
    hint_status_ = new THintStatus([this](const QString& text) { StatusBar1->showMessage(text); }, this);
    hint_status_->Watch(this);

    // The tool windows are the form's, docked or floating.
    const auto on_form = [this](const QWidget* widget) { return IsOnForm(widget, this); };
    InstallKeyPreview(this, [this](QKeyEvent* event) { return FormKeyDown(event); }, on_form);
    InstallWheelPreview(this, [this](QWheelEvent* event) { return FormMouseWheel(event); }, on_form);
    PaintBox1->OnPaint = [this] { PaintBox1Paint(); };
    PaintBox1->OnResize = [this] { FormResize(); };
    // Mouse buttons ReleasedButtonOf has no value for are dropped, for presses and releases alike.
    PaintBox1->OnMouseDown = [this](Qt::MouseButton button, QPoint point) {
        if (const std::optional<TReleasedButton> released = ReleasedButtonOf(button))
            PaintBox1MouseDown(*released, point.x(), point.y());
    };
    // The handlers receive bare x and y taken from the paint box's point.
    PaintBox1->OnMouseMove = [this](QPoint point) { PaintBox1MouseMove(point.x(), point.y()); };
    PaintBox1->OnMouseUp = [this](Qt::MouseButton button, QPoint point) {
        if (const std::optional<TReleasedButton> released = ReleasedButtonOf(button))
            PaintBox1MouseUp(*released, point.x(), point.y());
    };
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    // A dock changing size takes the same FormResize path as the paint box itself being resized.
    for (TDock97* dock : { DockTop, DockBottom, DockLeft, DockRight })
        connect(dock, &TDock97::DockResized, this, [this] { FormResize(); });

    // Each menu item and its toolbar button lead to the same handler.
    connect(Open1, &QAction::triggered, this, [this] { Open1Click(); });
    connect(tbtn97Open, &TToolbarButton97::clicked, this, [this] { Open1Click(); });
    connect(Refresh1, &QAction::triggered, this, [this] { tbtn97UpdateClick(); });
    connect(tbtn97Update, &TToolbarButton97::clicked, this, [this] { tbtn97UpdateClick(); });
    connect(tbtn97ZHF, &TToolbarButton97::clicked, this, [this] { tbtn97ZHFClick(); });
    connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });
    connect(tbtn97Close, &TToolbarButton97::clicked, this, [this] { tbtn97CloseClick(); });
    connect(tbtn97Test, &TToolbarButton97::clicked, this, [this] { tbtn97TestClick(); });
    for (TToolbarButton97* button : ModeButtons())
        connect(button, &TToolbarButton97::clicked, this, [this, button] { tbtn97Click(button); });
    for (QAction* item : ViewItems)
        connect(item, &QAction::triggered, this, [this, item] { ViewLayerClick(item); });
    // Both the View menu and its toolbar submenu run Show1Click just before opening, so the marks
    // are set when they are seen.
    connect(Show1, &QMenu::aboutToShow, this, [this] { Show1Click(); });
    connect(T1, &QMenu::aboutToShow, this, [this] { Show1Click(); });
    connect(cbSearch, &QCheckBox::toggled, this, [this] { cbSearchClick(); });
    connect(ToolbarSearch, &TCustomToolWindow97::Closed, this, [this] { ToolbarSearchClose(); });
    connect(sbtnUnit, &QToolButton::clicked, this, [this] { sbtnUnitClick(); });
    // The view, search, print-frame, print-mode and continuous-print controls are wired by their
    // own methods.
    ConnectViewOptions();
    ConnectSearchBar();
    ConnectPrintFrame();
    ConnectPrintModes();
    ConnectContinuousPrint();
    connect(Makebat1, &QAction::triggered, this, [this] { Makebat1Click(); });
    connect(Tutorial1, &QAction::triggered, this, [this] { Tutorial1Click(); });
    connect(About1, &QAction::triggered, this, [this] { About1Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // Timer1 starts only after its timeout is connected, so no tick is missed.
    Timer1->start();

    // The form filters Panel3's bar so that its resizes reach ToolbarPanel3Resize through
    // eventFilter.
    ToolbarPanel3->installEventFilter(this);
}

// The view toolbar and its menus. Qt has toggled a checkable item when it
// reports the click: its mark before the click is the other one.
void TForm1::ConnectViewOptions()
{
    connect(cbWidthView, &QCheckBox::toggled, this, [this] { cbWidthViewClick(); });
    // Both transparency boxes share one handler.
    for (QCheckBox* box : { cbTransparent, cbColorTransparent })
        connect(box, &QCheckBox::toggled, this, [this] { cbTransparentClick(); });
    connect(cbTrace, &QCheckBox::toggled, this, [this] { cbTraceClick(); });
    connect(cbMojiWaku, &QCheckBox::toggled, this, [this] { cbMojiWakuClick(); });
    connect(cbEmbedMoji, &QCheckBox::toggled, this, [this] { cbEmbedMojiClick(); });
    for (TNumberEdit* edit : { neTrace, nePrtPitch })
        connect(edit, &QLineEdit::textChanged, this, [this] { neTraceChange(); });
    connect(neTrace, &TNumberEdit::Left, this, [this] { neTraceExit(); });
    connect(nePrtPitch, &TNumberEdit::Left, this, [this] { nePrtPitchExit(); });
    connect(btnLay, &QToolButton::clicked, this, [this] { btnLayClick(); });
    connect(btnCol, &QToolButton::clicked, this, [this] { btnColClick(); });
    for (QAction* item : { N2, N4 })
        connect(item, &QAction::triggered, this, [this, item](bool checked) { N2Click(item, !checked); });
    for (QAction* item : { N11, N12, N13, N14, N15 })
        connect(item, &QAction::triggered, this, [this, item](bool checked) { N11Click(item, !checked); });
    for (QAction* item : { miMojiWaku, miEmbedMoji, miEdgeMoji, miEdgeMoji2, miFinalMoji })
        connect(item, &QAction::triggered, this, [this, item] { miFinalMojiClick(item); });
    connect(miRasLoadConfig, &QAction::triggered, this, [this] { miRasLoadConfigClick(); });
    // With MenuButtonPopup, clicked comes from the button's main part; the arrow opens PopupMenu1.
    connect(tbtnRasSolid, &QToolButton::clicked, this, [this] { tbtnRasSolidClick(); });
    connect(miDetail, &QAction::triggered, this, [this] { miDetailClick(); });
    connect(tbtnMojiView, &QToolButton::clicked, this, [this] { tbtnMojiViewClick(); });
    connect(tbMRbtnColor, &QToolButton::clicked, this, [this] { tbMRbtnColorClick(); });
}

void TForm1::ConnectSearchBar()
{
    connect(cbSearchNarrow, &QCheckBox::toggled, this, [this] { cbSearchNarrowClick(); });
    connect(cbPanView, &QCheckBox::toggled, this, [this] { cbPanViewClick(); });
    connect(cbPanPrt, &QCheckBox::toggled, this, [this] { cbPanPrtClick(); });
    // activated is emitted only when the user picks an entry, not when code sets the index, as
    // setCurrentIndex does at build.
    connect(cbTargetLayer, &QComboBox::activated, this, [this] { cbTargetLayerClick(); });
    connect(cbKiten, &QComboBox::activated, this, [this] { cbKitenClick(); });
    for (QToolButton* button : { btnSearch, btnSearch2 })
        connect(button, &QToolButton::clicked, this, [this, button] { btnSearchClick(button); });
    // editTextChanged is emitted on every change of the edit text, including changes made by code.
    connect(cbSearchWord, &QComboBox::editTextChanged, this, [this] { cbSearchWordChange(); });
    connect(ebSearchWord, &QLineEdit::textChanged, this, [this] { ebSearchWordChange(); });
    connect(cbSearchWord, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& point) { ppmSearchHistory->popup(cbSearchWord->mapToGlobal(point)); });
    connect(SearchHistorySave, &QAction::triggered, this, [this] { SearchHistorySaveClick(); });
    connect(SearchHistoryLoad, &QAction::triggered, this, [this] { SearchHistoryLoadClick(); });
    connect(SearchHistoryClear, &QAction::triggered, this, [this] { SearchHistoryClearClick(); });
    // All ten search options, hidden ones included, share one handler.
    for (QAction* item : { ppmSCPerfect, ppmSCZH, ppmSCOK, ppmSCSPACE, ppmSCKINWARI, ppmSCSPST, ppmSCRegular,
                           ppmSCNoSort, ppmSCSortText, ppmSCSortText2 })
        connect(item, &QAction::triggered, this, [this] { ppmSCSortText2Click(); });
    search_bar_->InstallKeyFilters();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Only Panel3's bar is filtered for resizes; every other watched object and event type passes
    // by.
    if (event->type() == QEvent::Resize && watched == ToolbarPanel3)
        ToolbarPanel3Resize();
    // The base class's result is returned, so the resize is not consumed and the bar still handles
    // it.
    return QMainWindow::eventFilter(watched, event);
}

// The print toolbar's controls that edit the frame; the angle box's exit is
// the frame's own (it watches the box for leaving).
void TForm1::ConnectPrintFrame()
{
    connect(tbMPbtnRange, &QToolButton::clicked, this, [this] { tbMPbtnRangeClick(); });
    connect(tbMPbtnOrigin, &QToolButton::clicked, this, [this] { tbMPbtnOriginClick(); });
    connect(cbPrintBai, &QComboBox::activated, this, [this] { cbPrintBaiChange(); });
    // Typing in the angle box reports each edit, and picking a history entry reports its index
    // through activated.
    connect(hcbPrintAngle, &QComboBox::editTextChanged, this, [this] { hcbPrintAngleChange(); });
    connect(hcbPrintAngle, &QComboBox::activated, this, [this](int index) { hcbPrintAngleClick(index); });
    // clicked is emitted only for a user's click, not for setChecked from code, unlike the toggled
    // signals used for the view options.
    connect(cbColorPrint, &QCheckBox::clicked, this, [this] { cbColorPrintClick(); });
    // The angle box's exit is handled by the print frame.
    print_frame_->InstallAngleExit();
}
