// The group and layer bars: the pictures of their buttons, the shapes of
// their tool windows, and what clicks on them do to the displayed drawing.

#include "tests/ui/pointing/OverDrawingTestSupport.h"

#include "controls/ResizableToolWindow97.h"
#include "controls/ToolbarButton97.h"
#include "elements/KMoji.h"
#include "tests/support/QtWait.h"
#include "ui/layers/GroupLayerBars.h"
#include "ui/pointing/MouseGestures.h"
#include "ui/view/ViewChange.h"
#include "ui/window/StatusButtons.h"

#include <QApplication>
#include <QLabel>
#include <QToolButton>

#include <tuple>

namespace {


// A line of `length` mm along y = `y` in group g, layer l.
TZhdElemPtr LineIn(int g, int l, double y, double length = 80)
{
    // A line centred on x = 0 with pen colour 2 and style 1; group and layer are cast to the
    // 16-bit type the setters take.
    auto line = boost::make_shared<TKLine>();
    line->SetLine(TBPoint(-length / 2, y), TBPoint(length / 2, y));
    line->SetPenColor(2);
    line->SetPenStyle(1);
    line->SetGLayer(static_cast<std::uint16_t>(g));
    line->SetLayer(static_cast<std::uint16_t>(l));
    return line;
}

TZhdElemPtr TextIn(int g, int l)
{
    // A one-character text, used where a cell must show that a group holds texts rather than
    // graphics.
    auto text = boost::make_shared<TKMoji>();
    text->SetTextString("A");
    text->SetGLayer(static_cast<std::uint16_t>(g));
    text->SetLayer(static_cast<std::uint16_t>(l));
    return text;
}

// Built on OverDrawingTest's drawing window; the helpers edit the document's header directly and
// reach the bars' buttons by kind and index.
class GroupLayerBarsTest : public OverDrawingTest {
protected:
    void SetUp() override
    {
        OverDrawingTest::SetUp();
        UseView(1);
    }

