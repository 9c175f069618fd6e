// The file dialogs cannot show a folder whose name from the root is too long
// for the system: their caption then says why the folder they were given
// is not there, in an Open dialog for the folder itself and in a save
// dialog for the folder of the file proposed.

#include "platform/ui/DialogService.h"

#include "platform/ui/QtText.h"
#include "tests/support/DeepFolder.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

// The caption of the file dialog `ask` shows, which is then cancelled.
QString CaptionShown(const std::function<void()>& ask)
{
    QString caption;
    QTimer::singleShot(0, [&caption] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            caption = dialog->windowTitle();
            dialog->reject();
        }
    });
    ask();
    return caption;
}

} // namespace

TEST(FileDialogCaption, SaysWhyAFolderTooLongForTheSystemIsNotShown)
{
    const TempDir temp;
    const TDeepFolder deep(temp.Path());
    ASSERT_TRUE(deep.Made());
    // The deepest folder on its way that the system takes: less than a
    // step's name short of the limit.
    std::filesystem::path taken = deep.Path();
    while (taken.native().size() >= PATH_MAX)
        taken = taken.parent_path();
    const QString why = QtText(u8"（フォルダの名前が長すぎて開けません）");
    struct Row {
        std::filesystem::path folder;
        bool save;
        QString caption;
    };
    const Row rows[] = {
        { temp.Path(), false, "open" },
        { deep.Path(), false, "open" + why },
        { temp.File("new.bmp"), true, "save" },
        { deep.Path() / "new.bmp", true, "save" + why },
        // The folder is shown; the name, which the system refuses, is told
        // when it is written.
        { taken / std::string(255, 'x'), true, "save" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption.toStdString());
        const QString folder = PathText(row.folder);
        const QString shown = CaptionShown([&] {
            if (row.save)
                ChooseFileToWrite(nullptr, "save", folder, QString());
            else
                DialogService().OpenFileName(nullptr, "open", folder, QString());
        });
        EXPECT_EQ(shown, row.caption);
    }
}
