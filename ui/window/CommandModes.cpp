// Command modes: the radio group of mode buttons on the file and command
// toolbars.

#include "ui/window/CommandModes.h"

#include "controls/ToolbarButton97.h"
#include "core/DebugLog.h"
#include "document/ZhdData.h"
#include "platform/ImageCanvas.h"
#include "platform/ShiftJis.h"
#include "platform/ui/QtText.h"
#include "ui/pointing/PointingServices.h"
#include "ui/pointing/TipBox.h"
#include "ui/print/ContinuousPrintList.h"
#include "ui/window/PaintBox.h"

#include <QStatusBar>


TCommandModes::TCommandModes(TMainWindowHost& host, const TCommandModesControls& controls, TTipBox& tip_box,
                             TPointingServices& pointing, TContinuousPrintList& continuous_list,
                             TFrameModeSwitch print_push, TFrameModeSwitch output_push)
    : TMainFeature(host)
    , controls_(controls)
    , tip_box_(tip_box)
    , pointing_(pointing)
    , continuous_list_(continuous_list)
    , print_push_(std::move(print_push))
    , output_push_(std::move(output_push))
{
}

bool TCommandModes::PrintDown() const
{
    return controls_.tbtn97Print->Down();
}

bool TCommandModes::ContinuousPrintDown() const
{
    return controls_.tbtn97ContPrint->Down();
}

bool TCommandModes::OutputDown() const
{
    return controls_.tbtn97Output->Down();
}

void TCommandModes::SetPrintDown(bool down)
{
    controls_.tbtn97Print->SetDown(down);
}

void TCommandModes::SetOutputDown(bool down)
{
    controls_.tbtn97Output->SetDown(down);
}

void TCommandModes::ShowModeText(const char8_t* text)
{
    QStatusBar& status_bar = host_.StatusBar();
    host_.State().SavedStatusText = status_bar.currentMessage();
    status_bar.showMessage(QtText(text));
}

void TCommandModes::Click(TToolbarButton97* sender)
{
    TZhdData* document = host_.Document();
    if (!document || !sender)
        return;
    const int left_mode = host_.State().CommandMode;
    if (left_mode == PreSelectMode) {
        document->ClearSelection();
        host_.Redraw("SelectClear()");
    }
    QStatusBar& status_bar = host_.StatusBar();
    host_.State().SavedStatusText = status_bar.currentMessage();
    status_bar.showMessage(QString());
    const bool print_down = PrintDown();
    const bool continuous_down = ContinuousPrintDown();
    const bool output_down = OutputDown();
    document->GetInfoRegPtr().FileOutput = output_down ? 1 : 0;
    for (TToolbarButton97* button : controls_.ModeButtons())
        button->SetDown(false);
    controls_.tbMainRaster->hide();
    continuous_list_.ShowWindow(false);
    sender->SetDown(true);

    const QString name = sender->objectName();
    if (name == "tbtn97Print" || name == "tbtn97ContPrint") {
        ShowModeText(name == "tbtn97Print" ? u8"印刷します．" : u8"ファイル連続印刷します．");
        print_push_(sender);
    } else if (name == "tbtn97Output") {
        ShowModeText(u8"ファイルに出力します．");
        WriteDebugLog("Output1-tbtn97Click(1)");
        output_push_(sender);
    } else {
        LeaveFrameModes(sender, print_down, continuous_down, output_down);
        EnterMode(sender);
    }
    // The element's record was pinned for the resting mouse of the attribute
    // display; it goes with the mode, as it would with a press on the view.
    if (left_mode == AttributeMode && host_.State().CommandMode != AttributeMode)
        tip_box_.RemovePinned();
    host_.GiveKeysToSubCommandBar();
}

// Each frame mode that was on finds its button up and switches off.
void TCommandModes::LeaveFrameModes(TToolbarButton97* sender, bool print_down, bool continuous_down,
                                    bool output_down)
{
    if (print_down)
        print_push_(sender);
    if (continuous_down)
        print_push_(sender);
    if (output_down) {
        WriteDebugLog("Output1-tbtn97Click(2)");
        output_push_(sender);
    }
}

void TCommandModes::EnterMode(TToolbarButton97* sender)
{
    TMainState& state = host_.State();
    const QString name = sender->objectName();
    state.CommandSubMode = 0;
    if (name == "tbtn97None") {
        state.CommandMode = NoCommandMode;
        ShowModeText(u8"何もしません．");
    } else if (name == "tbtn97StatusView") {
        state.CommandMode = AttributeMode;
        ShowModeText(u8"カーソル位置の属性表示．");
    } else if (name == "tbtn97Raster") {
        state.CommandMode = ImageMode;
        ShowModeText(u8"画像編集？");
        // Into the strip before it shows: shown on the bar itself first, it
        // would make the bar's row taller for a moment, and the view refit.
        host_.ShowOnSubCommandBar(controls_.tbMainRaster);
        controls_.tbMainRaster->show();
        host_.ArrangeSubCommandBar();
    } else if (name == "tbtn97Tanten") {
        state.CommandMode = EndPointMode;
        ShowModeText(u8"端点確認");
    } else if (name == "tbtn97PreSelect") {
        state.CommandMode = PreSelectMode;
        DrawPreSelection();
        ShowModeText(u8"前選択");
    } else if (name == "tbtn97Solid") {
        state.CommandMode = SolidMode;
        CollectIntersections();
        ShowModeText(u8"ソリッド");
    }
}

// The pre-selected elements are selected again and drawn over the view.
void TCommandModes::DrawPreSelection()
{
    TZhdData& document = *host_.Document();
    TPaintBox& paint_box = host_.PaintBox();
    document.ReselectMarked();
    document.RefreshLayerStates();
    {
        TImageCanvas canvas(paint_box.Front());
        document.GetElemListPtr().DrawSelected(canvas, document);
    }
    paint_box.ShowFront();
}

// The drawing's crossings become the picked points, each marked on the
// picture, and are counted on the status line.
void TCommandModes::CollectIntersections()
{
    std::string report;
    host_.Document()->FindIntersections(pointing_.PickedPoints(), report);
    const int count = pointing_.DrawPickedPoints();
    host_.ShowStatusLine(report + " : " + std::to_string(count) + Utf8ToSjis("点"), "Solid()");
}
