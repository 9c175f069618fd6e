#pragma once

// TIniFileLines: the lines of one settings file, in memory, with an index
// of its sections and keys (IniFile.h gives the rules they follow).
//
// Every line is kept as it was read and written back as it is; only the
// lines that a write replaces or adds are new. Section and key names
// compare ignoring ASCII case, and of duplicates the first counts.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The text without the blanks (space, tab, CR, LF) around it.
std::string_view TrimIniBlanks(std::string_view text);

// The keys of a counted list: its count's key, and its entries' prefix
// followed by a decimal number ("HistoryCount", and "History0",
// "History1", ... of any number), compared ignoring ASCII case.
std::function<bool(std::string_view key)> CountedListKeys(std::string count_key, std::string entry_prefix);

class TIniFileLines {
public:
    // Keys and values in the order they are to stand.
    using TEntries = std::vector<std::pair<std::string, std::string>>;

    // The text of a file: lines end at "\n", one "\r" before it is dropped,
    // and a last line without an end counts.
    explicit TIniFileLines(std::string_view text = {});
    // The text that read(into, size) puts into a buffer of `size` bytes,
    // answering how many it put there: a file read straight into the
    // index's memory.
    TIniFileLines(std::size_t size, const std::function<std::size_t(char* into, std::size_t size)>& read);
    TIniFileLines(const TIniFileLines&) = delete;
    TIniFileLines& operator=(const TIniFileLines&) = delete;

    // The value of the section's key with its surrounding blanks trimmed
    // (quotes are the reader's business); none when either is missing.
    std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;
    bool HasSection(std::string_view section) const;
    // The section's keys in file order, the first of duplicates only.
    std::vector<std::string> Keys(std::string_view section) const;
    std::vector<std::string> Sections() const;

    // "key=value" in place of the key's line; else after the last line of
    // its section that is not blank; else as a new section at the end.
    void Write(std::string_view section, std::string_view key, std::string_view value);
    // Whether a key is one of those a writer keeps in a section of its own
    // (a history's count and entries), the section's other keys being the
    // user's.
    using TOwnsKey = std::function<bool(std::string_view key)>;

    // The section's lines of the keys `owns` names become the entries'
    // "key=value" lines, in their order and where those lines stand: the
    // first entry on the first such line, the next on the next, whatever
    // their keys; a line that already reads as its entry (the same key and
    // value) stays as it is. Such lines beyond the entries go; entries
    // beyond them follow the last of them (in a section without one, after
    // its last line that is not blank). Every other line, the other keys'
    // among them, stays where it is. A missing section is appended with the
    // entries, when there are any. The entries' keys are ones `owns` names.
    void ReplaceSectionKeys(std::string_view section, const TEntries& entries, const TOwnsKey& owns);
    // Each says whether it found something to remove.
    bool EraseSection(std::string_view section);
    bool DeleteKey(std::string_view section, std::string_view key);

