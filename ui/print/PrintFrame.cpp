// The print frame and the print toolbar's controls that edit it, and the
// frame mode's clicks.

#include "ui/print/PrintFrame.h"

#include "controls/FloatEdit.h"
#include "controls/HistoryComboBox.h"
#include "core/Angle.h"
#include "core/KDefine.h"
#include "document/ZhdData.h"
#include "platform/Errors.h"
#include "platform/ImageCanvas.h"
#include "platform/Numbers.h"
#include "platform/ShiftJis.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/FormSupport.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/QtText.h"
#include "ui/dialogs/InputBox.h"
#include "ui/pointing/MouseRelease.h"
#include "ui/pointing/PointingServices.h"
#include "ui/pointing/TipBox.h"
#include "ui/print/PrintModes.h"
#include "ui/print/PrintOrigin.h"
#include "ui/search/SearchBar.h"
#include "ui/window/PaintBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

// One preset of the scale box: the whole percentage that ShowPrintZoom matches after rounding, and
// the scale that choosing the item sets.
struct TPresetScale {
    int percent;
    double scale;
};

// The index is the cbPrintBai item, so the order must match the box's items 0 to 6; FreeScaleItem
// (7) comes right after the last. For example, item 1 is 141 % and sets 1.41.
constexpr std::array<TPresetScale, 7> preset_scales = { {
    { 200, 2.0 },
    { 141, 1.41 },
    { 100, 1.0 },
    { 71, 0.71 },
    { 50, 0.5 },
    { 35, 0.35 },
    { 25, 0.25 },
} };

// PushAngleHistory trims the angle box's list to this many items.
constexpr int angle_history_length = 10;

// The reference point of a printer area: the tens digit of its code.
int ReferencePointOf(const TZhdZoomF& area)
{
    // The units digit is kept apart: OriginClick replaces only the tens. For example, code 42
    // gives reference point 4.
    return area.GetCode() / 10;
}

TBPoint PixelPoint(QPoint pixel)
{
    return TBPoint(pixel.x(), pixel.y());
}

QPoint TruncatedPixel(const TBPoint& point)
{
    return QPoint(point.GetXInt(), point.GetYInt());
}

QRect ScreenRectOf(const QWidget& widget)
{
    const QScreen* screen = widget.screen();
    // Without a screen, a 65536-pixel square at the origin stands in, so PlaceUnderControl leaves
    // the place alone for any usual dialog.
    return screen ? screen->geometry() : QRect(0, 0, 1 << 16, 1 << 16);
}

} // namespace

int PrintScaleItem(int percent)
{
    // A linear search where the first equal percent wins. The percent must already be rounded the
    // way ShowPrintZoom rounds it.
    for (std::size_t item = 0; item < preset_scales.size(); ++item) {
        if (preset_scales[item].percent == percent)
            return static_cast<int>(item);
    }
    // For example, 150 % has no preset, so it shows as the free item.
    return FreeScaleItem;
}

double PresetPrintScale(int item)
{
    // Item 7 (free), -1 (no choice) and any index past the table give 0, which IsUsablePrintScale
    // refuses.
    if (item < 0 || item >= static_cast<int>(preset_scales.size()))
        return 0;
    return preset_scales[static_cast<std::size_t>(item)].scale;
}

QString FreePrintScaleText(double scale)
{
    // The shortest text of the percentage, up to 15 significant digits.
    const std::string percent = StringPrintf("%.15g", scale * 100);
    // For example, scale 1.5 gives "150" and scale 0.333 gives "33.3".
    return QtText(u8"任意倍率 (") + QString::fromStdString(percent) + QStringLiteral(" %)");
}

bool IsUsablePrintScale(double scale)
{
    // NaN and infinities fail isfinite; 0 and negative scales fail the second test.
    return std::isfinite(scale) && scale > 0;
}

