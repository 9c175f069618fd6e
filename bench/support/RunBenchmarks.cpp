#include "bench/support/RunBenchmarks.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <string>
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

} // namespace

int RunBenchmarks(int argc, char** argv)
{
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
    if (ran == 0)
        std::cerr << "no benchmark ran\n";
    return ran == 0 || !reporter.Failed().empty() ? 1 : 0;
}

} // namespace bench
