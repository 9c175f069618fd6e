// The drawing view: setting the view up for the paint box's size, the
// redraw every command ends with, and the debug status line.

#include "ui/window/ViewRedraw.h"

#include "controls/ToolbarButton97.h"
#include "core/DebugLog.h"
#include "document/SjFormat.h"
#include "document/ZhdData.h"
#include "platform/ImageCanvas.h"
#include "platform/LargeImage.h"
#include "platform/ShiftJis.h"
#include "platform/Tick.h"
#include "platform/ui/QtText.h"
#include "ui/view/ViewOptions.h"
#include "ui/window/PaintBox.h"
#include "ui/window/StatusButtons.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <chrono>

namespace {

// Redraws closer together than this to the end of the last one are put off.
constexpr std::uint32_t redraw_gate_ms = 10;

} // namespace

TViewRedraw::TViewRedraw(TMainWindowHost& host, const TViewRedrawControls& controls, TStatusButtons& status_buttons,
                         const TViewOptions& view_options, std::function<void()> picture_drawn)
    : TMainFeature(host)
    , controls_(controls)
    , status_buttons_(status_buttons)
    , view_options_(view_options)
    , picture_drawn_(Required(std::move(picture_drawn), "a picture drawn"))
{
    // The gate counts from construction, so a redraw asked for within 10 ms of it is put off.
    UseClock(MakeSteadyRedrawClock());
}

TViewRedraw::~TViewRedraw() = default;

void TViewRedraw::UseClock(std::unique_ptr<TRedrawClock> clock)
{
    // Cancels the old clock's pending call and drops the put-off request, so no request waits for
    // a call the new clock would never make.
    if (clock_)
        DropPutOff();
    clock_ = std::move(clock);
    // With a test clock standing at 1000, a redraw asked for at 1005 is put off by 5 ms.
    last_redraw_tick_ = clock_->Now();
}

void TViewRedraw::Initialize()
{
    TZhdData* document = host_.Document();
    if (!document)
        return;
    TInfoREG& info = document->GetInfoRegPtr();
    // While an output job runs nothing is set up and initialised_ stays false, so each Paint calls
    // Initialize again.
    if (info.OutputJob != 0)
        return;
    const QMainWindow& window = host_.Window();
    const TPaintBox& paint_box = host_.PaintBox();
    WriteDebugLog("<Initialize>");
    WriteDebugLog("Height:" + std::to_string(window.height()));
    WriteDebugLog("ClientHeight:" + std::to_string(window.centralWidget()->height()));
    TZhdZoom view = info.GetView();
    view.SetScale(0);
    info.SetView(view);
    const QSize picture = paint_box.PictureSize();
    info.SetPixelWidth(picture.width());
    info.SetPixelHeight(picture.height());
    info.SetBairitsu(0, 0, *document);
    const QPoint cursor = host_.State().CursorPoint;
    info.SetMouseScreen(TBPoint(cursor.x(), cursor.y()));
    // This draw goes through the gate and may be put off; initialised_ is set and the back buffer
    // copied from the front picture either way.
    CanvasDraw(*document, "Initialize()");
    initialised_ = true;
    CopyIntoLargeImage(back_buffer_, paint_box.Front());
    host_.State().Busy = 0;
    status_buttons_.UpdateStatusButtons(0);
    WriteDebugLog("</Initialize>");
}

void TViewRedraw::CanvasDraw(TZhdData& document, const std::string& label)
{
    DrawThroughGate(document, { DisplayedDocument(), label, {}, {} });
}

void TViewRedraw::CanvasDraw(TZhdData& document, const std::string& label, TDrawnAs drawn_as)
{
    DrawThroughGate(document, { DisplayedDocument(), label, std::move(drawn_as), {} });
}

void TViewRedraw::CanvasDraw(const TDocumentSource& source, const std::string& label)
{
    if (TZhdData* document = source())
        DrawThroughGate(*document, { source, label, {}, {} });
}

TViewRedraw::TDocumentSource TViewRedraw::DisplayedDocument()
{
    return [this] { return host_.Document(); };
}

