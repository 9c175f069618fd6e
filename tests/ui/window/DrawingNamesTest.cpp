// The names a user hands the main window as a drawing: a name relative to
// the folder the program started in opens that drawing, although opening it
// makes the drawing's folder the current one, and every later use of the
// name (the update button, the print title, the Open dialog's folder, the
// settings) finds it; a name that leads to anything but a regular file
// (a folder, a FIFO, a socket, a device, a link loop, a dangling link) opens
// nothing, blocks nothing, and is told where the user named it on the
// command line or chose it in the Open dialog.

#include "tests/ui/window/MainFormTestSupport.h"

#include "controls/ToolbarButton97.h"
#include "platform/FileSystem.h"
#include "platform/FileRefusal.h"
#include "tests/support/DeepFolder.h"
#include "tests/support/FileKinds.h"
#include "tests/support/InFolder.h"
#include "tests/support/ScopedConfigFolder.h"
#include "ui/window/DrawingOpener.h"

#include <QUrl>

#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

// The drawings a user names, below the folder the program starts in; one
// more beside that folder.
class DrawingNamesTest : public ::testing::Test {
protected:
    DrawingNamesTest()
    {
        for (const char* folder : { "start/data", "start/sub/dir", "start/dir with space" })
            fs::create_directories(temp.File(folder));
        WriteCrossDrawing(temp, "start/data/plan.zhd");
        WriteCrossDrawing(temp, "start/sub/dir/plan.zhd");
        WriteCrossDrawing(temp, "start/dir with space/図面.zhd");
        WriteCrossDrawing(temp, "plan.zhd");
        fs::create_directory_symlink("start", temp.File("startlink"));
    }

    // The starting folder as the system names it (the temporary folder
    // may lie behind a link).
    fs::path Start() const { return fs::canonical(temp.File("start")); }

    // Whether the window shows the drawing at `path`, whole, with its
    // folder as the current one.
    static void ExpectShown(TForm1& form, const fs::path& path)
    {
        EXPECT_EQ(form.Opener().CurrentDrawingPath(), path.string());
        EXPECT_TRUE(form.windowTitle().startsWith(QtText(u8"Zuview Ver.1.00α4.36 - ") + PathText(path) + " "))
            << form.windowTitle().toStdString();
        EXPECT_EQ(form.Document()->GetElemListPtr().Size(), 2);
        EXPECT_TRUE(fs::equivalent(fs::current_path(), path.parent_path()));
    }

    ScopedConfigFolder config;
    TScriptedDialogsInstalled dialogs;
    TempDir temp;
};

// The CAD program's data file naming `drawing`, written at `path`.
void WriteDataFile(const fs::path& path, const std::string& drawing)
{
    TZhdData data;
    data.GetHeadPtr().SetFileName(Utf8ToSjis(drawing));
    fs::create_directories(path.parent_path());
    ASSERT_EQ(data.SaveZhcText(SjisPath(path)), TSaveStatus::Saved);
}

} // namespace