// It only moves the place left or up, never right or down. For example, a control at left 1800
// with bottom 40, a 300×200 dialog and a 1920×1080 screen at 0: last_left is 1620, so x becomes
// 1620 and y stays 41.
QPoint PlaceUnderControl(const QRect& control, QSize dialog, const QRect& screen)
{
    // QRect::bottom() is the last row inside the control, so +1 is the first row under it.
    QPoint place(control.left(), control.bottom() + 1);
    const int last_left = screen.left() + screen.width() - dialog.width();
    const int last_top = screen.top() + screen.height() - dialog.height();
    if (last_left < place.x())
        place.setX(last_left);
    if (last_top < place.y())
        place.setY(last_top);
    return place;
}

void PushAngleHistory(QComboBox& box, const QString& text)
{
    PushHistory(box, text, angle_history_length);
}

// print_click goes through Required with its name for the message. The two form getters may be
// left empty: OriginDialog and InputBox fall back to forms made here.
TPrintFrame::TPrintFrame(TMainWindowHost& host, const TPrintFrameControls& controls, TPointingServices& pointing,
                         TTipBox& tip_box, const TSearchBar& search_bar, TPrintModes& print_modes, TActions actions)
    : TMainFeature(host)
    , controls_(controls)
    , pointing_(pointing)
    , tip_box_(tip_box)
    , search_bar_(search_bar)
    , print_modes_(print_modes)
    , actions_ { Required(std::move(actions.print_click), "the job button's click"), std::move(actions.origin_dialog),
                 std::move(actions.input_box) }
{
}

TPrintFrame::~TPrintFrame() = default;

// The focus-out may come to the combo box or to its line edit, so both are filtered.
void TPrintFrame::InstallAngleExit()
{
    THistoryComboBox& box = *controls_.hcbPrintAngle;
    box.installEventFilter(this);
    if (QLineEdit* edit = box.lineEdit())
        edit->installEventFilter(this);
}

bool TPrintFrame::AngleHasFocus() const
{
    return HasFocusWithin(controls_.hcbPrintAngle);
}

bool TPrintFrame::eventFilter(QObject* watched, QEvent* event)
{
    THistoryComboBox& box = *controls_.hcbPrintAngle;
    // Only a focus-out from the box or its edit counts, and only when the box as a whole no longer
    // has the focus, so moves inside the box are not exits.
    if (event->type() != QEvent::FocusOut || (watched != &box && watched != box.lineEdit()) || box.hasFocus())
        return false;
    // Leaving the box for its own list is not leaving it. Tab takes the keys
    // on to the next control, where they stay.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    const bool tabbed = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    // A popup reason means the box's own list opened, and nothing is taken then.
    if (reason != Qt::PopupFocusReason)
        AngleExit(tabbed ? TKeysAfterExit::StayWithFocus : TKeysAfterExit::ToSubCommandBar);
    // The event always goes on to its target; the filter only watches.
    return false;
}

// --- The print toolbar ---

void TPrintFrame::RangeClick()
{
    TZhdData* document = host_.Document();
    if (!document)
        return;
    TInfoREG& info = document->GetInfoRegPtr();
    // The same tens digit as ReferencePointOf, read as unsigned for GetPrintFramePoint.
    const unsigned reference = static_cast<unsigned>(document->GetHeadPtr().GetPrinterArea().GetCode()) / 10;
    // The reference point's pixel on screen, so the mouse can be put on it.
    const TBPoint pixel = info.WorldToScreen(info.GetPrintFramePoint(reference, *document));
    pointing_.DrawMarker(0, 0, false, true);
    host_.PaintBox().MoveCursorTo(TruncatedPixel(pixel));
    // The next mouse move takes the frame on from here. FrameFollow tells the view state that the
    // frame goes with the mouse.
    host_.State().CommandSubMode = FrameAboutToMove;
    info.FrameFollow = 1;
    host_.GiveKeysToSubCommandBar();
    // The job and range buttons stay off until SetDown turns them back on.
    print_modes_.EnableJobButton(false);
    controls_.tbMPbtnRange->setEnabled(false);
}

