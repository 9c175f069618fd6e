#include "ui/print/PrintModes.h"

#include "controls/HistoryComboBox.h"
#include "controls/ResizableToolWindow97.h"
#include "controls/ToolbarButton97.h"
#include "platform/FileSystem.h"
#include "tests/support/QtWait.h"
#include "tests/support/Refusal.h"
#include "tests/support/ScopedConfigFolder.h"
#include "tests/ui/window/MainFormTestSupport.h"
#include "ui/dialogs/Information.h"
#include "ui/print/OutputSetting.h"
#include "ui/print/PrintAbort.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QImageReader>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QEnterEvent>
#include <QTimer>
#include <QToolButton>

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Qt keeps page sizes in whole points.
constexpr double paper_tolerance = 0.4;

class PrintModesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        SettleView(form);
        UsePdfPrinter(form.Printer(), folder.File("out.pdf"), QPageSize::A4);
    }

    TInfoREG& Info() { return form.Document()->GetInfoRegPtr(); }

    void ExpectFrameMode(bool print_mode)
    {
        EXPECT_EQ(form.State().CommandMode, FrameMode);
        EXPECT_EQ(form.State().CommandSubMode, 0);
        EXPECT_EQ(Info().PrintPreview, 1);
        EXPECT_FALSE(form.cbWidthView->isEnabled());
        EXPECT_TRUE(form.tbMainPrint->isVisible());
        EXPECT_EQ(form.tbMPbtnPrint->text(), QtText(print_mode ? u8"印刷実行(L)" : u8"出力実行(L)"));
        EXPECT_EQ(form.tbMPbtnPrintSet->text(), QtText(print_mode ? u8"プリンタ設定" : u8"ファイル設定"));
        EXPECT_EQ(form.tbMPbtnPrintInfo->isVisible(), print_mode);
        EXPECT_EQ(Info().FileOutput, print_mode ? 0 : 1);
    }

    // The print jobs run through the real page loop, counted.
    void CountPrintJobs(int& jobs)
    {
        UsePrintJob(form, [&jobs, print = form.Printing().JobLinks().Print](TZhdData& copy) {
            ++jobs;
            return print(copy);
        });
    }

    // The saves' question before a file is replaced.
    static QString ReplaceQuestion(const std::filesystem::path& file)
    {
        return PathText(file) + QtText(u8" は既に存在します．\n上書きしますか？");
    }

    void ExpectNoFrameMode()
    {
        EXPECT_EQ(form.State().CommandMode, NoCommandMode);
        EXPECT_EQ(Info().PrintPreview, 0);
        EXPECT_TRUE(form.cbWidthView->isEnabled());
        EXPECT_FALSE(form.tbMainPrint->isVisible());
    }

    ScopedConfigFolder config;
    TScriptedDialogsInstalled dialogs;
    TempDir folder;
    TForm1 form;
};

} // namespace

TEST_F(PrintModesTest, ACancelledPrintDialogReleasesPrintOnEnteringAndKeepsPrintMode)
{
    dialogs.script->print_answers = { false };
    form.tbtn97Print->Click();
    EXPECT_EQ(dialogs.script->print_dialogs, 1);
    EXPECT_FALSE(form.tbtn97Print->Down());
    ExpectNoFrameMode();

    // Accepted: the frame's paper is the printer's page.
    dialogs.script->choose_printer = [](QPrinter& printer) {
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF()));
    };
    form.tbtn97Print->Click();
    ExpectFrameMode(true);
    EXPECT_NEAR(Info().PaperWidth, 420, paper_tolerance);
    EXPECT_NEAR(Info().PaperHeight, 297, paper_tolerance);

    dialogs.script->choose_printer = nullptr;
    dialogs.script->print_answers = { false };
    form.tbtn97Print->Click();
    EXPECT_EQ(dialogs.script->print_dialogs, 3);
    EXPECT_TRUE(form.tbtn97Print->Down());
    ExpectFrameMode(true);

    form.tbtn97None->Click();
    ExpectNoFrameMode();
}

