#pragma once

// TPrinting: the main window's print job. It owns the printer that the print
// frame's paper and the job use, the device the page loop draws on, the
// working copy a job turns and changes, and what the progress dialog
// (TfmPrintAbort) runs: the print job on the printer, the image output, and
// the printer's document steps. Each job links the dialog afresh, to the
// drawing displayed when it starts.

#include "print/PrintJob.h"
#include "ui/print/PrintAbort.h"
#include "ui/window/MainFeature.h"

#include <functional>
#include <memory>
#include <string>

class QPrinter;
class TDrawingOpener;
class TfmInformation;
class TImageOutputJob;
class TQtPrinterDevice;

// What the progress dialog shows of a job: its kind (1 printing, 2 image
// output), its state ("印刷中") and what its elements are ("印刷要素").
struct TJobLabels {
    int kind;
    const char8_t* state;
    const char8_t* elements;
};

// Runs a job in the progress dialog as the main window does: busy, the job
// kind and the labels set, the dialog shown modally, its hint gone from the
// status line when it goes. A job that did not finish is told by
// `tell_unfinished`, when given (a refused showing ran none and is not),
// and the window's caption and the drawing's header come back as they
// were.
TJobOutcome RunJobInProgressDialog(TMainWindowHost& host, TfmPrintAbort& dialog, const TJobLabels& job,
                                   const std::function<void(TJobOutcome)>& tell_unfinished);

// The window's side of a job: its caption, changed while the job runs and
// put back, its title, the drawing's path (UTF-8), the message pump and the
// keys given back to the sub-command bar at the end. The displayed drawing
// is left alone.
TPrintJobHost WindowJobHost(TMainWindowHost& host, const std::string& drawing_path);

class TPrinting : public TMainFeature {
public:
    // The opener names the drawing and the print; `given_dialog` is the
    // program's progress dialog: without one (tests) the feature makes its
    // own on first use.
    TPrinting(TMainWindowHost& host, const TDrawingOpener& opener, TImageOutputJob& image_output,
              std::function<TfmPrintAbort*()> given_dialog);
    ~TPrinting() override;

    // The printer the frame and the job use.
    QPrinter& Printer() { return *printer_; }
    // What the progress dialog runs, made once as the window is built.
    const TPrintAbortLinks& JobLinks() const { return job_links_; }
    // Tests run a live window's jobs through stand-ins of theirs; links
    // with one left empty are refused as the window's are.
    void ReplaceJobLinksForTest(TPrintAbortLinks links);
    // The progress dialog as the last job left it.
    TfmPrintAbort& ProgressDialog();
    // The progress dialog linked for a job about to start, never while one
    // runs: the displayed drawing, the working copy and the job's kind.
    TfmPrintAbort& ProgressDialogForJob();
    // The progress dialog shows: a job runs on the working copy and the
    // window's drawing, or has just ended and the dialog is closing.
    bool JobShowing() const;

    // "プリンタ情報": the printer and the displayed drawing's print settings
    // reported in the information window, which stays up beside the window.
    void ShowPrinterReport(TfmInformation& information);

private:
    // The page loop on the printer, over the working copy.
    TJobResult Print(TZhdData& working_copy);

    const TDrawingOpener& opener_;
    std::function<TfmPrintAbort*()> given_dialog_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<TZhdData> working_copy_;
    TPrintAbortLinks job_links_;
    std::unique_ptr<TfmPrintAbort> own_dialog_;
    std::unique_ptr<TQtPrinterDevice> device_;
};
