#include "tests/layering/BareWaits.h"

#include "tests/layering/CodeText.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <span>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// How a refused name is told in the code. A name is a whole name: "usleep"
// is not also "sleep", nor "WaitFor" "qWaitFor". It counts wherever it
// stands as code, called or not: with a space before its bracket, taken as
// an address, in a macro.
enum class TUse {
    Name, // the name itself
    Prefix, // any name that begins with it
    Member, // a member of whatever class: after "::", or called after "." or "->"
            // (a field of that name is no call)
    CFunction, // qualified ("std::time"), or called where no declaration or member stands before it
    LoopType, // the name but for "::" and a capitalised name after it (QEventLoop::AllEvents)
};

struct TRefused {
    std::string_view name;
    TUse use;
    bool clock; // read by the tests of the program's own clocks
};

constexpr auto refused = std::to_array<TRefused>({
    // Qt's pauses and its waits with bounds of their own, its blocking
    // waits, and its measures of time.
    { "qWait", TUse::Name, false },
    { "qWaitFor", TUse::Name, false },
    { "qWaitForWindowExposed", TUse::Name, false },
    { "qWaitForWindowActive", TUse::Name, false },
    { "qWaitForWindowFocused", TUse::Name, false },
    { "qSleep", TUse::Name, false },
    { "QTRY_", TUse::Prefix, false },
    { "waitForStarted", TUse::Name, false },
    { "waitForFinished", TUse::Name, false },
    { "waitForReadyRead", TUse::Name, false },
    { "waitForBytesWritten", TUse::Name, false },
    { "waitForConnected", TUse::Name, false },
    { "waitForDisconnected", TUse::Name, false },
    { "waitForNewConnection", TUse::Name, false },
    { "waitForDone", TUse::Name, false },
    { "QElapsedTimer", TUse::Name, false },
    { "QDeadlineTimer", TUse::Name, false },
    // A signal spy's wait has a bound of its own; a thread's or a
    // condition's wait stands outside the helpers.
    { "wait", TUse::Member, false },
    { "wait_for", TUse::Name, false },
    { "wait_until", TUse::Name, false },
    // An event loop of the test's own, left by a timer or a signal, is a
    // pause or a wait with a bound of its own; its flags are no loop.
    { "QEventLoop", TUse::LoopType, false },
    // Sleeps.
    { "sleep_for", TUse::Name, false },
    { "sleep_until", TUse::Name, false },
    { "sleep", TUse::Name, false },
    { "usleep", TUse::Name, false },
    { "msleep", TUse::Name, false },
    { "nanosleep", TUse::Name, false },
    // The clocks: a test that reads one times something.
    { "steady_clock", TUse::Name, true },
    { "system_clock", TUse::Name, true },
    { "high_resolution_clock", TUse::Name, true },
    { "file_clock", TUse::Name, true },
    { "utc_clock", TUse::Name, true },
    { "now", TUse::Member, true },
    { "currentMSecsSinceEpoch", TUse::Name, true },
    { "currentSecsSinceEpoch", TUse::Name, true },
    { "currentDateTime", TUse::Name, true },
    { "currentDateTimeUtc", TUse::Name, true },
    { "currentTime", TUse::Name, true },
    { "currentDate", TUse::Name, true },
    { "time", TUse::CFunction, true },
    { "clock", TUse::CFunction, true },
    { "gettimeofday", TUse::Name, true },
    { "clock_gettime", TUse::Name, true },
});

// The names that may stand before a called function and declare nothing.
constexpr std::array<std::string_view, 7> keywords_before_a_call { "return", "co_return", "co_yield", "co_await",
    "throw", "else", "do" };

// The tests of the program's own clocks (the message pump's interval, the
// tick count) hold them against the clock; they assert only spans that a
// busy machine can widen and never shorten, and wait through the one wait.
constexpr std::array<std::string_view, 2> clock_tests { "tests/platform/MessagePumpTest.cpp",
    "tests/platform/FileSystemTest.cpp" };

