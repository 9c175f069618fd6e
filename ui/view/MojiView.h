#pragma once

// TfmMojiView: how texts are drawn, in one dialog: text frames, embedded
// text, an outline around the characters or a filled box around each
// string with their colours and sizes, texts hidden behind a coloured
// outline, a simplified outline, and texts drawn last.
//
// The dialog edits copies: the caller fills it from TInfoREG and the marks
// of the text display menu (Fill), shows it modally and, after "決定",
// reads it back (Read). The outline width has a value per unit, millimetres
// and percent of the text height; the edit shows the one of the unit
// chosen, and both are read back.
//
// Numbers typed are read as reals with "." for the point, full-width
// digits, signs and points as their ASCII forms, a blank text as 0; leaving
// an edit clamps its value to the edit's range. A text that is no finite
// number ("0,5", "abc") is refused when the edit is left: nothing is
// stored, the user is told "'<text>' は浮動小数点数ではありません", and the
// text stays as typed with the focus back in the edit; "決定" does not
// close the dialog while an enabled edit holds it. Enter closes the dialog
// with "決定" after the edit with the focus was checked.

#include "platform/ui/SettingRange.h"
#include "render/Forward.h"

#include <QDialog>

#include <array>
#include <memory>
#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QShowEvent;
namespace Ui {
class fmMojiView;
}

// What the dialog's edits take, and the settings file with them: the
// outline's width in millimetres and in per cent of the text's height, and
// the margin of the text range box in millimetres.
inline constexpr TSettingRange OutlineMillimetresRange { 0, 1e9 };
inline constexpr TSettingRange OutlinePercentRange { 0, 100 };
inline constexpr TSettingRange RangeBoxMarginRange { -1, 10 };

// The marks of the text display menu the dialog shows as check boxes.
struct TTextDisplayMarks {
    bool frames = false;
    bool embedded = false;
    bool outline = false;
    bool range_box = false;
    bool last = false;
    bool operator==(const TTextDisplayMarks&) const = default;
};

class TfmMojiView : public QDialog {
    Q_OBJECT
public:
    explicit TfmMojiView(QWidget* parent = nullptr);
    ~TfmMojiView() override;

    void Fill(const TInfoREG& info, const TTextDisplayMarks& marks);
    void Read(TInfoREG& info, TTextDisplayMarks& marks) const;

    // Handlers.
    void FormShow();
    void UpdateControls();
    // `tag` 1 is the outline's box, 2 the range box's.
    void cbEdgeMojiClick(int tag);
    void cmbColorClick();
    void cmbColor2Click();
    void cmbTaniClick();
    void edEdgeMojiRangeExit();
    void edEdgeMojiRange2Exit();
    void btnExecClick();
    // `tag` 1 is the outline's swatch, 2 the range box's.
    void stColorClick(int tag);
    // True when the key was consumed.
    bool FormKeyDown(QKeyEvent* event);

    // The outline width in millimetres and in percent of the text height.
    double FixSize = 0;
    double RateSize = 0;
    // The range box's margin as filled or last taken from its edit: what a
    // text refused in it, then disabled, leaves.
    double Margin = 0;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A swatch's colour: red + green * 256 + blue * 65536, kept as given.
    void SetSwatch(int tag, int colour);
    QLabel* Swatch(int tag) const;
    // The number typed in the edit; nothing, the text refused, when it is
    // no number.
    std::optional<double> TakeTyped(QLineEdit* edit);

    std::unique_ptr<Ui::fmMojiView> ui_;
    std::array<int, 2> colours_ {};
    // The edit holding a text it refused, until it is left with a number or
    // given a value.
    QLineEdit* refused_ = nullptr;
};
