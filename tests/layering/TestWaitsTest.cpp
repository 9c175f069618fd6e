// The tests wait only for conditions, within the time factor's bound, and
// time nothing (tests/layering/BareWaits.h).

#include "tests/layering/BareWaits.h"

#include "tests/layering/CaseFiles.h"
#include "tests/layering/SourceTree.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(TestWaits, NoTestWaitsBareOrTimesTheCode)
{
    ASSERT_TRUE(HoldsTheSources(ZUVIEW_SOURCE_DIR)) << "no sources to read at " << ZUVIEW_SOURCE_DIR;
    for (const TBareWait& wait : FindBareWaits(ZUVIEW_SOURCE_DIR))
        ADD_FAILURE() << Describe(wait);
}

// Where the check reads and where it lets a wait or a clock be. Each name
// it refuses is tried on its own below (NameCases), and the literals that
// could hide one (LiteralCases).
const std::vector<TCaseFile> wait_cases = {
    { "tests/d/WaitsForIt.cpp", "    ASSERT_TRUE(WaitFor([&] { return shown; }));", false },
    { "tests/d/Exposed.cpp", "    ASSERT_TRUE(WaitForExposed(form));", false },
    { "tests/d/Polled.cpp", "    EXPECT_TRUE(WaitUntil([&] { return done.load(); }, own));", false },
    { "tests/d/Separated.cpp", "    const int n = 10'000; sleepy(n);", false },
    { "tests/d/Numbers.cpp", "    const double d = 1e+5 + 0x1'F + 1'0.5; QTest::qWait(pause);", true },
    { "tests/d/Script.sh", "sleep pause", false },
    { "tests/d/Header.hpp", "    QTest::qWait(pause);", true },
    { "tests/d/Header.hh", "    QTest::qWait(pause);", true },
    { "tests/d/Header.hxx", "    QTest::qWait(pause);", true },
    { "tests/d/Source.cc", "    QTest::qWait(pause);", true },
    { "tests/d/Source.cxx", "    QTest::qWait(pause);", true },
    { "tests/d/Retried.cpp", "    QTRY_VERIFY_WITH_TIMEOUT(done, 100);", true },
    // A signal spy's wait, any other member wait, and a clock's now; a wait
    // or a now that is no member, or a field, is a name of the test's own.
    { "tests/d/Spied.cpp", "    ASSERT_TRUE(spy.wait(500));", true },
    { "tests/d/SpiedThrough.cpp", "    spy->wait();", true },
    { "tests/d/OwnWait.cpp", "    for (const TBareWait& wait : waits) Report(wait);", false },
    { "tests/d/Fields.cpp", "    if (c.wait && time_->now > 0) Run();", false },
    { "tests/d/ClockObject.cpp", "    const auto start = clock_.now();", true },
    // An event loop of the test's own, and its flags.
    { "tests/d/Loop.cpp", "    QEventLoop loop;", true },
    { "tests/d/LoopLeft.cpp", "    QTimer::singleShot(100, &loop, &QEventLoop::quit);", true },
    { "tests/d/LoopFlags.cpp", "    QCoreApplication::processEvents(QEventLoop::AllEvents);", false },
    // The C clocks, called; variables and members of their names.
    { "tests/d/TimeCalled.cpp", "    const std::time_t start = time(nullptr);", true },
    { "tests/d/ClockReturned.cpp", "    return clock();", true },
    { "tests/d/FileClock.cpp", "    fs::last_write_time(path, fs::file_time_type::clock::now());", true },
    { "tests/d/TimeVariable.cpp", "    TRedrawTime time(form, 1000); time.Advance(100);", false },
    { "tests/d/TimeMember.cpp", "    const QTime shown = item.time();", false },
    { "tests/d/ClockOwned.cpp", "    std::unique_ptr<TClock> clock(new TClock);", false },
    // The waits themselves, and the tests of the program's own clocks.
    { "tests/support/Wait.cpp", "    const auto deadline = std::chrono::steady_clock::now();", false },
    { "tests/support/QtWait.cpp", "    return QTest::qWaitFor(condition, BoundMs(own));", false },
    { "tests/support/Other.cpp", "    QThread::msleep(pause);", true },
    { "tests/platform/MessagePumpTest.cpp", "    const auto start = std::chrono::steady_clock::now();", false },
    { "tests/platform/FileSystemTest.cpp", "    std::this_thread::sleep_for(span);", true },
    { "bench/Timed.cpp", "    const auto start = std::chrono::steady_clock::now();", false },
};

