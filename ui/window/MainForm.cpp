// The main window's life cycle: creation, the first showing with the
// settings and the command line, closing, drops; and the handlers that
// call into the features.

#include "ui/window/MainForm.h"

#include "controls/HistoryComboBox.h"
#include "controls/NumberEdit.h"
#include "controls/ResizableToolWindow97.h"
#include "controls/Toolbar97.h"
#include "controls/ToolbarButton97.h"
#include "controls/ToolbarPositions.h"
#include "core/DebugLog.h"
#include "core/KDefine.h"
#include "document/ZhdData.h"
#include "platform/ImagePlugin.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/FormSupport.h"
#include "platform/ui/IniFile.h"
#include "platform/ui/IniFileTrouble.h"
#include "platform/ui/QtText.h"
#include "ui/dialogs/AboutBox.h"
#include "ui/dialogs/Information.h"
#include "ui/dialogs/ProgramVersion.h"
#include "ui/layers/GroupLayer.h"
#include "ui/layers/GroupLayerBars.h"
#include "ui/pointing/AttributeDisplay.h"
#include "ui/pointing/ClockMenu.h"
#include "ui/pointing/ImageColourPick.h"
#include "ui/pointing/MeasuringCommands.h"
#include "ui/pointing/ModeClicks.h"
#include "ui/pointing/MouseGestures.h"
#include "ui/pointing/PointingServices.h"
#include "ui/pointing/TipBox.h"
#include "ui/print/ContinuousPrintList.h"
#include "ui/print/ImageOutputJob.h"
#include "ui/print/OutputSetting.h"
#include "ui/print/PrintFrame.h"
#include "ui/print/PrintModes.h"
#include "ui/print/PrintSetting.h"
#include "ui/print/Printing.h"
#include "ui/search/SearchBar.h"
#include "ui/view/ViewNavigation.h"
#include "ui/view/ViewOptions.h"
#include "ui/window/CommandModes.h"
#include "ui/window/DrawingOpener.h"
#include "ui/window/MainSettings.h"
#include "ui/window/PageScroller.h"
#include "ui/window/PaintBox.h"
#include "ui/window/StatusButtons.h"
#include "ui/window/ViewRedraw.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPrinter>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

TForm1::TForm1(std::vector<std::string> arguments, QWidget* parent)
    : QMainWindow(parent)
    , arguments_(std::move(arguments))
    , document_(std::make_unique<TZhdData>())
{
    BuildControls();
    BuildFeatures();
    ConnectHandlers();
    FormCreate();
}

// The form's members, its features among them, go before its widgets, which
// are its children, and a widget may still call a handler as it goes: the
// edit with the focus is left as the window leaves the screen, and leaving
// an edit acts. The widgets are cut from the form's handlers first, in one
// place, so that no handler runs into a feature that went before, whatever
// order the parts go in. Keeping the features until the widgets went would
// not do: a handler would then run into the widgets gone before it. The
// features' own event filters go with the features.
TForm1::~TForm1()
{
    for (QObject* part : findChildren<QObject*>())
        disconnect(part, nullptr, this, nullptr);
    PaintBox1->OnPaint = nullptr;
    PaintBox1->OnResize = nullptr;
    PaintBox1->OnMouseDown = nullptr;
    PaintBox1->OnMouseMove = nullptr;
    PaintBox1->OnMouseUp = nullptr;
    FormDestroy();
}