// Started in a folder (or in a link to it) on a name relative to it, the
// window shows the drawing the name gives from there, known by its name
// from the root: the update button reads it again after the folder changed,
// the print title and the image output's proposed file lie in its folder,
// and the Open dialog starts there.
TEST_F(DrawingNamesTest, ARelativeNameOpensTheDrawingItNamesWhereTheProgramStarted)
{
    struct Row {
        fs::path start;
        std::string name;
        fs::path opened;
    };
    const fs::path start = Start();
    const Row rows[] = {
        { start, "data/plan.zhd", start / "data/plan.zhd" },
        { start, "./data/./plan.zhd", start / "data/plan.zhd" },
        { start, "sub/dir/plan.zhd", start / "sub/dir/plan.zhd" },
        { start, "../plan.zhd", start.parent_path() / "plan.zhd" },
        { start, "dir with space/図面.zhd", start / "dir with space/図面.zhd" },
        { start / "data", "plan.zhd", start / "data/plan.zhd" },
        { start / "sub", "../data/plan.zhd", start / "data/plan.zhd" },
        // Started through a link, the program is in the folder it leads to.
        { temp.File("startlink"), "data/plan.zhd", start / "data/plan.zhd" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name + " from " + row.start.string());
        const TInFolder in_start(row.start);
        TForm1 form({ row.name });
        form.show();
        SettleView(form);
        EXPECT_TRUE(dialogs.script->messages.isEmpty()) << dialogs.script->messages.join("\n").toStdString();
        ExpectShown(form, row.opened);
        EXPECT_EQ(form.Opener().PrintTitle(),
                  Utf8ToSjis(Utf8Path(row.opened.parent_path()) + "/$$$" + Utf8Path(row.opened.filename())));
        EXPECT_EQ(form.ImageOutput().ProposedName("bmp"),
                  PathText(row.opened.parent_path()) + "/$$$" + PathText(row.opened.stem()) + ".bmp");

        // The drawing changed on the disk: the update button reads it anew.
        WriteCrossDrawing(temp, row.opened.string(), 5);
        form.tbtn97Update->Click();
        SettleView(form);
        ExpectShown(form, row.opened);
        EXPECT_EQ(form.Document()->GetElemListPtr().Front()->GetPenColor(), 5);

        dialogs.script->proposals.clear();
        form.tbtn97Open->Click();
        ASSERT_EQ(dialogs.script->proposals.size(), 1);
        EXPECT_EQ(dialogs.script->proposals[0], PathText(row.opened.parent_path()));
        WriteCrossDrawing(temp, row.opened.string());
    }
}

// The drawing last shown and the CAD settings file, kept in the settings by
// names relative to the folder the program starts in, are the files those
// names give from there, also once a drawing has moved the current folder.
TEST_F(DrawingNamesTest, RelativeNamesInTheSettingsAreTakenFromTheStartingFolder)
{
    fs::create_directories(Start() / "cad");
    temp.Write("start/cad/site.zhf", "REF_FILE=ref.txt\r\n");
    fs::create_directories(TForm1::SettingsPath().parent_path());
    std::ofstream(TForm1::SettingsPath()) << "[Files]\nEdit=\"data/plan.zhd\"\nZhf=\"cad/site.zhf\"\n";
    const TInFolder in_start(Start());
    TForm1 form;
    form.show();
    SettleView(form);
    EXPECT_EQ(form.Opener().CurrentDrawingPath(), (Start() / "data/plan.zhd").string());
    EXPECT_EQ(form.Document()->GetInfoRegPtr().SettingsFilePath, SjisPath(Start() / "cad/site.zhf"));
    form.tbtn97Update->Click();
    SettleView(form);
    ExpectShown(form, Start() / "data/plan.zhd");
    form.tbtn97ZHF->Click();
    ASSERT_FALSE(dialogs.script->proposals.isEmpty());
    EXPECT_EQ(dialogs.script->proposals.back(), PathText(Start() / "cad"));
}