TEST_F(PrintModesTest, TheOutputSizeGivesThePaper)
{
    const struct {
        std::string size_text;
        double width;
        double height;
    } cases[] = {
        { "420 , 297", 420, 297 },
        { "300", 300, 300 },
        // No field: the paper stays as it was.
        { "", 123, 45 },
    };
    for (const auto& c : cases) {
        Info().OutputSizeText = c.size_text;
        Info().PaperWidth = 123;
        Info().PaperHeight = 45;
        form.tbtn97Output->Click();
        ExpectFrameMode(false);
        EXPECT_EQ(Info().PaperWidth, c.width) << c.size_text;
        EXPECT_EQ(Info().PaperHeight, c.height) << c.size_text;
        form.tbtn97None->Click();
        ExpectNoFrameMode();
    }
}

// The program's output dialog between the output button and the view state:
// the four selections in, and on "決定" the size and the selections out.
TEST_F(PrintModesTest, TheOutputDialogChoosesTheOutputOrLeavesTheModeOff)
{
    TfmOutputSetting dialog(&form);
    TForm1::TForms forms;
    forms.output_setting = &dialog;
    form.SetForms(forms);
    Info().OutputSizeText = "100 , 100";
    Info().Dpi = 7;
    Info().Ext = 1;
    Info().Comp = 3;
    Info().PixelFormat = 0;
    Info().PaperWidth = 123;
    auto view_state = [&] {
        return std::tuple(Info().OutputSizeText, Info().Dpi, Info().Ext, Info().Comp, Info().PixelFormat);
    };

    QTimer::singleShot(0, &dialog, [&] {
        ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
        // JPEG fixes the colour depth at 24 bits.
        EXPECT_EQ((std::array { dialog.hcbDpi()->currentIndex(), dialog.hcbExt()->currentIndex(),
                                dialog.hcbComp()->currentIndex(), dialog.hcbPixelFormat()->currentIndex() }),
                  (std::array { 7, 1, 3, 4 }));
        QTest::mouseClick(dialog.Button2(), Qt::LeftButton);
    });
    form.tbtn97Output->Click();
    EXPECT_FALSE(form.tbtn97Output->Down());
    ExpectNoFrameMode();
    EXPECT_EQ(Info().FileOutput, 0);
    EXPECT_EQ(view_state(), std::tuple(std::string("100 , 100"), 7, 1, 3, 0));
    EXPECT_EQ(Info().PaperWidth, 123);

    QTimer::singleShot(0, &dialog, [&] {
        ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
        dialog.activateWindow();
        ASSERT_TRUE(WaitForActive(dialog));
        QLineEdit* edit = dialog.hcbOutputSize()->lineEdit();
        dialog.hcbOutputSize()->setFocus();
        edit->setText(QStringLiteral("200..100"));
        QTest::keyClick(edit, Qt::Key_Return);
        dialog.hcbDpi()->setCurrentIndex(2);
        emit dialog.hcbDpi()->activated(2);
        dialog.hcbExt()->setCurrentIndex(0);
        emit dialog.hcbExt()->activated(0);
        QTest::mouseClick(dialog.Button1(), Qt::LeftButton);
    });
    form.tbtn97Output->Click();
    ExpectFrameMode(false);
    // A bitmap takes no compression; the depth stays as JPEG left it.
    EXPECT_EQ(view_state(), std::tuple(std::string("200 , 100"), 2, 0, 7, 4));
    EXPECT_EQ(Info().PaperWidth, 200);
    EXPECT_EQ(Info().PaperHeight, 100);
    EXPECT_EQ(form.OutputSettingDialog().Settings().PixelWidth, 756);
}

