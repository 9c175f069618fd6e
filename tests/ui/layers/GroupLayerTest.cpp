// The group and layer overview: its labels and protection marks, its
// clicks, and that its thumbnails leave the displayed drawing alone.

#include "tests/support/QtWait.h"
#include "tests/support/WidgetShot.h"
#include "tests/ui/pointing/OverDrawingTestSupport.h"

#include "ui/layers/GroupLayer.h"
#include "ui/layers/GroupLayerBars.h"

#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace {

// Builds a horizontal line from x = -50 to x = 50 at height y, placed in group g and layer l.
// SetUp puts one in layer 0 of each of groups 0 to 3 at y = g * 10, so group 2's line lies at y =
// 20.
TZhdElemPtr LineIn(int g, int l, double y)
{
    auto line = boost::make_shared<TKLine>();
    line->SetLine(TBPoint(-50.0, y), TBPoint(50.0, y));
    line->SetPenColor(2);
    line->SetPenStyle(1);
    line->SetGLayer(static_cast<std::uint16_t>(g));
    line->SetLayer(static_cast<std::uint16_t>(l));
    return line;
}

// Masks off alpha with 0xffffff, so only a pixel of exactly full red with no green or blue counts.
// The scan stops at the first hit, and an empty image yields false.
bool HasRed(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) == 0xff0000)
                return true;
        }
    }
    return false;
}

// SetUp gives groups 0 to 3 one state each and protection 0, 0, 1 and 2, then paints both bars.
// Each test opens the form's own dialog rather than building one.
class GroupLayerTest : public OverDrawingTest {
protected:
    void SetUp() override
    {
        OverDrawingTest::SetUp();
        UseView(1);
        TZhdHead& head = Document().GetHeadPtr();
        // Group 0 is the write group here and is also marked LayerWriteTarget; the click tests
        // rely on the two agreeing.
        head.SetWriteGroup(0);
        SetGroup(0, LayerWriteTarget, 0, "main");
        SetGroup(1, LayerEditable, 0, "walls");
        SetGroup(2, LayerDisplayOnly, 1, "doors");
        SetGroup(3, LayerHidden, 2, "notes");
        for (int g = 0; g < 4; ++g)
            Document().GetElemListPtr().Append(LineIn(g, 0, g * 10.0));
        // Done after the groups are set, so the bars start from the header the tests expect.
        PaintBars();
    }
    void TearDown() override { Dialog().hide(); }

    void SetGroup(int g, int state, int protect, const char* name)
    {
        // GetGroup's result is held by value, so the edits reach the document only through the
        // SetGroup call below.
        TZhdGrp group = Document().GetHeadPtr().GetGroup(g);
        group.SetState(state);
        group.SetProtect(protect);
        group.SetName(name);
        Document().GetHeadPtr().SetGroup(g, group);
    }
    void PaintBars()
    {
        for (const int kind : { GroupKind, LayerKind }) {
            // Index -1 is painted along with 0 to 15, for both the group bar and the layer bar.
            for (int i = -1; i < 16; ++i)
                form.PaintGroupLayerButtons(Document(), kind, i);
        }
    }
    TfmGroupLayer& Dialog() { return form.GroupLayerDialog(); }
    // Opened without a modal loop, its thumbnails painted.
    void Open(int p)
    {
        // Every test here passes -1, which gives the group overview titled "グループ一覧".
        form.PrepareGroupLayerDialog(p, Document().GetHeadPtr());
        Dialog().show();
        ASSERT_TRUE(WaitForExposed(Dialog()));
        // Flushes the pending paints, so the thumbnails exist and are counted before the test
        // looks at them.
        QCoreApplication::processEvents();
    }
    // Takes the first direct child widget of panel i, with no name filter, as its thumbnail.
    QWidget* Thumbnail(int i) { return Dialog().Panel(i)->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly); }
    void ClickThumbnail(int i, Qt::MouseButton button, Qt::KeyboardModifiers shift = {})
    {
        // Clicks at (20, 30) inside the thumbnail; with no modifiers unless the caller passes
        // some.
        QTest::mouseClick(Thumbnail(i), button, shift, QPoint(20, 30));
    }
    int Beeps() { return dialogs.script->beeps; }
};

