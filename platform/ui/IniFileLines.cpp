// The lines of a settings file and their index.
//
// A file is read once and its text kept whole. A section holds its lines as
// pieces: at first one run of the text, from the line after its heading to
// the next heading (the lines before the first heading make a section
// without a name); a write takes a line out of its run, splitting the run
// around it, and puts in a piece of its own that holds the new line. So a
// file of many lines that nobody reads costs the reading of its text and
// an index of its keys, and only what is written has pieces of its own.
//
// A line is known by where its text starts. One hash table leads from a
// section and a key name to where the key's first line in the section
// starts (and how many lines there hold the key), another from a section
// name to its sections in file order, so that the first of duplicates
// counts and the next one once the first is gone; each section finds the
// piece that holds a line in an ordered map of its pieces' starts. A read is
// two hash look-ups, one look-up among the section's few pieces, and the
// trimming of one line in place; a write takes as much, plus the splitting
// of one run; each section keeps where the blank lines that end it start,
// so that a new key goes before them without a walk. None of them looks at
// another line, except what must: listing a section's keys walks the
// section, erasing it takes its keys out of the table, and deleting a key
// that has a duplicate looks for that duplicate after it.
//
// Written lines are kept in memory that lasts as long as the index, like
// the text; so a view never dangles, and a key's name in the table may
// point at a line that has since been replaced by one of the same name. A
// write can make a heading of its line only through a key that begins with
// "[" (a name the program never writes): the lines are then indexed again,
// in the order they have.

#include "platform/ui/IniFileLines.h"

#include "platform/AsciiCase.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <random>
#include <utility>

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

// Memory taken from the system in blocks of whole pages that are faulted in
// as the block is mapped, rather than one by one as each page is first
// written: the text and the index of a large file fill every page of their
// blocks at once, and a fault per page costs far more than the mapping.
// The blocks start on a page, which is all the alignment anything here
// asks.
class TPrefaultedPages final : public std::pmr::memory_resource {
    void* do_allocate(std::size_t bytes, std::size_t) override
    {
        void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (block == MAP_FAILED)
            throw std::bad_alloc();
        return block;
    }
    void do_deallocate(void* block, std::size_t bytes, std::size_t) override { ::munmap(block, bytes); }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};

// Never destroyed: an index kept until the program ends (IniFile.cpp keeps
// the last ones read) gives its blocks back after every other static is gone.
std::pmr::memory_resource& PrefaultedPages()
{
    static TPrefaultedPages& pages = *new TPrefaultedPages;
    return pages;
}

// What the index takes for each line of the file at most, when every line
// is a key (a bucket and an entry of the key table), so that its first
// block of memory is its last; and what a block needs besides.
constexpr std::size_t index_per_line = 64;
constexpr std::size_t block_slack = 4096;

