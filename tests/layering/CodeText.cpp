/*
 * Turns C++ source text into code only, then into tokens. TBlanker makes one pass over the text
 * with a single state: code, line comment, block comment, plain literal or raw literal. In code it
 * copies each character; anywhere else it writes a space, so every line keeps its length and its
 * columns. CodeLines splits at each '\n', so line numbers match the text. CodeTokens then cuts
 * those blanked lines into tokens and relies on the blanking already done, since it gives quotes
 * no meaning of their own.
 */
#include "tests/layering/CodeText.h"

#include <algorithm>
#include <array>

namespace {

// A name opens a literal only when it equals one of these exactly and a quote follows it; names
// ending in R are handled by raw_prefixes.
constexpr std::array<std::string_view, 4> encoding_prefixes { "L", "u", "U", "u8" };
constexpr std::array<std::string_view, 5> raw_prefixes { "R", "LR", "uR", "UR", "u8R" };

// A raw string's delimiter: at most 16 characters, none of them a space,
// a parenthesis, a backslash or a quote.
constexpr std::size_t longest_delimiter = 16;
// Holds every blank character as well as the ones listed above. The search stops at the first of
// these, and only a '(' there opens a raw string.
constexpr std::string_view not_in_delimiter = " ()\\\"\t\v\f\r\n";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsExponent(char c)
{
    return c == 'e' || c == 'E' || c == 'p' || c == 'P';
}

template <std::size_t N>
bool IsOneOf(std::string_view name, const std::array<std::string_view, N>& names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The end of the number that starts at `at`: digits, letters, points,
// quotes between digits (10'000) and signs after an exponent (1e+5).
std::size_t NumberEnd(std::string_view text, std::size_t at)
{
    // Starts one past `at` because the caller has already checked that the first character is a
    // digit or a point. For "10'000" the quote is followed by a name part, so both are stepped
    // over and the end lands at 6.
    std::size_t end = at + 1;
    while (end < text.size()) {
        const char c = text[end];
        if (IsNamePart(c) || c == '.')
            ++end;
        else if (c == '\'' && end + 1 < text.size() && IsNamePart(text[end + 1]))
            end += 2;
        else if ((c == '+' || c == '-') && IsExponent(text[end - 1]))
            ++end;
        else
            break;
    }
    return end;
}

std::size_t NameEnd(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    // Returns `at` itself when the character there is no name part; both callers check that it is
    // before calling.
    while (end < text.size() && IsNamePart(text[end]))
        ++end;
    return end;
}

// One pass over a text, character by character, keeping code and blanking
// the rest; nothing it keeps or blanks at once spans a line's end.
class TBlanker {
public:
    explicit TBlanker(std::string_view text)
        : text_(text)
    {
    }

    std::vector<std::string> Lines()
    {
        // Lines moves its results out, so it gives a useful answer only once per TBlanker.
        while (at_ < text_.size())
            Step();
        // The last line is pushed even when empty, so a text with n line ends always yields n + 1
        // lines.
        lines_.push_back(std::move(line_));
        return std::move(lines_);
    }

private:
    enum class TIn { Code, LineComment, BlockComment, Literal, RawLiteral };

    std::string_view Rest() const { return text_.substr(at_); }
    // Past the end this gives '\0', so the escape and continuation checks need no bounds test of
    // their own.
    char Next() const { return at_ + 1 < text_.size() ? text_[at_ + 1] : '\0'; }

    void Keep(std::size_t count)
    {
        line_ += text_.substr(at_, count);
        at_ += count;
    }

    void Blank(std::size_t count)
    {
        line_.append(count, ' ');
        at_ += count;
    }

    void Step()
    {
        const char c = text_[at_];
        // A line end is handled before the state is looked at, so it is never blanked. Block
        // comments and raw literals still carry their state over to the next line.
        if (c == '\n') {
            EndLine();
            return;
        }
        switch (in_) {
        case TIn::Code:
            StepInCode();
            break;
        case TIn::LineComment:
            // Set on every character, so only the one right before the '\n' decides whether the
            // comment goes on.
            continued_ = c == '\\' && Next() == '\n';
            Blank(1);
            break;
        case TIn::BlockComment:
            if (Rest().starts_with("*/")) {
                in_ = TIn::Code;
                Blank(2);
            } else {
                Blank(1);
            }
            break;
        case TIn::Literal:
            continued_ = c == '\\' && Next() == '\n';
            if (c == quote_)
                in_ = TIn::Code;
            // A backslash is blanked together with the character after it, so \" cannot close the
            // literal. A backslash before a line end is blanked alone, so EndLine still sees the
            // '\n'.
            Blank(c == '\\' && Next() != '\n' && Next() != '\0' ? 2 : 1);
            break;
        case TIn::RawLiteral:
            if (Rest().starts_with(raw_end_)) {
                in_ = TIn::Code;
                Blank(raw_end_.size());
            } else {
                Blank(1);
            }
            break;
        }
    }

    void EndLine()
    {
        lines_.push_back(std::move(line_));
        line_.clear();
        ++at_;
        // A line comment or plain literal ends with its line unless a backslash carried it on; a
        // stray quote therefore hides only the rest of its line.
        if ((in_ == TIn::LineComment || in_ == TIn::Literal) && !continued_)
            in_ = TIn::Code;
        continued_ = false;
    }

    void StepInCode()
    {
        const std::string_view rest = Rest();
        const char c = rest[0];
        if (rest.starts_with("//")) {
            in_ = TIn::LineComment;
            Blank(2);
        } else if (rest.starts_with("/*")) {
            in_ = TIn::BlockComment;
            Blank(2);
        } else if (IsDigit(c) || (c == '.' && IsDigit(Next()))) {
            Keep(NumberEnd(text_, at_) - at_);
        } else if (IsNamePart(c)) {
            StepOverName();
        } else if (c == '"' || c == '\'') {
            OpenLiteral(c);
        } else {
            Keep(1);
        }
    }

    // A name, and the literal it prefixes if it is a prefix right before a
    // quote.
    void StepOverName()
    {
        const std::size_t end = NameEnd(text_, at_);
        const std::string_view name = text_.substr(at_, end - at_);
        const char after = end < text_.size() ? text_[end] : '\0';
        Keep(name.size());
        // When OpenRaw fails after "R", that name is no encoding prefix. The quote then stays for
        // the next Step, which opens a plain literal.
        if (after == '"' && IsOneOf(name, raw_prefixes) && OpenRaw())
            return;
        if ((after == '"' || after == '\'') && IsOneOf(name, encoding_prefixes))
            OpenLiteral(after);
    }

    void OpenLiteral(char quote)
    {
        quote_ = quote;
        in_ = TIn::Literal;
        Blank(1);
    }

    // At the quote after a raw prefix: false when no delimiter and
    // parenthesis follow, which is no raw string.
    bool OpenRaw()
    {
        // Rest() starts at the quote. Its substring holds up to 16 delimiter characters plus one
        // more, so a delimiter that is too long ends in npos. For R"x(")x", open is 1, raw_end_
        // becomes )x" and Blank(3) covers the quote, the x and the '('.
        const std::string_view rest = Rest().substr(1, longest_delimiter + 1);
        const std::size_t open = rest.find_first_of(not_in_delimiter);
        if (open == std::string_view::npos || rest[open] != '(')
            return false;
        raw_end_ = ")" + std::string(rest.substr(0, open)) + "\"";
        in_ = TIn::RawLiteral;
        Blank(open + 2);
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    TIn in_ = TIn::Code;
    bool continued_ = false; // a backslash ends the line: what it is in goes on
    char quote_ = 0;
    std::string raw_end_;
    std::string line_;
    std::vector<std::string> lines_;
};

} // namespace

bool IsNamePart(char c)
{
    // Only ASCII letters count as name parts.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_';
}

std::vector<std::string> CodeLines(std::string_view text)
{
    return TBlanker(text).Lines();
}

std::vector<TCodeToken> CodeTokens(const std::vector<std::string>& lines)
{
    std::vector<TCodeToken> tokens;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        std::size_t at = 0;
        while (at < line.size()) {
            const char c = line[at];
            std::size_t end = at + 1;
            // Blanks, including those left where comments and literals were, end a token and are
            // skipped.
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++at;
                continue;
            }
            if (IsDigit(c) || (c == '.' && at + 1 < line.size() && IsDigit(line[at + 1])))
                end = NumberEnd(line, at);
            else if (IsNamePart(c))
                end = NameEnd(line, at);
            else if (line.substr(at).starts_with("::") || line.substr(at).starts_with("->"))
                end = at + 2;
            // Any other character is a token of one character, because end keeps its default of at
            // + 1. The line number counts from 1.
            tokens.push_back({ std::string(line.substr(at, end - at)), static_cast<int>(index + 1) });
            at = end;
        }
    }
    return tokens;
}