// Opened by "../data/plan.zhd" from a folder that is removed afterwards,
// the drawing is read again by the update button from where it is; once it
// can no longer be read, the button says why, and the drawing shown stays.
TEST_F(DrawingNamesTest, TheUpdateButtonReadsTheDrawingWhereItIsOrTellsWhy)
{
    const fs::path start = Start();
    const fs::path drawing = start / "data/plan.zhd";
    struct Row {
        const char* becomes;
        std::function<bool()> make;
        const char8_t* why;
    };
    const auto replaced_by = [&](const std::function<bool(const fs::path&)>& make) {
        return [&drawing, make] { return fs::remove(drawing) && make(drawing); };
    };
    const Row rows[] = {
        { "removed", [&] { return fs::remove(drawing); }, FileRefusalText(TFileRefusal::Missing) },
        { "its folder removed", [&] { return fs::remove_all(drawing.parent_path()) > 0; },
          FileRefusalText(TFileRefusal::Missing) },
        { "a folder", replaced_by([](const fs::path& path) { return fs::create_directory(path); }),
          FileRefusalText(TFileRefusal::Folder) },
        { "a FIFO", replaced_by(MakeFifo), FileRefusalText(TFileRefusal::Fifo) },
        { "a link loop", replaced_by(MakeLinkLoop), FileRefusalText(TFileRefusal::LinkLoop) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.becomes);
        fs::create_directories(start / "gone");
        fs::create_directories(drawing.parent_path());
        WriteCrossDrawing(drawing);
        dialogs.script->messages.clear();
        const TInFolder in_gone(start / "gone");
        TForm1 form({ "../data/plan.zhd" });
        form.show();
        SettleView(form);
        ExpectShown(form, drawing);
        fs::remove(start / "gone");

        WriteCrossDrawing(drawing, 5);
        form.tbtn97Update->Click();
        SettleView(form);
        ExpectShown(form, drawing);
        EXPECT_EQ(form.Document()->GetElemListPtr().Front()->GetPenColor(), 5);
        EXPECT_TRUE(dialogs.script->messages.isEmpty()) << dialogs.script->messages.join("\n").toStdString();

        ASSERT_TRUE(row.make());
        form.tbtn97Update->Click();
        SettleView(form);
        EXPECT_EQ(dialogs.script->messages,
                  QStringList { PathText(drawing) + QtText(u8" を開けません．\n") + QtText(row.why) });
        EXPECT_EQ(form.Opener().CurrentDrawingPath(), drawing.string());
        EXPECT_EQ(form.Document()->GetElemListPtr().Size(), 2);
        EXPECT_EQ(form.Document()->GetElemListPtr().Front()->GetPenColor(), 5);
        fs::remove(drawing);
    }
}

// Started in a folder whose name from the root is longer than the system
// takes, a relative name opens its drawing, given on the command line or by
// the CAD program's data file: the caption names it from the root, the
// update button reads it again from its folder, and the print title and the
// output's proposed file lie in that folder. Started elsewhere later, the
// program cannot reach the drawing the settings name, and the update button
// says that its name is too long.
TEST_F(DrawingNamesTest, ARelativeNameOpensWhereItsNameFromTheRootIsTooLong)
{
    const TDeepFolder deep(temp.Path());
    ASSERT_TRUE(deep.Made());
    const fs::path drawing = deep.Path() / "data" / "plan.zhd";
    {
        const TInDeepFolder in_deep(deep);
        fs::create_directories("data");
        WriteCrossDrawing("data/plan.zhd");
        WriteDataFile("cad/zhc_temp.txt", "data/plan.zhd");
    }
    for (const char* argument : { "data/plan.zhd", "cad/zhc_temp.txt" }) {
        SCOPED_TRACE(argument);
        const TInDeepFolder in_deep(deep);
        TForm1 form({ argument });
        form.show();
        SettleView(form);
        EXPECT_TRUE(dialogs.script->messages.isEmpty()) << dialogs.script->messages.join("\n").toStdString();
        EXPECT_EQ(form.Opener().CurrentDrawingPath(), drawing.string());
        EXPECT_TRUE(form.windowTitle().contains(PathText(drawing) + " ("));
        EXPECT_EQ(form.Document()->GetElemListPtr().Size(), 2);
        EXPECT_EQ(form.Opener().PrintTitle(), SjisPath(drawing.parent_path()) + "/$$$plan.zhd");
        EXPECT_EQ(form.ImageOutput().ProposedName("bmp"), PathText(drawing.parent_path()) + "/$$$plan.bmp");

        // In the drawing's folder now.
        WriteCrossDrawing("plan.zhd", 5);
        form.tbtn97Update->Click();
        SettleView(form);
        EXPECT_TRUE(dialogs.script->messages.isEmpty()) << dialogs.script->messages.join("\n").toStdString();
        EXPECT_EQ(form.Document()->GetElemListPtr().Front()->GetPenColor(), 5);
        WriteCrossDrawing("plan.zhd");
        form.close();
    }

    TForm1 form;
    form.show();
    SettleView(form);
    EXPECT_EQ(form.Opener().CurrentDrawingPath(), drawing.string());
    form.tbtn97Update->Click();
    EXPECT_EQ(dialogs.script->messages, QStringList { PathText(drawing) + QtText(u8" を開けません．\n")
                                                      + QtText(FileRefusalText(TFileRefusal::NameTooLong)) });
}

