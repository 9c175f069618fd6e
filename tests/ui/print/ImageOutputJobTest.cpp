// The image output from the main window: the settings the view state's
// output fields give, the names the save dialog proposes, the overwrite
// question asked of the file that is written, and the messages of a refused
// size and of a failed write, all through the job progress dialog.

#include "ui/print/ImageOutputJob.h"

#include "controls/ToolbarButton97.h"
#include "core/DebugLog.h"
#include "platform/FileSystem.h"
#include "platform/ReplacingFile.h"
#include "print/ImageOutput.h"
#include "tests/print/PlanDrawing.h"
#include "tests/support/PumpEveryCall.h"
#include "tests/support/QtWait.h"
#include "tests/support/Refusal.h"
#include "tests/support/FileKinds.h"
#include "tests/support/Unreadable.h"
#include "tests/ui/window/MainFormTestSupport.h"
#include "ui/print/PrintAbort.h"
#include "ui/window/DrawingOpener.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <sys/stat.h>

#include <functional>
#include <iterator>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The progress dialog's poll (Timer1) ticks every 50 ms.
constexpr int progress_poll_ms = 50;

// What the user is told after a stop: the file holds what was drawn, the
// stop came too late to keep the file from being written whole, or nothing
// was written and the file that was there is as it was.
const QString drawn_part_written = QtText(u8"出力をここで打ち切りました．\nファイルには，打ち切るまでに出力した図面が書き込まれています．\n"
                                          u8"不要であればファイルを削除して下さい．");
const QString whole_written = QtText(u8"出力を打ち切る前にファイルの書き込みが終わりました．\nファイルには図面の全体が書き込まれています．\n"
                                     u8"不要であればファイルを削除して下さい．");
const QString old_file_kept = QtText(u8"出力をここで打ち切りました．\nファイルには何も書き込まれず，\n既存のファイルは元のまま残っています．");
const QString nothing_written = QtText(u8"出力をここで打ち切りました．\nファイルは作成されていません．");

// What the progress dialog shows: "done / total" of the elements and of the
// page.
struct TShownCounts {
    QString elements;
    QString page;
};

// The numbers of a "done / total" label.
std::pair<int, int> DoneAndTotal(const QString& shown)
{
    const QStringList parts = shown.split(QStringLiteral(" / "));
    return parts.size() == 2 ? std::pair { parts[0].toInt(), parts[1].toInt() } : std::pair { -1, -1 };
}

// A click as the window system gives it to the widget's window: a window
// that a modal dialog blocks does not take it.
void ClickThroughWindowSystem(QWidget& widget)
{
    QWidget* window = widget.window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget.mapTo(window, widget.rect().center()));
}

// Each time the events run while the image is drawn (the window's caption
// says the job runs, the dialog's state that it draws), lets the progress
// dialog's poll tick three times, notes what the dialog then shows and runs
// `at_run`. A timer keeps to its schedule: a late first tick may come just
// before the second, but the third comes a whole 50 ms period after the
// first one's place in the schedule, which was not before the events began
// to run. The events run at every element (TPumpEveryCall): every element
// is seen.
class TDrawingWatch {
public:
    explicit TDrawingWatch(TForm1& form)
        : form_(form)
        , dialog_(form.PrintAbortDialog())
    {
        for (QTimer* timer : dialog_.findChildren<QTimer*>()) {
            if (timer->interval() == progress_poll_ms)
                QObject::connect(timer, &QTimer::timeout, &every_run_, [this] { ++ticks_; });
        }
        every_run_.setInterval(0);
        QObject::connect(&every_run_, &QTimer::timeout, [this] { AtRun(); });
        every_run_.start();
    }

    std::vector<TShownCounts> shown;
    std::function<void()> at_run;

private:
    void AtRun()
    {
        if (watching_ || !form_.windowTitle().contains(QtText(u8"ファイルに出力中"))
            || !dialog_.Label1()->text().startsWith(QtText(u8"出力中")))
            return;
        watching_ = true;
        const int ticks = ticks_;
        EXPECT_TRUE(WaitFor([&] { return ticks_ >= ticks + 3; }));
        shown.push_back({ dialog_.Label6()->text(), dialog_.Label7()->text() });
        if (at_run)
            at_run();
        watching_ = false;
    }

    TPumpEveryCall every_call_;
    TForm1& form_;
    TfmPrintAbort& dialog_;
    QTimer every_run_;
    int ticks_ = 0;
    bool watching_ = false;
};

// What the progress dialog's state label says at every run of the events
// while it shows, each text once as it comes; `at_run` runs at each.
class TStateWatch {
public:
    explicit TStateWatch(TfmPrintAbort& dialog)
        : dialog_(dialog)
    {
        every_run_.setInterval(0);
        QObject::connect(&every_run_, &QTimer::timeout, [this] { AtRun(); });
        every_run_.start();
    }

    QStringList states;
    std::function<void(const QString& state)> at_run;

private:
    void AtRun()
    {
        if (!dialog_.isVisible())
            return;
        const QString state = dialog_.Label1()->text();
        if (states.isEmpty() || states.back() != state)
            states.append(state);
        if (at_run)
            at_run(state);
    }

    TfmPrintAbort& dialog_;
    QTimer every_run_;
};

// What the screen shows of a label of the dialog (its window's backing
// store) against the label drawn now: equal once its text was painted.
bool ShowsItsText(TfmPrintAbort& dialog, QLabel& label)
{
    const QRect place(label.mapTo(&dialog, QPoint()), label.size());
    const QImage shown = dialog.screen()->grabWindow(dialog.winId()).toImage().copy(place);
    const QImage drawn = dialog.grab().toImage().copy(place);
    return shown.convertToFormat(QImage::Format_RGB32) == drawn.convertToFormat(QImage::Format_RGB32);
}

// Whether the final counts were on the screen when the dialog went.
class THideWatch : public QObject {
public:
    explicit THideWatch(TfmPrintAbort& dialog) : dialog_(dialog) { dialog.installEventFilter(this); }
    ~THideWatch() override { dialog_.removeEventFilter(this); }

    QString elements;
    QString page;
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            elements = dialog_.Label6()->text();
            page = dialog_.Label7()->text();
            painted = ShowsItsText(dialog_, *dialog_.Label6()) && ShowsItsText(dialog_, *dialog_.Label7());
        }
        return false;
    }

