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
// - the pacing of the job at 1x, 10x and 100x the pixels (the mix of 20 000
//   elements on the A1 sheet at 60, 190 and 600 dpi, as a 24-bit BMP, as a
//   JPEG and as a 1-bit BMP drawn in bands): the longest time between two
//   runs of the events (the progress dialog's turn), in each stage
//   ("gap_<stage>_ms"; what comes after the last run, the memory given back
//   and the file put in place, counts to the writing), with the events run
//   as the program runs them, at most every 20 ms; the target is 250 ms.
//   Beside it, the longest part of a time between two runs that the thread
//   spent held in a call, neither on a processor nor waiting for one
//   ("held_<stage>_ms", from the system's scheduling times): what a busy
//   disk adds, apart from what a busy processor does; and the mean time of
//   each stage ("<stage>_s");
// - an abort in the middle of making the image or of writing the file (half
//   its rows given to the file), at the same sizes: the time from the abort
//   to the job's return ("stop_ms"), the target again 250 ms;
// - making the page of a 24-bit BMP (its memory taken and filled with the
//   paper's colour, the pulse run after every row), in this process, beside
//   its floors in the same iteration: the same bytes of fresh memory set
//   with memset in 4 KB pages ("floor_4k_s", the first touch of every page
//   costing a fault) and advised for huge pages ("floor_huge_s"); "huge_mb"
//   tells how much of the page the system gave in huge pages;
// - writing the file of that BMP through the output file (the disk kept
//   busy behind the writer, the last flush and the rename on a thread of
//   their own), beside its floor in the same iteration: the same bytes in
//   rows of the same size with one fdatasync at the end ("floor_s"), and
//   the same with an fdatasync every 16 MB, as the writer once flushed
//   ("flush_every_piece_s").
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
#include "platform/BmpFile.h"
#include "platform/LargeBlock.h"
#include "platform/MessagePump.h"
#include "platform/Tick.h"
#include "print/ImageOutput.h"
#include "print/OutputImage.h"
#include "render/InfoReg.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view run_flag = "--output-run";
// Saves the mix of the given count to the given file, for timing output
// runs of other builds on the same drawing.
constexpr std::string_view save_flag = "--save-drawing";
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
    host.show_stage = [](const TImageOutputStage&) {};
    host.physical_memory = PhysicalMemoryBytes();
    return host;
}

TImageOutputSettings A1Sheet(int bits, const std::string& extension = "bmp", int dpi = a1_dpi)
{
    TImageOutputSettings settings;
    settings.Extension = extension;
    settings.WidthMm = RenderSheetWidth;
    settings.HeightMm = RenderSheetHeight;
    settings.Dpi = dpi;
    settings.PixelWidth = static_cast<int>(RenderSheetWidth / 25.4 * dpi + 0.5);
    settings.PixelHeight = static_cast<int>(RenderSheetHeight / 25.4 * dpi + 0.5);
    settings.BitCount = bits;
    return settings;
}

// The stages of a job, as the pacing figures name them.
constexpr const char* stage_names[] = { "count", "make", "draw", "write" };
constexpr int stage_count = 4;
constexpr int writing_stage = 3;
// An abort waits for this many runs of the events in its stage, to come in
// the middle of it; in the writing, where the events run at every row, for
// half the rows, so that it comes with half the file on its way to the
// disk.
constexpr int runs_before_abort = 5;

// The longest time between two runs of the events in each stage, the
// longest part of such a time that the thread spent held in a call (neither
// on a processor nor waiting for one), and the time from an abort to the
// job's return, of one job.
struct TPacing {
    double gap_seconds[stage_count] = {};
    double held_seconds[stage_count] = {};
    double stop_seconds = 0;
    // How long each stage took.
    double stage_seconds[stage_count] = {};
};

// The time the calling thread has spent on a processor and waiting for one,
// in seconds (/proc/thread-self/schedstat); nothing where the system does
// not tell.
struct TThreadTimes {
    double running = 0;
    double waiting = 0;
};
std::optional<TThreadTimes> ThreadTimes()
{
    std::ifstream times("/proc/thread-self/schedstat");
    unsigned long long running = 0;
    unsigned long long waiting = 0;
    if (!(times >> running >> waiting))
        return std::nullopt;
    return TThreadTimes { static_cast<double>(running) / 1e9, static_cast<double>(waiting) / 1e9 };
}

