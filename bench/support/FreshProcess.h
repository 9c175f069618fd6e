#pragma once

// Benchmarks whose every measured run is a fresh process: this program
// started again with arguments of the benchmark's own, its standard output
// taken, and figures the process reads about itself.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TZhdData;

namespace bench {

// Starts this program with `arguments` and waits for it: its standard
// output, or nothing when it could not start or did not exit with 0.
std::optional<std::string> RunThisProgram(const std::vector<std::string>& arguments);

// Loads the drawing file into the document; the seconds it took, or nothing
// when the drawing did not load whole.
std::optional<double> TimedLoad(TZhdData& document, const std::string& path);

// A field of /proc/self/status ("VmHWM:", "VmRSS:") in MB; 0 when absent.
double ProcessStatusMegabytes(std::string_view field);
// The resident high-water mark ("VmHWM:") starts again from the resident
// size.
void ResetResidentPeak();

} // namespace bench
