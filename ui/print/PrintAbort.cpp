#include "ui/print/PrintAbort.h"

#include "core/DebugLog.h"
#include "document/ZhdData.h"
#include "platform/MessagePump.h"
#include "platform/ui/FormFont.h"
#include "platform/ui/FormSupport.h"
#include "platform/ui/QtText.h"
#include "ui/dialogs/ProgramVersion.h"
#include "ui/window/MainFeature.h"
#include "ui/window/PathShortening.h"

#include "ui_PrintAbort.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int form_font_pixels = 12;
constexpr int progress_poll_ms = 50;
constexpr int job_start_ms = 1;
// How long the job waits for the window system to show the dialog.
constexpr qint64 screen_wait_ms = 1000;

// Every element of the displayed list: the working copy takes new copies of
// all of them, so that the job may turn and change them.
constexpr int every_element = 2;
constexpr int share_images = 1;

// Both "/" and "\" end a folder: print titles may come from either system.
QString FileNamePart(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString DoneOfTotal(int done, int total)
{
    return QString::asprintf("%d / %d", done, total);
}

// A bar with no total shows empty rather than Qt's busy animation.
void ShowBar(QProgressBar* bar, int done, int total)
{
    bar->setRange(0, std::max(total, 1));
    bar->setValue(total > 0 ? done : 0);
}

// A path on one line of its label, before `words` when there are any: a
// path too long for what the words leave gives way, folders first, then
// with "…" in a name; the words stay.
void ShowPathLine(QLabel* label, const QString& path, const QString& words = QString())
{
    const QFontMetrics metrics(label->font());
    label->setText(FitPathToWidth(path, metrics, label->width() - metrics.horizontalAdvance(words)) + words);
}

// "<where> へ出力中".
void ShowOutputLine(QLabel* label, const QString& where)
{
    ShowPathLine(label, where, QtText(u8" へ出力中"));
}

void ClearProgress(TZhdData& document)
{
    TInfoREG& info = document.GetInfoRegPtr();
    info.ElementsDrawn = 0;
    info.ElementTotal = 0;
    info.PagesDone = 0;
    info.PageTotal = 0;
    info.AbortFlag = 0;
}

} // namespace

TPrintAbortLinks RequiredJobLinks(TPrintAbortLinks links)
{
    links.DrawingPath = Required(std::move(links.DrawingPath), "the drawing's path");
    links.PrintTitle = Required(std::move(links.PrintTitle), "the print title");
    links.Printer.Name = Required(std::move(links.Printer.Name), "the printer's name");
    links.Printer.Port = Required(std::move(links.Printer.Port), "the printer's port");
    links.Printer.BeginDocument = Required(std::move(links.Printer.BeginDocument), "begin the printer's document");
    links.Printer.EndDocument = Required(std::move(links.Printer.EndDocument), "end the printer's document");
    links.Print = Required(std::move(links.Print), "the print job");
    links.Output = Required(std::move(links.Output), "the image output");
    links.OutputFileName = Required(std::move(links.OutputFileName), "the output's file");
    return links;
}

QString PrinterJobTitle(const std::string& sjis_print_title)
{
    QString title = FileNamePart(SjisText(sjis_print_title));
    title.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return title;
}