// Follows a job's runs of the events as the program runs them (at most every
// 20 ms); aborts it in the stage `abort_stage` (none below 0).
class TPacingWatch {
public:
    TPacingWatch(TZhdData& document, TImageOutputHost& host, int abort_stage, int abort_run)
        : document_(document)
        , abort_stage_(abort_stage)
        , abort_run_(abort_run)
        , pump_([this] { AtEvents(); })
    {
        host.show_stage = [this](const TImageOutputStage& stage) {
            Note();
            stage_ = stage.kind;
        };
    }

    // Once the job has returned.
    TPacing Figures()
    {
        Note();
        if (aborted_at_)
            pacing_.stop_seconds = SecondsSince(*aborted_at_);
        return pacing_;
    }

private:
    void Note()
    {
        const auto now = Clock::now();
        const std::optional<TThreadTimes> times = ThreadTimes();
        const double gap = std::chrono::duration<double>(now - last_).count();
        pacing_.gap_seconds[stage_] = std::max(pacing_.gap_seconds[stage_], gap);
        pacing_.stage_seconds[stage_] += gap;
        if (times && last_times_) {
            const double held = gap - (times->running - last_times_->running) - (times->waiting - last_times_->waiting);
            pacing_.held_seconds[stage_] = std::max(pacing_.held_seconds[stage_], held);
        }
        last_ = now;
        last_times_ = times;
    }

    void AtEvents()
    {
        Note();
        if (stage_ == abort_stage_ && !aborted_at_ && ++runs_in_stage_ >= abort_run_) {
            document_.GetInfoRegPtr().AbortFlag = 1;
            aborted_at_ = Clock::now();
        }
    }

    TZhdData& document_;
    int abort_stage_;
    int abort_run_;
    int stage_ = 0;
    int runs_in_stage_ = 0;
    Clock::time_point last_ = Clock::now();
    std::optional<TThreadTimes> last_times_ = ThreadTimes();
    std::optional<Clock::time_point> aborted_at_;
    TPacing pacing_;
    const TScopedMessagePump pump_;
};

double EstimateMegabytes(const TImageOutputSettings& settings)
{
    return static_cast<double>(settings.PixelWidth) * settings.PixelHeight * settings.BitCount / 8 / (1 << 20);
}

// The process of one run: loads `drawing`, writes it as `extension` at
// `bits` and `dpi` to `file`, aborting it in the stage `abort_stage` (none
// below 0), and prints "<job peak MB> <output seconds>", the longest gap
// between two runs of the events in each stage and the time from the abort
// to the job's return, in seconds.
int RunMeasuredProcess(int argc, char** argv)
{
    if (argc != 8)
        return 2;
    const std::string extension = argv[2];
    const int bits = std::atoi(argv[3]);
    const int dpi = std::atoi(argv[6]);
    const int abort_stage = std::atoi(argv[7]);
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
    TImageOutputHost host = HostWriting(file);
    // An abort comes at a run of the events of its stage, which a stage of
    // a small image may have none of at the program's pace: the events run
    // at every call then, and the time is what the job takes to stop once
    // it sees the abort. (The pace's own share is the longest gap.)
    if (abort_stage >= 0)
        SetMessagePumpInterval(std::chrono::milliseconds(0));
    const TImageOutputSettings settings = A1Sheet(bits, extension, dpi);
    TPacingWatch watch(copy, host, abort_stage,
                       abort_stage == writing_stage ? settings.PixelHeight / 2 : runs_before_abort);
    bench::ResetResidentPeak();
    const double before = bench::ProcessStatusMegabytes("VmRSS:");
    const auto start = Clock::now();
    const TImageOutputOutcome outcome = OutputContinuation(copy, settings, host);
    const double seconds = SecondsSince(start);
    const TPacing pacing = watch.Figures();
    const bool whole = outcome.result == TImageOutputResult::Written;
    if (abort_stage < 0 ? !whole : !outcome.aborted)
        return 4;
    std::printf("%.1f %.6f", bench::ProcessStatusMegabytes("VmHWM:") - before, seconds);
    for (const double gap : pacing.gap_seconds)
        std::printf(" %.6f", gap);
    std::printf(" %.6f", pacing.stop_seconds);
    for (const double held : pacing.held_seconds)
        std::printf(" %.6f", held);
    for (const double stage : pacing.stage_seconds)
        std::printf(" %.6f", stage);
    std::printf("\n");
    return 0;
}

struct TRunFigures {
    double job_peak_mb = 0;
    double output_seconds = 0;
    double file_mb = 0;
    TPacing pacing;
};

// What a run writes, at what resolution, and where it is aborted (no
// stage: not at all).
struct TRunChoice {
    std::string extension;
    int bits = 24;
    int dpi = a1_dpi;
    int abort_stage = -1;
};

