#include "ui/print/PrintModes.h"

#include "core/DebugLog.h"
#include "document/ZhdData.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/FormSupport.h"
#include "platform/ui/QtText.h"
#include "print/PrinterPort.h"
#include "ui/print/ContinuousPrintList.h"
#include "ui/print/OutputSize.h"
#include "ui/print/Printing.h"
#include "ui/view/ViewOptions.h"
#include "ui/window/CommandModes.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QPrinter>
#include <QToolButton>

#include <utility>

namespace {

constexpr double mm_per_inch = 25.4;

// How the two modes label the print toolbar.
struct TToolbarLabels {
    const char8_t* print_caption;
    const char8_t* print_hint;
    const char8_t* settings_caption;
    const char8_t* settings_hint;
};
constexpr TToolbarLabels print_mode_labels { u8"印刷実行(L)", u8"印刷を実行します．|", u8"プリンタ設定",
                                             u8"プリンタのプロパティを開きます．|" };
constexpr TToolbarLabels output_mode_labels { u8"出力実行(L)", u8"出力を実行します．|", u8"ファイル設定",
                                              u8"ファイルの設定を開きます．|" };

TPrintModes::TLinks RequiredLinks(TPrintModes::TLinks links)
{
    return { Required(std::move(links.ShowPrintZoom), "show the printer area"),
             Required(std::move(links.OutputSettings), "the output settings"),
             Required(std::move(links.PrintSettings), "the print settings"),
             Required(std::move(links.LabelPrintSettings), "label the print settings"),
             Required(std::move(links.OutputImage), "output the image") };
}

} // namespace

TOutputChoice CurrentOutputChoice(const TInfoREG& info)
{
    return { info.OutputSizeText, info.Dpi, info.Ext, info.Comp, info.PixelFormat };
}

TPrintModes::TPrintModes(TMainWindowHost& host, const TPrintModesControls& controls, TFeatures features,
                         TLinks links)
    : TMainFeature(host)
    , controls_(controls)
    , features_(features)
    , links_(RequiredLinks(std::move(links)))
{
}

void TPrintModes::ReplaceLinksForTest(TLinks links)
{
    links_ = RequiredLinks(std::move(links));
}

void TPrintModes::PrintPush()
{
    TCommandModes& modes = features_.command_modes;
    TInfoREG& info = host_.Document()->GetInfoRegPtr();
    const bool print_on = modes.PrintDown() || modes.ContinuousPrintDown();
    const bool printer_chosen = print_on && ChoosePrinter();
    // With a frame mode on already, a cancelled dialog keeps the printer as
    // it was and print mode is set up with it.
    if (print_on && !printer_chosen && info.PrintPreview != 1) {
        modes.SetPrintDown(false);
        return;
    }
    if (print_on)
        EnterPrintMode();
    else
        LeaveFrameMode();
    controls_.tbMainPrint->setVisible(host_.State().CommandMode == FrameMode);
    FinishModeChange("PrintPush()");
}

// The print dialog asks before it accepts a file that exists (Qt's does):
// the first print after it replaces that file without asking again. A
// file that appears later is asked about. Each dialog ends what an earlier
// one agreed to, also when it is cancelled: the agreement holds for the
// one print that follows the dialog that gave it.
bool TPrintModes::ChoosePrinter()
{
    agreed_file_.clear();
    QPrinter& printer = features_.printing.Printer();
    if (!DialogService().PrintDialog(&host_.Window(), printer))
        return false;
    const QString file = printer.outputFileName();
    agreed_file_ = QFileInfo::exists(file) ? file : QString();
    return true;
}

void TPrintModes::EnterPrintMode()
{
    TInfoREG& info = host_.Document()->GetInfoRegPtr();
    const bool continuous = features_.command_modes.ContinuousPrintDown();
    features_.continuous_list.ShowWindow(continuous);
    controls_.tbMPbtnPrint->setEnabled(!continuous);
    info.PrintPreview = 1;
    info.LineWidthDisplay = 1;
    info.FileOutput = 0;
    features_.view_options.EnableWidthView(false);
    TakePaperFromPrinter();
    ShowPrinterArea();
    ShowPrintToolbar(true);
    host_.State().CommandMode = FrameMode;
}

void TPrintModes::LeaveFrameMode()
{
    TInfoREG& info = host_.Document()->GetInfoRegPtr();
    features_.continuous_list.ShowWindow(false);
    info.PrintPreview = 0;
    info.LineWidthDisplay = features_.view_options.WidthView() ? 1 : 0;
    features_.view_options.EnableWidthView(true);
    host_.State().CommandMode = NoCommandMode;
}

void TPrintModes::OutputPush()
{
    const TCommandModes& modes = features_.command_modes;
    TInfoREG& info = host_.Document()->GetInfoRegPtr();
    if (modes.OutputDown() && !ChooseOutputSettings(info))
        return;
    if (modes.OutputDown()) {
        EnterOutputMode();
    } else {
        LeaveFrameMode();
        controls_.tbMainPrint->hide();
    }
    FinishModeChange("OutputPush()");
}

// False when the dialog was cancelled: a mode just being entered is not.
bool TPrintModes::ChooseOutputSettings(TInfoREG& info)
{
    WriteDebugLog("fmOutputSetting->ShowModal()");
    const TOutputChoice current = CurrentOutputChoice(info);
    const std::optional<TOutputChoice> chosen = links_.OutputSettings(current);
    if (!chosen) {
        if (info.PrintPreview == 1) {
            info.FileOutput = 1;
        } else {
            info.FileOutput = 0;
            features_.command_modes.SetOutputDown(false);
        }
        return false;
    }
    info.FileOutput = 1;
    info.OutputSizeText = chosen->SizeText;
    info.Dpi = chosen->Dpi;
    info.Ext = chosen->Ext;
    info.Comp = chosen->Comp;
    info.PixelFormat = chosen->PixelFormat;
    return true;
}