// "取消" after a change leaves the next file to the frame on the screen: the
// file is the type, the resolution and the colour depth "決定" chose, on the
// frame's paper, and the dialog holds again what it held.
TEST_F(PrintModesTest, ACancelledOutputDialogLeavesTheFileToTheFrameShown)
{
    TfmOutputSetting dialog(&form);
    TForm1::TForms forms;
    forms.output_setting = &dialog;
    form.SetForms(forms);
    const auto choose = [](QComboBox* list, int index) {
        list->setCurrentIndex(index);
        emit list->activated(index);
    };
    const auto type_size = [&dialog](const QString& size) {
        dialog.activateWindow();
        ASSERT_TRUE(WaitForActive(dialog));
        dialog.hcbOutputSize()->setFocus();
        dialog.hcbOutputSize()->lineEdit()->setText(size);
        QTest::keyClick(dialog.hcbOutputSize()->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(dialog.hcbOutputSize()->currentText(), NormaliseOutputSizeText(size)) << "typed and left";
    };
    // A bitmap of 60 x 40 mm (the newest size, which the dialog shows) at
    // 50 dpi, 24 bits: 118 x 79 pixels.
    dialog.hcbOutputSize()->addItem(QStringLiteral("60 , 40"));
    Info().Dpi = 0;
    Info().Ext = 0;
    Info().PixelFormat = 4;
    QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(dialog.Button1(), Qt::LeftButton); });
    form.tbtn97Output->Click();
    ExpectFrameMode(false);
    ASSERT_EQ(std::pair(Info().PaperWidth, Info().PaperHeight), std::pair(60.0, 40.0));

    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        { "jpeg", [&] { choose(dialog.hcbExt(), 1); } },
        { "size", [&] { type_size(QStringLiteral("100..80")); } },
        { "resolution", [&] { choose(dialog.hcbDpi(), 3); } },
        { "one-bit", [&] { choose(dialog.hcbPixelFormat(), 0); } },
    };
    const auto view_state = [&] {
        return std::tuple(Info().OutputSizeText, Info().Dpi, Info().Ext, Info().Comp, Info().PixelFormat,
                          Info().PaperWidth, Info().PaperHeight);
    };
    const auto held = [&dialog] {
        QStringList sizes;
        for (int i = 0; i < dialog.hcbOutputSize()->count(); ++i)
            sizes.append(dialog.hcbOutputSize()->itemText(i));
        return std::tuple(sizes, dialog.hcbOutputSize()->currentText(), dialog.Choice().Dpi, dialog.Choice().Ext,
                          dialog.Choice().Comp, dialog.Choice().PixelFormat);
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        const auto state_before = view_state();
        const auto dialog_before = held();
        QTimer::singleShot(0, &dialog, [&] {
            c.make();
            QTest::mouseClick(dialog.Button2(), Qt::LeftButton);
        });
        form.tbMPbtnPrintSet->click();
        ExpectFrameMode(false);
        EXPECT_EQ(view_state(), state_before);
        EXPECT_EQ(held(), dialog_before);

        const std::filesystem::path file = folder.File(std::string(c.change) + ".bmp");
        dialogs.script->file_names = { PathText(file) };
        form.tbMPbtnPrint->click();
        EXPECT_TRUE(dialogs.script->messages.isEmpty()) << dialogs.script->messages.join("|").toStdString();
        const std::string bytes = ReadFileBytes(file);
        ASSERT_GE(bytes.size(), 30u);
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        EXPECT_EQ(QImageReader(PathText(file)).size(), QSize(118, 79));
        EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24) << "bits a pixel";
    }
}