void TPrintFrame::OriginClick()
{
    TZhdData* document = host_.Document();
    if (!document)
        return;
    TZhdHead& head = document->GetHeadPtr();
    // Kept so that a frame following the mouse can be drawn once more at the old reference point,
    // which takes it away.
    const int old_reference = ReferencePointOf(head.GetPrinterArea());
    TfmPrintOrigin& dialog = OriginDialog();
    dialog.SetReferencePoint(old_reference);
    QToolButton& origin = *controls_.tbMPbtnOrigin;
    const QRect button(origin.mapToGlobal(QPoint(0, 0)), origin.size());
    dialog.move(PlaceUnderControl(button, dialog.size(), ScreenRectOf(origin)));
    // The dialog is modal and the document may have been closed or replaced meanwhile, so the
    // change is made only to the same document.
    if (dialog.exec() == QDialog::Accepted && host_.Document() == document) {
        TInfoREG& info = document->GetInfoRegPtr();
        TZhdZoomF area = head.GetPrinterArea();
        const bool following = host_.State().CommandSubMode == FrameFollowsMouse;
        const TBPoint cursor = info.ScreenToWorld(PixelPoint(host_.State().CursorPoint));
        // A frame that stands still keeps its centre, so its drawing stays right. One that follows
        // hangs by its reference point at the cursor, so it moves: the old frame is drawn again to
        // erase it, then the new one.
        if (following)
            DrawFrameAt(*document, info.GetPrintFrameCentre(old_reference, cursor, *document));
        const int new_reference = dialog.ReferencePoint();
        // Only the tens digit changes. For example, code 42 with new reference point 7 gives 2 +
        // 70 = 72.
        area.SetCode(area.GetCode() % 10 + 10 * new_reference);
        head.SetPrinterArea(area);
        ShowPrintZoom(head.GetPrinterArea(), *document);
        if (following)
            DrawFrameAt(*document, info.GetPrintFrameCentre(new_reference, cursor, *document));
    }
    // The keys go back whether the dialog was accepted or cancelled.
    host_.GiveKeysToSubCommandBar();
}

void TPrintFrame::ScaleChange()
{
    TZhdData* document = host_.Document();
    if (!document)
        return;
    // Erases the frame at its present size. ShowPrintZoom stores the new area before the second
    // draw, so that draw uses the new scale.
    DrawFrameAt(*document, ShownFrameCentre(*document));
    TZhdZoomF area = document->GetHeadPtr().GetPrinterArea();
    const int item = controls_.cbPrintBai->currentIndex();
    // Items 0–6 set a preset and item 7 asks for a free value. Any other index leaves the scale as
    // it is, but the frame is still erased and drawn again.
    if (item >= 0 && item < FreeScaleItem) {
        area.SetScale(PresetPrintScale(item));
    } else if (item == FreeScaleItem) {
        // Starts from the current scale; it changes only when the box was accepted with a usable
        // value.
        double scale = area.GetScale();
        if (AskFreeScale(scale))
            area.SetScale(scale);
    }
    ShowPrintZoom(area, *document);
    DrawFrameAt(*document, ShownFrameCentre(*document));
    host_.GiveKeysToSubCommandBar();
}

// A percentage that makes no frame (0, below 0, not a number) is refused:
// the frame keeps its scale, and so does the free scale.
bool TPrintFrame::AskFreeScale(double& scale)
{
    TfmInputBox& box = InputBox();
    box.setWindowTitle(QtText(u8"印刷倍率設定"));
    box.Label1()->setText(QtText(u8"印刷倍率（％）を入力して下さい．"));
    box.Label2()->setText(QtText(u8"％"));
    box.ShowEditor(box.feBox());
    box.feBox()->SetPlace(3);
    // free_print_scale_ starts at 0, so the first ask offers the frame's current scale.
    if (!(free_print_scale_ > 0))
        free_print_scale_ = scale;
    // The box works in percent. For example, scale 0.8 shows as 80 and is read back as 0.8.
    box.feBox()->SetValue(free_print_scale_ * 100);
    box.move(controls_.cbPrintBai->mapToGlobal(QPoint(0, controls_.cbPrintBai->height())));
    if (box.exec() != QDialog::Accepted)
        return false;
    const double entered = box.feBox()->Value() * 0.01;
    if (!IsUsablePrintScale(entered)) {
        DialogService().Beep();
        return false;
    }
    scale = entered;
    free_print_scale_ = entered;
    return true;
}

