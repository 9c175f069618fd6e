// References that hold references, two to five levels deep, whose scales
// multiply to a product a double holds, or to one below its range, by way
// of products that no double holds: placing multiplies them from the
// outermost reference in (1e-200 · 1e-200 · 1e200 · 1e200 is 1), the reach
// from the innermost out (1e5 · 1e200 · 1e-200 · 1e-200 is 1e-195). The
// oracle is one reference at the product of the scales, worked out by
// adding their binary logarithms: the chain's contents are placed where the
// oracle's are, its reach is the oracle's, and its picture is the oracle's,
// drawn in one piece and in bands.

#include "tests/elements/BlockFixture.h"
#include "tests/print/BandedImage.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/TempDir.h"

#include "document/ZhdData.h"
#include "elements/BlockReach.h"
#include "print/OutputImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

namespace {

// 100 x 60 mm of the drawing at 300 dpi around the origin, in bands of 40
// rows.
constexpr TBandedFrame frame { 100, 60, 1181, 709 };
constexpr std::uint64_t narrow_band_bytes = frame.BandBytesOfRows(40);

// The innermost definition: two lines across, 20 mm by 12 mm at scale 1.
constexpr std::uint32_t innermost = 100;
constexpr double half_width = 10;
constexpr double half_height = 6;

std::unique_ptr<TZhdData> WithInnermost()
{
    auto document = std::make_unique<TZhdData>();
    AddDefinition(*document, innermost,
                  { LineElem(-half_width, -half_height, half_width, half_height),
                    LineElem(-half_width, half_height, half_width, -half_height) });
    return document;
}

// The chain: a reference at the first scale, at the origin, to definition
// 1, which holds one at the second scale to definition 2, and so on; the
// last one places the innermost definition.
std::unique_ptr<TZhdData> ChainDrawing(const std::vector<double>& scales)
{
    auto document = WithInnermost();
    const auto number = [&](std::size_t level) {
        return level + 1 == scales.size() ? innermost : static_cast<std::uint32_t>(level + 1);
    };
    for (std::size_t level = 1; level < scales.size(); ++level)
        AddDefinition(*document, static_cast<std::uint32_t>(level),
                      { BlockElem(number(level), TBPoint(0.0, 0.0), scales[level], scales[level]) });
    document->GetElemListPtr().Append(BlockElem(number(0), TBPoint(0.0, 0.0), scales[0], scales[0]));
    return document;
}

// The oracle's scale: the product of the scales (an unset 0 counting as 1)
// by the sum of their binary logarithms. A product too small for a double
// is kept at the smallest one of its sign, as a reference keeps it: a 0
// would be unset and place at 1.
double ProductOracle(const std::vector<double>& scales)
{
    double log2 = 0;
    bool negative = false;
    for (const double scale : scales) {
        if (scale == 0)
            continue;
        log2 += std::log2(std::fabs(scale));
        negative = negative != (scale < 0);
    }
    double product = std::exp2(log2);
    if (product == 0)
        product = std::numeric_limits<double>::denorm_min();
    return negative ? -product : product;
}

std::unique_ptr<TZhdData> OracleDrawing(double scale)
{
    auto document = WithInnermost();
    document->GetElemListPtr().Append(BlockElem(innermost, TBPoint(0.0, 0.0), scale, scale));
    return document;
}

const TKBlock& OnlyReference(const TZhdData& document)
{
    return dynamic_cast<const TKBlock&>(*document.GetElemListPtr().Front());
}

struct TBox {
    TBPoint min, max;
};

TBox ExtentOf(const TZhdData& document)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TBox box { TBPoint(nan, nan), TBPoint(nan, nan) };
    OnlyReference(document).GetExtent(box.min, box.max, document, 0);
    return box;
}

// Near within rounding, or both within the smallest sizes a double holds.
void ExpectNear(double actual, double expected, const char* what)
{
    EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-9 + 1e-300) << what;
}

// Its contents are placed where the oracle's would be: the lines across,
// scaled by the product about the origin.
void ExpectPlacedAtTheProduct(const TZhdData& chain, double product)
{
    const TBox extent = ExtentOf(chain);
    const double size = std::fabs(product);
    ExpectNear(extent.min.GetX(), -half_width * size, "placed left side");
    ExpectNear(extent.min.GetY(), -half_height * size, "placed bottom");
    ExpectNear(extent.max.GetX(), half_width * size, "placed right side");
    ExpectNear(extent.max.GetY(), half_height * size, "placed top");
}

