// The view's status (the view panel and the magnification button) against
// the view after each change of the view that comes without a gesture of the
// mouse: the search steps, the keys, the wheel, opening a drawing, a new size
// of the window and the continuous-print list's entry; shown at once, also
// while the redraw gate puts the picture off.

#include "tests/support/QtWait.h"
#include "tests/support/ScopedConfigFolder.h"
#include "tests/ui/window/MainFormTestSupport.h"

#include "elements/KMoji.h"
#include "platform/Numbers.h"
#include "print/ContPrt.h"
#include "ui/print/ContinuousPrintList.h"
#include "ui/view/ViewChange.h"
#include "ui/window/PaintBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// The view's state as the status shows it, UTF-8.
std::string StatusOf(const TInfoREG& info)
{
    return SjisToUtf8(info.GetStatusText());
}

TZhdZoom View(double x, double y, double scale)
{
    TZhdZoom view(scale);
    view.SetXY(x, y);
    return view;
}

// Two texts "AB" that a search finds, away from the centre of the view the
// cases start from, on paper of size `paper`.
std::filesystem::path WriteTexts(const TempDir& folder, const std::string& name, int paper)
{
    TZhdData drawing;
    drawing.GetHeadPtr().SetPaperSize(paper);
    for (const TBPoint& at : { TBPoint(-50, 20), TBPoint(60, 40) }) {
        drawing.GetElemListPtr().Append(boost::make_shared<TKMoji>(
            at, TBPoint(at.GetX() + 10, at.GetY()), TZhdaMoji(5, 5, 0, 1), 1, TAngle(0.0), "", "AB"));
    }
    const std::filesystem::path path = folder.File(name);
    EXPECT_EQ(drawing.SaveToFile(SjisPath(path)), TSaveStatus::Saved);
    return path;
}

class ViewStatusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        texts = WriteTexts(folder, "texts.zhd", 3);
        form.show();
        ASSERT_EQ(form.FileOpen(texts), 1);
        SettleView(form);
        time = std::make_unique<TRedrawTime>(form, 1000);
        // The continuous-print list holds a drawing on other paper.
        dialogs.script->file_lists.push_back({ PathText(WriteTexts(folder, "entry.zhd", 1)) });
        form.btnContPrtAdd->click();
        ASSERT_EQ(form.ContinuousPrintList().Count(), 1);
        form.cbSearch->setChecked(true);
        form.cbSearchWord->setEditText("AB");
    }

    TInfoREG& Info() { return form.Document()->GetInfoRegPtr(); }
    const TInfoREG& EntryInfo() { return form.ContinuousPrintList().Entry(0).GetDataPtr().GetInfoRegPtr(); }
    void Press(Qt::Key key)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &form, key);
    }
    // A view twice the fitting scale away from the origin, a previous view
    // at the fitting scale, drawn with the gate open afterwards.
    void StartFromAView()
    {
        const double fitting = 1 / Info().FitFactor;
        InstallView(Info(), View(-10, -10, fitting));
        InstallView(Info(), View(30, 20, 2 * fitting));
        time->Advance(100);
        form.Redraw("test");
        time->Advance(100);
    }

    ScopedConfigFolder config;
    TScriptedDialogsInstalled dialogs;
    TempDir folder;
    TForm1 form;
    std::unique_ptr<TRedrawTime> time;
    std::filesystem::path texts;
};

TEST_F(ViewStatusTest, TheViewsStatusFollowsEveryChangeOfTheView)
{
    struct TCase {
        const char* name;
        // Changes the view; answers the view state of the drawing shown.
        std::function<const TInfoREG&()> change;
    };
    const auto search = [this](bool pan_view, bool pan_print) {
        return [this, pan_view, pan_print]() -> const TInfoREG& {
            form.cbPanView->setChecked(pan_view);
            form.cbPanPrt->setChecked(pan_print);
            form.btnSearch->click();
            return Info();
        };
    };
    const auto key = [this](Qt::Key pressed) {
        return [this, pressed]() -> const TInfoREG& {
            Press(pressed);
            return Info();
        };
    };
    const TCase cases[] = {
        { "search step, centring the view", search(true, false) },
        { "search step, centring the view on the print frame", search(true, true) },
        { "PageUp", key(Qt::Key_PageUp) },
        { "PageDown", key(Qt::Key_PageDown) },
        { "Right", key(Qt::Key_Right) },
        { "Up", key(Qt::Key_Up) },
        { "Home", key(Qt::Key_Home) },
        { "End", key(Qt::Key_End) },
        { "a wheel notch",
          [this]() -> const TInfoREG& {
              TurnWheel(form.PaintBox1, -120);
              return Info();
          } },
        { "opening a drawing",
          [this]() -> const TInfoREG& {
              EXPECT_EQ(form.FileOpen(texts), 1);
              return Info();
          } },
        { "a new size of the window",
          [this]() -> const TInfoREG& {
              const int width = form.PaintBox1->width();
              // Smaller: the window starts filling the screen, and its
              // drawing view is no larger than the screen.
              form.resize(form.width() - 40, form.height() - 30);
              // Set up again for the paint box's new size.
              EXPECT_TRUE(WaitFor([this, width] {
                  return form.PaintBox1->width() != width && form.View().Initialised()
                      && Info().GetPixelWidth() == form.PaintBox1->width();
              }));
              return Info();
          } },
        { "the continuous-print list's entry",
          [this]() -> const TInfoREG& {
              form.ListView1->setCurrentItem(form.ListView1->topLevelItem(0));
              form.ListView1Click();
              return EntryInfo();
          } },
    };
    for (const TCase& c : cases) {
        for (const bool put_off : { false, true }) {
            const std::string what = std::string(c.name) + (put_off ? ", picture put off" : "");
            StartFromAView();
            const std::string before = form.Panel1->text().toStdString();
            ASSERT_EQ(before, StatusOf(Info())) << what;
            // A redraw just before makes the gate put off the next.
            if (put_off)
                form.Redraw("just before");
            const TInfoREG& shown = c.change();
            EXPECT_NE(StatusOf(shown), before) << what << ": the view moved";
            EXPECT_EQ(form.Panel1->text().toStdString(), StatusOf(shown)) << what;
            EXPECT_EQ(form.sbtnBairitsu->toolTip().toStdString(), StatusOf(shown)) << what;
            const QString magnification
                = QtText(u8"×") + QString::fromStdString(FloatToStrGeneral(shown.GetView().GetScale(), 5, 2));
            EXPECT_EQ(form.sbtnBairitsu->text().toStdString(), magnification.toStdString()) << what;
        }
    }
}

} // namespace