private:
    TfmPrintAbort& dialog_;
};

// The plan at 50.8 dpi (410 x 1024 pixels) as a file of the type; at 1
// bit at 254 dpi, 2048 x 5120 pixels: three bands of 2048 rows.
TImageOutputSettings PlanFrame(const std::string& extension, int bits = 24)
{
    TImageOutputSettings settings;
    settings.Extension = extension;
    settings.BitCount = bits;
    settings.WidthMm = PlanFrameWidthMm;
    settings.HeightMm = PlanFrameHeightMm;
    const int dots_per_ten_mm = bits == 24 ? 20 : 100;
    settings.Dpi = static_cast<int>(dots_per_ten_mm * 2.54);
    settings.PixelWidth = static_cast<int>(PlanFrameWidthMm * dots_per_ten_mm / 10 + 0.5);
    settings.PixelHeight = static_cast<int>(PlanFrameHeightMm * dots_per_ten_mm / 10 + 0.5);
    return settings;
}

// 1 bit, 2048 pixels wide: bands of 2048 rows; 2560 rows are two bands.
// The cross's vertical line crosses both, its horizontal one lies in the
// first.
TImageOutputSettings TwoBandFrame()
{
    TImageOutputSettings settings = SmallFrame("bmp");
    settings.BitCount = 1;
    settings.WidthMm = 204.8;
    settings.HeightMm = 256;
    settings.PixelWidth = 2048;
    settings.PixelHeight = 2560;
    return settings;
}

// Each file type, and how many elements its drawing of the cross draws.
struct TOutputCase {
    const char* type;
    TImageOutputSettings settings;
    int total;
};

std::vector<TOutputCase> OutputCases()
{
    return {
        { "24-bit BMP", SmallFrame("bmp"), 2 },
        { "JPEG", SmallFrame("jpg"), 2 },
        { "EMF", SmallFrame("emf"), 2 },
        { "WMF", SmallFrame("wmf"), 2 },
        { "two-band BMP", TwoBandFrame(), 3 },
    };
}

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

    // The folder's files once every temporary file dropped behind is gone.
    std::vector<std::string> FilesLeft() const
    {
        TReplacingFile::WaitForDropsBehind();
        return folder.FileNames();
    }

    // The next output writes `name`, where a file "old" stands, the
    // overwrite question answered yes; the folder's files before it.
    std::vector<std::string> OutputOverAnOldFile(const std::string& name)
    {
        EXPECT_EQ(WriteWholeFile(folder.File(name), std::string_view("old")), TSaveStatus::Saved);
        dialogs.script->file_names = { InFolder(name) };
        dialogs.script->answers = { QMessageBox::Yes };
        dialogs.script->messages.clear();
        return folder.FileNames();
    }

    TScriptedDialogsInstalled dialogs;
    TempDir folder;
    TForm1 form;
    std::filesystem::path drawing;
};

} // namespace

// What the user is told of each way an output ends. An abort taken as the
// file was put in place (the rename of a large file runs the events) came
// too late to stop anything: the file is whole, and the user is told so.
TEST(ImageOutputMessages, TheMessageSaysWhatTheFileHolds)
{
    const auto outcome = [](TImageOutputResult result, bool aborted, bool drawing_stopped, bool file_existed) {
        TImageOutputOutcome made;
        made.result = result;
        made.aborted = aborted;
        made.drawing_stopped = drawing_stopped;
        made.file_existed = file_existed;
        return made;
    };
    using R = TImageOutputResult;
    const struct {
        const char* end;
        TImageOutputOutcome outcome;
        QString told;
    } ends[] = {
        { "written", outcome(R::Written, false, false, true), QString() },
        { "drawing stopped", outcome(R::Written, true, true, false), drawn_part_written },
        { "stop as the file was put in place", outcome(R::Written, true, false, true), whole_written },
        { "stopped over a file", outcome(R::Stopped, true, false, true), old_file_kept },
        { "stopped, no file there", outcome(R::Stopped, true, false, false), nothing_written },
        { "save dialog cancelled", outcome(R::Cancelled, false, false, false), QString() },
        { "cannot write (told apart)", outcome(R::CannotWrite, false, false, false), QString() },
        { "too large (told apart)", outcome(R::TooLarge, false, false, false), QString() },
    };
    for (const auto& e : ends)
        EXPECT_EQ(StoppedOutputMessage(e.outcome), e.told) << e.end;
}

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
        // A cancelled save dialog ends the output without a word.
        EXPECT_TRUE(dialogs.script->messages.isEmpty()) << dialogs.script->messages.join("|").toStdString();
        dialogs.script->messages.clear();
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