// Each kind of name on the command line: a link opens the drawing it leads
// to under its own name; anything else is told, with what the name leads
// to, and opens nothing, without waiting on a FIFO or a device. The CAD program's data file names its
// drawing from the folder the program started in, and one that is no
// regular file names none.
TEST_F(DrawingNamesTest, EachKindOfNameOnTheCommandLine)
{
    const fs::path start = Start();
    const auto in = [&](const char* name) { return start / name; };
    struct Row {
        std::string argument;
        // Made in the starting folder; false when it cannot be made here.
        std::function<bool()> make;
        // The drawing shown, or empty.
        fs::path opened;
        // The name told as one that cannot be opened, or empty, and why.
        fs::path told;
        const char8_t* why = u8"";
    };
    const auto fifo = [&](const fs::path& path) { return [path] { return MakeFifo(path); }; };
    const auto folder = [&](const fs::path& path) { return [path] { return fs::create_directories(path); }; };
    const auto loop = [&](const fs::path& path) { return [path] { return MakeLinkLoop(path); }; };
    const auto device = [&](const fs::path& path) { return [path] { return MakeNullDevice(path); }; };
    const auto data_file = [&](const fs::path& path, const std::string& drawing) {
        return [path, drawing] {
            WriteDataFile(path, drawing);
            return true;
        };
    };
    const char8_t* const loops = u8"この名前のシンボリックリンクは循環していて，ファイルに行き着きません．";
    const char8_t* const no_file = u8"この名前のファイルはありません．";
    const char8_t* const a_folder = u8"この名前はフォルダで，ファイルではありません．";
    const char8_t* const a_fifo = u8"この名前は名前付きパイプ(FIFO)で，通常のファイルではありません．";
    const char8_t* const a_socket = u8"この名前はソケットで，通常のファイルではありません．";
    const char8_t* const a_device = u8"この名前はデバイスファイルで，通常のファイルではありません．";
    const Row rows[] = {
        { "link.zhd", [&] { return MakeLink(in("link.zhd"), "data/plan.zhd"); }, in("link.zhd"), {} },
        { "loop.zhd", loop(in("loop.zhd")), {}, in("loop.zhd"), loops },
        // Told as a file that is not there.
        { "dangling.zhd", [&] { return MakeLink(in("dangling.zhd"), "missing.zhd"); }, {}, in("dangling.zhd"),
          no_file },
        { "folder.zhd", folder(in("folder.zhd")), {}, in("folder.zhd"), a_folder },
        { "fifo.zhd", fifo(in("fifo.zhd")), {}, in("fifo.zhd"), a_fifo },
        { "fifolink.zhd", [&] { return MakeFifo(in("fifo2.zhd")) && MakeLink(in("fifolink.zhd"), "fifo2.zhd"); },
          {}, in("fifolink.zhd"), a_fifo },
        { "socket.zhd", [&] { return MakeSocket(in("socket.zhd")); }, {}, in("socket.zhd"), a_socket },
        { "device.zhd", device(in("device.zhd")), {}, in("device.zhd"), a_device },
        { "cad/zhc_temp.txt", data_file(in("cad/zhc_temp.txt"), "data/plan.zhd"), in("data/plan.zhd"), {} },
        { "cad2/ZHC_TEMP.TXT", data_file(in("cad2/ZHC_TEMP.TXT"), "../plan.zhd"),
          start.parent_path() / "plan.zhd", {} },
        { "cad3/zhc_temp.txt", data_file(in("cad3/zhc_temp.txt"), "fifo.zhd"), {}, in("fifo.zhd"), a_fifo },
        { "fifo/zhc_temp.txt", [&] { return folder(in("fifo"))() && MakeFifo(in("fifo/zhc_temp.txt")); }, {},
          in("fifo/zhc_temp.txt"), a_fifo },
        { "folder/zhc_temp.txt", folder(in("folder/zhc_temp.txt")), {}, in("folder/zhc_temp.txt"), a_folder },
        { "loop/zhc_temp.txt", [&] { return folder(in("loop"))() && MakeLinkLoop(in("loop/zhc_temp.txt")); }, {},
          in("loop/zhc_temp.txt"), loops },
        { "device/zhc_temp.txt", [&] { return folder(in("device"))() && MakeNullDevice(in("device/zhc_temp.txt")); },
          {}, in("device/zhc_temp.txt"), a_device },
    };
    int tried = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.argument);
        if (!row.make())
            continue;
        ++tried;
        dialogs.script->messages.clear();
        const TInFolder in_start(start);
        TForm1 form({ row.argument });
        form.show();
        SettleView(form);
        if (!row.opened.empty()) {
            EXPECT_TRUE(dialogs.script->messages.isEmpty()) << dialogs.script->messages.join("\n").toStdString();
            ExpectShown(form, row.opened);
            continue;
        }
        EXPECT_EQ(form.Opener().CurrentDrawingPath(), "");
        EXPECT_EQ(form.windowTitle(), QtText(u8"Zuview Ver.1.00α4.36"));
        EXPECT_TRUE(fs::equivalent(fs::current_path(), start)) << "the folder stays";
        EXPECT_EQ(dialogs.script->messages,
                  QStringList { PathText(row.told) + QtText(u8" を開けません．\n") + QtText(row.why) });
    }
    EXPECT_GE(tried, 12) << "only a device needs root";
}

