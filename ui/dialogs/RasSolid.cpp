/*
 * Builds the image loading options dialog from its generated form, copies a TInfoREG into the
 * controls (Fill) and back (Read), and keeps the controls' enabling in line with the check boxes.
 * Each condition's check box is paired in rows_ with the controls it switches. EnableAll,
 * EnableRow and EnableJoins work everything out afresh from the current check states, so they may
 * run in any order and run again on each show. The number edits clamp their values when left, and
 * OK accepts only when no edit refused its text.
 */
#include "ui/dialogs/RasSolid.h"

#include "controls/NumberEdit.h"
#include "platform/ui/FormSupport.h"
#include "render/InfoReg.h"

#include "ui_RasSolid.h"

#include <QKeyEvent>
#include <QShowEvent>

#include <algorithm>
#include <utility>

namespace {

// Gives a check box as the 0 or 1 that Read stores in the TInfoREG flags.
int Flag(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

// An index the list has: below the first item the first, past the last the
// last.
void SelectIndex(QComboBox* list, int index)
{
    // For example, index 5 on a three-item list selects item 2, and -1 selects item 0.
    list->setCurrentIndex(std::clamp(index, 0, list->count() - 1));
}

} // namespace

TfmRasSolid::TfmRasSolid(QWidget* parent)
    : QDialog(parent)
    , ui_(std::make_unique<Ui::fmRasSolid>())
{
    ui_->setupUi(this);
    // The order must match LoadTimeRow, SaveSizeRow and RateRow, since the check box handlers
    // index rows_ by those values.
    rows_ = { {
        { ui_->cbRasLoadTime, { ui_->neRasLoadTime, ui_->Label1 } },
        { ui_->cbRasSaveSize, { ui_->neRasSaveSize, ui_->cmbRasSaveSize, ui_->Label2 } },
        { ui_->cbRasRate, { ui_->neRasRate, ui_->Label3 } },
    } };
    // Each edit is widened to fit its range and clamped to it when the focus leaves, so a rate
    // typed as 150 becomes 100. The range is captured by value because the pair ends with the
    // loop.
    for (const auto& limited : { std::pair { ui_->neRasLoadTime, LoadTimeRange },
                                 std::pair { ui_->neRasSaveSize, CacheSizeRange },
                                 std::pair { ui_->neRasRate, CacheRateRange } }) {
        TNumberEdit* edit = limited.first;
        const TSettingRange range = limited.second;
        edit->WidenForRange(range);
        connect(edit, &TNumberEdit::Left, this, [edit, range] { edit->SetValue(range.Clamped(edit->Value())); });
    }
    // The monochrome cache gates every row, so toggling it re-enables everything; a condition box
    // affects only its own row and the joins.
    connect(ui_->cbRasMonoCache, &QCheckBox::toggled, this, &TfmRasSolid::cbRasMonoCacheClick);
    connect(ui_->cbRasLoadTime, &QCheckBox::toggled, this, &TfmRasSolid::cbRasLoadTimeClick);
    connect(ui_->cbRasSaveSize, &QCheckBox::toggled, this, &TfmRasSolid::cbRasSaveSizeClick);
    connect(ui_->cbRasRate, &QCheckBox::toggled, this, &TfmRasSolid::cbRasRateClick);
    // An edit that refused its text (no number) has told the user and takes
    // the focus back for the text to be mended: OK waits for it.
    connect(ui_->btnExec, &QPushButton::clicked, this, [this] {
        // Accepts only when none of the three edits reports a refused text; otherwise the dialog
        // stays open.
        if (!AnyShownEditRefused({ ui_->neRasLoadTime, ui_->neRasSaveSize, ui_->neRasRate }))
            SetModalResult(this, QDialog::Accepted);
    });
    UseAsCancelButton(ui_->btmCancel);
    connect(ui_->btmCancel, &QPushButton::clicked, this, [this] { SetModalResult(this, QDialog::Rejected); });
    // Keys reach FormKeyDown first; returning true consumes the key.
    InstallKeyPreview(this, [this](QKeyEvent* event) { return FormKeyDown(event); });
    // Gives a consistent enabling before Fill. Fill's setChecked calls emit toggled whenever a
    // state changes, so the handlers then keep the enabling current.
    EnableAll();
}

TfmRasSolid::~TfmRasSolid() = default;

void TfmRasSolid::Fill(const TInfoREG& info)
{
    ui_->cbRasRelease->setChecked(info.Release != 0);
    ui_->cbRasMonoCache->setChecked(info.UseCache != 0);
    ui_->cbRasLoadTime->setChecked(info.LoadTime != 0);
    // A negative count shows as 0; for example, -5 becomes 0. Values above the range are not
    // clamped here.
    ui_->neRasLoadTime->SetValue(std::max(info.LoadTimeNum, 0));
    ui_->cbRasSaveSize->setChecked(info.SaveSize != 0);
    ui_->neRasSaveSize->SetValue(std::max(info.SaveSizeNum, 0));
    SelectIndex(ui_->cmbRasSaveSize, info.SaveSizeUnit);
    ui_->cbRasRate->setChecked(info.Rate != 0);
    ui_->neRasRate->SetValue(std::max(info.RateNum, 0));
    SelectIndex(ui_->cmbCombine1, info.Combine1);
    SelectIndex(ui_->cmbCombine2, info.Combine2);
}

void TfmRasSolid::Read(TInfoREG& info) const
{
    info.Release = Flag(ui_->cbRasRelease);
    info.UseCache = Flag(ui_->cbRasMonoCache);
    info.LoadTime = Flag(ui_->cbRasLoadTime);
    info.LoadTimeNum = ui_->neRasLoadTime->Value();
    info.SaveSize = Flag(ui_->cbRasSaveSize);
    info.SaveSizeNum = ui_->neRasSaveSize->Value();
    info.SaveSizeUnit = ui_->cmbRasSaveSize->currentIndex();
    info.Rate = Flag(ui_->cbRasRate);
    info.RateNum = ui_->neRasRate->Value();
    info.Combine1 = ui_->cmbCombine1->currentIndex();
    info.Combine2 = ui_->cmbCombine2->currentIndex();
}

const QComboBox* TfmRasSolid::Combine(int join) const
{
    // Any value other than 1 gives the second list, 0 and 3 included.
    return join == 1 ? ui_->cmbCombine1 : ui_->cmbCombine2;
}

void TfmRasSolid::FormShow()
{
    EnableAll();
}

void TfmRasSolid::cbRasMonoCacheClick()
{
    EnableAll();
}

void TfmRasSolid::cbRasLoadTimeClick()
{
    EnableRow(rows_[LoadTimeRow]);
    EnableJoins();
}

void TfmRasSolid::cbRasSaveSizeClick()
{
    EnableRow(rows_[SaveSizeRow]);
    EnableJoins();
}

void TfmRasSolid::cbRasRateClick()
{
    EnableRow(rows_[RateRow]);
    EnableJoins();
}

bool TfmRasSolid::FormKeyDown(QKeyEvent* event)
{
    // Return and Enter are both taken; every other key goes on to the focused control.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // Moving the focus keeps Enter from reaching the default button, so it never accepts the
    // dialog.
    focusNextChild();
    return true;
}

void TfmRasSolid::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore. Only a show the program
    // starts re-runs FormShow.
    if (!event->spontaneous())
        FormShow();
}