// Each feature after those it is given; the settings walk the ones with
// keys of the settings file.
void TForm1::BuildFeatures()
{
    // Each feature is made here, once, after the features it asks, and is
    // given them and its links as it is made. A link to a feature made
    // later is a call through the form, which has every feature by the time
    // anything calls it.
    status_buttons_ = std::make_unique<TStatusButtons>(*this, *this);
    view_options_ = std::make_unique<TViewOptions>(*this, *this);
    // A new picture has no tip and no clock menu's name on it.
    view_ = std::make_unique<TViewRedraw>(*this, *this, *status_buttons_, *view_options_, [this] {
        tip_box_->PictureDrawn();
        clock_menu_->PictureDrawn();
    });
    opener_ = std::make_unique<TDrawingOpener>(
        *this, *this, *status_buttons_,
        TDrawingOpener::TLinks {
            .empty_candidates = [this] { search_bar_->EmptyCandidates(); },
            // The print frame's colour switch and place, and the view
            // options, follow the drawing just opened.
            .drawing_loaded =
                [this] {
                    print_frame_->ShowColorPrint(document_->GetInfoRegPtr().ColorPrint != 0);
                    ShowPrintZoom(document_->GetHeadPtr().GetPrinterArea(), *document_);
                    view_options_->DrawingLoaded();
                },
            .paint_bars =
                [this] {
                    for (const int kind : { GroupKind, LayerKind }) {
                        // Index -1 repaints the whole bar, every button with it.
                        PaintGroupLayerButtons(*document_, kind, -1);
                    }
                },
            .narrow_again = [this] { search_bar_->NarrowAgainIfNarrowing(); },
        });
    // What a tip took away with the picture comes back.
    tip_box_ = std::make_unique<TTipBox>(*this, *this, *view_, [this] { gestures_->DrawCrossHairAt(-1, -1); });
    pointing_ = std::make_unique<TPointingServices>(*this);
    search_bar_ = std::make_unique<TSearchBar>(*this, *this, *tip_box_, *pointing_, *opener_);
    continuous_list_ = std::make_unique<TContinuousPrintList>(*this, *this, *view_, *opener_);
    modes_ = std::make_unique<TCommandModes>(
        *this, *this, *tip_box_, *pointing_, *continuous_list_, [this](TToolbarButton97* sender) { Print1Push(sender); },
        [this](TToolbarButton97* sender) { Output1Push(sender); });
    // The image output and the print job, which the progress dialog runs;
    // the print and output modes; and the print frame, which shows the
    // printer area in the toolbar for the modes (ShowPrintZoom).
    TImageOutputJob::TLinks output_links;
    output_links.Settings = [this] { return CurrentOutputSettings(); };
    output_links.PrintTitle = [this] { return opener_->PrintTitle(); };
    output_links.DrawingPath = [this] { return opener_->CurrentDrawingPath(); };
    image_output_ = std::make_unique<TImageOutputJob>(*this, std::move(output_links));
    printing_ = std::make_unique<TPrinting>(*this, *opener_, *image_output_, [this] { return forms_.print_abort; });
    TPrintModes::TLinks print_links;
    print_links.ShowPrintZoom = [this](const TZhdZoomF& area) { ShowPrintZoom(area, *document_); };
    print_links.PrintSettings = [this] { RunPrintSettingDialog(); };
    print_links.LabelPrintSettings = [this](bool print_mode) { PrintSettingDialog().Prepare(print_mode); };
    print_links.OutputSettings = [this](const TOutputChoice& current) -> std::optional<TOutputChoice> {
        if (!forms_.output_setting)
            return current;
        return forms_.output_setting->Run(current);
    };
    print_links.OutputImage = [this] { OutputImage(); };
    print_modes_ = std::make_unique<TPrintModes>(
        *this, *this, TPrintModes::TFeatures { *modes_, *view_options_, *continuous_list_, *printing_ },
        std::move(print_links));
    print_frame_ = std::make_unique<TPrintFrame>(
        *this, *this, *pointing_, *tip_box_, *search_bar_, *print_modes_,
        TPrintFrame::TActions { [this] { Print1Click(); }, [this] { return forms_.print_origin; },
                                [this] { return forms_.input_box; } });
    // What the clock menu took away with the picture comes back.
    clock_menu_ = std::make_unique<TClockMenu>(
        *this, *view_, *tip_box_,
        TClockMenu::TViewOverlays { [this](TCanvas& canvas) { tip_box_->DrawPaperFrame(canvas); },
                                    [this](TCanvas& canvas) {
                                        TInfoREG& info = document_->GetInfoRegPtr();
                                        info.DrawCrossHair(canvas, info.GetMouseWorld(), *document_);
                                    } });
    navigation_ = std::make_unique<TViewNavigation>(
        *this, TViewNavigation::TFeatures { *view_, *search_bar_, *view_options_, *print_frame_, *continuous_list_ });
    attribute_display_ = std::make_unique<TAttributeDisplay>(*this, *this, *status_buttons_, *tip_box_);
    measuring_ = std::make_unique<TMeasuringCommands>(*this, *clock_menu_, *pointing_, *tip_box_, *status_buttons_,
                                                      *print_frame_, [this] { hcbPrintAngleExit(); });
    mode_clicks_ = std::make_unique<TModeClicks>(
        *this, *pointing_, *tip_box_,
        TModeClicks::TLinks { [this](TMouseRelease& release) { print_frame_->Click(release); },
                              [this](TMouseRelease& release) { image_colour_->Click(release); } });
    gestures_ = std::make_unique<TMouseGestures>(*this, TMouseGestures::TFeatures { *view_, *status_buttons_,
                                                                                    *clock_menu_, *tip_box_, *measuring_,
                                                                                    *mode_clicks_, *search_bar_ });
    image_colour_ = std::make_unique<TImageColourPick>(*this, *tip_box_, *gestures_,
                                                       [this] { return forms_.color_box; });
    group_layer_bars_ = std::make_unique<TGroupLayerBars>(
        *this, *this, *status_buttons_, *search_bar_,
        TGroupLayerBars::TActions { [this](double factor) { return WaitDoubleClick(factor); },
                                    [this](int p, const TZhdHead& head) {
                                        PrepareGroupLayerDialog(p, head);
                                        TfmGroupLayer& dialog = GroupLayerDialog();
                                        dialog.exec();
                                        return dialog.ResultHeader();
                                    } });
    settings_ = std::make_unique<TMainSettings>(
        *this, std::vector<TMainFeature*> { status_buttons_.get(), opener_.get(), view_options_.get(),
                                            search_bar_.get() },
        [this] { return WholeBarsSize(); });
}

