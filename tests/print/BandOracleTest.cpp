// An image file drawn in bands against the same file drawn in one piece,
// the oracle, over the benchmarks' generated drawings: lines and dashes,
// arcs and ellipses, points, texts, block references, plain and arc solids
// and dimensions, references whose nested scales underflow, and nests of
// definitions that drawing cuts short (deep chains, rings). Each band
// leaves out the elements that cannot reach it. With thin pens and dots of a
// millimetre around every point, or with pens up to 40 pixels wide, an
// element that ends just outside a band still draws into it, and the banded
// file must show it as the whole one does, at every banded depth.

#include "tests/elements/BlockFixture.h"
#include "tests/print/BandedImage.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/TempDir.h"

#include "bench/support/BlockSolidDrawing.h"
#include "bench/support/MixedDrawing.h"
#include "bench/support/Random.h"
#include "bench/support/RenderDrawing.h"
#include "bench/support/TextDrawing.h"
#include "document/ZhdData.h"
#include "print/OutputImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// 100 x 60 mm of the drawing at 300 dpi, in bands of 40 rows.
constexpr TBandedFrame frame { 100, 60, 1181, 709 };
constexpr std::uint64_t narrow_band_bytes = frame.BandBytesOfRows(40);

// Every element kind of the mix on its grid of 1000 columns, a row a
// millimetre, the colours 1 to 8 in turn.
std::unique_ptr<TZhdData> EveryKindDrawing()
{
    auto document = std::make_unique<TZhdData>();
    AppendMixedBlockDefinitions(*document);
    for (int i = 0; i < 6000; ++i) {
        TZhdElemPtr elem = MixedElement(i);
        elem->SetPenColor(static_cast<std::uint16_t>(1 + i % 8));
        document->GetElemListPtr().Append(elem);
    }
    return document;
}

// References that hold references, their scales multiplying to less than a
// double holds, over definitions as large as the frame: the contents shrink
// onto the insertion points, which is all the references' reach covers.
std::unique_ptr<TZhdData> UnderflowingScalesDrawing()
{
    auto document = std::make_unique<TZhdData>();
    AddDefinition(*document, 2, { LineElem(-50, -30, 50, 30), LineElem(-50, 30, 50, -30) });
    AddDefinition(*document, 1, { BlockElem(2, TBPoint(0.0, 0.0), 1e-200, -1e-200) });
    for (int i = 0; i < 8; ++i)
        document->GetElemListPtr().Append(BlockElem(1, TBPoint(-40.0 + 10 * i, -25.0 + 7 * i), 1e-200, 1e-200, 15.0 * i));
    return document;
}

// Nests of definitions that drawing cuts short: a chain deeper than drawing
// nests, whose last levels hold the widest pens, a ring of three definitions
// placing one another, turned and scaled, a definition that places itself,
// and one that places them all. References to them lie anywhere on the
// frame, and just above or below the border of a band, where their
// contents' pens reach across it.
std::unique_ptr<TZhdData> NestsDrawing()
{
    auto document = std::make_unique<TZhdData>();
    const auto coloured = [](TZhdElemPtr elem, int colour) {
        elem->SetPenColor(static_cast<std::uint16_t>(colour));
        return elem;
    };
    constexpr int chain = 40;
    for (int k = 0; k < chain; ++k) {
        const auto number = static_cast<std::uint32_t>(100 + k);
        const int colour = 1 + k * 8 / chain;
        if (k + 1 < chain)
            AddDefinition(*document, number,
                          { coloured(LineElem(0, 0, 1.5, 0), colour), BlockElem(number + 1, TBPoint(0.3, 0.1)) });
        else
            AddDefinition(*document, number, { coloured(LineElem(0, 0, 1.5, 0), 8) });
    }
    AddDefinition(*document, 200,
                  { coloured(LineElem(0, 0, 2, 1), 3), BlockElem(201, TBPoint(1.0, 0.0), 0.8, 0.8, 40) });
    AddDefinition(*document, 201,
                  { coloured(LineElem(0, 0, 0, 2), 5), BlockElem(202, TBPoint(0.0, 1.0), 1.2, 0.9, 90) });
    AddDefinition(*document, 202,
                  { coloured(LineElem(0, 1, 2, 1), 7), BlockElem(200, TBPoint(-1.0, 0.5), 1, 1, -30) });
    AddDefinition(*document, 300,
                  { coloured(LineElem(-1, 0, 1, 0), 6), BlockElem(300, TBPoint(0.5, 0.5), 0.9, 0.9) });
    AddDefinition(*document, 400,
                  { BlockElem(100, TBPoint(0.0, 0.0)), BlockElem(201, TBPoint(3.0, 0.0)),
                    BlockElem(300, TBPoint(0.0, 3.0), 0.5, 0.5, 10) });
    constexpr std::uint32_t placed[] = { 100, 110, 135, 200, 201, 202, 300, 400 };
    TRandom random(0x4E575u);
    const auto reference = [&](TBPoint at) {
        document->GetElemListPtr().Append(BlockElem(placed[random.Below(8)], at, 1, 1, random.Below(4) * 90.0));
    };
    for (int i = 0; i < 200; ++i)
        reference(TBPoint(random.Between(-55, 55), random.Between(-35, 35)));
    // The frame's rows are 60 / 709 mm high from its top at y 30; a band
    // is 40 rows.
    constexpr double row = 60.0 / 709;
    for (int border = 40; border < 709; border += 40) {
        for (const double off : { -2.5, -1.2, -0.4, 0.4, 1.2, 2.5 })
            reference(TBPoint(random.Between(-45, 45), 30 - border * row + off));
    }
    return document;
}

