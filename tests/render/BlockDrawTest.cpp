// Block references drawn through their placed contents: nesting, the drawing
// state they borrow and give back, layers by pen style, selection,
// definitions that place themselves, and what culling a nest costs.

#include "document/BlockExpansion.h"
#include "elements/KCircle.h"
#include "elements/KSolid.h"
#include "platform/ImageCanvas.h"
#include "render/ElementReach.h"
#include "tests/elements/BlockFixture.h"
#include "tests/elements/GeometryTestSupport.h"
#include "tests/render/CommandSupport.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

// One output pixel is one millimetre.
class BlockDraw : public ::testing::Test, protected MillimetreView {
protected:
    boost::shared_ptr<TKBlock> Place(std::uint32_t number, TBPoint position, int pen_style = 1, int layer = 0)
    {
        auto block = BlockElem(number, position);
        block->SetPenStyle(static_cast<std::uint8_t>(pen_style));
        block->SetLayer(static_cast<std::uint16_t>(layer));
        document.GetElemListPtr().Append(block);
        return block;
    }

    std::vector<Segment> Draw()
    {
        document.RefreshLayerStates();
        canvas.Clear();
        document.GetElemListPtr().Draw(canvas, document);
        // Only the drawing's own segments: the paper's dotted outline runs
        // far beyond this small output area.
        std::vector<Segment> segments = SegmentsOf(canvas.Commands());
        const auto outside = [](TPointI p) { return p.x < 0 || p.x > 200 || p.y < 0 || p.y > 100; };
        std::erase_if(segments, [&](const Segment& s) { return outside(s.from) || outside(s.to); });
        return segments;
    }

    TPointI Pixel(double x, double y)
    {
        const TBPoint screen = Info().WorldToScreen(TBPoint(x, y));
        return { static_cast<int>(screen.GetX()), static_cast<int>(screen.GetY()) };
    }

    void SetLayerState(int group, int layer, int state)
    {
        TZhdLay lay = document.GetHeadPtr().GetLayer(group, layer);
        lay.SetState(state);
        document.GetHeadPtr().SetLayer(group, layer, lay);
    }
};

} // namespace

TEST_F(BlockDraw, NestedLevelsDrawAndTheBorrowedStateComesBack)
{
    AddDefinition(document, 1, { LineElem(0, 0, 10, 0) });
    AddDefinition(document, 2, { BlockElem(1, TBPoint(0.0, 10.0)) });
    Place(2, TBPoint(5.0, 5.0));
    TInfoREG& info = Info();
    info.Transparent = 1;
    info.ColorTransparent = 1;
    info.PrintAngle = 0.25;

    // Level one at (0, 10) inside level two at (5, 5).
    const std::vector<Segment> expected { { Pixel(5, 15), Pixel(15, 15) } };
    EXPECT_EQ(Draw(), expected);
    EXPECT_EQ(info.Transparent, 1);
    EXPECT_EQ(info.ColorTransparent, 1);
    EXPECT_EQ(info.NestedDraw, 0);
    EXPECT_EQ(info.PrintAngle, 0.25);
    EXPECT_EQ(info.BlockDraw, 0);
    // The definitions stay where they were.
    EXPECT_POINT_NEAR(document.GetBlockDefine(1).GetElemList().Front()->GetKeyPoint(0), 0.0, 0.0, 0);
    // Drawn again from the kept placed copies: the same picture.
    EXPECT_EQ(Draw(), expected);
}

TEST_F(BlockDraw, PenStyleOneDrawsTheContentsOnTheBlocksLayer)
{
    auto on_hidden_layer = LineElem(0, 0, 10, 0);
    on_hidden_layer->SetLayer(3);
    AddDefinition(document, 1, { on_hidden_layer });
    SetLayerState(0, 3, 0);
    auto block = Place(1, TBPoint(0.0, 0.0), 1, 0);
    EXPECT_EQ(Draw().size(), 1u) << "on the block's visible layer";
    block->SetPenStyle(2);
    EXPECT_TRUE(Draw().empty()) << "on its own hidden layer";
}

TEST_F(BlockDraw, ASelectedBlockDrawsItsContentsSelected)
{
    auto line = LineElem(0, 0, 10, 0);
    AddDefinition(document, 1, { line });
    auto block = Place(1, TBPoint(0.0, 0.0));
    const std::size_t plain = Draw().size();
    block->GetElemFlgPtr().SetBit(TZhdElem::SelectedMark);
    EXPECT_GT(Draw().size(), plain) << "drawn over by the selection overlay";
    EXPECT_EQ(document.GetBlockDefine(1).GetElemList().Front()->GetElemFlg().IsSet(TZhdElem::SelectedMark), 0);
}