// --- Image output ---

void TForm1::OutputImage()
{
    image_output_->OutputImage(printing_->ProgressDialogForJob());
}

// The job writes what the frame on the screen shows: the choice the view
// state kept at the last "決定", on the frame's paper. What the dialog's
// controls show does not count: a cancelled showing may have left them.
TImageOutputSettings TForm1::CurrentOutputSettings()
{
    const TInfoREG& info = document_->GetInfoRegPtr();
    return OutputSettingDialog().SettingsFor(CurrentOutputChoice(info), info.PaperWidth, info.PaperHeight);
}

void TForm1::tbMPbtnPrintInfoClick()
{
    if (document_)
        printing_->ShowPrinterReport(GivenOrOwnForm(forms_.information, own_information_, this));
}

std::filesystem::path TForm1::SettingsPath()
{
    return ConfigFolder() / "Zuview.ini";
}

std::filesystem::path TForm1::ProgramFolder()
{
    return ExecutableFolder();
}

void TForm1::FormCreate()
{
    WriteDebugLog("<FormCreate>");
    state_.RestStopwatch.Restart();
    state_.WindowTitle = QtText(ProgramCaption);
    setWindowTitle(state_.WindowTitle);
    // The cross-hair stands for the mouse over the drawing.
    PaintBox1->setCursor(Qt::BlankCursor);
    TInfoREG& info = document_->GetInfoRegPtr();
    info.MojiWaku = 0;
    info.EmbedMoji = 0;
    neTrace->setEnabled(false);
    cbTrace->setEnabled(false);
    ProgramImagePlugins();
    // The list starts empty: only the buttons that need no entry work.
    continuous_list_->EnableButtons();
    state_.SavedStatusText = StatusBar1->currentMessage();
    tbMainPrint->hide();
    tbMPbtnOrigin->setText(SjisText(LookUp(SharedDefine().BasePointNames, 0)));
    cbPrintBai->setCurrentIndex(2);
    hcbPrintAngle->setCurrentIndex(0);
    cbColorPrint->setChecked(info.ColorPrint != 0);
    ApplyHint(Label5, QtText(u8"線種の出力ピッチの調整をします．\n([基本設定]→[線種]→[出力ピッチ])÷値が1dotのピッチ(mm)"
                        u8"になります．\n値が大きい程細かくなります．|"));
    clock_menu_->LoadClockFaces(ProgramFolder());
    // The hook sees the main window's mouse events before its controls.
    qApp->installEventFilter(gestures_.get());
    // The group and layer windows are made lower before their saved
    // places are restored: a saved client height already had it, and made
    // lower again at every start it would shrink away.
    if (ToolWindowGroup->Visible()) {
        WriteDebugLog("<ToolWindowGroup Initialize>");
        MakeClientLower(ToolWindowGroup);
    }
    if (ToolWindowLayer->Visible()) {
        WriteDebugLog("<ToolWindowLayer Initialize>");
        MakeClientLower(ToolWindowLayer);
    }
    // A settings file that cannot be used is read as empty, and told once
    // the window shows; asking whether it is there throws nothing.
    const std::filesystem::path settings = SettingsPath();
    std::error_code unusable;
    if (std::filesystem::exists(settings, unusable)) {
        WriteDebugLog("/**/");
        IniLoadToolbarPositions(this, settings, QString());
        WriteDebugLog("/**/");
    }
    // Their first shape now, the saved size taken, before the window shows:
    // a shape taken later would move the docks under a drawing already
    // drawn, and a window made too tall by a size from the file would stay
    // so.
    ToolWindowGroupResize();
    ToolWindowLayerResize();
    if (!tbtn97ContPrint->Down())
        ToolWindowContinuousPrint->setVisible(false);
    WriteDebugLog("</FormCreate>");
}

