#include "ui/print/OutputSetting.h"

#include "controls/FloatEdit.h"
#include "controls/HistoryComboBox.h"
#include "core/Finite.h"
#include "core/TextUtil.h"
#include "platform/Numbers.h"
#include "platform/ShiftJis.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/FormFont.h"
#include "platform/ui/FormSupport.h"
#include "platform/ui/QtText.h"

#include "ui_OutputSetting.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShowEvent>

#include <array>
#include <tuple>
#include <utility>

namespace {

constexpr int form_font_pixels = 12;
constexpr double mm_per_inch = 25.4;

constexpr char8_t missing_size_message[] =
    u8"出力サイズが指定されていません．\n図寸mm (横 , 縦) を 0 より大きい数で入力して下さい．";
constexpr char8_t no_pixel_size_message[] =
    u8"この出力サイズと解像度では，イメージが 0 dot になります．\n図寸mm (横 , 縦) を大きくするか，解像度を上げて下さい．";

// The lists' items by index; a list without a selection (or an index the
// table does not have) reads as the last entry.
constexpr std::array<const char*, 5> extension_of_type { "bmp", "jpg", "emf", "wmf", "bmp" };
constexpr std::array<int, 9> quality_of_compression { 10, 25, 35, 50, 65, 75, 90, 100, 50 };
constexpr std::array<int, 6> bits_of_pixel_format { 1, 4, 8, 16, 24, 1 };

enum TFileType { BitmapType = 0, JpegType = 1, EmfType = 2, WmfType = 3 };
constexpr int true_colour_item = 4;
constexpr int no_compression_item = 7;

template <typename T, std::size_t N> T ByIndex(const std::array<T, N>& table, int index)
{
    return index >= 0 && index < static_cast<int>(N) - 1 ? table[static_cast<std::size_t>(index)] : table.back();
}

// A list's item, or no selection for an index it does not have.
void SelectItem(QComboBox& list, int index)
{
    list.setCurrentIndex(index >= 0 && index < list.count() ? index : -1);
}

// Whole pixels of a length in pixels: a half and more counts as one more.
// A size beyond an int saturates, so the job sees it too large.
int PixelCount(double pixels)
{
    return TruncateToInt(pixels + 0.5);
}

std::pair<int, int> PixelSizeOf(double width_mm, double height_mm, int dpi)
{
    constexpr double inch_per_mm = 1 / mm_per_inch;
    return { PixelCount(width_mm * inch_per_mm * dpi), PixelCount(dpi * (height_mm * inch_per_mm)) };
}

} // namespace

