// The colour box of a monochrome image: the swatch and its two labels, the
// colour dialog behind the swatch, the colour file and the modal results.

#include "ui/dialogs/ColorBox.h"

#include "platform/FileSystem.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/QtText.h"
#include "render/RasterMono.h"
#include "tests/support/DeepFolder.h"
#include "tests/support/FileKinds.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unreadable.h"
#include "tests/support/WidgetShot.h"
#include "tests/ui/dialogs/DialogsTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Answers the colour dialog with a set colour (or a cancel) and takes every
// message box without showing it.
struct TDialogLog {
    // When empty, ChooseColor reports a cancel and leaves the colour alone; when set, it is the
    // colour the dialog hands back.
    std::optional<QColor> colour_answer;
    // Counts the calls to ChooseColor; tests that run several rounds reset the whole log with
    // `log_ = {}` so each round counts from zero.
    int colour_asks = 0;
    // The colour the form passed in, i.e. the swatch before the answer, as a QColor.
    QColor colour_offered;
    int messages = 0;
    QString last_message;
};

// Stands in for the dialog service so no real colour dialog or message box appears; it holds the
// fixture's TDialogLog by reference, so that log must outlive it while it is installed.
class TAnsweringDialogs : public TDialogService {
public:
    explicit TAnsweringDialogs(TDialogLog& log) : log_(log) {}

    // Records the ask and the offered colour first, so a cancelled ask is still counted; only with
    // an answer is `color` overwritten and true returned.
    bool ChooseColor(QWidget*, QColor& color) override
    {
        ++log_.colour_asks;
        log_.colour_offered = color;
        if (!log_.colour_answer)
            return false;
        color = *log_.colour_answer;
        return true;
    }
    // Keeps only the count and the text of the last message and answers Ok whatever buttons were
    // offered, so the form goes on as if each message box were acknowledged.
    QMessageBox::StandardButton Message(QWidget*, QMessageBox::Icon, const QString&, const QString& text,
                                        QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        ++log_.messages;
        log_.last_message = text;
        return QMessageBox::Ok;
    }

private:
    TDialogLog& log_;
};

// Colours as the form stores them: red in the low byte, green in the middle, blue in the high
// byte, so Red is 0x0000FF (255) and Blue is 0xFF0000 (16711680).
constexpr int Red = 0x0000FF;
constexpr int Green = 0x00FF00;
constexpr int Blue = 0xFF0000;

class ColorBoxTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = SetDialogService(std::make_unique<TAnsweringDialogs>(log_)); }
    void TearDown() override { SetDialogService(std::move(previous_)); }

    // Looks a control up among the form's children by its object name.
    template <typename Control>
    Control* Find(const char* name)
    {
        return FindControl<Control>(form_, name);
    }
    // Label3 shows the swatch colour as a decimal number; Label4 shows its components, each
    // right-aligned in three places.
    QString Number() { return Find<QLabel>("Label3")->text(); }
    QString Components() { return Find<QLabel>("Label4")->text(); }

    TDialogLog log_;
    std::unique_ptr<TDialogService> previous_;
    TfmColorBox form_;
};

TEST_F(ColorBoxTest, FillSetsNameHintAndSwatch)
{
    // The first text is what the name box shows, the second the full path given as its tooltip,
    // the third the colour.
    form_.Fill("…/images/plan.bmp", "/data/drawings/images/plan.bmp", 0x123456);
    EXPECT_EQ(Find<QLineEdit>("Edit1")->text(), "…/images/plan.bmp");
    EXPECT_TRUE(Find<QLineEdit>("Edit1")->isReadOnly());
    EXPECT_EQ(Find<QLineEdit>("Edit1")->toolTip(), "/data/drawings/images/plan.bmp");
    EXPECT_EQ(form_.SwatchColor(), 0x123456);
    // 0x123456 has 0x56 in its low byte, so that byte becomes the swatch's red.
    EXPECT_EQ(Find<QLabel>("StaticText1")->palette().color(QPalette::Window), QColor(0x56, 0x34, 0x12));
    EXPECT_TRUE(Find<QPushButton>("Button3")->isEnabled());

    // Without a path there is no colour file to write.
    form_.Fill("", "", 0);
    EXPECT_FALSE(Find<QPushButton>("Button3")->isEnabled());
}

