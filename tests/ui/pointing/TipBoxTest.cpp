// The tip box over the drawing view: its place and size, the pixels it
// saves and puts back, pinning and the ways a pinned tip goes, its lines,
// and the print frame drawn again when the view comes back.

#include "tests/ui/pointing/OverDrawingTestSupport.h"

#include "platform/ImageCanvas.h"
#include "ui/pointing/TipBox.h"

#include <QLabel>
#include <QPalette>

namespace {

class TipBoxTest : public OverDrawingTest {
protected:
    void SetUp() override
    {
        OverDrawingTest::SetUp();
        UseView(1);
    }

    // The rectangle the label's size gives a tip at (x, y).
    QRect TipAt(int x, int y) const
    {
        const QSize size = form.Tips->size();
        return QRect(QPoint(x + 5, y - 5 - size.height()), size);
    }

    // The view shows the picture but for the tip's rectangle.
    void ExpectPictureBesideTip(const QImage& picture, const QRect& tip)
    {
        QImage expected = picture.copy();
        PasteImage(expected, Front().copy(tip), tip.topLeft());
        EXPECT_EQ(DifferingPixels(Front(), expected), 0);
    }

    QRgb Face() const { return form.Tips->palette().color(QPalette::Button).rgb(); }

    // The view drawn afresh with its cross-hair at the pixel.
    void RedrawWithMouseAt(QPoint pixel)
    {
        Document().GetInfoRegPtr().SetMouseScreen(TBPoint(pixel.x(), pixel.y()));
        Redraw();
    }
};

} // namespace

TEST_F(TipBoxTest, StandsUpAndRightOfItsPointSizedByTheLabel)
{
    const QImage before = Front().copy();
    form.ShowTip(sj(u8"　拡　大　"), 100, 80, 0);
    EXPECT_EQ(form.Tips->text(), QtText(u8"　拡　大　"));
    const QRect tip = TipAt(100, 80);
    EXPECT_EQ(tip.left(), 105);
    EXPECT_EQ(tip.bottom() + 1, 75);
    EXPECT_EQ(tip.size(), form.Tips->sizeHint());
    // Filled with the button face; the text's strokes in it; nothing else
    // touched.
    EXPECT_EQ(Front().pixel(tip.topLeft()), Face());
    EXPECT_EQ(Front().pixel(tip.bottomRight()), Face());
    int strokes = 0;
    for (int y = tip.top(); y <= tip.bottom(); ++y) {
        for (int x = tip.left(); x <= tip.right(); ++x)
            strokes += Front().pixel(x, y) != Face();
    }
    EXPECT_GT(strokes, 20);
    ExpectPictureBesideTip(before, tip);
    EXPECT_FALSE(form.TipBox().Pinned());
    EXPECT_EQ(form.TipBox().TipRect(), (TRectI { -1, -1, -1, -1 }));
}

TEST_F(TipBoxTest, ATipAtTheSamePointReplacesTheOneBefore)
{
    const QImage before = Front().copy();
    form.ShowTip(sj(u8"　範囲記憶　"), 100, 80, 0);
    const QRect wide = TipAt(100, 80);
    form.ShowTip(sj(u8"移"), 100, 80, 0);
    const QRect narrow = TipAt(100, 80);
    ASSERT_LT(narrow.width(), wide.width());
    ExpectPictureBesideTip(before, narrow);
}

TEST_F(TipBoxTest, ATipElsewhereLeavesTheOneBefore)
{
    form.ShowTip("ABC", 100, 80, 0);
    const QRect first = TipAt(100, 80);
    const QImage first_tip = Front().copy(first);
    form.ShowTip("ABC", 100, 160, 0);
    EXPECT_EQ(Front().copy(first), first_tip);

    // A narrower tip elsewhere puts nothing beside itself: what lay under
    // the one before (here the cross-hair's line) belongs to its own place.
    RedrawWithMouseAt(QPoint(20, 70));
    form.ShowTip(sj(u8"　範囲記憶　"), 100, 80, 0);
    const QImage before = Front().copy();
    form.ShowTip("A", 100, 160, 0);
    ExpectPictureBesideTip(before, TipAt(100, 160));
}

TEST_F(TipBoxTest, APinnedTipGoesWithAMoveOntoItsEdgesAndShowsTheViewAgain)
{
    int cross_hairs = 0;
    // A tip box of the window's view that counts the cross-hair's redraws.
    TTipBox box(form, form, form.View(), [&cross_hairs] { ++cross_hairs; });
    box.ShowTip("A\nrecord", 100, 80, true);
    const QRect tip = TipAt(100, 80);
    ASSERT_TRUE(box.Pinned());
    const TRectI pinned { tip.left(), tip.top(), tip.left() + tip.width(), tip.top() + tip.height() };
    EXPECT_EQ(box.TipRect(), pinned);

    EXPECT_FALSE(box.RemoveIfEntered(pinned.right + 1, pinned.bottom));
    EXPECT_FALSE(box.RemoveIfEntered(pinned.left, pinned.top - 1));
    EXPECT_TRUE(box.RemoveIfEntered(pinned.right, pinned.bottom));
    EXPECT_FALSE(box.Pinned());
    EXPECT_EQ(box.TipRect(), (TRectI { -1, -1, -1, -1 }));
    EXPECT_TRUE(form.Tips->text().isEmpty());
    EXPECT_EQ(Front(), form.View().BackBuffer());
    // The move handler draws the cross-hair itself.
    EXPECT_EQ(cross_hairs, 0);
    EXPECT_FALSE(box.RemoveIfEntered(pinned.right, pinned.bottom));
}

