#pragma once

// TViewRedraw: the drawing view of the main window. It sets the view up for
// the paint box's size, draws the displayed drawing into the paint box's
// picture with the back buffer beside it, answers the paint box's paints
// and the window's resizes, and writes the debug status line.
//
// Every redraw goes through a gate: a redraw asked for less than 10 ms
// after the last one ended is put off, and the newest request put off is
// drawn once the gate opens, so bursts (options changed in a row, keys
// that piled up while the view was drawn) draw once and the last picture is
// always the current state.
//
// A view change that comes in quick series, a wheel turned through several
// notches, asks with CanvasDrawAfterBurst instead: the gate alone would draw
// its first step at once and make the rest wait for that whole drawing of a
// view already left behind. Such a request waits until the series has paused
// for the gate's 10 ms, and the series is drawn once, in its last view.
//
// A request to show another document than the displayed one (an entry of the
// continuous-print list) names it through a source: a request put off asks
// the source again when the gate opens, so it draws what is to be shown then
// and never a document that has gone meanwhile.
//
// What a handler draws over the view after it asked for a redraw (the
// marker at a search hit, a tip with the count) belongs to the picture that
// redraw makes; so does a change that only the picture is to show (the
// flipped layers of the group and layer bars). A handler hands them to the
// redraw: DrawOverPicture draws at once when no redraw is put off, and
// otherwise waits for the put-off one and draws over its new picture; a
// request's TDrawnAs is in force while its list is drawn, now or later. A
// request put off that a newer one replaces takes its overlays with it: drawn
// at once, the newer redraw would have wiped them too, so the last picture
// is the same whether the gate put anything off or not.
//
// A new picture has nothing over it: the marker of the pointing services is
// off the screen, and the tip box and the clock menu learn through
// PictureDrawn that their tip and name have gone.
//
// Whatever changes the view asks for a redraw, so the redraw keeps the
// view's status (the view panel and the magnification) with the view: every
// request shows the view of the document it is to draw, at once, also when
// the gate puts the picture off. No caller shows the view's status itself.

#include "ui/window/MainFeature.h"
#include "ui/window/RedrawClock.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class TStatusButtons;
class TToolbar97;
class TToolbarButton97;
class TViewOptions;

// The view's two text panels, each on its bar: the view's state (Panel1)
// and the debug status line (Panel2); and the two test buttons, of which
// Test2 shows the back buffer at a paint instead of drawing afresh.
struct TViewRedrawControls {
    TToolbar97* ToolbarPanel1 = nullptr;
    QLabel* Panel1 = nullptr;
    TToolbar97* ToolbarPanel2 = nullptr;
    QLabel* Panel2 = nullptr;
    TToolbarButton97* tbtn97Test = nullptr;
    TToolbarButton97* tbtn97Test2 = nullptr;
};

class TViewRedraw : public TMainFeature {
public:
    // The view options say whether lines show their widths once a job's
    // drawing is done.
    // `picture_drawn` is told after every new picture, before its overlays
    // are drawn.
    TViewRedraw(TMainWindowHost& host, const TViewRedrawControls& controls, TStatusButtons& status_buttons,
                const TViewOptions& view_options, std::function<void()> picture_drawn);
    ~TViewRedraw() override;

    // Fits the paper into the paint box and draws it.
    void Initialize();
    // The document a redraw is to show at the moment it is drawn; nullptr
    // when there is none to show any more.
    using TDocumentSource = std::function<TZhdData*()>;

    // Redraws the document's view unless the gate puts the request off; a
    // request put off draws the displayed document.
    void CanvasDraw(TZhdData& document, const std::string& label);
    // As above, the list drawn inside `drawn_as`.
    void CanvasDraw(TZhdData& document, const std::string& label, TDrawnAs drawn_as);
    // Redraws the view of the document the source gives, now or, put off,
    // as the gate opens; nothing when it gives none.
    void CanvasDraw(const TDocumentSource& source, const std::string& label);
    // Redraws the displayed document's view once no such request has come
    // for 10 ms; each request of a series puts the redraw off again.
    void CanvasDrawAfterBurst(const std::string& label);
    // Draws the overlay now, or, while a redraw is put off, over the picture
    // that redraw makes, after the overlays handed to it before.
    void DrawOverPicture(TPictureOverlay overlay);
    void ShowStatusLine(const std::string& text, const std::string& label);
    // The window system asked for a paint of the paint box.
    void Paint();
    // The window or a dock changed size: the next paint sets the view up
    // again.
    void Resized();
    // The documents are gone: nothing is drawn any more.
    void Close();

    // The view was set up for the paint box's present size.
    bool Initialised() const { return initialised_; }
    // A redraw waits for the gate to open.
    bool RedrawPutOff() const { return put_off_.has_value(); }
    // When the last full redraw ended.
    std::uint32_t LastRedrawTick() const { return last_redraw_tick_; }
    // The last full drawing of the view, without the overlays.
    const QImage& BackBuffer() const { return back_buffer_; }

    // The clock the gate goes by; the gate counts from its present time.
    void UseClock(std::unique_ptr<TRedrawClock> clock);

private:
    // A redraw asked for, with what belongs to its picture.
    struct TRequest {
        TDocumentSource source;
        std::string label;
        TDrawnAs drawn_as;
        std::vector<TPictureOverlay> overlays;
    };

    TDocumentSource DisplayedDocument();
    // The view's panel and the magnification show the view of the document
    // to be drawn: its scale, its centre and the resolution.
    void ShowViewStatus(const TZhdData& document);
    void DrawThroughGate(TZhdData& document, TRequest request);
    // The request is drawn through the gate, `milliseconds` from now,
    // instead of any redraw put off before.
    void PutOff(std::uint32_t milliseconds, TRequest request);
    void DrawPutOff();
    void DropPutOff();
    void DrawNow(TZhdData& document, const TRequest& request);
    void DrawList(TZhdData& document, const TDrawnAs& drawn_as);

    const TViewRedrawControls controls_;
    TStatusButtons& status_buttons_;
    const TViewOptions& view_options_;
    std::unique_ptr<TRedrawClock> clock_;
    std::uint32_t last_redraw_tick_ = 0;
    QImage back_buffer_;
    bool initialised_ = false;
    bool closed_ = false;
    std::optional<TRequest> put_off_;
    const std::function<void()> picture_drawn_;
};