// A folder at the name the type's extension makes ("dir" typed for a
// bitmap, "dir.bmp" a folder), and a FIFO, a device, a link loop or a
// chain of links longer than the system follows there, and a file there
// is in a folder this user may not write, is refused at once, the message
// saying why: no question whether to replace it, whose answer would change
// nothing, and the name left as it was.
TEST_F(ImageOutputJobTest, ARefusedSizeOrAFailedWriteIsToldAndWritesNothing)
{
    TImageOutputSettings too_large = SmallFrame("bmp");
    too_large.WidthMm = too_large.HeightMm = 2000;
    too_large.Dpi = 9600;
    too_large.PixelWidth = too_large.PixelHeight = 755906;
    std::filesystem::create_directory(folder.File("dir.bmp"));
    ASSERT_TRUE(MakeFifo(folder.File("fifo.bmp")));
    std::filesystem::create_symlink("loop.bmp", folder.File("loop.bmp"));
    ASSERT_TRUE(MakeLinkChain(folder.File("chain.bmp"), 41));
    std::filesystem::create_directory(folder.File("locked"));
    ASSERT_EQ(WriteWholeFile(folder.File("locked") / "old.bmp", std::string_view("old")), TSaveStatus::Saved);
    chmod(folder.File("locked/old.bmp").c_str(), 0666);
    const bool device = MakeNullDevice(folder.File("device"));
    if (device)
        std::filesystem::create_symlink("device", folder.File("device.bmp"));
    const std::vector<std::string> files = folder.FileNames();
    const QString error = QtText(u8"エラー");
    const QString cannot_write = QtText(u8" に書き込めません．\n");
    struct TCase {
        const char* name;
        TImageOutputSettings settings;
        QString typed;
        QString message;
        QString caption;
        int dialogs_shown;
        rlim_t file_size_limit = RLIM_INFINITY;
        // A folder this user may not write while the output runs.
        std::filesystem::path locked_folder = {};
    };
    const TCase cases[] = {
        { "2000 x 2000 mm at 9600 dpi", too_large, InFolder("big.bmp"),
          QtText(u8"イメージサイズが大きすぎます．\nサイズを小さくするか，\n解像度を下げるか，\n色数を下げるかして下さい．"), error,
          0 },
        { "a folder that is not there", SmallFrame("bmp"), InFolder("missing/out.bmp"),
          InFolder("missing/out.bmp") + cannot_write + QtText(u8"保存先のフォルダがありません．"), error, 1 },
        { "a folder at the name", SmallFrame("bmp"), InFolder("dir"),
          InFolder("dir.bmp") + cannot_write + QtText(u8"この名前はフォルダで，ファイルではありません．"), error, 1 },
        { "a FIFO at the name", SmallFrame("bmp"), InFolder("fifo.bmp"),
          InFolder("fifo.bmp") + cannot_write + QtText(u8"この名前は名前付きパイプ(FIFO)で，通常のファイルではありません．"),
          error, 1 },
        { "a link loop at the name", SmallFrame("bmp"), InFolder("loop.bmp"),
          InFolder("loop.bmp") + cannot_write
              + QtText(u8"この名前のシンボリックリンクは循環していて，ファイルに行き着きません．"),
          error, 1 },
        { "a chain of 41 links at the name", SmallFrame("bmp"), InFolder("chain.bmp"),
          InFolder("chain.bmp") + cannot_write
              + QtText(u8"この名前のシンボリックリンクは 40 個を超えて連なり，たどれません．"),
          error, 1 },
        { "a file in a folder this user may not write", SmallFrame("bmp"), InFolder("locked/old.bmp"),
          InFolder("locked/old.bmp") + cannot_write + QtText(u8"書き込みが許されていません．"), error, 1,
          RLIM_INFINITY, folder.File("locked") },
        // Told nothing: a cancel.
        { "cancelled", SmallFrame("bmp"), "", QString(), QString(), 1 },
        // 90 054 bytes under a limit of 64 KB.
        { "a file-size limit below the file's size", SmallFrame("bmp"), InFolder("limited.bmp"),
          InFolder("limited.bmp")
              + QtText(u8" に書き込めません．\nファイルの大きさ 88 KB が，\n"
                       u8"この環境のファイルサイズの上限 64 KB を超えています．\n"
                       u8"サイズを小さくするか，\n解像度を下げるか，\n色数を下げるかして下さい．"),
          error, 1, 64 * 1024 },
    };
    std::vector<TCase> all(std::begin(cases), std::end(cases));
    if (device) {
        all.push_back({ "a link to a device at the name", SmallFrame("bmp"), InFolder("device.bmp"),
                        InFolder("device.bmp") + cannot_write
                            + QtText(u8"この名前はデバイスファイルで，通常のファイルではありません．"),
                        error, 1 });
    }
    for (const TCase& c : all) {
        SCOPED_TRACE(c.name);
        UseSettings(c.settings);
        dialogs.script->messages.clear();
        dialogs.script->captions.clear();
        dialogs.script->proposals.clear();
        dialogs.script->file_names = { c.typed };
        dialogs.script->answers = { QMessageBox::Yes };
        const QString caption = form.windowTitle();
        if (!c.locked_folder.empty()) {
            if (!WithFolderUnwritable(c.locked_folder, [&] { form.OutputImage(); }))
                continue;
        } else if (c.file_size_limit == RLIM_INFINITY) {
            form.OutputImage();
        } else {
            ASSERT_TRUE(WithFileSizeLimit(c.file_size_limit, [&] { form.OutputImage(); }));
        }
        EXPECT_EQ(dialogs.script->proposals.size(), c.dialogs_shown);
        const auto told = [](const QString& text) { return text.isEmpty() ? QStringList() : QStringList { text }; };
        EXPECT_EQ(dialogs.script->messages, told(c.message));
        EXPECT_EQ(dialogs.script->captions, told(c.caption));
        EXPECT_EQ(form.PrintAbortDialog().Outcome(), TJobOutcome::Finished) << "the job ends normally";
        EXPECT_EQ(form.windowTitle(), caption);
        EXPECT_EQ(form.State().Busy, 0);
        EXPECT_EQ(FilesLeft(), files);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("dir.bmp")));
    EXPECT_EQ(std::filesystem::symlink_status(folder.File("fifo.bmp")).type(), std::filesystem::file_type::fifo);
    if (device) {
        EXPECT_EQ(std::filesystem::status(folder.File("device.bmp")).type(), std::filesystem::file_type::character);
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

// While the image is drawn the dialog shows page 0 of 1 and the elements
// drawn of their total, the total known before the first element is drawn
// and the counts going up, never back, through every element (a banded
// image counts an element once for each band it is drawn in); at the end
// all of them and page 1 of 1. Meanwhile the main window takes no click or
// key and does not close: no mode starts, no drawing is opened, no menu
// opens, no job starts again.
TEST_F(ImageOutputJobTest, TheDialogCountsWhileTheImageIsDrawnAndNothingReentersTheJob)
{
    int jobs = 0;
    TPrintAbortLinks links = form.Printing().JobLinks();
    links.Output = [&jobs, output = links.Output](TZhdData& copy) {
        ++jobs;
        return output(copy);
    };
    form.Printing().ReplaceJobLinksForTest(links);
    for (const TOutputCase& c : OutputCases()) {
        SCOPED_TRACE(c.type);
        UseSettings(c.settings);
        dialogs.script->file_names = { InFolder(std::string(c.type) + "." + c.settings.Extension) };
        TDrawingWatch watch(form);
        watch.at_run = [&] {
            ClickThroughWindowSystem(*form.tbtn97Print);
            ClickThroughWindowSystem(*form.tbtn97Open);
            QTest::keyClick(form.windowHandle(), Qt::Key_F, Qt::AltModifier);
            EXPECT_FALSE(form.close());
        };
        jobs = 0;
        form.OutputImage();
        TfmPrintAbort& dialog = form.PrintAbortDialog();
        EXPECT_EQ(dialog.Outcome(), TJobOutcome::Finished);
        EXPECT_EQ(jobs, 1);

        // The elements done seen with the whole total: each element's.
        std::vector<int> done_of_total;
        std::pair<int, int> before { 0, 0 };
        for (const TShownCounts& shown : watch.shown) {
            SCOPED_TRACE((shown.elements + ", " + shown.page).toStdString());
            EXPECT_EQ(shown.page, QStringLiteral("0 / 1"));
            const std::pair<int, int> now = DoneAndTotal(shown.elements);
            EXPECT_GE(now.first, before.first);
            EXPECT_GE(now.second, before.second);
            if (now.second == c.total && (done_of_total.empty() || now.first != done_of_total.back()))
                done_of_total.push_back(now.first);
            before = now;
        }
        std::vector<int> every_element(static_cast<std::size_t>(c.total));
        std::iota(every_element.begin(), every_element.end(), 0);
        EXPECT_EQ(done_of_total, every_element);
        EXPECT_EQ(dialog.Label6()->text(), QString::asprintf("%d / %d", c.total, c.total));
        EXPECT_EQ(dialog.Label7()->text(), QStringLiteral("1 / 1"));
        EXPECT_EQ(dialog.ProgressBar1()->value(), c.total);
        EXPECT_EQ(dialog.ProgressBar2()->value(), 1);

        EXPECT_EQ(dialogs.script->print_dialogs, 0) << "print mode was not entered";
        EXPECT_FALSE(form.tbtn97Print->Down());
        EXPECT_EQ(dialogs.script->file_titles, QStringList { QtText(u8"ファイル出力") }) << "nothing was opened";
        dialogs.script->file_titles.clear();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu opened";
        EXPECT_TRUE(form.isVisible());
    }
    // The same click with no job running reaches the button.
    dialogs.script->print_answers = { false };
    ClickThroughWindowSystem(*form.tbtn97Print);
    EXPECT_EQ(dialogs.script->print_dialogs, 1);
}

// An abort while the image is drawn stops the drawing after the element in
// progress and before the bands below; the file is written with what was
// drawn, and the user is told so.
TEST_F(ImageOutputJobTest, AnAbortWhileTheImageIsDrawnStopsItAndTheFileIsWritten)
{
    for (const TOutputCase& c : OutputCases()) {
        SCOPED_TRACE(c.type);
        UseSettings(c.settings);
        const std::string name = std::string(c.type) + "." + c.settings.Extension;
        dialogs.script->file_names = { InFolder(name) };
        dialogs.script->messages.clear();
        TDrawingWatch watch(form);
        TfmPrintAbort& dialog = form.PrintAbortDialog();
        // Before the second element.
        watch.at_run = [&] {
            if (DoneAndTotal(watch.shown.back().elements) == std::pair { 1, c.total })
                ClickThroughWindowSystem(*dialog.btnAbort());
        };
        form.OutputImage();
        EXPECT_EQ(dialog.Outcome(), TJobOutcome::Aborted);
        EXPECT_EQ(dialog.Label6()->text(), QString::asprintf("1 / %d", c.total));
        EXPECT_GT(QFileInfo(InFolder(name)).size(), 0);
        EXPECT_EQ(dialogs.script->messages, QStringList { drawn_part_written });
    }
}

// The state label tells each stage of the job as it comes, on a plan of
// every kind of element with blocks placing blocks: the count, the image
// made white (a metafile has none to make), the drawing (of each band),
// the file written; then the dialog's own end. The counts the job ended on
// show from the moment the file is begun (all the elements, page 1 of 1),
// whenever the poll comes, and are on the screen when the dialog goes, not
// only in its labels.
TEST_F(ImageOutputJobTest, TheDialogTellsEachStageAndShowsTheCountsItEndsOn)
{
    TZhdData plan;
    const TPlanCounts counts = MakePlanDrawing(plan, folder.Path());
    ASSERT_EQ(plan.SaveToFile(SjisPath(folder.File("plan.zhd"))), TSaveStatus::Saved);
    ASSERT_EQ(form.FileOpen(folder.File("plan.zhd")), 1);
    const TPumpEveryCall every_call;
    const QString preparing = QtText(u8"出力準備中");
    const QString counting = QtText(u8"要素計数中");
    const QString making = QtText(u8"イメージ作成中");
    const QString drawing_stage = QtText(u8"出力中");
    const QString writing = QtText(u8"ファイル書込中");
    const QString ending = QtText(u8"後処理中");
    const struct {
        const char* type;
        TImageOutputSettings settings;
        QStringList states;
    } cases[] = {
        { "24-bit BMP", PlanFrame("bmp"), { preparing, counting, making, drawing_stage, writing, ending } },
        { "JPEG", PlanFrame("jpg"), { preparing, counting, making, drawing_stage, writing, ending } },
        { "EMF", PlanFrame("emf"), { preparing, counting, drawing_stage, writing, ending } },
        { "three-band BMP", PlanFrame("bmp", 1),
          { preparing, counting, making, drawing_stage + " (1 / 3)", drawing_stage + " (2 / 3)", drawing_stage + " (3 / 3)", writing,
            ending } },
    };
    TfmPrintAbort& dialog = form.PrintAbortDialog();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        UseSettings(c.settings);
        dialogs.script->file_names = { InFolder(std::string(c.type) + "." + c.settings.Extension) };
        TStateWatch watch(dialog);
        std::vector<TShownCounts> while_writing;
        watch.at_run = [&](const QString& state) {
            if (state == writing || state == ending)
                while_writing.push_back({ dialog.Label6()->text(), dialog.Label7()->text() });
        };
        const THideWatch hide(dialog);
        form.OutputImage();
        EXPECT_EQ(dialog.Outcome(), TJobOutcome::Finished);
        EXPECT_EQ(watch.states, c.states) << watch.states.join(QStringLiteral(", ")).toStdString();
        ASSERT_FALSE(while_writing.empty());
        for (const TShownCounts& shown : while_writing) {
            EXPECT_EQ(shown.elements.toStdString(), hide.elements.toStdString());
            EXPECT_EQ(shown.page.toStdString(), "1 / 1");
        }
        const std::pair<int, int> shown = DoneAndTotal(hide.elements);
        EXPECT_EQ(shown.first, shown.second);
        if (c.settings.BitCount == 24) {
            EXPECT_EQ(shown.second, counts.in_frame);
        }
        EXPECT_EQ(hide.page, QStringLiteral("1 / 1"));
        EXPECT_TRUE(hide.painted) << "the final counts were not on the screen";
    }
}