void TForm1::MakeClientLower(TToolWindow97* window)
{
    window->SetClientAreaHeight(window->ClientAreaHeight() - 2);
}

void TForm1::FormShow()
{
    WriteDebugLog("<FormShow>");
    Label4->setText(QString());
    ToolbarSubCommand->setFocus();
    state_.SearchFocusFlag = false;
    TInfoREG& info = document_->GetInfoRegPtr();
    if (!info.SettingsFilePath.empty())
        ReadCadSettingsFile(NativePath(info.SettingsFilePath));
    if (!view_->Initialised())
        Initialize();
    if (hcbPrintAngle->count() == 0) {
        hcbPrintAngle->addItems({ QStringLiteral("0-0-0.00"), QStringLiteral("90-0-0.00") });
        hcbPrintAngle->setCurrentIndex(0);
    }
    print_frame_->ApplyAngleText();
    setAcceptDrops(true);
    // What is said about the command line's drawing shows over the window.
    if (!arguments_.empty()) {
        RunOnceShown(this, [this] {
            QApplication::processEvents();
            opener_->OpenCommandLine(arguments_[0]);
        });
    }
    WriteDebugLog("</FormShow>");
}

void TForm1::FormClose()
{
    WriteDebugLog("<FormClose>");
    SaveSettingsFile();
    view_->Close();
    continuous_list_->Clear();
    closed_ = true;
    document_.reset();
    WriteDebugLog("</FormClose>");
}

// Everything the window keeps in its settings file is written as it closes,
// while it still shows, in one save of the file: the features' keys, the
// places of the bars and the histories of its boxes and of its dialogs'. A
// file that cannot be written is noted by its save, with its reason, and
// told as the program ends, once the window has gone; every other part is
// saved all the same, and nothing tries to write the file again afterwards:
// the bars' places are not written a second time as the window goes, after
// it has left the screen.
void TForm1::SaveSettingsFile()
{
    const std::filesystem::path path = SettingsPath();
    const auto save = [](const std::function<void()>& part) {
        try {
            part();
        } catch (const TIniWriteError&) {
            // Noted, to be told as the program ends.
        }
    };
    try {
        TIniFile file(path);
        file.BeginUpdate();
        save([&] { SaveSettings(path); });
        save([&] { IniSaveToolbarPositions(this, path, QString()); });
        for (THistoryComboBox* box : findChildren<THistoryComboBox*>())
            save([box] { box->SaveNow(); });
        save([&] { file.EndUpdate(); });
    } catch (const std::exception& error) {
        ShowMessage(this, QString::fromUtf8(error.what()), QMessageBox::Warning);
    }
}