struct TGenerated {
    const char* name;
    std::function<std::unique_ptr<TZhdData>()> make;
    // Where the frame's centre lies on it.
    TBPoint centre;
};

// The print pens of colours 1 to 8, each in a colour of its own: widths in
// pixels (a job draws the drawing's pen widths as pixels) and the radius of
// their dots in millimetres (a millimetre is some 12 pixels at 300 dpi).
struct TPenSet {
    const char* name;
    int (*width)(int number);
    double (*dot_radius)(int number);
};

const TPenSet pen_sets[] = {
    { "thin pens and dots of a millimetre", [](int number) { return 1 + number % 2; },
      [](int number) { return 0.9 + 0.05 * number; } },
    { "pens of 5 to 40 pixels", [](int number) { return 5 * number; }, [](int) { return 0.18; } },
};

void UsePens(TZhdData& document, const TPenSet& set)
{
    auto& pens = document.GetPrtPenMapPtr();
    for (int number = 1; number <= 8; ++number) {
        TZhdPrtPen& pen = pens[std::to_string(number)];
        pen.SetColor(PackColor(40 * number, 255 - 30 * number, (90 * number) % 256));
        pen.SetWidth(set.width(number));
        pen.SetPointRadius(set.dot_radius(number));
    }
    pens["B"].SetColor(PackColor(255, 255, 255));
    document.GetInfoRegPtr().ColorPrint = 1;
}

// The drawing with the pens, its frame at the generated centre, drawn at
// each banded depth in narrow bands and in one.
void ExpectBandsGiveTheWholeFile(const TGenerated& generated, const TPenSet& pens, const TempDir& folder)
{
    const std::unique_ptr<TZhdData> document = generated.make();
    UsePens(*document, pens);
    ShowFrame(*document, generated.centre, frame);
    for (const int bits : { 1, 4, 8, 16 }) {
        SCOPED_TRACE(bits);
        const std::vector<std::uint8_t> whole = DrawnFile(*document, frame, bits, BandBytes, folder);
        const std::vector<std::uint8_t> banded = DrawnFile(*document, frame, bits, narrow_band_bytes, folder);
        ASSERT_EQ(banded.size(), whole.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < whole.size(); ++i)
            differing += banded[i] != whole[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << "bytes of the file";
    }
}

} // namespace

TEST(BandOracle, BandsGiveTheFileOfOnePieceForEveryGeneratedDrawing)
{
    UseTestScreen();
    const TempDir folder;
    const TGenerated drawings[] = {
        { "lines, arcs and points", [] { return GenerateRenderDrawing(20000); }, TBPoint(0, 0) },
        { "the mix with texts and blocks", [] { return GenerateRenderMixDrawing(20000); }, TBPoint(0, 0) },
        { "arc solids", [] { return GenerateArcSolidDrawing(5000); }, TBPoint(0, 0) },
        { "texts", [] { return GenerateTextDrawing(5000); }, TBPoint(0, 0) },
        { "every kind", EveryKindDrawing, TBPoint(60, 3) },
        { "references whose scales underflow together", UnderflowingScalesDrawing, TBPoint(0, 0) },
        { "nests cut short: a deep chain, a ring, a definition placing itself", NestsDrawing, TBPoint(0, 0) },
    };
    for (const TGenerated& generated : drawings) {
        for (const TPenSet& pens : pen_sets) {
            SCOPED_TRACE(std::string(generated.name) + ", " + pens.name);
            ExpectBandsGiveTheWholeFile(generated, pens, folder);
        }
    }
}