TEST_F(PrintModesTest, PrintSettingsOutsidePrintModeOpensTheOutputDialogOrLeavesTheFrameModes)
{
    int output_dialogs = 0;
    TPrintModes::TLinks links = form.PrintModes().Links();
    links.OutputSettings = [&](const TOutputChoice& current) -> std::optional<TOutputChoice> {
        ++output_dialogs;
        TOutputChoice chosen = current;
        chosen.SizeText = "200,100";
        return chosen;
    };
    form.PrintModes().ReplaceLinksForTest(std::move(links));
    form.tbtn97Output->Click();
    EXPECT_EQ(output_dialogs, 1);
    form.PrintSet->trigger();
    EXPECT_EQ(output_dialogs, 2);
    ExpectFrameMode(false);
    EXPECT_EQ(Info().PaperWidth, 200);

    form.tbtn97ContPrint->Click();
    EXPECT_EQ(form.State().CommandMode, FrameMode);
    EXPECT_FALSE(form.tbMPbtnPrint->isEnabled());
    EXPECT_TRUE(form.ToolWindowContinuousPrint->isVisible());
    form.PrintSet->trigger();
    EXPECT_EQ(output_dialogs, 2);
    EXPECT_EQ(dialogs.script->page_setups, 0);
    ExpectNoFrameMode();
    EXPECT_FALSE(form.ToolWindowContinuousPrint->isVisible());

    // In print mode it is the printer's set-up, and the paper follows it.
    form.tbtn97Print->Click();
    dialogs.script->choose_printer = [](QPrinter& printer) {
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Portrait, QMarginsF()));
    };
    form.PrintSet->trigger();
    EXPECT_EQ(dialogs.script->page_setups, 1);
    EXPECT_NEAR(Info().PaperWidth, 297, paper_tolerance);
    EXPECT_NEAR(Info().PaperHeight, 420, paper_tolerance);
}

TEST_F(PrintModesTest, TheMenusPrintAfterImageOutputPrintsInsteadOfWritingAnImage)
{
    int images = 0;
    int prints = 0;
    TPrintModes::TLinks links = form.PrintModes().Links();
    links.OutputImage = [&] { ++images; };
    form.PrintModes().ReplaceLinksForTest(std::move(links));
    UsePrintJob(form, [&](TZhdData&) {
        ++prints;
        return TJobResult::Done;
    });
    form.tbtn97Output->Click();
    form.tbMPbtnPrint->click();
    EXPECT_EQ(images, 1);

    form.Print1->trigger();
    EXPECT_TRUE(form.tbtn97Print->Down());
    EXPECT_FALSE(form.tbtn97Output->Down());
    ExpectFrameMode(true);
    form.tbMPbtnPrint->click();
    EXPECT_EQ(images, 1);
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(form.State().Busy, 0);
    EXPECT_EQ(form.State().PrintJobKind, 0);

    // The menu item again leaves print mode.
    form.Print1->trigger();
    ExpectNoFrameMode();
}

TEST_F(PrintModesTest, AJobThatDidNotFinishIsReportedAndTheScreenRestored)
{
    const struct {
        TJobResult result;
        bool abort;
        const char8_t* message;
    } cases[] = {
        { TJobResult::Done, true,
          u8"印刷をここで打ち切りますが，\n印刷データはプリンタへ送られている可能性があります．\n"
          u8"不要であればシステムの印刷キューからジョブを取り消して下さい．" },
        // The PDF printer has no name of its own: it is named by its file.
        { TJobResult::PrinterFailed, false, u8" に印刷できません．" },
    };
    form.tbtn97Print->Click();
    const QString caption = form.windowTitle();
    const double scale = form.Document()->GetHeadPtr().GetPrinterArea().GetScale();
    for (const auto& c : cases) {
        // Each print writes a new file: the question before an existing one
        // is replaced is not this test's.
        std::filesystem::remove(folder.File("out.pdf"));
        dialogs.script->messages.clear();
        UsePrintJob(form, [&](TZhdData&) {
            // A page per group shows its header on the screen.
            TZhdHead shown = form.Document()->GetHead();
            TZhdZoomF area = shown.GetPrinterArea();
            area.SetScale(scale + 1);
            shown.SetPrinterArea(area);
            form.Document()->SetHead(shown);
            form.setWindowTitle(caption + QtText(u8" - 印刷中... - "));
            if (c.abort)
                form.PrintAbortDialog().btnAbort()->click();
            return c.result;
        });
        form.tbMPbtnPrint->click();
        const QString named = c.result == TJobResult::PrinterFailed ? PathText(folder.File("out.pdf")) : QString();
        EXPECT_EQ(dialogs.script->messages, QStringList { named + QtText(c.message) });
        EXPECT_EQ(form.windowTitle(), caption);
        EXPECT_EQ(form.Document()->GetHeadPtr().GetPrinterArea().GetScale(), scale);
        EXPECT_EQ(form.State().Busy, 0);
    }
}

