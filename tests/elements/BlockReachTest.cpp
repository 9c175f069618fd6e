// The box a reference's contents can reach, told from its definition: it
// holds the extent of the placed contents for every placement, and is
// refused for what does not follow its points.

#include "elements/BlockReach.h"

#include "bench/support/Random.h"
#include "elements/KCircle.h"
#include "elements/KMoji.h"
#include "elements/KPoint.h"
#include "elements/KSolid.h"
#include "elements/KSunpou.h"
#include "platform/ShiftJis.h"
#include "tests/elements/BlockFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

TBPoint RandomPoint(TRandom& random, double size)
{
    return TBPoint(random.Between(-size, size), random.Between(-size, size));
}

// Horizontal texts with any spacing, vertical ones with spacing of the
// character size's sign; some with an end that disagrees with their width.
TZhdElemPtr RandomText(TRandom& random)
{
    const bool vertical = random.Below(3) == 0;
    const double spacing = vertical ? random.Between(0, 1) : random.Between(-0.5, 1);
    const std::string characters = random.Below(2) == 0 ? "AB-12" : sj(u8"記号");
    const TAngle angle(random.Between(0, 2 * std::numbers::pi));
    const TBPoint start = RandomPoint(random, 10);
    const TZhdaMoji size(random.Between(0.5, 4), random.Between(0.5, 4), spacing, 1);
    auto text = boost::make_shared<TKMoji>(start, start, size, 1, angle, "Gothic", characters);
    if (vertical) {
        TBitFlg flags = text->GetStatusFlg();
        flags.SetBit(TKMoji::VerticalFlag);
        text->SetStatusFlg(flags);
    }
    TBPoint end;
    start.PolarOffset(text->GetTextWidth() * (random.Below(3) == 0 ? 0.3 : 1.0), angle, end);
    text->SetEnd(end);
    return text;
}

TZhdElemPtr RandomElement(TRandom& random, std::uint32_t nested_below)
{
    switch (random.Below(nested_below > 0 ? 6 : 5)) {
    case 0: {
        const TBPoint a = RandomPoint(random, 10), b = RandomPoint(random, 10);
        return LineElem(a.GetX(), a.GetY(), b.GetX(), b.GetY());
    }
    case 1:
        return boost::make_shared<TKCircle>(RandomPoint(random, 10), random.Between(0.1, 5),
                                            TAngle(random.Between(0, 6)), TAngle(random.Between(0.1, 6.3)),
                                            TAngle(random.Between(0, 6)), random.Between(0.2, 1.8), 0);
    case 2:
        return RandomText(random);
    case 3: {
        auto point = boost::make_shared<TKPoint>();
        point->SetPos(RandomPoint(random, 10));
        return point;
    }
    case 4: {
        auto solid = boost::make_shared<TKSolid>();
        solid->SetSolid(RandomPoint(random, 10), RandomPoint(random, 10), RandomPoint(random, 10),
                        RandomPoint(random, 10), 0);
        return solid;
    }
    default:
        return BlockElem(static_cast<std::uint32_t>(random.Below(static_cast<int>(nested_below))),
                         RandomPoint(random, 10), random.Between(-2, 2), random.Between(-2, 2),
                         random.Between(-180, 180));
    }
}

// Definitions 0 to count - 1, each of a few elements; later ones nest
// earlier ones.
void AddRandomDefinitions(TZhdData& document, TRandom& random, std::uint32_t count)
{
    for (std::uint32_t number = 0; number < count; ++number) {
        TKBlockDefine define;
        define.SetNumber(number);
        define.SetName("random " + std::to_string(number));
        TZhdElemList contents;
        for (int i = 1 + random.Below(6); i > 0; --i)
            contents.Append(RandomElement(random, number));
        define.SetElemList(contents);
        document.AppendBlockDefine(define);
    }
}

double RandomScale(TRandom& random)
{
    constexpr double picked[] = { 0, 1, -1, 0.5, -2, 1e-3, 7.5 };
    return random.Below(2) == 0 ? picked[random.Below(7)] : random.Between(-4, 4);
}

