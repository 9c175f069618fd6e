// The image output from the main window: the settings the view state's
// output fields give, the names the save dialog proposes, the overwrite
// question asked of the file that is written, and the messages of a refused
// size and of a failed write, all through the job progress dialog.

#include "ui/print/ImageOutputJob.h"

#include "platform/FileSystem.h"
#include "tests/support/Refusal.h"
#include "tests/ui/window/MainFormTestSupport.h"
#include "ui/print/PrintAbort.h"
#include "ui/window/DrawingOpener.h"

#include <QFileInfo>
#include <QLabel>

#include <string>

namespace {

class ImageOutputJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        SettleView(form);
        drawing = WriteCrossDrawing(folder, "plan.zhd");
        ASSERT_EQ(form.FileOpen(drawing), 1);
        UseSettings(SmallFrame("bmp"));
    }

    void UseSettings(const TImageOutputSettings& settings)
    {
        UseOutputSettings(form, settings);
    }

    QString InFolder(const std::string& name) const { return PathText(folder.File(name)); }

    TScriptedDialogsInstalled dialogs;
    TempDir folder;
    TForm1 form;
    std::filesystem::path drawing;
};

} // namespace

// One output after another: what each proposes, what it writes. The save
// dialog is titled as the job is named.
TEST_F(ImageOutputJobTest, TheSaveDialogProposesTheRightNameWithTheTypesExtension)
{
    const struct {
        const char* step;
        const char* extension;
        std::function<void()> before;
        QString typed;
        QString proposed;
        QString filter;
        QString written;
    } steps[] = {
        { "first output after opening: the default print title", "bmp", [] {}, InFolder("mine.png"),
          InFolder("$$$plan.bmp"), "Bitmap(*.bmp)", InFolder("mine.bmp") },
        { "the dialog keeps its name, with the new type's extension", "jpg", [] {}, InFolder("mine"),
          InFolder("mine.jpg"), "Jpeg(*.jpg)", InFolder("mine.jpg") },
        { "after a search that named the print: its title", "jpg",
          [this] {
              form.Opener().SetPrintTitleFromText("hit");
              form.State().SearchHit = true;
          },
          "", InFolder("hit.jpg"), "Jpeg(*.jpg)", "" },
        { "after opening again: the default print title again", "bmp",
          [this] {
              form.State().SearchHit = false;
              ASSERT_EQ(form.FileOpen(drawing), 1);
          },
          "", InFolder("$$$plan.bmp"), "Bitmap(*.bmp)", "" },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.before();
        UseSettings(SmallFrame(s.extension));
        dialogs.script->file_titles.clear();
        dialogs.script->proposals.clear();
        dialogs.script->filters.clear();
        dialogs.script->file_names = { s.typed };
        const QString caption = form.windowTitle();
        form.OutputImage();
        EXPECT_EQ(dialogs.script->file_titles, QStringList { QtText(u8"ファイル出力") });
        EXPECT_EQ(dialogs.script->proposals, QStringList { s.proposed });
        EXPECT_EQ(dialogs.script->filters, QStringList { s.filter });
        EXPECT_TRUE(dialogs.script->messages.isEmpty()) << dialogs.script->messages.join("|").toStdString();
        EXPECT_EQ(form.PrintAbortDialog().Outcome(), TJobOutcome::Finished);
        EXPECT_EQ(form.windowTitle(), caption);
        EXPECT_EQ(form.State().Busy, 0);
        if (!s.written.isEmpty()) {
            EXPECT_TRUE(QFileInfo::exists(s.written));
            EXPECT_EQ(form.PrintAbortDialog().Label5()->text(),
                      QFileInfo(s.written).fileName() + QtText(u8" へ出力中"));
        }
    }
    EXPECT_FALSE(QFileInfo::exists(InFolder("mine.png")));
}

