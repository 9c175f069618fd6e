// The ends of two-button gestures on a document without a window: the view
// each direction installs, the remembered range and the mark jumps, and
// where the cursor goes.

#include "ui/pointing/GestureEnd.h"

#include "document/ZhdData.h"
#include "ui/view/ViewChange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// Sets the scale through the constructor and then the centre, so each expected view is one call
// with its centre and scale, in drawing units.
TZhdZoom View(double x, double y, double scale)
{
    TZhdZoom view(scale);
    view.SetXY(x, y);
    return view;
}

// The scale is compared relative to its size (1e-12 of the expected scale), so views at 0.125 and
// at 8 are held equally tight. The centre is compared absolutely to within 1e-9.
void ExpectSameView(const TZhdZoom& actual, const TZhdZoom& expected, const std::string& what)
{
    EXPECT_NEAR(actual.GetScale(), expected.GetScale(), 1e-12 * expected.GetScale()) << what;
    EXPECT_NEAR(actual.GetX(), expected.GetX(), 1e-9) << what;
    EXPECT_NEAR(actual.GetY(), expected.GetY(), 1e-9) << what;
}

class GestureEndTest : public ::testing::Test {
protected:
    // Puts the document in its starting state: an 800 by 600 pixel view showing start, with the
    // fitted view at 0.25 as the previous one. Tests that loop over cases call it again, because
    // each gesture changes the view, the previous view and the remembered range.
    void SetUp() override
    {
        info().SetPixelWidth(800);
        info().SetPixelHeight(600);
        // The paper fits at a scale of 0.25.
        info().FitFactor = 4;
        info().SetView(start);
        info().SetPrevView(View(0, 0, 0.25));
    }

    TInfoREG& info() { return document.GetInfoRegPtr(); }
    TZhdHead& head() { return document.GetHeadPtr(); }
    // A drag from the press point by (dx, dy) pixels, released there.
    TGestureEnd Drag(int dx, int dy)
    {
        // The release point is also the cursor, so a direction and its cursor come from the same
        // point. Only the centring test passes a cursor apart from the release.
        return EndGesture(document, press, press + QPoint(dx, dy), press + QPoint(dx, dy));
    }

    // Mark jumps and the remembered range store scales relative to this fitted scale. A stored
    // scale of 2 becomes 2 * 0.25 = 0.5 on screen.
    static constexpr double fitting = 0.25;
    // At 0.5 and off the origin, start differs from both the fitted view and the previous view, so
    // a test can tell which of them a gesture installed.
    const TZhdZoom start = View(10, -20, 0.5);
    const QPoint press { 300, 200 };
    TZhdData document;
};

// Eight drags of the same length, one a direction.
struct DirectionCase {
    const char* name;
    int dx;
    int dy;
    int direction;
    bool cursor_moves;
};
// Every drag here reaches past the 10-pixel threshold. Up and down only remember or forget the
// range, and they are the only cases that leave the cursor where it is.
constexpr DirectionCase direction_cases[] = {
    { "up", 0, -50, 0, false },        { "up-right", 40, -40, 1, true },  { "right", 50, 0, 2, true },
    { "down-right", 40, 40, 3, true }, { "down", 0, 50, 4, false },       { "down-left", -40, 40, 5, true },
    { "left", -50, 0, 6, true },       { "up-left", -40, -40, 7, true },
};

} // namespace

TEST_F(GestureEndTest, ADragShorterThanTheThresholdCentresOnTheCursor)
{
    // This cursor lies away from the release point (309, 200), which shows that a short drag
    // centres on the cursor and not on the release.
    const QPoint cursor(320, 190);
    const TBPoint centre = info().ScreenToWorld(TBPoint(cursor.x(), cursor.y()));
    const TGestureEnd end = EndGesture(document, press, press + QPoint(9, 0), cursor);
    EXPECT_EQ(end.direction, -1);
    EXPECT_FALSE(end.cursor.has_value());
    ExpectSameView(info().GetView(), View(centre.GetX(), centre.GetY(), start.GetScale()), "centred");
    ExpectSameView(info().GetPrevView(), start, "the old view is the previous one");
    EXPECT_NEAR(info().GetMouseScreen().GetX(), cursor.x(), 1e-9);
}

TEST_F(GestureEndTest, EachDirectionIsRecognisedAndMovesTheCursorOrNot)
{
    for (const DirectionCase& c : direction_cases) {
        // The fixture is reset for each direction, so no case sees the view, previous view or
        // range left by the case before it.
        SetUp();
        const TGestureEnd end = Drag(c.dx, c.dy);
        EXPECT_EQ(end.direction, c.direction) << c.name;
        EXPECT_EQ(end.cursor.has_value(), c.cursor_moves) << c.name;
        // The zoom box sends the cursor to the paint box's centre rather than to the release
        // point, so its position is checked in its own test.
        if (c.cursor_moves && c.direction != 3) {
            EXPECT_EQ(end.cursor, press + QPoint(c.dx, c.dy)) << c.name;
        }
    }
}

TEST_F(GestureEndTest, TheRememberedRangeComesBackAfterZooming)
{
    Drag(0, -50);
    ExpectSameView(info().GetView(), start, "remembering leaves the view");
    // The stored scale is the view's scale over the fitted scale: 0.5 / 0.25 = 2. The centre is
    // stored unchanged.
    ExpectSameView(head().GetRangeMemoryView(), View(10, -20, 0.5 * 4), "kept relative to the fitted view");
    Drag(40, 40);
    ASSERT_GT(info().GetView().GetScale(), start.GetScale());
    Drag(40, -40);
    ExpectSameView(info().GetView(), start, "recalled");
}