TEST_F(ColorBoxTest, ShowingRefreshesTheLabels)
{
    struct Case {
        int colour;
        const char* number;
        const char* components;
    };
    // Worked case: 0x123456 is 1193046; its low byte 0x56 is red 86, then 0x34 green 52, and 0x12
    // blue 18.
    const Case cases[] = {
        { Red, "255", "R:255 G:  0 B:  0" },
        { 0, "0", "R:  0 G:  0 B:  0" },
        { 0xFFFFFF, "16777215", "R:255 G:255 B:255" },
        { 0x123456, "1193046", "R: 86 G: 52 B: 18" },
    };
    for (const Case& c : cases) {
        form_.Fill("a.bmp", "/tmp/a.bmp", c.colour);
        // The labels are checked after show, so the form is hidden again before the next Fill.
        form_.show();
        EXPECT_EQ(Number(), c.number);
        EXPECT_EQ(Components(), c.components);
        form_.hide();
    }
}

TEST_F(ColorBoxTest, ColoursBeyondTheScreensAreCutToTheirLowBytes)
{
    struct Case {
        int given;
        int shown;
    };
    // Only the low 24 bits survive: -1 and INT_MAX (0x7FFFFFFF) both become 0xFFFFFF, 0x010000FF
    // keeps 0xFF, and INT_MIN's low bytes are all zero.
    const Case cases[] = { { -1, 0xFFFFFF }, { 0x01000000 | Red, Red }, { INT_MIN, 0 }, { INT_MAX, 0xFFFFFF } };
    for (const Case& c : cases) {
        form_.Fill("a.bmp", "/tmp/a.bmp", c.given);
        form_.show();
        EXPECT_EQ(form_.SwatchColor(), c.shown) << c.given;
        EXPECT_EQ(Number(), QString::number(c.shown)) << c.given;
        form_.hide();
    }
}

TEST_F(ColorBoxTest, SwatchAndItsLabelAskForAColour)
{
    for (const char* clicked : { "StaticText1", "Label2" }) {
        form_.Fill("a.bmp", "/tmp/a.bmp", Red);
        form_.show();
        // Reset before each label so the ask count and the offered colour belong to that click
        // alone.
        log_ = {};
        log_.colour_answer = QColor(0, 255, 0);
        QTest::mouseClick(Find<QLabel>(clicked), Qt::LeftButton);
        EXPECT_EQ(log_.colour_asks, 1) << clicked;
        // Red (0x0000FF) is offered as QColor(255, 0, 0): the low byte becomes the dialog's red.
        EXPECT_EQ(log_.colour_offered, QColor(255, 0, 0)) << clicked;
        EXPECT_EQ(form_.SwatchColor(), Green) << clicked;
        // Green is 0x00FF00, which is 65280 in decimal.
        EXPECT_EQ(Number(), "65280") << clicked;
        EXPECT_EQ(Components(), "R:  0 G:255 B:  0") << clicked;
        form_.hide();
    }
}

TEST_F(ColorBoxTest, SpaceOnTheSwatchAsksForAColour)
{
    form_.Fill("a.bmp", "/tmp/a.bmp", Red);
    form_.show();
    // The answer QColor(0, 0, 255) is stored as Blue, 0xFF0000.
    log_.colour_answer = QColor(0, 0, 255);
    QTest::keyClick(Find<QLabel>("StaticText1"), Qt::Key_Space);
    EXPECT_EQ(log_.colour_asks, 1);
    EXPECT_EQ(form_.SwatchColor(), Blue);
}

TEST_F(ColorBoxTest, CancellingTheColourDialogChangesNothing)
{
    form_.Fill("a.bmp", "/tmp/a.bmp", Red);
    form_.show();
    // No answer is set, so ChooseColor returns false as a cancel would.
    QTest::mouseClick(Find<QLabel>("StaticText1"), Qt::LeftButton);
    EXPECT_EQ(log_.colour_asks, 1);
    EXPECT_EQ(form_.SwatchColor(), Red);
    EXPECT_EQ(Number(), "255");
}

