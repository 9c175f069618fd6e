#pragma once

// TImageOutputJob: the image output of the main window's image-output mode.
// The job button runs it through the job progress dialog, as printing is
// run (OutputImage, given the dialog the print job linked); the dialog calls
// Run with the working copy, which asks for the file and writes it
// (OutputContinuation, print/ImageOutput.h) and tells the user what went
// wrong.
//
// The save dialog keeps its last file name: the next output proposes it
// again, with the extension of the type then chosen. The print title is proposed instead for the first output
// after a drawing was opened and after a search that named the print.
//
// The extension of the chosen type replaces the one typed before the file
// is checked for: the overwrite question is asked of the file that will be
// written, and asked again (the dialog shown again) when the user declines.

#include "print/ImageOutput.h"
#include "print/ImageOutputSettings.h"
#include "ui/print/PrintAbort.h"
#include "ui/window/MainFeature.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class QWidget;
class TInfoREG;

// What the progress dialog's state label says of a stage of the job: a
// banded image tells which of its parts it draws.
QString ImageOutputStageText(const TImageOutputStage& stage);
// What the user is told after an output that was stopped: that nothing
// was written and a file that was there is as it was (also when the stop
// closed the save dialog, or was an Esc in it), that the file holds what
// was drawn before the stop, or that the stop came as the file was put in
// place, written whole. Nothing when there is nothing to add: the output
// was not stopped (its save dialog cancelled), or it failed and said so.
QString StoppedOutputMessage(const TImageOutputOutcome& outcome);
// The save dialog's filter of the extension ("bmp", "jpg", "emf", "wmf").
QString ImageOutputFilter(const std::string& extension);
// The name with its extension replaced by "." + extension (added when it has
// none); the extension is what follows the last "." of the file-name part.
QString WithImageExtension(const QString& name, const std::string& extension);


class TImageOutputJob : public TMainFeature {
public:
    struct TLinks {
        // The output settings at the time of the job.
        std::function<TImageOutputSettings()> Settings;
        // The print title (Shift-JIS) and the drawing's path (UTF-8).
        std::function<std::string()> PrintTitle;
        std::function<std::string()> DrawingPath;
    };

    // Links with one left empty are refused (std::logic_error), named.
    TImageOutputJob(TMainWindowHost& host, TLinks links);

    // The links, made once as the window is built.
    const TLinks& Links() const { return links_; }
    // Tests give a live window's output stand-ins of theirs (its settings);
    // links with one left empty are refused as the window's are.
    void ReplaceLinksForTest(TLinks links);

    // The job button in image-output mode: the output runs in `dialog`,
    // linked for it.
    void OutputImage(TfmPrintAbort& dialog);
    // What the progress dialog runs for an image output; the chosen file
    // shows in the dialog.
    TJobResult Run(TZhdData& working_copy, TfmPrintAbort& dialog);
    // The file of the running output once chosen; empty before.
    QString OutputFileName() const { return output_file_; }

    // The name the save dialog proposes for the extension.
    QString ProposedName(const std::string& extension) const;
    // The save dialog over the progress dialog the job runs in, which
    // keeps its input: the file with the type's extension, or nothing
    // (cancelled, or closed by the job's stop).
    std::optional<std::filesystem::path> ChooseFile(const std::string& extension, QWidget& job_window);

private:
    TLinks links_;
    // The save dialog's file name, and the drawing it was chosen for.
    QString file_name_;
    unsigned file_name_drawing_ = 0;
    QString output_file_;
    // How the last output ended; until its job runs, stopped before it
    // began.
    TImageOutputOutcome outcome_;
};
