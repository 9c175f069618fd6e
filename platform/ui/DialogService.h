#pragma once

// The one way the windows ask the user through a standard dialog: message
// boxes, file dialogs, the colour dialog and the printer's dialogs. The application uses Qt's
// dialogs; tests install a service that answers without showing a window.

#include "platform/ReplaceRefusal.h"

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

// What a save dialog is shown over.
enum class TDialogOver {
    // A window: the dialog blocks it, and every other, until it is
    // answered.
    Window,
    // The modal window a job runs in (its progress dialog), which keeps its
    // stop while the dialog shows: the job's stop is taken at any moment,
    // from the first run of the events after the dialog was built, and the
    // window closes the dialogs over it as it takes it. The dialog keeps
    // the keys while it shows, whatever window of the program is clicked
    // (TKeysOverRunningJob): a key the job's window is given meanwhile is
    // the dialog's. An Esc that closes the dialog is the job window's Esc
    // too: the user may have meant it for that window an instant before
    // the dialog came over it.
    RunningJob,
};

class TDialogService {
public:
    virtual ~TDialogService() = default;

    // The button chosen (QMessageBox::StandardButton). The text is the
    // caller's own, its lines as written: Qt's box breaks them to fit
    // (MakeMessageBox).
    virtual QMessageBox::StandardButton Message(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                                const QString& text, QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton default_button);
    // The chosen file, or an empty text when cancelled. The filter is Qt's
    // ("Drawings (*.zhd);;All files (*)").
    virtual QString OpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter);
    // The chosen files, in the dialog's order; none when cancelled.
    virtual QStringList OpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                      const QString& filter);
    // False when cancelled; the colour is then left alone.
    virtual bool ChooseColor(QWidget* parent, QColor& color);
    // The print dialog for the printer: false when cancelled, the printer
    // then left as it was.
    virtual bool PrintDialog(QWidget* parent, QPrinter& printer);
    // The printer's page set-up: false when cancelled.
    virtual bool PageSetupDialog(QWidget* parent, QPrinter& printer);
    // The short information sound of the system.
    virtual void Beep();

protected:
    // The save dialog alone: it asks nothing about an existing file. Every
    // save goes through ChooseFileToWrite, which asks that of the file that
    // is really written.
    virtual QString SaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter, TDialogOver over);
    friend QString ChooseFileToWrite(QWidget* parent, const QString& caption, const QString& proposal,
                                     const QString& filter, const std::function<QString(const QString&)>& written,
                                     TDialogOver over, TFileWrite write);
};

// The message box Message shows, not yet shown. Its text is broken into
// lines (MessageWrap.h) that keep the box within the width below which Qt
// lays the text out as it is given: half the screen's width, 500 pixels
// at most, the icon, margins and buttons counted. Past that width Qt would
// break the text itself wherever Unicode's line breaking allows, which
// tears Japanese words apart, and would widen the box for a file name
// longer than a line up to its limit near the screen's width, clipping it.
// Shown, the box keeps within the free area of its screen, its frame as
// far as Qt knows it included: placed as Qt places it (centred over its
// parent), moved in where it would pass an edge, and no higher than the
// area, its text in a scroll area beside a scroll bar when its lines are
// more than the area holds, its buttons below.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                            const QString& text, QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton default_button);

// The service in use; Qt's dialogs until another is installed.
TDialogService& DialogService();
// Installs a service (nullptr restores Qt's); returns the one it replaced.
std::unique_ptr<TDialogService> SetDialogService(std::unique_ptr<TDialogService> service);

// The file a save writes, chosen in the save dialog: `written` turns the
// chosen name into the file's (the extension of its type; none: the name
// as chosen). An existing file is replaced only when the user agrees;
// declined, the dialog comes again, proposing that file. A name the save
// cannot write as `write` says it writes (ConfirmOverwrite) is taken
// without the question: the save refuses it at once, saying why. Empty
// when the dialog is cancelled. The dialog is shown over `parent` as
// `over` says; the question always blocks every window.
QString ChooseFileToWrite(QWidget* parent, const QString& caption, const QString& proposal, const QString& filter,
                          const std::function<QString(const QString&)>& written = {},
                          TDialogOver over = TDialogOver::Window, TFileWrite write = TFileWrite::Replaced);

// True when no file is at the path, or the user agrees to replace it: the
// question every save asks before it replaces a file. A file the save
// cannot write, as `write` says it writes (platform/ReplaceRefusal.h: a
// name that is no regular file, its links followed; a file or, for a file
// replaced by a new one, a folder this user may not write; another user's
// file in a shared folder...), is not asked about (true): the save refuses
// it, telling why, before anything is asked.
bool ConfirmOverwrite(QWidget* parent, const QString& path, TFileWrite write = TFileWrite::InPlace);

// A message with one OK button, the program's caption and the icon.
void ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon = QMessageBox::Information);

// The warning `message` of a text the control refused, told once the focus
// has settled: a message box opened inside the focus change that left the
// control would take the focus itself half-way through it. Nothing is told
// when the control has gone (hidden, or its window closed) by then, or was
// gone as it refused the text.
// Answered, while `still_refused` holds, the focus comes back to the
// control and its window, its text selected for the user to mend. The
// message's parent is `parent`, the control's window when none. A refusal
// of the control while one waits to be told, or while its message shows,
// is told with it, once; so is one as a window manager, while the message
// goes, moves the keys to another window of the program before the
// control's window takes them back (until the user next presses a key or
// a button), the control's text then selected again.
void TellRefusedOnceFocusSettles(QWidget& control, QWidget* parent, const QString& message,
                                 std::function<bool()> still_refused);
