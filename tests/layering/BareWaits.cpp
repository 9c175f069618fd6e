#include "tests/layering/BareWaits.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <span>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// The calls and clocks that wait or time on their own. A name counts when
// no letter, digit or underscore stands right before it, so "usleep(" is
// not also "sleep(", nor "WaitFor(" "qWaitFor(".
constexpr std::array<std::string_view, 13> bare_waits { {
    "qWait(",
    "qWaitFor(",
    "qWaitForWindowExposed(",
    "qWaitForWindowActive(",
    "qSleep(",
    "sleep_for",
    "sleep_until",
    "sleep(",
    "usleep(",
    "msleep(",
    "nanosleep(",
    "QElapsedTimer",
    "QDeadlineTimer",
} };

// The clocks: a test that reads one times something.
constexpr std::array<std::string_view, 3> clocks { "steady_clock", "system_clock", "high_resolution_clock" };

// The tests of the program's own clocks (the message pump's interval, the
// tick count) hold them against the clock; they assert only spans that a
// busy machine can widen and never shorten, and wait through the one wait.
constexpr std::array<std::string_view, 2> clock_tests { "tests/platform/MessagePumpTest.cpp",
    "tests/platform/FileSystemTest.cpp" };

// The one wait (without an event loop) and the widget tests' waits built
// on it: they are where a condition is polled and the bound is taken, so
// they call the clock and Qt's waits themselves.
constexpr std::array<std::string_view, 2> the_waits { "tests/support/Wait.cpp", "tests/support/QtWait.cpp" };

constexpr std::array<std::string_view, 3> read_extensions { ".h", ".cpp", ".inc" };

bool IsNamePart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The file's lines with comments and the insides of string and character
// literals blanked out; raw strings included.
class TCodeLines {
public:
    explicit TCodeLines(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        Blank(text.str());
    }

    const std::vector<std::string>& Lines() const { return lines_; }

private:
    enum class TIn { Code, LineComment, BlockComment, Literal, RawLiteral };

    void Blank(const std::string& text)
    {
        std::string line;
        TIn in = TIn::Code;
        char quote = 0;
        std::string raw_end;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\n') {
                lines_.push_back(std::move(line));
                line.clear();
                if (in == TIn::LineComment)
                    in = TIn::Code;
                continue;
            }
            const std::string_view rest(text.data() + i, text.size() - i);
            switch (in) {
            case TIn::Code:
                if (rest.starts_with("//")) {
                    in = TIn::LineComment;
                } else if (rest.starts_with("/*")) {
                    in = TIn::BlockComment;
                    ++i;
                } else if (rest.starts_with("R\"") && (i == 0 || !IsNamePart(text[i - 1]))
                           && rest.find('(') != std::string_view::npos) {
                    const std::size_t open = rest.find('(');
                    raw_end = ")" + std::string(rest.substr(2, open - 2)) + "\"";
                    in = TIn::RawLiteral;
                    i += open;
                } else if (c == '"' || (c == '\'' && (i == 0 || !IsNamePart(text[i - 1])))) {
                    // A quote after a digit separates digits (10'000).
                    quote = c;
                    in = TIn::Literal;
                }
                line += in == TIn::Code ? c : ' ';
                break;
            case TIn::BlockComment:
                if (rest.starts_with("*/")) {
                    in = TIn::Code;
                    ++i;
                }
                line += ' ';
                break;
            case TIn::Literal:
                if (c == '\\')
                    ++i;
                else if (c == quote)
                    in = TIn::Code;
                line += ' ';
                break;
            case TIn::RawLiteral:
                if (rest.starts_with(raw_end)) {
                    in = TIn::Code;
                    i += raw_end.size() - 1;
                }
                line += ' ';
                break;
            case TIn::LineComment:
                line += ' ';
                break;
            }
        }
        lines_.push_back(std::move(line));
    }

    std::vector<std::string> lines_;
};

template <std::size_t N>
std::string_view FirstNamedIn(const std::string& line, const std::array<std::string_view, N>& names)
{
    for (const std::string_view name : names) {
        for (std::size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
            if (at == 0 || !IsNamePart(line[at - 1]))
                return name;
        }
    }
    return {};
}

// The first bare wait the line calls, or clock it reads where the file may
// not, if any.
std::string_view BareWaitIn(const std::string& line, bool reads_clocks)
{
    const std::string_view call = FirstNamedIn(line, bare_waits);
    if (!call.empty() || reads_clocks)
        return call;
    return FirstNamedIn(line, clocks);
}

bool Contains(std::span<const std::string_view> names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsRead(const fs::path& file, const fs::path& root)
{
    const std::string extension = file.extension().string();
    const std::string name = file.lexically_relative(root).generic_string();
    return std::find(read_extensions.begin(), read_extensions.end(), extension) != read_extensions.end()
        && !Contains(the_waits, name);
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
        const TCodeLines code(root / file);
        const bool reads_clocks = Contains(clock_tests, file.generic_string());
        for (std::size_t i = 0; i < code.Lines().size(); ++i) {
            const std::string_view call = BareWaitIn(code.Lines()[i], reads_clocks);
            if (!call.empty())
                found.push_back({ file.generic_string(), static_cast<int>(i + 1), std::string(call) });
        }
    }
    return found;
}

std::vector<std::string> RefusedNames()
{
    std::vector<std::string> names(bare_waits.begin(), bare_waits.end());
    names.insert(names.end(), clocks.begin(), clocks.end());
    return names;
}

std::string Describe(const TBareWait& wait)
{
    return wait.file + ":" + std::to_string(wait.line) + ": " + wait.call
        + " (wait for the condition itself with WaitUntil or WaitFor of tests/support, whose bound is its own time "
          "times the time factor; no test times the code)";
}
