// Opening a big drawing as the user meets it: in a process of its own,
// whose allocator and page tables start empty.
//
// - "cold": each run is a fresh process (this program started again with
//   --open-run) that loads the saved drawing file and draws the fitted view
//   of its sheet once on an image of the bench screen (1920 x 1080); the
//   counters give the load, the first drawing and the process's peak;
// - "floor", in the same iteration: a fresh process maps the same file and
//   reads it with the same reader, placing the same elements in element
//   storage faulted in before the clock starts: what the load costs when
//   neither the file read nor the page faults take anything.
//   "load_per_floor" is the cold load over it;
// - "warm": the load and the first drawing again and again in this process,
//   with the allocator's memory already in place;
// - "program": the real program started under an X server (DISPLAY must be
//   set) with the drawing on its command line, from its start to the debug
//   log's end of the first full redraw after the drawing was read; left out
//   without a display.
//
// Drawings: the realistic mix and the line drawing of
// bench/support/RenderDrawing.h.

#include "bench/support/BenchFolder.h"
#include "bench/support/BenchScreen.h"
#include "bench/support/FreshProcess.h"
#include "bench/support/Median.h"
#include "bench/support/RenderDrawing.h"
#include "bench/support/RunBenchmarks.h"
#include "document/ZhdData.h"
#include "platform/ImageCanvas.h"
#include "platform/ShiftJis.h"
#include "platform/Stream.h"
#include "platform/Tick.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view open_run_flag = "--open-run";
constexpr std::string_view floor_run_flag = "--floor-run";

std::string MixFile(int count)
{
    return bench::DrawingFile("mix", count, GenerateRenderMixDrawing);
}

std::string LineFile(int count)
{
    return bench::DrawingFile("render", count, GenerateRenderDrawing);
}

// --- The measured processes ---

// Loads the drawing and draws its fitted sheet once; "<load s> <draw s>
// <peak MB> <element storage bytes>" on the output.
int RunOpenProcess(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    TZhdData document;
    const std::optional<double> load_seconds = bench::TimedLoad(document, argv[2]);
    if (!load_seconds)
        return 3;
    const auto draw_start = Clock::now();
    FitSheet(document);
    TImageCanvas canvas(BenchScreenWidth, BenchScreenHeight);
    DrawDocument(document, canvas);
    const double draw_seconds = SecondsSince(draw_start);
    std::printf("%.6f %.6f %.1f %zu\n", *load_seconds, draw_seconds, bench::ProcessStatusMegabytes("VmHWM:"),
                document.GetElementArena()->Capacity());
    return 0;
}

// Maps the file and reads it with the drawing reader into a document whose
// element storage was faulted in before the clock started (`arena_bytes`, what
// the measured load used); "<seconds>" on the output.
int RunFloorProcess(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const long arena_bytes = std::strtol(argv[3], nullptr, 10);
    if (arena_bytes <= 0)
        return 2;
    TZhdData document;
    document.GetElementArena()->Prefault(static_cast<std::size_t>(arena_bytes));

    const auto start = Clock::now();
    const int file = open(argv[2], O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 3;
    struct stat facts {};
    fstat(file, &facts);
    const auto size = static_cast<std::size_t>(facts.st_size);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file, 0);
    close(file);
    if (mapped == MAP_FAILED)
        return 3;
    TByteViewStream stream({ static_cast<const std::uint8_t*>(mapped), size });
    const TLoadResult loaded = document.LoadFromStream(stream);
    const double seconds = SecondsSince(start);
    munmap(mapped, size);
    if (loaded.status != TLoadStatus::Loaded)
        return 3;
    std::printf("%.6f\n", seconds);
    return 0;
}

// --- The benchmarks ---

struct TOpenFigures {
    double load_seconds = 0;
    double draw_seconds = 0;
    double peak_mb = 0;
    std::size_t arena_bytes = 0;
};

std::optional<TOpenFigures> RunOpen(const std::string& drawing)
{
    const std::optional<std::string> text = bench::RunThisProgram({ std::string(open_run_flag), drawing });
    TOpenFigures figures;
    if (!text || !(std::istringstream(*text) >> figures.load_seconds >> figures.draw_seconds >> figures.peak_mb
                   >> figures.arena_bytes))
        return std::nullopt;
    return figures;
}

std::optional<double> RunFloor(const std::string& drawing, std::size_t arena_bytes)
{
    const std::optional<std::string> text
        = bench::RunThisProgram({ std::string(floor_run_flag), drawing, std::to_string(arena_bytes) });
    double seconds = 0;
    if (!text || !(std::istringstream(*text) >> seconds))
        return std::nullopt;
    return seconds;
}

void MeasureColdOpen(benchmark::State& state, const std::string& drawing)
{
    if (drawing.empty()) {
        state.SkipWithError("the generated drawing was not saved");
        return;
    }
    std::vector<double> loads, draws, floors;
    double peak_mb = 0;
    for (auto _ : state) {
        const std::optional<TOpenFigures> open = RunOpen(drawing);
        const std::optional<double> floor = open ? RunFloor(drawing, open->arena_bytes) : std::nullopt;
        if (!open || !floor) {
            state.SkipWithError("a measured process failed");
            return;
        }
        state.SetIterationTime(open->load_seconds + open->draw_seconds);
        loads.push_back(open->load_seconds);
        draws.push_back(open->draw_seconds);
        floors.push_back(*floor);
        peak_mb = std::max(peak_mb, open->peak_mb);
    }
    state.counters["load_ms"] = bench::Median(loads) * 1e3;
    state.counters["draw_ms"] = bench::Median(draws) * 1e3;
    state.counters["floor_ms"] = bench::Median(floors) * 1e3;
    state.counters["load_per_floor"] = bench::Median(loads) / bench::Median(floors);
    state.counters["peak_mb"] = peak_mb;
}