void TPrintFrame::AngleExit(TKeysAfterExit keys)
{
    // Taking or refusing the angle can move the focus, which sends another FocusOut; the flag
    // stops that from coming back in. Without a document nothing is read.
    if (leaving_angle_box_ || !host_.Document())
        return;
    leaving_angle_box_ = true;
    const QString typed = controls_.hcbPrintAngle->currentText();
    const std::optional<TAngle> angle = ReadTypedAngle(typed);
    if (angle)
        TakeAngle(*angle);
    else
        RefuseAngle(typed);
    leaving_angle_box_ = false;
    // On a refusal the keys stay in the box and nothing is redrawn.
    if (!angle)
        return;
    if (keys == TKeysAfterExit::ToSubCommandBar)
        host_.GiveKeysToSubCommandBar();
    // A changed angle turns the frame, so the whole picture is redrawn.
    host_.Redraw("hcbPrintAngleExit()");
}

// The angle's own text goes on top of the history, shows in the box and is
// read as the angle in force: what the box shows is the angle the frame is
// turned by.
void TPrintFrame::TakeAngle(const TAngle& angle)
{
    THistoryComboBox& box = *controls_.hcbPrintAngle;
    // The formatted text goes to the history, not the typed one, so the same angle typed in two
    // ways becomes one entry.
    PushAngleHistory(box, SjisText(angle.Format(2, 10)));
    box.setCurrentIndex(0);
    // The edit field is set to the top item so that ApplyAngleText reads the formatted text back.
    box.setEditText(box.itemText(0));
    ApplyAngleText();
}

// The angle in force stays, and the box keeps the text as typed or picked.
// Nothing is told when the box has gone meanwhile (the frame mode left,
// the window closed), and the focus comes back to the box unless the text
// was changed.
void TPrintFrame::RefuseAngle(const QString& typed)
{
    THistoryComboBox* box = controls_.hcbPrintAngle;
    // The box is captured as a pointer and the text by value, because the check runs later, after
    // the focus has settled.
    TellRefusedOnceFocusSettles(*box, &host_.Window(), FloatConversionMessage(typed),
                                [box, typed] { return box->currentText() == typed; });
}

// A picked entry is read as a typed one: the settings file may hold
// anything, and an entry that is no angle turns nothing, refused as typed.
void TPrintFrame::AngleClick(int index)
{
    THistoryComboBox& box = *controls_.hcbPrintAngle;
    // An index of -1 (no choice) or one past the list does nothing.
    if (!host_.Document() || index < 0 || index >= box.count())
        return;
    const QString chosen = box.itemText(index);
    const std::optional<TAngle> angle = ReadTypedAngle(chosen);
    if (!angle) {
        // The refused item shows in the edit field, so that it is kept as typed.
        box.setEditText(chosen);
        RefuseAngle(chosen);
        return;
    }
    // The old entry is removed before TakeAngle puts the formatted text on top, so the list never
    // holds the angle twice.
    box.removeItem(index);
    TakeAngle(*angle);
    host_.GiveKeysToSubCommandBar();
    host_.Redraw("hcbPrintAngleClick()");
}