    // Every line followed by "\n", given to `write` piece by piece.
    void WriteText(const std::function<void(std::string_view)>& write) const;
    std::string Text() const;
    // The pieces WriteText gives, as they are now: views of text this index
    // keeps as long as it lasts and never changes (a write only adds text),
    // which another thread may read while this one writes on.
    std::vector<std::string_view> Pieces() const;

private:
    // Names compare and hash with ASCII letters folded to lower case.
    struct TFoldedHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept;
    };
    struct TFoldedEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };

    // A piece of a section's lines: a run of the file's lines as read, each
    // with its end ("\n"), or the one line that a write made, without it.
    struct TPiece {
        std::string_view text;
        bool written = false;
    };
    using TPieces = std::pmr::list<TPiece>;
    using TPieceAt = TPieces::iterator;

    // A section's keys: for each name, where the first line in the section
    // that holds it starts, and how many lines there hold it (the next is
    // looked for only once the first is gone). A table of open addressing
    // whose slots keep the name's hash and the line, the name being read
    // from the line where the hashes agree: a key costs a slot of 16 bytes
    // and the table's room beside it, not a copy of its name.
    struct TKeySlot {
        const char* first = nullptr;
        std::uint32_t hash = 0;
        std::uint32_t count = 0;
    };
    class TKeyTable {
    public:
        // Room for that many keys without growing.
        void Reserve(std::size_t keys);
        void Clear();
        // None when the name holds no line.
        const TKeySlot* Find(std::string_view name) const;
        TKeySlot* Find(std::string_view name);
        // The name's slot, a new one (no lines) when it had none.
        TKeySlot& Add(std::string_view name);
        void Erase(TKeySlot& slot);

    private:
        static std::uint32_t HashOf(std::string_view name);
        std::size_t SlotOf(std::string_view name, std::uint32_t hash) const;
        void Grow(std::size_t slots);

        std::vector<TKeySlot> slots_;
        std::size_t size_ = 0;
    };
    // The lines of a section once it is first read or written. Lines are
    // known by where they start: no two start at one address.
    struct TSectionLines {
        explicit TSectionLines(std::pmr::memory_resource* memory);
        TPieces pieces;
        // Each piece by where it starts.
        std::pmr::map<const char*, TPieceAt> by_start;
        TKeyTable keys;
        // Where the blank lines that end the section start, a new key
        // going before them; null when it ends with a line that is not
        // blank.
        const char* tail = nullptr;
    };

    struct TSection {
        // Empty for the lines before the first heading, which hold no keys.
        std::string_view heading;
        std::string_view name;
        // Its lines as read, while nothing has asked for them.
        std::string_view run;
        // Its lines and keys once something has; then `run` is theirs.
        mutable TSectionLines* lines = nullptr;
        // Erased: it stays in the file's order, and writes nothing.
        bool erased = false;
    };

    // A line's place: its piece, and where it starts in it (the piece's
    // end: after its last line).
    struct TPlace {
        TPieces::const_iterator piece;
        const char* start;
    };
    // The line's text without its end, and where the next line starts.
    struct TLineSpan {
        std::string_view text;
        const char* next;
    };

    static constexpr std::size_t no_section = static_cast<std::size_t>(-1);

    // Indexes the pieces, in their order, into an empty index: the lines of
    // a run as read, each with its end, or one written line without.
    void Index(const std::vector<TPiece>& pieces);
    // Indexes the lines as they are now, after a write made a heading.
    void Reindex();
    // The first section of that name still in the file; no_section when
    // there is none.
    std::size_t FindSection(std::string_view section) const;
    // A new section at the end of the file; its index.
    std::size_t AppendSection(std::string_view section);
    // The section's lines, indexed when first asked for.
    TSectionLines& LinesOf(const TSection& section) const;
    // Calls found(start, name) for every line of the section that holds a
    // key, in order.
    template <class Found>
    static void ForEachKeyLine(const TSectionLines& lines, Found found);
    // Calls write(piece) for each piece of the text in turn, as WriteText
    // gives them.
    template <class Take>
    void ForEachPiece(Take write) const;
    // The start of every line of the section that holds a key, in order.
    static std::vector<const char*> KeyLines(const TSectionLines& lines);
    // Indexes the lines of the section that hold keys, afresh.
    static void IndexKeys(TSectionLines& lines);
    // Indexes a line of the section that holds the key, after its others.
    static void AddKey(TSectionLines& lines, std::string_view key, const char* start);

    // The piece that holds the line that starts there.
    static TPieceAt PieceOf(const TSectionLines& lines, const char* start);
    // The piece a line starts, split off the run it starts in.
    static TPieceAt SplitAt(TSectionLines& lines, const char* start);
    // Takes the line out of its piece; where the line after it is.
    static TPlace CutOut(TSectionLines& lines, const char* start);
    static TPieceAt Insert(TSectionLines& lines, TPieces::const_iterator before, TPiece piece);
    static TLineSpan LineAt(const TPiece& piece, const char* start);
    // The place of the line after the place, across pieces; false at the
    // section's end.
    static bool StepOn(const TSectionLines& lines, TPlace& place);
    // Moves the section's tail back before the blank lines just before it.
    static void MarkTail(TSectionLines& lines);
    // The pieces joined, in memory that lasts as long as the index.
    std::string_view Keep(std::string_view a, std::string_view b, std::string_view c);

    // The text as read, in memory of its own as large as the text; then
    // the written lines and the lines of the sections asked for, in memory
    // that grows with them.
    std::pmr::monotonic_buffer_resource text_memory_;
    mutable std::pmr::monotonic_buffer_resource memory_;
    mutable std::pmr::list<TSectionLines> indexed_;
    // In file order, the lines before the first heading first.
    std::vector<TSection> sections_;
    // Each section name's first section still in the file.
    std::unordered_map<std::string_view, std::size_t, TFoldedHash, TFoldedEqual> by_name_;
};
