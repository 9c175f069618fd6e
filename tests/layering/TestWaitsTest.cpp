// The tests wait only for conditions, within the time factor's bound, and
// time nothing (tests/layering/BareWaits.h).

#include "tests/layering/BareWaits.h"

#include "tests/layering/CaseFiles.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(TestWaits, NoTestWaitsBareOrTimesTheCode)
{
    for (const TBareWait& wait : FindBareWaits(ZUVIEW_SOURCE_DIR))
        ADD_FAILURE() << Describe(wait);
}

// Where the check reads and where it lets a wait or a clock be. Each name
// it refuses is tried on its own below (NameCases).
const std::vector<TCaseFile> wait_cases = {
    { "tests/d/WaitsForIt.cpp", "    ASSERT_TRUE(WaitFor([&] { return shown; }));", false },
    { "tests/d/Exposed.cpp", "    ASSERT_TRUE(WaitForExposed(form));", false },
    { "tests/d/Polled.cpp", "    EXPECT_TRUE(WaitUntil([&] { return done.load(); }, own));", false },
    { "tests/d/Separated.cpp", "    const int n = 10'000; sleepy(n);", false },
    { "tests/d/Script.sh", "sleep pause", false },
    { "tests/support/Wait.cpp", "    const auto deadline = std::chrono::steady_clock::now();", false },
    { "tests/support/QtWait.cpp", "    return QTest::qWaitFor(condition, BoundMs(own));", false },
    { "tests/support/Other.cpp", "    QThread::msleep(pause);", true },
    { "tests/platform/MessagePumpTest.cpp", "    const auto start = std::chrono::steady_clock::now();", false },
    { "tests/platform/FileSystemTest.cpp", "    std::this_thread::sleep_for(span);", true },
    { "bench/Timed.cpp", "    const auto start = std::chrono::steady_clock::now();", false },
};

// Each call and clock the check refuses is named where the code calls or
// reads it, not where a comment or a string (raw or not) says it, nor as
// the end of a longer name.
std::vector<TCaseFile> NameCases()
{
    std::vector<TCaseFile> cases;
    int index = 0;
    for (const std::string& name : RefusedNames()) {
        const std::string folder = "tests/names/" + std::to_string(index++) + "/";
        cases.push_back({ folder + "Code.cpp", "    ns::" + name, true });
        cases.push_back({ folder + "AfterACharQuote.cpp", "    char c = '\"'; ns::" + name, true });
        cases.push_back({ folder + "Comment.cpp", "    Run(); // " + name, false });
        cases.push_back({ folder + "BlockComment.cpp", "    /* " + name, false });
        cases.push_back({ folder + "Raw.cpp", "    text = R\"x(" + name + " \")x\";", false });
        cases.push_back({ folder + "Quoted.cpp", "    text = \"" + name + "\";", false });
        cases.push_back({ folder + "Longer.cpp", "    my" + name, false });
    }
    return cases;
}

TEST(TestWaits, BareWaitsAreNamedByFileAndLine)
{
    std::vector<TCaseFile> cases = wait_cases;
    for (TCaseFile& name_case : NameCases())
        cases.push_back(std::move(name_case));
    TempDir root;
    const std::vector<std::string> expected = WriteCaseFiles(root, cases);

    std::vector<std::string> found;
    for (const TBareWait& wait : FindBareWaits(root.Path())) {
        found.push_back(wait.file + ":" + std::to_string(wait.line));
        EXPECT_EQ(Describe(wait).rfind(found.back() + ": " + wait.call + " (", 0), 0u) << Describe(wait);
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
}

} // namespace