TEST_F(BlockDraw, DefinitionsThatPlaceThemselvesDrawOnce)
{
    AddDefinition(document, 1, { LineElem(0, 0, 10, 0), BlockElem(1, TBPoint(0.0, 20.0)) });
    AddDefinition(document, 2, { LineElem(0, 0, 0, 10), BlockElem(3, TBPoint(20.0, 0.0)) });
    AddDefinition(document, 3, { LineElem(0, 0, 0, 5), BlockElem(2, TBPoint(20.0, 0.0)) });
    Place(1, TBPoint(10.0, 10.0));
    Place(2, TBPoint(100.0, 10.0));
    const std::vector<Segment> expected { { Pixel(10, 10), Pixel(20, 10) }, // 1's line, not its inner copy
                                          { Pixel(100, 10), Pixel(100, 20) }, // 2's line
                                          { Pixel(120, 10), Pixel(120, 15) } }; // 3's line, not 2 again
    EXPECT_EQ(Draw(), expected);
    // An empty definition and a drawing without definitions draw nothing.
    TZhdData none;
    EXPECT_EQ(BlockElem(4)->Draw(canvas, none), 0);
}

TEST_F(BlockDraw, OnlyTheReferencesThatReachTheViewArePlacedOnceEach)
{
    AddDefinition(document, 1, { LineElem(0, 0, 10, 0), LineElem(0, 0, 0, 10) });
    for (const TBPoint at : { TBPoint(20.0, 20.0), TBPoint(50.0, 50.0), TBPoint(150.0, 30.0) })
        Place(1, at);
    // Off the view, though one reaches to within 10 mm (pixels here) of its
    // side: just farther than its lines draw, their pen and the few pixels
    // of rounding around it.
    for (const TBPoint at : { TBPoint(500.0, 0.0), TBPoint(0.0, -400.0), TBPoint(-20.0, 50.0) })
        Place(1, at);
    EXPECT_EQ(Draw().size(), 6u);
    EXPECT_EQ(document.GetPlacedBlocks().Size(), 3u);
}

// An ellipse longer across than along reaches beyond the box of its
// radius, its extent: culled by that extent, a reference whose ellipse
// crossed the view was left out, though the same ellipse outside a block is
// drawn. Both are drawn now.
TEST_F(BlockDraw, AnEllipseLongerAcrossReachesTheViewFromABlockAsOnItsOwn)
{
    // Radius 5, 15 across: from 10 mm above the view its top 5 mm show.
    const auto ellipse = [] {
        return boost::make_shared<TKCircle>(TBPoint(0.0, 0.0), 5.0, TAngle(0.0), TAngle(2 * std::numbers::pi),
                                            TAngle(0.0), 3.0, 0);
    };
    const auto drawn_in_view = [&] {
        document.RefreshLayerStates();
        canvas.Clear();
        document.GetElemListPtr().Draw(canvas, document);
        int points = 0;
        for (const auto& polyline : CommandsOf<canvas_command::Polyline>(canvas.Commands())) {
            points += static_cast<int>(std::count_if(polyline.points.begin(), polyline.points.end(), [](TPointI p) {
                return p.x >= 0 && p.x <= 200 && p.y >= 0 && p.y <= 100;
            }));
        }
        return points;
    };
    auto alone = ellipse();
    alone->MoveBy(TBPoint(100.0, 110.0), document);
    document.GetElemListPtr().Append(alone);
    const int on_its_own = drawn_in_view();
    EXPECT_GT(on_its_own, 0);

    TZhdElemList none;
    document.SetElemList(none);
    AddDefinition(document, 1, { ellipse() });
    Place(1, TBPoint(100.0, 110.0));
    EXPECT_EQ(drawn_in_view(), on_its_own);
}