std::optional<TRunFigures> RunFreshProcess(const TRunChoice& choice, const std::string& drawing)
{
    const std::string file =
        (bench::BenchFolder() / ("a1_" + std::to_string(choice.bits) + "." + choice.extension)).string();
    const std::optional<std::string> text
        = bench::RunThisProgram({ std::string(run_flag), choice.extension, std::to_string(choice.bits), drawing, file,
                                  std::to_string(choice.dpi), std::to_string(choice.abort_stage) });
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
    for (double& gap : figures.pacing.gap_seconds) {
        if (!(fields >> gap))
            return std::nullopt;
    }
    if (!(fields >> figures.pacing.stop_seconds))
        return std::nullopt;
    for (double& held : figures.pacing.held_seconds) {
        if (!(fields >> held))
            return std::nullopt;
    }
    for (double& stage : figures.pacing.stage_seconds) {
        if (!(fields >> stage))
            return std::nullopt;
    }
    return figures;
}

// One fresh process for each iteration writing the mix of the state's first
// argument as the choice says: the mean output time ("output_s") and the
// worst peak ("job_peak_mb") in the counters, and the figures of the last
// run with the worst pacing of all and the mean time of each stage;
// nothing when a run failed.
std::optional<TRunFigures> MeasureRuns(benchmark::State& state, const TRunChoice& choice)
{
    const std::string drawing =
        bench::DrawingFile("mix", static_cast<int>(state.range(0)), GenerateRenderMixDrawing);
    if (drawing.empty()) {
        state.SkipWithError("the generated drawing was not saved");
        return std::nullopt;
    }
    TRunFigures last;
    TPacing worst;
    double worst_peak = 0;
    double seconds = 0;
    for (auto _ : state) {
        const std::optional<TRunFigures> run = RunFreshProcess(choice, drawing);
        if (!run) {
            state.SkipWithError("an output process failed");
            return std::nullopt;
        }
        state.SetIterationTime(run->output_seconds);
        seconds += run->output_seconds;
        worst_peak = std::max(worst_peak, run->job_peak_mb);
        for (int stage = 0; stage < stage_count; ++stage) {
            worst.gap_seconds[stage] = std::max(worst.gap_seconds[stage], run->pacing.gap_seconds[stage]);
            worst.held_seconds[stage] = std::max(worst.held_seconds[stage], run->pacing.held_seconds[stage]);
            worst.stage_seconds[stage] += run->pacing.stage_seconds[stage] / static_cast<double>(state.max_iterations);
        }
        worst.stop_seconds = std::max(worst.stop_seconds, run->pacing.stop_seconds);
        last = *run;
    }
    state.counters["output_s"] = seconds / static_cast<double>(state.iterations());
    state.counters["job_peak_mb"] = worst_peak;
    last.pacing = worst;
    return last;
}

