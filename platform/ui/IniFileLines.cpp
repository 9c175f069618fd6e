// The lines of a settings file and their index.
//
// A file is read once and its text kept whole. Reading it finds its
// headings and nothing else: a section is its heading, its name and the run
// of the text from the line after its heading to the next heading (the
// lines before the first heading make a section without a name). One hash
// table leads from a section name to the first section of that name, so
// that the first of duplicates counts (and the next one once the first is
// erased). So a line that is no heading costs nothing but its text: blank
// lines, comments and the keys of sections that the program never asks
// for are written back from the text as they were read.
//
// A section's keys are indexed when something first reads or writes it: a
// search of its lines for "=" fills a hash table of its own, from a key
// name to where the key's first line in the section starts (and how many
// lines there hold the key), whose slots keep the name's hash and read the
// name from the line where hashes agree; and its lines become pieces: the
// run as read, which a write splits around the one line it replaces, adds
// or takes away, putting in a piece of its own that holds the new line; an
// ordered map of the pieces' starts finds the piece that holds a line. A
// read is two hash look-ups, one look-up among the section's few pieces
// and the trimming of one line in place; a write takes as much, plus the
// splitting of one run; each section keeps where the blank lines that end
// it start, so that a new key goes before them without a walk. None of them
// looks at another line, except what must: the first use of a section
// searches it, listing its keys or rewriting them searches it again, and
// deleting a key that has a duplicate looks for that duplicate after it.
//
// Written lines are kept in memory that lasts as long as the index, like
// the text, so a view never dangles. A write can make a heading of its
// line only through a key that begins with "[" (a name the program never
// writes): the lines are then indexed again, in the order they have.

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

// The blanks a line may hold and still be blank, besides its end.
bool IsLineBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Where the line that holds `at` starts, in a run whose lines from `from`
// on end with "\n" (`from` starting one of them).
const char* LineStartBefore(const char* from, const char* at)
{
    const void* newline = ::memrchr(from, '\n', static_cast<std::size_t>(at - from));
    return newline == nullptr ? from : static_cast<const char*>(newline) + 1;
}

// Where the line after the one that holds `at` starts, in a run whose last
// line ends with "\n".
const char* NextLineAfter(const char* at, const char* end)
{
    return static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at))) + 1;
}

// Calls found(line, next line) for each line of the run from `from` to
// `end` that holds `mark` with nothing before it but blanks (when `first`)
// or anywhere, in order: the run is searched for the mark, not walked line
// by line, so that lines without it (blank lines, comments, text) cost only
// the search.
template <class Found>
void LinesWith(const char* from, const char* end, char mark, bool first, Found found)
{
    while (from != end) {
        const char* const at = static_cast<const char*>(std::memchr(from, mark, static_cast<std::size_t>(end - from)));
        if (at == nullptr)
            return;
        const char* const line = LineStartBefore(from, at);
        const char* const next = NextLineAfter(at, end);
        if (!first || std::all_of(line, at, IsLineBlank))
            found(line, next);
        from = next;
    }
}

// Memory taken from the system in blocks of whole pages that are faulted in
// as the block is mapped, rather than one by one as each page is first
// written: the text of a large file fills every page of its block at once,
// and a fault per page costs far more than the mapping. The blocks start
// on a page, which is all the alignment anything here asks.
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

// What a block of the text needs besides the text; the first block of the
// written lines and the sections' pieces, which grow from there in memory
// that takes its pages as they are used, so that a block's room not yet
// used costs nothing.
constexpr std::size_t block_slack = 4096;
constexpr std::size_t first_index_block = 64 * 1024;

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

namespace {

// The name of the key whose line starts there: up to the line's first "=",
// which a key's line holds.
std::string_view KeyNameAt(const char* line)
{
    const char* const equals = static_cast<const char*>(::rawmemchr(line, '='));
    return TrimIniBlanks(std::string_view(line, static_cast<std::size_t>(equals - line)));
}

// A table is at most three quarters full; made for a count of keys, just
// so full.
constexpr std::size_t least_slots = 8;

constexpr std::size_t SlotsFor(std::size_t keys)
{
    return std::max(least_slots, keys + keys / 3 + 1);
}

// The slot a hash starts at, in a table of `slots`: the hash scaled to the
// table, as a remainder would be but without a division.
std::size_t HomeOf(std::uint32_t hash, std::size_t slots)
{
    return static_cast<std::size_t>((std::uint64_t { hash } * slots) >> 32);
}

} // namespace

