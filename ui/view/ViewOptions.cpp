/*
 * Keeps the drawing-view options of the toolbar, the text and raster menus and two detail dialogs
 * in step with the document's TInfoREG. Each click calls ApplyViewOptions with a group number,
 * which copies only that group's controls into TInfoREG, and then redraws. DrawingLoaded sets the
 * outline and last marks from the drawing before it runs every group. DrawOrder is a two-digit
 * code: its units digit holds the state of the first raster/solid items, and its tens digit is a
 * row of the TRasSolidOrder table, whose marks UpdateMenuStates shows on five menu items. Two
 * tool-button hints summarise the current state from those same marks and settings.
 */
#include "ui/view/ViewOptions.h"

#include "controls/NumberEdit.h"
#include "document/ZhdData.h"
#include "platform/ShiftJis.h"
#include "platform/ui/FormSupport.h"
#include "platform/ui/QtText.h"
#include "ui/dialogs/RasSolid.h"
#include "ui/view/MojiView.h"
#include "ui/window/SettingKeys.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>

namespace TRasSolidOrder {

namespace {

// Layer orders of TInfoREG: 1 layer order, 2 reverse; colour orders: 1
// line-colour order, 2 reverse; the view's own orders stand for both in the
// last row.
constexpr TOrderRow rows[] = {
    { 1, 0, { true, false, false, false, false } }, { 1, 1, { true, false, true, false, false } },
    { 1, 2, { true, false, false, true, false } },  { 2, 0, { false, true, false, false, false } },
    { 2, 1, { false, true, true, false, false } },  { 2, 2, { false, true, false, true, false } },
    { -1, -1, { false, false, false, false, true } },
};
// The index of the table's last row. AfterOrderClick moves to it when the output-settings item is
// checked, and treats it as row 0 for every other item.
constexpr int own_orders = 6;

} // namespace

// The table has seven rows, so a tens digit outside 0 to 6 gives null, which UpdateMenuStates
// shows as no order item marked.
const TOrderRow* RowOf(int tens)
{
    return tens >= 0 && tens < static_cast<int>(std::size(rows)) ? &rows[tens] : nullptr;
}

int AfterFirstClick(int code, bool solids_item, bool was_checked)
{
    // Only the units digit changes; the tens digit (the order row) is kept. The solids item sets 1
    // when it was checked and 2 when it was not, and the other item sets 0 or 1. Example: code 31
    // with the solids item unchecked gives 32.
    int units = 0;
    if (!solids_item)
        units = was_checked ? 0 : 1;
    else
        units = was_checked ? 1 : 2;
    return code / 10 * 10 + units;
}

int AfterOrderClick(int code, TOrderItem item, bool was_checked)
{
    int tens = code / 10;
    const int units = code % 10;
    // A digit the table does not have is drawn as the first row; so it
    // changes from there.
    if (tens == own_orders || !RowOf(tens))
        tens = 0;
    // Rows 0 to 2 hold the layer order and rows 3 to 5 the reverse order, each as no colour,
    // colour and reverse colour. So the layer items move by 3 and the colour items move within a
    // group of three. Clicking a checked layer item keeps the row; clicking a checked colour or
    // output-settings item clears it.
    switch (item) {
    case ByOutputSettings:
        // Unchecking it returns to row 0; the row used before it was checked is not remembered.
        tens = was_checked ? 0 : own_orders;
        break;
    case ByLayer:
        if (!was_checked)
            tens -= 3;
        break;
    case ByReverseLayer:
        if (!was_checked)
            tens += 3;
        break;
    case ByColour:
        if (was_checked)
            tens -= 1;
        else
            tens = tens == 2 ? 1 : tens == 5 ? 4 : tens + 1;
        break;
    case ByReverseColour:
        if (was_checked)
            tens -= 2;
        else
            tens = tens == 1 ? 2 : tens == 4 ? 5 : tens + 2;
        break;
    }
    // The max keeps the tens digit at 0 or more, as when row 6 was reset to 0 and the layer item
    // then subtracted 3. The units digit passes through unchanged.
    return std::max(tens, 0) * 10 + units;
}

} // namespace TRasSolidOrder

