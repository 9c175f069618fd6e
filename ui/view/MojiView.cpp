/*
 * Runs the text display dialog. Fill copies TInfoREG values and the menu marks into the controls
 * and into FixSize, RateSize and Margin, and Read copies them back. Every check box or list change
 * ends in UpdateControls, which enables, hides and relabels controls from the current choices. The
 * two number edits are checked when they lose focus (eventFilter) or on Enter (FormKeyDown).
 * TakeTyped parses them and records a refused edit in refused_, which btnExecClick reads to keep
 * the dialog open and which Fill and cmbTaniClick reset.
 */
#include "ui/view/MojiView.h"

#include "controls/ColourSwatch.h"
#include "controls/FloatEdit.h"
#include "controls/NumericEdit.h"
#include "core/TextUtil.h"
#include "platform/Numbers.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/FormSupport.h"
#include "platform/ui/NumberFormat.h"
#include "platform/ui/QtText.h"
#include "render/InfoReg.h"

#include "ui_MojiView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShowEvent>

#include <algorithm>
#include <optional>

namespace {

// Indices of cmbTani. Only exactly 0 or 1 stores a width on exit; elsewhere any index but
// Millimetres, including -1 with no selection, is treated as percent.
enum TUnit { Millimetres = 0, Percent = 1 };
// cmbColor index for the background colour; with it the hide-text box is disabled.
enum { ColourOfBackground = 0 };
// List indices at which a swatch appears: 2 in the outline's list, 1 in the box's list.
constexpr int chosen_outline_colour = 2;
constexpr int chosen_box_colour = 1;

// An edit's number as typed, as the dialog shows its numbers: with "."
// for the point, whatever the locale. Nothing for a text that is no finite
// number ("0,5", "1.2.3", "1e999"); a blank text is 0.
std::optional<double> TypedNumber(const QString& typed)
{
    return ReadTypedNumber(typed, QLocale::c());
}

QString NumberText(double value)
{
    return QString::fromStdString(FloatToStrGeneral(value));
}

QColor ColourOf(int packed)
{
    // Red from the low byte, green from the next, blue from the third, e.g. 0x0000ff gives pure
    // red; bits above 24 are ignored.
    return QColor(packed & 0xff, (packed >> 8) & 0xff, (packed >> 16) & 0xff);
}

int PackedOf(const QColor& colour)
{
    // Inverse of ColourOf for 0–255 components, e.g. red 255, green 128 gives 255 + 32768 = 33023.
    return colour.red() + colour.green() * 256 + colour.blue() * 65536;
}

struct TUnitTexts {
    const char8_t* title;
    const char8_t* hint;
};

TUnitTexts UnitTexts(int unit)
{
    // Any index but Millimetres, -1 included, gets the percent wording.
    if (unit == Millimetres)
        return { u8"輪郭の寸法( 0mm以上)", u8"図寸mm(0.1mm位が丁度良いと思う．)" };
    return { u8"輪郭の寸法( 0～100％)", u8"文字高の割合(3％位が丁度良いと思う．)" };
}

} // namespace