void TPrintFrame::ApplyAngleText()
{
    THistoryComboBox& box = *controls_.hcbPrintAngle;
    // Needs a document; AngleExit and AngleClick check for one before calling.
    TInfoREG& info = host_.Document()->GetInfoRegPtr();
    if (const std::optional<TAngle> angle = ReadTypedAngle(box.currentText())) {
        info.PrintAngle = angle->GetRadians();
        return;
    }
    // Index -1 unties the edit field from any history item, so the shown angle does not overwrite
    // an entry.
    box.setCurrentIndex(-1);
    box.setEditText(SjisText(TAngle(info.PrintAngle).Format(2, 10)));
}

void TPrintFrame::ColorPrintClick()
{
    TZhdData* document = host_.Document();
    if (!document)
        return;
    TZhdHead& head = document->GetHeadPtr();
    head.SetColorPrint(controls_.cbColorPrint->isChecked() ? 1 : 0);
    // The view state's colour switch follows the header's, which is what gets saved with the
    // drawing.
    document->GetInfoRegPtr().ColorPrint = head.GetColorPrint();
    host_.GiveKeysToSubCommandBar();
    host_.Redraw("ColorPrintClick()");
}

void TPrintFrame::ShowColorPrint(bool colour)
{
    controls_.cbColorPrint->setChecked(colour);
}

void TPrintFrame::SetAngleText(const QString& text)
{
    controls_.hcbPrintAngle->setEditText(text);
}

void TPrintFrame::ShowPrintZoom(const TZhdZoomF& area, TZhdData& document)
{
    controls_.tbMPbtnOrigin->setText(SjisText(LookUp(SharedDefine().BasePointNames, ReferencePointOf(area))));
    // Rounds to a whole percent to find the item; the area keeps its exact scale. For example,
    // 1.414 gives 141.4 + 0.5 = 141.9, truncated to 141, which is item 1.
    const int percent = static_cast<int>(std::trunc(area.GetScale() * 100 + 0.5));
    const int item = PrintScaleItem(percent);
    QComboBox& scales = *controls_.cbPrintBai;
    if (item == FreeScaleItem) {
        // Everything from item 7 on is removed, so there is exactly one free item and its text is
        // current.
        while (scales.count() > FreeScaleItem)
            scales.removeItem(FreeScaleItem);
        scales.addItem(FreePrintScaleText(area.GetScale()));
        // Remembered so that the next ask for a free scale offers this one.
        free_print_scale_ = area.GetScale();
    }
    scales.setCurrentIndex(item);
    // The area is written to the header last, after the toolbar shows it.
    document.GetHeadPtr().SetPrinterArea(area);
}

// --- The frame mode's click ---

void TPrintFrame::Click(TMouseRelease& release)
{
    if (!host_.Document())
        return;
    // Clicks in FrameLeavesItsPlace or FrameAboutToMove do nothing.
    switch (host_.State().CommandSubMode) {
    case FrameStandsStill:
        ClickStandingStill(release);
        break;
    case FrameFollowsMouse:
        ClickFollowing(release);
        break;
    default:
        break;
    }
}

// Left: the job, unless the click only took the focus from the search word;
// right: the frame starts to follow.
void TPrintFrame::ClickStandingStill(const TMouseRelease& release)
{
    if (release.button == TReleasedButton::Left) {
        if (!search_bar_.HasWordFocus())
            actions_.print_click();
        host_.GiveKeysToSubCommandBar();
    } else if (release.button == TReleasedButton::Right) {
        RangeClick();
    }
}