// The folded hash's bits mixed into the top half, which HomeOf reads: the
// hash leaves the last letters of a name in its low bits alone, and names
// often differ only there.
std::uint32_t TIniFileLines::TKeyTable::HashOf(std::string_view name)
{
    return static_cast<std::uint32_t>((std::uint64_t { TFoldedHash()(name) } * 0x9E3779B97F4A7C15ULL) >> 32);
}

void TIniFileLines::TKeyTable::Reserve(std::size_t keys)
{
    if (keys > slots_.size() * 3 / 4)
        Grow(std::max(SlotsFor(keys), slots_.size() * 2));
}

void TIniFileLines::TKeyTable::Clear()
{
    slots_.clear();
    size_ = 0;
}

// Linear probing from the hash's slot: the name's slot, or the empty one
// where it would go.
std::size_t TIniFileLines::TKeyTable::SlotOf(std::string_view name, std::uint32_t hash) const
{
    for (std::size_t at = HomeOf(hash, slots_.size());; at = at + 1 == slots_.size() ? 0 : at + 1) {
        const TKeySlot& slot = slots_[at];
        if (slot.first == nullptr || (slot.hash == hash && EqualsIgnoringAsciiCase(KeyNameAt(slot.first), name)))
            return at;
    }
}

const TIniFileLines::TKeySlot* TIniFileLines::TKeyTable::Find(std::string_view name) const
{
    if (size_ == 0)
        return nullptr;
    const TKeySlot& slot = slots_[SlotOf(name, HashOf(name))];
    return slot.first == nullptr ? nullptr : &slot;
}

TIniFileLines::TKeySlot* TIniFileLines::TKeyTable::Find(std::string_view name)
{
    return const_cast<TKeySlot*>(std::as_const(*this).Find(name));
}

TIniFileLines::TKeySlot& TIniFileLines::TKeyTable::Add(std::string_view name)
{
    if (TKeySlot* const found = Find(name))
        return *found;
    Reserve(size_ + 1);
    const std::uint32_t hash = HashOf(name);
    TKeySlot& slot = slots_[SlotOf(name, hash)];
    slot.hash = hash;
    ++size_;
    return slot;
}

// The slots after it that probed past it move back, so that no probe stops
// short of its name.
void TIniFileLines::TKeyTable::Erase(TKeySlot& slot)
{
    const std::size_t slots = slots_.size();
    const auto behind = [slots](std::size_t from, std::size_t to) { return (to + slots - from) % slots; };
    std::size_t hole = static_cast<std::size_t>(&slot - slots_.data());
    for (std::size_t at = (hole + 1) % slots; slots_[at].first != nullptr; at = (at + 1) % slots) {
        // A slot whose home lies after the hole, up to the slot, stays.
        if (behind(HomeOf(slots_[at].hash, slots), at) < behind(hole, at))
            continue;
        slots_[hole] = slots_[at];
        hole = at;
    }
    slots_[hole] = {};
    --size_;
}

void TIniFileLines::TKeyTable::Grow(std::size_t slots)
{
    std::vector<TKeySlot> old(slots);
    old.swap(slots_);
    for (const TKeySlot& slot : old) {
        if (slot.first == nullptr)
            continue;
        std::size_t at = HomeOf(slot.hash, slots);
        while (slots_[at].first != nullptr)
            at = at + 1 == slots ? 0 : at + 1;
        slots_[at] = slot;
    }
}

TIniFileLines::TSectionLines::TSectionLines(std::pmr::memory_resource* memory)
    : pieces(memory)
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
    , memory_(first_index_block, std::pmr::new_delete_resource())
    , indexed_(&memory_)
{
    Index({ { ReadText(text_memory_, size, read) } });
}

