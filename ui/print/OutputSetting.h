#pragma once

// TfmOutputSetting: "ファイルに出力", the image file an image output writes.
// The user chooses the piece of the drawing's paper to write (width and
// height in millimetres, with a history of the last ten sizes), the
// resolution, the file type, the JPEG compression and the colour depth;
// the dialog shows the image's size in pixels with its memory, and the
// millimetres per pixel, as the choices change.
//
// The program makes the dialog once and reuses it: its controls keep their
// state between showings, and the size history lives in "Zuview.ini",
// section "OutputSize". The four lists keep no history of their own: the
// image-output mode sets their selections from the view state before each
// showing and takes them back after "決定" (Fill, Choice, Run); "取消"
// puts the dialog back as it was before it opened. The output job reads
// what "決定" kept in the view state (SettingsFor), never the controls, so
// that a cancelled showing cannot decide the file, and its file covers the
// frame on the screen.
//
// The size text is "width , height" in millimetres (ui/print/OutputSize.h);
// leaving the size box normalises what was typed to the numbers the size
// is taken as ("420..297" and "420,297" give "420 , 297", a single number
// a square, "420.50" "420.5", the full-width "８４１，５９４" "841 , 594"),
// and a normalised text stays as it is. Blanks may stand around a side,
// never inside one: "420 297" is no size, nor is a text with anything else
// in a side ("12a", "841x594", "abc") or a third side. Such a text is
// refused as the number edits refuse one: "'<text>' は浮動小数点数では
// ありません" once the focus has settled, the text kept as typed and the
// keys back in the box, and "決定" waits for it to be mended. The box
// draws its text in the form's face of fixed widths, so that a text typed
// in full-width forms ("１２ａ") shows in them, as the message quotes it.
// A text with a side left empty ("420,") stays as typed; one without a
// side (an empty box on the first use) is 0 x 0. Only a size of two sides
// above 0 that makes an image of at least a pixel a side at the chosen
// resolution goes into the history, and "決定" takes no other: it says
// that the size is missing, or that it gives no pixel, and leaves the
// dialog open at the size box, the text as it stands selected. The
// history in the settings file is read as the box reads a size typed: a
// size an older version kept as it was typed shows as the size it gives,
// and one that gives none is not offered.
//
// Enter never closes the dialog: it moves the focus to the next control,
// so a size typed and confirmed with Enter is normalised and shown first.

#include "print/ImageOutputSettings.h"
#include "ui/print/OutputSize.h"
#include "ui/print/PrintModes.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <utility>

class QKeyEvent;
class QLabel;
class QPushButton;
class QShowEvent;
class THistoryComboBox;

namespace Ui {
class TfmOutputSetting;
}

class TfmOutputSetting : public QDialog {
    Q_OBJECT
public:
    // The size history's length.
    static constexpr int output_size_history_length = 10;

    explicit TfmOutputSetting(QWidget* parent = nullptr);
    // Saves the size history.
    ~TfmOutputSetting() override;

    // The four lists select the choice's indexes (-1 or one beyond the
    // items: none); the size box keeps its own text.
    void Fill(const TOutputChoice& choice);
    // The size box's text and the four selected indexes.
    TOutputChoice Choice() const;
    // Fill, shown modally; the choice after "決定", nothing after "取消",
    // which leaves the dialog as it was before: its size history, the size
    // box's text and the four selections.
    std::optional<TOutputChoice> Run(const TOutputChoice& current);

    // Read from the controls at the time of the call. The size is the one
    // leaving the size box takes of its text (TypedOutputSize); a text that
    // gives none gives 0 x 0.
    void GetOutputSize(double& width, double& height) const;
    double GetOutputWidth() const;
    double GetOutputHeight() const;
    // hcbDpi's number, truncated.
    int GetDpi() const;
    void GetPixelSize(int& width, int& height) const;
    int GetPixelWidth() const;
    int GetPixelHeight() const;
    // By the selected index; no selection gives "bmp", 50 and 1.
    QString GetExtension() const;
    int GetJpegQuality() const;
    int GetBitCount() const;
    // All of them, as the controls stand.
    TImageOutputSettings Settings() const;
    // All of them for a choice (the view state's) on paper of the given
    // millimetres, whatever the controls show: what the output job writes.
    TImageOutputSettings SettingsFor(const TOutputChoice& choice, double width_mm, double height_mm) const;

    // "49.8 MB  (4961 x 3508 dot)": the memory of the uncompressed image and
    // its pixels, at hcbDpi's number untruncated.
    QString BuildSizeText() const;
    // "(0.0846666666666667 mm / dot)".
    QString BuildPitchText() const;
    // Enables the lists the file type uses and fixes what it fixes; the
    // labels are not rebuilt (hcbExtClick rebuilds the size label).
    void UpdateTypeControls();

    // Handlers.
    void FormShow();
    // Enter: true, the focus moved on. Esc: the cancel button.
    bool FormKeyDown(QKeyEvent* event);
    void hcbOutputSizeExit();
    void hcbDpiClick();
    void hcbExtClick();
    // "決定": closes with OK, the size on top of the history, when the size
    // makes an image at the resolution chosen; else says that the size is
    // missing or gives no pixel and gives the size box the keys.
    void Button1Click();

    // The controls, for the window's tests.
    THistoryComboBox* hcbOutputSize() const;
    THistoryComboBox* hcbDpi() const;
    THistoryComboBox* hcbExt() const;
    THistoryComboBox* hcbComp() const;
    THistoryComboBox* hcbPixelFormat() const;
    QLabel* Label9() const;
    QLabel* Label10() const;
    QLabel* Label11() const;
    QPushButton* Button1() const;
    QPushButton* Button2() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // What a cancelled showing gives back.
    struct THeld {
        QStringList sizes;
        QString size_text;
        TOutputChoice lists;
    };
    // Why "決定" refuses a size text, if it does.
    enum class TSizeFault { None, Missing, NoPixel };

    THeld Held() const;
    void Restore(const THeld& held);
    void RebuildLabels();
    // The history as it is loaded: each size normalised; sizes that give no
    // paper (a damaged file, an older version's empty size) and repeats go,
    // so the box shows none of them.
    void NormaliseLoadedSizes();
    TSizeFault SizeFault(const QString& size_text) const;
    // Told once the focus has settled, the keys then back in the box.
    void RefuseSize(const QString& typed);
    // The size goes to the top of the history and shows in the box.
    void EnterInHistory(const QString& size);
    void ShowSizeText();
    std::string SizeText() const;
    // Millimetres of the size box's text (0 x 0 when it gives none) and
    // their pixels.
    std::pair<double, double> OutputSize() const;
    std::pair<int, int> PixelSize() const;
    double DpiValue() const;
    double DpiAt(int index) const;

    std::unique_ptr<Ui::TfmOutputSetting> ui_;
    bool leaving_size_box_ = false;
    // The size box's text as it was refused when the box was last left.
    std::optional<QString> refused_size_;
};