// An abort while the elements are counted, while the image is made white
// or while the file is written writes nothing: the file that was there
// stays as it was, no temporary file is left, and the user is told so.
TEST_F(ImageOutputJobTest, AnAbortBeforeTheDrawingOrWhileTheFileIsWrittenKeepsTheOldFile)
{
    TZhdData plan;
    MakePlanDrawing(plan, folder.Path());
    ASSERT_EQ(plan.SaveToFile(SjisPath(folder.File("plan.zhd"))), TSaveStatus::Saved);
    ASSERT_EQ(form.FileOpen(folder.File("plan.zhd")), 1);
    const TPumpEveryCall every_call;
    TfmPrintAbort& dialog = form.PrintAbortDialog();
    for (const char* type : { "bmp", "jpg", "emf" }) {
        for (const char8_t* stage : { u8"要素計数中", u8"イメージ作成中", u8"ファイル書込中" }) {
            if (std::string(type) == "emf" && QtText(stage) == QtText(u8"イメージ作成中"))
                continue;
            SCOPED_TRACE(std::string(type) + ", " + reinterpret_cast<const char*>(stage));
            UseSettings(PlanFrame(type));
            const std::string name = std::string("kept.") + type;
            const std::vector<std::string> files = OutputOverAnOldFile(name);
            TStateWatch watch(dialog);
            watch.at_run = [&](const QString& state) {
                if (state == QtText(stage) && dialog.btnAbort()->isEnabled())
                    ClickThroughWindowSystem(*dialog.btnAbort());
            };
            form.OutputImage();
            EXPECT_EQ(dialog.Outcome(), TJobOutcome::Aborted);
            EXPECT_EQ(ReadFileBytes(folder.File(name)), "old");
            EXPECT_EQ(FilesLeft(), files);
            ASSERT_FALSE(dialogs.script->messages.isEmpty());
            EXPECT_EQ(dialogs.script->messages.back(), old_file_kept);
        }
    }
}

