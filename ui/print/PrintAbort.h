#pragma once

// TfmPrintAbort: the modal dialog in which every print job and every
// image-output job runs, reused for each.
//
// One showing is one job. The dialog takes the job's title, labels and
// abort hint before the window system shows it, and arms itself as it
// shows. The 1 ms timer Timer2 waits until the window system shows it (up
// to a second: a window system that never does must not keep the job from
// starting), paints it, and then copies the displayed drawing into the
// working copy, starts the printer's document and runs the job, which
// returns only when it is done or aborted. From the dialog's first paint
// on, the events run as the work goes: between the elements copied, at
// each page and between the elements the job draws. So the 50 ms timer
// Timer1 shows the working copy's counters, and btnAbort, Esc or the
// window's close asks the job to stop at any moment: during the copy no
// job begins, a save dialog the job shows over the dialog (which leaves it
// its stop) closes, and a job's drawing stops after the element in
// progress and no later page starts. Timer1 then closes the dialog: OK when the job
// finished, Cancel when it was aborted or the printer failed.
// Closing ends the printer's document, so what was drawn reaches the
// printer even after an abort.
//
// A result asked for while the job runs (from the copy on) waits until the
// job has returned: closing ends the printer's document and empties the
// working copy, which the copy fills and the job is still using.
//
// The dialog knows neither the printer nor the job: the main window hands
// it both (TPrintAbortLinks), so tests give it a fake job. Every link leads
// somewhere: links with one left empty are refused as they are given, so a
// showing never passes for a job it did not run.

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TZhdData;

namespace Ui {
class TfmPrintAbort;
}

// What a job reports when it returns. An abort is not the job's to report:
// the dialog asked for it.
enum class TJobResult { Done, PrinterFailed };

// What the abort button's hint and the caller's message after an abort
// say: the pages drawn may have reached the printer, and what the user can
// do about them is in the system's print queue.
inline constexpr char8_t AbortedJobMessage[] =
    u8"印刷をここで打ち切りますが，\n印刷データはプリンタへ送られている可能性があります．\n"
    u8"不要であればシステムの印刷キューからジョブを取り消して下さい．";

// The abort button's hint during an image output: what a stop leaves
// depends on the stage the dialog shows.
inline constexpr char8_t ImageOutputAbortHint[] =
    u8"出力を中止します．\n「出力中」に中止すると，それまでに出力した図面を\n"
    u8"ファイルへ書き込みます．それ以外の時に中止すると，\n何も書き込まれず，既存のファイルは元のまま残ります．";

// The abort button's hint once an abort has stopped an image output's
// drawing and the file is being written with what was drawn.
inline constexpr char8_t StopWritingHint[] =
    u8"ファイルへの書き込みを中止します．\n書き込みを中止すると，何も書き込まれず，\n"
    u8"既存のファイルは元のまま残ります．";

// How one showing of the dialog ended. Refused: it was never shown, for
// want of its links or of a job kind; no job ran and the debug log says
// why.
enum class TJobOutcome { Finished, Aborted, PrinterFailed, Refused };

// The printer a print job goes to.
struct TJobPrinter {
    // The printer's name, and where it prints to (a device URI or a file).
    std::function<QString()> Name;
    std::function<QString()> Port;
    // Starts the printer's document under the title; false when the printer
    // cannot start it.
    std::function<bool(const QString& title)> BeginDocument;
    // Ends the started document; false when the printer cannot end it.
    std::function<bool()> EndDocument;
};

// What the dialog needs of the main window.
struct TPrintAbortLinks {
    TZhdData* Displayed = nullptr;
    // The copy a job turns and changes; the dialog fills it from the
    // displayed drawing before each job and empties it after.
    TZhdData* WorkingCopy = nullptr;
    // The main window's print job kind: 1 printing, 2 image output, 0 none.
    int* JobKind = nullptr;
    // The drawing's path (UTF-8) and the print's title (Shift-JIS).
    std::function<std::string()> DrawingPath;
    std::function<std::string()> PrintTitle;
    TJobPrinter Printer;
    // The jobs, given the working copy.
    std::function<TJobResult(TZhdData& working_copy)> Print;
    std::function<TJobResult(TZhdData& working_copy)> Output;
    // The image file an output job writes, once chosen; empty before.
    std::function<QString()> OutputFileName;
};

// The links with none of the work they call left empty: the first empty
// one is refused (std::logic_error), named. The drawings and the job kind
// are the window's of the job about to start; SetLinks requires them too.
TPrintAbortLinks RequiredJobLinks(TPrintAbortLinks links);