TfmMojiView::TfmMojiView(QWidget* parent)
    : QDialog(parent)
    , ui_(std::make_unique<Ui::fmMojiView>())
{
    ui_->setupUi(this);
    // A hidden swatch keeps its place: the dialog does not change size as
    // the colour choice changes.
    for (QWidget* widget : { static_cast<QWidget*>(ui_->stColor), static_cast<QWidget*>(ui_->Label5),
                             static_cast<QWidget*>(ui_->stColor2), static_cast<QWidget*>(ui_->Label6) }) {
        QSizePolicy policy = widget->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(policy);
    }
    for (TColourSwatch* swatch : { ui_->stColor, ui_->stColor2 })
        ApplyHint(swatch, QtText(u8"色を指定します．"));
    // The tag, 1 or 2, indexes colours_ as tag − 1.
    connect(ui_->stColor, &TColourSwatch::Clicked, this, [this] { stColorClick(1); });
    connect(ui_->stColor2, &TColourSwatch::Clicked, this, [this] { stColorClick(2); });
    // The filter turns a focus loss into the edit's check.
    for (QWidget* edit : { ui_->edEdgeMojiRange, ui_->edEdgeMojiRange2 })
        edit->installEventFilter(this);
    // Each end of each range shows whole; the two edits share a column and
    // keep one width.
    for (QLineEdit* edit : { ui_->edEdgeMojiRange, ui_->edEdgeMojiRange2 }) {
        WidenToShow(*edit, { NumberText(OutlineMillimetresRange.lowest), NumberText(OutlineMillimetresRange.highest),
                             NumberText(OutlinePercentRange.lowest), NumberText(OutlinePercentRange.highest),
                             NumberText(RangeBoxMarginRange.lowest), NumberText(RangeBoxMarginRange.highest) });
    }
    // toggled also fires when cbEdgeMojiClick unchecks the other box, and when Fill sets the
    // boxes.
    connect(ui_->cbEdgeMoji, &QCheckBox::toggled, this, [this] { cbEdgeMojiClick(1); });
    connect(ui_->cbEdgeMoji2, &QCheckBox::toggled, this, [this] { cbEdgeMojiClick(2); });
    connect(ui_->cmbColor, &QComboBox::activated, this, [this] { cmbColorClick(); });
    connect(ui_->cmbColor2, &QComboBox::activated, this, [this] { cmbColor2Click(); });
    connect(ui_->cmbTani, &QComboBox::activated, this, [this] { cmbTaniClick(); });
    connect(ui_->btnExec, &QPushButton::clicked, this, [this] { btnExecClick(); });
    UseAsCancelButton(ui_->btmCancel);
    connect(ui_->btmCancel, &QPushButton::clicked, this, [this] { SetModalResult(this, QDialog::Rejected); });
    // Enter reaches FormKeyDown before the focused control sees it.
    InstallKeyPreview(this, [this](QKeyEvent* event) { return FormKeyDown(event); });
}

TfmMojiView::~TfmMojiView() = default;

void TfmMojiView::Fill(const TInfoREG& info, const TTextDisplayMarks& marks)
{
    ui_->cbMojiWaku->setChecked(marks.frames);
    ui_->cbEmbedMoji->setChecked(marks.embedded);
    // These set calls fire toggled and so cbEdgeMojiClick; with both marks set, the range box, set
    // later, unchecks the outline.
    ui_->cbEdgeMoji->setChecked(marks.outline);
    ui_->cbEdgeMoji2->setChecked(marks.range_box);
    ui_->cbFinalMoji->setChecked(marks.last);
    // A new fill forgets any refused edit, so "決定" closes again.
    refused_ = nullptr;
    Margin = info.EdgeMojiRange;
    ui_->edEdgeMojiRange2->setText(NumberText(Margin));
    // An index outside a list leaves it without a selection.
    ui_->cmbTani->setCurrentIndex(info.EdgeMojiFixRate < ui_->cmbTani->count() ? info.EdgeMojiFixRate : -1);
    FixSize = info.EdgeMojiFixSize;
    RateSize = info.EdgeMojiRateSize;
    // The shown width follows the stored unit: 0 gives FixSize, any other value RateSize.
    ui_->edEdgeMojiRange->setText(NumberText(info.EdgeMojiFixRate != 0 ? RateSize : FixSize));
    ui_->cmbColor->setCurrentIndex(info.EdgeMojiColorKind < ui_->cmbColor->count() ? info.EdgeMojiColorKind : -1);
    ui_->cmbColor2->setCurrentIndex(info.EdgeMojiColorKind2 < ui_->cmbColor2->count() ? info.EdgeMojiColorKind2
                                                                                      : -1);
    SetSwatch(1, info.EdgeMojiColor);
    SetSwatch(2, info.EdgeMojiColor2);
    ui_->cbMojiNonView->setChecked(info.EdgeMojiNonView != 0);
    ui_->cbEdgeMojiMode->setChecked(info.EdgeMojiEasy != 0);
}