TEST_F(TipBoxTest, APinnedTipGoesWithAPressOrTheNextTipAndTheCrossHairComesBack)
{
    int cross_hairs = 0;
    // A tip box of the window's view that counts the cross-hair's redraws.
    TTipBox box(form, form, form.View(), [&cross_hairs] { ++cross_hairs; });
    box.ShowTip("first", 100, 80, true);
    box.RemovePinned();
    EXPECT_EQ(cross_hairs, 1);
    EXPECT_EQ(Front(), form.View().BackBuffer());
    box.RemovePinned();
    EXPECT_EQ(cross_hairs, 1);

    box.ShowTip("first", 100, 80, true);
    box.ShowTip("second", 200, 150, false);
    EXPECT_EQ(cross_hairs, 2);
    EXPECT_FALSE(box.Pinned());
    ExpectPictureBesideTip(form.View().BackBuffer(), TipAt(200, 150));
}

TEST_F(TipBoxTest, ALineBreakSplitsTheHeightIntoEqualLines)
{
    form.ShowTip("Wg", 100, 80, 0);
    const QRect one = TipAt(100, 80);
    const QImage one_line = Front().copy(one);
    form.ShowTip("", 0, 0, 0);
    form.ShowTip("Wg\nWg", 100, 80, 0);
    const QRect two = TipAt(100, 80);
    ASSERT_EQ(two.width(), one.width());
    ASSERT_EQ(two.height() % 2, 0);
    const int half = two.height() / 2;
    const QImage upper = Front().copy(two.left(), two.top(), two.width(), half);
    const QImage lower = Front().copy(two.left(), two.top() + half, two.width(), half);
    EXPECT_EQ(upper, lower);
    // Each line is drawn as a tip of that line alone draws it.
    const int rows = std::min(half, one.height());
    EXPECT_EQ(upper.copy(0, 0, one.width(), rows), one_line.copy(0, 0, one.width(), rows));
}

TEST_F(TipBoxTest, TheViewComesBackWithThePrintFrameInAFrameMode)
{
    TInfoREG& info = Document().GetInfoRegPtr();
    info.PrintPreview = 1;
    info.PaperWidth = 40;
    info.PaperHeight = 20;
    TZhdZoomF area = Document().GetHeadPtr().GetPrinterArea();
    area.SetXY(10, 5);
    area.SetScale(1);
    // Reference point 0: the lower left corner.
    area.SetCode(0);
    Document().GetHeadPtr().SetPrinterArea(area);

    const auto frame_over_back_buffer = [&](const TBPoint& centre) {
        QImage expected = form.View().BackBuffer().copy();
        TImageCanvas canvas(expected);
        info.DrawPrintFrame(canvas, centre, Document());
        return expected;
    };
    form.ShowTip("tip", 100, 80, 0);
    form.ShowTip("", 0, 0, 0);
    EXPECT_EQ(Front(), frame_over_back_buffer(TBPoint(10.0, 5.0)));

    // While the frame is being moved, it hangs by its reference point at
    // the press.
    info.FrameFollow = 1;
    form.State().PressPoint = PixelOf(-30, 0);
    form.ShowTip("", 0, 0, 0);
    EXPECT_EQ(Front(), frame_over_back_buffer(TBPoint(-10.0, 10.0)));

    // No frame while a job draws.
    info.OutputJob = 1;
    form.ShowTip("", 0, 0, 0);
    info.OutputJob = 0;
    EXPECT_EQ(Front(), form.View().BackBuffer());
}

// The search's count tip stands at (10, 20) until the next picture; a clock
// menu taken away in between takes it with the picture. The next tip, at
// another point or at the count tip's, then stands on the picture as if the
// count tip and the menu had never been: the pixels under the count tip (the
// cross-hair's line through it, where the mouse was then) are of an earlier
// picture.
TEST_F(TipBoxTest, AfterACountTipAndAClockMenuTheNextTipStandsOnTheViewAlone)
{
    const QPoint count_at(10, 20);
    const QPoint mouse_then(12, 8);
    const QPoint mouse_now(300, 200);
    const struct {
        const char8_t* text;
        QPoint at;
        int keep;
    } next_tips[] = {
        // The attribute display's record beside the resting mouse.
        { u8"Line\nL=12", QPoint(120, 90), 1 },
        // A gesture's tip at its press point.
        { u8"　移　動　", QPoint(150, 120), 0 },
        // The next count tip.
        { u8"　2/3　", count_at, 0 },
    };
    for (const auto& next : next_tips) {
        const std::string what = SjisToUtf8(sj(next.text));
        RedrawWithMouseAt(mouse_now);
        form.ShowTip(sj(next.text), next.at.x(), next.at.y(), next.keep);
        const QImage expected = Front().copy();

        RedrawWithMouseAt(mouse_then);
        form.ShowTip(sj(u8"　検索語 12 件中 3 件目　"), count_at.x(), count_at.y(), 0);
        ASSERT_GT(form.Tips->width(), 80) << "wider than the next tips";
        form.DrawClockMenu(1, 3, 1, 0, 200, 150);
        Document().GetInfoRegPtr().SetMouseScreen(TBPoint(mouse_now.x(), mouse_now.y()));
        form.DrawClockMenu(0, 0, 0, 0, 0, 0);
        EXPECT_TRUE(form.Tips->text().isEmpty()) << what << ": the tip went with the menu";
        form.ShowTip(sj(next.text), next.at.x(), next.at.y(), next.keep);
        EXPECT_EQ(DifferingPixels(Front(), expected), 0) << what;
        form.ShowTip("", 0, 0, 0);
    }
}
