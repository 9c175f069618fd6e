// The menus that open other things: the batch file for the CAD program,
// the help file and the About box.

#include "ui/window/MainForm.h"

#include "platform/FileRefusal.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/FormSupport.h"
#include "platform/ui/QtText.h"
#include "ui/dialogs/AboutBox.h"
#include "ui/dialogs/HelpFile.h"
#include "ui/window/ZuhenBatchFile.h"

#include <QDir>

void TForm1::Makebat1Click()
{
    const QString proposed = QDir::current().filePath(QStringLiteral("_zuview.bat"));
    // The extension is settled before anything is asked about the file, so
    // the question is about the file that is written.
    const auto with_extension = [](const QString& name) { return PathText(BatchFileName(PathFromText(name))); };
    const QString chosen = ChooseFileToWrite(this, QtText(u8"外変バッチの作成"), proposed,
                                             QStringLiteral("bat (*.bat)"), with_extension);
    if (chosen.isEmpty())
        return;
    const std::filesystem::path file = PathFromText(chosen);
    const TBatchWrite written = WriteZuhenBatchFile(file, ProgramFolder());
    switch (written.result) {
    case TBatchWriteResult::Written:
        break;
    case TBatchWriteResult::FolderNotShiftJis:
        ShowMessage(this, PathText(ProgramFolder()) + QtText(u8" は Shift-JIS で表せないため，バッチファイルに書けません．"),
                    QMessageBox::Warning);
        break;
    case TBatchWriteResult::NotWritable:
        ShowMessage(this,
                    PathText(file) + QString::fromStdString(RefusalSentence(u8" を作成できません", written.refusal)),
                    QMessageBox::Warning);
        break;
    }
}

void TForm1::Tutorial1Click()
{
    OpenHelpFile(this, ProgramFolder());
}

void TForm1::About1Click()
{
    GivenOrOwnForm(forms_.about_box, own_about_box_, this).exec();
}