// The text of a file put in memory of the index's: read(into, size) puts it
// there and says how many bytes it put; its last line gets an end when it
// has none, as every line of a run ends with "\n".
std::string_view ReadText(std::pmr::memory_resource& memory, std::size_t size,
                          const std::function<std::size_t(char* into, std::size_t size)>& read)
{
    char* const into = static_cast<char*>(memory.allocate(size + 1, 1));
    std::size_t length = std::min(read(into, size), size);
    if (length > 0 && into[length - 1] != '\n')
        into[length++] = '\n';
    return { into, length };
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

std::size_t TIniFileLines::TKeyHash::operator()(const TKeyName& key) const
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
    , pieces(memory)
    , by_start(memory)
{
}

TIniFileLines::TIniFileLines(std::string_view text)
    : TIniFileLines(text.size(), [text](char* into, std::size_t size) {
        std::copy_n(text.begin(), size, into);
        return size;
    })
{
}

TIniFileLines::TIniFileLines(std::size_t size, const std::function<std::size_t(char* into, std::size_t size)>& read)
    : text_memory_(size + block_slack, &PrefaultedPages())
    , text_(ReadText(text_memory_, size, read))
    , line_count_(static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n')))
    , memory_(line_count_ * index_per_line + block_slack, &PrefaultedPages())
    , sections_(&memory_)
    , by_name_(&memory_)
    , keys_(&memory_)
{
    keys_.reserve(line_count_);
    const char* next = text_.data();
    const char* const end = next + text_.size();
    Index([&](std::string_view& line, bool& written) {
        if (next == end)
            return false;
        const char* newline = static_cast<const char*>(std::memchr(next, '\n', static_cast<std::size_t>(end - next)));
        line = std::string_view(next, static_cast<std::size_t>(newline + 1 - next));
        written = false;
        next = newline + 1;
        return true;
    });
}

template <class NextLine>
void TIniFileLines::Index(NextLine next_line)
{
    TSection* section = &sections_.emplace_back(&memory_, std::string_view(), std::string_view());
    std::string_view line;
    bool written = false;
    while (next_line(line, written)) {
        const TPiece piece { line, written };
        const std::string_view text = LineAt(piece, line.data()).text;
        const TLineKind kind = KindOf(text);
        if (kind.kind == TKind::Heading) {
            section = &sections_.emplace_back(&memory_, text, kind.name);
            by_name_[kind.name].push_back(std::prev(sections_.end()));
            continue;
        }
        // A line read just after the run before it lengthens that run.
        TPiece* last = section->pieces.empty() ? nullptr : &section->pieces.back();
        if (!written && last != nullptr && !last->written && last->text.data() + last->text.size() == line.data())
            last->text = std::string_view(last->text.data(), last->text.size() + line.size());
        else
            Insert(*section, section->pieces.end(), piece);
        // The lines before the first heading belong to no section.
        if (kind.kind == TKind::Entry && !section->heading.empty())
            AddKey(*section, kind.name, line.data());
    }
    for (TSection& each : sections_)
        MarkTail(each);
}

void TIniFileLines::Reindex()
{
    std::vector<TPiece> lines;
    for (const TSection& section : sections_) {
        if (!section.heading.empty())
            lines.push_back({ section.heading, true });
        for (const TPiece& piece : section.pieces) {
            const char* const end = piece.text.data() + piece.text.size();
            for (const char* start = piece.text.data(); start != end;) {
                const char* next = LineAt(piece, start).next;
                lines.push_back({ std::string_view(start, static_cast<std::size_t>(next - start)), piece.written });
                start = next;
            }
        }
    }
    keys_.clear();
    by_name_.clear();
    sections_.clear();
    auto next = lines.begin();
    Index([&](std::string_view& line, bool& written) {
        if (next == lines.end())
            return false;
        line = next->text;
        written = next->written;
        ++next;
        return true;
    });
}

TIniFileLines::TLineSpan TIniFileLines::LineAt(const TPiece& piece, const char* start)
{
    const char* const end = piece.text.data() + piece.text.size();
    if (piece.written)
        return { piece.text, end };
    const char* newline = static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(end - start)));
    std::string_view text(start, static_cast<std::size_t>(newline - start));
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    return { text, newline + 1 };
}

bool TIniFileLines::StepOn(const TSection& section, TPlace& place)
{
    place.start = LineAt(*place.piece, place.start).next;
    if (place.start != place.piece->text.data() + place.piece->text.size())
        return true;
    if (++place.piece == section.pieces.end())
        return false;
    place.start = place.piece->text.data();
    return true;
}

bool TIniFileLines::StepBack(const TSection& section, TPlace& place)
{
    if (place.start == place.piece->text.data()) {
        if (place.piece == section.pieces.begin())
            return false;
        --place.piece;
        place.start = place.piece->text.data() + place.piece->text.size();
    }
    if (place.piece->written) {
        place.start = place.piece->text.data();
        return true;
    }
    // The line before ends with the "\n" just before the place.
    const std::string_view before(place.piece->text.data(),
                                  static_cast<std::size_t>(place.start - 1 - place.piece->text.data()));
    const std::size_t newline = before.rfind('\n');
    place.start = newline == none ? before.data() : before.data() + newline + 1;
    return true;
}

void TIniFileLines::MarkTail(TSection& section)
{
    if (section.pieces.empty())
        return;
    TPlace place = section.tail != nullptr
        ? TPlace { PieceOf(section, section.tail), section.tail }
        : TPlace { std::prev(section.pieces.end()),
                   section.pieces.back().text.data() + section.pieces.back().text.size() };
    while (StepBack(section, place) && IsBlankLine(LineAt(*place.piece, place.start).text))
        section.tail = place.start;
}

TIniFileLines::TPieceAt TIniFileLines::PieceOf(const TSection& section, const char* start)
{
    return std::prev(section.by_start.upper_bound(start))->second;
}

TIniFileLines::TPieceAt TIniFileLines::Insert(TSection& section, TPieces::const_iterator before, TPiece piece)
{
    const TPieceAt at = section.pieces.insert(before, piece);
    section.by_start.emplace(piece.text.data(), at);
    return at;
}

TIniFileLines::TPieceAt TIniFileLines::SplitAt(TSection& section, const char* start)
{
    const TPieceAt piece = PieceOf(section, start);
    const char* const begin = piece->text.data();
    if (begin == start)
        return piece;
    const char* const end = begin + piece->text.size();
    piece->text = std::string_view(begin, static_cast<std::size_t>(start - begin));
    return Insert(section, std::next(piece), { std::string_view(start, static_cast<std::size_t>(end - start)), false });
}

