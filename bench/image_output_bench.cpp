// Writing an image file as a user's image output runs it: every measured run
// is a fresh process (this program started again with --output-run) that
// loads the saved drawing, makes the job's working copy of it, and writes
// the whole A1 sheet (841 x 594 mm, frame at 1:1) at 300 dpi through the
// output job: 9933 x 7016 pixels.
//
// - the realistic mix (bench/support/RenderDrawing.h) as a 24-bit BMP (one
//   32-bit image) and as a 1-bit BMP (drawn in bands);
// - the same mix, its block references included, as an EMF and as a WMF
//   of the same sheet: the records go to the file as they are made, so the
//   job's peak is what the drawing's walk takes, not a multiple of the
//   file's size ("file_mb");
// - refusing an oversize image (2000 x 2000 mm at 9600 dpi), in this
//   process;
// - one arc solid, a sector across a frame of 200 x 200 mm, as an EMF of
//   the largest size the file holds (EmfMaxPixels on each side), in this
//   process: a metafile keeps figures, and the solid's outline takes the
//   chords within half a pixel, not a point per pixel ("file_mb").
//
// The time is the output job's, from the save dialog's answer to the file
// written. The memory is what the job adds to the drawing and its working
// copy: the process's resident high-water mark is reset once the copy is
// made (/proc/self/clear_refs), and the job's peak is that mark at the end
// less the resident size before the job. "estimate_mb" is what the output
// dialog shows, width x height x bits / 8.

#include "bench/support/BenchFolder.h"
#include "bench/support/FreshProcess.h"
#include "bench/support/RenderDrawing.h"
#include "bench/support/RunBenchmarks.h"
#include "document/ZhdData.h"
#include "elements/KSolid.h"
#include "platform/Tick.h"
#include "print/ImageOutput.h"
#include "print/OutputImage.h"
#include "render/InfoReg.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>


#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view run_flag = "--output-run";
constexpr int a1_dpi = 300;
// Every element of the list, images shared, as the progress dialog copies.
constexpr int every_element = 2;
constexpr int share_images = 1;

// The output job as no window shows it, writing `file`.
TImageOutputHost HostWriting(const std::filesystem::path& file)
{
    TImageOutputHost host;
    host.job = WindowlessJobHost();
    host.choose_file = [file](const std::string&) { return std::optional(file); };
    host.show_file = [](const std::filesystem::path&) {};
    host.physical_memory = PhysicalMemoryBytes();
    return host;
}

TImageOutputSettings A1At300Dpi(int bits, const std::string& extension = "bmp")
{
    TImageOutputSettings settings;
    settings.Extension = extension;
    settings.WidthMm = RenderSheetWidth;
    settings.HeightMm = RenderSheetHeight;
    settings.Dpi = a1_dpi;
    settings.PixelWidth = static_cast<int>(RenderSheetWidth / 25.4 * a1_dpi + 0.5);
    settings.PixelHeight = static_cast<int>(RenderSheetHeight / 25.4 * a1_dpi + 0.5);
    settings.BitCount = bits;
    return settings;
}

double EstimateMegabytes(const TImageOutputSettings& settings)
{
    return static_cast<double>(settings.PixelWidth) * settings.PixelHeight * settings.BitCount / 8 / (1 << 20);
}