void TPrintModes::EnterOutputMode()
{
    TInfoREG& info = host_.Document()->GetInfoRegPtr();
    controls_.tbMPbtnPrint->setEnabled(true);
    info.PrintPreview = 1;
    info.LineWidthDisplay = 1;
    features_.view_options.EnableWidthView(false);
    // A size text that gives no size (none chosen yet) keeps the paper as
    // it was.
    if (const auto paper = TypedOutputSize(SjisText(info.OutputSizeText))) {
        info.PaperWidth = paper->first;
        info.PaperHeight = paper->second;
    }
    ShowPrinterArea();
    ShowPrintToolbar(false);
    controls_.tbMainPrint->show();
    host_.State().CommandMode = FrameMode;
}

void TPrintModes::FinishModeChange(const std::string& label)
{
    host_.State().CommandSubMode = 0;
    host_.Document()->GetInfoRegPtr().FrameFollow = 0;
    host_.GiveKeysToSubCommandBar();
    host_.Redraw(label);
}

// The print bar comes into the sub-command bar's strip, which follows its
// length as the labels change; the bar is arranged for them.
void TPrintModes::ShowPrintToolbar(bool print_mode)
{
    const TToolbarLabels& labels = print_mode ? print_mode_labels : output_mode_labels;
    host_.ShowOnSubCommandBar(controls_.tbMainPrint);
    controls_.tbMPbtnPrint->setText(QtText(labels.print_caption));
    ApplyHint(controls_.tbMPbtnPrint, QtText(labels.print_hint));
    controls_.tbMPbtnPrintSet->setText(QtText(labels.settings_caption));
    ApplyHint(controls_.tbMPbtnPrintSet, QtText(labels.settings_hint));
    controls_.tbMPbtnPrintInfo->setVisible(print_mode);
    links_.LabelPrintSettings(print_mode);
    host_.ArrangeSubCommandBar();
}

// The frame's paper is the printer's printable area.
void TPrintModes::TakePaperFromPrinter()
{
    const QPrinter& printer = features_.printing.Printer();
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    TInfoREG& info = host_.Document()->GetInfoRegPtr();
    info.PaperWidth = page.width() * (mm_per_inch / printer.logicalDpiX());
    info.PaperHeight = page.height() * (mm_per_inch / printer.logicalDpiY());
}

void TPrintModes::ShowPrinterArea()
{
    links_.ShowPrintZoom(host_.Document()->GetHeadPtr().GetPrinterArea());
}

void TPrintModes::PrintMenuClick()
{
    TCommandModes& modes = features_.command_modes;
    modes.SetPrintDown(!modes.PrintDown());
    PrintPush();
}

void TPrintModes::PrintSetClick()
{
    if (features_.command_modes.PrintDown()) {
        // The set-up's answer does not matter: the printer is read again.
        DialogService().PageSetupDialog(&host_.Window(), features_.printing.Printer());
        if (host_.Document()->GetInfoRegPtr().PrintPreview != 0) {
            TakePaperFromPrinter();
            host_.Redraw("PrintSet()");
        }
    } else {
        WriteDebugLog("Output1-PrintSetClick()");
        OutputPush();
    }
    host_.GiveKeysToSubCommandBar();
}

// The dialog's run gives the keys back to the sub-command bar and redraws.
void TPrintModes::PrintSettingsClick()
{
    links_.PrintSettings();
}

void TPrintModes::JobClick()
{
    if (host_.Document()->GetInfoRegPtr().FileOutput != 0) {
        links_.OutputImage();
        return;
    }
    if (features_.command_modes.ContinuousPrintDown())
        return;
    RunPrintJob();
    host_.GiveKeysToSubCommandBar();
}

void TPrintModes::EnableJobButton(bool enabled)
{
    if (!enabled || !features_.command_modes.ContinuousPrintDown())
        controls_.tbMPbtnPrint->setEnabled(enabled);
}

// A printer that prints to a file replaces it, so every print asks first,
// as every save does, unless the print dialog has just asked.
bool TPrintModes::MayReplacePrintersFile()
{
    const QString file = features_.printing.Printer().outputFileName();
    const bool agreed = !file.isEmpty() && file == std::exchange(agreed_file_, QString());
    return agreed || ConfirmOverwrite(&host_.Window(), file);
}

void TPrintModes::RunPrintJob()
{
    TPrinting& printing = features_.printing;
    if (!MayReplacePrintersFile())
        return;
    const auto tell = [this, &printing](TJobOutcome outcome) {
        if (outcome == TJobOutcome::Aborted) {
            ShowMessage(&host_.Window(), QtText(AbortedJobMessage));
        } else if (outcome == TJobOutcome::PrinterFailed) {
            // Named as Qt names it: a printer's name need not be Shift-JIS.
            ShowMessage(&host_.Window(), PrinterDeviceName(printing.Printer()) + QtText(u8" に印刷できません．"),
                        QMessageBox::Warning);
        }
    };
    RunJobInProgressDialog(host_, printing.ProgressDialogForJob(), { 1, u8"印刷中", u8"印刷要素" }, tell);
}