    TZhdHead& Head() { return Document().GetHeadPtr(); }
    TGroupLayerBars& Bars() { return form.GroupLayerBars(); }
    QToolButton* Button(int kind, int index)
    {
        // The index is the button's position in its bar; which group a button acts on depends on
        // the window's shape, as the two-column test shows.
        return (kind == GroupKind ? form.GroupButtons : form.LayerButtons)[static_cast<std::size_t>(index)];
    }
    void SetGroup(int g, int state, int protect = 0)
    {
        // Works on a copy of the group record and writes it back; protect defaults to 0.
        TZhdGrp group = Head().GetGroup(g);
        group.SetState(state);
        group.SetProtect(protect);
        Head().SetGroup(g, group);
    }
    void SetLayer(int g, int l, int state, int protect = 0)
    {
        TZhdLay layer = Head().GetLayer(g, l);
        layer.SetState(state);
        layer.SetProtect(protect);
        Head().SetLayer(g, l, layer);
    }
    // Repaints both kinds for indices -1 through 15, so the button pictures follow header edits
    // made directly by the tests.
    void PaintBars()
    {
        for (const int kind : { GroupKind, LayerKind }) {
            for (int i = -1; i < 16; ++i)
                form.PaintGroupLayerButtons(Document(), kind, i);
        }
    }
    void Click(QToolButton* button, Qt::MouseButton mouse = Qt::LeftButton, Qt::KeyboardModifiers shift = {})
    {
        QTest::mouseClick(button, mouse, shift, QPoint(5, 5));
    }
    // Alpha is masked off so the pixel compares with the 24-bit colour constants below.
    QRgb BarPixel(int kind, int x, int y) { return Bars().BarBitmap(kind).pixel(x, y) & 0xffffff; }
    // The button face colour, alpha masked: a cell pixel left unpainted shows this colour.
    QRgb Face() { return form.palette().color(QPalette::Button).rgb() & 0xffffff; }
    static constexpr QRgb red = 0xff0000;
    static constexpr QRgb black = 0x000000;
    static constexpr QRgb magenta = 0xff00ff;
    // Counts the elements of the whole list whose SelectedMark bit is set.
    int SelectedCount()
    {
        int count = 0;
        for (const TZhdElemPtr& elem : Document().GetElemListPtr().GetItemsPtr())
            count += elem->GetElemFlg().TestBit(TZhdElem::SelectedMark) != 0;
        return count;
    }
};

TEST_F(GroupLayerBarsTest, ACellShowsFrameContentsAndProtectionInFixedColours)
{
    // The drawing is saved and reopened through FileOpen, so the bars are painted from a loaded
    // document, not from the fixture's own.
    const TempDir folder;
    TZhdData drawing;
    TZhdHead& head = drawing.GetHeadPtr();
    head.SetPaperSize(3);
    head.SetWriteGroup(0);
    const auto group = [&](int g, int state, int protect) {
        TZhdGrp record = head.GetGroup(g);
        record.SetState(state);
        record.SetProtect(protect);
        head.SetGroup(g, record);
    };
    // Group 0 is the write target, 1 editable, 2 display only and 3 hidden; 4 to 6 are display
    // only with contents; 7 and 8 are display only with protect 1 and 2.
    group(0, LayerWriteTarget, 0);
    group(1, LayerEditable, 0);
    group(2, LayerDisplayOnly, 0);
    group(3, LayerHidden, 0);
    group(4, LayerDisplayOnly, 0);
    group(5, LayerDisplayOnly, 0);
    group(6, LayerDisplayOnly, 0);
    group(7, LayerDisplayOnly, 1);
    group(8, LayerDisplayOnly, 2);
    // One layer record of group 0 is stored twice: once editable as layer 1, then hidden as layer
    // 2.
    TZhdLay layer = head.GetLayer(0, 1);
    layer.SetState(LayerEditable);
    head.SetLayer(0, 1, layer);
    layer.SetState(LayerHidden);
    head.SetLayer(0, 2, layer);
    // Groups 0 and 4 hold graphics only, 5 texts only, 6 both.
    for (const TZhdElemPtr& elem : { LineIn(0, 0, 0), LineIn(4, 0, 10), TextIn(5, 0), LineIn(6, 0, 20), TextIn(6, 0) })
        drawing.GetElemListPtr().Append(elem);
    const std::filesystem::path path = folder.File("cells.zhd");
    ASSERT_EQ(drawing.SaveToFile(SjisPath(path)), TSaveStatus::Saved);
    ASSERT_EQ(form.FileOpen(path), 1);

    EXPECT_TRUE(Button(GroupKind, 0)->isChecked()) << "the write group's button is down";
    // (cell, x in the cell, y, colour): frames at x 2, content rows at y 2,
    // the protection diagonals at y 6 (x 14 rising, x 4 falling).
    const std::vector<std::tuple<int, int, int, QRgb, const char*>> group_pixels = {
        { 0, 2, 10, red, "the write target's frame" },
        { 0, 3, 2, red, "the write target's graphics bar" },
        { 0, 12, 2, Face(), "no texts in the write group" },
        { 1, 2, 10, black, "an editable group's frame" },
        { 1, 16, 10, black, "its right side" },
        { 2, 2, 10, Face(), "display only: no frame" },
        { 3, 2, 10, Face(), "hidden: no frame" },
        { 4, 3, 2, magenta, "graphics: the left half" },
        { 4, 12, 2, Face(), "graphics only" },
        { 5, 3, 3, Face(), "texts only" },
        { 5, 12, 3, magenta, "texts: the right half" },
        { 6, 3, 2, magenta, "both kinds: the full bar" },
        { 6, 16, 2, magenta, "both kinds: the full bar" },
        { 7, 14, 6, red, "protected: the rising diagonal" },
        { 7, 4, 6, Face(), "protected: only one diagonal" },
        { 8, 14, 6, red, "fixed: an X" },
        { 8, 4, 6, red, "fixed: an X" },
    };
    // Each cell is 19 pixels wide, so x 3 in cell 4 is column 79 of the bar.
    for (const auto& [cell, x, y, colour, what] : group_pixels)
        EXPECT_EQ(BarPixel(GroupKind, 19 * cell + x, y), colour) << what << " (group " << cell << ")";

    // Searches rows 9 to 13 of column 2 in a cell, so the test does not hang on the exact row the
    // circle's edge crosses.
    const auto circle_has = [&](int cell, QRgb colour) {
        for (int y = 9; y <= 13; ++y) {
            if (BarPixel(LayerKind, 19 * cell + 2, y) == colour)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(circle_has(0, red)) << "the write layer's circle";
    EXPECT_TRUE(circle_has(1, black)) << "an editable layer's circle";
    EXPECT_FALSE(circle_has(2, black)) << "a hidden layer has none";
    // Row 2 at x 3 of layer cell 0 is where the graphics bar runs, as in the group cells.
    EXPECT_EQ(BarPixel(LayerKind, 3, 2), red) << "the write layer holds the graphics";
}

// The shapes the tool windows snap to, from the size the user gave.
TEST_F(GroupLayerBarsTest, TheToolWindowsSnapToFiveShapes)
{
    struct TCase {
        QSize given;
        QSize client;
        QRect digits;
        QPoint second_button;
        QPoint special_button;
    };
    // The given sizes map to five client sizes: 24x386 (one column), 38x218 (two columns), 76x113,
    // 178x44 and 354x24 (one row); the second button sits below the first at (0, 21) only in one
    // column and beside it at (19, 0) in the others.
    const TCase cases[] = {
        { { 20, 44 }, { 24, 386 }, { 2, 0, 19, 338 }, { 0, 21 }, { 0, 21 } },
        { { 100, 380 }, { 24, 386 }, { 2, 0, 19, 338 }, { 0, 21 }, { 0, 21 } },
        { { 40, 44 }, { 38, 218 }, { 0, 0, 38, 170 }, { 19, 0 }, { 0, 21 } },
        { { 60, 44 }, { 76, 113 }, { 0, 0, 76, 86 }, { 19, 0 }, { 24, 0 } },
        { { 250, 100 }, { 76, 113 }, { 0, 0, 76, 86 }, { 19, 0 }, { 24, 0 } },
        { { 100, 30 }, { 178, 44 }, { 0, 0, 152, 46 }, { 19, 0 }, { 0, 21 } },
        { { 250, 30 }, { 354, 24 }, { 0, 0, 304, 23 }, { 19, 0 }, { 24, 0 } },
    };
    // Floating: a docked window is as thick as its row.
    form.ToolWindowGroup->Float();
    form.ToolWindowLayer->Float();
    for (const TCase& c : cases) {
        for (const int kind : { GroupKind, LayerKind }) {
            TToolWindow97* window = kind == GroupKind ? form.ToolWindowGroup : form.ToolWindowLayer;
            window->SetClientAreaSize(c.given.width(), c.given.height());
            // Lets the window apply its new size before the client area and the button positions
            // are read.
            QCoreApplication::processEvents();
            EXPECT_EQ(QSize(window->ClientAreaWidth(), window->ClientAreaHeight()), c.client) << c.given.width()
                                                                                               << "x" << c.given.height();
            QWidget* digits = kind == GroupKind ? form.tbGroup1 : form.tbLayer1;
            EXPECT_EQ(digits->geometry(), c.digits);
            EXPECT_EQ(Button(kind, 1)->pos(), c.second_button);
            // The special button sits beside the digits at (24, 0) only in the 76x113 and one-row
            // shapes; in the others it is one row down at (0, 21).
            EXPECT_EQ((kind == GroupKind ? form.tbGSp : form.tbLSp)->pos(), c.special_button);
        }
    }
}

TEST_F(GroupLayerBarsTest, TheTwoColumnShapeShowsGroupsColumnByColumn)
{
    form.ToolWindowGroup->Float();
    form.ToolWindowGroup->SetClientAreaSize(40, 200);
    QCoreApplication::processEvents();
    ASSERT_EQ(form.ToolWindowGroup->ClientAreaWidth(), 38);
    // Buttons run row by row and groups column by column: button 1 (row 0, right) acts on group 8,
    // button 14 (row 7, left) on group 7, button 15 on group 15.
    EXPECT_EQ(form.GetButtonSlot(GroupKind, 1), 8) << "the first row's second button";
    EXPECT_EQ(form.GetButtonSlot(GroupKind, 14), 7);
    EXPECT_EQ(form.GetButtonSlot(GroupKind, 15), 15);
    EXPECT_EQ(form.GetButtonSlot(LayerKind, 1), 1) << "the layer window keeps its own shape";
    SetGroup(8, LayerDisplayOnly);
    Click(Button(GroupKind, 1));
    EXPECT_EQ(Head().GetGroupState(8), LayerEditable) << "the click acts on group 8";
    EXPECT_EQ(Head().GetGroupState(1), LayerEditable) << "group 1 is left alone";
    // The button shows group 8's cell.
    const QImage shown = Button(GroupKind, 1)->grab().toImage();
    // Group 8's cell, one pixel in from its edges at x 19*8+1, compared with the same area of the
    // grabbed button.
    const QImage cell = Bars().BarBitmap(GroupKind).copy(19 * 8 + 1, 1, 17, 19);
    EXPECT_EQ(shown.copy(1, 1, 17, 19).convertToFormat(QImage::Format_RGB32), cell.convertToFormat(QImage::Format_RGB32));
}

// Clicks on a button other than the write target, on the group and the
// layer bar.
TEST_F(GroupLayerBarsTest, ClicksCycleStatesToggleProtectionAndMoveTheWriteTarget)
{
    struct TCase {
        int kind;
        Qt::MouseButton mouse;
        Qt::KeyboardModifiers shift;
        int state;
        int protect;
        int want_state;
        int want_protect;
        bool becomes_target;
    };
    const Qt::KeyboardModifiers none {};
    // Left clicks take state 0 to 1, 1 to 2 and 2 to 0 unless protect is 2; Ctrl toggles protect
    // between 0 and 1, Ctrl+Shift between 0 and 2; a right click makes the item the write target
    // (state 3) only when protect is 0; the middle button changes nothing.
    const TCase cases[] = {
        { GroupKind, Qt::LeftButton, none, 0, 0, 1, 0, false },
        { GroupKind, Qt::LeftButton, none, 2, 1, 0, 1, false },
        { GroupKind, Qt::LeftButton, none, 1, 2, 1, 2, false },
        { GroupKind, Qt::LeftButton, Qt::ControlModifier, 1, 0, 1, 1, false },
        { GroupKind, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, 1, 0, 1, 2, false },
        { GroupKind, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, 1, 2, 1, 0, false },
        { GroupKind, Qt::RightButton, none, 1, 0, 3, 0, true },
        { GroupKind, Qt::RightButton, none, 1, 1, 1, 1, false },
        { GroupKind, Qt::MiddleButton, none, 1, 0, 1, 0, false },
        { LayerKind, Qt::LeftButton, none, 1, 0, 2, 0, false },
        { LayerKind, Qt::LeftButton, none, 2, 2, 2, 2, false },
        { LayerKind, Qt::LeftButton, Qt::ControlModifier, 2, 1, 2, 0, false },
        { LayerKind, Qt::RightButton, none, 0, 0, 3, 0, true },
        { LayerKind, Qt::RightButton, none, 0, 2, 0, 2, false },
    };
    for (const TCase& c : cases) {
        // Each case starts from a fresh header with group 2 as the write group and the write
        // target, and always tests button 5.
        Document().SetHead(TZhdHead());
        Head().SetWriteGroup(2);
        SetGroup(2, LayerWriteTarget);
        const int i = 5;
        if (c.kind == GroupKind)
            SetGroup(i, c.state, c.protect);
        else
            SetLayer(2, i, c.state, c.protect);
        PaintBars();
        // For layers the old target is group 2's write layer in the fresh header, read before the
        // click.
        const int old_target = c.kind == GroupKind ? 2 : Head().GetGroup(2).GetWriteLayer();
        Click(Button(c.kind, i), c.mouse, c.shift);
        const std::string what = std::string(c.kind == GroupKind ? "group" : "layer") + " button "
                                 + std::to_string(static_cast<int>(c.mouse)) + " modifiers "
                                 + std::to_string(c.shift.toInt()) + " from " + std::to_string(c.state) + "/"
                                 + std::to_string(c.protect);
        const int state = c.kind == GroupKind ? Head().GetGroupState(i) : Head().GetLayerState(2, i);
        const int protect = c.kind == GroupKind ? Head().GetGroupProtect(i) : Head().GetLayerProtect(2, i);
        EXPECT_EQ(state, c.want_state) << what;
        EXPECT_EQ(protect, c.want_protect) << what;
        const int target = c.kind == GroupKind ? Head().GetWriteGroup() : Head().GetGroup(2).GetWriteLayer();
        EXPECT_EQ(target, c.becomes_target ? i : old_target) << what;
        // When the target moves, the old one drops to editable and the new one's button goes down.
        if (c.becomes_target) {
            const int old_state = c.kind == GroupKind ? Head().GetGroupState(old_target)
                                                      : Head().GetLayerState(2, old_target);
            EXPECT_EQ(old_state, LayerEditable) << what << ": the old target";
            EXPECT_TRUE(Button(c.kind, i)->isChecked()) << what;
        } else {
            EXPECT_TRUE(Button(c.kind, old_target)->isChecked()) << what << ": the target's button stays down";
        }
        // Only a group becoming the target changes the bars' current group.
        if (c.kind == GroupKind && c.becomes_target) {
            EXPECT_EQ(Bars().CurrentGroup(), i);
        }
    }
}

TEST_F(GroupLayerBarsTest, ANewWriteGroupBringsItsScaleAsTheUnitFactor)
{
    Head().SetGroupScale(4, 50);
    SetGroup(4, LayerDisplayOnly);
    // With group 4's scale at 50, unit 0 gives the factor 50, unit 1 gives 0.05 and unit 2 gives
    // 1; the write group and states are reset each round, so the right click always makes group 4
    // the write group.
    for (const auto& [unit, factor] : { std::pair { 0, 50.0 }, std::pair { 1, 0.05 }, std::pair { 2, 1.0 } }) {
        Head().SetWriteGroup(0);
        SetGroup(0, LayerWriteTarget);
        SetGroup(4, LayerDisplayOnly);
        PaintBars();
        form.StatusButtons().SetDisplayUnit(unit);
        Click(Button(GroupKind, 4), Qt::RightButton);
        EXPECT_DOUBLE_EQ(form.StatusButtons().UnitFactor(), factor) << "unit " << unit;
    }
}

TEST_F(GroupLayerBarsTest, TheViewShowsAChangeAtTheNextMoveOverTheDrawing)
{
    Head().SetWriteGroup(0);
    SetGroup(1, LayerDisplayOnly);
    Document().GetElemListPtr().Append(LineIn(1, 0, 0, 200));
    PaintBars();
    Redraw();
    const QPoint on_line = PixelOf(0, 0);
    const QRgb line_colour = Front().pixel(on_line);
    const QRgb background = Front().pixel(PixelOf(0, 30));
    ASSERT_NE(line_colour, background);
    // Display only → editable → hidden.
    QTest::mousePress(Button(GroupKind, 1), Qt::LeftButton, {}, QPoint(5, 5));
    // The press alone marks a redraw as pending, before any state has changed.
    EXPECT_TRUE(form.State().GroupLayerRedrawPending);
    QTest::mouseRelease(Button(GroupKind, 1), Qt::LeftButton, {}, QPoint(5, 5));
    Click(Button(GroupKind, 1));
    ASSERT_EQ(Head().GetGroupState(1), LayerHidden);
    // Two clicks in a row on the same button leave DoubleClickSuppression at 1.
    EXPECT_EQ(form.State().DoubleClickSuppression, 1);
    EXPECT_EQ(Front().pixel(on_line), line_colour) << "not redrawn at once";
    // Each Advance steps the clock that the redraw reads; the move over the drawing after it runs
    // the pending redraw.
    TRedrawTime time(form, 5000);
    time.Advance(100);
    // The move goes to the form's window at the drawing point three pixels off the line.
    QTest::mouseMove(form.windowHandle(), form.PaintBox1->mapTo(&form, on_line + QPoint(3, 3)));
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.State().GroupLayerRedrawPending);
    EXPECT_EQ(Front().pixel(on_line), background) << "the hidden group's line is gone";
}

// On the bars docked and floating (a window of its own, which the hook
// sees as well): a single click replaces the selection, a double click
// adds to it.
TEST_F(GroupLayerBarsTest, ALeftClickOnTheWriteTargetSelectsItsContentsADoubleClickAdds)
{
    Head().SetWriteGroup(0);
    SetGroup(0, LayerWriteTarget);
    SetGroup(1, LayerEditable);
    SetLayer(0, 0, LayerWriteTarget);
    SetLayer(0, 1, LayerEditable);
    // Two lines in the write layer, one in another layer of the write
    // group, one in group 1 (selected before each click).
    for (const TZhdElemPtr& elem : { LineIn(0, 0, 0), LineIn(0, 0, 5), LineIn(0, 1, 10), LineIn(1, 0, 15) })
        Document().GetElemListPtr().Append(elem);
    PaintBars();
    struct TCase {
        bool floating;
        bool double_click;
        int kind;
        int want;
    };
    // The write layer holds two lines and the write group three; group 1's line is selected first,
    // so a single click leaves 3 (group) or 2 (layer) selected, and a double click adds to that
    // line, giving 4 or 3.
    const TCase cases[] = {
        { false, false, GroupKind, 3 }, { false, true, GroupKind, 4 }, { false, false, LayerKind, 2 },
        { false, true, LayerKind, 3 },  { true, false, GroupKind, 3 }, { true, true, GroupKind, 4 },
        { true, false, LayerKind, 2 },  { true, true, LayerKind, 3 },
    };
    for (const TCase& c : cases) {
        for (TToolWindow97* window : { form.ToolWindowGroup, form.ToolWindowLayer }) {
            // Both windows are docked at the top or both float, so the group window's Floating()
            // stands for the pair.
            if (c.floating)
                window->Float();
            else
                window->SetDockedTo(form.DockTop);
        }
        QCoreApplication::processEvents();
        const std::string what = std::string(c.floating ? "floating " : "docked ")
                                 + (c.kind == GroupKind ? "group bar, " : "layer bar, ")
                                 + (c.double_click ? "double click" : "single click");
        ASSERT_EQ(form.ToolWindowGroup->Floating(), c.floating) << what;
        Document().SelectGroup(1, 0);
        ASSERT_EQ(SelectedCount(), 1) << what;
        // Cleared, so the check afterwards shows that this click set it.
        form.State().WriteTargetSelection = false;
        const TZhdHead before = Head();
        QToolButton* target = Button(c.kind, 0);
        // The second press of a double click comes while the release of the
        // first waits for it; its release goes to the hook.
        if (c.double_click)
            QTimer::singleShot(0, &form, [target] { QTest::mouseDClick(target, Qt::LeftButton, {}, QPoint(5, 5)); });
        Click(target);
        if (c.double_click)
            QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(SelectedCount(), c.want) << what;
        EXPECT_EQ(form.Gestures().LeftDoubleClick(), 0) << what << ": the release after it cleared the flag";
        EXPECT_TRUE(form.State().WriteTargetSelection) << what;
        EXPECT_EQ(Head().GetWriteGroup(), before.GetWriteGroup()) << what;
        EXPECT_EQ(Head().GetGroupState(0), LayerWriteTarget) << what << ": the target's state stays";
        EXPECT_EQ(Head().GetLayerState(0, 0), LayerWriteTarget) << what;
    }
}

// The click on the write target waits for a double click while the event
// loop runs: a key and a click on another button of the bar meanwhile stay
// done, and the click still selects the target's contents.
TEST_F(GroupLayerBarsTest, WhatTheUserDoesWhileTheWriteTargetWaitsForADoubleClickStays)
{
    Head().SetWriteGroup(0);
    SetGroup(0, LayerWriteTarget);
    SetLayer(0, 0, LayerWriteTarget);
    for (const TZhdElemPtr& elem : { LineIn(0, 0, 0), LineIn(0, 0, 5) })
        Document().GetElemListPtr().Append(elem);
    TInfoREG& info = Document().GetInfoRegPtr();
    // A frame in the cell's left column: the button shows an editable item.
    const auto framed = [&](int kind, int cell) {
        for (int y = 9; y <= 13; ++y) {
            if (BarPixel(kind, 19 * cell + 2, y) == black)
                return true;
        }
        return false;
    };
    enum class TInput { PageUp, OtherButton };
    for (const int kind : { GroupKind, LayerKind }) {
        for (const TInput input : { TInput::PageUp, TInput::OtherButton }) {
            const std::string what = std::string(kind == GroupKind ? "group bar, " : "layer bar, ")
                                     + (input == TInput::PageUp ? "PageUp" : "a click on another button");
            SetGroup(1, LayerDisplayOnly);
            SetLayer(0, 1, LayerDisplayOnly);
            PaintBars();
            UseView(1);
            ASSERT_FALSE(framed(kind, 1)) << what;
            const double scale = info.GetView().GetScale();
            bool during_wait = false;
            // Queued before the click, this runs before Click returns only if the click on the
            // write target spins an event loop while it waits; during_wait proves it did.
            QTimer::singleShot(0, &form, [&] {
                during_wait = true;
                if (input == TInput::PageUp) {
                    QWidget* focus = QApplication::focusWidget();
                    QTest::keyClick(focus ? focus : &form, Qt::Key_PageUp);
                } else {
                    Click(Button(kind, 1));
                }
            });
            Click(Button(kind, 0));
            ASSERT_TRUE(during_wait) << what;
            if (input == TInput::PageUp) {
                // PageUp during the wait zooms by one ZoomStep, and the status panel shows the new
                // status text.
                EXPECT_DOUBLE_EQ(info.GetView().GetScale(), scale * ZoomStep) << what;
                EXPECT_EQ(form.Panel1->text(), SjisText(info.GetStatusText())) << what;
            } else {
                const int state = kind == GroupKind ? Head().GetGroupState(1) : Head().GetLayerState(0, 1);
                EXPECT_EQ(state, LayerEditable) << what;
                // The other button's click takes it from display only to editable, and its cell is
                // repainted with a frame during the wait.
                EXPECT_TRUE(framed(kind, 1)) << what << ": the button shows the new state";
            }
            EXPECT_EQ(SelectedCount(), 2) << what << ": the target's contents are selected";
            EXPECT_TRUE(form.State().WriteTargetSelection) << what;
        }
    }
}

TEST_F(GroupLayerBarsTest, AllCyclesTheOtherGroupsAndItsRightClickMakesThemEditable)
{
    Head().SetWriteGroup(3);
    SetGroup(3, LayerWriteTarget);
    SetGroup(7, LayerDisplayOnly, 2);
    SetGroup(8, LayerEditable, 1);
    PaintBars();
    // Left clicks on All take every other group through hidden, display only, editable and back to
    // hidden; group 8 with protect 1 follows, group 7 with protect 2 and the write group 3 do not.
    for (const int want : { LayerHidden, LayerDisplayOnly, LayerEditable, LayerHidden }) {
        Click(form.tbGAll);
        EXPECT_EQ(Head().GetGroupState(0), want);
        EXPECT_EQ(Head().GetGroupState(8), want) << "protected, not fixed";
        EXPECT_EQ(Head().GetGroupState(7), LayerDisplayOnly) << "fixed";
        EXPECT_EQ(Head().GetGroupState(3), LayerWriteTarget) << "the write target";
    }
    // The right click makes the other groups editable, and the All state reads 2.
    Click(form.tbGAll, Qt::RightButton);
    EXPECT_EQ(Head().GetGroupState(0), LayerEditable);
    EXPECT_EQ(Head().GetGroupState(3), LayerWriteTarget);
    EXPECT_EQ(Bars().AllState(GroupKind), 2);

    // The layers of the write group, its write layer kept.
    TZhdGrp group = Head().GetGroup(3);
    group.SetWriteLayer(4);
    Head().SetGroup(3, group);
    SetLayer(3, 4, LayerWriteTarget);
    SetLayer(3, 9, LayerHidden, 2);
    // Layer All acts only on the write group's layers: layer 4, its write layer, and layer 9 with
    // protect 2 keep their states.
    Click(form.tbLAll);
    EXPECT_EQ(Head().GetLayerState(3, 0), LayerHidden);
    EXPECT_EQ(Head().GetLayerState(3, 4), LayerWriteTarget);
    EXPECT_EQ(Head().GetLayerState(3, 9), LayerHidden);
    EXPECT_EQ(Head().GetLayerState(5, 0), LayerEditable) << "another group's layers are left alone";
    Click(form.tbLAll, Qt::RightButton);
    EXPECT_EQ(Head().GetLayerState(3, 0), LayerEditable);
}

TEST_F(GroupLayerBarsTest, TheFlippedViewShowsTheOtherLayersForTheMomentAndLeavesTheHeader)
{
    Head().SetWriteGroup(0);
    SetGroup(0, LayerWriteTarget);
    SetGroup(1, LayerHidden);
    Document().GetElemListPtr().Append(LineIn(0, 0, 0, 200));
    Document().GetElemListPtr().Append(LineIn(1, 0, 20, 200));
    Redraw();
    const QPoint shown = PixelOf(0, 0);
    const QPoint hidden = PixelOf(0, 20);
    const QRgb background = Front().pixel(hidden);
    ASSERT_NE(Front().pixel(shown), background);
    const TZhdHead before = Head();
    const auto same_states = [&] {
        for (int g = 0; g < 16; ++g) {
            if (Head().GetGroupState(g) != before.GetGroupState(g))
                return false;
            for (int l = 0; l < 16; ++l) {
                if (Head().GetLayerState(g, l) != before.GetLayerState(g, l))
                    return false;
            }
        }
        return true;
    };
    // A click right after a redraw has its own put off by the redraw gate:
    // the picture the gate lets through later is the flipped one.
    TRedrawTime time(form, 10000);
    for (const bool put_off : { false, true }) {
        SCOPED_TRACE(put_off ? "put off" : "at once");
        const auto click_and_draw = [&] {
            time.Advance(100);
            // A draw just before the click makes the click's own redraw wait at the gate; the
            // Advance after the click lets it through.
            if (put_off)
                form.CanvasDraw(Document(), "just before");
            Click(form.tbGSp);
            EXPECT_EQ(time.CallPending(), put_off);
            EXPECT_TRUE(same_states()) << "only the picture is flipped";
            time.Advance(100);
        };
        // The first click flips the picture to the other layers, and the second flips it back,
        // without touching the stored states either time.
        click_and_draw();
        EXPECT_TRUE(form.State().TemporaryFullView);
        EXPECT_TRUE(same_states());
        EXPECT_EQ(Front().pixel(shown), background) << "the write group's editable layer goes";
        EXPECT_NE(Front().pixel(hidden), background) << "the hidden group comes";
        click_and_draw();
        EXPECT_FALSE(form.State().TemporaryFullView);
        EXPECT_NE(Front().pixel(shown), background) << "back to the stored states";
        EXPECT_EQ(Front().pixel(hidden), background);
    }
}

TEST_F(GroupLayerBarsTest, TheLayerBarsSpecialButtonShowsAndHidesTheGroupWindow)
{
    ASSERT_TRUE(form.ToolWindowGroup->Visible());
    // Each click on tbLSp toggles the group window's visibility.
    Click(form.tbLSp);
    EXPECT_FALSE(form.ToolWindowGroup->Visible());
    Click(form.tbLSp);
    EXPECT_TRUE(form.ToolWindowGroup->Visible());
}

TEST_F(GroupLayerBarsTest, TheLayerBarFollowsTheWriteGroup)
{
    Head().SetWriteGroup(0);
    SetGroup(10, LayerDisplayOnly);
    TZhdGrp group = Head().GetGroup(10);
    group.SetWriteLayer(6);
    Head().SetGroup(10, group);
    SetLayer(10, 6, LayerWriteTarget);
    PaintBars();
    const QImage glyphs_before = Bars().GlyphStrip();
    // The right click makes group 10 the write group, and the layer bar switches to its layers.
    Click(Button(GroupKind, 10), Qt::RightButton);
    EXPECT_EQ(Bars().CurrentGroup(), 10);
    EXPECT_TRUE(Button(LayerKind, 6)->isChecked()) << "the new write group's write layer";
    // The write layer's red circle in cell 6, column 2, on any of rows 10 to 12.
    EXPECT_EQ(BarPixel(LayerKind, 19 * 6 + 2, 11) == red || BarPixel(LayerKind, 19 * 6 + 2, 10) == red
                  || BarPixel(LayerKind, 19 * 6 + 2, 12) == red,
              true);
    // The strip's first 34 pixels hold the All and >< glyphs and stay the same; the 17 after them
    // change with the write group.
    EXPECT_EQ(Bars().GlyphStrip().copy(0, 0, 34, 15), glyphs_before.copy(0, 0, 34, 15)) << "All and >< stay";
    EXPECT_NE(Bars().GlyphStrip().copy(34, 0, 17, 15), glyphs_before.copy(34, 0, 17, 15)) << "the digit is A now";
}

// A move onto the drawing while the click on the write target waits for a
// double click makes the redraw the press asked for; the selection the
// click then shows goes at the next move all the same, as without that move.
TEST_F(GroupLayerBarsTest, TheWriteTargetsSelectionGoesAtTheNextMoveAlsoAfterAMoveDuringTheWait)
{
    Head().SetWriteGroup(0);
    SetGroup(0, LayerWriteTarget);
    SetLayer(0, 0, LayerWriteTarget);
    Document().GetElemListPtr().Append(LineIn(0, 0, 0));
    PaintBars();
    const auto move_onto_drawing = [this](QPoint at) {
        QTest::mouseMove(form.windowHandle(), form.PaintBox1->mapTo(&form, at));
    };
    for (const bool move_during_wait : { false, true }) {
        const std::string what = move_during_wait ? "a move during the wait" : "no move during the wait";
        const int x = move_during_wait ? 60 : 40;
        bool moved = false;
        if (move_during_wait) {
            QTimer::singleShot(0, &form, [&] {
                move_onto_drawing(QPoint(x, 40));
                moved = true;
            });
        }
        // When queued, the move lands while the click waits for a double click; in both rounds the
        // click then selects the one line.
        Click(Button(GroupKind, 0));
        ASSERT_EQ(moved, move_during_wait) << what;
        ASSERT_EQ(SelectedCount(), 1) << what;
        ASSERT_TRUE(form.State().WriteTargetSelection) << what;
        // The next move over the drawing redraws and drops the selection the click made.
        move_onto_drawing(QPoint(x + 5, 45));
        EXPECT_EQ(SelectedCount(), 0) << what << ": the selection goes with the redraw";
        EXPECT_FALSE(form.State().WriteTargetSelection) << what;
    }
}

// Tab goes round the window past the bars' buttons: the keyboard cannot
// press one.
TEST_F(GroupLayerBarsTest, TabNeverReachesAButtonOfTheBars)
{
    for (TToolWindow97* window : { form.ToolWindowGroup, form.ToolWindowLayer })
        window->SetDockedTo(form.DockTop);
    form.activateWindow();
    ASSERT_TRUE(WaitForActive(form));
    // Focus starts where GiveKeysToSubCommandBar puts it; Tab then goes round for at most 500
    // steps.
    form.GiveKeysToSubCommandBar();
    QWidget* const start = QApplication::focusWidget();
    ASSERT_NE(start, nullptr);
    // Every flat button of the window's bars: the group and layer digits,
    // the view and search bars' buttons, the status bar's.
    const auto on_bars = [](const QWidget* widget) {
        // Any QToolButton or TToolbarButton97 counts as a button of the bars.
        return qobject_cast<const QToolButton*>(widget) || qobject_cast<const TToolbarButton97*>(widget);
    };
    QStringList reached;
    for (QWidget* focus : TabRound(start, 500)) {
        if (on_bars(focus))
            reached << focus->objectName();
    }
    EXPECT_TRUE(reached.isEmpty()) << reached.join(QStringLiteral(", ")).toStdString();
}

} // namespace
