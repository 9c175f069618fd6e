// Writing the realistic mix (bench/support/RenderDrawing.h) as a metafile
// of the bench screen's size, as the image output writes one: the drawing
// walked onto the metafile canvas and the file's bytes made in memory (the
// output job's file is bench/image_output_bench.cpp's). Reported with
// the file's size per element of the drawing ("bytes_per_element"), which
// should stay under 100 for an EMF, and the time, under 3 s for 10^5
// elements.

#include "bench/support/BenchScreen.h"
#include "bench/support/RenderDrawing.h"
#include "document/ZhdData.h"
#include "print/MetafileCanvas.h"
#include "print/MetafileSink.h"

#include <benchmark/benchmark.h>

#include <cstddef>

namespace {

void WriteMix(benchmark::State& state, TMetafileKind kind)
{
    const auto count = static_cast<int>(state.range(0));
    TZhdData& document = FittedRenderMixDrawing(count);
    std::size_t bytes = 0;
    for (auto _ : state) {
        TMetafileBytes file;
        TMetafileCanvas canvas(kind, BenchScreenWidth, BenchScreenHeight, file);
        DrawDocument(document, canvas);
        canvas.Finish();
        bytes = file.Bytes().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes_per_element"] = static_cast<double>(bytes) / count;
    state.counters["megabytes"] = static_cast<double>(bytes) / (1 << 20);
}

void BM_MixAsEmf(benchmark::State& state)
{
    WriteMix(state, TMetafileKind::Emf);
}

void BM_MixAsWmf(benchmark::State& state)
{
    WriteMix(state, TMetafileKind::Wmf);
}

} // namespace

BENCHMARK(BM_MixAsEmf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixAsWmf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
