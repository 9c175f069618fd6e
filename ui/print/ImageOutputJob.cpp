/*
 * Runs an image output inside the job progress dialog and turns how it ended into messages for the
 * user. OutputImage resets the kept outcome and the chosen file, then runs the dialog, which calls
 * Run with the working copy. Run connects the dialog to a TImageOutputHost for choosing the file,
 * showing it and showing each stage, runs OutputContinuation and warns of the failures it reports.
 * After the dialog closes, OutputImage shows StoppedOutputMessage's text, if there is any.
 * ChooseFile remembers the chosen name with the drawing's serial, and ProposedName uses both.
 */
#include "ui/print/ImageOutputJob.h"

#include "core/DebugLog.h"
#include "document/ZhdData.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/QtText.h"
#include "print/ImageOutput.h"
#include "print/OutputImage.h"
#include "ui/print/Printing.h"

#include <QMainWindow>

namespace {

// The texts StoppedOutputMessage picks from, one for each way a stopped output can leave the file.
constexpr char8_t drawn_part_written_message[] =
    u8"出力をここで打ち切りました．\nファイルには，打ち切るまでに出力した図面が書き込まれています．\n"
    u8"不要であればファイルを削除して下さい．";
constexpr char8_t whole_file_written_message[] =
    u8"出力を打ち切る前にファイルの書き込みが終わりました．\nファイルには図面の全体が書き込まれています．\n"
    u8"不要であればファイルを削除して下さい．";
constexpr char8_t nothing_written_message[] = u8"出力をここで打ち切りました．\nファイルは作成されていません．";
constexpr char8_t old_file_kept_message[] =
    u8"出力をここで打ち切りました．\nファイルには何も書き込まれず，\n既存のファイルは元のまま残っています．";

// A job stopped before it began ran nothing.
TImageOutputOutcome StoppedBeforeItBegan()
{
    // Stopped with aborted set, other fields at their defaults: a dialog ended before Run reaches
    // OutputContinuation is reported as a stop with nothing written.
    TImageOutputOutcome outcome;
    outcome.result = TImageOutputResult::Stopped;
    outcome.aborted = true;
    return outcome;
}

TImageOutputJob::TLinks RequiredLinks(TImageOutputJob::TLinks links)
{
    // Each link goes through Required, which refuses an empty one with std::logic_error, named by
    // the text given here.
    return { Required(std::move(links.Settings), "the output settings"),
             Required(std::move(links.PrintTitle), "the print title"),
             Required(std::move(links.DrawingPath), "the drawing's path") };
}

} // namespace

QString ImageOutputStageText(const TImageOutputStage& stage)
{
    switch (stage.kind) {
    case TImageOutputStage::Counting:
        return QtText(u8"要素計数中");
    case TImageOutputStage::MakingImage:
        return QtText(u8"イメージ作成中");
    case TImageOutputStage::Drawing:
        // Only a banded image shows its part counter; part 2 of 3 reads "出力中 (2 / 3)", and a
        // single part shows the plain text.
        if (stage.parts > 1)
            return QtText(u8"出力中") + QStringLiteral(" (%1 / %2)").arg(stage.part).arg(stage.parts);
        return QtText(u8"出力中");
    case TImageOutputStage::Writing:
        return QtText(u8"ファイル書込中");
    }
    return QString();
}

QString StoppedOutputMessage(const TImageOutputOutcome& outcome)
{
    switch (outcome.result) {
    // Also a stop that closed the save dialog, or an Esc in it.
    case TImageOutputResult::Stopped:
        // file_existed picks between the text saying the old file is untouched and the one saying
        // no file was made.
        return QtText(outcome.file_existed ? old_file_kept_message : nothing_written_message);
    case TImageOutputResult::Written:
        // A stop during drawing wins: the file holds the parts drawn before it. Otherwise, an
        // abort that came only as the file was written gets the whole-file text, and an output
        // that was not stopped gets nothing.
        if (outcome.drawing_stopped)
            return QtText(drawn_part_written_message);
        return outcome.aborted ? QtText(whole_file_written_message) : QString();
    // The save dialog's cancel ends the output as a cancel does anywhere.
    case TImageOutputResult::Cancelled:
    // Run has already warned of each failure, and a cancel needs no word, so nothing is added for
    // these results.
    case TImageOutputResult::TooLarge:
    case TImageOutputResult::CannotWrite:
    case TImageOutputResult::OverFileSizeLimit:
    case TImageOutputResult::OverFreeSpace:
        break;
    }
    return QString();
}

QString ImageOutputFilter(const std::string& extension)
{
    // Any other extension, "bmp" included, falls through to the bitmap filter.
    if (extension == "jpg")
        return QStringLiteral("Jpeg(*.jpg)");
    if (extension == "emf")
        return QStringLiteral("Win32 EnhancedMetaFile(*.emf)");
    if (extension == "wmf")
        return QStringLiteral("Windows3.1 MetaFile(*.wmf)");
    return QStringLiteral("Bitmap(*.bmp)");
}

QString WithImageExtension(const QString& name, const std::string& extension)
{
    // Both separators count, and -1 stands for no folder. In "C:\out.v2\plan" the dot comes before
    // the last backslash, so the whole name is kept and "C:\out.v2\plan.bmp" results, while
    // "plan.jpg" becomes "plan.bmp".
    const qsizetype folder_end = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > folder_end ? name.left(dot) : name;
    return stem + QLatin1Char('.') + QString::fromStdString(extension);
}

