// The main window's print job: the printer, the working copy, the device and
// what the progress dialog runs.

#include "ui/print/Printing.h"

#include "document/ZhdData.h"
#include "platform/ShiftJis.h"
#include "platform/ui/FormSupport.h"
#include "platform/ui/QtText.h"
#include "print/PrinterFacts.h"
#include "print/PrinterPort.h"
#include "print/PrinterReport.h"
#include "print/QtPrinterDevice.h"
#include "ui/dialogs/Information.h"
#include "ui/print/ImageOutputJob.h"
#include "ui/window/DrawingOpener.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QMainWindow>
#include <QPrinter>

TJobOutcome RunJobInProgressDialog(TMainWindowHost& host, TfmPrintAbort& dialog, const TJobLabels& job,
                                   const std::function<void(TJobOutcome)>& tell_unfinished)
{
    TMainState& state = host.State();
    TZhdData& document = *host.Document();
    // The caption and the drawing's header are taken before the dialog runs, so an unfinished job
    // can put them back as they were; a finished job keeps what it left in both.
    const QString caption = host.Window().windowTitle();
    const TZhdHead head = document.GetHead();
    // Busy stays 1 for the whole modal run and is set back to 0 on every outcome, finished or not.
    state.Busy = 1;
    state.PrintJobKind = job.kind;
    dialog.PrepareLabels(QtText(job.state), QtText(job.elements));
    // exec blocks until the dialog closes; only then is its outcome read.
    dialog.exec();
    const TJobOutcome outcome = dialog.Outcome();
    // The hint of the dialog's abort button goes with it.
    host.ClearHintFrom(dialog);
    // What a page-per-group job showed on the screen goes. A refused
    // showing ran nothing that the user could be told of; the debug log
    // says why.
    if (outcome != TJobOutcome::Finished) {
        // An empty tell_unfinished is skipped, so callers may pass none.
        if (outcome != TJobOutcome::Refused && tell_unfinished)
            tell_unfinished(outcome);
        host.Window().setWindowTitle(caption);
        document.SetHead(head);
    }
    state.Busy = 0;
    return outcome;
}

TPrintJobHost WindowJobHost(TMainWindowHost& host, const std::string& drawing_path)
{
    TPrintJobHost job_host;
    QMainWindow& window = host.Window();
    // The caption is read from the window at each call, not once, so the job sees captions set
    // while it runs.
    job_host.caption = [&window] { return Utf8ToSjis(window.windowTitle().toStdString()); };
    job_host.set_caption = [&window](const std::string& caption) { window.setWindowTitle(SjisText(caption)); };
    // The title, unlike the caption, is taken once as the host is built. The lambdas hold the
    // window and host by reference, so the returned host must not outlive them.
    job_host.window_title = Utf8ToSjis(host.State().WindowTitle.toStdString());
    job_host.drawing_path = SjisPath(PathFromUtf8(drawing_path));
    job_host.process_messages = [] { QApplication::processEvents(); };
    job_host.restore_focus = [&host] { host.GiveKeysToSubCommandBar(); };
    return job_host;
}

// device_ draws on *printer_; printer_ is declared before device_, so it is built first and
// destroyed after it.
TPrinting::TPrinting(TMainWindowHost& host, const TDrawingOpener& opener, TImageOutputJob& image_output,
                     std::function<TfmPrintAbort*()> given_dialog)
    : TMainFeature(host)
    , opener_(opener)
    , given_dialog_(std::move(given_dialog))
    , printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
    , working_copy_(std::make_unique<TZhdData>())
    , device_(std::make_unique<TQtPrinterDevice>(*printer_))
{
    // These links hold `this` and ask the opener and printer only when called, so each job reads
    // the current drawing and printer.
    TPrintAbortLinks links;
    links.DrawingPath = [this] { return opener_.CurrentDrawingPath(); };
    links.PrintTitle = [this] { return opener_.PrintTitle(); };
    links.Printer.Name = [this] { return PrinterDeviceName(*printer_); };
    links.Printer.Port = [this] { return PrinterPort(*printer_); };
    links.Printer.BeginDocument = [this](const QString& title) {
        return device_->BeginDoc(Utf8ToSjis(title.toStdString()));
    };
    links.Printer.EndDocument = [this] { return device_->EndDoc(); };
    links.Print = [this](TZhdData& working_copy) { return Print(working_copy); };
    // The output shows its file in the dialog it runs in.
    links.Output = [this, &image_output](TZhdData& working_copy) {
        // ProgressDialog() is asked when the output runs, so the output gets the dialog the job is
        // running in.
        return image_output.Run(working_copy, ProgressDialog());
    };
    links.OutputFileName = [&image_output] { return image_output.OutputFileName(); };
    job_links_ = RequiredJobLinks(std::move(links));
}

TPrinting::~TPrinting() = default;

void TPrinting::ReplaceJobLinksForTest(TPrintAbortLinks links)
{
    job_links_ = RequiredJobLinks(std::move(links));
}

TfmPrintAbort& TPrinting::ProgressDialog()
{
    // The given factory is asked again on every call; its answer at that moment decides which
    // dialog is used.
    return GivenOrOwnForm(given_dialog_ ? given_dialog_() : nullptr, own_dialog_, &host_.Window());
}

TfmPrintAbort& TPrinting::ProgressDialogForJob()
{
    TfmPrintAbort& dialog = ProgressDialog();
    // The per-job fields go on a copy, so the stored links never hold a drawing or working copy.
    TPrintAbortLinks links = job_links_;
    links.Displayed = host_.Document();
    links.WorkingCopy = working_copy_.get();
    // A pointer into the main state: the kind that RunJobInProgressDialog writes before showing
    // the dialog is what the dialog reads.
    links.JobKind = &host_.State().PrintJobKind;
    dialog.SetLinks(std::move(links));
    return dialog;
}

bool TPrinting::JobShowing() const
{
    // The IfMade form never creates the feature's own dialog, so asking whether a job shows builds
    // nothing.
    const TfmPrintAbort* dialog = GivenOrOwnFormIfMade(given_dialog_ ? given_dialog_() : nullptr, own_dialog_);
    return dialog != nullptr && dialog->isVisible();
}

TJobResult TPrinting::Print(TZhdData& working_copy)
{
    TPrintJobHost job_host = WindowJobHost(host_, opener_.CurrentDrawingPath());
    job_host.displayed = host_.Document();
    job_host.redraw = [this] { host_.Redraw("Continuation()"); };
    const TPrintJobResult result = Continuation(working_copy, *device_, job_host);
    // Only a printer failure is passed on; every other result of the page loop counts as done.
    return result == TPrintJobResult::PrinterFailed ? TJobResult::PrinterFailed : TJobResult::Done;
}

void TPrinting::ShowPrinterReport(TfmInformation& information)
{
    const TZhdData* document = host_.Document();
    // Without a displayed drawing nothing is reported and the information window is not shown.
    if (!document)
        return;
    const StringList lines = BuildPrinterInfo(Utf8ToSjis(host_.State().WindowTitle.toStdString()),
                                              document->GetHeadPtr(), PrinterFactsOf(*printer_));
    QStringList texts;
    for (const std::string& line : lines)
        texts.push_back(SjisText(line));
    // A line with line breaks inside is several lines of the memo.
    information.Memo1()->setPlainText(texts.join(QLatin1Char('\n')).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // show() returns at once rather than running the window modally, so this method ends while the
    // report stays open and blocks input to other windows.
    information.setWindowModality(Qt::ApplicationModal);
    information.show();
}