void TViewRedraw::DrawThroughGate(TZhdData& document, TRequest request)
{
    if (closed_)
        return;
    ShowViewStatus(document);
    const std::uint32_t now = clock_->Now();
    // Unsigned subtraction survives the tick's wrap: last 0xFFFFFFFA and now 4 give 10, so the
    // gate is open.
    const std::uint32_t since_last = now - last_redraw_tick_;
    WriteDebugLog(StringPrintf("CanvasDrawTime= %u %u %u", now, last_redraw_tick_, since_last));
    // Last redraw ended at 1000, request at 1004: since_last is 4, so the request is put off 6 ms,
    // to 1010.
    if (since_last < redraw_gate_ms) {
        WriteDebugLog("return");
        // The request is not lost: the newest one is drawn as soon as the
        // gate opens, so the final picture is always the current state.
        PutOff(redraw_gate_ms - since_last, std::move(request));
        return;
    }
    // A request drawn now replaces any put-off one, its overlays included, and the pending call is
    // cancelled so that one does not draw again.
    DropPutOff();
    DrawNow(document, request);
}

void TViewRedraw::CanvasDrawAfterBurst(const std::string& label)
{
    if (closed_)
        return;
    if (const TZhdData* document = host_.Document())
        ShowViewStatus(*document);
    // Always the full 10 ms, whatever the last tick: each call replaces the request and restarts
    // the clock's call, so a series draws 10 ms after its last call.
    PutOff(redraw_gate_ms, { DisplayedDocument(), label, {}, {} });
}

void TViewRedraw::PutOff(std::uint32_t milliseconds, TRequest request)
{
    put_off_ = std::move(request);
    // The callback holds this; Close, UseClock and any request drawn at once cancel it through
    // DropPutOff.
    clock_->CallAfter(static_cast<int>(milliseconds), [this] { DrawPutOff(); });
}

void TViewRedraw::DrawPutOff()
{
    // Nothing to do when the request was drawn or dropped meanwhile.
    if (!put_off_)
        return;
    TRequest request = std::move(*put_off_);
    // Emptied before drawing: the gate may put the request off again, setting put_off_ anew, and a
    // DrawOverPicture made while it is drawn then draws at once.
    put_off_.reset();
    // Its overlays go with it when there is nothing to draw any more.
    if (TZhdData* document = request.source())
        DrawThroughGate(*document, std::move(request));
}

void TViewRedraw::DropPutOff()
{
    clock_->Cancel();
    put_off_.reset();
}

void TViewRedraw::DrawOverPicture(TPictureOverlay overlay)
{
    if (closed_)
        return;
    // Overlays queue in the order handed over and are drawn after picture_drawn_.
    if (put_off_)
        put_off_->overlays.push_back(std::move(overlay));
    else
        overlay();
}

void TViewRedraw::DrawNow(TZhdData& document, const TRequest& request)
{
    TPaintBox& paint_box = host_.PaintBox();
    TInfoREG& info = document.GetInfoRegPtr();
    info.DrawingFlag = 1;
    info.ElementsDrawn = info.ElementTotal = info.PagesDone = info.PageTotal = 0;
    // While an output job or print preview draws, lines show their widths; afterwards the view
    // options decide.
    if (info.OutputJob != 0 || info.PrintPreview != 0)
        info.LineWidthDisplay = 1;
    DrawList(document, request.drawn_as);
    info.DrawingFlag = 0;
    const auto copy_start = std::chrono::steady_clock::now();
    // The back buffer keeps the picture without the overlays: drawing them
    // again in not-XOR mode takes out the ones the list drew.
    CopyIntoLargeImage(back_buffer_, paint_box.Front());
    {
        TImageCanvas back(back_buffer_);
        info.DrawViewOverlays(back, document);
    }
    info.LineWidthDisplay = view_options_.WidthView() ? 1 : 0;
    const std::string copy_text = SjPrintf(u8" #CopyRect ：%.8f秒", SecondsSince(copy_start));
    ShowStatusLine(info.GetStatusText() + copy_text, request.label);
    // Taken after the drawing, so the gate's 10 ms count from the end of the redraw, not its
    // start.
    last_redraw_tick_ = clock_->Now();
    WriteDebugLog("CanvasDraw()");
    paint_box.ShowFront();
    // Nothing drawn over the old picture is on the new one.
    if (TZhdData* displayed = host_.Document())
        displayed->GetElemListPtr().SetMarkerShown(0);
    picture_drawn_();
    for (const TPictureOverlay& overlay : request.overlays)
        overlay();
}