// The one wait (without an event loop) and the widget tests' waits built
// on it: they are where a condition is polled and the bound is taken, so
// they call the clock and Qt's waits themselves.
constexpr std::array<std::string_view, 2> the_waits { "tests/support/Wait.cpp", "tests/support/QtWait.cpp" };

constexpr std::array<std::string_view, 9> read_extensions { ".h", ".hpp", ".hh", ".hxx", ".inc", ".cpp", ".cc",
    ".cxx", ".c" };

bool Contains(std::span<const std::string_view> names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsName(std::string_view token)
{
    return !token.empty() && IsNamePart(token[0]) && !(token[0] >= '0' && token[0] <= '9');
}

// Whether the token at `at` is the refused name, as its use tells it.
bool IsUse(const TRefused& name, const std::vector<TCodeToken>& tokens, std::size_t at)
{
    const std::string_view token = tokens[at].text;
    const std::string_view before = at > 0 ? std::string_view(tokens[at - 1].text) : std::string_view();
    const auto after = [&tokens, at](std::size_t n) {
        return at + n < tokens.size() ? std::string_view(tokens[at + n].text) : std::string_view();
    };
    if (name.use == TUse::Prefix)
        return token.starts_with(name.name);
    if (token != name.name)
        return false;
    switch (name.use) {
    case TUse::Member:
        return before == "::" || ((before == "." || before == "->") && after(1) == "(");
    case TUse::CFunction:
        // "TRedrawTime time(form, 10)" declares a variable; "file.time()"
        // is a member; "std::time(nullptr)" and "x = time(nullptr)" read
        // the clock.
        return before == "::"
            || (after(1) == "(" && before != "." && before != "->" && before != ">"
                && !(IsName(before) && !Contains(keywords_before_a_call, before)));
    case TUse::LoopType:
        return !(after(1) == "::" && IsName(after(2)) && after(2)[0] >= 'A' && after(2)[0] <= 'Z');
    default:
        return true;
    }
}

bool IsRead(const fs::path& file, const fs::path& root)
{
    const std::string name = file.lexically_relative(root).generic_string();
    return Contains(read_extensions, file.extension().string()) && !Contains(the_waits, name);
}

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first refused name on each line that has one.
std::vector<TBareWait> BareWaitsIn(const fs::path& file, const std::string& text)
{
    const bool reads_clocks = Contains(clock_tests, file.generic_string());
    const std::vector<TCodeToken> tokens = CodeTokens(CodeLines(text));
    std::vector<TBareWait> found;
    for (std::size_t at = 0; at < tokens.size(); ++at) {
        if (!found.empty() && found.back().line == tokens[at].line)
            continue;
        for (const TRefused& name : refused) {
            if ((!name.clock || !reads_clocks) && IsUse(name, tokens, at)) {
                found.push_back({ file.generic_string(), tokens[at].line, tokens[at].text });
                break;
            }
        }
    }
    return found;
}

} // namespace

std::vector<TBareWait> FindBareWaits(const fs::path& root)
{
    std::vector<fs::path> files;
    if (fs::is_directory(root / "tests")) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / "tests")) {
            if (entry.is_regular_file() && IsRead(entry.path(), root))
                files.push_back(entry.path().lexically_relative(root));
        }
    }
    std::sort(files.begin(), files.end());

    std::vector<TBareWait> found;
    for (const fs::path& file : files) {
        for (TBareWait& wait : BareWaitsIn(file, ReadText(root / file)))
            found.push_back(std::move(wait));
    }
    return found;
}

std::vector<std::string> RefusedNames()
{
    std::vector<std::string> names;
    for (const TRefused& name : refused)
        names.push_back(std::string(name.name) + (name.use == TUse::Prefix ? "COMPARE" : ""));
    return names;
}

std::string Describe(const TBareWait& wait)
{
    return wait.file + ":" + std::to_string(wait.line) + ": " + wait.call
        + " (wait for the condition itself with WaitUntil or WaitFor of tests/support, whose bound is its own time "
          "times the time factor; no test times the code)";
}