// The separator parts are added whatever the marks are, so with every mark off the state is just
// the three separators and the hint keeps its layout.
std::string TextViewState(bool frames, bool embedded, bool outline, bool range_box, bool last)
{
    std::string state;
    const auto add = [&state](bool marked, const char8_t* text) {
        if (marked)
            state += Utf8Text(text);
    };
    add(frames, u8"枠");
    add(true, u8"｜");
    add(embedded, u8"埋");
    add(true, u8"｜");
    add(outline, u8"縁");
    add(range_box, u8"範");
    add(true, u8"｜");
    add(last, u8"後");
    return state;
}

namespace {

// The hint of a tool button whose state the hint shows.
void ApplyStateHint(QWidget* button, const char8_t* purpose, const std::string& state)
{
    // The hint is the purpose text, then, on a new line, the state between the bracket texts.
    ApplyHint(button, QtText(purpose) + QtText(u8"\n現在の状態［ ") + QString::fromStdString(state)
                          + QtText(u8" ］|"));
}

} // namespace

TViewOptions::TViewOptions(TMainWindowHost& host, const TViewOptionsControls& controls)
    : TMainFeature(host)
    , controls_(controls)
{
}

TViewOptions::~TViewOptions() = default;

std::vector<TSettingsBlock> TViewOptions::SettingsBlocks()
{
    return { ViewCheckKeys().Block(TSettingsPart::ViewCheck) };
}

// The options as the controls and the menu marks hold them; a check box set
// from the file runs its handler, so TInfoREG follows. The search bar's
// check sits among them in the file.
TSettingKeys TViewOptions::ViewCheckKeys()
{
    const TViewOptionsControls& c = controls_;
    // Needs a document: the real-number and choice keys bind straight to fields of its TInfoREG,
    // while the flag and integer keys bind to controls.
    TInfoREG& info = host_.Document()->GetInfoRegPtr();
    using V = TSettingKeys::TKind;
    TSettingKeys keys;
    keys.Flag("ViewCheck", "Width", BindChecked(c.cbWidthView));
    keys.Flag("ViewCheck", "Transparent", BindChecked(c.cbTransparent));
    keys.Flag("ViewCheck", "ColorTransparent", BindChecked(c.cbColorTransparent));
    keys.Flag("ViewCheck", "Trace", BindChecked(c.cbTrace));
    keys.Add("ViewCheck", "TraceWidth", V::Int, 50, TraceWidthRange, BindValue(c.neTrace));
    keys.Flag("ViewCheck", "Search", BindChecked(c.cbSearch), 1);
    keys.Flag("ViewCheck", "MojiWaku", BindChecked(c.miMojiWaku));
    keys.Flag("ViewCheck", "EmbedMoji", BindChecked(c.miEmbedMoji));
    keys.Flag("ViewCheck", "EdgeMoji", BindChecked(c.miEdgeMoji));
    keys.Flag("ViewCheck", "EdgeMoji2", BindChecked(c.miEdgeMoji2));
    keys.Flag("ViewCheck", "FinalMoji", BindChecked(c.miFinalMoji));
    keys.Add("ViewCheck", "EdgeMojiRange", V::Real, 0.0, RangeBoxMarginRange, BindNumber(info.EdgeMojiRange));
    keys.Add("ViewCheck", "EdgeMojiFixSize", V::Real, 0.1, OutlineMillimetresRange, BindNumber(info.EdgeMojiFixSize));
    keys.Add("ViewCheck", "EdgeMojiRateSize", V::Real, 3.0, OutlinePercentRange, BindNumber(info.EdgeMojiRateSize));
    keys.Choice("ViewCheck", "EdgeMojiFixRate", 0, 1, BindNumber(info.EdgeMojiFixRate));
    keys.Choice("ViewCheck", "EdgeMojiColorKind", 0, 2, BindNumber(info.EdgeMojiColorKind));
    keys.Choice("ViewCheck", "EdgeMojiColorKind2", 0, 1, BindNumber(info.EdgeMojiColorKind2));
    // The colours take 0 to 0xFFFFFF, the range of 24-bit colour values.
    keys.Choice("ViewCheck", "EdgeMojiColor", 0, 0xFFFFFF, BindNumber(info.EdgeMojiColor));
    keys.Choice("ViewCheck", "EdgeMojiColor2", 0, 0xFFFFFF, BindNumber(info.EdgeMojiColor2));
    keys.Choice("ViewCheck", "EdgeMojiNonView", 0, 1, BindNumber(info.EdgeMojiNonView));
    keys.Choice("ViewCheck", "EdgeMojiEasy", 0, 1, BindNumber(info.EdgeMojiEasy));
    keys.Add("ViewCheck", "PrtPitch", V::Int, 20, PrintPitchRange, BindValue(c.nePrtPitch));
    return keys;
}

