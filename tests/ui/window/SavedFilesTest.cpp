// Every file the window saves for the user (the search list, the batch file
// for the CAD program, the image output) is chosen in the save dialog, and a
// file that is there already is replaced only when the user agrees.

#include "platform/FileSystem.h"
#include "tests/support/ScopedConfigFolder.h"
#include "tests/support/FileKinds.h"
#include "tests/support/Unreadable.h"
#include "tests/ui/window/MainFormTestSupport.h"

#include <QComboBox>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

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

    // Each save, what it is typed as and the file it writes, and what it
    // says of a file it cannot write, before the reason.
    struct TSave {
        const char* save;
        std::function<void()> run;
        std::string typed;
        std::string written;
        const char8_t* cannot_write;
        // The save measures the room on the disk before it writes, and
        // tells a disk without enough in its own words.
        bool measures_room = false;
    };
    std::vector<TSave> Saves()
    {
        return {
            { "search list", [this] { form.SearchHistorySaveClick(); }, "list.txt", "list.txt", u8" に保存できません" },
            { "batch file", [this] { form.Makebat1Click(); }, "start.txt", "start.bat", u8" を作成できません" },
            { "image output", [this] { form.OutputImage(); }, "out.png", "out.bmp", u8" に書き込めません", true },
        };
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
// a question, the save tells at once that it cannot write there and what
// the name is, and the folder or the FIFO stays, nothing waiting for a
// reader of the FIFO.
TEST_F(SavedFilesTest, EverySaveAsksBeforeReplacingAFile)
{
    const std::vector<TSave> saves = Saves();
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
                          QStringList { PathText(file) + QtText(save.cannot_write) + QtText(u8"．\n")
                                        + QtText(fifo ? u8"この名前は名前付きパイプ(FIFO)で，通常のファイルではありません．"
                                                      : u8"この名前はフォルダで，ファイルではありません．") });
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

// Each save × {a file this user may not write; a folder that is not there;
// a full disk, for a new name and over a file there (but for the image
// output, which finds it before it writes)}: the file chosen cannot be
// written, which the save dialog does not ask about, and the save says so,
// with why. The file there keeps its bytes, a new name is left no file,
// and nothing is left beside either.
TEST_F(SavedFilesTest, ASaveThatCannotWriteSaysWhy)
{
    const struct {
        const char* name;
        // The folder the file is chosen in, within the test's.
        std::string in;
        TSaveCondition condition;
        const char8_t* why;
        // The file there before the save, which it still holds after; none
        // when empty.
        std::string old;
        bool full_disk = false;
    } targets[] = {
        { "a file this user may not write", "",
          [](const std::filesystem::path& file, const std::function<void()>& make_old,
             const std::function<void()>& save) {
              make_old();
              return WithFileUnwritable(file, save);
          },
          u8"書き込みが許されていません．", "old" },
        { "a folder that is not there", "missing",
          [](const std::filesystem::path&, const std::function<void()>&, const std::function<void()>& save) {
              save();
              return true;
          },
          u8"保存先のフォルダがありません．", "" },
        { "a full disk, a new name", "full", OnFullDisk, u8"保存先のディスクに空きがありません．", "", true },
        // A page of its own, which the new file would take were the old
        // one emptied first.
        { "a full disk, a file there", "full", OnFullDisk, u8"保存先のディスクに空きがありません．",
          std::string(4096, 'o'), true },
    };
    for (const TSave& save : Saves()) {
        for (const auto& target : targets) {
            if (target.full_disk && save.measures_room)
                continue;
            SCOPED_TRACE(std::string(save.save) + ", " + target.name);
            const std::filesystem::path file = folder.File(target.in) / save.written;
            *dialogs.script = {};
            dialogs.script->file_names = { PathText(folder.File(target.in) / save.typed) };
            if (!target.old.empty())
                dialogs.script->answers = { QMessageBox::Yes };
            TLeftAtFile left;
            const auto make_old = [&] {
                if (!target.old.empty())
                    ASSERT_EQ(WriteWholeFile(file, std::string_view(target.old)), TSaveStatus::Saved);
            };
            const bool had = target.condition(file, make_old, [&] {
                save.run();
                left = LeftAtFile(file);
            });
            if (!had) {
                std::printf("%s cannot be had here: left out\n", target.name);
                continue;
            }
            QStringList messages = dialogs.script->messages;
            // A file there is asked about first.
            if (!target.old.empty() && !messages.isEmpty() && messages.front().endsWith(QtText(u8"上書きしますか？")))
                messages.pop_front();
            EXPECT_EQ(messages,
                      QStringList { PathText(file) + QtText(save.cannot_write) + QtText(u8"．\n") + QtText(target.why) });
            EXPECT_EQ(left.there, !target.old.empty()) << "a refused new name is left a file";
            EXPECT_EQ(left.bytes, target.old);
            if (target.full_disk) {
                std::vector<std::string> expected { "filler" };
                if (!target.old.empty())
                    expected.push_back(save.written);
                std::sort(expected.begin(), expected.end());
                EXPECT_EQ(left.folder_names, expected) << "a file was left beside";
            }
            std::filesystem::remove(file);
        }
    }
}

} // namespace
