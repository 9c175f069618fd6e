// Replacing a file whole, as the settings file and the image output do:
// the bytes written beside the old file, flushed, and put in its place,
// the folder synced. A small file (the settings file's 4 KB, 40 KB, 400
// KB: 1x, 10x, 100x) is written on the caller's thread; a large one (an
// output's 8 MB, 80 MB, 800 MB) on the file's own thread, in rows of 64
// KB. Each is written without a name until it is whole (named = 0, where
// the file system makes such files) and named from the start (named = 1:
// the way of a file system without them, and of every file before), the
// old file replaced in every iteration.
//
// The instant in which kill -9 leaves a whole file beside the target, the
// new one or the old one, where files are written without a name until
// they are whole: from the moment the link call that names the file is
// asked (the name may be given anywhere within it) to the end of the last
// call that follows it, the removal of the old file's name once the two
// were exchanged. Measured whole (named_us, longest_named_us), and the link
// call alone (link_us, longest_link_us), in microseconds, medians and
// longest.

#include "bench/support/BenchFolder.h"
#include "bench/support/Median.h"
#include "platform/ReplacingFile.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace {

constexpr std::size_t row_bytes = std::size_t { 64 } << 10;

// The system's calls, with files without a name refused as a file system
// without them refuses them.
class TNamedOnly final : public TDiskCalls {
public:
    int OpenUnnamed(const std::filesystem::path&) override
    {
        errno = EOPNOTSUPP;
        return -1;
    }
};

// Args: the file's bytes, and whether it is named from the start.
void ReplaceFile(benchmark::State& state, TReplacingFile::TWriter writer)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    const bool named = state.range(1) != 0;
    TNamedOnly named_only;
    TDiskCalls& calls = named ? named_only : SystemDiskCalls();
    const std::vector<std::uint8_t> row(std::min(size, row_bytes), 0x5A);
    const std::filesystem::path target = bench::BenchFolder() / "replaced.bin";
    for (auto _ : state) {
        TReplacingFile file(target, writer, calls);
        bool written = file.Opened();
        for (std::size_t at = 0; written && at < size; at += row.size())
            written = file.Append(std::span(row).first(std::min(row.size(), size - at)));
        if (!written || file.Replace({}) != TReplacingFile::TEnd::Replaced) {
            state.SkipWithError("the file was not replaced");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    TReplacingFile::WaitForDropsBehind();
    std::error_code ignored;
    std::filesystem::remove(target, ignored);
}

void BM_ReplaceSmallFile(benchmark::State& state)
{
    ReplaceFile(state, TReplacingFile::TWriter::ThisThread);
}
BENCHMARK(BM_ReplaceSmallFile)
    ->ArgsProduct({ { 4 << 10, 40 << 10, 400 << 10 }, { 0, 1 } })
    ->ArgNames({ "bytes", "named" })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ReplaceLargeFile(benchmark::State& state)
{
    ReplaceFile(state, TReplacingFile::TWriter::OwnThread);
}
BENCHMARK(BM_ReplaceLargeFile)
    ->ArgsProduct({ { 8 << 20, 80 << 20, 800 << 20 }, { 0, 1 } })
    ->ArgNames({ "bytes", "named" })
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The system's calls, the times of each naming noted: the link call, and
// the span from its start to the end of the last call that renames or
// removes a name after it, in the same replace.
class TNamingWatch final : public TDiskCalls {
public:
    int LinkUnnamed(int descriptor, const char* path) override
    {
        naming_from_ = std::chrono::steady_clock::now();
        const int linked = TDiskCalls::LinkUnnamed(descriptor, path);
        last_end_ = std::chrono::steady_clock::now();
        link_.push_back(Microseconds(last_end_ - naming_from_));
        naming_ = true;
        return linked;
    }
    int Rename(const char* from, const char* to, unsigned flags) override
    {
        const int renamed = TDiskCalls::Rename(from, to, flags);
        last_end_ = std::chrono::steady_clock::now();
        return renamed;
    }
    int Unlink(const char* path) override
    {
        const int unlinked = TDiskCalls::Unlink(path);
        last_end_ = std::chrono::steady_clock::now();
        return unlinked;
    }
    // The replace has ended: its naming, if it had one, is noted.
    void ReplaceEnded()
    {
        if (naming_)
            named_for_.push_back(Microseconds(last_end_ - naming_from_));
        naming_ = false;
    }
    const std::vector<double>& NamedFor() const { return named_for_; }
    const std::vector<double>& Link() const { return link_; }

private:
    static double Microseconds(std::chrono::steady_clock::duration span)
    {
        return std::chrono::duration<double, std::micro>(span).count();
    }

    bool naming_ = false;
    std::chrono::steady_clock::time_point naming_from_;
    std::chrono::steady_clock::time_point last_end_;
    std::vector<double> named_for_;
    std::vector<double> link_;
};

void BM_NamedUntilRenamed(benchmark::State& state)
{
    TNamingWatch watch;
    const std::vector<std::uint8_t> bytes(4 << 10, 0x5A);
    const std::filesystem::path target = bench::BenchFolder() / "named.bin";
    for (auto _ : state) {
        TReplacingFile file(target, TReplacingFile::TWriter::ThisThread, watch);
        if (!file.Opened() || !file.Append(bytes) || file.Replace({}) != TReplacingFile::TEnd::Replaced) {
            state.SkipWithError("the file was not replaced");
            return;
        }
        watch.ReplaceEnded();
    }
    // Nothing to measure where every file is named from the start: no
    // instant of this kind, which is no failure.
    if (watch.NamedFor().empty()) {
        state.SetLabel("the file system here makes no file without a name");
        return;
    }
    state.counters["named_us"] = bench::Median(watch.NamedFor());
    state.counters["longest_named_us"] = bench::Longest(watch.NamedFor());
    state.counters["link_us"] = bench::Median(watch.Link());
    state.counters["longest_link_us"] = bench::Longest(watch.Link());
    std::error_code ignored;
    std::filesystem::remove(target, ignored);
}
BENCHMARK(BM_NamedUntilRenamed)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