TIniFileLines::TPlace TIniFileLines::CutOut(TSection& section, const char* start)
{
    const TPieceAt piece = SplitAt(section, start);
    const char* const next = LineAt(*piece, start).next;
    const char* const end = piece->text.data() + piece->text.size();
    TPieceAt after = std::next(piece);
    if (next != end)
        after = Insert(section, after, { std::string_view(next, static_cast<std::size_t>(end - next)), false });
    section.by_start.erase(start);
    section.pieces.erase(piece);
    return { after, after == section.pieces.end() ? nullptr : after->text.data() };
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

void TIniFileLines::AddKey(const TSection& section, std::string_view key, const char* start)
{
    TKeyLines& lines = keys_[{ &section, key }];
    if (lines.count++ == 0)
        lines.first = start;
}

std::optional<std::string_view> TIniFileLines::Value(std::string_view section, std::string_view key) const
{
    const TSection* found = FindSection(section);
    const TKeyLines* lines = found != nullptr ? FindKey(*found, key) : nullptr;
    if (lines == nullptr)
        return std::nullopt;
    return KindOf(LineAt(*PieceOf(*found, lines->first), lines->first).text).value;
}

bool TIniFileLines::HasSection(std::string_view section) const
{
    return FindSection(section) != nullptr;
}

std::vector<std::string> TIniFileLines::Keys(std::string_view section) const
{
    std::vector<std::string> keys;
    const TSection* found = FindSection(section);
    if (found == nullptr || found->pieces.empty())
        return keys;
    TPlace place { found->pieces.begin(), found->pieces.front().text.data() };
    do {
        const TLineKind kind = KindOf(LineAt(*place.piece, place.start).text);
        if (kind.kind == TKind::Entry && FindKey(*found, kind.name)->first == place.start)
            keys.emplace_back(kind.name);
    } while (StepOn(*found, place));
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
    char* const kept = static_cast<char*>(memory_.allocate(std::max<std::size_t>(size, 1), 1));
    std::copy(c.begin(), c.end(), std::copy(b.begin(), b.end(), std::copy(a.begin(), a.end(), kept)));
    return { kept, size };
}

void TIniFileLines::Write(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string_view line = Keep(key, "=", value);
    TSection* found = FindSection(section);
    if (found != nullptr) {
        if (const auto existing = keys_.find({ found, key }); existing != keys_.end()) {
            const TPlace after = CutOut(*found, existing->second.first);
            Insert(*found, after.piece, { line, true });
            existing->second.first = line.data();
            // The line stays an entry of the same key, as the key was found
            // by that name, unless its value closes a "[" that begins it.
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
    Insert(*found, found->tail != nullptr ? SplitAt(*found, found->tail) : found->pieces.end(), { line, true });
    const TLineKind kind = KindOf(line);
    if (kind.kind == TKind::Heading)
        Reindex();
    else if (kind.kind == TKind::Entry)
        AddKey(*found, kind.name, line.data());
}

bool TIniFileLines::EraseSection(std::string_view section)
{
    const auto found = by_name_.find(section);
    if (found == by_name_.end())
        return false;
    const TSectionAt at = found->second.front();
    if (!at->pieces.empty()) {
        TPlace place { at->pieces.begin(), at->pieces.front().text.data() };
        do {
            if (const TLineKind kind = KindOf(LineAt(*place.piece, place.start).text); kind.kind == TKind::Entry)
                keys_.erase({ &*at, kind.name });
        } while (StepOn(*at, place));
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
    const char* const start = entry->second.first;
    // Whether it is the last line before the section's blank end.
    TPlace next { PieceOf(*found, start), start };
    const bool before_tail = StepOn(*found, next) ? next.start == found->tail : found->tail == nullptr;
    TPlace after = CutOut(*found, start);
    if (--entry->second.count == 0) {
        keys_.erase(entry);
    } else {
        // A duplicate comes after it in its section: the first that holds
        // the key now counts.
        for (;; StepOn(*found, after)) {
            const TLineKind kind = KindOf(LineAt(*after.piece, after.start).text);
            if (kind.kind == TKind::Entry && EqualsIgnoringAsciiCase(kind.name, key))
                break;
        }
        entry->second.first = after.start;
    }
    // The blank lines before it join the section's blank end.
    if (before_tail)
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
        for (const TPiece& piece : section.pieces) {
            // A run whose lines end with "\n" alone is written as it is.
            if (!piece.written && piece.text.find('\r') == none) {
                write(piece.text);
                continue;
            }
            const char* const end = piece.text.data() + piece.text.size();
            for (const char* start = piece.text.data(); start != end;) {
                const TLineSpan line = LineAt(piece, start);
                write(line.text);
                write("\n");
                start = line.next;
            }
        }
    }
}

std::string TIniFileLines::Text() const
{
    std::string text;
    WriteText([&](std::string_view piece) { text += piece; });
    return text;
}
