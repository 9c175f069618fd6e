// What nested block references cost to place, where every level multiplies
// its scales by the product of the levels outside it and only the double a
// point is placed with is rounded (core/WideNumber.h):
//
// - chains of 8 nested scales and a coordinate placed at their product,
//   multiplied as placing does it, 10^3, 10^4 and 10^5 chains;
// - the extents of 10^3, 10^4 and 10^5 references to definitions nested
//   three deep (two references a level, scales of 0.5 to 2, quarter turns,
//   80 placed elements a reference), asked the first time, which places
//   every copy on every level (a fresh copy of the drawing each time);
// - a chain of 100, 1,000 and 3,000 block definitions, each placing the
//   next, on a plan of 2,000 elements (bench/support/ChainDrawing.h),
//   beside the plan alone, placed from the plan by one reference to its
//   top (arguments depth/0) or by a reference to every level (depth/1),
//   drawn on the screen and as an image file's output draws it (the print
//   pens, band by band). Drawing nests only a few dozen levels deep; the
//   time should grow with the depth no faster than linearly;
// - a selected nest 8, 16, 24 and 32 deep on the same plan (its top placed
//   by one selected reference, bench/support/ChainDrawing.h), drawn on the
//   screen, where the selection overlay draws it again, and the selection
//   alone, as the layer bars draw it over the view. Each level's drawing
//   once drew the next both in its passes and in its overlay, 2^depth; the
//   time should grow linearly with the depth.

#include "bench/support/BenchScreen.h"
#include "bench/support/BlockSolidDrawing.h"
#include "bench/support/ChainDrawing.h"
#include "bench/support/Random.h"
#include "core/WideNumber.h"
#include "document/KBlockDefine.h"
#include "document/ZhdData.h"
#include "elements/KBlock.h"
#include "platform/ImageCanvas.h"
#include "print/BandCanvas.h"
#include "render/InfoReg.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int scales_per_chain = 8;
constexpr int definitions_per_level = 10;
constexpr int references_per_level = 2;