void TForm1::FormDestroy()
{
    WriteDebugLog("<FormDestroy>");
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::DropFiles(const QList<QUrl>& urls)
{
    const auto local = std::find_if(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
    if (local == urls.end())
        return;
    const std::filesystem::path path = PathFromText(local->toLocalFile());
    QApplication::processEvents();
    FileOpen(path);
}

// The settings are read as the window is first shown, but before the window
// system's window is made: a place given to a window not yet made is taken
// as its frame's, where the window manager then puts the frame, and the file
// keeps the frame's place. Given later, it would place the inside of the
// frame there, and each start would move the window by its frame.
void TForm1::setVisible(bool visible)
{
    if (visible && !settings_loaded_) {
        settings_loaded_ = true;
        LoadSettings(SettingsPath());
        view_options_->SettingsLoaded();
    }
    QMainWindow::setVisible(visible);
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    settings_->WindowMade();
    RunOnceShown(this, [this] {
        settings_->FitToWorkArea();
        // The settings files it started without, in one message over it,
        // once the handlers of its showing have returned, unless it has
        // closed by then: the program tells them as it ends. A save's
        // trouble is the program's to tell as it ends.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!closed_)
                    TellIniFileTroubles(this, TIniTroubleAt::Reading);
            },
            Qt::QueuedConnection);
    });
    FormShow();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A job uses the drawing while its progress dialog shows. The window
    // system sends no close to a window behind a modal dialog; a close
    // asked of the window itself then is refused too.
    if (printing_->JobShowing()) {
        event->ignore();
        return;
    }
    if (!closed_)
        FormClose();
    event->accept();
    emit Closed();
}

// A window that started maximised or minimised is fitted to the screen
// once back in its normal state (TMainSettings), where the window system
// puts it then: its moves and resizes, and its state, tell where.
void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
    if (settings_)
        settings_->WindowGeometryChanged();
}

void TForm1::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (settings_)
        settings_->WindowGeometryChanged();
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && settings_)
        settings_->WindowStateChanged();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    DropFiles(event->mimeData()->urls());
}

// --- The settings file ---

void TForm1::LoadSettings(const std::filesystem::path& path)
{
    settings_->LoadSettings(path);
}

void TForm1::SaveSettings(const std::filesystem::path& path)
{
    settings_->SaveSettings(path);
}

// --- Opening drawings ---

int TForm1::FileOpen(const std::filesystem::path& path)
{
    return opener_->FileOpen(path);
}

void TForm1::Open1Click()
{
    opener_->ChooseAndOpen();
}

void TForm1::tbtn97UpdateClick()
{
    opener_->Reopen();
}

void TForm1::tbtn97ZHFClick()
{
    opener_->ChooseCadSettingsFile();
}

int TForm1::ReadCadSettingsFile(const std::filesystem::path& path)
{
    return opener_->ReadCadSettingsFile(path);
}

// --- The view ---

void TForm1::Initialize()
{
    view_->Initialize();
    view_options_->ShowOrders();
}

void TForm1::CanvasDraw(TZhdData& document, const std::string& label)
{
    view_->CanvasDraw(document, label);
}

void TForm1::GiveKeysToSubCommandBar()
{
    ToolbarSubCommand->setFocus();
}

void TForm1::ShowOnSubCommandBar(QWidget* control)
{
    psMain->SetControl(control);
}

void TForm1::ArrangeSubCommandBar()
{
    ToolbarSubCommand->ArrangeControls();
}

void TForm1::ActivateSubCommandBar()
{
    ToolbarSubCommand->activateWindow();
    ToolbarSubCommand->setFocus();
}

void TForm1::Redraw(const std::string& label)
{
    if (document_)
        view_->CanvasDraw(*document_, label);
}

void TForm1::Redraw(const std::string& label, TDrawnAs drawn_as)
{
    if (document_)
        view_->CanvasDraw(*document_, label, std::move(drawn_as));
}

void TForm1::DrawOverPicture(TPictureOverlay overlay)
{
    view_->DrawOverPicture(std::move(overlay));
}

void TForm1::ShowStatusLine(const std::string& text, const std::string& label)
{
    view_->ShowStatusLine(text, label);
}

// A mode's message that came after the hint stays.
void TForm1::ClearHintFrom(const QWidget& window)
{
    const QString hint = hint_status_->Forget(window);
    if (!hint.isEmpty() && StatusBar1->currentMessage() == hint)
        StatusBar1->clearMessage();
}