// The printer's title of a document: the file-name part of the print title
// (Shift-JIS), without control characters, which a spooler shows as they
// are.
QString PrinterJobTitle(const std::string& sjis_print_title);

class TfmPrintAbort : public QDialog {
    Q_OBJECT
public:
    explicit TfmPrintAbort(QWidget* parent = nullptr);
    ~TfmPrintAbort() override;

    // Links the dialog for the jobs to come; links with one left empty are
    // refused (RequiredJobLinks) and the dialog keeps those it had.
    void SetLinks(TPrintAbortLinks links);
    // How the last showing ended; read after exec(), or after show(),
    // open() or setVisible(true) were refused.
    TJobOutcome Outcome() const { return outcome_; }

    QLabel* Label1() const;
    QLabel* Label2() const;
    QLabel* Label4() const;
    QLabel* Label5() const;
    QLabel* Label6() const;
    QLabel* Label7() const;
    QLabel* Label8() const;
    QProgressBar* ProgressBar1() const;
    QProgressBar* ProgressBar2() const;
    QPushButton* btnAbort() const;

    // The labels of a job about to be shown: its state and what its
    // elements are; no file yet, and no counts.
    void PrepareLabels(const QString& state, const QString& elements);
    // The file an image output writes: its folder, shortened to the label's
    // width, and its name.
    void ShowOutputFile(const QString& file);
    // What the running job is doing, in the state label (Label1), with the
    // counts it has reached.
    void ShowJobState(const QString& state);
    // An image output whose drawing an abort stopped writes what was drawn:
    // the abort button says that a further press stops the writing and
    // keeps the file that was there. The next showing says it stops the
    // job again.
    void OfferToStopWriting();

    // Handlers. FormShow gives the dialog the linked job's title, labels
    // and abort hint.
    void FormShow();
    void FormActivate();
    void Timer2Timer();
    void Timer1Timer();
    void btnAbortClick();
    void FormCloseQuery();

    // Shows the dialog modally for the job of the linked job kind. Shown
    // unlinked, or with no job kind, it would close as finished for a job
    // it never ran: every way of showing it is refused before it shows,
    // the outcome Refused (exec() returns Rejected), and the debug log
    // names what it lacks.
    int exec() override;
    void setVisible(bool visible) override;
    // Closes through FormCloseQuery; a result asked for while the job runs
    // is kept until it has returned.
    void done(int result) override;
    // Esc and the window's close: the abort button, while it is enabled.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void StartJob(int kind);
    // The working copy's counters in the bars and their labels.
    void ShowCounts();
    void ShowJobLabels(int kind);
    // The window system shows the dialog: its window is exposed.
    bool OnScreen() const;
    // False when an abort stopped the copy.
    bool CopyDisplayedDrawing();
    TJobResult RunJob(int kind);
    // The output's file, once chosen, unless a file shows already.
    void ShowChosenOutputFile();
    // Linked once: SetLinks takes only whole links, so the job kind is
    // set from the first on. Before, there is neither a job nor a drawing
    // to show.
    bool Linked() const { return links_.JobKind != nullptr; }
    // What a showing now would lack, as the debug log says it; nullptr when
    // it may show.
    const char* WhyRefused() const;
    // True, logged and the outcome Refused, when a showing now is refused.
    bool RefuseShowing();
    // Asks for the result once; while the job runs, after it.
    void RequestResult(int result);
    // Rejects the dialogs the job shows over this one.
    void CloseDialogsOverIt();

    std::unique_ptr<Ui::TfmPrintAbort> ui_;
    // The abort button's caption as the form has it.
    QString abort_caption_;
    QTimer* timer1_ = nullptr;
    QTimer* timer2_ = nullptr;
    TPrintAbortLinks links_;
    bool armed_ = false;
    bool started_ = false;
    // The kind of the job this showing started: 1 printing, 2 image output.
    int running_kind_ = 0;
    bool finished_ = false;
    bool abort_requested_ = false;
    // The printer reported a failure during this showing.
    bool printer_failed_ = false;
    bool document_started_ = false;
    // From the copy of the drawing to the job's return.
    bool job_running_ = false;
    // Since the showing that armed the dialog.
    QElapsedTimer shown_;
    bool result_requested_ = false;
    int pending_result_ = -1;
    TJobOutcome outcome_ = TJobOutcome::Finished;
};
