// A drawing the window no longer shows leaves memory: after a print or an
// image output (whose working copy took copies of its elements and its block
// definitions) and after a tangent measurement (which keeps the picked
// circle for its second click), opening another drawing frees the arenas of
// the old one and of the job's copy.

#include "tests/elements/BlockFixture.h"
#include "tests/support/ScopedConfigFolder.h"
#include "tests/ui/window/MainFormTestSupport.h"

#include "controls/ToolbarButton97.h"
#include "elements/KCircle.h"
#include "ui/pointing/ClockMenu.h"
#include "ui/pointing/MeasuringCommands.h"
#include "ui/pointing/MouseRelease.h"
#include "ui/print/ImageOutputJob.h"
#include "ui/print/PrintAbort.h"

#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QToolButton>
#include <boost/weak_ptr.hpp>

#include <cmath>
#include <functional>
#include <string>

namespace {

// A circle, a line and a reference to a definition of a circle and a line.
std::filesystem::path WriteDrawingWithBlocks(const TempDir& folder, const std::string& name)
{
    TZhdData drawing;
    drawing.GetHeadPtr().SetPaperSize(3);
    auto circle = boost::make_shared<TKCircle>();
    circle->SetCircle(TBPoint(0, 0), 30, TAngle(), TAngle(2 * std::numbers::pi), TAngle(), 1.0, 1);
    drawing.GetElemListPtr().Append(circle);
    drawing.GetElemListPtr().Append(LineElem(-50, -50, 50, -50));
    auto inner = boost::make_shared<TKCircle>();
    inner->SetCircle(TBPoint(0, 0), 5, TAngle(), TAngle(2 * std::numbers::pi), TAngle(), 1.0, 1);
    AddDefinition(drawing, 1, { LineElem(0, 0, 10, 10), inner });
    auto reference = BlockElem(1, TBPoint(60, 60), 1, 1);
    reference->SetPenStyle(1);
    drawing.GetElemListPtr().Append(reference);
    const std::filesystem::path path = folder.File(name);
    EXPECT_EQ(drawing.SaveToFile(SjisPath(path)), TSaveStatus::Saved);
    return path;
}

class ReplacedDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.show();
        SettleView(form);
        // The jobs' working copy, as each job gets it.
        TPrintAbortLinks links = form.Printing().JobLinks();
        for (auto* job : { &links.Print, &links.Output }) {
            *job = [this, run = *job](TZhdData& working_copy) {
                copied = working_copy.GetElementArena();
                ++jobs_run;
                return run(working_copy);
            };
        }
        form.Printing().ReplaceJobLinksForTest(std::move(links));
    }

    void OpenFirst()
    {
        ASSERT_EQ(form.FileOpen(WriteDrawingWithBlocks(folder, "first.zhd")), 1);
        displayed = form.Document()->GetElementArena();
    }

    void OpenAnother()
    {
        ASSERT_EQ(form.FileOpen(WriteCrossDrawing(folder, "second.zhd")), 1);
    }

    ScopedConfigFolder config;
    TScriptedDialogsInstalled dialogs;
    TempDir folder;
    TForm1 form;
    boost::weak_ptr<TElemArena> displayed;
    boost::weak_ptr<TElemArena> copied;
    int jobs_run = 0;
};

} // namespace

TEST_F(ReplacedDrawingTest, AfterAPrintOrAnImageOutputTheNextDrawingFreesTheOld)
{
    const struct {
        const char* job;
        std::function<void()> run;
    } jobs[] = {
        { "print",
          [this] {
              UsePdfPrinter(form.Printer(), folder.File("out.pdf"));
              form.tbtn97Print->Click();
              form.tbMPbtnPrint->click();
              form.tbtn97Print->Click();
          } },
        { "image output",
          [this] {
              UseOutputSettings(form, SmallFrame("bmp"));
              dialogs.script->file_names = { PathText(folder.File("out.bmp")) };
              form.OutputImage();
          } },
    };
    for (const auto& job : jobs) {
        SCOPED_TRACE(job.job);
        OpenFirst();
        jobs_run = 0;
        job.run();
        EXPECT_TRUE(dialogs.script->messages.isEmpty()) << dialogs.script->messages.join("|").toStdString();
        EXPECT_EQ(form.PrintAbortDialog().Outcome(), TJobOutcome::Finished);
        ASSERT_EQ(jobs_run, 1) << "the job drew a copy";
        EXPECT_TRUE(copied.expired()) << "the job's copy goes with the job";
        OpenAnother();
        EXPECT_TRUE(displayed.expired()) << "the drawing shown before";
        EXPECT_TRUE(copied.expired()) << "the job's copy of it";
    }
}

// The tangent command keeps the circle between its two clicks, and still
// measures on it after another drawing was opened, without keeping the
// drawing it came from.
TEST_F(ReplacedDrawingTest, AfterATangentMeasurementTheNextDrawingFreesTheOld)
{
    constexpr int tangent_angle_command = 87;
    OpenFirst();
    TInfoREG& info = form.Document()->GetInfoRegPtr();
    const TBPoint on_circle = info.WorldToScreen(TBPoint(0, 30));
    form.State().PressPoint = QPoint(static_cast<int>(std::lround(on_circle.GetX())),
                                     static_cast<int>(std::lround(on_circle.GetY())));
    TMouseRelease release;
    release.action = form.State().PressPoint;
    form.Measuring().RunClockCommand(tangent_angle_command, release);
    ASSERT_EQ(release.follow_up, 300) << "the circle was picked";

    OpenAnother();
    EXPECT_TRUE(displayed.expired());
    const TBPoint at_45 = form.Document()->GetInfoRegPtr().WorldToScreen(TBPoint(21.2132, 21.2132));
    form.ClockMenu().SetCurrentClockCommand(300);
    TMouseRelease second;
    second.action = QPoint(static_cast<int>(std::lround(at_45.GetX())), static_cast<int>(std::lround(at_45.GetY())));
    form.Measuring().CompleteTwoClick(second);
    EXPECT_EQ(Utf8ToSjis(form.Tips->text().toStdString()).substr(0, 4), " -45") << "measured on the kept circle";
}