TImageOutputJob::TImageOutputJob(TMainWindowHost& host, TLinks links)
    : TMainFeature(host)
    , links_(RequiredLinks(std::move(links)))
{
}

void TImageOutputJob::ReplaceLinksForTest(TLinks links)
{
    links_ = RequiredLinks(std::move(links));
}

void TImageOutputJob::OutputImage(TfmPrintAbort& dialog)
{
    WriteDebugLog("OutputImage()");
    output_file_.clear();
    // Reset before the dialog runs, so that a job ending before Run cannot report the previous
    // output's outcome.
    outcome_ = StoppedBeforeItBegan();
    // Until the stages begin the job copies the drawing and asks for the
    // file: "出力中" is the drawing's own stage. What the output's outcome
    // says is told whatever ended the dialog: a save dialog closed by a
    // stop ends a job that was aborted, one cancelled a job that finished.
    const TJobOutcome outcome = RunJobInProgressDialog(host_, dialog, { 2, u8"出力準備中", u8"出力要素" }, {});
    // A refused job tells nothing. Any other ending reports outcome_ as Run left it, or as it was
    // reset.
    const QString message = outcome == TJobOutcome::Refused ? QString() : StoppedOutputMessage(outcome_);
    if (!message.isEmpty())
        ShowMessage(&host_.Window(), message);
    host_.GiveKeysToSubCommandBar();
}

TJobResult TImageOutputJob::Run(TZhdData& working_copy, TfmPrintAbort& dialog)
{
    TImageOutputHost job_host;
    QMainWindow& window = host_.Window();
    job_host.job = WindowJobHost(host_, links_.DrawingPath());
    // The callbacks hold the dialog by reference and live in the local job_host, so they serve
    // only this call of OutputContinuation.
    job_host.choose_file = [this, &dialog](const std::string& extension) { return ChooseFile(extension, dialog); };
    job_host.show_file = [&dialog](const std::filesystem::path& file) { dialog.ShowOutputFile(PathText(file)); };
    job_host.show_stage = [&dialog](const TImageOutputStage& stage) {
        dialog.ShowJobState(ImageOutputStageText(stage));
        // When the drawing stage reports a stop, the dialog also offers to stop the writing.
        if (stage.drawing_stopped)
            dialog.OfferToStopWriting();
    };
    job_host.physical_memory = PhysicalMemoryBytes();
    const TImageOutputSettings settings = links_.Settings();
    // Kept in outcome_ so that OutputImage can build the stop message after the dialog has closed.
    outcome_ = OutputContinuation(working_copy, settings, job_host);
    const TImageOutputOutcome& outcome = outcome_;
    if (outcome.result == TImageOutputResult::TooLarge) {
        DialogService().Message(&window, QMessageBox::Warning, SjisText(ImageErrorCaption()),
                                SjisText(ImageTooLargeMessage()), QMessageBox::Ok, QMessageBox::Ok);
    } else if (outcome.result == TImageOutputResult::CannotWrite) {
        DialogService().Message(&window, QMessageBox::Warning, SjisText(ImageErrorCaption()),
                                SjisText(CannotWriteImageMessage(SjisPath(outcome.file), outcome.refusal)),
                                QMessageBox::Ok, QMessageBox::Ok);
    } else if (outcome.result == TImageOutputResult::OverFileSizeLimit
               || outcome.result == TImageOutputResult::OverFreeSpace) {
        DialogService().Message(&window, QMessageBox::Warning, SjisText(ImageErrorCaption()),
                                SjisText(RoomRefusalMessage(SjisPath(outcome.file), outcome)), QMessageBox::Ok,
                                QMessageBox::Ok);
    }
    // Always Done, failures included: each failure has been told by the warnings above.
    return TJobResult::Done;
}

QString TImageOutputJob::ProposedName(const std::string& extension) const
{
    const TMainState& state = host_.State();
    // The print title is proposed when no name has been chosen yet, after a search hit, or when
    // the drawing's serial differs from the one the name was chosen under.
    const bool print_title = file_name_.isEmpty() || state.SearchHit || file_name_drawing_ != state.DrawingSerial;
    const QString name = print_title ? SjisText(links_.PrintTitle()) : file_name_;
    return WithImageExtension(name, extension);
}

std::optional<std::filesystem::path> TImageOutputJob::ChooseFile(const std::string& extension, QWidget& job_window)
{
    // Handed to the dialog so that the chosen type's extension is put on before the file is
    // checked for overwriting.
    const auto with_extension = [&extension](const QString& chosen) { return WithImageExtension(chosen, extension); };
    // The file is replaced by a new one: a file that cannot be, in a folder
    // this user may not write, is refused without the question.
    const QString file = ChooseFileToWrite(&job_window, QtText(u8"ファイル出力"), ProposedName(extension),
                                           ImageOutputFilter(extension), with_extension, TDialogOver::RunningJob,
                                           TFileWrite::Replaced);
    // Empty means cancelled, or closed by the job's stop. Nothing is remembered then, and the
    // earlier name stays proposed.
    if (file.isEmpty())
        return std::nullopt;
    // The name is remembered with the drawing it was chosen for, and output_file_ makes
    // OutputFileName report it while the job runs.
    file_name_ = file;
    file_name_drawing_ = host_.State().DrawingSerial;
    output_file_ = file;
    return PathFromText(file);
}
