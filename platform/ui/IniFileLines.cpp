// The lines of a settings file and their index.
//
// A file is read once: its text is kept whole, and every line is a view
// into it, held in the list of its section (the lines before the first
// heading make a section without a name). One hash index leads from a
// section and a key name to the lines that hold the key, another from a
// section name to its sections, both in file order so that the first of
// duplicates counts and the next one counts once the first is gone. A read
// is two hash look-ups and the trimming of one line, in place; a write
// replaces a line, or links a new one in before the blank lines that end its
// section (where the section keeps a mark), or adds a section at the end;
// erasing a section or a key unlinks it. None of them looks at another
// line, whatever the size of the file, so the cost of a file of unknown
// lines is the one reading of them.
//
// Lines that a write makes are kept in memory that lasts as long as the
// index, like the file's text; so a view never dangles, and a key's name in
// an index may point at a line that has since been replaced by one of the
// same name. A write can make a heading of its line only through a key that
// begins with "[" (a name the program never writes): the lines are then
// indexed again, in the order they have, as a reader of the saved file would
// find them.

#include "platform/ui/IniFileLines.h"

#include "platform/AsciiCase.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>

std::string_view TrimIniBlanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

namespace {

constexpr std::size_t none = std::string_view::npos;

bool IsBlankLine(std::string_view line)
{
    return TrimIniBlanks(line).empty();
}

enum class TKind { Other, Heading, Entry };

struct TLineKind {
    TKind kind = TKind::Other;
    // The section's name or the key's, trimmed.
    std::string_view name;
    // An entry's value, trimmed.
    std::string_view value;
};

// What a line is, by its text alone:
//
//   heading   "[" name "]" anything    blanks around the line and the name
//                                      are not part of them
//   entry     key "=" value            not a comment (";" first); the key,
//                                      up to the first "=", is not blank
//   anything else (comments, blanks, text) is kept and never read.
TLineKind KindOf(std::string_view line)
{
    const std::string_view trimmed = TrimIniBlanks(line);
    if (trimmed.size() >= 2 && trimmed.front() == '[') {
        if (const std::size_t close = trimmed.find(']'); close != none)
            return { TKind::Heading, TrimIniBlanks(trimmed.substr(1, close - 1)), {} };
    }
    if (trimmed.empty() || trimmed.front() == ';')
        return {};
    const std::size_t equals = line.find('=');
    if (equals == none)
        return {};
    const std::string_view key = TrimIniBlanks(line.substr(0, equals));
    if (key.empty())
        return {};
    return { TKind::Entry, key, TrimIniBlanks(line.substr(equals + 1)) };
}

// The hash's start, chosen afresh by each process: names cannot be picked
// in advance so that they all fall into one bucket.
std::uint64_t HashStart()
{
    std::uint64_t start = 14695981039346656037ULL;
    try {
        start ^= std::random_device()();
    } catch (const std::exception&) {
        // Without a source of randomness the fixed start does.
    }
    return start;
}

} // namespace

std::size_t TIniFileLines::TFoldedHash::operator()(std::string_view name) const noexcept
{
    // FNV-1a over the letters folded to lower case.
    static const std::uint64_t start = HashStart();
    std::uint64_t hash = start;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(AsciiLower(c));
        hash *= 1099511628211ULL;
    }
    return static_cast<std::size_t>(hash);
}

bool TIniFileLines::TFoldedEqual::operator()(std::string_view a, std::string_view b) const
{
    return EqualsIgnoringAsciiCase(a, b);
}

std::size_t TIniFileLines::TKeyHash::operator()(const TKeyName& key) const noexcept
{
    return TFoldedHash()(key.name) ^ (std::hash<const TSection*>()(key.section) * 0x9E3779B97F4A7C15ULL);
}

bool TIniFileLines::TKeyEqual::operator()(const TKeyName& a, const TKeyName& b) const
{
    return a.section == b.section && EqualsIgnoringAsciiCase(a.name, b.name);
}