// The abort button's hint says what a stop leaves of its job: a print's
// pages may be with the printer, an image output's file holds what the
// stage leaves. It shows in the status line while the mouse is on the
// button and goes with the dialog, to show again at the next job; a
// message that came after it stays.
TEST_F(PrintModesTest, TheAbortButtonsHintIsItsJobsAndGoesWithTheDialog)
{
    QStatusBar& status = *form.StatusBar1;
    QStringList shown;
    bool after_hint = false;
    const auto hover = [&](TZhdData&) {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(form.PrintAbortDialog().btnAbort(), &enter);
        shown.append(status.currentMessage());
        if (after_hint)
            status.showMessage(QStringLiteral("after the hint"));
        return TJobResult::Done;
    };
    TPrintAbortLinks links = form.Printing().JobLinks();
    links.Print = hover;
    links.Output = hover;
    form.Printing().ReplaceJobLinksForTest(links);
    const struct {
        const char* job;
        std::function<void()> run;
        const char8_t* hint;
    } jobs[] = {
        { "print",
          [&] {
              std::filesystem::remove(folder.File("out.pdf"));
              form.tbMPbtnPrint->click();
          },
          u8"印刷をここで打ち切りますが，\n印刷データはプリンタへ送られている可能性があります．\n"
          u8"不要であればシステムの印刷キューからジョブを取り消して下さい．" },
        { "image output", [&] { form.OutputImage(); },
          u8"出力を中止します．\n「出力中」に中止すると，それまでに出力した図面を\n"
          u8"ファイルへ書き込みます．それ以外の時に中止すると，\n何も書き込まれず，既存のファイルは元のまま残ります．" },
    };
    form.tbtn97Print->Click();
    for (const int round : { 1, 2 }) {
        for (const auto& j : jobs) {
            SCOPED_TRACE(std::string(j.job) + ", round " + std::to_string(round));
            shown.clear();
            j.run();
            EXPECT_EQ(shown, QStringList { QtText(j.hint) });
            EXPECT_EQ(status.currentMessage(), QString());
        }
    }
    after_hint = true;
    form.OutputImage();
    EXPECT_EQ(status.currentMessage(), QStringLiteral("after the hint"));
}

// The whole road of a print from the window: print mode, the job button, the
// page loop on the window's printer, a PDF with the drawing's page.
TEST_F(PrintModesTest, TheJobButtonPrintsTheDrawingThroughThePageLoop)
{
    auto line = boost::make_shared<TKLine>();
    line->SetLine(TBPoint(-50, 0), TBPoint(50, 0));
    line->SetPenColor(1);
    form.Document()->GetElemListPtr().Append(line);
    const std::filesystem::path pdf = folder.File("out.pdf");
    form.tbtn97Print->Click();
    ExpectFrameMode(true);
    form.tbMPbtnPrint->click();
    EXPECT_TRUE(dialogs.script->messages.isEmpty()) << dialogs.script->messages.join("|").toStdString();
    EXPECT_EQ(form.PrintAbortDialog().Outcome(), TJobOutcome::Finished);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string bytes = ReadFileBytes(pdf);
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
    EXPECT_NE(bytes.find("/Type /Page"), std::string::npos);
    EXPECT_EQ(form.State().Busy, 0);
}