// Args: element count, bits per pixel.
void BM_OutputA1Bmp(benchmark::State& state)
{
    const int bits = static_cast<int>(state.range(1));
    if (!MeasureRuns(state, { "bmp", bits }))
        return;
    const double estimate = EstimateMegabytes(A1Sheet(bits));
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
    const std::optional<TRunFigures> run = MeasureRuns(state, { state.range(1) == 0 ? "emf" : "wmf" });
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

// The outputs the pacing follows, by the benchmark's argument: a 24-bit
// BMP, a JPEG, a 1-bit BMP drawn in bands.
const TRunChoice paced_outputs[] = { { "bmp", 24 }, { "jpg", 24 }, { "bmp", 1 } };

// Args: element count, the output (paced_outputs), dpi.
void BM_OutputA1Pacing(benchmark::State& state)
{
    TRunChoice choice = paced_outputs[state.range(1)];
    choice.dpi = static_cast<int>(state.range(2));
    const std::optional<TRunFigures> run = MeasureRuns(state, choice);
    if (!run)
        return;
    for (int stage = 0; stage < stage_count; ++stage) {
        state.counters[std::string("gap_") + stage_names[stage] + "_ms"] = 1000 * run->pacing.gap_seconds[stage];
        state.counters[std::string("held_") + stage_names[stage] + "_ms"] = 1000 * run->pacing.held_seconds[stage];
        state.counters[std::string(stage_names[stage]) + "_s"] = run->pacing.stage_seconds[stage];
    }
}
// The mix of 20 000 elements at 1x, 10x and 100x the pixels.
BENCHMARK(BM_OutputA1Pacing)
    ->ArgsProduct({ { 20000 }, { 0, 1, 2 }, { 60, 190, 600 } })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Args: element count, the stage the abort comes in (1 making the image, 3
// writing the file), dpi.
void BM_OutputA1Stop(benchmark::State& state)
{
    const std::optional<TRunFigures> run = MeasureRuns(
        state, { "bmp", 24, static_cast<int>(state.range(2)), static_cast<int>(state.range(1)) });
    if (run)
        state.counters["stop_ms"] = 1000 * run->pacing.stop_seconds;
}
BENCHMARK(BM_OutputA1Stop)
    ->ArgsProduct({ { 20000 }, { 1, 3 }, { 60, 190, 600 } })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The job's pulse as the program runs it: the events (none here) at most
// every 20 ms, never a stop.
bool Pulse()
{
    ProcessPendingMessages();
    return false;
}

// A field of /proc/self/smaps_rollup ("AnonHugePages:") in MB; 0 when
// absent.
double MemoryMapMegabytes(std::string_view field)
{
    std::ifstream rollup("/proc/self/smaps_rollup");
    for (std::string line; std::getline(rollup, line);) {
        if (line.starts_with(field))
            return std::atof(line.c_str() + field.size()) / 1024;
    }
    return 0;
}

// The floor of making a page: `bytes` of fresh memory, advised as `advice`,
// set with memset; the seconds the memset took.
double TouchFreshMemory(std::size_t bytes, int advice)
{
    const std::size_t mapped = bytes + HugePageSize;
    void* mapping = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return 0;
    const auto start_address = reinterpret_cast<std::uintptr_t>(mapping);
    auto* pages = reinterpret_cast<std::uint8_t*>((start_address + HugePageSize - 1) / HugePageSize * HugePageSize);
    madvise(pages, bytes, advice);
    const auto start = Clock::now();
    std::memset(pages, 0xFF, bytes);
    benchmark::DoNotOptimize(pages);
    const double seconds = SecondsSince(start);
    munmap(mapping, mapped);
    return seconds;
}

// The page of the settings made in white as the job makes it, its memory
// given back afterwards; the seconds the making took, and how many MB of it
// the system gave in huge pages. Nothing when it could not be made.
std::optional<double> MakePage(const TImageOutputSettings& settings, double& huge_mb)
{
    const std::unique_ptr<TOutputImage> image
        = MakeOutputImage(settings, std::make_unique<TOutputFile>(bench::BenchFolder() / "page.bmp"));
    if (!image)
        return std::nullopt;
    const auto start = Clock::now();
    image->Clear(PackColor(255, 255, 255), Pulse);
    const double seconds = SecondsSince(start);
    huge_mb = MemoryMapMegabytes("AnonHugePages:");
    return seconds;
}

// On a virtual machine the host takes back the memory the system gives
// back after a while (free page reporting, some 2 s), and the first touch
// of a page the host took back costs a fault of the host too: a gigabyte
// given back just before is set ten times faster than one that was not.
// Each way of making the page waits this long first, so that each finds
// the memory as an output the user starts finds it.
constexpr auto host_takes_memory_back = std::chrono::seconds(3);

// Args: dpi. The page of a 24-bit BMP of the A1 sheet made in white, and
// its two floors, in every iteration, one after the other, the order
// turning from one iteration to the next.
void BM_MakePage(benchmark::State& state)
{
    const TImageOutputSettings settings = A1Sheet(24, "bmp", static_cast<int>(state.range(0)));
    const std::size_t bytes = std::size_t { 4 } * static_cast<std::size_t>(settings.PixelWidth)
        * static_cast<std::size_t>(settings.PixelHeight);
    const TScopedMessagePump pump([] {});
    enum { page, floor_4k, floor_huge, ways };
    double total[ways] = {};
    double huge_mb = 0;
    int first = 0;
    for (auto _ : state) {
        double seconds[ways] = {};
        for (int turn = 0; turn < ways; ++turn) {
            const int way = (first + turn) % ways;
            std::this_thread::sleep_for(host_takes_memory_back);
            if (way != page) {
                seconds[way] = TouchFreshMemory(bytes, way == floor_4k ? MADV_NOHUGEPAGE : MADV_HUGEPAGE);
                continue;
            }
            const std::optional<double> made = MakePage(settings, huge_mb);
            if (!made) {
                state.SkipWithError("the page was not made");
                return;
            }
            seconds[page] = *made;
        }
        first = (first + 1) % ways;
        state.SetIterationTime(seconds[page]);
        for (int way = 0; way < ways; ++way)
            total[way] += seconds[way];
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["page_mb"] = static_cast<double>(bytes) / (1 << 20);
    state.counters["huge_mb"] = huge_mb;
    state.counters["floor_4k_s"] = total[floor_4k] / iterations;
    state.counters["floor_huge_s"] = total[floor_huge] / iterations;
    state.counters["vs_4k"] = total[page] / total[floor_4k];
    state.counters["vs_huge"] = total[page] / total[floor_huge];
}
BENCHMARK(BM_MakePage)->Arg(60)->Arg(190)->Arg(600)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

// The floor of writing a file: rows written to a new file beside the target,
// an fdatasync every `flush_every` bytes (0: none) and one at the end, then
// renamed over it; the seconds it took.
double WriteWithFdatasync(const std::filesystem::path& target, std::span<const std::uint8_t> row, int rows,
                          std::size_t flush_every)
{
    const std::filesystem::path temporary = target.string() + ".floor";
    const auto start = Clock::now();
    const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    std::size_t unflushed = 0;
    for (int y = 0; y < rows && file >= 0; ++y) {
        if (write(file, row.data(), row.size()) != static_cast<ssize_t>(row.size()))
            break;
        unflushed += row.size();
        if (flush_every > 0 && unflushed >= flush_every) {
            fdatasync(file);
            unflushed = 0;
        }
    }
    if (file >= 0) {
        fdatasync(file);
        close(file);
    }
    std::rename(temporary.c_str(), target.c_str());
    return SecondsSince(start);
}

// The rows written through the output file as the job writes them, then
// put in place; the seconds it took, or nothing when it failed.
std::optional<double> WriteThroughOutputFile(const std::filesystem::path& target, std::span<const std::uint8_t> row,
                                             int rows)
{
    const auto start = Clock::now();
    TOutputFile file(target);
    file.SetPulse(Pulse);
    for (int y = 0; y < rows && file.WriteBytes(row); ++y) {
    }
    if (file.Commit() != TImageSaveStatus::Saved)
        return std::nullopt;
    return SecondsSince(start);
}

// Args: dpi. The file of a 24-bit BMP of the A1 sheet written through the
// output file, and its floors, in every iteration; each file removed
// before the next is written. As for the page, the order turns from one
// iteration to the next, after an untimed write.
void BM_WriteFile(benchmark::State& state)
{
    const TImageOutputSettings settings = A1Sheet(24, "bmp", static_cast<int>(state.range(0)));
    const std::vector<std::uint8_t> row(BmpRowBytes(settings.PixelWidth, 24), 0x5A);
    const std::filesystem::path target = bench::BenchFolder() / "written.bmp";
    const TScopedMessagePump pump([] {});
    enum { output_file, floor, flush_every_piece, ways };
    const auto removed = [&] {
        std::error_code ignored;
        std::filesystem::remove(target, ignored);
    };
    double total[ways] = {};
    int first = 0;
    WriteWithFdatasync(target, row, settings.PixelHeight, 0);
    removed();
    for (auto _ : state) {
        double seconds[ways] = {};
        for (int turn = 0; turn < ways; ++turn) {
            const int way = (first + turn) % ways;
            if (way == output_file) {
                const std::optional<double> written = WriteThroughOutputFile(target, row, settings.PixelHeight);
                if (!written) {
                    state.SkipWithError("the file was not written");
                    return;
                }
                seconds[way] = *written;
            } else {
                const auto flush_every = way == floor ? 0 : static_cast<std::size_t>(TReplacingFile::WriteBehindBytes);
                seconds[way] = WriteWithFdatasync(target, row, settings.PixelHeight, flush_every);
            }
            removed();
        }
        first = (first + 1) % ways;
        state.SetIterationTime(seconds[output_file]);
        for (int way = 0; way < ways; ++way)
            total[way] += seconds[way];
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["file_mb"] = static_cast<double>(row.size()) * settings.PixelHeight / (1 << 20);
    state.counters["floor_s"] = total[floor] / iterations;
    state.counters["flush_every_piece_s"] = total[flush_every_piece] / iterations;
    state.counters["vs_floor"] = total[output_file] / total[floor];
}
BENCHMARK(BM_WriteFile)->Arg(60)->Arg(190)->Arg(600)->Iterations(6)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_RefuseOversizeImage(benchmark::State& state)
{
    TZhdData document;
    TImageOutputSettings settings = A1Sheet(24);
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
    if (argc == 4 && argv[1] == save_flag)
        return GenerateRenderMixDrawing(std::atoi(argv[2]))->SaveToFile(argv[3]) == TSaveStatus::Saved ? 0 : 1;
    return bench::RunBenchmarks(argc, argv);
}