void TForm1::UpdateStatusButtons(int kind)
{
    status_buttons_->UpdateStatusButtons(kind);
}

void TForm1::PaintBox1Paint()
{
    view_->Paint();
}

void TForm1::FormResize()
{
    if (view_)
        view_->Resized();
}

void TForm1::ToolbarPanel3Resize()
{
    status_buttons_->FitPanel();
}

void TForm1::sbtnUnitClick()
{
    status_buttons_->NextDisplayUnit();
}

// --- Wheel and keys ---

bool TForm1::FormMouseWheel(QWheelEvent* event)
{
    return navigation_->Wheel(event->angleDelta().y());
}

void TForm1::FormMouseWheelDown(Qt::KeyboardModifiers, const QPoint&, bool& handled)
{
    navigation_->FormMouseWheelDown(handled);
}

void TForm1::FormMouseWheelUp(Qt::KeyboardModifiers, const QPoint&, bool& handled)
{
    navigation_->FormMouseWheelUp(handled);
}

bool TForm1::FormKeyDown(QKeyEvent* event)
{
    search_bar_->DialogKey(event->key());
    return navigation_->FormKeyDown(event->key());
}

// --- Over the drawing ---

void TForm1::ShowTip(const std::string& text, int x, int y, int keep)
{
    tip_box_->ShowTip(text, x, y, keep != 0);
}

int TForm1::PickNearestElement(int x, int y, TBPoint& point, int tolerance)
{
    return pointing_->PickNearestElement(x, y, point, tolerance);
}

int TForm1::SnapToFramePoint(int x, int y, TBPoint& point, int tolerance)
{
    return pointing_->SnapToFramePoint(x, y, point, tolerance);
}

void TForm1::DrawMarker(int x, int y, int show, int not_xor)
{
    pointing_->DrawMarker(x, y, show != 0, not_xor != 0);
}

int TForm1::DrawPickedPoints()
{
    return pointing_->DrawPickedPoints();
}

void TForm1::Timer1Timer()
{
    attribute_display_->Timer1Timer();
}

// --- The mouse on the drawing ---

void TForm1::PaintBox1MouseDown(TReleasedButton button, int x, int y)
{
    gestures_->PaintBox1MouseDown(button, x, y);
}

void TForm1::PaintBox1MouseMove(int x, int y)
{
    gestures_->PaintBox1MouseMove(x, y);
}

void TForm1::PaintBox1MouseUp(TReleasedButton button, int x, int y)
{
    gestures_->PaintBox1MouseUp(button, x, y);
}

int TForm1::WaitDoubleClick(double factor)
{
    return gestures_->WaitDoubleClick(factor);
}

void TForm1::DrawCrossHairAt(int x, int y)
{
    gestures_->DrawCrossHairAt(x, y);
}

// --- The group and layer bars ---

void TForm1::PaintGroupLayerButtons(TZhdData& document, int kind, int index)
{
    group_layer_bars_->PaintGroupLayerButtons(document, kind, index);
}

void TForm1::BuildGroupLayerGlyphs(int g)
{
    group_layer_bars_->BuildGroupLayerGlyphs(g);
}

void TForm1::SetGroupLayerButtonDown(int kind, int index)
{
    group_layer_bars_->SetGroupLayerButtonDown(kind, index);
}

int TForm1::GetButtonSlot(int kind, int tag) const
{
    return group_layer_bars_->GetButtonSlot(kind, tag);
}

void TForm1::ToolWindowGroupResize()
{
    group_layer_bars_->ToolWindowResize(GroupKind);
}

void TForm1::ToolWindowLayerResize()
{
    group_layer_bars_->ToolWindowResize(LayerKind);
}

TfmGroupLayer& TForm1::GroupLayerDialog()
{
    return GivenOrOwnForm(forms_.group_layer, own_group_layer_, this);
}

void TForm1::PrepareGroupLayerDialog(int p, const TZhdHead& head)
{
    GroupLayerDialog().Prepare(p, head, *this, *group_layer_bars_);
}

// --- The print settings dialog ---

TfmPrintSetting& TForm1::PrintSettingDialog()
{
    return GivenOrOwnForm(forms_.print_setting, own_print_setting_, this);
}