// A print to a file names the file in the progress dialog, also after an
// image output, whose folder and file are none of its business.
TEST_F(PrintModesTest, TheProgressDialogNamesThePrintersFile)
{
    const std::filesystem::path image = folder.File("image.bmp");
    Info().OutputSizeText = "20 , 10";
    form.tbtn97Output->Click();
    dialogs.script->file_names = { PathText(image) };
    form.tbMPbtnPrint->click();
    ASSERT_TRUE(std::filesystem::exists(image));
    EXPECT_EQ(form.PrintAbortDialog().Label5()->text(), QtText(u8"image.bmp へ出力中"));

    form.tbtn97Print->Click();
    ExpectFrameMode(true);
    form.tbMPbtnPrint->click();
    EXPECT_EQ(form.PrintAbortDialog().Outcome(), TJobOutcome::Finished);
    // The path, shortened to the label's width as paths are.
    const QString name = form.PrintAbortDialog().Label4()->text();
    EXPECT_TRUE(name.endsWith(QStringLiteral("/out.pdf"))) << name.toStdString();
    const QString line = form.PrintAbortDialog().Label5()->text();
    EXPECT_TRUE(line.endsWith(QtText(u8"/out.pdf へ出力中"))) << line.toStdString();
}

// A print to a file replaces it: each print asks first, as every save does,
// but for the first after the print dialog, which asked as the file was
// chosen. Declined, the file keeps its bytes and nothing is printed.
TEST_F(PrintModesTest, APrintToAnExistingFileAsksBeforeReplacingIt)
{
    const std::filesystem::path pdf = folder.File("out.pdf");
    const QString question = ReplaceQuestion(pdf);
    int jobs = 0;
    CountPrintJobs(jobs);
    const struct {
        const char* step;
        std::function<void()> before;
        std::deque<QMessageBox::StandardButton> answers;
        QStringList questions;
        int jobs;
        const char* begins;
    } steps[] = {
        { "the first print, no file there", [&] { form.tbtn97Print->Click(); }, {}, {}, 1, "%PDF" },
        { "the file that is there kept", [&] { ASSERT_EQ(WriteWholeFile(pdf, std::string_view("kept")), TSaveStatus::Saved); },
          { QMessageBox::No }, { question }, 1, "kept" },
        { "and replaced", [] {}, { QMessageBox::Yes }, { question }, 2, "%PDF" },
        { "the first print after the print dialog chose the file there",
          [&] {
              form.tbtn97None->Click();
              form.tbtn97Print->Click();
          },
          {}, {}, 3, "%PDF" },
        { "and the next kept", [] {}, { QMessageBox::No }, { question }, 3, "%PDF" },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.before();
        ExpectFrameMode(true);
        dialogs.script->messages.clear();
        dialogs.script->answers = s.answers;
        form.tbMPbtnPrint->click();
        EXPECT_EQ(dialogs.script->messages, s.questions);
        EXPECT_EQ(jobs, s.jobs);
        EXPECT_EQ(ReadFileBytes(pdf).rfind(s.begins, 0), 0u);
        EXPECT_EQ(form.State().Busy, 0);
    }
}