void BM_ColdOpenMix(benchmark::State& state)
{
    MeasureColdOpen(state, MixFile(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ColdOpenMix)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ColdOpenLines(benchmark::State& state)
{
    MeasureColdOpen(state, LineFile(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ColdOpenLines)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_WarmOpenMix(benchmark::State& state)
{
    const std::string drawing = MixFile(static_cast<int>(state.range(0)));
    std::vector<double> loads;
    TImageCanvas canvas(BenchScreenWidth, BenchScreenHeight);
    for (auto _ : state) {
        const auto start = Clock::now();
        auto document = std::make_unique<TZhdData>();
        if (document->LoadFromFile(drawing).status != TLoadStatus::Loaded) {
            state.SkipWithError("the drawing did not load");
            return;
        }
        loads.push_back(SecondsSince(start));
        FitSheet(*document);
        DrawDocument(*document, canvas);
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["load_ms"] = bench::Median(loads) * 1e3;
}
BENCHMARK(BM_WarmOpenMix)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// --- The real program ---

// A child with the settings and state folders of its own under `folder`.
class TProgramRun {
public:
    TProgramRun(const std::filesystem::path& folder, const std::string& drawing)
    {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view entry_text(*entry);
            if (!entry_text.starts_with("XDG_") && !entry_text.starts_with("QT_QPA_PLATFORM="))
                environment.emplace_back(*entry);
        }
        for (const char* kind : { "CONFIG", "STATE", "DATA", "CACHE" }) {
            const std::filesystem::path place = folder / kind;
            std::filesystem::create_directories(place);
            environment.push_back(std::string("XDG_") + kind + "_HOME=" + place.string());
        }
        std::vector<char*> env;
        for (std::string& entry : environment)
            env.push_back(entry.data());
        env.push_back(nullptr);
        std::string program = ZUVIEW_EXECUTABLE;
        std::string argument = drawing;
        char* argv[] = { program.data(), argument.data(), nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, env.data()) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~TProgramRun()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    TProgramRun(const TProgramRun&) = delete;
    TProgramRun& operator=(const TProgramRun&) = delete;

    bool Started() const { return pid_ > 0; }
    bool Ended()
    {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_)
            return false;
        pid_ = 0;
        return true;
    }

private:
    pid_t pid_ = 0;
};

// Whether the log's text holds the first complete picture of the opened
// drawing: a full redraw ended after the drawing's elements were read (the
// reader's line of its time). Whatever asked for it: the opening's own
// redraw, or a paint's, which takes its place when the redraw gate put the
// opening's off.
bool HoldsFirstPicture(const std::string& log)
{
    const std::size_t read = log.find("\n" + sj(u8"読み込み："));
    return read != std::string::npos && log.find("\nCanvasDraw()\n", read) != std::string::npos;
}

// Seconds from the program's start to its first complete picture of the
// drawing; nothing when it did not come within the wait.
std::optional<double> ProgramStartToFirstPicture(const std::string& drawing)
{
    const std::filesystem::path folder = bench::BenchFolder() / "program";
    std::filesystem::remove_all(folder);
    const std::filesystem::path log = folder / "STATE" / "zuview" / "debug.log";
    const auto start = Clock::now();
    TProgramRun run(folder, drawing);
    if (!run.Started())
        return std::nullopt;
    std::string text;
    std::ifstream reader;
    while (SecondsSince(start) < 30 && !run.Ended()) {
        if (!reader.is_open())
            reader.open(log, std::ios::binary);
        if (reader.is_open()) {
            reader.clear();
            text.append(std::istreambuf_iterator<char>(reader), {});
            if (HoldsFirstPicture(text))
                return SecondsSince(start);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return std::nullopt;
}

void MeasureProgram(benchmark::State& state, const std::string& drawing)
{
    std::vector<double> times;
    for (auto _ : state) {
        const std::optional<double> seconds = ProgramStartToFirstPicture(drawing);
        if (!seconds) {
            state.SkipWithError("the program did not show the drawing");
            return;
        }
        state.SetIterationTime(*seconds);
        times.push_back(*seconds);
    }
    state.counters["median_ms"] = bench::Median(times) * 1e3;
}

void BM_ProgramFirstPictureMix(benchmark::State& state)
{
    MeasureProgram(state, MixFile(static_cast<int>(state.range(0))));
}

void BM_ProgramFirstPictureLines(benchmark::State& state)
{
    MeasureProgram(state, LineFile(static_cast<int>(state.range(0))));
}

// The real program's benchmarks, when there is an X server to start it
// on; without one they are left out, and said so, rather than run to fail.
void RegisterProgramBenchmarks()
{
    if (std::getenv("DISPLAY") == nullptr) {
        std::fprintf(stderr, "no X display: the real program's benchmarks are left out (run under xvfb-run)\n");
        return;
    }
    benchmark::RegisterBenchmark("BM_ProgramFirstPictureMix", BM_ProgramFirstPictureMix)
        ->Arg(10000)
        ->Arg(1000000)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("BM_ProgramFirstPictureLines", BM_ProgramFirstPictureLines)
        ->Arg(1000000)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && argv[1] == open_run_flag)
        return RunOpenProcess(argc, argv);
    if (argc > 1 && argv[1] == floor_run_flag)
        return RunFloorProcess(argc, argv);
    // This process draws offscreen; the real program it starts gets the
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    RegisterProgramBenchmarks();
    return bench::RunBenchmarks(argc, argv);
}