// Each call and clock the check refuses is named wherever the code uses it
// (called, with a space before its bracket, taken as an address, in a
// macro, after quoted characters), not where a comment or a literal (raw,
// prefixed or not) says it, nor as the end of a longer name.
std::vector<TCaseFile> NameCases()
{
    std::vector<TCaseFile> cases;
    int index = 0;
    for (const std::string& name : RefusedNames()) {
        const std::string folder = "tests/names/" + std::to_string(index++) + "/";
        cases.push_back({ folder + "Code.cpp", "    ns::" + name, true });
        cases.push_back({ folder + "Spaced.cpp", "    ns::" + name + " (1);", true });
        cases.push_back({ folder + "Alias.cpp", "    auto p = &ns::" + name + ";", true });
        cases.push_back({ folder + "Macro.cpp", "#define PAUSE ns::" + name, true });
        cases.push_back({ folder + "AfterACharQuote.cpp", "    char c = '\"'; ns::" + name, true });
        cases.push_back(
            { folder + "AfterPrefixedQuotes.cpp", "    c = L'\"'; s = u8\"'\"; r = u8R\"x(\")x\"; ns::" + name, true });
        cases.push_back({ folder + "Comment.cpp", "    Run(); // " + name, false });
        cases.push_back({ folder + "BlockComment.cpp", "    /* " + name, false });
        cases.push_back({ folder + "Raw.cpp", "    text = R\"x(" + name + " \")x\";", false });
        cases.push_back({ folder + "PrefixedRaw.cpp", "    text = u8R\"x(" + name + " \")x\";", false });
        cases.push_back({ folder + "Quoted.cpp", "    text = \"" + name + "\";", false });
        cases.push_back({ folder + "PrefixedQuoted.cpp", "    text = L\"" + name + "\";", false });
        cases.push_back({ folder + "Longer.cpp", "    my" + name, false });
    }
    return cases;
}

// A character, a string and a raw string with each prefix: the quote after
// the prefix opens the literal, which ends where it ends, neither sooner
// nor later.
std::vector<TCaseFile> LiteralCases()
{
    struct Prefix {
        std::string prefix;
        std::string folder;
    };
    const Prefix prefixes[] = { { "", "none" }, { "L", "wide" }, { "u", "utf16" }, { "U", "utf32" }, { "u8", "utf8" } };
    std::vector<TCaseFile> cases;
    for (const Prefix& p : prefixes) {
        const std::string folder = "tests/literals/" + p.folder + "/";
        cases.push_back({ folder + "Char.cpp", "    auto c = " + p.prefix + "'\"'; QTest::qWait(pause);", true });
        cases.push_back({ folder + "String.cpp", "    auto s = " + p.prefix + "\"'\"; QTest::qWait(pause);", true });
        cases.push_back({ folder + "Raw.cpp", "    auto r = " + p.prefix + "R\"x(\")x\"; QTest::qWait(pause);", true });
        cases.push_back({ folder + "InString.cpp", "    auto s = " + p.prefix + "\"QTest::qWait(pause)\";", false });
        cases.push_back({ folder + "InRaw.cpp", "    auto r = " + p.prefix + "R\"x(\" QTest::qWait(pause) \")x\";", false });
    }
    return cases;
}

TEST(TestWaits, BareWaitsAreNamedByFileAndLine)
{
    std::vector<TCaseFile> cases = wait_cases;
    for (std::vector<TCaseFile> more : { NameCases(), LiteralCases() })
        cases.insert(cases.end(), more.begin(), more.end());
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