// Definitions 1 and 2 place each other, and 1 holds a line drawn with a pen
// 30 pixels wide: a reference to 2 draws 1's contents too, so it reaches as
// far as that pen, whether culling measured 1 or 2 first. A reference to 2
// whose contents begin 12 pixels right of the view, where half the wide
// pen reaches 3 pixels into it, is drawn.
TEST_F(BlockDraw, DefinitionsInARingReachAsFarAsOneAnother)
{
    ShowWidthsDotsAndZigZags(document);
    auto wide = LineElem(12, -10, 12, 10);
    wide->SetPenColor(1);
    wide->SetPenWidth(3000);
    AddDefinition(document, 1, { wide, BlockElem(2) });
    AddDefinition(document, 2, { LineElem(12, 0, 20, 0), BlockElem(1) });
    const struct {
        const char* what;
        std::vector<std::uint32_t> placed; // 2 at the view's right side, 1 far away
    } cases[] = {
        { "2 alone", { 2 } },
        { "1 measured first", { 1, 2 } },
        { "2 measured first", { 2, 1 } },
    };
    for (const auto& c : cases) {
        document.GetElemListPtr().Clear();
        for (const std::uint32_t number : c.placed)
            Place(number, number == 2 ? TBPoint(200.0, 50.0) : TBPoint(-500.0, 50.0));
        Info().ElementTotal = 0;
        Draw();
        EXPECT_EQ(Info().ElementTotal, 1) << c.what;
    }
}

// A chain of definitions each placing the next, far deeper than drawing
// nests: one drawing works out each definition's reach once, however many
// levels cull it and however many references place it; so does a drawing
// of the selection, here of references out of view. It culls their
// contents (not the references themselves, so the chain's top is not
// measured), among them the references of a display-only layer; those of
// an editable layer, selected with their placing reference, it leaves to
// the overlays, which cull none.
TEST_F(BlockDraw, OneDrawingMeasuresEachDefinitionOfADeepChainOnce)
{
    constexpr int depth = 300;
    constexpr int inner_layer = 1;
    for (int k = 1; k <= depth; ++k) {
        if (k < depth) {
            auto inner = BlockElem(k + 1, TBPoint(0.5, 0.25));
            inner->SetLayer(inner_layer);
            AddDefinition(document, k, { LineElem(0, 0, 5, 0), inner });
        } else {
            AddDefinition(document, k, { LineElem(0, 0, 5, 0) });
        }
    }
    const auto place_in_view = [this](int k) {
        Place(static_cast<std::uint32_t>(k), TBPoint(10.0 + k % 30 * 6, 10.0 + k / 30 * 8));
    };
    const auto select_out_of_view = [this](int k) {
        Place(static_cast<std::uint32_t>(k), TBPoint(500.0, 10.0 * k), 2)
            ->GetElemFlgPtr()
            .SetBit(TZhdElem::SelectedMark);
    };
    const auto draw_list = [this] { Draw(); };
    const auto draw_selection = [this] {
        document.RefreshLayerStates();
        document.GetElemListPtr().DrawSelected(canvas, document);
    };
    const struct {
        const char* what;
        int references;
        std::function<void(int)> place;
        std::function<void()> draw;
        int inner_layer_state;
        int measured;
    } cases[] = {
        { "the chain's top placed", 1, place_in_view, draw_list, 2, depth },
        { "every definition placed", depth, place_in_view, draw_list, 2, depth },
        { "the selection of every definition's reference, inner ones display only", depth, select_out_of_view,
          draw_selection, 1, depth - 1 },
        { "the selection of every definition's reference, inner ones editable", depth, select_out_of_view,
          draw_selection, 2, 0 },
    };
    for (const auto& c : cases) {
        document.GetElemListPtr().Clear();
        for (int k = 1; k <= c.references; ++k)
            c.place(k);
        SetLayerState(0, inner_layer, c.inner_layer_state);
        const std::uint64_t before = TElementReach::DefinitionsMeasured();
        c.draw();
        EXPECT_EQ(TElementReach::DefinitionsMeasured() - before, static_cast<std::uint64_t>(c.measured)) << c.what;
    }
}