TEST_F(GestureEndTest, AForgottenRangeRecallsTheWholePaper)
{
    Drag(0, -50);
    Drag(0, 50);
    // A relative scale of 1 at the origin is the whole paper. The up-right gesture tip also treats
    // this as no remembered range.
    ExpectSameView(head().GetRangeMemoryView(), View(0, 0, 1), "forgotten");
    Drag(40, -40);
    ExpectSameView(info().GetView(), FittedView(info()), "the whole paper");
}

TEST_F(GestureEndTest, ThePreviousViewTwiceReturns)
{
    Drag(-40, 40);
    ExpectSameView(info().GetView(), View(0, 0, 0.25), "the previous view");
    Drag(-40, 40);
    ExpectSameView(info().GetView(), start, "and back");
}

TEST_F(GestureEndTest, MarkJumpsGoToTheirEntriesAndAnEmptyListLeavesTheView)
{
    // With no entries, a jump leaves the view exactly as it was.
    head().SetMarkJumps(TVect<TZhdZoomF>());
    Drag(50, 0);
    ExpectSameView(info().GetView(), start, "no mark jumps");
    TVect<TZhdZoomF> jumps;
    // Entry 0 is a default entry and is never jumped to: right takes entry 1 and left takes entry
    // 2. Entry i lies at (100i, -50i) with relative scale 2i, so jump 1 shows scale 2 * 0.25 =
    // 0.5.
    jumps.Append(TZhdZoomF());
    for (int i = 1; i <= 2; ++i) {
        TZhdZoomF jump;
        jump.SetXY(100 * i, -50 * i);
        jump.SetScale(2 * i);
        jumps.Append(jump);
    }
    head().SetMarkJumps(jumps);
    Drag(50, 0);
    ExpectSameView(info().GetView(), View(100, -50, 2 * fitting), "jump 1");
    Drag(-50, 0);
    ExpectSameView(info().GetView(), View(200, -100, 4 * fitting), "jump 2");
    ExpectSameView(info().GetPrevView(), View(100, -50, 2 * fitting), "jump 1 became the previous view");
}

TEST_F(GestureEndTest, ZoomingOutHalvesTheAreaOnceMoreForEveryTenPixelsStartedBeyondAHundred)
{
    struct Case {
        int dx;
        int dy;
        int length;
        double factor;
    };
    // Halving the area shown divides the scale by the square root of 2.
    const double half_area = 0.7071067811865476;
    // Rounded lengths of 20, 100 and 110 give one step, 111 gives two (0.5), and 121 gives three
    // (0.7071 * 0.5).
    const Case cases[] = {
        { -14, -14, 20, half_area },   { -70, -71, 100, half_area }, { -78, -78, 110, half_area },
        { -78, -79, 111, 0.5 }, { -85, -86, 121, half_area * 0.5 },
    };
    for (const Case& c : cases) {
        SetUp();
        const TBPoint under_press = info().ScreenToWorld(TBPoint(press.x(), press.y()));
        const TGestureEnd end = Drag(c.dx, c.dy);
        ASSERT_EQ(end.direction, 7);
        // Checks that each offset's rounded length is the one the case claims, so a wrong offset
        // fails here and not in the scale check.
        ASSERT_EQ(static_cast<int>(std::hypot(c.dx, c.dy) + 0.5), c.length) << "the fixture's drag";
        EXPECT_NEAR(info().GetView().GetScale(), start.GetScale() * c.factor, 1e-12) << c.length;
        // The zoom is centred on the press point: the drawing point under it before the drag is
        // still under it afterwards.
        const TBPoint now = info().ScreenToWorld(TBPoint(press.x(), press.y()));
        EXPECT_NEAR(now.GetX(), under_press.GetX(), 1e-9) << "the press point's drawing point stays under it";
        EXPECT_NEAR(now.GetY(), under_press.GetY(), 1e-9);
    }
}

TEST_F(GestureEndTest, AZoomBoxFitsItsWiderSideAndTheCursorGoesToItsCentre)
{
    // 400 by 150 pixels of an 800 by 600 view: twice as wide as high
    // relative to the view, so its width limits the zoom to 2.
    const QPoint corner = press + QPoint(400, 150);
    const TBPoint box_centre = info().ScreenToWorld(TBPoint(press.x() + 200, press.y() + 75));
    const TGestureEnd end = EndGesture(document, press, corner, corner);
    ASSERT_EQ(end.direction, 3);
    ExpectSameView(info().GetView(), View(box_centre.GetX(), box_centre.GetY(), start.GetScale() * 2), "zoomed");
    ASSERT_TRUE(end.cursor.has_value());
    // The paint box's centre is half of 800 by 600.
    EXPECT_EQ(*end.cursor, QPoint(400, 300)) << "the paint box's centre";
}

TEST_F(GestureEndTest, ZoomingStaysWithinItsBounds)
{
    // Each 12 by 9 drag is 15 pixels down-right, which is a zoom box, so forty of them drive the
    // scale up against its limit. The limit is checked with a relative tolerance.
    for (int i = 0; i < 40; ++i)
        Drag(12, 9);
    EXPECT_LE(info().GetView().GetScale(), fitting * MaximumZoomOfFit * (1 + 1e-12));
    for (int i = 0; i < 80; ++i)
        Drag(-200, -200);
    EXPECT_GE(info().GetView().GetScale(), fitting * MinimumZoomOfFit * (1 - 1e-12));
    EXPECT_TRUE(std::isfinite(info().GetView().GetX()));
}