// The print dialog's agreement to replace the file holds for the one print
// that follows it: a later dialog, cancelled too, or a print spends it, and
// the print after asks as every save does.
TEST_F(PrintModesTest, AnAgreementToReplaceTheFileHoldsForTheOnePrintAfterTheDialog)
{
    const std::filesystem::path pdf = folder.File("out.pdf");
    const QString question = ReplaceQuestion(pdf);
    int jobs = 0;
    CountPrintJobs(jobs);
    TPrintModes::TLinks links = form.PrintModes().Links();
    links.OutputSettings = [](const TOutputChoice& current) { return std::optional(current); };
    form.PrintModes().ReplaceLinksForTest(std::move(links));
    enum TStep { Agree, Cancel, Output, Print };
    const auto take = [&](TStep step) {
        if (step == Agree || step == Cancel) {
            dialogs.script->print_answers = { step == Agree };
            form.tbtn97Print->Click();
            ExpectFrameMode(true);
        } else if (step == Output) {
            form.tbtn97Output->Click();
            ExpectFrameMode(false);
        }
    };
    const struct {
        const char* name;
        std::vector<TStep> steps;
        // For each print, in turn: whether it asked first.
        std::vector<bool> asked;
    } cases[] = {
        { "a cancelled dialog after the agreeing one", { Agree, Cancel, Print }, { true } },
        { "the print after the agreeing dialog, and the next", { Agree, Print, Print }, { false, true } },
        { "an agreeing dialog after a cancelled one", { Agree, Cancel, Agree, Print }, { false } },
        { "image output between, back by a cancelled dialog", { Agree, Output, Cancel, Print }, { true } },
        { "a cancelled dialog after the agreed print", { Agree, Print, Cancel, Print }, { false, true } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form.tbtn97None->Click();
        ExpectNoFrameMode();
        ASSERT_EQ(WriteWholeFile(pdf, std::string_view("kept")), TSaveStatus::Saved);
        std::vector<bool> asked;
        for (const TStep step : c.steps) {
            if (step != Print) {
                take(step);
                continue;
            }
            const int jobs_before = jobs;
            dialogs.script->messages.clear();
            dialogs.script->answers = { QMessageBox::Yes };
            form.tbMPbtnPrint->click();
            asked.push_back(dialogs.script->messages == QStringList { question });
            EXPECT_TRUE(dialogs.script->messages.isEmpty() || asked.back())
                << dialogs.script->messages.join("|").toStdString();
            EXPECT_EQ(jobs, jobs_before + 1);
            EXPECT_EQ(ReadFileBytes(pdf).rfind("%PDF", 0), 0u);
        }
        EXPECT_EQ(asked, c.asked);
    }
}

TEST_F(PrintModesTest, ThePrinterInformationButtonShowsTheReport)
{
    form.tbtn97Print->Click();
    form.tbMPbtnPrintInfo->click();
    TfmInformation* information = form.findChild<TfmInformation*>();
    ASSERT_NE(information, nullptr);
    EXPECT_TRUE(information->isVisible());
    const QStringList lines = information->Memo1()->toPlainText().split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 10);
    EXPECT_EQ(lines[0], form.State().WindowTitle);
    EXPECT_TRUE(lines.contains(QtText(u8"出力解像度幅： 1200dpi"))) << lines.join("|").toStdString();
    information->close();
}

// The modes' and the print job's links are made as the window is built; a
// stand-in that leaves one out is refused, named, as the window's would be,
// and the window keeps the links it had.
TEST_F(PrintModesTest, StandInsThatLeaveALinkOutAreRefusedNamingIt)
{
    using L = TPrintModes::TLinks;
    ExpectEachLeftOutLinkRefused<L>(form.PrintModes().Links(), {
        { "show the printer area", [](L& l) { l.ShowPrintZoom = {}; } },
        { "the output settings", [](L& l) { l.OutputSettings = {}; } },
        { "the print settings", [](L& l) { l.PrintSettings = {}; } },
        { "label the print settings", [](L& l) { l.LabelPrintSettings = {}; } },
        { "output the image", [](L& l) { l.OutputImage = {}; } },
    }, [&](const L& links) { form.PrintModes().ReplaceLinksForTest(links); });
    ExpectEachLeftOutLinkRefused<TPrintAbortLinks>(form.Printing().JobLinks(),
        { { "the print job", [](TPrintAbortLinks& l) { l.Print = {}; } } },
        [&](const TPrintAbortLinks& links) { form.Printing().ReplaceJobLinksForTest(links); });

    form.tbtn97Print->Click();
    ExpectFrameMode(true);
    form.tbMPbtnPrint->click();
    EXPECT_EQ(form.PrintAbortDialog().Outcome(), TJobOutcome::Finished);
    EXPECT_EQ(ReadFileBytes(folder.File("out.pdf")).rfind("%PDF", 0), 0u);
}
