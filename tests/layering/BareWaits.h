#pragma once

// The bare waits of the tests: a test waits for a condition, through the
// wait of tests/support/Wait.h or QtWait.h, whose bound is its own time
// times the time factor. A fixed pause, a Qt wait with a bound of its own,
// a sleep, or a clock read to time something would make the test's outcome
// depend on how busy the machine is, so none of them may stand in a test.
//
// The sources are read as C++ (tests/layering/CodeText.h): what a comment
// or a literal says is no call, and a name counts wherever it stands as
// code, so the check can name the calls and clocks it refuses however they
// are spelled.

#include <filesystem>
#include <string>
#include <vector>

struct TBareWait {
    std::string file; // path from the repository root
    int line;
    std::string call; // the name of the call or clock, as the code writes it
};

// Every bare wait in the C++ sources under `root`/tests, by file and line,
// but for the waits of tests/support that every other wait goes through.
std::vector<TBareWait> FindBareWaits(const std::filesystem::path& root);

// Every call and clock the check refuses, each as code may write it
// (a name of the QTRY_ macros for all of them).
std::vector<std::string> RefusedNames();

// "tests/ui/ATest.cpp:12: qWait (wait for the condition with ...)".
std::string Describe(const TBareWait& wait);
