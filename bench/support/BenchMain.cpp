// The main of every benchmark program that needs nothing before the
// benchmarks run.

#include "bench/support/RunBenchmarks.h"

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