void TViewOptions::UseDialogs(TfmRasSolid* ras_solid, TfmMojiView* moji_view)
{
    // These are kept for RasSolidDialog and MojiViewDialog, which pass them to GivenOrOwnForm
    // together with the owned forms.
    ras_solid_ = ras_solid;
    moji_view_ = moji_view;
}

TInfoREG& TViewOptions::Info()
{
    // Requires a document; each caller in this file tests host_.Document() before calling it.
    return host_.Document()->GetInfoRegPtr();
}

bool TViewOptions::WidthView() const
{
    return controls_.cbWidthView->isChecked();
}

void TViewOptions::EnableWidthView(bool enabled)
{
    controls_.cbWidthView->setEnabled(enabled);
}

bool TViewOptions::ValueEditHasFocus() const
{
    // TViewNavigation's Enter handling reads this.
    return HasFocusWithin(controls_.neTrace) || HasFocusWithin(controls_.nePrtPitch);
}

void TViewOptions::ApplyViewOptions(int group)
{
    TZhdData* document = host_.Document();
    if (!document)
        return;
    const TViewOptionsControls& c = controls_;
    TInfoREG& info = document->GetInfoRegPtr();
    // Group 0 runs every group from 1 to 7 in order; any other number runs only its own group. A
    // number outside 1 to 7 changes nothing but still gives the keys to the sub-command bar.
    const auto runs = [group](int number) { return group == 0 || group == number; };
    if (runs(1))
        info.LineWidthDisplay = c.cbWidthView->isChecked() ? 1 : 0;
    if (runs(2)) {
        info.Transparent = c.cbTransparent->isChecked() ? 1 : 0;
        info.ColorTransparent = c.cbColorTransparent->isChecked() ? 1 : 0;
        // Either transparency counts, and the trace controls are enabled only while one of them is
        // on.
        const bool transparent = info.Transparent != 0 || info.ColorTransparent != 0;
        // Transparency shows images on a white background; solids go first
        // then, so that the images lie over them.
        document->GetPenMapPtr()["B"] = TZhdPen(transparent ? 0xFFFFFF : 0x000000, 1);
        for (QWidget* control : std::initializer_list<QWidget*> { c.cbTrace, c.neTrace, c.Label1 })
            control->setEnabled(transparent);
        // With group 0, group 3 runs next and sets the trace width and the edit's enabled state
        // again, from the trace check alone.
        info.TraceWidth = transparent && c.cbTrace->isChecked() ? c.neTrace->Value() : 0;
        // Only the units digit changes, with the tens digit (the order row) kept: 2 with
        // transparency, 1 without. Example: 41 becomes 42 when transparency is turned on.
        info.DrawOrder = info.DrawOrder / 10 * 10 + (transparent ? 2 : 1);
        // Keeps the first-item and order marks in step with the new code.
        UpdateMenuStates(info.DrawOrder);
    }
    if (runs(3)) {
        const bool trace = c.cbTrace->isChecked();
        info.TraceWidth = trace ? c.neTrace->Value() : 0;
        c.neTrace->setEnabled(trace);
    }
    if (runs(4))
        info.MojiWaku = c.miMojiWaku->isChecked() ? 1 : 0;
    if (runs(5))
        info.EmbedMoji = c.miEmbedMoji->isChecked() ? 1 : 0;
    if (runs(6))
        info.EdgeMoji = c.miEdgeMoji->isChecked() ? 1 : c.miEdgeMoji2->isChecked() ? 2 : 0;
    if (runs(7))
        info.FinalMoji = c.miFinalMoji->isChecked() ? 1 : 0;
    host_.GiveKeysToSubCommandBar();
}

void TViewOptions::UpdateMenuStates(int code)
{
    const TViewOptionsControls& c = controls_;
    const int units = code % 10;
    // Units 1 or 2 check the first item N2, and units 2 also checks N4; N4 and N6 are enabled only
    // in those cases. Example: code 52 checks N2 and N4, and row 5 marks N12 and N14.
    c.N2->setChecked(units == 1 || units == 2);
    c.N4->setChecked(units == 2);
    const bool first = units == 1 || units == 2;
    c.N4->setEnabled(first);
    c.N6->setEnabled(first);
    const TRasSolidOrder::TOrderRow* row = TRasSolidOrder::RowOf(code / 10);
    QAction* const items[] = { c.N11, c.N12, c.N13, c.N14, c.N15 };
    for (std::size_t i = 0; i < std::size(items); ++i)
        items[i]->setChecked(row && row->marks[i]);
}