namespace {

// Counts the runs of the events while the progress dialog can take an
// abort (it shows, its abort button enabled) once `begun` holds, noting
// the state label at each, and at run `abort_at` presses Esc, clicks the
// button or closes the dialog's window, as a user would.
class TAbortAtRun {
public:
    TAbortAtRun(TfmPrintAbort& dialog, int abort_at, std::function<bool()> begun)
        : dialog_(dialog)
        , abort_at_(abort_at)
        , begun_(std::move(begun))
    {
        every_run_.setInterval(0);
        QObject::connect(&every_run_, &QTimer::timeout, [this] { AtRun(); });
        every_run_.start();
    }

    // The state label at each run, the first at [0].
    QStringList states;
    // Whether the abort was given: a job's runs while it waits for the disk
    // vary in number from one job to the next, and the last few may not
    // come again.
    bool Given() const { return static_cast<int>(states.size()) >= abort_at_ && abort_at_ > 0; }

private:
    void AtRun()
    {
        if (!dialog_.isVisible() || !dialog_.btnAbort()->isEnabled() || !begun_())
            return;
        states.append(dialog_.Label1()->text());
        const int run = static_cast<int>(states.size());
        if (run != abort_at_)
            return;
        if (run % 3 == 0)
            QTest::keyClick(&dialog_, Qt::Key_Escape);
        else if (run % 3 == 1)
            ClickThroughWindowSystem(*dialog_.btnAbort());
        else
            dialog_.close();
    }

    TfmPrintAbort& dialog_;
    int abort_at_;
    std::function<bool()> begun_;
    QTimer every_run_;
};

// The runs (numbered from 1) to abort at, of a job whose runs showed
// `states`: every one of a short job; of a long one, the first and last
// few of each stage and a spread between.
std::vector<int> RunsToAbortAt(const QStringList& states)
{
    constexpr qsizetype every_of_at_most = 400;
    constexpr qsizetype near_a_change = 3;
    constexpr qsizetype spread = 8;
    const qsizetype runs = states.size();
    std::vector<int> chosen;
    for (qsizetype i = 0; i < runs; ++i) {
        bool near_change = i < near_a_change || i >= runs - near_a_change;
        for (qsizetype j = std::max<qsizetype>(1, i - near_a_change + 1);
             j <= std::min(runs - 1, i + near_a_change) && !near_change; ++j)
            near_change = states[j] != states[j - 1];
        if (runs <= every_of_at_most || near_change || i % (runs / spread) == 0)
            chosen.push_back(static_cast<int>(i + 1));
    }
    return chosen;
}

// A frame of 40 x 30 pixels: a short job.
TImageOutputSettings TinyFrame(const std::string& extension)
{
    TImageOutputSettings settings = SmallFrame(extension);
    settings.PixelWidth = 40;
    settings.PixelHeight = 30;
    settings.Dpi = 51;
    return settings;
}

std::string FileStart(const std::string& bytes)
{
    return bytes.substr(0, 4);
}

} // namespace