void TForm1::RunPrintSettingDialog()
{
    if (!document_)
        return;
    const QCheckBox* color_print = cbColorPrint;
    PrintSettingDialog().Run(document_->GetInfoRegPtr(), settings_->PenScalingPresets(),
                             [color_print] { return color_print->isChecked(); }, tbMPbtnPrintSet2);
    // The window may have closed while the dialog was up.
    if (!document_)
        return;
    ToolbarSubCommand->setFocus();
    Redraw("PrintSet2()");
}

// --- The output settings dialog (image output) ---

TfmOutputSetting& TForm1::OutputSettingDialog()
{
    return GivenOrOwnForm(forms_.output_setting, own_output_setting_, this);
}

// --- Command modes ---

void TForm1::tbtn97Click(TToolbarButton97* sender)
{
    modes_->Click(sender);
}

// --- The print frame and the print toolbar ---

void TForm1::tbMPbtnRangeClick()
{
    print_frame_->RangeClick();
}

void TForm1::tbMPbtnOriginClick()
{
    print_frame_->OriginClick();
}

void TForm1::cbPrintBaiChange()
{
    print_frame_->ScaleChange();
}

void TForm1::hcbPrintAngleClick(int index)
{
    print_frame_->AngleClick(index);
}

void TForm1::hcbPrintAngleExit()
{
    print_frame_->AngleExit();
}

void TForm1::cbColorPrintClick()
{
    print_frame_->ColorPrintClick();
}

void TForm1::ShowPrintZoom(const TZhdZoomF& area, TZhdData& document)
{
    print_frame_->ShowPrintZoom(area, document);
}

void TForm1::tbtn97CloseClick()
{
    Exit1Click();
}

// --- Print and output modes, the print job ---

void TForm1::Print1Push(TToolbarButton97*)
{
    print_modes_->PrintPush();
}

void TForm1::Output1Push(TToolbarButton97*)
{
    print_modes_->OutputPush();
}

void TForm1::Print1Push2()
{
    print_modes_->PrintMenuClick();
}

void TForm1::PrintSetClick()
{
    print_modes_->PrintSetClick();
}

void TForm1::tbMPbtnPrintSet2Click()
{
    print_modes_->PrintSettingsClick();
}

void TForm1::Print1Click()
{
    print_modes_->JobClick();
}

TfmPrintAbort& TForm1::PrintAbortDialog()
{
    return printing_->ProgressDialog();
}

QPrinter& TForm1::Printer()
{
    return printing_->Printer();
}

void TForm1::ConnectPrintModes()
{
    connect(Print1, &QAction::triggered, this, [this] { Print1Push2(); });
    connect(PrintSet, &QAction::triggered, this, [this] { PrintSetClick(); });
    connect(tbMPbtnPrintSet, &QToolButton::clicked, this, [this] { PrintSetClick(); });
    connect(tbMPbtnPrintSet2, &QToolButton::clicked, this, [this] { tbMPbtnPrintSet2Click(); });
    connect(tbMPbtnPrint, &QToolButton::clicked, this, [this] { Print1Click(); });
    connect(tbMPbtnPrintInfo, &QToolButton::clicked, this, [this] { tbMPbtnPrintInfoClick(); });
}

// --- The view toolbar's options ---

void TForm1::SetForms(const TForms& forms)
{
    forms_ = forms;
    view_options_->UseDialogs(forms.ras_solid, forms.moji_view);
}

void TForm1::ApplyViewOptions(int group)
{
    view_options_->ApplyViewOptions(group);
}

void TForm1::UpdateMenuStates(int code)
{
    view_options_->UpdateMenuStates(code);
}

void TForm1::UpdateLayerOrderButton(int order)
{
    view_options_->UpdateLayerOrderButton(order);
}

void TForm1::UpdateColorOrderButton(int order)
{
    view_options_->UpdateColorOrderButton(order);
}

void TForm1::UpdateTextViewHint()
{
    view_options_->UpdateTextViewHint();
}

void TForm1::UpdateRasterHint()
{
    view_options_->UpdateRasterHint();
}

void TForm1::cbWidthViewClick()
{
    view_options_->WidthViewClick();
}

void TForm1::cbTransparentClick()
{
    view_options_->TransparentClick();
}