// Left or middle: down where it hangs. Right: down on the nearest point of
// the drawing (or the one a clock command found), with a marker there and
// the mouse moved onto it; no point near, no setting down.
void TPrintFrame::ClickFollowing(TMouseRelease& release)
{
    // Click has already checked that there is a document.
    TZhdData& document = *host_.Document();
    TInfoREG& info = document.GetInfoRegPtr();
    const QPoint at = release.action;
    // Left and middle clicks set the frame down at the clicked point as it is.
    TBPoint reference = info.ScreenToWorld(PixelPoint(at));
    if (release.button == TReleasedButton::Right) {
        // A pick_result of -1 means no point has been found yet; a point that is already set is
        // kept.
        if (release.pick_result == -1)
            release.pick_result = pointing_.SnapToFramePoint(at.x(), at.y(), release.picked_point, PointingTolerance);
        if (release.pick_result == -1) {
            // With no point near, the frame keeps following the mouse.
            tip_box_.ShowTip(sj(u8"　点がありません！　"), at.x(), at.y(), true);
            return;
        }
        const int d = ReferencePointOf(document.GetHeadPtr().GetPrinterArea());
        // Erases the frame hanging at the click, then draws it at the snapped point. SetDown does
        // not redraw, so this drawing is the one that stays.
        DrawFrameAt(document, info.GetPrintFrameCentre(d, reference, document));
        DrawFrameAt(document, info.GetPrintFrameCentre(d, release.picked_point, document));
        const TBPoint pixel = info.WorldToScreen(release.picked_point);
        pointing_.DrawMarker(pixel.GetXInt(), pixel.GetYInt(), true, true);
        // The view state's mouse point and the real cursor both move onto the snapped point.
        info.SetMouseScreen(pixel);
        host_.PaintBox().MoveCursorTo(TruncatedPixel(pixel));
        reference = release.picked_point;
    }
    SetDown(reference);
}

// No redraw: the frame stands drawn where it now is.
void TPrintFrame::SetDown(const TBPoint& reference)
{
    TZhdData& document = *host_.Document();
    host_.State().CommandSubMode = FrameStandsStill;
    // Undoes RangeClick's FrameFollow = 1.
    document.GetInfoRegPtr().FrameFollow = 0;
    print_modes_.EnableJobButton(true);
    controls_.tbMPbtnRange->setEnabled(true);
    TZhdHead& head = document.GetHeadPtr();
    TZhdZoomF area = head.GetPrinterArea();
    // The header keeps the frame's centre, not its reference point, so the centre is worked out
    // from the point and the scale.
    const TBPoint centre = document.GetInfoRegPtr().GetPrintFrameCentre(ReferencePointOf(area), reference, document);
    area.SetXY(centre.GetX(), centre.GetY());
    head.SetPrinterArea(area);
}

TBPoint TPrintFrame::ShownFrameCentre(TZhdData& document) const
{
    const TMainState& state = host_.State();
    const TZhdZoomF area = document.GetHeadPtr().GetPrinterArea();
    // The cursor counts only in frame mode while the frame follows the mouse; otherwise the stored
    // centre is used.
    if (state.CommandMode == FrameMode && state.CommandSubMode == FrameFollowsMouse) {
        const TInfoREG& info = document.GetInfoRegPtr();
        return info.GetPrintFrameCentre(ReferencePointOf(area), info.ScreenToWorld(PixelPoint(state.CursorPoint)),
                                        document);
    }
    return TBPoint(area.GetX(), area.GetY());
}

void TPrintFrame::DrawFrameAt(TZhdData& document, const TBPoint& centre)
{
    TInfoREG& info = document.GetInfoRegPtr();
    // When the preview is off, both the erasing call and the drawing call return here, so they
    // stay paired.
    if (info.PrintPreview == 0)
        return;
    TPaintBox& paint_box = host_.PaintBox();
    // Draws on the front picture and shows it, without a full redraw.
    TImageCanvas canvas(paint_box.Front());
    info.DrawPrintFrame(canvas, centre, document);
    paint_box.ShowFront();
}

TfmPrintOrigin& TPrintFrame::OriginDialog()
{
    // A form the getter gives is used first; otherwise one is made on first use and owned here,
    // with the main window as its parent.
    return GivenOrOwnForm(actions_.origin_dialog ? actions_.origin_dialog() : nullptr, own_origin_dialog_, &host_.Window());
}

TfmInputBox& TPrintFrame::InputBox()
{
    return GivenOrOwnForm(actions_.input_box ? actions_.input_box() : nullptr, own_input_box_, &host_.Window());
}