// The process of one run: loads `drawing`, writes it as `extension` at
// `bits` to `file` and prints "<job peak MB> <output seconds>".
int RunMeasuredProcess(int argc, char** argv)
{
    if (argc != 6)
        return 2;
    const std::string extension = argv[2];
    const int bits = std::atoi(argv[3]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    TZhdData displayed;
    if (displayed.LoadFromFile(argv[4]).status != TLoadStatus::Loaded)
        return 3;
    TZhdData copy;
    copy.AssignAll(displayed);
    copy.GetElemListPtr().Copy(displayed.GetElemListPtr(), displayed, every_element, share_images);
    TZhdZoomF frame;
    frame.SetScale(1.0);
    copy.GetHeadPtr().SetPrinterArea(frame);
    copy.GetInfoRegPtr().ColorPrint = 1;

    const std::filesystem::path file = argv[5];
    const TImageOutputHost host = HostWriting(file);
    bench::ResetResidentPeak();
    const double before = bench::ProcessStatusMegabytes("VmRSS:");
    const auto start = Clock::now();
    const TImageOutputOutcome outcome = OutputContinuation(copy, A1At300Dpi(bits, extension), host);
    const double seconds = SecondsSince(start);
    if (outcome.result != TImageOutputResult::Written)
        return 4;
    std::printf("%.1f %.6f\n", bench::ProcessStatusMegabytes("VmHWM:") - before, seconds);
    return 0;
}

struct TRunFigures {
    double job_peak_mb = 0;
    double output_seconds = 0;
    double file_mb = 0;
};

std::optional<TRunFigures> RunFreshProcess(const std::string& extension, int bits, const std::string& drawing)
{
    const std::string file =
        (bench::BenchFolder() / ("a1_" + std::to_string(bits) + "." + extension)).string();
    const std::optional<std::string> text =
        bench::RunThisProgram({ std::string(run_flag), extension, std::to_string(bits), drawing, file });
    std::error_code error;
    const std::uintmax_t file_bytes = std::filesystem::file_size(file, error);
    std::filesystem::remove(file, error);
    if (!text)
        return std::nullopt;
    TRunFigures figures;
    figures.file_mb = static_cast<double>(file_bytes) / (1 << 20);
    std::istringstream fields(*text);
    if (!(fields >> figures.job_peak_mb >> figures.output_seconds))
        return std::nullopt;
    return figures;
}

// One fresh process for each iteration writing the mix of the state's first
// argument as `extension`: the mean output time ("output_s") and the worst
// peak ("job_peak_mb") in the counters, and the figures of the last run;
// nothing when a run failed.
std::optional<TRunFigures> MeasureRuns(benchmark::State& state, const std::string& extension, int bits)
{
    const std::string drawing =
        bench::DrawingFile("mix", static_cast<int>(state.range(0)), GenerateRenderMixDrawing);
    if (drawing.empty()) {
        state.SkipWithError("the generated drawing was not saved");
        return std::nullopt;
    }
    TRunFigures last;
    double worst_peak = 0;
    double seconds = 0;
    for (auto _ : state) {
        const std::optional<TRunFigures> run = RunFreshProcess(extension, bits, drawing);
        if (!run) {
            state.SkipWithError("an output process failed");
            return std::nullopt;
        }
        state.SetIterationTime(run->output_seconds);
        seconds += run->output_seconds;
        worst_peak = std::max(worst_peak, run->job_peak_mb);
        last = *run;
    }
    state.counters["output_s"] = seconds / static_cast<double>(state.iterations());
    state.counters["job_peak_mb"] = worst_peak;
    return last;
}

// Args: element count, bits per pixel.
void BM_OutputA1Bmp(benchmark::State& state)
{
    const int bits = static_cast<int>(state.range(1));
    if (!MeasureRuns(state, "bmp", bits))
        return;
    const double estimate = EstimateMegabytes(A1At300Dpi(bits));
    state.counters["estimate_mb"] = estimate;
    // The goals: 24 bits 1.4 x the estimate + 64 MB, 1 bit the estimate +
    // 64 MB.
    state.counters["peak_budget_mb"] = (bits == 24 ? 1.4 : 1.0) * estimate + 64;
}
BENCHMARK(BM_OutputA1Bmp)
    ->Args({ 10000, 24 })
    ->Args({ 10000, 1 })
    ->Args({ 1000000, 24 })
    ->Args({ 1000000, 1 })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Args: element count, 0 for an EMF or 1 for a WMF.
void BM_OutputA1Metafile(benchmark::State& state)
{
    const std::optional<TRunFigures> run = MeasureRuns(state, state.range(1) == 0 ? "emf" : "wmf", 24);
    if (run)
        state.counters["file_mb"] = run->file_mb;
}
BENCHMARK(BM_OutputA1Metafile)
    ->Args({ 10000, 0 })
    ->Args({ 10000, 1 })
    ->Args({ 100000, 0 })
    ->Args({ 100000, 1 })
    ->Args({ 1000000, 0 })
    ->Args({ 1000000, 1 })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void BM_RefuseOversizeImage(benchmark::State& state)
{
    TZhdData document;
    TImageOutputSettings settings = A1At300Dpi(24);
    settings.WidthMm = settings.HeightMm = 2000;
    settings.Dpi = 9600;
    settings.PixelWidth = settings.PixelHeight = 755906;
    // Refused before the save dialog is asked.
    const TImageOutputHost host = HostWriting(bench::BenchFolder() / "oversize.bmp");
    for (auto _ : state) {
        if (OutputContinuation(document, settings, host).result != TImageOutputResult::TooLarge) {
            state.SkipWithError("not refused");
            return;
        }
    }
}
BENCHMARK(BM_RefuseOversizeImage)->Unit(benchmark::kMicrosecond);

void BM_ArcSolidAsLargestEmf(benchmark::State& state)
{
    TZhdData document;
    auto sector = boost::make_shared<TKSolid>();
    sector->SetPenStyle(101);
    sector->SetSolid(TBPoint(0.0, 0.0), TBPoint(90.0, 1.0), TBPoint(0.0, std::numbers::pi / 6),
                     TBPoint(5 * std::numbers::pi / 3, 0.0), 0);
    document.GetElemListPtr().Append(sector);
    TZhdZoomF frame;
    frame.SetScale(1.0);
    document.GetHeadPtr().SetPrinterArea(frame);
    TImageOutputSettings settings;
    settings.Extension = "emf";
    settings.WidthMm = settings.HeightMm = 200;
    settings.PixelWidth = settings.PixelHeight = EmfMaxPixels;
    settings.Dpi = static_cast<int>(EmfMaxPixels / (200 / 25.4));
    const std::filesystem::path file = bench::BenchFolder() / "arc_solid.emf";
    const TImageOutputHost host = HostWriting(file);
    for (auto _ : state) {
        if (OutputContinuation(document, settings, host).result != TImageOutputResult::Written) {
            state.SkipWithError("not written");
            return;
        }
    }
    std::error_code error;
    state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(file, error)) / (1 << 20);
    std::filesystem::remove(file, error);
}
BENCHMARK(BM_ArcSolidAsLargestEmf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && argv[1] == run_flag)
        return RunMeasuredProcess(argc, argv);
    return bench::RunBenchmarks(argc, argv);
}
