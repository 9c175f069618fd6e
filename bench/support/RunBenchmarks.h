#pragma once

// Every benchmark program's run of the benchmark library, whether its main
// is the shared one (BenchMain.cpp) or its own (one that creates the
// application object first, or answers as a fresh process of its own).
//
// The library's own main exits with 0 whatever a benchmark reported, so a
// benchmark whose own check failed (SkipWithError) would pass its run. This
// one answers the process's exit status: 0 only when at least one benchmark
// ran and none of them reported an error; a filter that matches nothing
// ran no check at all, and fails as well. Asked only for the list of its
// benchmarks, the program answers 0 whatever the list holds.

namespace bench {

int RunBenchmarks(int argc, char** argv);

} // namespace bench