void BM_NestedScaleChains(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TRandom random(0x5CA1Eu);
    std::vector<std::array<double, scales_per_chain + 1>> chains(static_cast<std::size_t>(count));
    for (auto& chain : chains) {
        for (int i = 0; i < scales_per_chain; ++i)
            chain[static_cast<std::size_t>(i)] = random.Between(0.5, 2);
        chain[scales_per_chain] = random.Between(-10, 10);
    }
    for (auto _ : state) {
        double sum = 0;
        for (const auto& chain : chains) {
            TWideNumber product(chain[0]);
            for (int i = 1; i < scales_per_chain; ++i)
                product = TWideNumber(chain[static_cast<std::size_t>(i)]) * product;
            sum += (TWideNumber(chain[scales_per_chain]) * product).Nearest();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_NestedScaleChains)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

boost::shared_ptr<TKBlock> ScaledReference(TRandom& random, int number, double reach)
{
    auto block = boost::make_shared<TKBlock>();
    block->SetBlock(TBPoint(random.Between(-reach, reach), random.Between(-reach, reach)), random.Between(0.5, 2),
                    random.Between(0.5, 2), TAngle(random.Below(4) * std::numbers::pi / 2), number);
    return block;
}

// The symbols of BlockSolidDrawing.h at the bottom; definitions 100 + i and
// 200 + i hold references to the level below; the drawing's references
// place the top level.
std::unique_ptr<TZhdData> GenerateNestedDrawing(int count)
{
    auto document = std::make_unique<TZhdData>();
    TRandom random(0x4E57u + static_cast<std::uint64_t>(count));
    AppendSymbolDefinitions(*document, random, 0, 0);
    for (int level = 1; level <= 2; ++level) {
        for (int i = 0; i < definitions_per_level; ++i) {
            TKBlockDefine define;
            define.SetNumber(static_cast<std::uint32_t>(100 * level + i));
            define.SetName("level " + std::to_string(level) + " " + std::to_string(i));
            TZhdElemList contents;
            for (int j = 0; j < references_per_level; ++j) {
                const int below = level == 1 ? random.Below(BlockDefinitionCount)
                                             : 100 * (level - 1) + random.Below(definitions_per_level);
                contents.Append(ScaledReference(random, below, 20));
            }
            define.SetElemList(contents);
            document->AppendBlockDefine(define);
        }
    }
    for (int i = 0; i < count; ++i)
        document->GetElemListPtr().Append(ScaledReference(random, 200 + random.Below(definitions_per_level), 400));
    return document;
}

void BM_NestedReferencesFirstExtents(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    static std::map<int, std::unique_ptr<TZhdData>> drawings;
    std::unique_ptr<TZhdData>& generated = drawings[count];
    if (!generated)
        generated = GenerateNestedDrawing(count);
    for (auto _ : state) {
        state.PauseTiming();
        auto document = std::make_unique<TZhdData>(*generated); // nothing placed yet
        state.ResumeTiming();
        const TZhdElemList& references = document->GetElemListPtr();
        for (auto it = references.Begin(); it != references.End(); ++it) {
            TBPoint min, max;
            (*it)->GetExtent(min, max, *document, 1);
            benchmark::DoNotOptimize(min);
        }
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_NestedReferencesFirstExtents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

constexpr int output_bands = 4;

// The drawing of the key, made by `generate` and fitted to the bench screen
// once for the run.
template <typename Key, typename Generate>
TZhdData& FittedOnce(const Key& key, Generate generate)
{
    static std::map<Key, std::unique_ptr<TZhdData>> drawings;
    std::unique_ptr<TZhdData>& drawing = drawings[key];
    if (!drawing) {
        drawing = generate();
        FitSheet(*drawing);
    }
    return *drawing;
}

// The drawing of the arguments: the depth, and 1 for a reference to every
// level.
TZhdData& ChainDrawing(const benchmark::State& state)
{
    return FittedOnce(std::pair { state.range(0), state.range(1) }, [&] {
        return GeneratePlanWithChain(static_cast<int>(state.range(0)),
                                     state.range(1) != 0 ? TChainPlacement::EveryLevel : TChainPlacement::Top);
    });
}

void ChainArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({ 0, 0 });
    for (const int every_level : { 0, 1 }) {
        for (const int depth : { 100, 1000, 3000 })
            benchmark->Args({ depth, every_level });
    }
    benchmark->Unit(benchmark::kMillisecond);
}

// Each benchmark draws once before it is timed: the placed copies are made
// then, as for every redraw but a drawing's first.
template <typename Draw>
void TimeOnScreen(benchmark::State& state, Draw draw)
{
    TImageCanvas canvas(BenchScreenWidth, BenchScreenHeight);
    draw(canvas);
    for (auto _ : state)
        benchmark::DoNotOptimize(draw(canvas));
}

void BM_DrawChainOnScreen(benchmark::State& state)
{
    TZhdData& document = ChainDrawing(state);
    TimeOnScreen(state, [&](TCanvas& canvas) { return DrawDocument(document, canvas); });
}
BENCHMARK(BM_DrawChainOnScreen)->Apply(ChainArguments);

// As an image file's output draws it: with the print pens and their
// widths, the screen's pixels in four bands, each drawn on its own.
void BM_DrawChainInBands(benchmark::State& state)
{
    TZhdData& document = ChainDrawing(state);
    TInfoREG& info = document.GetInfoRegPtr();
    const int line_width_display = info.LineWidthDisplay;
    info.OutputJob = 1;
    info.LineWidthDisplay = 1;
    const int band_rows = BenchScreenHeight / output_bands;
    QImage band(BenchScreenWidth, band_rows, QImage::Format_RGB32);
    const auto draw_bands = [&] {
        int drawn = 0;
        for (int top = 0; top < BenchScreenHeight; top += band_rows) {
            TBandCanvas canvas(BenchScreenWidth, BenchScreenHeight, top, band);
            drawn += DrawDocument(document, canvas);
        }
        return drawn;
    };
    draw_bands();
    for (auto _ : state)
        benchmark::DoNotOptimize(draw_bands());
    info.OutputJob = 0;
    info.LineWidthDisplay = line_width_display;
}
BENCHMARK(BM_DrawChainInBands)->Apply(ChainArguments);

// The selected nest of the argument's depth.
TZhdData& SelectedNestDrawing(const benchmark::State& state)
{
    const int depth = static_cast<int>(state.range(0));
    return FittedOnce(depth, [depth] { return GeneratePlanWithSelectedNest(depth); });
}

void SelectedNestArguments(benchmark::internal::Benchmark* benchmark)
{
    for (const int depth : { 8, 16, 24, 32 })
        benchmark->Arg(depth);
    benchmark->Unit(benchmark::kMillisecond);
}

void BM_DrawSelectedNestOnScreen(benchmark::State& state)
{
    TZhdData& document = SelectedNestDrawing(state);
    TimeOnScreen(state, [&](TCanvas& canvas) { return DrawDocument(document, canvas); });
}
BENCHMARK(BM_DrawSelectedNestOnScreen)->Apply(SelectedNestArguments);

void BM_DrawSelectedNestAlone(benchmark::State& state)
{
    TZhdData& document = SelectedNestDrawing(state);
    document.RefreshLayerStates();
    TimeOnScreen(state, [&](TCanvas& canvas) { return document.GetElemListPtr().DrawSelected(canvas, document); });
}
BENCHMARK(BM_DrawSelectedNestAlone)->Apply(SelectedNestArguments);

} // namespace