// "mine.png" typed for a bitmap is "mine.bmp", which exists: the question
// names it; declined, the dialog comes again, proposing it.
TEST_F(ImageOutputJobTest, TheOverwriteQuestionIsAskedOfTheFileThatIsWritten)
{
    ASSERT_EQ(WriteWholeFile(folder.File("mine.bmp"), std::string_view("old")), TSaveStatus::Saved);
    ASSERT_EQ(WriteWholeFile(folder.File("mine.png"), std::string_view("png")), TSaveStatus::Saved);
    dialogs.script->file_names = { InFolder("mine.png"), InFolder("mine.png") };
    dialogs.script->answers = { QMessageBox::No, QMessageBox::Yes };
    form.OutputImage();
    ASSERT_EQ(dialogs.script->messages.size(), 2);
    EXPECT_TRUE(dialogs.script->messages[0].startsWith(InFolder("mine.bmp"))) << dialogs.script->messages[0].toStdString();
    EXPECT_EQ(dialogs.script->proposals, (QStringList { InFolder("$$$plan.bmp"), InFolder("mine.bmp") }));
    EXPECT_EQ(ReadFileBytes(folder.File("mine.png")), "png");
    EXPECT_EQ(ReadFileBytes(folder.File("mine.bmp")).substr(0, 2), "BM");
}

TEST_F(ImageOutputJobTest, ARefusedSizeOrAFailedWriteIsToldAndWritesNothing)
{
    TImageOutputSettings too_large = SmallFrame("bmp");
    too_large.WidthMm = too_large.HeightMm = 2000;
    too_large.Dpi = 9600;
    too_large.PixelWidth = too_large.PixelHeight = 755906;
    const struct {
        const char* name;
        TImageOutputSettings settings;
        QString typed;
        QString message;
        int dialogs_shown;
    } cases[] = {
        { "2000 x 2000 mm at 9600 dpi", too_large, InFolder("big.bmp"),
          QtText(u8"イメージサイズが大きすぎます．\nサイズを小さくするか，\n解像度を下げるか，\n色数を下げるかして下さい．"), 0 },
        { "a folder that is not there", SmallFrame("bmp"), InFolder("missing/out.bmp"),
          InFolder("missing/out.bmp") + QtText(u8" に書き込めません"), 1 },
        { "cancelled", SmallFrame("bmp"), "", "", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseSettings(c.settings);
        dialogs.script->messages.clear();
        dialogs.script->captions.clear();
        dialogs.script->proposals.clear();
        dialogs.script->file_names = { c.typed };
        const QString caption = form.windowTitle();
        form.OutputImage();
        EXPECT_EQ(dialogs.script->proposals.size(), c.dialogs_shown);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.script->messages.isEmpty());
        } else {
            EXPECT_EQ(dialogs.script->messages, QStringList { c.message });
            EXPECT_EQ(dialogs.script->captions, QStringList { QtText(u8"エラー") });
        }
        EXPECT_EQ(form.PrintAbortDialog().Outcome(), TJobOutcome::Finished) << "the job ends normally";
        EXPECT_EQ(form.windowTitle(), caption);
        EXPECT_EQ(form.State().Busy, 0);
        EXPECT_EQ(folder.FileNames(), std::vector<std::string> { "plan.zhd" });
    }
}

// The output's links are made as the window is built: one left empty is
// refused then, named, and so is a stand-in that leaves one out. The
// window's output keeps the links it had.
TEST_F(ImageOutputJobTest, AnOutputWithoutALinkIsRefusedNamingIt)
{
    using L = TImageOutputJob::TLinks;
    const std::initializer_list<TLeftOutLink<L>> cases = {
        { "the output settings", [](L& l) { l.Settings = {}; } },
        { "the print title", [](L& l) { l.PrintTitle = {}; } },
        { "the drawing's path", [](L& l) { l.DrawingPath = {}; } },
    };
    ExpectEachLeftOutLinkRefused<L>(form.ImageOutput().Links(), cases,
                                    [&](const L& links) { const TImageOutputJob made(form, links); });
    ExpectEachLeftOutLinkRefused<L>(form.ImageOutput().Links(), cases,
                                    [&](const L& links) { form.ImageOutput().ReplaceLinksForTest(links); });
    dialogs.script->file_names = { InFolder("kept.bmp") };
    form.OutputImage();
    EXPECT_EQ(ReadFileBytes(folder.File("kept.bmp")).substr(0, 2), "BM");
}