void TIniFileLines::Index(const std::vector<TPiece>& pieces)
{
    indexed_.clear();
    sections_.clear();
    by_name_.clear();
    sections_.emplace_back();
    // The pieces of the last section: a run as read waits for its first
    // use; more, after a write made a heading, are its lines at once.
    std::vector<TPiece> held;
    const auto close_section = [&] {
        TSection& section = sections_.back();
        if (held.size() == 1 && !held.front().written) {
            section.run = held.front().text;
        } else if (!held.empty()) {
            TSectionLines& lines = indexed_.emplace_back(&memory_);
            for (const TPiece& piece : held)
                Insert(lines, lines.pieces.end(), piece);
            IndexKeys(lines);
            MarkTail(lines);
            section.lines = &lines;
        }
        held.clear();
    };
    const auto open_section = [&](std::string_view heading, std::string_view name) {
        close_section();
        by_name_.try_emplace(name, sections_.size());
        sections_.push_back({ heading, name, {} });
    };
    for (const TPiece& piece : pieces) {
        if (piece.written) {
            if (const TLineKind kind = KindOf(piece.text); kind.kind == TKind::Heading)
                open_section(piece.text, kind.name);
            else
                held.push_back(piece);
            continue;
        }
        const char* run = piece.text.data();
        const char* const end = run + piece.text.size();
        LinesWith(run, end, '[', true, [&](const char* line, const char* next) {
            const std::string_view heading = LineAt(piece, line).text;
            if (const TLineKind kind = KindOf(heading); kind.kind == TKind::Heading) {
                if (line != run)
                    held.push_back({ std::string_view(run, static_cast<std::size_t>(line - run)) });
                open_section(heading, kind.name);
                run = next;
            }
        });
        if (run != end)
            held.push_back({ std::string_view(run, static_cast<std::size_t>(end - run)) });
    }
    close_section();
}

void TIniFileLines::Reindex()
{
    std::vector<TPiece> pieces;
    for (const TSection& section : sections_) {
        if (section.erased)
            continue;
        if (!section.heading.empty())
            pieces.push_back({ section.heading, true });
        if (section.lines != nullptr)
            pieces.insert(pieces.end(), section.lines->pieces.begin(), section.lines->pieces.end());
        else if (!section.run.empty())
            pieces.push_back({ section.run });
    }
    Index(pieces);
}

std::size_t TIniFileLines::FindSection(std::string_view section) const
{
    const auto found = by_name_.find(section);
    return found == by_name_.end() ? no_section : found->second;
}

std::size_t TIniFileLines::AppendSection(std::string_view section)
{
    const std::string_view heading = Keep("[", section, "]");
    // The name as the heading reads: blanks around it or a "]" in it make
    // it another than the one asked for.
    const std::string_view name = KindOf(heading).name;
    by_name_.try_emplace(name, sections_.size());
    sections_.push_back({ heading, name, {} });
    return sections_.size() - 1;
}

TIniFileLines::TSectionLines& TIniFileLines::LinesOf(const TSection& section) const
{
    if (section.lines != nullptr)
        return *section.lines;
    TSectionLines& lines = indexed_.emplace_back(&memory_);
    section.lines = &lines;
    if (!section.run.empty())
        Insert(lines, lines.pieces.end(), { section.run });
    IndexKeys(lines);
    MarkTail(lines);
    return lines;
}

template <class Found>
void TIniFileLines::ForEachKeyLine(const TSectionLines& lines, Found found)
{
    for (const TPiece& piece : lines.pieces) {
        if (piece.written) {
            if (const TLineKind kind = KindOf(piece.text); kind.kind == TKind::Entry)
                found(piece.text.data(), kind.name);
            continue;
        }
        // A key's line holds "=".
        LinesWith(piece.text.data(), piece.text.data() + piece.text.size(), '=', false,
                  [&](const char* line, const char*) {
            if (const TLineKind kind = KindOf(LineAt(piece, line).text); kind.kind == TKind::Entry)
                found(line, kind.name);
        });
    }
}

std::vector<const char*> TIniFileLines::KeyLines(const TSectionLines& lines)
{
    std::vector<const char*> starts;
    ForEachKeyLine(lines, [&](const char* start, std::string_view) { starts.push_back(start); });
    return starts;
}