// A chain of definitions each placing the next, its top placed by a
// selected reference: the innermost line is drawn as often at the deepest
// nesting drawing walks as at one level, by each flow that draws the
// selection. Each level's drawing once drew the next level's reference in
// its passes and again in its overlay, so the innermost line was drawn
// 2^depth times and a nest 32 deep never finished.
TEST_F(BlockDraw, ASelectedReferenceDrawsTheInnermostOfADeepNestAsOftenAsOfOneLevel)
{
    const auto chain_number = [](int depth, int level) { return static_cast<std::uint32_t>(100 * depth + level); };
    const int depths[] = { 1, 2, 20, TBlockExpansion::MaxDepth };
    for (const int depth : depths) {
        for (int level = 1; level < depth; ++level)
            AddDefinition(document, chain_number(depth, level),
                          { LineElem(10, 10, 20, 10), BlockElem(chain_number(depth, level + 1), TBPoint(1.0, 1.0)) });
        AddDefinition(document, chain_number(depth, depth), { LineElem(0, 0, 0, 10) });
    }
    // The innermost line is the nest's one upright line, wherever a job's
    // print scale puts it; the paper's outline runs beyond the output area.
    const auto innermost_draws = [this, &chain_number](int depth, const std::function<void()>& draw) {
        document.GetElemListPtr().Clear();
        Place(chain_number(depth, 1), TBPoint(50.0, 20.0))->GetElemFlgPtr().SetBit(TZhdElem::SelectedMark);
        document.RefreshLayerStates();
        canvas.Clear();
        draw();
        const auto inside = [](TPointI p) { return p.x >= 0 && p.x <= 200 && p.y >= 0 && p.y <= 100; };
        return std::ranges::count_if(SegmentsOf(canvas.Commands()), [&](const Segment& s) {
            return s.from.x == s.to.x && s.from.y != s.to.y && inside(s.from) && inside(s.to);
        });
    };
    const struct {
        const char* what;
        std::function<void()> draw;
        long drawn; // the passes and the overlay of each drawing of the reference
    } flows[] = {
        { "the list on screen", [this] { document.GetElemListPtr().Draw(canvas, document); }, 4 },
        { "the selection alone", [this] { document.GetElemListPtr().DrawSelected(canvas, document); }, 2 },
        { "the list in an output job, which has no overlay",
          [this] {
              Info().OutputJob = 1;
              document.GetElemListPtr().Draw(canvas, document);
              Info().OutputJob = 0;
          },
          1 },
    };
    for (const auto& flow : flows) {
        for (const int depth : depths)
            EXPECT_EQ(innermost_draws(depth, flow.draw), flow.drawn) << flow.what << ", " << depth << " deep";
    }
}

// A selected reference draws over what the list draws after it, the whole
// of its nest as it is drawn on its own: contents of editable layers in
// the selection colour, at every level, also below a reference whose own
// layer is display only; contents of display-only layers grey; those of
// hidden layers not at all.
TEST_F(BlockDraw, ASelectedNestShowsItsContentsByTheirLayersOverTheListAfterIt)
{
    constexpr TColor white = PackColor(255, 255, 255), blue = PackColor(0, 0, 255), grey = PackColor(128, 128, 128),
                     red = PackColor(255, 0, 0);
    document.GetPenMapPtr()["B"].SetColor(white);
    document.GetPenMapPtr()["1"].SetColor(blue);
    document.GetPenMapPtr()["G"].SetColor(grey);
    document.GetPenMapPtr()["S"].SetColor(red);
    SetLayerState(0, 1, 1);
    SetLayerState(0, 2, 0);
    const auto line = [](double y, int layer) {
        TZhdElemPtr elem = LineElem(0, y, 10, y);
        elem->SetPenColor(1);
        elem->SetLayer(static_cast<std::uint16_t>(layer));
        return elem;
    };
    // Contents on their own layers (pen style 2).
    const auto reference = [](std::uint32_t number, double y, int layer) {
        auto block = BlockElem(number, TBPoint(0.0, y));
        block->SetPenStyle(2);
        block->SetLayer(static_cast<std::uint16_t>(layer));
        return block;
    };
    AddDefinition(document, 3, { line(0, 0), line(5, 1) });
    AddDefinition(document, 2, { reference(3, 0, 1), reference(3, 20, 0), line(40, 2) });
    AddDefinition(document, 1, { reference(2, 0, 0), line(50, 0) });
    Place(1, TBPoint(50.0, 20.0), 2)->GetElemFlgPtr().SetBit(TZhdElem::SelectedMark);
    auto across = LineElem(55, 10, 55, 80);
    across->SetPenColor(1);
    document.GetElemListPtr().Append(across);

    document.RefreshLayerStates();
    TImageCanvas image(200, 100);
    document.GetElemListPtr().Draw(image, document);
    const struct {
        double x, y;
        TColor color;
        const char* what;
    } pixels[] = {
        { 52, 20, red, "editable, below a reference of a display-only layer" },
        { 55, 20, red, "the same, over the line after it" },
        { 52, 25, grey, "display only" },
        { 55, 25, grey, "display only, over the line after it" },
        { 52, 40, red, "editable, below a reference of an editable layer" },
        { 55, 40, red, "the same, over the line after it" },
        { 52, 45, grey, "display only, below a reference of an editable layer" },
        { 52, 60, white, "hidden" },
        { 55, 60, blue, "the line after it, where the hidden line would be" },
        { 52, 70, red, "editable, one level down" },
        { 55, 70, red, "the same, over the line after it" },
        { 55, 30, blue, "the line after it" },
    };
    for (const auto& p : pixels) {
        const TPointI at = Pixel(p.x, p.y);
        EXPECT_EQ(image.GetPixel(at.x, at.y) & 0xFFFFFF, p.color) << p.what;
    }
}

