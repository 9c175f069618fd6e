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
    explicit TIniFileLines(std::string text = {});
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

    using TLines = std::pmr::list<std::string_view>;
    using TLineAt = TLines::iterator;

    struct TSection {
        explicit TSection(std::pmr::memory_resource* memory, std::string_view heading_line = {},
                          std::string_view section_name = {});
        // Empty for the lines before the first heading.
        std::string_view heading;
        std::string_view name;
        TLines body;
        // The blank lines that end the section start here: a new key goes
        // before them.
        TLineAt tail;
    };
    using TSections = std::pmr::list<TSection>;
    using TSectionAt = TSections::iterator;

    // A key's name in its section: the index of every section's keys is
    // one table, made as large as the file's lines once.
    struct TKeyName {
        const TSection* section;
        std::string_view name;
    };
    struct TKeyHash {
        std::size_t operator()(const TKeyName& key) const noexcept;
    };
    struct TKeyEqual {
        bool operator()(const TKeyName& a, const TKeyName& b) const;
    };

    // The first line of a key in its section and how many lines there
    // hold it: the next is looked for only once the first is gone.
    struct TKeyLines {
        TLineAt first;
        std::size_t count = 0;
    };

    // Each section name's sections in file order.
    using TSectionIndex
        = std::pmr::unordered_map<std::string_view, std::pmr::vector<TSectionAt>, TFoldedHash, TFoldedEqual>;
    using TKeyIndex = std::pmr::unordered_map<TKeyName, TKeyLines, TKeyHash, TKeyEqual>;

    // Indexes the lines that next_line(line) gives while it answers true,
    // in their order, into an empty index.
    template <class NextLine>
    void Index(NextLine next_line);
    // Indexes the lines as they are now.
    void Reindex();
    // Moves the section's tail mark before the blank lines that end it.
    static void MarkTail(TSection& section);
    const TSection* FindSection(std::string_view section) const;
    TSection* FindSection(std::string_view section);
    // The lines of the section's key; none when it has none.
    const TKeyLines* FindKey(const TSection& section, std::string_view key) const;
    // Indexes a line of the section that holds the key, after its others.
    void AddKey(const TSection& section, std::string_view key, TLineAt at);
    // The pieces joined, in memory that lasts as long as the index.
    std::string_view Keep(std::string_view a, std::string_view b, std::string_view c);

    // Unchanged lines point into the text as read, new ones into memory_.
    std::string text_;
    std::pmr::monotonic_buffer_resource memory_;
    TSections sections_;
    TSectionIndex by_name_;
    TKeyIndex keys_;
};