TEST_F(GroupLayerTest, TheLabelsShowStateTargetAndProtection)
{
    Open(-1);
    EXPECT_EQ(Dialog().windowTitle(), QtText(u8"グループ一覧"));
    EXPECT_EQ(Dialog().Label1()->text(), QStringLiteral("[0]main"));
    struct TCase {
        int group;
        const char* caption;
        const char* hint;
    };
    // The caption's prefix follows the state: "[n]" for the write target and for editable group 1,
    // " n " for display-only group 2, and blanks for hidden group 3. The tooltip is "Group : n" in
    // every case.
    for (const TCase& c : { TCase { 0, "[0]main", "Group : 0" }, TCase { 1, "[1]walls", "Group : 1" },
                            TCase { 2, " 2 doors", "Group : 2" }, TCase { 3, "   notes", "Group : 3" } }) {
        EXPECT_EQ(Dialog().Label(c.group)->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(Dialog().Label(c.group)->toolTip(), QString::fromLatin1(c.hint));
    }
    // Only the write target's label gets the Dark background with white text; the others use
    // Button with black.
    const QPalette target = Dialog().Label(0)->palette();
    EXPECT_EQ(target.color(QPalette::Window), form.palette().color(QPalette::Dark));
    EXPECT_EQ(target.color(QPalette::WindowText), QColor(Qt::white));
    const QPalette other = Dialog().Label(1)->palette();
    EXPECT_EQ(other.color(QPalette::Window), form.palette().color(QPalette::Button));
    EXPECT_EQ(other.color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(GroupLayerTest, ProtectionMarksComeAfterThePaintsAndGoWithAResize)
{
    Open(-1);
    EXPECT_FALSE(Dialog().MarksShown(2));
    ASSERT_TRUE(Dialog().Timer1()->isActive()) << "the paints started the timer";
    EXPECT_EQ(Dialog().Timer1()->interval(), 200);
    // WaitFor keeps the event loop turning, so the 200 ms timer can fire and draw the marks.
    EXPECT_TRUE(WaitFor([this] { return Dialog().MarksShown(2); }));
    EXPECT_TRUE(Dialog().MarksShown(3));
    EXPECT_FALSE(Dialog().MarksShown(1)) << "no protection, no marks";
    // The marks are the only pure red in a label: groups 2 and 3 have them, and unprotected group
    // 1 has none.
    EXPECT_TRUE(HasRed(Dialog().Label(2)->grab().toImage()));
    EXPECT_TRUE(HasRed(Dialog().Label(3)->grab().toImage()));
    EXPECT_FALSE(HasRed(Dialog().Label(1)->grab().toImage()));

    // Shrinking the window relabels the groups, which clears the marks until another paint
    // restarts the timer.
    Dialog().resize(Dialog().width() - 40, Dialog().height() - 40);
    EXPECT_FALSE(Dialog().MarksShown(2)) << "a resize relabels";
    EXPECT_TRUE(WaitFor([this] { return Dialog().MarksShown(2); })) << "until the next paint and 200 ms";
}

TEST_F(GroupLayerTest, ThumbnailsAreDrawnOncePerOpeningAndLeaveTheDisplayedDocumentAlone)
{
    // Refreshed before the copy, so the layer-state table compared later is current when the
    // dialog opens.
    Document().RefreshLayerStates();
    // The header, view info and layer states are copied by value, so later comparisons can catch
    // any change that drawing the thumbnails makes.
    const TZhdHead head = Document().GetHeadPtr();
    const TInfoREG info = Document().GetInfoRegPtr();
    const TZhdData::LayerStateTable states = Document().GetLayerStatesPtr();
    // The counter runs across openings, so only the difference from this value is checked: 16, one
    // per thumbnail.
    const int drawn = Dialog().ThumbnailsDrawn();
    Open(-1);
    EXPECT_EQ(Dialog().ThumbnailsDrawn() - drawn, 16);
    for (int i = 0; i < 16; ++i)
        Thumbnail(i)->repaint();
    Dialog().Label(5)->setText(QStringLiteral("relabelled"));
    QCoreApplication::processEvents();
    // Forced repaints and a relabel leave the count at 16, so paints reuse the pictures.
    EXPECT_EQ(Dialog().ThumbnailsDrawn() - drawn, 16) << "paints copy the pictures";

    EXPECT_EQ(Document().GetHeadPtr().GetWriteGroup(), head.GetWriteGroup());
    for (int g = 0; g < 16; ++g) {
        EXPECT_EQ(Document().GetHeadPtr().GetGroupState(g), head.GetGroupState(g)) << g;
        for (int l = 0; l < 16; ++l)
            EXPECT_EQ(Document().GetHeadPtr().GetLayerState(g, l), head.GetLayerState(g, l));
    }
    EXPECT_EQ(Document().GetInfoRegPtr().GetView(), info.GetView());
    EXPECT_EQ(Document().GetInfoRegPtr().PixelWidth, info.PixelWidth);
    EXPECT_EQ(Document().GetInfoRegPtr().PixelHeight, info.PixelHeight);
    EXPECT_EQ(Document().GetLayerStatesPtr(), states);

    // Each thumbnail shows its group alone: group 1's line is in thumbnail
    // 1, not in thumbnail 2.
    const QImage one = Thumbnail(1)->grab().toImage();
    const QImage two = Thumbnail(2)->grab().toImage();
    EXPECT_NE(one, two);

    Dialog().resize(Dialog().width() - 40, Dialog().height() - 40);
    QCoreApplication::processEvents();
    // A resize draws all 16 again, giving 32 in total.
    EXPECT_EQ(Dialog().ThumbnailsDrawn() - drawn, 32) << "a new size draws them anew";
}

TEST_F(GroupLayerTest, ClicksChangeTheWorkingHeaderAndBothBarsButNotTheThumbnails)
{
    Open(-1);
    const QImage before = Thumbnail(1)->grab().toImage();
    const int drawn = Dialog().ThumbnailsDrawn();
    // A right click moves the write target: group 1 becomes LayerWriteTarget and old group 0 falls
    // back to LayerEditable.
    ClickThumbnail(1, Qt::RightButton);
    EXPECT_EQ(Dialog().ResultHeader().GetWriteGroup(), 1);
    EXPECT_EQ(Dialog().ResultHeader().GetGroupState(1), LayerWriteTarget);
    EXPECT_EQ(Dialog().ResultHeader().GetGroupState(0), LayerEditable);
    EXPECT_EQ(Document().GetHeadPtr().GetWriteGroup(), 1) << "the displayed document's header follows";
    EXPECT_EQ(form.State().DoubleClickSuppression, 1);
    EXPECT_TRUE(form.GroupButtons[1]->isChecked());
    EXPECT_EQ(form.GroupLayerBars().CurrentGroup(), 1) << "the layer bar shows group 1's layers";
    EXPECT_EQ(Dialog().Label(1)->text(), QStringLiteral("[1]walls"));
    EXPECT_EQ(Dialog().Label(1)->palette().color(QPalette::Window), form.palette().color(QPalette::Dark));
    QCoreApplication::processEvents();
    EXPECT_EQ(Dialog().ThumbnailsDrawn(), drawn);
    // The thumbnail still matches its image from before the click, even though group 1 is now the
    // write group.
    EXPECT_EQ(Thumbnail(1)->grab().toImage(), before) << "the thumbnails keep the headers of the opening";

    // Group 2 has protection 1 and keeps the write group at 1. Group 3 has protection 2 and keeps
    // its state. Ctrl+Shift with a left click sets protection 2.
    ClickThumbnail(2, Qt::RightButton);
    EXPECT_EQ(Dialog().ResultHeader().GetWriteGroup(), 1) << "group 2 is protected";
    ClickThumbnail(3, Qt::LeftButton);
    EXPECT_EQ(Dialog().ResultHeader().GetGroupState(3), LayerHidden) << "group 3 is fixed";
    ClickThumbnail(4, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Dialog().ResultHeader().GetGroupProtect(4), 2);
    ClickThumbnail(5, Qt::LeftButton);
    // This expected value holds only if group 5, which SetUp leaves alone, starts out
    // LayerEditable.
    EXPECT_EQ(Dialog().ResultHeader().GetGroupState(5), (LayerEditable + 1) % 3);
    // These refused clicks are silent; only clicks on the write target beep.
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(GroupLayerTest, ClicksOnTheWriteTargetBeepAndChangeNothing)
{
    Open(-1);
    for (const Qt::MouseButton button : { Qt::LeftButton, Qt::RightButton })
        ClickThumbnail(0, button);
    // One beep per click, one for each button.
    EXPECT_EQ(Beeps(), 2);
    EXPECT_EQ(Dialog().ResultHeader().GetWriteGroup(), 0);
    EXPECT_EQ(Dialog().ResultHeader().GetGroupState(0), LayerWriteTarget);
}

TEST_F(GroupLayerTest, TheLayerBarsWriteTargetOpensTheLayerOverviewOfItsGroup)
{
    TZhdGrp group = Document().GetHeadPtr().GetGroup(10);
    // The write layer is set first. SetGroup then reads the group back, so layer 3 survives its
    // edit.
    group.SetWriteLayer(3);
    Document().GetHeadPtr().SetGroup(10, group);
    SetGroup(10, LayerEditable, 0, "ten");
    QTest::mouseClick(form.GroupButtons[10], Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_EQ(form.GroupLayerBars().CurrentGroup(), 10);
    QString caption;
    int mode = 0;
    bool exposed = false;
    // The timer fires inside the event loop of the layer-button click below. So the lambda runs
    // while the layer window is up and records its title and mode. It picks layer 6 and closes the
    // window with Escape, which lets that click return.
    QTimer::singleShot(0, &form, [&] {
        caption = Dialog().windowTitle();
        mode = Dialog().Mode();
        // A right click in the window makes layer 6 the write layer.
        exposed = WaitForExposed(Dialog());
        ClickThumbnail(6, Qt::RightButton);
        QTest::keyClick(&Dialog(), Qt::Key_Escape);
    });
    // Layer 3 is group 10's write layer, set above, and a right click on it opens the layer
    // overview.
    QTest::mouseClick(form.LayerButtons[3], Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(exposed);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(caption, QtText(u8"レイヤ一覧　　（[A] グループ）"));
    // After Escape, the window's header is copied back into the document, so the write layer is
    // now 6.
    EXPECT_EQ(Document().GetHeadPtr().GetGroup(10).GetWriteLayer(), 6) << "the window's header is taken back";
    EXPECT_TRUE(form.LayerButtons[6]->isChecked());
}

TEST_F(GroupLayerTest, Screenshot)
{
    // Prepared but never shown; CheckScreenshot is given the title and the first label's text.
    form.PrepareGroupLayerDialog(-1, Document().GetHeadPtr());
    CheckScreenshot(Dialog(), "GroupLayerOverview", { QtText(u8"グループ一覧"), QStringLiteral("[0]main") });
}

} // namespace