// Counted first, so that the table is made as large as the keys need once.
void TIniFileLines::IndexKeys(TSectionLines& lines)
{
    std::size_t count = 0;
    ForEachKeyLine(lines, [&](const char*, std::string_view) { ++count; });
    lines.keys.Clear();
    lines.keys.Reserve(count);
    ForEachKeyLine(lines, [&](const char* start, std::string_view name) { AddKey(lines, name, start); });
}

void TIniFileLines::AddKey(TSectionLines& lines, std::string_view key, const char* start)
{
    TKeySlot& slot = lines.keys.Add(key);
    if (slot.count++ == 0)
        slot.first = start;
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

bool TIniFileLines::StepOn(const TSectionLines& lines, TPlace& place)
{
    place.start = LineAt(*place.piece, place.start).next;
    if (place.start != place.piece->text.data() + place.piece->text.size())
        return true;
    if (++place.piece == lines.pieces.end())
        return false;
    place.start = place.piece->text.data();
    return true;
}

void TIniFileLines::MarkTail(TSectionLines& lines)
{
    if (lines.pieces.empty())
        return;
    // Back from the tail, or the end, piece by piece: a written line is
    // blank or not; in a run, the blank lines before the place are the
    // blanks back from it, up to the end of the last line that is not.
    auto piece = lines.tail != nullptr ? TPieces::const_iterator(PieceOf(lines, lines.tail)) : lines.pieces.end();
    const char* place = lines.tail;
    for (;;) {
        if (piece == lines.pieces.end() || place == piece->text.data()) {
            if (piece == lines.pieces.begin())
                return;
            --piece;
            place = piece->text.data() + piece->text.size();
        }
        const char* const begin = piece->text.data();
        if (piece->written) {
            if (!IsBlankLine(piece->text))
                return;
            lines.tail = place = begin;
            continue;
        }
        const char* last = place;
        while (last != begin && (IsLineBlank(last[-1]) || last[-1] == '\n'))
            --last;
        if (last != begin) {
            if (const char* const blank = NextLineAfter(last, place); blank != place)
                lines.tail = blank;
            return;
        }
        lines.tail = place = begin;
    }
}

TIniFileLines::TPieceAt TIniFileLines::PieceOf(const TSectionLines& lines, const char* start)
{
    return std::prev(lines.by_start.upper_bound(start))->second;
}

TIniFileLines::TPieceAt TIniFileLines::Insert(TSectionLines& lines, TPieces::const_iterator before, TPiece piece)
{
    const TPieceAt at = lines.pieces.insert(before, piece);
    lines.by_start.emplace(piece.text.data(), at);
    return at;
}

TIniFileLines::TPieceAt TIniFileLines::SplitAt(TSectionLines& lines, const char* start)
{
    const TPieceAt piece = PieceOf(lines, start);
    const char* const begin = piece->text.data();
    if (begin == start)
        return piece;
    const char* const end = begin + piece->text.size();
    piece->text = std::string_view(begin, static_cast<std::size_t>(start - begin));
    return Insert(lines, std::next(piece), { std::string_view(start, static_cast<std::size_t>(end - start)), false });
}

TIniFileLines::TPlace TIniFileLines::CutOut(TSectionLines& lines, const char* start)
{
    const TPieceAt piece = SplitAt(lines, start);
    const char* const next = LineAt(*piece, start).next;
    const char* const end = piece->text.data() + piece->text.size();
    TPieceAt after = std::next(piece);
    if (next != end)
        after = Insert(lines, after, { std::string_view(next, static_cast<std::size_t>(end - next)), false });
    lines.by_start.erase(start);
    lines.pieces.erase(piece);
    return { after, after == lines.pieces.end() ? nullptr : after->text.data() };
}

std::optional<std::string_view> TIniFileLines::Value(std::string_view section, std::string_view key) const
{
    const std::size_t found = FindSection(section);
    if (found == no_section)
        return std::nullopt;
    const TSectionLines& lines = LinesOf(sections_[found]);
    const TKeySlot* const slot = lines.keys.Find(key);
    if (slot == nullptr)
        return std::nullopt;
    const char* const start = slot->first;
    return KindOf(LineAt(*PieceOf(lines, start), start).text).value;
}

bool TIniFileLines::HasSection(std::string_view section) const
{
    return FindSection(section) != no_section;
}

std::vector<std::string> TIniFileLines::Keys(std::string_view section) const
{
    std::vector<std::string> keys;
    const std::size_t found = FindSection(section);
    if (found == no_section)
        return keys;
    const TSectionLines& lines = LinesOf(sections_[found]);
    for (const char* start : KeyLines(lines)) {
        const std::string_view name = KindOf(LineAt(*PieceOf(lines, start), start).text).name;
        if (lines.keys.Find(name)->first == start)
            keys.emplace_back(name);
    }
    return keys;
}

std::vector<std::string> TIniFileLines::Sections() const
{
    std::vector<std::string> sections;
    for (std::size_t at = 1; at < sections_.size(); ++at) {
        if (!sections_[at].erased && FindSection(sections_[at].name) == at)
            sections.emplace_back(sections_[at].name);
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
    std::size_t found = FindSection(section);
    if (found == no_section)
        found = AppendSection(section);
    TSectionLines& lines = LinesOf(sections_[found]);
    if (TKeySlot* const existing = lines.keys.Find(key); existing != nullptr) {
        const TPlace after = CutOut(lines, existing->first);
        Insert(lines, after.piece, { line, true });
        existing->first = line.data();
        // The line stays an entry of the same key, as the key was found by
        // that name, unless its value closes a "[" that begins it.
        if (KindOf(line).kind == TKind::Heading)
            Reindex();
        return;
    }
    // Not blank, as it holds "=": the section's blank end stays behind it.
    Insert(lines, lines.tail != nullptr ? SplitAt(lines, lines.tail) : lines.pieces.end(), { line, true });
    const TLineKind kind = KindOf(line);
    if (kind.kind == TKind::Heading)
        Reindex();
    else if (kind.kind == TKind::Entry)
        AddKey(lines, kind.name, line.data());
}

std::function<bool(std::string_view key)> CountedListKeys(std::string count_key, std::string entry_prefix)
{
    return [count_key = std::move(count_key), entry_prefix = std::move(entry_prefix)](std::string_view key) {
        if (EqualsIgnoringAsciiCase(key, count_key))
            return true;
        if (key.size() <= entry_prefix.size() || !EqualsIgnoringAsciiCase(key.substr(0, entry_prefix.size()), entry_prefix))
            return false;
        const std::string_view number = key.substr(entry_prefix.size());
        return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
}

void TIniFileLines::ReplaceSectionKeys(std::string_view section, const TEntries& entries, const TOwnsKey& owns)
{
    std::size_t found = FindSection(section);
    if (found == no_section) {
        if (entries.empty())
            return;
        found = AppendSection(section);
    }
    TSectionLines& lines = LinesOf(sections_[found]);
    std::vector<const char*> key_lines;
    ForEachKeyLine(lines, [&](const char* start, std::string_view name) {
        if (owns(name))
            key_lines.push_back(start);
    });
    const std::size_t kept = std::min(key_lines.size(), entries.size());
    bool heading = false;
    const auto line_of = [&](const std::pair<std::string, std::string>& entry) {
        const std::string_view line = Keep(entry.first, "=", entry.second);
        heading = heading || KindOf(line).kind == TKind::Heading;
        return TPiece { line, true };
    };
    for (std::size_t i = 0; i < kept; ++i) {
        const char* const start = key_lines[i];
        const TLineKind old = KindOf(LineAt(*PieceOf(lines, start), start).text);
        const std::string line = entries[i].first + "=" + entries[i].second;
        const TLineKind now = KindOf(line);
        if (now.kind == TKind::Entry && EqualsIgnoringAsciiCase(now.name, old.name) && now.value == old.value)
            continue;
        const TPlace after = CutOut(lines, start);
        key_lines[i] = Insert(lines, after.piece, line_of(entries[i]))->text.data();
    }
    for (std::size_t i = kept; i < key_lines.size(); ++i)
        CutOut(lines, key_lines[i]);
    if (entries.size() > kept) {
        TPieces::const_iterator before = lines.pieces.end();
        if (kept > 0) {
            const TPieceAt last = PieceOf(lines, key_lines[kept - 1]);
            const char* const next = LineAt(*last, key_lines[kept - 1]).next;
            before = next == last->text.data() + last->text.size() ? std::next(last) : SplitAt(lines, next);
        } else if (lines.tail != nullptr) {
            before = SplitAt(lines, lines.tail);
        }
        for (std::size_t i = kept; i < entries.size(); ++i)
            Insert(lines, before, line_of(entries[i]));
    }
    if (heading) {
        Reindex();
        return;
    }
    IndexKeys(lines);
    lines.tail = nullptr;
    MarkTail(lines);
}

bool TIniFileLines::EraseSection(std::string_view section)
{
    const auto found = by_name_.find(section);
    if (found == by_name_.end())
        return false;
    TSection& erased = sections_[found->second];
    erased.erased = true;
    // The next of that name, if any, counts now.
    for (std::size_t at = found->second + 1; at < sections_.size(); ++at) {
        if (!sections_[at].erased && EqualsIgnoringAsciiCase(sections_[at].name, erased.name)) {
            found->second = at;
            return true;
        }
    }
    by_name_.erase(found);
    return true;
}

bool TIniFileLines::DeleteKey(std::string_view section, std::string_view key)
{
    const std::size_t found = FindSection(section);
    if (found == no_section)
        return false;
    TSectionLines& lines = LinesOf(sections_[found]);
    TKeySlot* const entry = lines.keys.Find(key);
    if (entry == nullptr)
        return false;
    const char* const start = entry->first;
    // Whether it is the last line before the section's blank end.
    TPlace next { PieceOf(lines, start), start };
    const bool before_tail = StepOn(lines, next) ? next.start == lines.tail : lines.tail == nullptr;
    TPlace after = CutOut(lines, start);
    if (--entry->count == 0) {
        lines.keys.Erase(*entry);
    } else {
        // A duplicate comes after it in its section: the first that holds
        // the key now counts.
        for (;; StepOn(lines, after)) {
            const TLineKind kind = KindOf(LineAt(*after.piece, after.start).text);
            if (kind.kind == TKind::Entry && EqualsIgnoringAsciiCase(kind.name, key))
                break;
        }
        entry->first = after.start;
    }
    // The blank lines before it join the section's blank end.
    if (before_tail)
        MarkTail(lines);
    return true;
}

template <class Take>
void TIniFileLines::ForEachPiece(Take write) const
{
    const auto write_piece = [&](const TPiece& piece) {
        // A run whose lines end with "\n" alone is written as it is.
        if (!piece.written && piece.text.find('\r') == none) {
            write(piece.text);
            return;
        }
        const char* const end = piece.text.data() + piece.text.size();
        for (const char* start = piece.text.data(); start != end;) {
            const TLineSpan line = LineAt(piece, start);
            write(line.text);
            write(std::string_view("\n"));
            start = line.next;
        }
    };
    for (const TSection& section : sections_) {
        if (section.erased)
            continue;
        // A heading is never an empty line: only the section before the
        // first heading has none.
        if (!section.heading.empty()) {
            write(section.heading);
            write(std::string_view("\n"));
        }
        if (section.lines == nullptr) {
            if (!section.run.empty())
                write_piece({ section.run });
            continue;
        }
        for (const TPiece& piece : section.lines->pieces)
            write_piece(piece);
    }
}

void TIniFileLines::WriteText(const std::function<void(std::string_view)>& write) const
{
    ForEachPiece(write);
}

// Counted first, so that the list is made as large as it is to be once.
std::vector<std::string_view> TIniFileLines::Pieces() const
{
    std::size_t count = 0;
    ForEachPiece([&](std::string_view) { ++count; });
    std::vector<std::string_view> pieces;
    pieces.reserve(count);
    ForEachPiece([&](std::string_view piece) { pieces.push_back(piece); });
    return pieces;
}

std::string TIniFileLines::Text() const
{
    std::string text;
    WriteText([&](std::string_view piece) { text += piece; });
    return text;
}