TEST_F(ColorBoxTest, SavingWritesTheColourFileBesideTheImage)
{
    TempDir folder;
    const std::filesystem::path image = folder.Write("plan.bmp", "BM");
    // An existing colour file with other content, so the test can show that saving replaces it.
    folder.Write("plan.bmp.col", "12345\r\n");
    form_.Fill("plan.bmp", QString::fromStdString(image.string()), Red);
    form_.show();
    log_.colour_answer = QColor(0, 0, 255);
    QTest::mouseClick(Find<QLabel>("StaticText1"), Qt::LeftButton);

    QTest::mouseClick(Find<QPushButton>("Button3"), Qt::LeftButton);
    // Lets any work the click queued run before the file is read.
    QCoreApplication::processEvents();

    // ".col" goes after ".bmp"; the old file is replaced.
    EXPECT_EQ(ReadFileBytes(folder.File("plan.bmp.col")), "16711680\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder.File("plan.col")));
    // 16711680 is Blue in decimal; the file is that number followed by CR LF.
    EXPECT_EQ(ParseColourFile(ReadFileBytes(folder.File("plan.bmp.col"))), Blue);
    EXPECT_EQ(log_.messages, 0);
    EXPECT_TRUE(form_.isVisible());
}

// Beside an image in the drawing's folder, the current one, whose name from
// the root is too long for the system, the colour file is written too.
TEST_F(ColorBoxTest, TheColourFileIsWrittenBesideAnImageNamedTooLongFromTheRoot)
{
    TempDir folder;
    const TDeepFolder deep(folder.Path());
    ASSERT_TRUE(deep.Made());
    // While this lives the deep folder is the current one, so the colour file is read back below
    // by its bare name.
    const TInDeepFolder in_deep(deep);
    form_.Fill("plan.bmp", QString::fromStdString((deep.Path() / "plan.bmp").string()), Red);
    form_.show();
    QTest::mouseClick(Find<QPushButton>("Button3"), Qt::LeftButton);
    EXPECT_EQ(log_.messages, 0);
    // Red is 255, written in decimal with CR LF.
    EXPECT_EQ(ReadFileBytes("plan.bmp.col"), "255\r\n");
}

// Why the file could not be written is told on a line of its own: what
// stands at its name, what keeps it from being made, or what its writing
// met (a full disk, which takes no byte). A colour file there keeps its
// bytes, a new one is not left empty, and nothing is left beside either.
TEST_F(ColorBoxTest, AColourFileThatCannotBeWrittenIsReportedWithWhy)
{
    TempDir folder;
    using TCondition = std::function<bool(const std::filesystem::path& image, const std::function<void()>& save)>;
    // A case that needs nothing arranged: it just saves and reports that the case could be had.
    const TCondition as_it_is = [](const std::filesystem::path&, const std::function<void()>& save) {
        save();
        return true;
    };
    const std::string old = "65280\r\n";
    const struct {
        const char* name;
        std::filesystem::path image;
        TCondition condition;
        // The reason expected on the message's second line.
        const char8_t* why;
        // The colour file there before, which it still holds after.
        std::string old = {};
    } cases[] = {
        { "a missing folder", folder.File("missing-folder") / "plan.bmp", as_it_is, u8"保存先のフォルダがありません．" },
        { "a FIFO", folder.File("fifo") / "plan.bmp",
          [](const std::filesystem::path& image, const std::function<void()>& save) {
              std::filesystem::create_directory(image.parent_path());
              // Where a FIFO cannot be made at the colour file's name, the case is reported as not
              // had and skipped rather than failed.
              if (!MakeFifo(ColourFileBeside(image)))
                  return false;
              save();
              return true;
          },
          u8"この名前は名前付きパイプ(FIFO)で，通常のファイルではありません．" },
        { "a full disk, no colour file", folder.File("full") / "plan.bmp",
          [](const std::filesystem::path& image, const std::function<void()>& save) {
              // WithFullDisk's result says whether a full disk could be arranged; when it could,
              // the save runs against it.
              return WithFullDisk(image.parent_path(), save);
          },
          u8"保存先のディスクに空きがありません．" },
        { "a full disk, a colour file there", folder.File("full") / "plan.bmp",
          [&old](const std::filesystem::path& image, const std::function<void()>& save) {
              const auto make_old = [&] {
                  // The older colour file is written so the check after the save can see it still
                  // holds these bytes.
                  ASSERT_EQ(WriteWholeFile(ColourFileBeside(image), std::string_view(old)), TSaveStatus::Saved);
              };
              return WithFullDisk(image.parent_path(), make_old, save);
          },
          u8"保存先のディスクに空きがありません．", old },
    };
    // Shown once for all cases; each case refills it and starts from a cleared log.
    form_.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_ = {};
        form_.Fill("plan.bmp", QString::fromStdString(c.image.string()), Red);
        // What lies at the colour file's name, read inside the save callback, while the case's
        // condition is still in place.
        TLeftAtFile left;
        const bool had = c.condition(c.image, [&] {
            QTest::mouseClick(Find<QPushButton>("Button3"), Qt::LeftButton);
            left = LeftAtFile(ColourFileBeside(c.image));
        });
        // A condition this machine cannot provide is printed and skipped, not counted as a
        // failure.
        if (!had) {
            std::printf("%s cannot be had here: left out\n", c.name);
            continue;
        }
        EXPECT_EQ(log_.messages, 1);
        // The message is the colour file's path, then the "cannot write" text and a line break,
        // then the reason.
        EXPECT_EQ(log_.last_message,
                  QString::fromStdString(ColourFileBeside(c.image).string()) + QtText(u8" に書き込めません．\n")
                      + QtText(c.why));
        EXPECT_TRUE(form_.isVisible());
        // A file is expected there only in the case that had one before, and then with its old
        // bytes.
        EXPECT_EQ(left.there, !c.old.empty()) << "a colour file refused is left a file";
        EXPECT_EQ(left.bytes, c.old);
        std::vector<std::string> beside = left.folder_names;
        // "filler" and the colour file itself are taken out of the folder's names; any other name
        // still there was left behind by the save.
        std::erase(beside, "filler");
        std::erase(beside, "plan.bmp.col");
        EXPECT_EQ(beside, std::vector<std::string> {}) << "a file was left beside";
    }
}

