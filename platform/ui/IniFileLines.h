#pragma once

// TIniFileLines: the lines of one settings file, in memory, with an index
// of its sections and keys (IniFile.h gives the rules they follow).
//
// Every line is kept as it was read and written back as it is; only the
// lines that a write replaces or adds are new. Section and key names
// compare ignoring ASCII case, and of duplicates the first counts.

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The text without the blanks (space, tab, CR, LF) around it.
std::string_view TrimIniBlanks(std::string_view text);

class TIniFileLines {
public:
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
    // Each says whether it found something to remove.
    bool EraseSection(std::string_view section);
    bool DeleteKey(std::string_view section, std::string_view key);

    // Every line followed by "\n", given to `write` piece by piece.
    void WriteText(const std::function<void(std::string_view)>& write) const;
    std::string Text() const;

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

    // Lines are known by where they start: no two start at one address.
    struct TSection {
        TSection(std::pmr::memory_resource* memory, std::string_view heading_line, std::string_view section_name);
        // Empty for the lines before the first heading.
        std::string_view heading;
        std::string_view name;
        TPieces pieces;
        // Each piece by where it starts.
        std::pmr::map<const char*, TPieceAt> by_start;
        // Where the blank lines that end the section start, a new key
        // going before them; null when it ends with a line that is not
        // blank.
        const char* tail = nullptr;
    };
    using TSections = std::pmr::list<TSection>;
    using TSectionAt = TSections::iterator;

    // A line's place: its piece, and where it starts in it (the piece's
    // end: after its last line).
    struct TPlace {
        TPieces::const_iterator piece;
        const char* start;
    };

    // A key's name in its section: the index of every section's keys is
    // one table, made as large as the file's lines once.
    struct TKeyName {
        const TSection* section;
        std::string_view name;
    };
    struct TKeyHash {
        // Not noexcept, so that the table keeps each entry's hash: a
        // look-up compares names only where the hashes agree.
        std::size_t operator()(const TKeyName& key) const;
    };
    struct TKeyEqual {
        bool operator()(const TKeyName& a, const TKeyName& b) const;
    };
    // Where the first line of a key in its section starts, and how many
    // lines there hold it: the next is looked for only once the first is
    // gone.
    struct TKeyLines {
        const char* first = nullptr;
        std::size_t count = 0;
    };

    // Each section name's sections in file order.
    using TSectionIndex
        = std::pmr::unordered_map<std::string_view, std::pmr::vector<TSectionAt>, TFoldedHash, TFoldedEqual>;
    using TKeyIndex = std::pmr::unordered_map<TKeyName, TKeyLines, TKeyHash, TKeyEqual>;

    // Indexes the lines that next_line(line, written) gives while it
    // answers true, in their order, into an empty index: a line read from
    // the file comes with its end, a written one without.
    template <class NextLine>
    void Index(NextLine next_line);
    // Indexes the lines as they are now.
    void Reindex();
    const TSection* FindSection(std::string_view section) const;
    TSection* FindSection(std::string_view section);
    // The lines of the section's key; none when it has none.
    const TKeyLines* FindKey(const TSection& section, std::string_view key) const;
    // Indexes a line of the section that holds the key, after its others.
    void AddKey(const TSection& section, std::string_view key, const char* start);

    // The piece that holds the line that starts there.
    static TPieceAt PieceOf(const TSection& section, const char* start);
    // The piece a line starts, split off the run it starts in.
    static TPieceAt SplitAt(TSection& section, const char* start);
    // Takes the line out of its piece; where the line after it is.
    static TPlace CutOut(TSection& section, const char* start);
    static TPieceAt Insert(TSection& section, TPieces::const_iterator before, TPiece piece);
    // The line's text without its end, and where the next line starts.
    struct TLineSpan {
        std::string_view text;
        const char* next;
    };
    static TLineSpan LineAt(const TPiece& piece, const char* start);
    // The place of the line before the place; false at the section's start.
    static bool StepBack(const TSection& section, TPlace& place);
    // The place of the line after the place, across pieces; false at the
    // section's end.
    static bool StepOn(const TSection& section, TPlace& place);
    // Moves the section's tail back before the blank lines just before it.
    static void MarkTail(TSection& section);
    // The pieces joined, in memory that lasts as long as the index.
    std::string_view Keep(std::string_view a, std::string_view b, std::string_view c);

    // The text as read, in memory of its own as large as the text; then
    // the index and the written lines, in memory as large as the text's
    // lines need at first.
    std::pmr::monotonic_buffer_resource text_memory_;
    std::string_view text_;
    std::size_t line_count_;
    std::pmr::monotonic_buffer_resource memory_;
    TSections sections_;
    TSectionIndex by_name_;
    TKeyIndex keys_;
};