// The oracle: the extent of the placed contents, measured.
void ExpectHolds(TBlockReach& reach, const TKBlock& block, const TZhdData& document)
{
    const auto box = reach.BoxOf(block);
    ASSERT_TRUE(box);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TBPoint min(nan, nan), max(nan, nan);
    block.GetExtent(min, max, document, 0);
    EXPECT_LE(box->first.GetX(), min.GetX());
    EXPECT_LE(box->first.GetY(), min.GetY());
    EXPECT_GE(box->second.GetX(), max.GetX());
    EXPECT_GE(box->second.GetY(), max.GetY());
}

} // namespace

TEST(BlockReach, HoldsThePlacedContentsForEveryPlacement)
{
    TZhdData document;
    TRandom random(0xB10C4EAC4u);
    constexpr std::uint32_t definitions = 12;
    AddRandomDefinitions(document, random, definitions);
    TBlockReach reach(document);
    for (int i = 0; i < 2000; ++i) {
        const double degrees = random.Below(3) == 0 ? 90.0 * random.Below(4) : random.Between(-360, 360);
        const auto block = BlockElem(static_cast<std::uint32_t>(random.Below(definitions)), RandomPoint(random, 500),
                                     RandomScale(random), RandomScale(random), degrees);
        SCOPED_TRACE(testing::Message() << "placement " << i << " of definition " << block->GetBlockNumber());
        ExpectHolds(reach, *block, document);
    }
}

// One element alone, where nothing else widens the box: the cases that a
// reach of the points alone would miss.
TEST(BlockReach, HoldsALoneElementPlacedAsItIsOrScaled)
{
    auto short_end = boost::make_shared<TKMoji>(TBPoint(2.0, 1.0), TBPoint(2.5, 1.0), TZhdaMoji(3, 2, 0.5, 1), 1,
                                                TAngle(0.3), "Gothic", "ABCDEF");
    const struct {
        const char* name;
        TZhdElemPtr elem;
    } cases[] = {
        { "a text whose stored end falls short of its width", short_end },
        { "an ellipse longer across than along",
          boost::make_shared<TKCircle>(TBPoint(1.0, 2.0), 2.0, TAngle(), TAngle(6.0), TAngle(0.5), 3.0, 0) },
    };
    const struct {
        double scale_x, scale_y, degrees;
    } placements[] = { { 0, 0, 0 }, { 1, 1, 90 }, { 3, 0.5, 0 }, { -0.5, 2, 30 } };
    for (const auto& c : cases) {
        TZhdData document;
        AddDefinition(document, 1, { c.elem });
        TBlockReach reach(document);
        for (const auto& placement : placements) {
            SCOPED_TRACE(testing::Message() << c.name << " at scales " << placement.scale_x << ", "
                                            << placement.scale_y);
            ExpectHolds(reach,
                        *BlockElem(1, TBPoint(7.0, -3.0), placement.scale_x, placement.scale_y, placement.degrees),
                        document);
        }
    }
}

TEST(BlockReach, RefusesWhatDoesNotFollowItsPoints)
{
    struct Case {
        const char* name;
        TZhdElemPtr elem;
    };
    auto marker = boost::make_shared<TKPoint>();
    marker->SetPenStyle(TKPoint::MarkerPenStyle);
    auto image_text = boost::make_shared<TKMoji>();
    image_text->SetTextString("^@BMpicture.bmp,40,30");
    auto vertical_against_spacing = boost::make_shared<TKMoji>(TBPoint(0.0, 0.0), TBPoint(0.0, 0.0),
                                                               TZhdaMoji(2, 3, -1, 1), 1, TAngle(), "Gothic", "ABC");
    TBitFlg flags = vertical_against_spacing->GetStatusFlg();
    flags.SetBit(TKMoji::VerticalFlag);
    vertical_against_spacing->SetStatusFlg(flags);
    auto arc_solid = boost::make_shared<TKSolid>();
    arc_solid->SetSolid(TBPoint(5.0, 5.0), TBPoint(2.0, 1.0), TBPoint(0.0, 0.0),
                        TBPoint(2 * std::numbers::pi, TKSolid::WholeEllipseValue), 0);
    arc_solid->SetPenStyle(TKSolid::EllipseKind);
    const double infinite = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        { "a marker point keeps its own scale", marker },
        { "an image text's box comes from its text", image_text },
        { "a vertical text whose spacing works against its size", vertical_against_spacing },
        { "an arc solid", arc_solid },
        { "a dimension", boost::make_shared<TKSunpou>() },
        { "a line without end", LineElem(0, 0, infinite, 0) },
        { "a reference to a ring of definitions", BlockElem(2) },
    };
    for (const Case& c : cases) {
        TZhdData document;
        AddDefinition(document, 1, { LineElem(0, 0, 10, 0), c.elem });
        AddDefinition(document, 2, { LineElem(0, 0, 10, 0), BlockElem(3) });
        AddDefinition(document, 3, { BlockElem(2) });
        TBlockReach reach(document);
        EXPECT_FALSE(reach.BoxOf(*BlockElem(1))) << c.name;
    }
    TZhdData document;
    AddDefinition(document, 1, {});
    EXPECT_FALSE(TBlockReach(document).BoxOf(*BlockElem(1))) << "an empty definition";
    EXPECT_FALSE(TBlockReach(TZhdData()).BoxOf(*BlockElem(1))) << "no definitions";
}