// An abort at any run of the events of the job, from the first once the
// file is chosen to the last, stops the output, and what the user is told
// agrees with the file: nothing written and the file that was there as it
// was, or the file whole with what was drawn. No temporary file is left.
// Before the file is asked for, the dialog's own loop runs the events as
// often as time allows: an abort there stops the job before it begins.
TEST_F(ImageOutputJobTest, AnAbortAtAnyRunOfTheEventsEndsWithTheFileAndTheMessageAgreeing)
{
    const struct {
        const char* type;
        TImageOutputSettings settings;
    } cases[] = {
        { "24-bit BMP", TinyFrame("bmp") }, { "JPEG", TinyFrame("jpg") },      { "EMF", TinyFrame("emf") },
        { "WMF", TinyFrame("wmf") },        { "two-band BMP", TwoBandFrame() },
    };
    const TPumpEveryCall every_call;
    TfmPrintAbort& dialog = form.PrintAbortDialog();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        UseSettings(c.settings);
        const std::string name = std::string("out.") + c.settings.Extension;
        dialogs.script->file_names = { InFolder(name) };
        dialogs.script->answers = { QMessageBox::Yes };
        dialogs.script->proposals.clear();
        const auto file_chosen = [&] { return !dialogs.script->proposals.isEmpty(); };
        TAbortAtRun counting(dialog, 0, file_chosen);
        form.OutputImage();
        ASSERT_EQ(dialog.Outcome(), TJobOutcome::Finished);
        ASSERT_FALSE(counting.states.isEmpty());
        EXPECT_EQ(counting.states.front(), QtText(u8"出力準備中"));
        const std::string whole = ReadFileBytes(folder.File(name));
        const std::vector<std::string> files = folder.FileNames();
        for (const int run : RunsToAbortAt(counting.states)) {
            SCOPED_TRACE(run);
            OutputOverAnOldFile(name);
            dialogs.script->proposals.clear();
            const TAbortAtRun abort(dialog, run, file_chosen);
            form.OutputImage();
            SCOPED_TRACE(counting.states[run - 1].toStdString());
            const std::string written = ReadFileBytes(folder.File(name));
            EXPECT_EQ(FilesLeft(), files);
            if (!abort.Given()) {
                EXPECT_EQ(dialog.Outcome(), TJobOutcome::Finished);
                EXPECT_EQ(written, whole);
                continue;
            }
            EXPECT_EQ(dialog.Outcome(), TJobOutcome::Aborted);
            ASSERT_FALSE(dialogs.script->messages.isEmpty());
            const QString told = dialogs.script->messages.back();
            if (written == "old") {
                EXPECT_EQ(told, old_file_kept);
            } else if (counting.states[run - 1].startsWith(QtText(u8"出力中"))) {
                EXPECT_EQ(told, drawn_part_written);
                EXPECT_EQ(FileStart(written), FileStart(whole));
                if (c.settings.Extension == "bmp" || c.settings.Extension == "jpg") {
                    EXPECT_EQ(QImage(InFolder(name)).size(), QSize(c.settings.PixelWidth, c.settings.PixelHeight));
                }
            } else {
                // Asked while the file was put in place.
                EXPECT_EQ(told, whole_written);
                EXPECT_EQ(written, whole);
            }
        }
    }
    // Stopped as soon as it shows, an output makes no file and asks for
    // none.
    UseSettings(TinyFrame("bmp"));
    dialogs.script->file_names = { InFolder("new.bmp") };
    dialogs.script->messages.clear();
    dialogs.script->proposals.clear();
    const TAbortAtRun abort(dialog, 1, [] { return true; });
    form.OutputImage();
    EXPECT_EQ(dialog.Outcome(), TJobOutcome::Aborted);
    EXPECT_TRUE(dialogs.script->proposals.isEmpty());
    EXPECT_EQ(dialogs.script->messages, QStringList { nothing_written });
    EXPECT_FALSE(QFileInfo::exists(InFolder("new.bmp")));
}

// Before its save dialog an output shows its dialog, copies the drawing,
// running the events between its elements, and asks for the file: an Esc,
// a click on the abort button or the dialog's close at any run of the
// events until then (the first few as the dialog shows, every one once the
// job began) stops it there. No save dialog shows, nothing is written, and
// the user is told that no file was made; the displayed drawing is as it
// was, and the next output runs whole.
TEST_F(ImageOutputJobTest, AnAbortAtAnyRunBeforeTheSaveDialogStopsTheOutputAndIsTold)
{
    TZhdData plan;
    MakePlanDrawing(plan, folder.Path(), 40);
    ASSERT_EQ(plan.SaveToFile(SjisPath(folder.File("plan.zhd"))), TSaveStatus::Saved);
    ASSERT_EQ(form.FileOpen(folder.File("plan.zhd")), 1);
    const int elements = form.Document()->GetElemListPtr().Size();
    const std::vector<std::string> files = folder.FileNames();
    UseSettings(TinyFrame("bmp"));
    const TPumpEveryCall every_call;
    TfmPrintAbort& dialog = form.PrintAbortDialog();
    std::ostringstream log;
    RedirectDebugLog(&log);
    const auto no_file_asked = [&] { return dialogs.script->proposals.isEmpty(); };
    const auto job_began = [&] { return no_file_asked() && log.str().find("Timer2Timer()") != std::string::npos; };
    const auto output = [&](const QString& file) {
        log.str(std::string());
        dialogs.script->proposals.clear();
        dialogs.script->messages.clear();
        dialogs.script->file_names = { file };
        form.OutputImage();
    };

    // The job's runs until its save dialog, which is cancelled here: the
    // output ends without a word.
    QStringList job_runs;
    {
        const TAbortAtRun counting(dialog, 0, job_began);
        output(QString());
        job_runs = counting.states;
    }
    EXPECT_EQ(dialog.Outcome(), TJobOutcome::Finished);
    EXPECT_TRUE(dialogs.script->messages.isEmpty());
    ASSERT_GT(job_runs.size(), 3) << "the copy ran the events";

    const struct {
        const char* when;
        std::function<bool()> begun;
        int runs;
    } phases[] = {
        { "as the dialog shows", [] { return true; }, 3 },
        { "once the job began", job_began, static_cast<int>(job_runs.size()) },
    };
    for (const auto& phase : phases) {
        for (int run = 1; run <= phase.runs; ++run) {
            SCOPED_TRACE(std::string(phase.when) + ", run " + std::to_string(run));
            const TAbortAtRun abort(dialog, run, phase.begun);
            output(InFolder("out.bmp"));
            ASSERT_TRUE(abort.Given());
            EXPECT_EQ(abort.states.back(), QtText(u8"出力準備中"));
            EXPECT_EQ(dialog.Outcome(), TJobOutcome::Aborted);
            EXPECT_TRUE(dialogs.script->proposals.isEmpty()) << "the save dialog showed";
            EXPECT_EQ(dialogs.script->messages, QStringList { nothing_written });
            EXPECT_EQ(folder.FileNames(), files);
            EXPECT_EQ(form.Document()->GetElemListPtr().Size(), elements);
            EXPECT_EQ(form.State().Busy, 0);
        }
    }
    output(InFolder("out.bmp"));
    RedirectDebugLog(nullptr);
    EXPECT_EQ(dialog.Outcome(), TJobOutcome::Finished);
    EXPECT_TRUE(dialogs.script->messages.isEmpty());
    EXPECT_EQ(ReadFileBytes(folder.File("out.bmp")).substr(0, 2), "BM");
}