TfmPrintAbort::TfmPrintAbort(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , ui_(std::make_unique<Ui::TfmPrintAbort>())
{
    ui_->setupUi(this);
    abort_caption_ = ui_->btnAbort->text();
    UseFormFont(this, form_font_pixels);
    setFixedSize(size());
    setModal(true);
    timer1_ = new QTimer(this);
    timer1_->setInterval(progress_poll_ms);
    timer2_ = new QTimer(this);
    timer2_->setSingleShot(true);
    timer2_->setInterval(job_start_ms);
    connect(timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(timer2_, &QTimer::timeout, this, [this] { Timer2Timer(); });
    connect(ui_->btnAbort, &QPushButton::clicked, this, [this] { btnAbortClick(); });
    ShowBar(ui_->ProgressBar1, 0, 0);
    ShowBar(ui_->ProgressBar2, 0, 0);
}

TfmPrintAbort::~TfmPrintAbort() = default;

void TfmPrintAbort::SetLinks(TPrintAbortLinks links)
{
    Required(links.Displayed, "the displayed drawing");
    Required(links.WorkingCopy, "the working copy");
    Required(links.JobKind, "the job kind");
    links_ = RequiredJobLinks(std::move(links));
}

QLabel* TfmPrintAbort::Label1() const { return ui_->Label1; }
QLabel* TfmPrintAbort::Label2() const { return ui_->Label2; }
QLabel* TfmPrintAbort::Label4() const { return ui_->Label4; }
QLabel* TfmPrintAbort::Label5() const { return ui_->Label5; }
QLabel* TfmPrintAbort::Label6() const { return ui_->Label6; }
QLabel* TfmPrintAbort::Label7() const { return ui_->Label7; }
QLabel* TfmPrintAbort::Label8() const { return ui_->Label8; }
QProgressBar* TfmPrintAbort::ProgressBar1() const { return ui_->ProgressBar1; }
QProgressBar* TfmPrintAbort::ProgressBar2() const { return ui_->ProgressBar2; }
QPushButton* TfmPrintAbort::btnAbort() const { return ui_->btnAbort; }

void TfmPrintAbort::PrepareLabels(const QString& state, const QString& elements)
{
    ui_->Label1->setText(state);
    // An image output names its folder and file once they are chosen.
    ui_->Label4->clear();
    ui_->Label5->clear();
    ui_->Label6->setText(QStringLiteral("0 / 0"));
    ui_->Label7->setText(QStringLiteral("0 / 0"));
    ui_->Label8->setText(elements);
}

// A modal dialog is shown once per job; the window system may not activate
// it (another window keeps the focus, or there is no window manager), and
// the job must start all the same, so showing it arms it. Qt sends the show
// event before it asks the window system to show the window: what FormShow
// sets is what the window shows first.
void TfmPrintAbort::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    FormActivate();
    timer1_->start();
    if (!started_) {
        shown_.start();
        timer2_->start();
    }
}

void TfmPrintAbort::FormShow()
{
    const int kind = Linked() ? *links_.JobKind : 0;
    ui_->btnAbort->setText(abort_caption_);
    // A print's pages may be with the printer; an image output's file holds
    // what the stage it is stopped in leaves.
    ApplyHint(ui_->btnAbort, QtText(kind == 2 ? ImageOutputAbortHint : AbortedJobMessage));
    if (kind != 0)
        ShowJobLabels(kind);
}

void TfmPrintAbort::FormActivate()
{
    WriteDebugLog("fmPrintAbortActivate()");
    armed_ = true;
}

const char* TfmPrintAbort::WhyRefused() const
{
    if (!Linked())
        return "the progress dialog was shown without its links";
    if (*links_.JobKind == 0)
        return "the progress dialog was shown without a job kind to run";
    return nullptr;
}

bool TfmPrintAbort::RefuseShowing()
{
    const char* why = WhyRefused();
    if (why == nullptr)
        return false;
    WriteDebugLog(why);
    outcome_ = TJobOutcome::Refused;
    return true;
}

// Refused before Qt's loop starts: a showing refused inside it would leave
// the loop waiting for a dialog that never shows.
int TfmPrintAbort::exec()
{
    if (RefuseShowing())
        return QDialog::Rejected;
    return QDialog::exec();
}

// show(), open() and exec() all come here; a dialog already shown stays
// as it is, also once its job has run and the job kind is back at 0.
void TfmPrintAbort::setVisible(bool visible)
{
    if (visible && !isVisible() && RefuseShowing())
        return;
    QDialog::setVisible(visible);
}

void TfmPrintAbort::Timer2Timer()
{
    // Without a job kind there is no job to start (a showing without one
    // is refused).
    if (!armed_ || !Linked() || *links_.JobKind == 0 || started_)
        return;
    // The job holds the events until its first run of them: the dialog is
    // painted on the screen first.
    if (!OnScreen() && shown_.isValid() && shown_.elapsed() < screen_wait_ms) {
        timer2_->start();
        return;
    }
    const int kind = *links_.JobKind;
    WriteDebugLog("Timer2Timer()");
    started_ = true;
    StartJob(kind);
}

bool TfmPrintAbort::OnScreen() const
{
    const QWindow* window = windowHandle();
    return window != nullptr && window->isExposed();
}

void TfmPrintAbort::StartJob(int kind)
{
    outcome_ = TJobOutcome::Finished;
    running_kind_ = kind;
    ShowBar(ui_->ProgressBar1, 0, 0);
    ShowBar(ui_->ProgressBar2, 0, 0);
    if (isVisible())
        repaint();
    const TJobResult result = RunJob(kind);

    setCursor(Qt::WaitCursor);
    ui_->btnAbort->setEnabled(false);
    ui_->Label1->setText(QtText(u8"後処理中"));
    *links_.JobKind = 0;
    if (result == TJobResult::PrinterFailed)
        printer_failed_ = true;
    if (!abort_requested_ && !printer_failed_) {
        WriteDebugLog("fmPrintAbortOk()");
        finished_ = true;
    }
    // The counts the job ended on, in the labels as in the bars, painted
    // now: the poll that closes the dialog comes next, and a repaint asked
    // for then would come after the dialog had gone, leaving on the screen
    // the counts of the poll before.
    ShowCounts();
    repaint();
    if (pending_result_ >= 0) {
        const int result_asked = pending_result_;
        pending_result_ = -1;
        SetModalResult(this, result_asked);
    }
}

void TfmPrintAbort::ShowJobLabels(int kind)
{
    const QString file_name = QFileInfo(QString::fromStdString(links_.DrawingPath())).fileName();
    ShowPathLine(ui_->Label2, file_name);
    if (kind == 1) {
        setWindowTitle(QtText(ApplicationTitle) + QtText(u8"  - ファイル印刷 -"));
        // A printer that writes a file is named by its path.
        ShowPathLine(ui_->Label4, links_.Printer.Name());
        ShowOutputLine(ui_->Label5, links_.Printer.Port());
    } else {
        setWindowTitle(QtText(ApplicationTitle) + QtText(u8"  - ファイル出力 -"));
    }
}

// The job turns the elements and changes the header page by page; the
// drawing on the screen stays as it is. The copy of a large drawing takes
// a second: it runs the events as it goes, and an abort stops it.
bool TfmPrintAbort::CopyDisplayedDrawing()
{
    TZhdData& displayed = *links_.Displayed;
    TZhdData& copy = *links_.WorkingCopy;
    copy.AssignAll(displayed);
    copy.GetElemListPtr().Clear();
    copy.GetElemListPtr().Copy(displayed.GetElemListPtr(), displayed, every_element, share_images,
                               copy.NewElementArena(), [this] {
                                   ProcessPendingMessages();
                                   return abort_requested_;
                               });
    return !abort_requested_;
}

TJobResult TfmPrintAbort::RunJob(int kind)
{
    ClearProgress(*links_.Displayed);
    // Asked to stop before it began (the abort button or Esc as soon as the
    // dialog showed), the job does not begin: nothing is printed or written.
    if (abort_requested_)
        return TJobResult::Done;
    // The copy runs the events between its elements, and the job's drawing
    // between its elements, as the page loop does between pages: the
    // progress poll shows the counts and the abort button is taken while
    // the drawing is copied and a page or an image is drawn. The dialog is
    // modal: the windows behind it take no input meanwhile (no click, key,
    // drop or close), so nothing opens another drawing, changes the
    // displayed one or starts the job again; what runs is the windows'
    // painting, a redraw of the view that reads the displayed drawing, and
    // the timers, which leave it alone in the job's modes.
    job_running_ = true;
    const TJobResult result = [&] {
        const TScopedMessagePump pump([] { QCoreApplication::processEvents(); });
        if (!CopyDisplayedDrawing())
            return TJobResult::Done;
        if (kind == 1) {
            if (!links_.Printer.BeginDocument(PrinterJobTitle(links_.PrintTitle())))
                return TJobResult::PrinterFailed;
            document_started_ = true;
        }
        const auto& job = kind == 1 ? links_.Print : links_.Output;
        return job(*links_.WorkingCopy);
    }();
    job_running_ = false;
    return result;
}

void TfmPrintAbort::Timer1Timer()
{
    if (!started_)
        return;
    if (running_kind_ == 2)
        ShowChosenOutputFile();
    ShowCounts();
    if (finished_)
        RequestResult(QDialog::Accepted);
    else if (abort_requested_ || printer_failed_)
        RequestResult(QDialog::Rejected);
}

// An image output names its file only once the save dialog was answered. A
// print names its printer from the start, also when the name is empty: the
// file of an earlier image output is none of its business.
void TfmPrintAbort::ShowChosenOutputFile()
{
    if (!ui_->Label4->text().isEmpty())
        return;
    const QString file = links_.OutputFileName();
    if (!file.isEmpty())
        ShowOutputFile(file);
}

void TfmPrintAbort::ShowOutputFile(const QString& file)
{
    const QFileInfo info(file);
    ShowPathLine(ui_->Label4, info.path());
    ShowOutputLine(ui_->Label5, info.fileName());
}

// A count past its total shows as the total.
void TfmPrintAbort::ShowCounts()
{
    TInfoREG& info = links_.WorkingCopy->GetInfoRegPtr();
    info.ElementsDrawn = std::min(info.ElementsDrawn, info.ElementTotal);
    info.PagesDone = std::min(info.PagesDone, info.PageTotal);
    ShowBar(ui_->ProgressBar1, info.ElementsDrawn, info.ElementTotal);
    ShowBar(ui_->ProgressBar2, info.PagesDone, info.PageTotal);
    ui_->Label6->setText(DoneOfTotal(info.ElementsDrawn, info.ElementTotal));
    ui_->Label7->setText(DoneOfTotal(info.PagesDone, info.PageTotal));
}

// A stage shows with the counts the job has reached as it begins, both
// painted at once as one picture of the whole dialog. The poll shows the
// counts only every 50 ms, and a stage may begin between two polls and end
// before the next: the writing of a 1-bit file stood under the counts of
// the last band's last poll, short of the total and of page 0. Left to the
// next run of the events, each label changed goes to the window system as a
// part of its own, and a busy machine showed the new stage over the old
// counts for a while between them.
void TfmPrintAbort::ShowJobState(const QString& state)
{
    ui_->Label1->setText(state);
    if (started_)
        ShowCounts();
    if (isVisible())
        repaint();
}

void TfmPrintAbort::OfferToStopWriting()
{
    ui_->btnAbort->setText(QtText(u8"書込中止"));
    ApplyHint(ui_->btnAbort, QtText(StopWritingHint));
}

void TfmPrintAbort::RequestResult(int result)
{
    if (result_requested_)
        return;
    result_requested_ = true;
    if (job_running_) {
        pending_result_ = result;
        return;
    }
    SetModalResult(this, result);
}

void TfmPrintAbort::btnAbortClick()
{
    WriteDebugLog("fmPrintAbortCancel()");
    abort_requested_ = true;
    if (Linked())
        links_.WorkingCopy->GetInfoRegPtr().AbortFlag = 1;
    CloseDialogsOverIt();
}

// The save dialog of an image output is the dialog's child, shown over it
// while the dialog keeps its stop (TDialogOver::RunningJob): the stop
// closes it, also one built and not yet shown, and the job, given no file,
// finds the stop.
void TfmPrintAbort::CloseDialogsOverIt()
{
    for (QDialog* over : findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        over->reject();
}

void TfmPrintAbort::reject()
{
    if (ui_->btnAbort->isEnabled())
        ui_->btnAbort->click();
}

void TfmPrintAbort::done(int result)
{
    if (job_running_) {
        pending_result_ = result;
        return;
    }
    if (!isVisible())
        return;
    if (finished_)
        outcome_ = TJobOutcome::Finished;
    else if (printer_failed_)
        outcome_ = TJobOutcome::PrinterFailed;
    else
        outcome_ = TJobOutcome::Aborted;
    FormCloseQuery();
    if (outcome_ != TJobOutcome::Finished)
        result = QDialog::Rejected;
    QDialog::done(result);
}

void TfmPrintAbort::FormCloseQuery()
{
    WriteDebugLog("fmPrintAbortCloseQuery()");
    started_ = false;
    finished_ = false;
    abort_requested_ = false;
    running_kind_ = 0;
    if (Linked())
        ClearProgress(*links_.Displayed);
    // Also after an abort: the pages drawn so far are printed.
    if (document_started_) {
        document_started_ = false;
        if (!links_.Printer.EndDocument())
            outcome_ = TJobOutcome::PrinterFailed;
    }
    unsetCursor();
    ui_->btnAbort->setEnabled(true);
    timer1_->stop();
    timer2_->stop();
    armed_ = false;
    printer_failed_ = false;
    result_requested_ = false;
    pending_result_ = -1;
    if (Linked()) {
        // An abort the job did not take (it was asked before the job
        // began) goes with this showing.
        links_.WorkingCopy->GetInfoRegPtr().AbortFlag = 0;
        links_.WorkingCopy->ReleaseDrawing();
    }
}
