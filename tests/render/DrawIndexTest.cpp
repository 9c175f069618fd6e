// A long drawing drawn through the document's index against the same
// elements walked one by one (the oracle): at every view, and after every
// change the index must notice, the same canvas commands in the same order,
// the same elements counted and the same images released.

#include "tests/elements/BlockFixture.h"
#include "tests/render/CommandSupport.h"
#include "tests/support/StandInElem.h"

#include "bench/support/Random.h"
#include "core/LayerState.h"
#include "elements/KCircle.h"
#include "elements/KMoji.h"
#include "elements/KPoint.h"
#include "render/DrawIndex.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int width = 400;
constexpr int height = 300;
// The elements lie in a square of this half side around the origin.
constexpr double spread = 2000;
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// A text with an image in a hidden layer, which a drawing with Release on
// frees: it counts how often.
class ReleasedImageText final : public StandInElem {
public:
    ReleasedImageText() : StandInElem(TZhdElem::MojiCode) {}
    std::string GetText(int index) const override { return index == 2 ? "picture.bmp" : std::string(); }
    int Release() override { return ++releases; }
    int Draw(TCanvas&, TZhdData&) override { return 1; }

    int releases = 0;
};

struct Picture {
    std::vector<TCanvasCommand> commands;
    int result = 0;
    int counted = 0;
};

class DrawIndex : public ::testing::Test {
protected:
    DrawIndex()
    {
        UseTestScreen();
        TInfoREG& info = document.GetInfoRegPtr();
        info.SetPixelWidth(width);
        info.SetPixelHeight(height);
        info.Release = 1;
        AddDefinition(document, 1, { LineElem(-5, 0, 5, 0), LineElem(0, -3, 0, 3), Label(TBPoint(1.0, 1.0)) });
        // A marker point in a definition: measured on its placed copy.
        AddDefinition(document, 2, { Marker(TBPoint(0.0, 0.0), 3, 2), LineElem(0, 0, 20, 0) });
        AddDefinition(document, 3, { BlockElem(1, TBPoint(10.0, 0.0), 2, 2), LineElem(0, 0, 0, 30) });
        TRandom random(38);
        for (int i = 0; i < 6000; ++i)
            Append(RandomElement(random), random);
        Append(LineElem(not_a_number, 0, 10, 10), random);
        Append(LineElem(-infinity, 5, infinity, 5), random);
        Append(boost::make_shared<TKCircle>(TBPoint(0.0, 0.0), not_a_number, TAngle(), TAngle(1.0), TAngle(), 1.0, 0),
               random);
        Append(boost::make_shared<TKCircle>(TBPoint(0.0, 1e300), 1e300, TAngle(), TAngle(6.3), TAngle(), 0.5, 1),
               random);
        image_text = boost::make_shared<ReleasedImageText>();
        image_text->SetGLayer(1);
        image_text->SetLayer(2);
        list().Append(image_text);
        SetLayerState(1, 2, LayerHidden);
        SetLayerState(2, 5, LayerDisplayOnly);
    }

    TZhdElemList& list() { return document.GetElemListPtr(); }

    static TZhdElemPtr Label(TBPoint start)
    {
        return boost::make_shared<TKMoji>(start, start, TZhdaMoji(2, 3, 0, 1), 1, TAngle(), "", "A1");
    }

    static TZhdElemPtr Marker(TBPoint at, int code, double scale)
    {
        auto marker = boost::make_shared<TKPoint>();
        marker->SetPenStyle(TKPoint::MarkerPenStyle);
        marker->SetPoint(at, 0, code, TAngle(0.3), scale);
        return marker;
    }

    // Lines short and long, arcs and ellipses, texts, points and markers,
    // references to the three definitions.
    static TZhdElemPtr RandomElement(TRandom& random)
    {
        const TBPoint at(random.Between(-spread, spread), random.Between(-spread, spread));
        const int kind = random.Below(100);
        if (kind < 60) {
            const double length = random.Below(20) == 0 ? random.Between(200, 2000) : random.Between(1, 60);
            const double angle = random.Between(0, 2 * std::numbers::pi);
            return LineElem(at.GetX(), at.GetY(), at.GetX() + length * std::cos(angle),
                            at.GetY() + length * std::sin(angle));
        }
        if (kind < 78) {
            const double flatness = random.Below(3) == 0 ? random.Between(0.2, 5) : 1.0;
            return boost::make_shared<TKCircle>(at, random.Between(1, 80), TAngle(random.Between(0, 6)),
                                                TAngle(random.Between(0.5, 6.3)), TAngle(random.Between(0, 3)),
                                                flatness, random.Below(2));
        }
        if (kind < 88) {
            const double angle = random.Between(0, 2 * std::numbers::pi);
            const TBPoint end = random.Below(2) == 0 ? at : TBPoint(at.GetX() + 30 * std::cos(angle), at.GetY());
            return boost::make_shared<TKMoji>(at, end, TZhdaMoji(4, 6, 0, 1), 1, TAngle(angle), "", "text 38");
        }
        if (kind < 92)
            return Marker(at, random.Below(19) - 7, random.Below(3) == 0 ? 0.0 : random.Between(0.5, 8));
        if (kind < 94) {
            auto point = boost::make_shared<TKPoint>();
            point->SetPos(at);
            return point;
        }
        const double scale = random.Below(3) == 0 ? 0.0 : random.Between(0.5, 4);
        return BlockElem(static_cast<std::uint32_t>(1 + random.Below(3)), at, scale, scale, random.Between(0, 360));
    }