void TViewOptions::UpdateLayerOrderButton(int order)
{
    // Any value other than 1 or 2, including 0 from StepOrder, shows the third caption.
    const char8_t* caption = order == 1 ? u8"レイヤ順" : order == 2 ? u8"レイヤ逆順" : u8"レイヤ順無";
    controls_.btnLay->setText(QtText(caption));
}

void TViewOptions::UpdateColorOrderButton(int order)
{
    // Values 1 to 3 pick their own captions; 0 and any other value show the last one.
    const char8_t* caption = order == 1   ? u8"線色順"
                             : order == 2 ? u8"線色逆順"
                             : order == 3 ? u8"データ逆順"
                                          : u8"データ順";
    controls_.btnCol->setText(QtText(caption));
}

void TViewOptions::UpdateTextViewHint()
{
    const TViewOptionsControls& c = controls_;
    // The five text marks are passed in the order TextViewState takes them.
    ApplyStateHint(c.tbtnMojiView, u8"文字表示に関する指定をします．\nクリックすると詳細設定が開きます．",
                   TextViewState(c.miMojiWaku->isChecked(), c.miEmbedMoji->isChecked(), c.miEdgeMoji->isChecked(),
                                 c.miEdgeMoji2->isChecked(), c.miFinalMoji->isChecked()));
}

void TViewOptions::UpdateRasterHint()
{
    if (!host_.Document())
        return;
    const TInfoREG& info = Info();
    const TfmRasSolid& dialog = RasSolidDialog();
    std::string state;
    // Each part is added only when its setting is non-zero; the separator after the first part
    // always appears.
    if (info.Release != 0)
        state += Utf8Text(u8"解");
    state += Utf8Text(u8"｜");
    // The cache details appear only while the cache is on.
    if (info.UseCache != 0) {
        state += Utf8Text(u8"キャッシュ");
        // The joins as the dialog was last left: a join it disabled joins
        // nothing.
        const auto join = [&state](const QComboBox* list) {
            if (list->isEnabled()) {
                // Piece by piece: GCC 12 warns falsely about " " + a string.
                state += ' ';
                state += list->currentText().toStdString();
                state += ' ';
            }
        };
        if (info.LoadTime != 0)
            state += Utf8Text(u8"｜") + std::to_string(info.LoadTimeNum) + Utf8Text(u8"ミリ秒以上");
        join(dialog.Combine(1));
        if (info.SaveSize != 0) {
            static const char* const units[] = { "Byte", "KB", "MB", "GB", "TB" };
            // A unit index outside the five known units is shown with the ?B text.
            const bool known = info.SaveSizeUnit >= 0 && info.SaveSizeUnit < static_cast<int>(std::size(units));
            state += std::to_string(info.SaveSizeNum) + (known ? units[info.SaveSizeUnit] : "?B") + Utf8Text(u8"以下");
        }
        join(dialog.Combine(2));
        if (info.Rate != 0)
            state += std::to_string(info.RateNum) + Utf8Text(u8"％以下");
    }
    ApplyStateHint(controls_.tbtnRasSolid,
                   u8"画像データの表示順と読込に関する設定をします．\n▼をクリックすると表示順が\nボタンをクリック"
                   u8"すると読込設定が開きます．",
                   state);
}

void TViewOptions::SettingsLoaded()
{
    // The drawing uses the pitch and the trace width the toolbar shows; the
    // file sets the edits after the check boxes that copied them.
    PrtPitchExit();
    TraceExit();
    // The hints are rebuilt last, from the marks and raster settings the file has set.
    UpdateTextViewHint();
    UpdateRasterHint();
}

void TViewOptions::ShowOrders()
{
    if (!host_.Document())
        return;
    const TInfoREG& info = Info();
    UpdateLayerOrderButton(info.LayerOrder);
    UpdateColorOrderButton(info.ColorOrder);
    UpdateMenuStates(info.DrawOrder);
}

