// zuview: the viewer's executable. Starts the main window with the command
// line's drawing and runs until the main window closes; a failure that ends
// the run, or a settings file that could not be saved, makes the exit
// status 1.

#include "core/DebugLog.h"
#include "platform/PathFromRoot.h"
#include "platform/TemporaryNames.h"
#include "platform/ui/IniFile.h"
#include "platform/ui/IniFileTrouble.h"
#include "ui/app/ProgramApplication.h"
#include "ui/dialogs/AboutBox.h"
#include "ui/dialogs/ColorBox.h"
#include "ui/dialogs/Information.h"
#include "ui/dialogs/InputBox.h"
#include "ui/dialogs/RasSolid.h"
#include "ui/layers/GroupLayer.h"
#include "ui/print/OutputSetting.h"
#include "ui/print/PrintAbort.h"
#include "ui/print/PrintOrigin.h"
#include "ui/print/PrintSetting.h"
#include "ui/view/MojiView.h"
#include "ui/window/FatalError.h"
#include "ui/window/MainForm.h"

#include <QApplication>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A folder the environment names relative to the folder the program is
// started in (HOME, and TMPDIR, where the settings go without it) is named
// from the root before anything reads it: the current folder moves with
// every drawing opened, and the settings read at the start would be written
// at the close below the drawing's folder. The programs started later (the
// help's opener, the print system's) take it so too.
void NameTheEnvironmentsFoldersFromTheRoot()
{
    for (const char* variable : { "HOME", "TMPDIR" }) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0' && value[0] != '/')
            setenv(variable, AbsolutePath(value).c_str(), 1);
    }
}

void OpenProgramLog()
{
    std::error_code error;
    const std::filesystem::path folder = StateFolder();
    std::filesystem::create_directories(folder, error);
    // Without a place for the log the program runs without one.
    OpenDebugLog(folder / "debug.log");
}

// A file that grows past the process's file-size limit (ulimit -f) would
// end the program by SIGXFSZ in the middle of a write. Ignored, the write
// fails with EFBIG: an image output then says it cannot write the file, and
// the file that was there stays as it was.
void IgnoreFileSizeLimitSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

// A logout (SIGHUP, then SIGTERM), a kill or Ctrl+C ends the program at
// once, as it always has, but first removes the name of any file being
// written to replace another (platform/TemporaryNames.h): the old file
// stays as it was and nothing else is left. The settings are not saved
// then: the signal may come in the middle of anything, a modal dialog or a
// long job may hold the events for long, and a session that ends waits for
// no one; every save replaces its file whole, so the file keeps the
// settings of the last save.
void EndOnSignalsLeavingNoTemporaryFile()
{
    EndOnSignalsLeavingNoName({ SIGTERM, SIGINT, SIGHUP });
}

} // namespace

int main(int argc, char** argv)
{
    NameTheEnvironmentsFoldersFromTheRoot();
    IgnoreFileSizeLimitSignal();
    EndOnSignalsLeavingNoTemporaryFile();
    QApplication application(argc, argv);
    // No display name of its own: the window system would append it to
    // every caption. Message boxes show this name.
    QApplication::setApplicationName(QStringLiteral("Zuview"));
    // A settings file is saved on its own thread: a disk busy with other
    // work holds no events, the close's neither.
    SetIniSaving(TIniSaving::Behind);
    OpenProgramLog();
    // After the log: a translation that is missing is written there.
    const TQtTranslations qt_translations = SetUpProgramApplication(application);
    const QStringList arguments = QApplication::arguments();
    std::vector<std::string> drawing_arguments;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        drawing_arguments.push_back(arguments[i].toStdString());
    const int status = RunReportingFatalError([&] {
        TForm1 form(drawing_arguments);
        TfmPrintOrigin print_origin(&form);
        TfmInputBox input_box(&form);
        TfmColorBox color_box(&form);
        TAboutBox about_box(&form);
        TfmPrintSetting print_setting(&form);
        TfmInformation information(&form);
        TfmRasSolid ras_solid(&form);
        TfmMojiView moji_view(&form);
        TfmPrintAbort print_abort(&form);
        TfmGroupLayer group_layer(&form);
        TfmOutputSetting output_setting(&form);
        form.SetForms({ &print_origin, &input_box, &color_box, &about_box, &print_setting, &information, &ras_solid,
                        &moji_view, &group_layer, &print_abort, &output_setting });
        QObject::connect(&form, &TForm1::Closed, &application, &QApplication::quit, Qt::QueuedConnection);
        form.show();
        return application.exec();
    });
    // The one place that waits for the settings saved behind: the files
    // are whole on the disk when the program has ended, and a save that
    // failed, behind or refused at the close, is told now that no window is
    // left to tell it over, unless a later save wrote its file. A settings
    // file that lacks this run's settings as it ends (its last save failed,
    // or the program started without it and never wrote it) ends the
    // program with status 1, as any program ends that could not do what it
    // was to do: whoever started it (a script, a session) learns it without
    // the message, which no one may be there to read.
    WaitForIniSaves();
    TellIniFileTroubles(nullptr);
    CloseDebugLog();
    return LostIniFiles().empty() ? status : EXIT_FAILURE;
}