    // On a group and layer of the first four groups, a colour, and now and
    // then selected.
    void Append(TZhdElemPtr elem, TRandom& random)
    {
        elem->SetGLayer(static_cast<std::uint16_t>(random.Below(4)));
        elem->SetLayer(static_cast<std::uint16_t>(random.Below(16)));
        elem->SetPenColor(static_cast<std::uint16_t>(1 + random.Below(8)));
        if (random.Below(50) == 0)
            TZhdElemList::SelectElem(*elem);
        list().Append(elem);
    }

    void SetLayerState(int group, int layer, int state)
    {
        TZhdLay lay = document.GetHeadPtr().GetLayer(group, layer);
        lay.SetState(state);
        document.GetHeadPtr().SetLayer(group, layer, lay);
    }

    // The view centred on a point, `pixels` output pixels to a millimetre.
    void Show(TBPoint centre, double pixels)
    {
        TZhdZoom view(document.GetInfoRegPtr().GetMMPerPixelX() * pixels);
        view.SetXY(centre.GetX(), centre.GetY());
        document.GetInfoRegPtr().SetView(view);
    }

    Picture DrawnBy(const std::function<int(TCanvas&)>& draw)
    {
        document.RefreshLayerStates();
        TInfoREG& info = document.GetInfoRegPtr();
        info.ElementTotal = 0;
        TRecordingCanvas canvas(width, height);
        Picture picture;
        picture.result = draw(canvas);
        picture.commands = canvas.Commands();
        picture.counted = info.ElementTotal;
        return picture;
    }

    // Walked, then drawn as a redraw draws it, twice (the first drawing of
    // a list may walk it and the second build the index): the same each time.
    void ExpectTheSameAsWalked(const std::string& what)
    {
        const int releases_before = image_text->releases;
        const Picture walked = DrawnBy([&](TCanvas& canvas) {
            return TZhdElemList::DrawElements(canvas, document, std::span(list().GetItemsPtr()));
        });
        ASSERT_EQ(image_text->releases, releases_before + 1) << what;
        for (int round = 1; round <= 2; ++round) {
            const Picture drawn = DrawnBy([&](TCanvas& canvas) { return list().Draw(canvas, document); });
            EXPECT_EQ(drawn.counted, walked.counted) << what << ", drawing " << round;
            EXPECT_EQ(drawn.result, walked.result) << what << ", drawing " << round;
            EXPECT_EQ(drawn.commands.size(), walked.commands.size()) << what << ", drawing " << round;
            EXPECT_TRUE(drawn.commands == walked.commands) << what << ", drawing " << round;
            EXPECT_EQ(image_text->releases, releases_before + 1 + round) << what << ", drawing " << round;
        }
    }

    std::size_t IndexBytes() const { return document.GetDrawIndex().MemoryBytes(); }

    TZhdData document;
    boost::shared_ptr<ReleasedImageText> image_text;
};

} // namespace

TEST_F(DrawIndex, EveryViewDrawsWhatAWalkDraws)
{
    // The whole drawing: walked, and no index is built for it.
    Show(TBPoint(0.0, 0.0), 0.07);
    ExpectTheSameAsWalked("whole");
    EXPECT_EQ(IndexBytes(), 0u);

    struct View {
        const char* name;
        TBPoint centre;
        double pixels;
        int draw_order = 0;
        int layer_order = 0;
        int color_order = 0;
    };
    const View views[] = {
        { "centre", TBPoint(0.0, 0.0), 1 },
        { "elsewhere, closer", TBPoint(1500.0, -1200.0), 2 },
        { "over a corner of the drawing", TBPoint(-spread, spread), 1 },
        { "beyond the drawing", TBPoint(5 * spread, 0.0), 1 },
        { "very close", TBPoint(300.0, 300.0), 40 },
        { "buckets by kind", TBPoint(-700.0, 200.0), 0.5, 11 },
        { "layer and colour order", TBPoint(100.0, -100.0), 1, 0, 1, 1 },
    };
    for (const View& view : views) {
        Show(view.centre, view.pixels);
        TInfoREG& info = document.GetInfoRegPtr();
        info.DrawOrder = view.draw_order;
        info.TraceWidth = view.draw_order != 0 ? 2 : 0;
        info.LayerOrder = view.layer_order;
        info.ColorOrder = view.color_order;
        ExpectTheSameAsWalked(view.name);
    }
    EXPECT_GT(IndexBytes(), 0u);
    EXPECT_LE(IndexBytes(), 16 * static_cast<std::size_t>(list().Size()));
}