// Its reach holds its placed contents and lies within the oracle's
// contents turned any way about the insertion point: a nested reference
// reaches as far as its contents may lie, whatever its turn.
void ExpectReachOfTheProduct(const TZhdData& chain, double product)
{
    const auto box = TBlockReach(chain).BoxOf(OnlyReference(chain));
    ASSERT_TRUE(box) << "the reach refused";
    const TBox extent = ExtentOf(chain);
    EXPECT_LE(box->first.GetX(), extent.min.GetX());
    EXPECT_LE(box->first.GetY(), extent.min.GetY());
    EXPECT_GE(box->second.GetX(), extent.max.GetX());
    EXPECT_GE(box->second.GetY(), extent.max.GetY());
    const double turned_any_way = std::hypot(half_width, half_height) * std::fabs(product) * (1 + 1e-6) + 1e-300;
    for (const double side : { box->first.GetX(), box->first.GetY(), box->second.GetX(), box->second.GetY() })
        EXPECT_LE(std::fabs(side), turned_any_way) << "the reach beyond the contents";
}

// How many bytes of two files of one size differ (all of the longer's when
// their sizes differ).
std::size_t DifferingBytes(const std::vector<std::uint8_t>& file, const std::vector<std::uint8_t>& other)
{
    if (file.size() != other.size())
        return std::max(file.size(), other.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < file.size(); ++i)
        differing += file[i] != other[i] ? 1 : 0;
    return differing;
}

std::vector<std::uint8_t> DrawnAt8Bits(TZhdData& document, std::uint64_t band_bytes, const TempDir& folder)
{
    ShowFrame(document, TBPoint(0.0, 0.0), frame);
    return DrawnFile(document, frame, 8, band_bytes, folder);
}

} // namespace

TEST(BlockScaleChain, PlacesReachesAndDrawsAsOneReferenceAtTheProduct)
{
    UseTestScreen();
    const TempDir folder;
    const struct {
        const char* name;
        // From the outermost reference in.
        std::vector<double> scales;
    } chains[] = {
        { "below the range and back to 1", { 1e-200, 1e-200, 1e200, 1e200 } },
        { "below the range and back to 1e-77", { 1e-200, 1e-200, 1e300, 1e23 } },
        { "1e-77 the other way round", { 1e23, 1e-200, 1e-200, 1e300 } },
        { "the reach below the range from the innermost out", { 1e5, 1e200, 1e-200, 1e-200 } },
        { "above the range and back", { 1e200, 1e200, -1e-300 } },
        { "the reach above the range and back", { -1e-300, 1e200, 1e200 } },
        { "two levels below the range", { 1e-300, -1e-300 } },
        { "two levels that a double holds", { 1e300, 1e-300 } },
        { "five levels with signs", { -1e-150, 1e-150, -1e-150, 1e250, 1e200 } },
        { "five levels below and above", { 1e300, 1e300, 1e-300, 1e-300, 1e-300 } },
        { "an unset scale among them", { 1e-200, 0, 1e-200, 1e250, 1e150 } },
        { "ordinary scales", { 2, 0.5, -3 } },
    };
    const std::vector<std::uint8_t> blank = DrawnAt8Bits(*WithInnermost(), BandBytes, folder);
    for (const auto& c : chains) {
        SCOPED_TRACE(c.name);
        const double product = ProductOracle(c.scales);
        const std::unique_ptr<TZhdData> chain = ChainDrawing(c.scales);
        ExpectPlacedAtTheProduct(*chain, product);
        ExpectReachOfTheProduct(*chain, product);
        const std::unique_ptr<TZhdData> oracle = OracleDrawing(product);
        const std::vector<std::uint8_t> expected = DrawnAt8Bits(*oracle, BandBytes, folder);
        // Lines about the frame's size show: the pictures are not both blank.
        if (std::fabs(product) > 0.1 && std::fabs(product) < 10) {
            EXPECT_NE(DifferingBytes(expected, blank), 0u) << "the oracle draws its lines";
        }
        EXPECT_EQ(DifferingBytes(DrawnAt8Bits(*chain, BandBytes, folder), expected), 0u) << "in one piece";
        EXPECT_EQ(DifferingBytes(DrawnAt8Bits(*chain, narrow_band_bytes, folder), expected), 0u) << "in bands";
    }
}