void TfmMojiView::Read(TInfoREG& info, TTextDisplayMarks& marks) const
{
    marks = { ui_->cbMojiWaku->isChecked(), ui_->cbEmbedMoji->isChecked(), ui_->cbEdgeMoji->isChecked(),
              ui_->cbEdgeMoji2->isChecked(), ui_->cbFinalMoji->isChecked() };
    // The edit's text is read again, so a number typed but not yet checked counts; a non-number
    // falls back to Margin, the last value taken.
    info.EdgeMojiRange = TypedNumber(ui_->edEdgeMojiRange2->text()).value_or(Margin);
    // -1 when cmbTani has no selection.
    info.EdgeMojiFixRate = ui_->cmbTani->currentIndex();
    info.EdgeMojiFixSize = FixSize;
    info.EdgeMojiRateSize = RateSize;
    info.EdgeMojiColorKind = ui_->cmbColor->currentIndex();
    info.EdgeMojiColorKind2 = ui_->cmbColor2->currentIndex();
    // colours_ holds what SetSwatch stored, from Fill or from the colour chooser.
    info.EdgeMojiColor = colours_[0];
    info.EdgeMojiColor2 = colours_[1];
    info.EdgeMojiNonView = ui_->cbMojiNonView->isChecked() ? 1 : 0;
    info.EdgeMojiEasy = ui_->cbEdgeMojiMode->isChecked() ? 1 : 0;
}

void TfmMojiView::FormShow()
{
    UpdateControls();
}

void TfmMojiView::UpdateControls()
{
    const bool outline = ui_->cbEdgeMoji->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*> { ui_->Label2, ui_->Label3, ui_->edEdgeMojiRange,
                                                              ui_->cmbTani, ui_->cmbColor, ui_->cbEdgeMojiMode })
        control->setEnabled(outline);
    // A text can be hidden only behind an outline that is not the
    // background colour.
    const int colour_kind = ui_->cmbColor->currentIndex();
    const bool chosen_outline = outline && colour_kind == chosen_outline_colour;
    ui_->stColor->setVisible(chosen_outline);
    ui_->Label5->setVisible(chosen_outline);
    ui_->cbMojiNonView->setEnabled(outline && colour_kind != ColourOfBackground);

    const TUnitTexts unit = UnitTexts(ui_->cmbTani->currentIndex());
    ui_->Label2->setText(QtText(unit.title));
    const QString hint = QtText(unit.hint);
    ApplyHint(ui_->edEdgeMojiRange, hint);
    ApplyHint(ui_->cmbTani, hint);

    const bool range_box = ui_->cbEdgeMoji2->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*> { ui_->Label1, ui_->Label4, ui_->edEdgeMojiRange2,
                                                              ui_->cmbColor2 })
        control->setEnabled(range_box);
    // The box's swatch shows only for index chosen_box_colour of its own list.
    const bool chosen_box = range_box && ui_->cmbColor2->currentIndex() == chosen_box_colour;
    ui_->stColor2->setVisible(chosen_box);
    ui_->Label6->setVisible(chosen_box);
}

void TfmMojiView::cbEdgeMojiClick(int tag)
{
    // The outline and the range box exclude each other.
    QCheckBox* clicked = tag == 1 ? ui_->cbEdgeMoji : ui_->cbEdgeMoji2;
    QCheckBox* other = tag == 1 ? ui_->cbEdgeMoji2 : ui_->cbEdgeMoji;
    if (clicked->isChecked())
        other->setChecked(false);
    UpdateControls();
}

void TfmMojiView::cmbColorClick()
{
    UpdateControls();
}

void TfmMojiView::cmbColor2Click()
{
    UpdateControls();
}

void TfmMojiView::cmbTaniClick()
{
    // Each unit shows its own value; nothing is converted. A text the edit
    // refused goes with the unit it was typed for.
    if (refused_ == ui_->edEdgeMojiRange)
        refused_ = nullptr;
    // With no selection (-1), RateSize is shown.
    ui_->edEdgeMojiRange->setText(NumberText(ui_->cmbTani->currentIndex() == Millimetres ? FixSize : RateSize));
    UpdateControls();
}