TIniFileLines::TSection::TSection(std::pmr::memory_resource* memory, std::string_view heading_line,
                                  std::string_view section_name)
    : heading(heading_line)
    , name(section_name)
    , body(memory)
    , tail(body.end())
{
}

TIniFileLines::TIniFileLines(std::string text)
    : text_(std::move(text))
    , sections_(&memory_)
    , by_name_(&memory_)
    , keys_(&memory_)
{
    keys_.reserve(static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n')) + 1);
    std::string_view rest = text_;
    Index([&rest](std::string_view& line) {
        if (rest.empty())
            return false;
        const std::size_t end = rest.find('\n');
        line = rest.substr(0, end);
        rest = end == none ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return true;
    });
}

template <class NextLine>
void TIniFileLines::Index(NextLine next_line)
{
    TSection* section = &sections_.emplace_back(&memory_);
    for (std::string_view line; next_line(line);) {
        const TLineKind kind = KindOf(line);
        if (kind.kind == TKind::Heading) {
            section = &sections_.emplace_back(&memory_, line, kind.name);
            by_name_[kind.name].push_back(std::prev(sections_.end()));
            continue;
        }
        const TLineAt at = section->body.insert(section->body.end(), line);
        // The lines before the first heading belong to no section.
        if (kind.kind == TKind::Entry && !section->heading.empty())
            AddKey(*section, kind.name, at);
    }
    for (TSection& each : sections_)
        MarkTail(each);
}

void TIniFileLines::MarkTail(TSection& section)
{
    while (section.tail != section.body.begin() && IsBlankLine(*std::prev(section.tail)))
        --section.tail;
}

void TIniFileLines::Reindex()
{
    std::vector<std::string_view> lines;
    for (const TSection& section : sections_) {
        if (!section.heading.empty())
            lines.push_back(section.heading);
        lines.insert(lines.end(), section.body.begin(), section.body.end());
    }
    keys_.clear();
    by_name_.clear();
    sections_.clear();
    auto next = lines.begin();
    Index([&](std::string_view& line) {
        if (next == lines.end())
            return false;
        line = *next++;
        return true;
    });
}

const TIniFileLines::TSection* TIniFileLines::FindSection(std::string_view section) const
{
    const auto found = by_name_.find(section);
    return found == by_name_.end() ? nullptr : &*found->second.front();
}

TIniFileLines::TSection* TIniFileLines::FindSection(std::string_view section)
{
    const auto found = by_name_.find(section);
    return found == by_name_.end() ? nullptr : &*found->second.front();
}

const TIniFileLines::TKeyLines* TIniFileLines::FindKey(const TSection& section, std::string_view key) const
{
    const auto found = keys_.find({ &section, key });
    return found == keys_.end() ? nullptr : &found->second;
}

void TIniFileLines::AddKey(const TSection& section, std::string_view key, TLineAt at)
{
    TKeyLines& lines = keys_[{ &section, key }];
    if (lines.count++ == 0)
        lines.first = at;
}

std::optional<std::string_view> TIniFileLines::Value(std::string_view section, std::string_view key) const
{
    const TSection* found = FindSection(section);
    const TKeyLines* lines = found != nullptr ? FindKey(*found, key) : nullptr;
    if (lines == nullptr)
        return std::nullopt;
    return KindOf(*lines->first).value;
}

bool TIniFileLines::HasSection(std::string_view section) const
{
    return FindSection(section) != nullptr;
}

std::vector<std::string> TIniFileLines::Keys(std::string_view section) const
{
    std::vector<std::string> keys;
    const TSection* found = FindSection(section);
    if (found == nullptr)
        return keys;
    for (auto at = found->body.begin(); at != found->body.end(); ++at) {
        const TLineKind kind = KindOf(*at);
        if (kind.kind == TKind::Entry && FindKey(*found, kind.name)->first == at)
            keys.emplace_back(kind.name);
    }
    return keys;
}

std::vector<std::string> TIniFileLines::Sections() const
{
    std::vector<std::string> sections;
    for (auto at = std::next(sections_.begin()); at != sections_.end(); ++at) {
        if (by_name_.find(at->name)->second.front() == at)
            sections.emplace_back(at->name);
    }
    return sections;
}

std::string_view TIniFileLines::Keep(std::string_view a, std::string_view b, std::string_view c)
{
    const std::size_t size = a.size() + b.size() + c.size();
    char* kept = static_cast<char*>(memory_.allocate(std::max<std::size_t>(size, 1), 1));
    std::memcpy(kept, a.data(), a.size());
    std::memcpy(kept + a.size(), b.data(), b.size());
    std::memcpy(kept + a.size() + b.size(), c.data(), c.size());
    return { kept, size };
}

void TIniFileLines::Write(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string_view line = Keep(key, "=", value);
    TSection* found = FindSection(section);
    if (found != nullptr) {
        if (const TKeyLines* existing = FindKey(*found, key)) {
            // The line stays an entry of the same key, as the key was found
            // by that name, unless its value closes a "[" that begins it.
            *existing->first = line;
            if (KindOf(line).kind == TKind::Heading)
                Reindex();
            return;
        }
    } else {
        const std::string_view heading = Keep("[", section, "]");
        // The name as the heading reads: blanks around it or a "]" in it
        // make it another than the one asked for.
        const std::string_view name = KindOf(heading).name;
        found = &sections_.emplace_back(&memory_, heading, name);
        by_name_[name].push_back(std::prev(sections_.end()));
    }
    // Not blank, as it holds "=": the section's blank end stays behind it.
    const TLineAt at = found->body.insert(found->tail, line);
    const TLineKind kind = KindOf(line);
    if (kind.kind == TKind::Heading)
        Reindex();
    else if (kind.kind == TKind::Entry)
        AddKey(*found, kind.name, at);
}

bool TIniFileLines::EraseSection(std::string_view section)
{
    const auto found = by_name_.find(section);
    if (found == by_name_.end())
        return false;
    const TSectionAt at = found->second.front();
    for (const std::string_view line : at->body) {
        if (const TLineKind kind = KindOf(line); kind.kind == TKind::Entry)
            keys_.erase({ &*at, kind.name });
    }
    found->second.erase(found->second.begin());
    if (found->second.empty())
        by_name_.erase(found);
    sections_.erase(at);
    return true;
}

bool TIniFileLines::DeleteKey(std::string_view section, std::string_view key)
{
    TSection* found = FindSection(section);
    if (found == nullptr)
        return false;
    const auto entry = keys_.find({ found, key });
    if (entry == keys_.end())
        return false;
    const TLineAt next = found->body.erase(entry->second.first);
    if (--entry->second.count == 0) {
        keys_.erase(entry);
    } else {
        // A duplicate comes after it in its section: the first that holds
        // the key now counts.
        TLineAt at = next;
        while (KindOf(*at).kind != TKind::Entry || !EqualsIgnoringAsciiCase(KindOf(*at).name, key))
            ++at;
        entry->second.first = at;
    }
    // The blank lines before it join the section's blank end when it was
    // the last line before that end.
    if (next == found->tail)
        MarkTail(*found);
    return true;
}

void TIniFileLines::WriteText(const std::function<void(std::string_view)>& write) const
{
    for (const TSection& section : sections_) {
        // A heading is never an empty line: only the section before the
        // first heading has none.
        if (!section.heading.empty()) {
            write(section.heading);
            write("\n");
        }
        for (const std::string_view line : section.body) {
            write(line);
            write("\n");
        }
    }
}

std::string TIniFileLines::Text() const
{
    std::string text;
    WriteText([&](std::string_view piece) { text += piece; });
    return text;
}