TEST_F(ColorBoxTest, ButtonsAndKeysGiveTheModalResults)
{
    // A fresh form each time: a button that took the focus stays the one
    // Enter presses.
    struct Case {
        const char* name;
        std::function<void(TfmColorBox&)> act;
        int result;
    };
    const auto click = [](const char* button) {
        return [button](TfmColorBox& form) {
            QTest::mouseClick(form.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        };
    };
    const Case cases[] = {
        { "Button1", click("Button1"), QDialog::Accepted },
        { "Button2", click("Button2"), QDialog::Rejected },
        { "Enter", [](TfmColorBox& form) { QTest::keyClick(&form, Qt::Key_Return); }, QDialog::Accepted },
        { "Escape", [](TfmColorBox& form) { QTest::keyClick(&form, Qt::Key_Escape); }, QDialog::Rejected },
    };
    for (const Case& c : cases) {
        TfmColorBox form;
        form.Fill("a.bmp", "/tmp/a.bmp", Red);
        // Queued with a zero delay so the click or key comes once exec has shown the form and is
        // running its loop.
        QTimer::singleShot(0, [&] { c.act(form); });
        // Enter gives the same result as Button1, Escape the same as Button2.
        EXPECT_EQ(form.exec(), c.result) << c.name;
        // No way of closing the form changes the swatch colour.
        EXPECT_EQ(form.SwatchColor(), Red) << c.name;
    }
}

TEST_F(ColorBoxTest, Screenshot)
{
    // The screenshot check below is given these texts, the title among them, as the ones the form
    // shows.
    form_.setWindowTitle("モノクロ画像の表示色");
    form_.Fill("plan.bmp", "/data/drawings/plan.bmp", 0x3366CC);
    CheckScreenshot(form_, "ColorBox",
                    { "モノクロ画像の表示色", "画像ファイル名", "色の指定(&R)", "決定", "取消", "色の保存(&S)" });
}

} // namespace