namespace {

// A three-level nest of symbols: a box with a filled dot, three of them in a
// row (one turned, one scaled), and that row twice.
void AddNest(TZhdData& document)
{
    auto dot = boost::make_shared<TKSolid>();
    dot->SetSolid(TBPoint(5.0, 5.0), TBPoint(2.0, 1.0), TBPoint(0.0, 0.0),
                  TBPoint(2 * std::numbers::pi, TKSolid::WholeEllipseValue), 0);
    dot->SetPenStyle(TKSolid::EllipseKind);
    AddDefinition(document, 1,
                  { LineElem(0, 0, 10, 0), LineElem(10, 0, 10, 10), LineElem(10, 10, 0, 10), LineElem(0, 10, 0, 0),
                    dot });
    AddDefinition(document, 2,
                  { BlockElem(1, TBPoint(0.0, 0.0)), BlockElem(1, TBPoint(30.0, 5.0), 1, 1, 30),
                    BlockElem(1, TBPoint(50.0, 0.0), 2, 1.5) });
    AddDefinition(document, 3, { BlockElem(2, TBPoint(10.0, 10.0)), BlockElem(2, TBPoint(40.0, 60.0), 1, 1, -15) });
}

// The nest's elements placed by hand, level by level, into the list.
void Flatten(const TZhdData& document, const TZhdElemList& contents, const std::vector<const TKBlock*>& placements,
             TZhdElemList& flat)
{
    for (auto it = contents.Begin(); it != contents.End(); ++it) {
        if (const auto* block = dynamic_cast<const TKBlock*>(it->get())) {
            std::vector<const TKBlock*> deeper { block };
            deeper.insert(deeper.end(), placements.begin(), placements.end());
            const TKBlockDefine define = const_cast<TZhdData&>(document).GetBlockDefine(
                static_cast<std::uint32_t>(block->GetBlockNumber()));
            Flatten(document, define.GetElemListRef(), deeper, flat);
            continue;
        }
        TZhdElemList copy;
        TZhdElemList one;
        one.Append(*it);
        copy.Copy(one, document, 0, 0);
        for (const TKBlock* placement : placements)
            copy.Front()->TransformTo(document, placement->GetPos(), placement->GetAngle(), placement->GetScaleX(),
                                      placement->GetScaleY());
        flat.Append(copy.Front());
    }
}

QImage Picture(TZhdData& document)
{
    constexpr int width = 240, height = 160;
    ShowOneMillimetrePerPixel(document.GetInfoRegPtr(), width, height);
    // The nest lies up and right of the origin: centre the view on it.
    TZhdZoom view = document.GetInfoRegPtr().GetView();
    view.SetXY(90, 55);
    document.GetInfoRegPtr().SetView(view);
    document.RefreshLayerStates();
    TImageCanvas canvas(width, height);
    document.GetElemListPtr().Draw(canvas, document);
    return canvas.Image();
}

} // namespace

TEST(BlockPicture, ANestDrawsAsItsElementsPlacedByHand)
{
    TZhdData nest;
    AddNest(nest);
    nest.GetElemListPtr().Append(BlockElem(3, TBPoint(0.0, 0.0)));
    const QImage drawn = Picture(nest);
    EXPECT_TRUE(drawn.save(QString::fromStdString(TestArtefactPath("block_nest.png").string())));

    TZhdData flat;
    AddNest(flat);
    TZhdElemList elements;
    Flatten(nest, nest.GetElemListPtr(), {}, elements);
    EXPECT_EQ(elements.Size(), 6 * 5);
    flat.SetElemList(elements);
    EXPECT_TRUE(drawn == Picture(flat)) << "see block_nest.png";
}
