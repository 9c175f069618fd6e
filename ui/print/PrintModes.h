#pragma once

// TPrintModes: the two frame modes of the main window, print mode and
// image-output mode. Both are command mode 1 with the print toolbar and the
// print frame on the drawing; they differ in where the frame's paper comes
// from (the printer's page, or the output size in millimetres), in the
// toolbar's labels and in what the job button does (print through the
// progress dialog, or write an image file).
//
// The mode buttons' radio behaviour is TCommandModes'; it calls PrintPush
// and OutputPush after it set the buttons, and each asks it for the down
// states to decide whether its mode is on or off.
//
//   state              print preview  command mode  print toolbar   file output
//   no frame mode      0              as set        hidden          as set
//   print mode         1              1             print labels    0
//   image-output mode  1              1             output labels   1
//
// Entering print mode always clears the file output: the menu's "印刷(&P)"
// does not pass through the mode buttons, and after image-output mode the
// job button would otherwise still write an image.

#include "ui/window/MainFeature.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QToolButton;
class QWidget;
class TCommandModes;
class TContinuousPrintList;
class TInfoREG;
class TPrinting;
class TViewOptions;
class TZhdZoomF;

// The image output's settings, as the output settings dialog edits them.
struct TOutputChoice {
    // Width and height of the drawing's paper in millimetres, "w , h", or
    // one number for a square.
    std::string SizeText;
    int Dpi = 0;
    int Ext = 0;
    int Comp = 0;
    int PixelFormat = 0;
};

// The image output's settings the view state keeps: what the last "決定"
// of the output settings dialog chose.
TOutputChoice CurrentOutputChoice(const TInfoREG& info);

// The print toolbar's row and its buttons that run and set up the job.
struct TPrintModesControls {
    QWidget* tbMainPrint = nullptr;
    QToolButton* tbMPbtnPrint = nullptr;
    QToolButton* tbMPbtnPrintSet = nullptr;
    QToolButton* tbMPbtnPrintSet2 = nullptr;
    QToolButton* tbMPbtnPrintInfo = nullptr;
};

class TPrintModes : public TMainFeature {
public:
    // The features the modes switch with them: the mode buttons' down
    // states, the view's line-width switch, the continuous-print window and
    // the print job with its printer.
    struct TFeatures {
        TCommandModes& command_modes;
        TViewOptions& view_options;
        TContinuousPrintList& continuous_list;
        TPrinting& printing;
    };

    // What the modes use of the window's other parts.
    struct TLinks {
        // Shows the printer area in the print toolbar and makes it the
        // document's (the print frame's feature).
        std::function<void(const TZhdZoomF& area)> ShowPrintZoom;
        // The output settings dialog, shown with the current settings: the
        // chosen ones, or nothing when cancelled.
        std::function<std::optional<TOutputChoice>(const TOutputChoice& current)> OutputSettings;
        // The print settings dialog, and its options labelled for print mode
        // (true) or image-output mode.
        std::function<void()> PrintSettings;
        std::function<void(bool print_mode)> LabelPrintSettings;
        // Writes the frame to an image file (image-output mode's job).
        std::function<void()> OutputImage;
    };

    // Links with one left empty are refused (std::logic_error), named.
    TPrintModes(TMainWindowHost& host, const TPrintModesControls& controls, TFeatures features, TLinks links);

    // The links, made once as the window is built.
    const TLinks& Links() const { return links_; }
    // Tests route a live window's dialogs and image output to stand-ins of
    // theirs; links with one left empty are refused as the window's are.
    void ReplaceLinksForTest(TLinks links);

    // Print mode on or off by the print and continuous-print buttons.
    void PrintPush();
    // Image-output mode on or off by the output button.
    void OutputPush();
    // The menu's "印刷(&P)": flips the print button, then PrintPush.
    void PrintMenuClick();
    // "プリンタ設定" / "ファイル設定" and the menu's "印刷設定".
    void PrintSetClick();
    // "出力設定": the print settings dialog.
    void PrintSettingsClick();
    // The job button: prints through the progress dialog, or writes the
    // image in image-output mode.
    void JobClick();
    // The job button held back while the print frame moves (false), and
    // back once it is set down, unless the continuous print's list prints.
    void EnableJobButton(bool enabled);

private:
    // The print dialog: false when cancelled.
    bool ChoosePrinter();
    bool ChooseOutputSettings(TInfoREG& info);
    void EnterPrintMode();
    void EnterOutputMode();
    // Leaves either frame mode: the line widths shown as the view's check
    // box says.
    void LeaveFrameMode();
    void ShowPrintToolbar(bool print_mode);
    void TakePaperFromPrinter();
    void ShowPrinterArea();
    void FinishModeChange(const std::string& label);
    // False when the printer's file exists and the user keeps it.
    bool MayReplacePrintersFile();
    void RunPrintJob();

    TPrintModesControls controls_;
    TFeatures features_;
    TLinks links_;
    // The printer's file as the print dialog accepted it, when it existed
    // then: the dialog asked about it. Spent by the next print; the next
    // print dialog, cancelled too, ends it first, and every way into print
    // mode goes through that dialog.
    QString agreed_file_;
};
