#include "bench/support/RunBenchmarks.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

namespace {

// The display the command line asks for (console, JSON or CSV), with the
// runs that reported an error noted on their way to it.
class TErrorNotingReporter : public benchmark::BenchmarkReporter {
public:
    TErrorNotingReporter()
        : display_(benchmark::CreateDefaultDisplayReporter())
    {
    }

    bool ReportContext(const Context& context) override { return display_->ReportContext(context); }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                failed_.push_back(run.benchmark_name() + ": " + run.error_message);
        }
        display_->ReportRuns(runs);
    }

    void Finalize() override { display_->Finalize(); }

    const std::vector<std::string>& Failed() const { return failed_; }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> display_;
    std::vector<std::string> failed_;
};

// Whether the command line asks only for the list of the benchmarks
// (--benchmark_list_tests, =true or =1): read before the library takes its
// flags off the command line.
bool AsksForTheList(int argc, char** argv)
{
    constexpr std::string_view flag = "--benchmark_list_tests";
    bool asks = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == flag)
            asks = true;
        else if (argument.starts_with(flag) && argument[flag.size()] == '=')
            asks = argument.substr(flag.size() + 1) == "true" || argument.substr(flag.size() + 1) == "1";
    }
    return asks;
}

} // namespace

int RunBenchmarks(int argc, char** argv)
{
    const bool listing = AsksForTheList(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TErrorNotingReporter reporter;
    const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Told again at the end, where a long table leaves them out of sight,
    // and on the error stream, which a JSON display keeps clean.
    for (const std::string& failure : reporter.Failed())
        std::cerr << "benchmark failed: " << failure << '\n';
    // A list is an answer, empty or not: one that a filter empties tells
    // the caller (scripts/bench) that the program has nothing to run.
    if (listing)
        return 0;
    if (ran == 0)
        std::cerr << "no benchmark ran\n";
    return ran == 0 || !reporter.Failed().empty() ? 1 : 0;
}

} // namespace bench