// Nested scales whose product is too small for a double are a scale all the
// same, not the unset 0 that places at 1: the contents shrink onto the
// insertion point along that axis, within the reach, instead of coming back
// full size. A stored 0 inside a tiny reference still places at 1.
TEST(BlockReach, HoldsNestedScalesWhoseProductUnderflows)
{
    const struct {
        double outer_x, outer_y, inner_x, inner_y;
        // The length of the placed line at the scales' products, kept
        // exactly where they fit a double.
        double length;
    } cases[] = {
        { 1e-200, 1e-200, 1e-200, 1e-200, 0 },
        { -1e-200, 1e-200, 1e-300, -1e-200, 0 },
        { 1e-300, 2, 1e-100, 0.5, 60 },
        { 1e-200, 1e-200, 0, 0, std::hypot(100.0, 60.0) * 1e-200 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "outer " << c.outer_x << ", " << c.outer_y << ", inner " << c.inner_x
                                        << ", " << c.inner_y);
        TZhdData document;
        AddDefinition(document, 2, { LineElem(-50, -30, 50, 30) });
        AddDefinition(document, 1, { BlockElem(2, TBPoint(3.0, 4.0), c.inner_x, c.inner_y, 30) });
        const auto block = BlockElem(1, TBPoint(0.0, 0.0), c.outer_x, c.outer_y, 90);
        TBlockReach reach(document);
        ExpectHolds(reach, *block, document);
        TBPoint min, max;
        block->GetExtent(min, max, document, 0);
        // The box of a line is as long across as the line.
        EXPECT_NEAR(std::hypot(max.GetX() - min.GetX(), max.GetY() - min.GetY()), c.length, c.length * 1e-9 + 1e-300);
    }
}

// Nested scales whose products on the way lie where a double is subnormal
// keep every bit there: the contents are placed at the exact product of the
// scales, rounded once (a 20 mm line under 1e-200 · 3e-124 · 1e300 · 1e24
// is 60 mm long), and the reach of the nest holds them.
TEST(BlockReach, HoldsNestedScalesThroughTheSubnormalRangeAtTheirWholeProduct)
{
    const struct {
        double scales[4]; // outermost first
        double product;
    } cases[] = {
        { { 1e-200, 3e-124, 1e300, 1e24 }, 3 },
        { { 0x1.23456789abcdep-537, 0x1.fedcba9876543p-537, 0x1p537, 0x1p537 },
          0x1.23456789abcdep0 * 0x1.fedcba9876543p0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "product " << c.product);
        TZhdData document;
        AddDefinition(document, 4, { LineElem(0, 0, 20, 0) });
        for (std::uint32_t level = 3; level > 0; --level) {
            const double scale = c.scales[level];
            AddDefinition(document, level, { BlockElem(level + 1, TBPoint(0.0, 0.0), scale, scale) });
        }
        const auto block = BlockElem(1, TBPoint(100.0, 50.0), c.scales[0], c.scales[0]);
        TBPoint min, max;
        block->GetExtent(min, max, document, 0);
        EXPECT_DOUBLE_EQ(min.GetX(), 100);
        EXPECT_DOUBLE_EQ(max.GetX(), 100 + 20 * c.product);
        EXPECT_DOUBLE_EQ(min.GetY(), 50);
        EXPECT_DOUBLE_EQ(max.GetY(), 50);
        TBlockReach reach(document);
        ExpectHolds(reach, *block, document);
    }
}