// Without a unit the width is only kept from going below 0.
void TfmMojiView::edEdgeMojiRangeExit()
{
    // A refused text leaves FixSize and RateSize as they were.
    const std::optional<double> typed = TakeTyped(ui_->edEdgeMojiRange);
    if (!typed)
        return;
    double value = *typed;
    const int unit = ui_->cmbTani->currentIndex();
    if (unit == Millimetres) {
        value = OutlineMillimetresRange.Clamped(value);
        FixSize = value;
    } else if (unit == Percent) {
        // E.g. 150 typed in percent becomes 100, is stored as RateSize and shown as 100.
        value = OutlinePercentRange.Clamped(value);
        RateSize = value;
    } else {
        // No stored value changes here, only the edit's text.
        value = std::max(value, 0.0);
    }
    ui_->edEdgeMojiRange->setText(NumberText(value));
}

void TfmMojiView::edEdgeMojiRange2Exit()
{
    const std::optional<double> typed = TakeTyped(ui_->edEdgeMojiRange2);
    if (!typed)
        return;
    // E.g. -5 becomes -1 and 12 becomes 10.
    Margin = RangeBoxMarginRange.Clamped(*typed);
    ui_->edEdgeMojiRange2->setText(NumberText(Margin));
}

// An enabled edit holding a text it refused has told the user and has the
// focus back for the text to be mended; closing now would take its old
// value behind the user's back.
void TfmMojiView::btnExecClick()
{
    // A refused text in a disabled edit no longer blocks, because Read takes the stored values
    // instead.
    if (refused_ && refused_->isEnabled())
        return;
    SetModalResult(this, QDialog::Accepted);
}

// Nothing is told when the dialog has closed meanwhile, and the focus comes
// back to the edit, its text as typed, unless it was given another text or
// disabled.
std::optional<double> TfmMojiView::TakeTyped(QLineEdit* edit)
{
    const QString typed = edit->text();
    const std::optional<double> value = TypedNumber(typed);
    if (value) {
        // Only this edit's refusal is cleared; one still standing in the other edit stays.
        if (refused_ == edit)
            refused_ = nullptr;
        return value;
    }
    // refused_ holds a single edit, so a refusal in the second edit replaces one in the first.
    refused_ = edit;
    // The check runs when the message is due: still this edit, the same text, enabled.
    TellRefusedOnceFocusSettles(*edit, this, FloatConversionMessage(typed), [this, edit, typed] {
        return refused_ == edit && edit->text() == typed && edit->isEnabled();
    });
    return std::nullopt;
}

void TfmMojiView::stColorClick(int tag)
{
    // The chooser starts from the current colour; a cancel leaves the swatch as it was.
    QColor colour = ColourOf(colours_[static_cast<std::size_t>(tag - 1)]);
    if (DialogService().ChooseColor(this, colour))
        SetSwatch(tag, PackedOf(colour));
}

bool TfmMojiView::FormKeyDown(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus == ui_->edEdgeMojiRange || focus == ui_->edEdgeMojiRange2) {
        // Leaving the edit checks it, as a click elsewhere would.
        focusNextChild();
        // When the focus stays on the edit, no focus-out reached the filter, so the check is
        // called here.
        if (QApplication::focusWidget() == focus) {
            if (focus == ui_->edEdgeMojiRange)
                edEdgeMojiRangeExit();
            else
                edEdgeMojiRange2Exit();
        }
    }
    // click() runs btnExecClick, which stays open while an enabled edit holds a refused text; the
    // key is consumed either way.
    ui_->btnExec->click();
    return true;
}

void TfmMojiView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show the program asks for refreshes the controls; a spontaneous one from the window
    // system does not.
    if (!event->spontaneous())
        FormShow();
}

bool TfmMojiView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        if (watched == ui_->edEdgeMojiRange)
            edEdgeMojiRangeExit();
        else if (watched == ui_->edEdgeMojiRange2)
            edEdgeMojiRange2Exit();
    }
    return QDialog::eventFilter(watched, event);
}

void TfmMojiView::SetSwatch(int tag, int colour)
{
    // The packed value is kept as given and drawn through ColourOf.
    colours_[static_cast<std::size_t>(tag - 1)] = colour;
    QLabel* swatch = Swatch(tag);
    QPalette palette = swatch->palette();
    // The swatch shows its Window colour as its fill.
    palette.setColor(QPalette::Window, ColourOf(colour));
    swatch->setPalette(palette);
}

QLabel* TfmMojiView::Swatch(int tag) const
{
    return tag == 1 ? ui_->stColor : ui_->stColor2;
}
