// The main window: starting with a drawing, redrawing on resize, opening
// drawings every way, the redraw gate, the status buttons, command modes,
// the View menu, the CAD settings file and the batch file.

#include "tests/ui/window/MainFormTestSupport.h"

#include "controls/Dock97.h"
#include "controls/ResizableToolWindow97.h"
#include "controls/Toolbar97.h"
#include "controls/ToolbarButton97.h"
#include "platform/FileSystem.h"
#include "tests/support/FileKinds.h"
#include "tests/support/ScopedConfigFolder.h"
#include "tests/support/Unreadable.h"
#include "tests/support/WidgetShot.h"
#include "ui/window/DrawingOpener.h"
#include "ui/window/PageScroller.h"
#include "ui/window/PaintBox.h"
#include "ui/window/StatusButtons.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>


namespace {

QRgb PenColour(TZhdData& document, const std::string& pen)
{
    const int colour = document.GetPenMapPtr()[pen].GetColor();
    return qRgb(colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff);
}

// The picture's pixel at the drawing point.
QRgb PixelAt(TForm1& form, double x, double y)
{
    const TBPoint pixel = form.Document()->GetInfoRegPtr().WorldToScreenRounded(TBPoint(x, y));
    const QImage& front = form.PaintBox1->Front();
    const QPoint at(static_cast<int>(pixel.GetX()), static_cast<int>(pixel.GetY()));
    if (!front.rect().contains(at))
        return 0;
    return front.pixel(at) | 0xff000000u;
}

// Lines of the cross drawn in their pen's colour, the background elsewhere.
void ExpectCrossShown(TForm1& form)
{
    TZhdData& document = *form.Document();
    const QRgb line = PenColour(document, "2");
    const QRgb background = PenColour(document, "B");
    // The drawing's own pens (background black unless images are
    // transparent).
    ASSERT_EQ(line, qRgb(255, 0, 0));
    ASSERT_EQ(background, qRgb(0, 0, 0));
    EXPECT_EQ(PixelAt(form, 50, 0), line);
    EXPECT_EQ(PixelAt(form, -70, 0), line);
    EXPECT_EQ(PixelAt(form, 0, 60), line);
    EXPECT_EQ(PixelAt(form, 50, 50), background);
    EXPECT_EQ(PixelAt(form, -40, -30), background);
}

class MainFormTest : public ::testing::Test {
protected:
    ScopedConfigFolder config;
    TScriptedDialogsInstalled dialogs;
    TempDir folder;
};

TEST_F(MainFormTest, StartsWithTheDrawingOfTheCommandLineFittedToThePaper)
{
    const std::filesystem::path drawing = WriteCrossDrawing(folder, "cross.zhd");
    TForm1 form({ drawing.string() });
    form.show();
    SettleView(form);
    EXPECT_EQ(form.Opener().CurrentDrawingPath(), drawing.string());
    EXPECT_TRUE(form.windowTitle().startsWith(QtText(u8"Zuview Ver.1.00α4.36 - ") + PathText(drawing)));
    EXPECT_TRUE(form.windowTitle().endsWith(QtText(u8" (データバージョン：")
                                            + QString::number(form.Document()->GetVersion() * 0.01, 'f', 2) + ")"));
    EXPECT_EQ(form.PaintBox1->Front().size(), form.PaintBox1->size());
    ExpectCrossShown(form);
    EXPECT_EQ(form.StatusBar1->currentMessage(), QtText(u8"何もしません．"));
    EXPECT_TRUE(form.Panel2->text().endsWith("{0-0}"));
    EXPECT_EQ(form.sbtnPaper->text(), QtText(u8"Ａ－３"));

    // Transparent monochrome images need a white background.
    form.cbTransparent->setChecked(true);
    ASSERT_EQ(form.FileOpen(drawing), 1);
    EXPECT_EQ(PenColour(*form.Document(), "B"), qRgb(255, 255, 255));
}

// The print toolbar's colour switch shows the colour print of each drawing
// opened, whatever the drawing before had.
TEST_F(MainFormTest, OpeningADrawingSetsTheColourSwitchToItsColourPrint)
{
    TForm1 form;
    form.show();
    for (const int colour : { 1, 0, 1 }) {
        TZhdData drawing;
        drawing.GetHeadPtr().SetColorPrint(colour);
        const std::filesystem::path path = folder.File("colour" + std::to_string(colour) + ".zhd");
        ASSERT_EQ(drawing.SaveToFile(SjisPath(path)), TSaveStatus::Saved);
        ASSERT_EQ(form.FileOpen(path), 1);
        EXPECT_EQ(form.cbColorPrint->isChecked(), colour != 0) << "colour print " << colour;
    }
}

// The CAD program starts the viewer on its data file, whose header names
// the drawing; the name is compared without regard to case.
TEST_F(MainFormTest, TheCadProgramsDataFileNamesTheDrawingToOpen)
{
    const std::filesystem::path drawing = WriteCrossDrawing(folder, "named.zhd");
    for (const char* name : { "zhc_temp.txt", "ZHC_TEMP.TXT" }) {
        TZhdData data;
        data.GetHeadPtr().SetFileName(drawing.string());
        const std::filesystem::path data_file = folder.File(name);
        ASSERT_EQ(data.SaveZhcText(data_file.string()), TSaveStatus::Saved);
        TForm1 form({ data_file.string() });
        form.show();
        SettleView(form);
        EXPECT_EQ(form.Opener().CurrentDrawingPath(), drawing.string()) << name;
        std::filesystem::remove(data_file);
    }
    // An unreadable data file names no drawing: nothing opens.
    TForm1 form({ folder.Write("zhc_temp.txt", "garbage\r\n").string() });
    form.show();
    SettleView(form);
    EXPECT_EQ(form.Opener().CurrentDrawingPath(), "");
}

TEST_F(MainFormTest, ResizeRedrawsTheSameDocumentForTheNewSize)
{
    const std::filesystem::path drawing = WriteCrossDrawing(folder, "cross.zhd");
    TForm1 form({ drawing.string() });
    form.resize(640, 480);
    form.show();
    SettleView(form);
    const TZhdData* document = form.Document();
    const TZhdElem* first = form.Document()->GetElemListPtr().Begin()->get();
    const double fitted = form.Document()->GetInfoRegPtr().GetView().GetScale();

    // The window starts filling the screen (the settings' first size); the
    // smaller window draws the paper smaller.
    form.resize(700, 500);
    SettleView(form);
    EXPECT_EQ(form.Document(), document);
    EXPECT_EQ(form.Document()->GetElemListPtr().Begin()->get(), first);
    EXPECT_EQ(form.PaintBox1->Front().size(), form.PaintBox1->size());
    EXPECT_EQ(form.Document()->GetInfoRegPtr().GetPixelWidth(), form.PaintBox1->width());
    EXPECT_LT(form.Document()->GetInfoRegPtr().GetView().GetScale(), fitted);
    ExpectCrossShown(form);
}

// A redraw put off by the gate that falls due between a resize and the
// paint that follows it draws at the new size, but the view is still set up
// for the old one: the paint must set it up afresh all the same.
TEST_F(MainFormTest, ARedrawDueBeforeTheResizesPaintLeavesTheViewSetUpForTheNewSize)
{
    const std::filesystem::path drawing = WriteCrossDrawing(folder, "cross.zhd");
    TForm1 form({ drawing.string() });
    form.resize(640, 480);
    form.show();
    SettleView(form);
    const double fitted = form.Document()->GetInfoRegPtr().GetView().GetScale();
    TRedrawTime time(form, 5000);
    time.Advance(10);
    form.CanvasDraw(*form.Document(), "MouseUp()");
    time.Advance(3);
    form.CanvasDraw(*form.Document(), "KeyDown()");
    ASSERT_TRUE(time.CallPending());

    const QSize before = form.PaintBox1->size();
    form.resize(700, 500);
    ASSERT_NE(form.PaintBox1->size(), before) << "the layout follows the window at once";
    time.Advance(10);
    ASSERT_FALSE(time.CallPending());
    SettleView(form);
    EXPECT_TRUE(form.View().Initialised());
    // Its picture, drawn so soon after the last, waits for the gate.
    time.Advance(10);
    EXPECT_FALSE(time.CallPending());
    EXPECT_EQ(form.Document()->GetInfoRegPtr().GetPixelWidth(), form.PaintBox1->width());
    EXPECT_EQ(form.Document()->GetInfoRegPtr().GetPixelHeight(), form.PaintBox1->height());
    EXPECT_LT(form.Document()->GetInfoRegPtr().GetView().GetScale(), fitted);
    ExpectCrossShown(form);
}

// A paint box larger than the desktop, as a window manager or a user may
// make its window: its picture, for which the view is drawn, is no larger
// than the desktop's pixels, and the box shows the window's background
// beyond it.
TEST(PaintBoxTest, ThePictureIsNoLargerThanTheDesktop)
{
    TPaintBox box;
    const QSize desktop = box.screen()->virtualSize();
    const QRgb background = box.palette().window().color().rgb();
    ASSERT_NE(background, qRgb(255, 255, 255));
    box.resize(desktop.width() + 40, 20);
    QImage shown(40, 20, QImage::Format_RGB32);
    box.render(&shown, QPoint(), QRegion(desktop.width() - 20, 0, 40, 20));
    EXPECT_EQ(box.Front().size(), QSize(desktop.width(), 20));
    EXPECT_EQ(box.PictureSize(), box.Front().size());
    EXPECT_EQ(shown.pixel(10, 10), qRgb(255, 255, 255)) << "the picture, white while new";
    EXPECT_EQ(shown.pixel(30, 10), background) << "beyond the picture";
}

TEST_F(MainFormTest, OpensDrawingsFromTheDialogAndTheUpdateButton)
{
    const std::filesystem::path first = WriteCrossDrawing(folder, "first.zhd");
    const std::filesystem::path second = WriteCrossDrawing(folder, "second.ZHD", 2, 30);
    TForm1 form({ first.string() });
    form.show();
    SettleView(form);

    dialogs.script->file_names = { PathText(second), QString() };
    form.tbtn97Open->Click();
    SettleView(form);
    EXPECT_EQ(form.Opener().CurrentDrawingPath(), second.string());
    EXPECT_EQ(dialogs.script->filters.back(), "zhd (*.zhd)");
    // The short cross: its arms end at 30 mm.
    const QRgb background = PenColour(*form.Document(), "B");
    EXPECT_EQ(PixelAt(form, 50, 0), background);
    EXPECT_NE(PixelAt(form, 20, 0), background);

    // Cancelled: nothing changes.
    form.tbtn97Open->Click();
    EXPECT_EQ(form.Opener().CurrentDrawingPath(), second.string());

    // The update button reads the file again; a vanished file leaves the
    // drawing as it is, and is told.
    WriteCrossDrawing(folder, "second.ZHD", 2, 100);
    form.tbtn97Update->Click();
    SettleView(form);
    EXPECT_NE(PixelAt(form, 50, 0), background);
    EXPECT_TRUE(dialogs.script->messages.isEmpty());
    std::filesystem::remove(second);
    form.tbtn97Update->Click();
    SettleView(form);
    EXPECT_NE(PixelAt(form, 50, 0), background);
    EXPECT_EQ(form.Opener().CurrentDrawingPath(), second.string());
    EXPECT_EQ(dialogs.script->messages,
              QStringList { PathText(second) + QtText(u8" を開けません．\nこの名前のファイルはありません．") });
}

// What the user names on the command line and cannot be opened is reported
// as any drawing that cannot be opened is, with what the name leads to in
// the words every refusal is told in, and nothing opens; a file that is no
// drawing is left alone.
TEST_F(MainFormTest, ACommandLineDrawingThatCannotBeOpenedIsReported)
{
    const std::filesystem::path missing = folder.File("missing.zhd");
    // The CAD program's data file naming a drawing that is gone, and one
    // that cannot be read, each in a folder of its own.
    std::filesystem::create_directories(folder.File("named"));
    std::filesystem::create_directories(folder.File("garbage"));
    TZhdData data;
    data.GetHeadPtr().SetFileName(missing.string());
    const std::filesystem::path naming_missing = folder.File("named") / "zhc_temp.txt";
    ASSERT_EQ(data.SaveZhcText(naming_missing.string()), TSaveStatus::Saved);
    const std::filesystem::path garbage = folder.Write("garbage/ZHC_TEMP.TXT", "garbage\r\n");
    const std::filesystem::path notes = folder.Write("notes.txt", "ZhdData.");
    const std::filesystem::path foreign = folder.Write("foreign.zhd", "not a drawing");
    // A file at the end of 41 links, one more than the system follows, and
    // links in a loop.
    const std::filesystem::path chain = folder.File("chain.zhd");
    ASSERT_TRUE(MakeLinkChain(chain, 41));
    ASSERT_TRUE(MakeTwoLinkLoop(folder.File("loop.zhd"), "other.zhd"));
    struct Case {
        std::filesystem::path argument;
        // Empty: nothing is said.
        std::filesystem::path reported;
        const char8_t* said = u8" を開けません．";
    };
    const Case cases[] = {
        { missing, missing, u8" を開けません．\nこの名前のファイルはありません．" },
        { folder.Path(), folder.Path(), u8" を開けません．\nこの名前はフォルダで，ファイルではありません．" },
        { naming_missing, missing, u8" を開けません．\nこの名前のファイルはありません．" },
        // Read, it names no drawing.
        { garbage, garbage },
        { notes, {} },
        { foreign, foreign, u8" は図面ファイルではありません．" },
        { chain, chain, u8" を開けません．\nこの名前のシンボリックリンクは 40 個を超えて連なり，たどれません．" },
        { folder.File("loop.zhd"), folder.File("loop.zhd"),
          u8" を開けません．\nこの名前のシンボリックリンクは循環していて，ファイルに行き着きません．" },
    };
    for (const Case& c : cases) {
        dialogs.script->messages.clear();
        TForm1 form({ c.argument.string() });
        form.show();
        SettleView(form);
        EXPECT_EQ(form.Opener().CurrentDrawingPath(), "") << c.argument;
        EXPECT_EQ(form.windowTitle(), QtText(u8"Zuview Ver.1.00α4.36")) << c.argument;
        if (c.reported.empty()) {
            EXPECT_TRUE(dialogs.script->messages.isEmpty()) << c.argument;
            continue;
        }
        ASSERT_EQ(dialogs.script->messages.size(), 1) << c.argument;
        EXPECT_EQ(dialogs.script->messages[0], PathText(c.reported) + QtText(c.said)) << c.argument;
    }
}

TEST_F(MainFormTest, MissingFilesAndOtherFilesOpenNothing)
{
    const std::filesystem::path drawing = WriteCrossDrawing(folder, "cross.zhd");
    TForm1 form({ drawing.string() });
    form.show();
    SettleView(form);
    const QString caption = form.windowTitle();
    const std::filesystem::path text = folder.Write("notes.txt", "ZhdData.");
    const std::filesystem::path doubled = folder.Write("cross.zhd.bak", "x");
    for (const std::filesystem::path& path : { folder.File("missing.zhd"), text, doubled, folder.Path() }) {
        EXPECT_EQ(form.FileOpen(path), 0) << path;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    SettleView(form);
    EXPECT_EQ(form.windowTitle(), caption);
    EXPECT_EQ(form.Opener().CurrentDrawingPath(), drawing.string());
    ExpectCrossShown(form);
    EXPECT_TRUE(dialogs.script->messages.isEmpty());
}

TEST_F(MainFormTest, ADropOpensTheFirstLocalFile)
{
    const std::filesystem::path a = WriteCrossDrawing(folder, "a.zhd");
    const std::filesystem::path b = WriteCrossDrawing(folder, "b.zhd");
    const std::filesystem::path c = WriteCrossDrawing(folder, "c.zhd");
    TForm1 form;
    form.show();
    SettleView(form);
    form.DropFiles({ QUrl(QStringLiteral("https://example.invalid/x.zhd")), QUrl::fromLocalFile(PathText(b)),
                     QUrl::fromLocalFile(PathText(a)), QUrl::fromLocalFile(PathText(c)) });
    SettleView(form);
    EXPECT_EQ(form.Opener().CurrentDrawingPath(), b.string());
}

TEST_F(MainFormTest, AnUnreadableDrawingIsReportedAndLeavesTheShownOne)
{
    const std::filesystem::path drawing = WriteCrossDrawing(folder, "cross.zhd");
    TForm1 form({ drawing.string() });
    form.show();
    SettleView(form);
    // A file that cannot be opened is reported and changes nothing.
    const std::filesystem::path locked = WriteCrossDrawing(folder, "locked.zhd");
    const bool ran = WithFileUnreadable(locked, [&] { EXPECT_EQ(form.FileOpen(locked), 0); });
    if (ran) {
        ASSERT_EQ(dialogs.script->messages.size(), 1);
        EXPECT_TRUE(dialogs.script->messages[0].endsWith(QtText(u8" を開けません．\n読み込みが許されていません．")));
        EXPECT_EQ(form.Opener().CurrentDrawingPath(), drawing.string());
        SettleView(form);
        ExpectCrossShown(form);
        dialogs.script->messages.clear();
    }
    // A name the drawing model cannot hold in Shift-JIS would open another
    // file or none: refused with a message.
    const std::filesystem::path emoji = folder.File(reinterpret_cast<const char*>(u8"図\U0001F600.zhd"));
    std::filesystem::copy_file(drawing, emoji);
    EXPECT_EQ(form.FileOpen(emoji), 0);
    ASSERT_EQ(dialogs.script->messages.size(), 1);
    EXPECT_TRUE(dialogs.script->messages[0].contains("Shift-JIS"));
    EXPECT_EQ(form.Opener().CurrentDrawingPath(), drawing.string());
}

// A file of which nothing can be read is no drawing: the drawing shown, its
// caption and the drawing the update button reads stay, and the user is
// told. A drawing that reads in part shows what it holds, says how far it
// got and is captioned with its own version; an old drawing that holds no
// elements is whole.
TEST_F(MainFormTest, AFileThatIsNoDrawingKeepsTheDrawingAndADamagedOneShowsWhatItHolds)
{
    const std::filesystem::path drawing = WriteCrossDrawing(folder, "cross.zhd");
    TForm1 form({ drawing.string() });
    form.show();
    SettleView(form);
    const QString caption = form.windowTitle();
    for (const auto& [name, bytes] : { std::pair<const char*, std::string> { "empty.zhd", "" },
                                       { "foreign.zhd", std::string(300, '\x7f') },
                                       { "magic only.zhd", "ZhdData." } }) {
        dialogs.script->messages.clear();
        const std::filesystem::path path = folder.Write(name, bytes);
        EXPECT_EQ(form.FileOpen(path), 0) << name;
        ASSERT_EQ(dialogs.script->messages.size(), 1) << name;
        EXPECT_EQ(dialogs.script->messages[0], PathText(path) + QtText(u8" は図面ファイルではありません．"));
        EXPECT_FALSE(dialogs.script->busy.back()) << name;
        EXPECT_EQ(form.windowTitle(), caption) << name;
        EXPECT_EQ(form.Opener().CurrentDrawingPath(), drawing.string()) << name;
        SettleView(form);
        ExpectCrossShown(form);
    }
    dialogs.script->messages.clear();
    form.tbtn97Update->Click();
    SettleView(form);
    ExpectCrossShown(form);
    EXPECT_TRUE(dialogs.script->messages.isEmpty());

    std::string whole;
    {
        const TFileBytes file = ReadWholeFile(drawing);
        whole = std::string(file.Text());
    }
    // The first element's class, renamed to one no reader knows.
    std::string unknown_class = whole;
    const std::size_t class_name = unknown_class.find("CDataSen");
    ASSERT_NE(class_name, std::string::npos);
    unknown_class[class_name + 7] = 'X';
    TZhdData old_drawing;
    old_drawing.GetHeadPtr().SetVersion(229);
    const std::filesystem::path old_path = folder.File("old.zhd");
    ASSERT_EQ(old_drawing.SaveToFile(SjisPath(old_path)), TSaveStatus::Saved);
    struct Case {
        std::filesystem::path path;
        // nullptr: nothing is said.
        const char8_t* said;
        const char* version;
        // Whether the cross's horizontal arm, the first element, is read.
        bool first_element;
    };
    const Case cases[] = {
        { folder.Write("cut.zhd", whole.substr(0, whole.size() - 10)), u8" は途中までしか読めませんでした．", "4.20",
          true },
        { folder.Write("unknown.zhd", unknown_class), u8" は途中に読めないデータがあり，そこまでしか読めませんでした．",
          "4.20", false },
        { old_path, nullptr, "2.29", false },
    };
    for (const Case& c : cases) {
        dialogs.script->messages.clear();
        EXPECT_EQ(form.FileOpen(c.path), 1) << c.path;
        if (c.said) {
            ASSERT_EQ(dialogs.script->messages.size(), 1) << c.path;
            EXPECT_EQ(dialogs.script->messages[0], PathText(c.path) + QtText(c.said));
            EXPECT_FALSE(dialogs.script->busy.back()) << c.path;
        } else {
            EXPECT_TRUE(dialogs.script->messages.isEmpty()) << c.path;
        }
        EXPECT_EQ(form.windowTitle(), QtText(u8"Zuview Ver.1.00α4.36 - ") + PathText(c.path)
                                          + QtText(u8" (データバージョン：") + c.version + ")");
        EXPECT_EQ(form.Opener().CurrentDrawingPath(), c.path.string());
        SettleView(form);
        const TZhdData& document = *form.Document();
        EXPECT_EQ(document.GetElemListPtr().Size() > 0, c.first_element) << c.path;
        if (c.first_element) {
            EXPECT_EQ(PixelAt(form, 50, 0), PenColour(*form.Document(), "2"));
        }
    }
}

TEST_F(MainFormTest, RedrawsCloseTogetherAreDrawnOnceTheGateOpens)
{
    TForm1 form;
    form.show();
    SettleView(form);
    TZhdData& document = *form.Document();
    TRedrawTime time(form, 5000);
    time.Advance(10);
    form.CanvasDraw(document, "MouseUp()");
    const std::uint32_t drawn = form.View().LastRedrawTick();
    EXPECT_EQ(drawn, 5010u);
    // 3 ms later: put off.
    time.Advance(3);
    form.CanvasDraw(document, "KeyDown()");
    EXPECT_EQ(form.View().LastRedrawTick(), drawn);
    EXPECT_TRUE(form.Panel2->text().startsWith("MouseUp() | "));
    // The request is not lost: it is drawn when the gate opens, and not
    // before.
    time.Advance(6);
    EXPECT_EQ(form.View().LastRedrawTick(), drawn);
    time.Advance(1);
    EXPECT_EQ(form.View().LastRedrawTick(), 5020u);
    EXPECT_TRUE(form.Panel2->text().startsWith("KeyDown() | "));
    EXPECT_FALSE(time.CallPending());
}

TEST_F(MainFormTest, TheGateLetsRedrawsThroughAcrossATickWrap)
{
    TForm1 form;
    form.show();
    SettleView(form);
    // The last redraw ends 4 ms before the tick count wraps; 20 ms later the
    // count is small again, and the unsigned difference still opens the
    // gate.
    TRedrawTime time(form, 0xFFFFFFF0u);
    time.Advance(12);
    form.CanvasDraw(*form.Document(), "KeyDown()");
    ASSERT_EQ(form.View().LastRedrawTick(), 0xFFFFFFFCu);
    time.Advance(20);
    ASSERT_LT(time.Now(), 20u);
    form.CanvasDraw(*form.Document(), "MouseUp()");
    EXPECT_EQ(form.View().LastRedrawTick(), time.Now());
    EXPECT_TRUE(form.Panel2->text().startsWith("MouseUp() | "));
    EXPECT_FALSE(time.CallPending());
}

TEST_F(MainFormTest, StatusButtonsShowUnitPaperScaleGroupAndLayer)
{
    TForm1 form;
    form.show();
    SettleView(form);
    TZhdHead& head = form.Document()->GetHeadPtr();
    head.SetGroupScale(0, 50);
    TZhdGrp group = head.GetGroup(0);
    TVect<TZhdLay> layers = group.GetLayers();
    TZhdLay layer = layers.Get(0);
    layer.SetLay(layer.GetState(), layer.GetProtect(), "W");
    layers.Set(0, layer);
    group.SetGrp(group.GetState(), 0, group.GetScale(), group.GetProtect(), "", layers);
    head.SetGroup(0, group);

    TStatusButtons& buttons = form.StatusButtons();
    buttons.SetDisplayUnit(2);
    form.sbtnUnitClick();
    EXPECT_EQ(buttons.DisplayUnit(), 0);
    EXPECT_EQ(form.sbtnUnit->text(), QtText(u8"実寸mm"));
    EXPECT_DOUBLE_EQ(buttons.UnitFactor(), 50);
    EXPECT_EQ(buttons.UnitLabel(), " mm ");
    form.sbtnUnitClick();
    EXPECT_EQ(form.sbtnUnit->text(), QtText(u8"実寸ｍ"));
    EXPECT_DOUBLE_EQ(buttons.UnitFactor(), 0.05);

    form.UpdateStatusButtons(0);
    EXPECT_EQ(form.sbtnScale->text(), "S=1/50");
    EXPECT_EQ(form.sbtnGroupLayer->text(), "[0-0]W");
    // Each button is its caption's width, at least 40, plus 8; the row is
    // laid out leftwards from the magnification, each touching the next.
    EXPECT_EQ(form.sbtnPaper->width(), 48);
    const QToolButton* row[] = { form.sbtnUnit, form.sbtnPaper, form.sbtnScale, form.sbtnGroupLayer, form.sbtnAxis,
                                 form.sbtnBairitsu };
    for (int i = 0; i + 1 < 6; ++i)
        EXPECT_EQ(row[i]->x() + row[i]->width(), row[i + 1]->x());
    EXPECT_EQ(form.sbtnAxis->text(), QtText(u8"∠0"));
    EXPECT_TRUE(form.sbtnBairitsu->text().startsWith(QtText(u8"×")));
}

// The label's text shows whole, or `holder` (the label or its bar) reaches
// `edge` in the dock, where the window or another field takes the room.
void ExpectWholeOrCutAt(const QLabel* label, const QWidget* holder, const QWidget* dock, int edge, const char* what)
{
    const int text = QFontMetrics(label->font()).horizontalAdvance(label->text());
    if (text <= label->contentsRect().width())
        return;
    EXPECT_GE(holder->mapTo(dock, QPoint(holder->width(), 0)).x(), edge)
        << what << ": " << label->contentsRect().width() << " of " << text;
}

// The status bar's texts show whole wherever the window has room for them
// and never overlap: the buttons at the right end of their row with the
// position text before them, the view's status and the status line each as
// wide as its text; in a narrow window only the window's edge, or the
// buttons, cut a text.
TEST_F(MainFormTest, TheStatusBarCutsTextsOnlyWhereThereIsNoRoom)
{
    TForm1 form;
    form.resize(1600, 900);
    form.show();
    SettleView(form);
    // Coordinates in the ten millions.
    form.Document()->GetHeadPtr().SetGroupScale(0, 100000);
    form.UpdateStatusButtons(0);
    form.PaintBox1MouseMove(3, 3);
    ASSERT_TRUE(form.Label4->text().startsWith("X: -"));
    const QWidget* dock = form.DockBottom;
    for (const int width : { 1600, 900, 500 }) {
        form.resize(width, 900);
        SettleView(form);
        ASSERT_EQ(dock->width(), form.width());
        // The position row: the buttons at its right end, the position
        // before them.
        const int buttons = form.sbtnUnit->mapTo(dock, QPoint()).x();
        EXPECT_LE(form.Label4->mapTo(dock, QPoint(form.Label4->width(), 0)).x(), buttons) << width;
        EXPECT_LE(form.Panel3->width() - (form.sbtnBairitsu->x() + form.sbtnBairitsu->width()), 2) << width;
        ExpectWholeOrCutAt(form.Label4, form.Label4, dock, buttons - 2, "the position");
        // The row of the two text panels: apart, each whole unless the
        // window ends it.
        EXPECT_FALSE(form.ToolbarPanel1->geometry().intersects(form.ToolbarPanel2->geometry())) << width;
        ExpectWholeOrCutAt(form.Panel1, form.ToolbarPanel1, dock, dock->width(), "the view");
        ExpectWholeOrCutAt(form.Panel2, form.ToolbarPanel2, dock, dock->width(), "the status line");
        if (width == 1600) {
            EXPECT_GE(form.Label4->contentsRect().width(),
                      QFontMetrics(form.Label4->font()).horizontalAdvance(form.Label4->text()));
            EXPECT_TRUE(form.Panel1->text().startsWith(QtText(u8"画面倍率")));
            EXPECT_LE(form.ToolbarPanel1->x() + form.ToolbarPanel1->width(), dock->width());
            form.DockBottom->grab().save(PathText(TestArtefactPath("MainFormStatusBar.png")));
        }
    }
}

TEST_F(MainFormTest, TheStatusButtonsPanelSpansItsBar)
{
    TForm1 form;
    form.show();
    SettleView(form);
    // Less the bar's edges.
    EXPECT_EQ(form.Panel3->width(), form.ToolbarPanel3->width() - 12);
}

TEST_F(MainFormTest, CommandModesSwitchWithTheirButtons)
{
    TForm1 form;
    form.show();
    SettleView(form);
    struct Case {
        TToolbarButton97* button;
        int mode;
        const char8_t* status;
    };
    const Case cases[] = {
        { form.tbtn97StatusView, 3, u8"カーソル位置の属性表示．" },
        { form.tbtn97Raster, 4, u8"画像編集？" },
        { form.tbtn97Tanten, 5, u8"端点確認" },
        { form.tbtn97PreSelect, 6, u8"前選択" },
        { form.tbtn97PreSelect, 6, u8"前選択" },
        { form.tbtn97None, 0, u8"何もしません．" },
    };
    // The continuous-print window goes with its mode.
    form.tbtn97ContPrint->Click();
    ASSERT_TRUE(form.ToolWindowContinuousPrint->isVisible());
    for (const Case& c : cases) {
        form.State().CommandSubMode = 5;
        c.button->Click();
        EXPECT_EQ(form.State().CommandMode, c.mode) << c.button->objectName().toStdString();
        EXPECT_EQ(form.State().CommandSubMode, 0);
        EXPECT_TRUE(c.button->Down());
        EXPECT_EQ(form.StatusBar1->currentMessage(), QtText(c.status));
        EXPECT_EQ(form.tbMainRaster->isVisible(), c.mode == 4);
        EXPECT_FALSE(form.ToolWindowContinuousPrint->isVisible());
        int down = 0;
        for (TToolbarButton97* b : { form.tbtn97None, form.tbtn97StatusView, form.tbtn97Raster, form.tbtn97Tanten,
                                     form.tbtn97PreSelect, form.tbtn97Print, form.tbtn97Output })
            down += b->Down() ? 1 : 0;
        EXPECT_EQ(down, 1);
    }
}

TEST_F(MainFormTest, TheViewMenuShowsAndHidesBars)
{
    TForm1 form;
    form.show();
    SettleView(form);
    form.Show1Click();
    for (QAction* item : form.ViewItems)
        EXPECT_EQ(item->isChecked(), true) << item->objectName().toStdString();

    // The layer window shares the group window's row; without it the row
    // is as thick as the group window.
    form.ViewItems[7]->trigger();
    EXPECT_FALSE(form.ToolWindowLayer->Visible());
    QAction* group = form.ViewItems[6];
    const int height = form.ToolWindowGroup->ClientAreaHeight();
    group->trigger();
    EXPECT_FALSE(form.ToolWindowGroup->Visible());
    group->trigger();
    EXPECT_TRUE(form.ToolWindowGroup->Visible());
    EXPECT_EQ(form.ToolWindowGroup->ClientAreaHeight(), height - 2);

    form.ViewItems[8]->trigger();
    EXPECT_FALSE(form.cbSearch->isChecked());
    EXPECT_FALSE(form.ToolbarSearch->Visible());
    form.cbSearch->setChecked(true);
    EXPECT_TRUE(form.ToolbarSearch->Visible());
    EXPECT_TRUE(form.ViewItems[8]->isChecked());
    form.ToolbarSearchClose();
    EXPECT_FALSE(form.cbSearch->isChecked());
    EXPECT_FALSE(form.ViewItems[8]->isChecked());
}

TEST_F(MainFormTest, TheCadSettingsFileNamesTheReferenceFile)
{
    TForm1 form;
    struct Case {
        const char* name;
        const char* text;
        int result;
        const char* reference;
    };
    const Case cases[] = {
        { "a.zhf", "# comment\r\nOTHER=1\r\nREF_FILE=moji.txt\r\nREF_FILE=late.txt\r\n", 1, "moji.txt" },
        { "b.ZHF", "\n\nREF_FILE=\r\n", 1, "" },
        { "c.zhf", "END\r\nREF_FILE=after.txt\r\n", 1, "" },
        { "d.zhf", "ENDING\r\nREF_FILE=after.txt\r\n", 1, "" },
        { "e.txt", "REF_FILE=other.txt\r\n", 0, "" },
    };
    for (const Case& c : cases) {
        form.Document()->GetInfoRegPtr().ReferenceFileName.clear();
        const std::filesystem::path file = folder.Write(c.name, c.text);
        EXPECT_EQ(form.ReadCadSettingsFile(file), c.result) << c.name;
        EXPECT_EQ(form.Document()->GetInfoRegPtr().ReferenceFileName, c.reference) << c.name;
    }
    EXPECT_EQ(form.ReadCadSettingsFile(folder.File("missing.zhf")), 0);
    const std::filesystem::path settings = folder.Write("z.zhf", "REF_FILE=moji.txt\r\n");
    form.ReadCadSettingsFile(settings);
    EXPECT_EQ(form.tbtn97ZHF->Hint(),
              QtText(u8"環境設定ファイル：") + PathText(settings) + QtText(u8"\n文字参照ファイル：moji.txt|"));
}

TEST_F(MainFormTest, TheBatchFileAsksAboutTheFileItWrites)
{
    TForm1 form;
    const std::filesystem::path chosen = folder.File("start.txt");
    const std::filesystem::path written = folder.Write("start.bat", "old");
    // Refused: the existing .bat is kept, and the question named it.
    dialogs.script->file_names = { PathText(chosen) };
    dialogs.script->answers = { QMessageBox::No };
    form.Makebat1Click();
    ASSERT_EQ(dialogs.script->messages.size(), 1);
    EXPECT_TRUE(dialogs.script->messages[0].startsWith(PathText(written)));
    EXPECT_EQ(std::filesystem::file_size(written), 3u);
    EXPECT_EQ(dialogs.script->filters.back(), "bat (*.bat)");

    dialogs.script->file_names = { PathText(chosen) };
    dialogs.script->answers = { QMessageBox::Yes };
    form.Makebat1Click();
    EXPECT_GT(std::filesystem::file_size(written), 100u);
    EXPECT_FALSE(std::filesystem::exists(chosen));
}

TEST_F(MainFormTest, Screenshot)
{
    const std::filesystem::path drawing = WriteCrossDrawing(folder, "cross.zhd");
    TForm1 form({ drawing.string() });
    form.show();
    SettleView(form);
    // Wide enough for the longest toolbar row.
    form.resize(1180, 720);
    SettleView(form);
    CheckScreenshot(form, "MainForm", { QtText(u8"幅表示"), QtText(u8"モノクロ透過"), QtText(u8"以上"), QtText(u8"絞込") });
}

} // namespace