void TViewRedraw::DrawList(TZhdData& document, const TDrawnAs& drawn_as)
{
    // Layer states are refreshed inside draw, so they are refreshed within whatever drawn_as sets
    // up around it.
    const auto draw = [this, &document] {
        document.RefreshLayerStates();
        TImageCanvas canvas(host_.PaintBox().Front());
        document.GetElemListPtr().Draw(canvas, document);
    };
    if (drawn_as)
        drawn_as(document, draw);
    else
        draw();
}

void TViewRedraw::ShowStatusLine(const std::string& text, const std::string& label)
{
    const TMainState& state = host_.State();
    // With label "Init" the line reads "Init | text | Edit1 * {3-1}", the star only while
    // SearchFocusFlag is set.
    QString line = label.empty() ? SjisText(text) : QString::fromStdString(label) + " | " + SjisText(text);
    line += " | ";
    if (const QWidget* focus = QApplication::focusWidget())
        line += focus->objectName();
    if (state.SearchFocusFlag)
        line += " *";
    line += QStringLiteral(" {%1-%2}").arg(state.CommandMode).arg(state.CommandSubMode);
    controls_.Panel2->setText(line);
    // The trace keeps the line too: it tells which view each picture shows,
    // which the status bar forgets at the next one. Like every line of the
    // trace it is Shift-JIS.
    WriteDebugLog(Utf8ToSjis(line.toStdString()));
}

void TViewRedraw::ShowViewStatus(const TZhdData& document)
{
    const TInfoREG& info = document.GetInfoRegPtr();
    controls_.Panel1->setText(SjisText(info.GetStatusText()));
    status_buttons_.ShowMagnification(info);
}

void TViewRedraw::Paint()
{
    WriteDebugLog("<PaintBox1Paint>");
    TZhdData* document = host_.Document();
    if (!document) {
        WriteDebugLog("</PaintBox1Paint>");
        return;
    }
    if (!initialised_) {
        Initialize();
    } else if (document->GetInfoRegPtr().OutputJob == 0) {
        // During a drag only the status line is written; the picture is left as it stands.
        if (host_.State().DragState != 0) {
            ShowStatusLine(document->GetInfoRegPtr().GetStatusText(), "PaintBox1Paint2()");
        } else if (controls_.tbtn97Test2->Down()) {
            QImage& front = host_.PaintBox().Front();
            // Copied only when the sizes match; otherwise nothing is copied and the paint leaves
            // the picture as it is.
            if (back_buffer_.size() == front.size())
                CopyIntoLargeImage(front, back_buffer_);
        } else {
            CanvasDraw(*document, "PaintBox1Paint()");
        }
    }
    WriteDebugLog("</PaintBox1Paint>");
}

void TViewRedraw::Resized()
{
    // The next Paint then runs Initialize for the new size instead of redrawing.
    initialised_ = false;
    const QMainWindow& window = host_.Window();
    const int client_height = window.centralWidget() ? window.centralWidget()->height() : window.height();
    controls_.Panel1->setText(
        QStringLiteral("%1:%2:%3").arg(window.height()).arg(client_height).arg(host_.PaintBox().height()));
    const Qt::WindowStates state = window.windowState();
    // 1 minimized, 2 maximized, 0 otherwise; a window both minimized and maximized logs 1.
    const int window_state = (state & Qt::WindowMinimized) ? 1 : (state & Qt::WindowMaximized) ? 2 : 0;
    WriteDebugLog("<FormResize>");
    WriteDebugLog(StringPrintf("%d %d %d %d %d", window_state, window.x(), window.y(), window.width(), window.height()));
    WriteDebugLog("</FormResize>");
}

void TViewRedraw::Close()
{
    // The pending call is cancelled, and with closed_ set every later draw, burst or overlay
    // returns at once.
    DropPutOff();
    closed_ = true;
}
