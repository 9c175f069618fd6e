// Every file the window saves for the user (the search list, the batch file
// for the CAD program, the image output) is chosen in the save dialog, and a
// file that is there already is replaced only when the user agrees.

#include "platform/FileSystem.h"
#include "tests/support/ScopedConfigFolder.h"
#include "tests/support/FileKinds.h"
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
// answered yes; a folder that is there; a FIFO}. Declined, the dialog comes
// again proposing the file (here cancelled, which is told nothing more: the
// image output's too ends as a cancel) and nothing is written; the question
// names the file that is written, whose extension the save may have put in
// place of the typed one. A folder or a FIFO is no file to replace: without
// a question, the save tells at once that it cannot write there (the image
// output says what the name is), and the folder or the FIFO stays, nothing
// waiting for a reader of the FIFO.
TEST_F(SavedFilesTest, EverySaveAsksBeforeReplacingAFile)
{
    const struct {
        const char* save;
        std::function<void()> run;
        std::string typed;
        std::string written;
        const char8_t* cannot_write;
        // What it adds of a folder and of a FIFO.
        const char8_t* folder_told = u8"";
        const char8_t* fifo_told = u8"";
    } saves[] = {
        { "search list", [this] { form.SearchHistorySaveClick(); }, "list.txt", "list.txt", u8" に保存できません．" },
        { "batch file", [this] { form.Makebat1Click(); }, "start.txt", "start.bat", u8" を作成できません．" },
        { "image output", [this] { form.OutputImage(); }, "out.png", "out.bmp", u8" に書き込めません",
          u8"．\nこの名前はフォルダで，ファイルではありません．",
          u8"．\nこの名前は名前付きパイプ(FIFO)で，通常のファイルではありません．" },
    };
    enum TTarget { New, Existing, Folder, Fifo };
    const struct {
        const char* name;
        TTarget target;
        QMessageBox::StandardButton answer;
    } answers[] = {
        { "new file", New, QMessageBox::NoButton },
        { "existing, answered no", Existing, QMessageBox::No },
        { "existing, answered yes", Existing, QMessageBox::Yes },
        { "a folder", Folder, QMessageBox::Yes },
        { "a FIFO", Fifo, QMessageBox::Yes },
    };
    const std::string old = "old bytes";
    for (const auto& save : saves) {
        for (const auto& answer : answers) {
            SCOPED_TRACE(std::string(save.save) + ", " + answer.name);
            const std::filesystem::path file = folder.File(save.written);
            std::filesystem::remove(file);
            if (answer.target == Existing) {
                ASSERT_EQ(WriteWholeFile(file, std::string_view(old)), TSaveStatus::Saved);
            } else if (answer.target == Folder) {
                ASSERT_TRUE(std::filesystem::create_directory(file));
            } else if (answer.target == Fifo) {
                ASSERT_TRUE(MakeFifo(file));
            }
            *dialogs.script = {};
            dialogs.script->file_names = { PathText(folder.File(save.typed)) };
            if (answer.answer != QMessageBox::NoButton)
                dialogs.script->answers = { answer.answer };

            save.run();

            EXPECT_EQ(Files(), std::vector<std::string> { save.written });
            if (answer.target == New) {
                EXPECT_TRUE(dialogs.script->messages.isEmpty()) << dialogs.script->messages.join("|").toStdString();
                EXPECT_NE(ReadFileBytes(file), "");
                continue;
            }
            if (answer.target == Folder || answer.target == Fifo) {
                const bool fifo = answer.target == Fifo;
                EXPECT_EQ(dialogs.script->messages,
                          QStringList { PathText(file) + QtText(save.cannot_write)
                                        + QtText(fifo ? save.fifo_told : save.folder_told) });
                EXPECT_EQ(std::filesystem::symlink_status(file).type(),
                          fifo ? std::filesystem::file_type::fifo : std::filesystem::file_type::directory);
                std::filesystem::remove(file);
                continue;
            }
            ASSERT_GE(dialogs.script->messages.size(), 1);
            EXPECT_TRUE(dialogs.script->messages[0].startsWith(PathText(file)))
                << dialogs.script->messages[0].toStdString();
            if (answer.answer == QMessageBox::No) {
                EXPECT_EQ(dialogs.script->messages.size(), 1);
                EXPECT_EQ(ReadFileBytes(file), old);
                ASSERT_EQ(dialogs.script->proposals.size(), 2);
                EXPECT_EQ(dialogs.script->proposals[1], PathText(file));
            } else {
                EXPECT_EQ(dialogs.script->messages.size(), 1);
                EXPECT_NE(ReadFileBytes(file), old);
                EXPECT_NE(ReadFileBytes(file), "");
                EXPECT_EQ(dialogs.script->proposals.size(), 1);
            }
        }
        std::filesystem::remove(folder.File(save.written));
    }
}

} // namespace