void TForm1::cbTraceClick()
{
    view_options_->TraceClick();
}

void TForm1::cbMojiWakuClick()
{
    view_options_->TextFrameBoxClick();
}

void TForm1::cbEmbedMojiClick()
{
    view_options_->EmbeddedTextBoxClick();
}

void TForm1::neTraceExit()
{
    view_options_->TraceExit();
}

void TForm1::nePrtPitchExit()
{
    view_options_->PrtPitchExit();
}

void TForm1::btnLayClick()
{
    view_options_->LayerOrderClick();
}

void TForm1::btnColClick()
{
    view_options_->ColorOrderClick();
}

void TForm1::N2Click(QAction* sender, bool was_checked)
{
    view_options_->RasSolidFirstClick(sender, was_checked);
}

void TForm1::N11Click(QAction* sender, bool was_checked)
{
    view_options_->RasSolidOrderClick(sender, was_checked);
}

void TForm1::miFinalMojiClick(QAction* sender)
{
    view_options_->TextItemClick(sender);
}

void TForm1::miRasLoadConfigClick()
{
    view_options_->RasLoadConfigClick();
}

void TForm1::tbtnRasSolidClick()
{
    view_options_->RasLoadConfigClick();
}

void TForm1::miDetailClick()
{
    view_options_->TextDetailClick();
}

void TForm1::tbtnMojiViewClick()
{
    view_options_->TextDetailClick();
}

void TForm1::tbMRbtnColorClick()
{
    image_colour_->StartPick();
}

// --- The clock menu ---

int TForm1::GetClockCommand(int mode, int sub_mode, int button, int face, int position) const
{
    return clock_menu_->GetClockCommand(mode, sub_mode, button, face, position);
}

void TForm1::DrawClockMenu(int show, int position, int button, int face, int cx, int cy)
{
    clock_menu_->DrawClockMenu(show, position, button, face, cx, cy);
}

// --- The text search bar ---

void TForm1::cbSearchNarrowClick()
{
    search_bar_->cbSearchNarrowClick();
}

void TForm1::cbPanViewClick()
{
    search_bar_->cbPanViewClick();
}

void TForm1::cbPanPrtClick()
{
    search_bar_->cbPanPrtClick();
}

void TForm1::cbTargetLayerClick()
{
    search_bar_->cbTargetLayerClick();
}

void TForm1::cbKitenClick()
{
    search_bar_->cbKitenClick();
}

void TForm1::btnSearchClick(QToolButton* sender)
{
    search_bar_->btnSearchClick(sender->objectName() == QStringLiteral("btnSearch2"));
}

void TForm1::cbSearchWordChange()
{
    search_bar_->cbSearchWordChange();
}

void TForm1::ebSearchWordChange()
{
    search_bar_->ebSearchWordChange();
}

void TForm1::SearchHistorySaveClick()
{
    search_bar_->SearchHistorySaveClick();
}

void TForm1::SearchHistoryLoadClick()
{
    search_bar_->SearchHistoryLoadClick();
}

void TForm1::SearchHistoryClearClick()
{
    search_bar_->SearchHistoryClearClick();
}

void TForm1::ppmSCSortText2Click()
{
    search_bar_->ppmSCSortText2Click();
}

int TForm1::NarrowCandidates()
{
    return search_bar_->NarrowCandidates();
}

void TForm1::SearchClear()
{
    search_bar_->SearchClear();
}

void TForm1::ApplySearchNarrowMode()
{
    search_bar_->ApplySearchNarrowMode();
}

void TForm1::UpdateSearchPanControls()
{
    search_bar_->UpdateSearchPanControls();
}

void TForm1::UpdateSearchButtons()
{
    search_bar_->UpdateSearchButtons();
}

void TForm1::FocusSearchWord()
{
    search_bar_->FocusSearchWord();
}

QString TForm1::BuildSearchConfigHint()
{
    return search_bar_->BuildSearchConfigHint();
}

int TForm1::GetSearchOptions()
{
    return search_bar_->GetSearchOptions();
}

void TForm1::SetSearchWord(const std::string& sjis_word)
{
    search_bar_->SetSearchWord(sjis_word);
}
