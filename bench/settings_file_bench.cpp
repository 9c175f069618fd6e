// Starting and closing the main window with a settings file full of lines
// that nobody reads, as a user meets it: each run is a fresh process (this
// program started again with --start-close-run) that makes the window as
// the program does (the main window and the output settings dialog, which
// reads its size history from the file as it is made), shows it on the
// offscreen platform until it has painted ("start"), and closes it, which
// writes the file, until both are gone ("close").
//
// The file is the one a first start writes, with lines nobody reads: 100
// KB, 1 MB and 10 MB of them (1x, 10x, 100x), and none. They are of four
// fillers: unknown keys and comments spread evenly over its sections,
// after each heading; blank lines, or lines of one character, after its
// last section (a history the program rewrites as it closes); unknown
// sections of ten keys each after it. Every run starts from a fresh copy;
// the program keeps the unknown lines as they are, so the next start meets
// them again. Each iteration of a file with unknown lines also runs a
// process on the clean file, in turn: "over_clean_ms" is the median of
// what the unknown lines add to the start and the close together, and
// "over_clean_mb" of what they add to the process's peak memory.
//
// The process saves its settings as the program does, behind, on their
// own thread ("behind" 1), and for the clean file also as it did before,
// on the events thread ("behind" 0): "close_ms" is what the close holds
// the events, "longest_close_ms" the longest of the runs, and "saved_ms"
// how long after the close began the file was on the disk.
//
// A history's save (BM_HistorySave), as a history box makes it, into a
// file with 100 KB, 1 MB and 10 MB of lines nobody reads, open all along,
// on the events thread or behind: "events_ms" is what the call holds the
// events (the time the benchmark reports), "longest_events_ms" the
// longest, and "saved_ms" how long until the file was on the disk. Beside a writer that
// keeps the disk busy (dd ... conv=fsync in a loop) the longest ones are
// the event gaps a user meets.

#include "bench/support/BenchFolder.h"
#include "bench/support/BenchScreen.h"
#include "bench/support/FreshProcess.h"
#include "bench/support/MainWindowBench.h"
#include "bench/support/Median.h"
#include "bench/support/RunBenchmarks.h"
#include "platform/Tick.h"
#include "platform/ui/IniFile.h"
#include "ui/print/OutputSetting.h"
#include "ui/window/MainForm.h"
#include "ui/window/PaintBox.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace bench;

constexpr std::string_view start_close_flag = "--start-close-run";

// --- The measured process ---

// The window made, shown until painted, closed and gone, with the settings
// in the folder given, saved behind or not ("1" or "0"); "<start s> <close
// s> <peak MB> <saved s>" on the output.
int RunStartCloseProcess(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const std::filesystem::path folder = argv[2];
    SetIniSaving(std::string_view(argv[3]) == "1" ? TIniSaving::Behind : TIniSaving::OnWritersThread);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
    UseBenchScreen();
    QApplication application(argc, argv);
    const auto start = Clock::now();
    auto form = std::make_unique<TForm1>();
    auto output_setting = std::make_unique<TfmOutputSetting>(form.get());
    TForm1::TForms forms;
    forms.output_setting = output_setting.get();
    form->SetForms(forms);
    const TPaintCounter paints(form->PaintBox1);
    form->show();
    if (!ProcessEventsUntil([&] { return paints.Count() > 0; }))
        return 3;
    const double start_seconds = SecondsSince(start);
    const auto close_start = Clock::now();
    form->close();
    output_setting.reset();
    form.reset();
    const double close_seconds = SecondsSince(close_start);
    WaitForIniSaves();
    const double saved_seconds = SecondsSince(close_start);
    std::printf("%.6f %.6f %.1f %.6f\n", start_seconds, close_seconds, ProcessStatusMegabytes("VmHWM:"),
                saved_seconds);
    return 0;
}

// --- The settings files ---

struct TStartClose {
    double start_seconds = 0;
    double close_seconds = 0;
    double peak_mb = 0;
    double saved_seconds = 0;
};