// A drop and the Open dialog hand the window a name from the root; one that
// leads to a regular file opens (a link under its own name), anything else
// opens nothing, and the drawing shown stays. A drop passes it over without
// a word, as a missing file; the Open dialog, which takes any name that
// exists, tells it with why, as the command line does.
TEST_F(DrawingNamesTest, EachKindOfFileDroppedOrChosenInTheOpenDialog)
{
    const fs::path start = Start();
    const fs::path link = start / "link.zhd";
    ASSERT_TRUE(MakeLink(link, "data/plan.zhd"));
    const struct {
        const char* name;
        std::function<bool(const fs::path&)> make;
        const char8_t* why;
    } kinds[] = {
        { "fifo.zhd", MakeFifo, u8"この名前は名前付きパイプ(FIFO)で，通常のファイルではありません．" },
        { "socket.zhd", MakeSocket, u8"この名前はソケットで，通常のファイルではありません．" },
        { "device.zhd", MakeNullDevice, u8"この名前はデバイスファイルで，通常のファイルではありません．" },
        { "loop.zhd", MakeLinkLoop, u8"この名前のシンボリックリンクは循環していて，ファイルに行き着きません．" },
        { "dangling.zhd", [](const fs::path& path) { return MakeLink(path, "missing.zhd"); },
          u8"この名前のファイルはありません．" },
        { "folder.zhd", [](const fs::path& path) { return fs::create_directory(path); },
          u8"この名前はフォルダで，ファイルではありません．" },
    };

    TForm1 form({ (start / "sub/dir/plan.zhd").string() });
    form.show();
    SettleView(form);
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const fs::path path = start / kind.name;
        if (!kind.make(path))
            continue;
        dialogs.script->messages.clear();
        form.DropFiles({ QUrl::fromLocalFile(PathText(path)) });
        SettleView(form);
        ExpectShown(form, start / "sub/dir/plan.zhd");
        EXPECT_TRUE(dialogs.script->messages.isEmpty()) << dialogs.script->messages.join("\n").toStdString();
        dialogs.script->file_names = { PathText(path) };
        form.tbtn97Open->Click();
        SettleView(form);
        ExpectShown(form, start / "sub/dir/plan.zhd");
        EXPECT_EQ(dialogs.script->messages,
                  QStringList { PathText(path) + QtText(u8" を開けません．\n") + QtText(kind.why) });
    }

    form.DropFiles({ QUrl::fromLocalFile(PathText(link)) });
    SettleView(form);
    ExpectShown(form, link);
    dialogs.script->file_names = { PathText(temp.File("startlink/data/plan.zhd")) };
    form.tbtn97Open->Click();
    SettleView(form);
    ExpectShown(form, temp.File("startlink/data/plan.zhd"));
}
