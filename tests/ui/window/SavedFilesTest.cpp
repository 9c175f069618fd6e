// Every file the window saves for the user (the search list, the batch file
// for the CAD program, the image output) is chosen in the save dialog, and a
// file that is there already is replaced only when the user agrees.

#include "platform/FileSystem.h"
#include "tests/support/ScopedConfigFolder.h"
#include "tests/ui/window/MainFormTestSupport.h"

#include <QComboBox>

#include <functional>
#include <string>

namespace {

class SavedFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        SettleView(form);
        ASSERT_EQ(form.FileOpen(WriteCrossDrawing(folder, "plan.zhd")), 1);
        form.cbSearchWord->addItem(QStringLiteral("word"));
    }

    // The names in the folder, the drawing's aside.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> files = folder.FileNames();
        std::erase(files, "plan.zhd");
        return files;
    }

    ScopedConfigFolder config;
    TScriptedDialogsInstalled dialogs;
    TempDir folder;
    TForm1 form;
};

// Each save × {a new file; a file that is there, the question answered no;
// answered yes}. Declined, the dialog comes again proposing the file (here
// cancelled) and nothing is written; the question names the file that is
// written, whose extension the save may have put in place of the typed one.
TEST_F(SavedFilesTest, EverySaveAsksBeforeReplacingAFile)
{
    const struct {
        const char* save;
        std::function<void()> run;
        std::string typed;
        std::string written;
    } saves[] = {
        { "search list", [this] { form.SearchHistorySaveClick(); }, "list.txt", "list.txt" },
        { "batch file", [this] { form.Makebat1Click(); }, "start.txt", "start.bat" },
        { "image output", [this] { form.OutputImage(); }, "out.png", "out.bmp" },
    };
    const struct {
        const char* name;
        bool existing;
        QMessageBox::StandardButton answer;
    } answers[] = {
        { "new file", false, QMessageBox::NoButton },
        { "existing, answered no", true, QMessageBox::No },
        { "existing, answered yes", true, QMessageBox::Yes },
    };
    const std::string old = "old bytes";
    for (const auto& save : saves) {
        for (const auto& answer : answers) {
            SCOPED_TRACE(std::string(save.save) + ", " + answer.name);
            const std::filesystem::path file = folder.File(save.written);
            std::filesystem::remove(file);
            if (answer.existing) {
                ASSERT_EQ(WriteWholeFile(file, std::string_view(old)), TSaveStatus::Saved);
            }
            *dialogs.script = {};
            dialogs.script->file_names = { PathText(folder.File(save.typed)) };
            if (answer.answer != QMessageBox::NoButton)
                dialogs.script->answers = { answer.answer };

            save.run();

            EXPECT_EQ(Files(), std::vector<std::string> { save.written });
            if (!answer.existing) {
                EXPECT_TRUE(dialogs.script->messages.isEmpty()) << dialogs.script->messages.join("|").toStdString();
                EXPECT_NE(ReadFileBytes(file), "");
                continue;
            }
            ASSERT_EQ(dialogs.script->messages.size(), 1);
            EXPECT_TRUE(dialogs.script->messages[0].startsWith(PathText(file)))
                << dialogs.script->messages[0].toStdString();
            if (answer.answer == QMessageBox::No) {
                EXPECT_EQ(ReadFileBytes(file), old);
                ASSERT_EQ(dialogs.script->proposals.size(), 2);
                EXPECT_EQ(dialogs.script->proposals[1], PathText(file));
            } else {
                EXPECT_NE(ReadFileBytes(file), old);
                EXPECT_NE(ReadFileBytes(file), "");
                EXPECT_EQ(dialogs.script->proposals.size(), 1);
            }
        }
        std::filesystem::remove(folder.File(save.written));
    }
}

} // namespace