// One process started and closed on a fresh copy of the settings text,
// saving them behind as the program does unless told; nothing when it
// failed. An empty text: no file, a first start.
std::optional<TStartClose> StartAndClose(const std::string& settings, bool behind = true)
{
    const std::filesystem::path folder = BenchFolder() / "start-close";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "zuview");
    if (!settings.empty())
        std::ofstream(folder / "zuview" / "Zuview.ini", std::ios::binary) << settings;
    const std::optional<std::string> output
        = RunThisProgram({ std::string(start_close_flag), folder.string(), behind ? "1" : "0" });
    TStartClose figures;
    if (!output
        || !(std::istringstream(*output) >> figures.start_seconds >> figures.close_seconds >> figures.peak_mb
             >> figures.saved_seconds))
        return std::nullopt;
    return figures;
}

// The file a first start writes; empty when it was not written.
const std::string& CleanSettings()
{
    static const std::string clean = [] {
        if (!StartAndClose({}))
            return std::string();
        std::ifstream file(BenchFolder() / "start-close" / "zuview" / "Zuview.ini", std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }();
    return clean;
}

enum TFiller : std::int64_t {
    UnknownKeysInEachSection,
    BlankLines,
    OneCharacterLines,
    UnknownSections,
};

// The clean file with about `unknown_bytes` of lines nobody reads, shared
// out over its sections after each heading: three unknown keys, then a
// comment.
std::string WithUnknownKeys(const std::string& clean, std::size_t unknown_bytes)
{
    std::vector<std::string> lines;
    std::istringstream reader(clean);
    for (std::string line; std::getline(reader, line);)
        lines.push_back(line);
    const auto headings = static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with('['); }));
    const std::size_t per_section = unknown_bytes / std::max<std::size_t>(headings, 1);
    std::string text;
    text.reserve(clean.size() + unknown_bytes + 1024);
    int number = 0;
    for (const std::string& line : lines) {
        text += line + "\n";
        if (!line.starts_with('['))
            continue;
        for (std::size_t added = 0; added < per_section;) {
            const std::string unknown = ++number % 4 == 0
                ? "; a note someone left here, number " + std::to_string(number) + "\n"
                : "UnknownKey" + std::to_string(number) + "=a value nobody reads " + std::to_string(number) + "\n";
            text += unknown;
            added += unknown.size();
        }
    }
    return text;
}

// The clean file with about `unknown_bytes` of the filler's lines.
std::string WithUnknownLines(const std::string& clean, TFiller filler, std::size_t unknown_bytes)
{
    if (filler == UnknownKeysInEachSection)
        return WithUnknownKeys(clean, unknown_bytes);
    std::string text = clean;
    text.reserve(clean.size() + unknown_bytes + 1024);
    for (int section = 0; text.size() < clean.size() + unknown_bytes; ++section) {
        if (filler == BlankLines) {
            text += "\n";
        } else if (filler == OneCharacterLines) {
            text += "x\n";
        } else {
            text += "[Unknown section " + std::to_string(section) + "]\n";
            for (int key = 0; key < 10; ++key)
                text += "Key" + std::to_string(key) + "=a value nobody reads " + std::to_string(section) + "\n";
        }
    }
    return text;
}

void BM_StartAndClose(benchmark::State& state)
{
    const std::string& clean = CleanSettings();
    if (clean.empty()) {
        state.SkipWithError("the first start wrote no settings file");
        return;
    }
    const auto unknown_bytes = static_cast<std::size_t>(state.range(0)) * 1000;
    const auto filler = static_cast<TFiller>(state.range(1));
    const bool behind = state.range(2) != 0;
    const std::string settings = unknown_bytes == 0 ? clean : WithUnknownLines(clean, filler, unknown_bytes);
    std::vector<double> starts, closes, peaks, over_clean, over_clean_peaks, saved;
    for (auto _ : state) {
        const std::optional<TStartClose> run = StartAndClose(settings, behind);
        const std::optional<TStartClose> clean_run
            = unknown_bytes == 0 ? run : StartAndClose(clean, behind);
        if (!run || !clean_run) {
            state.SkipWithError("the program did not start and close");
            return;
        }
        state.SetIterationTime(run->start_seconds + run->close_seconds);
        starts.push_back(run->start_seconds);
        closes.push_back(run->close_seconds);
        saved.push_back(run->saved_seconds);
        peaks.push_back(run->peak_mb);
        over_clean.push_back(run->start_seconds + run->close_seconds - clean_run->start_seconds
                             - clean_run->close_seconds);
        over_clean_peaks.push_back(run->peak_mb - clean_run->peak_mb);
    }
    state.counters["start_ms"] = Median(starts) * 1e3;
    state.counters["close_ms"] = Median(closes) * 1e3;
    state.counters["longest_close_ms"] = Longest(closes) * 1e3;
    state.counters["saved_ms"] = Median(saved) * 1e3;
    state.counters["peak_mb"] = Median(peaks);
    state.counters["file_mb"] = static_cast<double>(settings.size()) / 1e6;
    if (unknown_bytes > 0) {
        state.counters["over_clean_ms"] = Median(over_clean) * 1e3;
        state.counters["over_clean_mb"] = Median(over_clean_peaks);
    }
}

void StartAndCloseArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({ 0, UnknownKeysInEachSection, 0 });
    benchmark->Args({ 0, UnknownKeysInEachSection, 1 });
    for (const TFiller filler : { UnknownKeysInEachSection, BlankLines, OneCharacterLines, UnknownSections }) {
        for (const std::int64_t kilobytes : { 100, 1000, 10000 })
            benchmark->Args({ kilobytes, filler, 1 });
    }
}
BENCHMARK(BM_StartAndClose)
    ->ArgNames({ "unknown_kb", "filler", "behind" })
    ->Apply(StartAndCloseArguments)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// --- A history's save during use ---

// The ten entries of a history whose top is the n-th text, as a history
// box writes them.
TIniFileLines::TEntries HistoryEntries(int top)
{
    TIniFileLines::TEntries entries { { "HistoryCount", "10" } };
    for (int index = 0; index < 10; ++index)
        entries.emplace_back("History" + std::to_string(index), std::to_string(top + index) + " , 297");
    return entries;
}

void BM_HistorySave(benchmark::State& state)
{
    const auto unknown_bytes = static_cast<std::size_t>(state.range(0)) * 1000;
    const bool behind = state.range(1) != 0;
    const std::filesystem::path folder = BenchFolder() / "history-save";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "Zuview.ini";
    std::string text = "[PrintAngle]\nHistoryCount=1\nHistory0=0-0-0.00\n";
    text = WithUnknownLines(text, UnknownSections, unknown_bytes);
    std::ofstream(file, std::ios::binary) << text;
    SetIniSaving(behind ? TIniSaving::Behind : TIniSaving::OnWritersThread);
    // Open all along, as the window's file is while it closes: the save
    // alone is timed, not a reading of the file again.
    TIniFile ini(file);
    std::vector<double> held, saved;
    int top = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        ini.ReplaceSectionKeys("OutputSize", HistoryEntries(++top), CountedListKeys("HistoryCount", "History"));
        const double events_seconds = SecondsSince(start);
        WaitForIniSaves();
        saved.push_back(SecondsSince(start));
        held.push_back(events_seconds);
        state.SetIterationTime(events_seconds);
    }
    SetIniSaving(TIniSaving::OnWritersThread);
    state.counters["events_ms"] = Median(held) * 1e3;
    state.counters["longest_events_ms"] = Longest(held) * 1e3;
    state.counters["saved_ms"] = Median(saved) * 1e3;
    state.counters["file_mb"] = static_cast<double>(text.size()) / 1e6;
}
// Thirty saves each: the time a save behind holds the events is too short
// for the benchmark's own count, which goes by it, to end soon.
BENCHMARK(BM_HistorySave)
    ->ArgNames({ "unknown_kb", "behind" })
    ->ArgsProduct({ { 100, 1000, 10000 }, { 0, 1 } })
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && argv[1] == start_close_flag)
        return RunStartCloseProcess(argc, argv);
    if (BenchFolder().empty()) {
        std::fprintf(stderr, "the benchmark's folder could not be made\n");
        return 1;
    }
    return RunBenchmarks(argc, argv);
}