// Whatever changes what a culling box or the selection holds is noticed at
// the next drawing.
TEST_F(DrawIndex, ChangesAreDrawnAtOnce)
{
    const TBPoint centre(0.0, 0.0);
    Show(centre, 1);
    // Just beyond the view's right edge, x = 200: a marker whose shape and a
    // reference whose definition will grow into it.
    list().Append(Marker(TBPoint(230.0, 0.0), 5, 1));
    list().Append(BlockElem(1, TBPoint(230.0, 40.0)));
    ExpectTheSameAsWalked("before the changes");
    ASSERT_GT(IndexBytes(), 0u);

    struct Change {
        const char* name;
        std::function<void()> make;
    };
    const Change changes[] = {
        { "an element appended in view", [&] { list().Append(LineElem(-10, -10, 10, 10)); } },
        { "an element in view erased", [&] { list().EraseAt(list().Size() - 1); } },
        { "the list reversed", [&] { list().Reverse(); } },
        { "the list sorted by layer", [&] { list().Sort(1, 1); } },
        { "an element selected", [&] { TZhdElemList::SelectElem(*list().GetAt(17)); } },
        { "a selection cleared", [&] { document.ClearSelection(); } },
        { "a marker shape grown", [&] { document.GetMarkerShapesPtr()[5].Append(LineElem(0, 0, -60, 0)); } },
        { "a definition grown",
          [&] {
              TSList<TKBlockDefine> defines = document.GetBlockDefines();
              document.ClearBlockDefines();
              AddDefinition(document, 1, { LineElem(-80, 0, 5, 0) });
              for (auto define = defines.Begin(); define != defines.End(); ++define) {
                  if (define->GetNumber() != 1)
                      document.AppendBlockDefine(*define);
              }
          } },
    };
    for (const Change& change : changes) {
        change.make();
        ExpectTheSameAsWalked(change.name);
    }
}

// Elements whose culling boxes end just outside the view but whose pixels
// reach into it, with pen widths shown: a dot, a wide pen of the list's
// own, a zig-zag, and a reference whose definition holds a wide pen. The
// index is asked with the view widened by the most any of them may reach,
// so each is drawn as a walk draws it.
TEST_F(DrawIndex, ElementsReachingIntoTheViewFromJustOutsideAreDrawn)
{
    // The view is x -200..200, y -150..150, a millimetre a pixel.
    Show(TBPoint(0.0, 0.0), 1);
    ShowWidthsDotsAndZigZags(document);
    const auto wide_line = [](double y, std::uint16_t pen, std::uint8_t type) {
        TZhdElemPtr made = LineElem(-20, y, 20, y);
        made->SetPenColor(1);
        made->SetPenWidth(pen);
        made->SetPenStyle(type);
        return made;
    };
    AddDefinition(document, 4, { wide_line(0, 3000, 1) });
    ExpectTheSameAsWalked("before");
    const auto counted = [&] {
        return DrawnBy([&](TCanvas& canvas) {
                   return TZhdElemList::DrawElements(canvas, document, std::span(list().GetItemsPtr()));
               })
            .counted;
    };

    auto dot = boost::make_shared<TKPoint>();
    dot->SetPos(TBPoint(204.0, 0.0));
    dot->SetPenColor(2);
    const struct {
        const char* what;
        TZhdElemPtr elem;
    } reaching[] = {
        { "a dot 6 pixels across the right side", dot },
        { "a pen 30 pixels wide, 12 above the top", wide_line(162, 3000, 1) },
        { "a zig-zag swinging 12 pixels, 10 below the bottom", wide_line(-160, 0, 6) },
        { "a reference to a pen 30 pixels wide, 15 above the top", BlockElem(4, TBPoint(100.0, 165.0)) },
    };
    for (const auto& one : reaching) {
        const int before = counted();
        list().Append(one.elem);
        ASSERT_GT(counted(), before) << one.what;
    }
    ExpectTheSameAsWalked("reaching in");
}