void TViewOptions::DrawingLoaded()
{
    if (!host_.Document())
        return;
    const TViewOptionsControls& c = controls_;
    const TInfoREG& info = Info();
    c.miFinalMoji->setChecked(info.FinalMoji != 0);
    // An EdgeMoji outside 0 to 2 leaves the two outline marks as they were; ApplyViewOptions(0)
    // then writes the value those marks give back over it.
    if (info.EdgeMoji >= 0 && info.EdgeMoji <= 2) {
        c.miEdgeMoji->setChecked(info.EdgeMoji == 1);
        c.miEdgeMoji2->setChecked(info.EdgeMoji == 2);
    }
    // The frame and embedded marks are not set from the drawing, so this copies their current
    // marks over the drawing's MojiWaku and EmbedMoji.
    ApplyViewOptions(0);
    UpdateTextViewHint();
    ShowOrders();
}

void TViewOptions::WidthViewClick()
{
    ApplyViewOptions(1);
    host_.Redraw("WidthViewClick()");
}

void TViewOptions::TransparentClick()
{
    const TViewOptionsControls& c = controls_;
    ApplyViewOptions(2);
    std::string label;
    if (c.cbTransparent->isChecked())
        label += "Mono";
    if (c.cbColorTransparent->isChecked())
        label += "Color";
    // The label names the transparency checks that are on.
    host_.Redraw(label + "TranparentClick()");
}

void TViewOptions::TraceClick()
{
    ApplyViewOptions(3);
    host_.Redraw("TraceClick()");
}

void TViewOptions::TextFrameBoxClick()
{
    ApplyViewOptions(4);
    host_.Redraw("TextFrameClick()");
}

void TViewOptions::EmbeddedTextBoxClick()
{
    ApplyViewOptions(5);
    host_.Redraw("EmembedTextClick()");
}

void TViewOptions::TraceExit()
{
    const TViewOptionsControls& c = controls_;
    // The value is clamped first, so any width written below lies within TraceWidthRange.
    c.neTrace->SetValue(TraceWidthRange.Clamped(c.neTrace->Value()));
    // Transparency enables the edit with the trace rule off; the rule stays
    // off until it is checked.
    if (host_.Document() && c.cbTrace->isChecked())
        Info().TraceWidth = c.neTrace->Value();
}

void TViewOptions::PrtPitchExit()
{
    TNumberEdit* edit = controls_.nePrtPitch;
    // The line types' pitch is divided by it.
    edit->SetValue(PrintPitchRange.Clamped(edit->Value()));
    // Without a document the clamped value stays only in the edit; the next exit, or
    // SettingsLoaded, copies it over.
    if (host_.Document())
        Info().PrtPitch = edit->Value();
}

void TViewOptions::LayerOrderClick()
{
    // Count 3 cycles LayerOrder through 0, 1 and 2.
    StepOrder(&TInfoREG::LayerOrder, 3, &TViewOptions::UpdateLayerOrderButton, "LayerOrderClick()");
}

void TViewOptions::ColorOrderClick()
{
    // Count 4 cycles ColorOrder through 0 to 3.
    StepOrder(&TInfoREG::ColorOrder, 4, &TViewOptions::UpdateColorOrderButton, "ColorOrderClick()");
}

void TViewOptions::StepOrder(int TDrawSettings::*order, int count, void (TViewOptions::*show)(int),
                             const char* label)
{
    if (!host_.Document())
        return;
    int& value = Info().*order;
    // An order read from a drawing may be anything; the step never
    // overflows.
    value = static_cast<int>((static_cast<long long>(value) + 1) % count);
    (this->*show)(value);
    // As in the other menu handlers, the keys go back to the sub-command bar before the redraw.
    host_.GiveKeysToSubCommandBar();
    host_.Redraw(label);
}

void TViewOptions::RasSolidFirstClick(const QAction* item, bool was_checked)
{
    if (!host_.Document())
        return;
    TInfoREG& info = Info();
    // N4 is the solids item; any other action counts as the other first item.
    info.DrawOrder = TRasSolidOrder::AfterFirstClick(info.DrawOrder, item == controls_.N4, was_checked);
    UpdateMenuStates(info.DrawOrder);
    host_.GiveKeysToSubCommandBar();
    host_.Redraw("RasSolidOrderClick()");
}

