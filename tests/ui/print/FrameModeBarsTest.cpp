// The print bar as the frame modes come and go: the sub-command bar's row
// keeps its height, so the view keeps its zoom and centre from the first
// entry on, and a bar shows nothing where no control is once the mode is
// left.

#include "controls/Dock97.h"
#include "controls/Toolbar97.h"
#include "controls/ToolbarButton97.h"
#include "tests/support/ScopedConfigFolder.h"
#include "tests/ui/window/MainFormTestSupport.h"
#include "ui/window/PaintBox.h"

#include <QAction>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using TStep = std::function<void(TForm1&)>;

// A way into a frame mode and a way out of it.
struct TModeWay {
    const char* way;
    TStep enter;
    TStep leave;
};

const TModeWay mode_ways[] = {
    { "print button, then 中立", [](TForm1& form) { form.tbtn97Print->Click(); },
      [](TForm1& form) { form.tbtn97None->Click(); } },
    { "output button, then 中立", [](TForm1& form) { form.tbtn97Output->Click(); },
      [](TForm1& form) { form.tbtn97None->Click(); } },
    { "print menu item, twice", [](TForm1& form) { form.Print1->trigger(); },
      [](TForm1& form) { form.Print1->trigger(); } },
    // The raster bar takes the print bar's place on the same bar.
    { "print button, then the raster mode", [](TForm1& form) { form.tbtn97Print->Click(); },
      [](TForm1& form) { form.tbtn97Raster->Click(); } },
    { "output button, then the raster mode", [](TForm1& form) { form.tbtn97Output->Click(); },
      [](TForm1& form) { form.tbtn97Raster->Click(); } },
};

// A window with fresh settings on the cross drawing, settled, printing
// into a PDF file.
struct TFreshWindow {
    explicit TFreshWindow(const std::function<void(TForm1&)>& before_show = {})
        : form({ WriteCrossDrawing(folder, "cross.zhd").string() })
    {
        if (before_show)
            before_show(form);
        form.show();
        SettleView(form);
        UsePdfPrinter(form.Printer(), folder.File("out.pdf"));
    }

    ScopedConfigFolder config;
    TScriptedDialogsInstalled dialogs;
    TempDir folder;
    TForm1 form;
};

void ExpectSameView(const TZhdZoom& view, const TZhdZoom& expected, const std::string& when)
{
    EXPECT_DOUBLE_EQ(view.GetScale(), expected.GetScale()) << when;
    EXPECT_DOUBLE_EQ(view.GetX(), expected.GetX()) << when;
    EXPECT_DOUBLE_EQ(view.GetY(), expected.GetY()) << when;
}

// Where a bar's frame holds room its showing controls do not fill: the
// room after the last of them along the bar, in pixels.
int EmptyRoomIn(TCustomToolbar97& bar)
{
    QWidget* client = bar.Client();
    const bool vertical = bar.DockedTo() != nullptr && bar.DockedTo()->Vertical();
    const TToolbarMargins margins = ToolbarMargins(bar.DockedTo() != nullptr);
    int end = vertical ? margins.top : margins.left;
    for (const QWidget* control : ShowingControls(client)) {
        const QRect place(control->mapTo(client, QPoint()), control->size());
        end = std::max(end, vertical ? place.bottom() + 1 : place.right() + 1);
    }
    return (vertical ? client->height() - margins.bottom : client->width() - margins.right) - end;
}

void ExpectNoEmptyRoom(TForm1& form, const std::string& when)
{
    for (TCustomToolbar97* bar : form.findChildren<TCustomToolbar97*>()) {
        if (bar->Visible() && !bar->FullSize()) {
            EXPECT_LE(EmptyRoomIn(*bar), 0) << bar->objectName().toStdString() << ", " << when;
        }
    }
}

} // namespace

// From a zoomed view, the first entry into a frame mode keeps the zoom and
// the centre as every later one, and so does leaving: the paint box keeps
// its height as the print bar fills the sub-command bar and leaves it.
TEST(FrameModeBarsTest, TheViewKeepsItsZoomFromTheFirstEntryIntoAFrameMode)
{
    for (const TModeWay& way : mode_ways) {
        TFreshWindow window;
        TForm1& form = window.form;
        TurnWheel(form.PaintBox1, -120);
        SettleView(form);
        const TZhdZoom zoomed = form.Document()->GetInfoRegPtr().GetView();
        const int height = form.PaintBox1->height();
        for (const int round : { 1, 2 }) {
            const std::string when = std::string(way.way) + ", round " + std::to_string(round);
            way.enter(form);
            SettleView(form);
            ASSERT_EQ(form.State().CommandMode, FrameMode) << when;
            EXPECT_EQ(form.PaintBox1->height(), height) << when;
            ExpectSameView(form.Document()->GetInfoRegPtr().GetView(), zoomed, when + ", entered");
            way.leave(form);
            SettleView(form);
            ASSERT_NE(form.State().CommandMode, FrameMode) << when;
            EXPECT_EQ(form.PaintBox1->height(), height) << when;
            ExpectSameView(form.Document()->GetInfoRegPtr().GetView(), zoomed, when + ", left");
        }
    }
}

// Once a frame mode is left, no bar holds room where no control shows, the
// sub-command bar docked or floating; the bar shows as it did at the start.
TEST(FrameModeBarsTest, LeavingAFrameModeLeavesNoEmptyRoomInTheBars)
{
    const struct {
        const char* place;
        std::function<void(TForm1&)> put;
    } places[] = {
        { "docked", {} },
        { "floating", [](TForm1& form) { form.ToolbarSubCommand->Float(); } },
    };
    for (const auto& place : places) {
        for (const TModeWay& way : mode_ways) {
            TFreshWindow window(place.put);
            TForm1& form = window.form;
            const QSize at_start = form.ToolbarSubCommand->size();
            for (const int round : { 1, 2 }) {
                const std::string when = std::string(place.place) + ", " + way.way + ", round " + std::to_string(round);
                way.enter(form);
                SettleView(form);
                ASSERT_TRUE(form.tbMainPrint->isVisibleTo(form.ToolbarSubCommand)) << when;
                ExpectNoEmptyRoom(form, when + ", entered");
                way.leave(form);
                SettleView(form);
                ASSERT_FALSE(form.tbMainPrint->isVisibleTo(form.ToolbarSubCommand)) << when;
                ExpectNoEmptyRoom(form, when + ", left");
                // Back to the bar's handle alone, as at the start.
                if (form.State().CommandMode != ImageMode) {
                    EXPECT_EQ(form.ToolbarSubCommand->size(), at_start) << when;
                }
            }
            form.tbtn97None->Click();
            SettleView(form);
            EXPECT_EQ(form.ToolbarSubCommand->size(), at_start) << place.place << ", " << way.way;
        }
    }
}