// After an abort has stopped the drawing, the file is written with what was
// drawn, and the abort button says that a further press stops the writing:
// pressed, nothing is written and the file that was there stays as it
// was. The next output's button stops the job again.
TEST_F(ImageOutputJobTest, ASecondAbortWhileTheDrawnPartIsWrittenKeepsTheOldFile)
{
    const TPumpEveryCall every_call;
    TfmPrintAbort& dialog = form.PrintAbortDialog();
    const QString stop_job = dialog.btnAbort()->text();
    const QString writing = QtText(u8"ファイル書込中");
    for (const TOutputCase& c : OutputCases()) {
        SCOPED_TRACE(c.type);
        UseSettings(c.settings);
        const std::string name = std::string("kept.") + c.settings.Extension;
        const std::vector<std::string> files = OutputOverAnOldFile(name);
        TStateWatch watch(dialog);
        int presses = 0;
        QString caption_while_writing;
        watch.at_run = [&](const QString& state) {
            if (!dialog.btnAbort()->isEnabled())
                return;
            if (presses == 0 && state.startsWith(QtText(u8"出力中"))) {
                ++presses;
                ClickThroughWindowSystem(*dialog.btnAbort());
            } else if (presses == 1 && state == writing) {
                ++presses;
                caption_while_writing = dialog.btnAbort()->text();
                ClickThroughWindowSystem(*dialog.btnAbort());
            }
        };
        form.OutputImage();
        EXPECT_EQ(presses, 2);
        EXPECT_EQ(caption_while_writing, QtText(u8"書込中止"));
        EXPECT_EQ(dialog.Outcome(), TJobOutcome::Aborted);
        EXPECT_EQ(ReadFileBytes(folder.File(name)), "old");
        ASSERT_FALSE(dialogs.script->messages.isEmpty());
        EXPECT_EQ(dialogs.script->messages.back(), old_file_kept);
        EXPECT_EQ(FilesLeft(), files);
    }
    UseSettings(SmallFrame("bmp"));
    dialogs.script->file_names = { InFolder("next.bmp") };
    TStateWatch watch(dialog);
    QString caption;
    watch.at_run = [&](const QString&) { caption = dialog.btnAbort()->text(); };
    form.OutputImage();
    EXPECT_EQ(caption, stop_job);
}

namespace {

// Qt's own save dialog, as the program shows it; a message box answered
// (a question yes, any other OK) and its text kept.
class TQtSaveDialog : public TDialogService {
public:
    QStringList messages;

    QMessageBox::StandardButton Message(QWidget*, QMessageBox::Icon icon, const QString&, const QString& text,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        messages.append(text);
        return icon == QMessageBox::Question ? QMessageBox::Yes : QMessageBox::Ok;
    }
};

// TQtSaveDialog in place of the dialogs installed before, for as long as
// it lives.
class TQtSaveDialogInstalled {
public:
    TQtSaveDialogInstalled()
    {
        auto service = std::make_unique<TQtSaveDialog>();
        dialogs_ = service.get();
        replaced_ = SetDialogService(std::move(service));
    }
    ~TQtSaveDialogInstalled() { SetDialogService(std::move(replaced_)); }
    TQtSaveDialogInstalled(const TQtSaveDialogInstalled&) = delete;
    TQtSaveDialogInstalled& operator=(const TQtSaveDialogInstalled&) = delete;

    TQtSaveDialog& Dialogs() { return *dialogs_; }

private:
    TQtSaveDialog* dialogs_ = nullptr;
    std::unique_ptr<TDialogService> replaced_;
};

// What is done to an output with its save dialog: a stop given from the
// progress dialog (Esc through the window system to its window, a click
// on its abort button, or the window system's close of it), or, once the
// save dialog has the keys, Esc typed in the save dialog, a click on its
// Cancel button or the window system's close of it.
enum class TAct { EscapeInProgress, AbortButton, CloseProgress, EscapeInSaveDialog, CancelButton, CloseSaveDialog };

const char* ActName(TAct act)
{
    switch (act) {
    case TAct::EscapeInProgress:
        return "Esc in the progress dialog";
    case TAct::AbortButton:
        return "the abort button";
    case TAct::CloseProgress:
        return "the progress dialog's close";
    case TAct::EscapeInSaveDialog:
        return "Esc in the save dialog";
    case TAct::CancelButton:
        return "the save dialog's Cancel";
    case TAct::CloseSaveDialog:
        return "the save dialog's close";
    }
    return "";
}

// When it is done: at a run of the events from the progress dialog's
// show until the save dialog has the keys (numbered from 1); at the first
// run once the save dialog's building began (a key pressed meanwhile waits
// in the window system's queue until then); or once the save dialog has
// the keys.
enum class TWhen { AtRun, WhileBuilt, WithTheKeys };

struct TSaveDialogCase {
    TWhen when;
    int run;
    TAct act;
};

// The oracle: every act but the save dialog's own cancel (its button or
// its close) stops the output, whenever it comes: the save dialog closes
// or never shows, no file is asked for, nothing is written and the user
// is told so. The cancel ends the output without a word.
bool Stops(TAct act)
{
    return act != TAct::CancelButton && act != TAct::CloseSaveDialog;
}

// The window system's close of a window: Qt gives it to the window unless
// a modal window blocks it (then it is dropped). The public API has no way
// to hand Qt a close as the window system does, which QWindow::close()
// bypasses: the window's blocked state, which Qt tells the window, stands
// in for Qt's own test.
class TWindowSystemClose : public QObject {
public:
    explicit TWindowSystemClose(QWidget& window) : window_(window) { window.installEventFilter(this); }
    ~TWindowSystemClose() override { window_.removeEventFilter(this); }

    void Close()
    {
        if (!blocked_)
            window_.close();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowBlocked)
            blocked_ = true;
        else if (event->type() == QEvent::WindowUnblocked)
            blocked_ = false;
        return false;
    }

private:
    QWidget& window_;
    bool blocked_ = false;
};

