// Replacing a file whole, as the settings file and the image output do:
// the bytes written beside the old file, flushed, and put in its place,
// the folder synced. A small file (the settings file's 4 KB, 40 KB, 400
// KB: 1x, 10x, 100x) is written on the caller's thread; a large one (an
// output's 8 MB, 80 MB, 800 MB) on the file's own thread, in rows of 64
// KB. Each is written without a name until it is whole (named = 0, where
// the file system makes such files) and named from the start (named = 1:
// the way of a file system without them, and of every file before), the
// old file replaced in every iteration.

#include "bench/support/BenchFolder.h"
#include "platform/ReplacingFile.h"

#include <benchmark/benchmark.h>

#include <cerrno>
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

} // namespace