TfmOutputSetting::TfmOutputSetting(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , ui_(std::make_unique<Ui::TfmOutputSetting>())
{
    ui_->setupUi(this);
    UseFormFont(this, form_font_pixels);
    // The form's proportional face draws the full-width forms of digits and
    // letters as narrow as the ASCII ones: in its face of fixed widths the
    // size box shows "１２ａ" typed as it was typed, not as "12a".
    UseFormFont(ui_->hcbOutputSize, form_font_pixels);
    setFixedSize(size());
    ui_->hcbOutputSize->SetSaveFileName(QStringLiteral("Zuview"));
    ui_->hcbOutputSize->SetSaveSectionName(QStringLiteral("OutputSize"));
    ui_->hcbOutputSize->Loaded();
    NormaliseLoadedSizes();
    ui_->hcbOutputSize->installEventFilter(this);
    ui_->hcbOutputSize->lineEdit()->installEventFilter(this);
    for (THistoryComboBox* list : { ui_->hcbOutputSize, ui_->hcbDpi, ui_->hcbPixelFormat })
        connect(list, &QComboBox::activated, this, [this] { hcbDpiClick(); });
    connect(ui_->hcbExt, &QComboBox::activated, this, [this] { hcbExtClick(); });
    connect(ui_->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    UseAsCancelButton(ui_->Button2);
    connect(ui_->Button2, &QPushButton::clicked, this, [this] { SetModalResult(this, QDialog::Rejected); });
    InstallKeyPreview(this, [this](QKeyEvent* event) { return FormKeyDown(event); });
}

TfmOutputSetting::~TfmOutputSetting() = default;

void TfmOutputSetting::Fill(const TOutputChoice& choice)
{
    SelectItem(*ui_->hcbDpi, choice.Dpi);
    SelectItem(*ui_->hcbExt, choice.Ext);
    SelectItem(*ui_->hcbComp, choice.Comp);
    SelectItem(*ui_->hcbPixelFormat, choice.PixelFormat);
}

TOutputChoice TfmOutputSetting::Choice() const
{
    return { SizeText(), ui_->hcbDpi->currentIndex(), ui_->hcbExt->currentIndex(), ui_->hcbComp->currentIndex(),
             ui_->hcbPixelFormat->currentIndex() };
}

// A cancelled showing leaves nothing behind: not a size it put into the
// history, not a list it changed.
std::optional<TOutputChoice> TfmOutputSetting::Run(const TOutputChoice& current)
{
    const THeld before = Held();
    Fill(current);
    if (exec() != QDialog::Accepted) {
        Restore(before);
        return std::nullopt;
    }
    return Choice();
}

void TfmOutputSetting::GetOutputSize(double& width, double& height) const
{
    std::tie(width, height) = OutputSize();
}

double TfmOutputSetting::GetOutputWidth() const { return OutputSize().first; }
double TfmOutputSetting::GetOutputHeight() const { return OutputSize().second; }

int TfmOutputSetting::GetDpi() const
{
    return TruncateToInt(DpiValue());
}

void TfmOutputSetting::GetPixelSize(int& width, int& height) const
{
    std::tie(width, height) = PixelSize();
}

int TfmOutputSetting::GetPixelWidth() const { return PixelSize().first; }
int TfmOutputSetting::GetPixelHeight() const { return PixelSize().second; }

QString TfmOutputSetting::GetExtension() const
{
    return QString::fromLatin1(ByIndex(extension_of_type, ui_->hcbExt->currentIndex()));
}

int TfmOutputSetting::GetJpegQuality() const
{
    return ByIndex(quality_of_compression, ui_->hcbComp->currentIndex());
}

int TfmOutputSetting::GetBitCount() const
{
    return ByIndex(bits_of_pixel_format, ui_->hcbPixelFormat->currentIndex());
}

TImageOutputSettings TfmOutputSetting::Settings() const
{
    const auto [width_mm, height_mm] = OutputSize();
    return SettingsFor(Choice(), width_mm, height_mm);
}

TImageOutputSettings TfmOutputSetting::SettingsFor(const TOutputChoice& choice, double width_mm,
                                                   double height_mm) const
{
    TImageOutputSettings settings;
    settings.Extension = ByIndex(extension_of_type, choice.Ext);
    settings.WidthMm = width_mm;
    settings.HeightMm = height_mm;
    settings.Dpi = TruncateToInt(DpiAt(choice.Dpi));
    std::tie(settings.PixelWidth, settings.PixelHeight) = PixelSizeOf(width_mm, height_mm, settings.Dpi);
    settings.BitCount = ByIndex(bits_of_pixel_format, choice.PixelFormat);
    settings.JpegQuality = ByIndex(quality_of_compression, choice.Comp);
    return settings;
}

QString TfmOutputSetting::BuildSizeText() const
{
    const auto [width, height] = OutputSize();
    const double dpi = DpiValue();
    const std::string dots
        = StringPrintf("(%.0f x %.0f dot)", width / mm_per_inch * dpi, dpi * (height / mm_per_inch));
    return QString::fromStdString(FormatImageSize(width, height, dpi, GetBitCount())) + QStringLiteral("  ")
        + QString::fromStdString(dots);
}

QString TfmOutputSetting::BuildPitchText() const
{
    return QString::fromStdString(StringPrintf("(%s mm / dot)", FloatToStrGeneral(mm_per_inch / DpiValue()).c_str()));
}

void TfmOutputSetting::UpdateTypeControls()
{
    const int type = ui_->hcbExt->currentIndex();
    const bool metafile = type == EmfType || type == WmfType;
    const bool jpeg = type == JpegType;
    ui_->hcbDpi->setEnabled(!metafile);
    ui_->hcbComp->setEnabled(jpeg);
    ui_->hcbPixelFormat->setEnabled(!jpeg && !metafile);
    // The program's selections: the labels stay as the user's last choice
    // made them.
    if (jpeg || metafile)
        ui_->hcbPixelFormat->setCurrentIndex(true_colour_item);
    else
        ui_->hcbComp->setCurrentIndex(no_compression_item);
}

// The type fixes its lists first, so that the size label is the one of
// the colour depth the image will have.
void TfmOutputSetting::FormShow()
{
    ui_->hcbOutputSize->setCurrentIndex(0);
    UpdateTypeControls();
    RebuildLabels();
}

bool TfmOutputSetting::FormKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    // The cancel button's key; QDialog's own would close at once.
    if (event->key() == Qt::Key_Escape) {
        ui_->Button2->click();
        return true;
    }
    return false;
}

// A text that makes no image at the resolution chosen stays in the box,
// normalised, for the user to mend, and never reaches the history: "決定"
// refuses it. A text with a field that is no number is refused as the
// number edits refuse one: told, kept as typed, the keys back in the box.
void TfmOutputSetting::hcbOutputSizeExit()
{
    if (leaving_size_box_)
        return;
    leaving_size_box_ = true;
    THistoryComboBox& box = *ui_->hcbOutputSize;
    const QString typed = box.currentText();
    refused_size_ = ReadOutputSize(typed).no_number ? std::optional(typed) : std::nullopt;
    const QString size = refused_size_ ? typed : NormaliseOutputSizeText(typed);
    if (!refused_size_ && SizeFault(size) == TSizeFault::None) {
        EnterInHistory(size);
    } else {
        box.setCurrentIndex(-1);
        box.setEditText(size);
    }
    if (refused_size_)
        RefuseSize(typed);
    ShowSizeText();
    leaving_size_box_ = false;
}

// Nothing is told when the dialog has gone meanwhile; the focus comes back
// to the box unless its text was changed.
void TfmOutputSetting::RefuseSize(const QString& typed)
{
    THistoryComboBox* box = ui_->hcbOutputSize;
    TellRefusedOnceFocusSettles(*box, this, FloatConversionMessage(typed),
                                [box, typed] { return box->currentText() == typed; });
}

// The size is taken as leaving the box takes it, whether the keys were
// there or not (a key press on the button leaves nothing): a size left in
// the box while the resolution gave it no pixel enters the history once a
// resolution makes an image of it. A text refused as the box was left, and
// told then (by the click on the button too), waits to be mended.
void TfmOutputSetting::Button1Click()
{
    if (refused_size_ != ui_->hcbOutputSize->currentText())
        hcbOutputSizeExit();
    if (refused_size_)
        return;
    const TSizeFault fault = SizeFault(ui_->hcbOutputSize->currentText());
    if (fault != TSizeFault::None) {
        ShowMessage(this, QtText(fault == TSizeFault::Missing ? missing_size_message : no_pixel_size_message),
                    QMessageBox::Warning);
        ui_->hcbOutputSize->setFocus(Qt::OtherFocusReason);
        ui_->hcbOutputSize->lineEdit()->selectAll();
        return;
    }
    SetModalResult(this, QDialog::Accepted);
}

// A size is read from the file as one typed into the box is: an entry an
// older version kept as it was typed shows as the size it gives, once, and
// one that gives none is not offered, whether it was left unfinished
// (" , ") or is no size ("841x594 , 841x594", which gave 841 x 841 where
// the user meant another size, or "420297 , 420297" of "420 297").
void TfmOutputSetting::NormaliseLoadedSizes()
{
    THistoryComboBox& box = *ui_->hcbOutputSize;
    QStringList sizes;
    for (int i = 0; i < box.count(); ++i) {
        const std::optional<std::pair<double, double>> paper = TypedOutputSize(box.itemText(i));
        if (!paper || !GivesOutputPaper(*paper))
            continue;
        const QString size = OutputSizeText(*paper);
        if (!sizes.contains(size))
            sizes.append(size);
    }
    box.clear();
    box.addItems(sizes);
}

// No paper (a side not above 0, or no number) is a missing size; a paper
// whose pixels at the chosen resolution round to none on a side makes no
// image, which the job would only call too large.
TfmOutputSetting::TSizeFault TfmOutputSetting::SizeFault(const QString& size_text) const
{
    const std::optional<std::pair<double, double>> paper = TypedOutputSize(size_text);
    if (!paper || !GivesOutputPaper(*paper))
        return TSizeFault::Missing;
    const auto [width_mm, height_mm] = *paper;
    const auto [width, height] = PixelSizeOf(width_mm, height_mm, GetDpi());
    return width < 1 || height < 1 ? TSizeFault::NoPixel : TSizeFault::None;
}

void TfmOutputSetting::EnterInHistory(const QString& size)
{
    THistoryComboBox& box = *ui_->hcbOutputSize;
    PushHistory(box, size, output_size_history_length);
    box.setCurrentIndex(0);
    box.setEditText(box.itemText(0));
}

void TfmOutputSetting::hcbDpiClick()
{
    RebuildLabels();
}

// A type that fixes the colour depth changes the image's memory.
void TfmOutputSetting::hcbExtClick()
{
    UpdateTypeControls();
    ShowSizeText();
}

THistoryComboBox* TfmOutputSetting::hcbOutputSize() const { return ui_->hcbOutputSize; }
THistoryComboBox* TfmOutputSetting::hcbDpi() const { return ui_->hcbDpi; }
THistoryComboBox* TfmOutputSetting::hcbExt() const { return ui_->hcbExt; }
THistoryComboBox* TfmOutputSetting::hcbComp() const { return ui_->hcbComp; }
THistoryComboBox* TfmOutputSetting::hcbPixelFormat() const { return ui_->hcbPixelFormat; }
QLabel* TfmOutputSetting::Label9() const { return ui_->Label9; }
QLabel* TfmOutputSetting::Label10() const { return ui_->Label10; }
QLabel* TfmOutputSetting::Label11() const { return ui_->Label11; }
QPushButton* TfmOutputSetting::Button1() const { return ui_->Button1; }
QPushButton* TfmOutputSetting::Button2() const { return ui_->Button2; }

bool TfmOutputSetting::eventFilter(QObject* watched, QEvent* event)
{
    THistoryComboBox& box = *ui_->hcbOutputSize;
    // Opening the box's own list is not leaving it.
    if (event->type() == QEvent::FocusOut && (watched == &box || watched == box.lineEdit())
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason && !box.hasFocus())
        hcbOutputSizeExit();
    return QDialog::eventFilter(watched, event);
}

void TfmOutputSetting::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfmOutputSetting::RebuildLabels()
{
    ShowSizeText();
    ui_->Label11->setText(BuildPitchText());
}

// The hidden Label10 keeps the colour depth the size text was built for.
void TfmOutputSetting::ShowSizeText()
{
    ui_->Label9->setText(BuildSizeText());
    ui_->Label10->setNum(ui_->hcbPixelFormat->currentIndex());
}

// The view state keeps its texts in Shift-JIS.
std::string TfmOutputSetting::SizeText() const
{
    return Utf8ToSjis(ui_->hcbOutputSize->currentText().toStdString());
}

std::pair<double, double> TfmOutputSetting::OutputSize() const
{
    return TypedOutputSize(ui_->hcbOutputSize->currentText()).value_or(std::pair { 0.0, 0.0 });
}

std::pair<int, int> TfmOutputSetting::PixelSize() const
{
    const auto [width_mm, height_mm] = OutputSize();
    return PixelSizeOf(width_mm, height_mm, GetDpi());
}

// hcbDpi's text as a number, untruncated: the labels use it so.
double TfmOutputSetting::DpiValue() const
{
    return DpiAt(ui_->hcbDpi->currentIndex());
}

// An index the list does not have reads as no resolution, 0.
double TfmOutputSetting::DpiAt(int index) const
{
    return LeadingFloat(ui_->hcbDpi->itemText(index).toStdString());
}

TfmOutputSetting::THeld TfmOutputSetting::Held() const
{
    const THistoryComboBox& sizes = *ui_->hcbOutputSize;
    THeld held;
    for (int i = 0; i < sizes.count(); ++i)
        held.sizes.append(sizes.itemText(i));
    held.size_text = sizes.currentText();
    held.lists = Choice();
    return held;
}

void TfmOutputSetting::Restore(const THeld& held)
{
    refused_size_.reset();
    THistoryComboBox& sizes = *ui_->hcbOutputSize;
    sizes.clear();
    sizes.addItems(held.sizes);
    sizes.setCurrentIndex(static_cast<int>(held.sizes.indexOf(held.size_text)));
    sizes.setEditText(held.size_text);
    Fill(held.lists);
    RebuildLabels();
}