bool TfmRasSolid::CacheOn() const
{
    return ui_->cbRasMonoCache->isChecked();
}

void TfmRasSolid::EnableAll()
{
    for (const TConditionRow& row : rows_) {
        // A condition box depends only on the cache; its controls also need the box itself checked
        // (EnableRow).
        row.box->setEnabled(CacheOn());
        EnableRow(row);
    }
    EnableJoins();
}

void TfmRasSolid::EnableRow(const TConditionRow& row)
{
    // For example, with the cache on and the rate unchecked, the rate edit and its label are
    // disabled.
    const bool on = CacheOn() && row.box->isChecked();
    for (QWidget* control : row.controls)
        control->setEnabled(on);
}

void TfmRasSolid::EnableJoins()
{
    const bool load_time = ui_->cbRasLoadTime->isChecked();
    const bool save_size = ui_->cbRasSaveSize->isChecked();
    const bool rate = ui_->cbRasRate->isChecked();
    // The first join links the load time with the size or the rate; the second links the size with
    // the rate. With load time and rate checked but size unchecked, only the first list is
    // enabled.
    ui_->cmbCombine1->setEnabled(CacheOn() && load_time && (save_size || rate));
    ui_->cmbCombine2->setEnabled(CacheOn() && save_size && rate);
}