// An output with Qt's save dialog, followed at every run of the events:
// the case's act is done at its moment, and a save dialog that has the
// keys when no act is due is answered as the user who had stopped the
// output would answer a dialog that came all the same: with the file
// `file`.
class TSaveDialogOutput : public QObject {
public:
    TSaveDialogOutput(TfmPrintAbort& progress, const TSaveDialogCase& act, QString file)
        : progress_(progress)
        , case_(act)
        , file_(std::move(file))
        , progress_close_(progress)
    {
        QCoreApplication::instance()->installEventFilter(this);
        every_run_.setInterval(0);
        QObject::connect(&every_run_, &QTimer::timeout, [this] { AtRun(); });
        every_run_.start();
    }
    ~TSaveDialogOutput() override { QCoreApplication::instance()->removeEventFilter(this); }

    // The runs counted before the save dialog had the keys, and whether the
    // act was done.
    int runs = 0;
    bool done = false;
    // Whether a save dialog had the keys once the act was done, or was
    // still there when the output ended.
    bool save_dialog_after_stop = false;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        auto* dialog = event->type() == QEvent::ChildAdded ? qobject_cast<QFileDialog*>(receiver) : nullptr;
        if (dialog != nullptr && dialog != save_dialog_) {
            save_dialog_ = dialog;
            building_ = true;
        }
        return false;
    }

private:
    bool SaveDialogHasKeys() const
    {
        return save_dialog_ != nullptr && save_dialog_->isVisible() && QApplication::activeWindow() == save_dialog_;
    }

    void AtRun()
    {
        if (!progress_.isVisible() || acting_)
            return;
        acting_ = true;
        if (SaveDialogHasKeys()) {
            WithTheKeys();
        } else if (!done) {
            ++runs;
            if ((case_.when == TWhen::AtRun && runs == case_.run) || (case_.when == TWhen::WhileBuilt && building_))
                Act(case_.act);
        }
        acting_ = false;
    }

    void WithTheKeys()
    {
        if (!done && case_.when == TWhen::WithTheKeys) {
            Act(case_.act);
            return;
        }
        save_dialog_after_stop = save_dialog_after_stop || (done && Stops(case_.act));
        save_dialog_->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(file_);
        // QFileDialog's accept is protected: it is the dialog's.
        static_cast<QDialog*>(save_dialog_.data())->accept();
    }

    void Act(TAct act)
    {
        done = true;
        switch (act) {
        case TAct::EscapeInProgress:
            QTest::keyClick(progress_.windowHandle(), Qt::Key_Escape);
            break;
        case TAct::AbortButton:
            ClickThroughWindowSystem(*progress_.btnAbort());
            break;
        case TAct::CloseProgress:
            progress_close_.Close();
            break;
        case TAct::EscapeInSaveDialog:
            QTest::keyClick(save_dialog_->windowHandle(), Qt::Key_Escape);
            break;
        case TAct::CancelButton:
            ClickThroughWindowSystem(
                *save_dialog_->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel));
            break;
        case TAct::CloseSaveDialog: {
            TWindowSystemClose close(*save_dialog_);
            close.Close();
            break;
        }
        }
    }

    TfmPrintAbort& progress_;
    TSaveDialogCase case_;
    QString file_;
    TWindowSystemClose progress_close_;
    QPointer<QFileDialog> save_dialog_;
    bool building_ = false;
    bool acting_ = false;
    QTimer every_run_;
};

} // namespace

// The image output with Qt's own save dialog, over a file that is there. A
// stop from the progress dialog at any run of the events from its show
// until the save dialog has the keys, one given while the save dialog is
// built, one given while the save dialog has the keys, and Esc typed in
// the save dialog: each stops the output (the oracle, Stops), the save
// dialog closes or never shows, nothing is written, the file that was
// there stays as it was, no temporary file is left, and the user is told
// that the output stopped. The save dialog's Cancel button and its close
// end the output without a word.
TEST_F(ImageOutputJobTest, AStopUntilAndWhileTheSaveDialogShowsStopsTheOutputAndACancelIsQuiet)
{
    TQtSaveDialogInstalled qt_dialogs;
    UseSettings(TinyFrame("bmp"));
    const TPumpEveryCall every_call;
    TfmPrintAbort& progress = form.PrintAbortDialog();
    const QString file = InFolder("out.bmp");
    ASSERT_EQ(WriteWholeFile(folder.File("out.bmp"), std::string_view("old")), TSaveStatus::Saved);
    const std::vector<std::string> files = folder.FileNames();

    // The runs until the save dialog has the keys, counted as it is
    // cancelled.
    int runs = 0;
    {
        TSaveDialogOutput counting(progress, { TWhen::WithTheKeys, 0, TAct::CancelButton }, file);
        form.OutputImage();
        runs = counting.runs;
    }
    ASSERT_GT(runs, 1);
    std::vector<TSaveDialogCase> cases;
    const TAct stops[] = { TAct::EscapeInProgress, TAct::AbortButton, TAct::CloseProgress };
    for (int run = 1; run <= runs; ++run)
        cases.push_back({ TWhen::AtRun, run, stops[run % 3] });
    for (const TAct act : stops)
        cases.push_back({ TWhen::WhileBuilt, 0, act });
    for (const TAct act : { TAct::EscapeInProgress, TAct::AbortButton, TAct::CloseProgress, TAct::EscapeInSaveDialog,
                            TAct::CancelButton, TAct::CloseSaveDialog })
        cases.push_back({ TWhen::WithTheKeys, 0, act });

    for (const TSaveDialogCase& c : cases) {
        SCOPED_TRACE(std::string(c.when == TWhen::AtRun ? "at run " + std::to_string(c.run)
                                 : c.when == TWhen::WhileBuilt ? "while the save dialog is built"
                                                               : "the save dialog with the keys")
                     + ", " + ActName(c.act));
        QStringList& told = qt_dialogs.Dialogs().messages;
        told.clear();
        {
            TSaveDialogOutput output(progress, c, file);
            form.OutputImage();
            EXPECT_TRUE(output.done);
            EXPECT_FALSE(output.save_dialog_after_stop) << "the save dialog took an answer after the stop";
        }
        EXPECT_EQ(ReadFileBytes(folder.File("out.bmp")).substr(0, 16), "old") << "the file there was replaced";
        EXPECT_EQ(FilesLeft(), files);
        if (Stops(c.act)) {
            EXPECT_EQ(progress.Outcome(), TJobOutcome::Aborted);
            EXPECT_EQ(told, QStringList { nothing_written });
        } else {
            EXPECT_EQ(progress.Outcome(), TJobOutcome::Finished);
            EXPECT_TRUE(told.isEmpty());
        }
    }
}