void TViewOptions::RasSolidOrderClick(const QAction* item, bool was_checked)
{
    if (!host_.Document())
        return;
    const TViewOptionsControls& c = controls_;
    const QAction* const items[] = { c.N11, c.N12, c.N13, c.N14, c.N15 };
    // The item's position among N11 to N15, from 0 to 4, is passed as its TOrderItem; an action
    // not in the list is ignored.
    const auto found = std::find(std::begin(items), std::end(items), item);
    if (found == std::end(items))
        return;
    TInfoREG& info = Info();
    info.DrawOrder = TRasSolidOrder::AfterOrderClick(
        info.DrawOrder, static_cast<TRasSolidOrder::TOrderItem>(found - std::begin(items)), was_checked);
    UpdateMenuStates(info.DrawOrder);
    host_.GiveKeysToSubCommandBar();
    host_.Redraw("RasSolidOrder2Click()");
}

void TViewOptions::TextItemClick(const QAction* item)
{
    const TViewOptionsControls& c = controls_;
    std::string label;
    // Data 1 to 5 select groups 4 to 7, with the outline and range-box items both using group 6.
    // Any other data applies nothing, yet the hint is still rebuilt and a redraw runs with an
    // empty label.
    switch (item->data().toInt()) {
    case 1:
        ApplyViewOptions(4);
        label = "TextFrameClick()";
        break;
    case 2:
        ApplyViewOptions(5);
        label = "EmembedTextClick()";
        break;
    case 3:
        // The outline and the range box exclude each other.
        c.miEdgeMoji2->setChecked(false);
        ApplyViewOptions(6);
        label = "EdgeTextClick()";
        break;
    case 4:
        c.miEdgeMoji->setChecked(false);
        ApplyViewOptions(6);
        label = "EdgeText2Click()";
        break;
    case 5:
        ApplyViewOptions(7);
        label = "FinalTextClick()";
        break;
    default:
        break;
    }
    UpdateTextViewHint();
    host_.GiveKeysToSubCommandBar();
    host_.Redraw(label);
}

void TViewOptions::RasLoadConfigClick()
{
    if (!host_.Document())
        return;
    const TViewOptionsControls& c = controls_;
    TfmRasSolid& dialog = RasSolidDialog();
    // The dialog is filled from the current TInfoREG and opened modally under its tool button.
    dialog.Fill(Info());
    PlaceUnderButton(&dialog, c.tbtnRasSolid);
    const int result = dialog.exec();
    // The window may have closed meanwhile.
    if (result == QDialog::Accepted && host_.Document()) {
        // Only an accepted dialog is read back; a cancelled one leaves TInfoREG and the hint
        // unchanged.
        dialog.Read(Info());
        UpdateRasterHint();
        host_.GiveKeysToSubCommandBar();
        host_.Redraw("RasSolidConfig()");
    }
    // The keys go back to the sub-command bar whether or not the dialog was accepted.
    host_.GiveKeysToSubCommandBar();
}

void TViewOptions::TextDetailClick()
{
    if (!host_.Document())
        return;
    const TViewOptionsControls& c = controls_;
    TfmMojiView& dialog = MojiViewDialog();
    QAction* const items[] = { c.miMojiWaku, c.miEmbedMoji, c.miEdgeMoji, c.miEdgeMoji2, c.miFinalMoji };
    // The dialog gets the five text marks in the menu's order.
    dialog.Fill(Info(), { items[0]->isChecked(), items[1]->isChecked(), items[2]->isChecked(),
                          items[3]->isChecked(), items[4]->isChecked() });
    PlaceUnderButton(&dialog, c.tbtnMojiView);
    const int result = dialog.exec();
    if (result == QDialog::Accepted && host_.Document()) {
        TTextDisplayMarks marks;
        dialog.Read(Info(), marks);
        // The returned marks are put on the menu items first, so that ApplyViewOptions(0) copies
        // them into TInfoREG.
        const bool checked[] = { marks.frames, marks.embedded, marks.outline, marks.range_box, marks.last };
        for (std::size_t i = 0; i < std::size(items); ++i)
            items[i]->setChecked(checked[i]);
        ApplyViewOptions(0);
        UpdateTextViewHint();
        host_.GiveKeysToSubCommandBar();
        host_.Redraw("MojiVIewDetail()");
    }
    host_.GiveKeysToSubCommandBar();
}

TfmRasSolid& TViewOptions::RasSolidDialog()
{
    return GivenOrOwnForm(ras_solid_, own_ras_solid_, &host_.Window());
}

TfmMojiView& TViewOptions::MojiViewDialog()
{
    return GivenOrOwnForm(moji_view_, own_moji_view_, &host_.Window());
}
