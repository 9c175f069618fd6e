// The index of a settings file's lines against an oracle that rescans the
// lines from the top for every look-up, as the rules read: generated files
// of headings, entries, comments and blanks in every spelling, and generated
// sequences of writes, erasures, deletions and replacements of a section's
// keys (every key, or a counted list's among other keys), after each of
// which both give the same text and the same answers to every question.

#include "platform/ui/IniFileLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string Trim(const std::string& text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t begin = 0, end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The rules as plainly as they can be written: a list of lines, and every
// question answered by walking it.
class RescanningOracle {
public:
    explicit RescanningOracle(const std::string& text)
    {
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines_.push_back(line);
            start = end + 1;
        }
    }

    std::optional<std::string> Value(const std::string& section, const std::string& key) const
    {
        std::string value;
        if (FindKey(section, key, &value) == npos)
            return std::nullopt;
        return value;
    }
    bool HasSection(const std::string& section) const { return FindSection(section) != npos; }
    std::vector<std::string> Keys(const std::string& section) const
    {
        std::vector<std::string> keys;
        const std::size_t heading = FindSection(section);
        if (heading == npos)
            return keys;
        std::string name, value;
        for (std::size_t i = heading + 1, end = SectionEnd(heading); i < end; ++i) {
            if (IsEntry(lines_[i], name, value)
                && std::none_of(keys.begin(), keys.end(), [&](const std::string& k) { return SameName(k, name); }))
                keys.push_back(name);
        }
        return keys;
    }
    std::vector<std::string> Sections() const
    {
        std::vector<std::string> sections;
        std::string name;
        for (const std::string& line : lines_) {
            if (IsHeading(line, name)
                && std::none_of(sections.begin(), sections.end(),
                                [&](const std::string& s) { return SameName(s, name); }))
                sections.push_back(name);
        }
        return sections;
    }

    void Write(const std::string& section, const std::string& key, const std::string& value)
    {
        const std::string line = key + "=" + value;
        if (const std::size_t existing = FindKey(section, key); existing != npos) {
            lines_[existing] = line;
        } else if (const std::size_t heading = FindSection(section); heading != npos) {
            std::size_t at = SectionEnd(heading);
            while (at > heading + 1 && Trim(lines_[at - 1]).empty())
                --at;
            lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), line);
        } else {
            lines_.push_back("[" + section + "]");
            lines_.push_back(line);
        }
    }
    // The section's lines of the keys it owns, by their places, take the
    // entries; a line that reads as its entry stays; every other line
    // stays where it is.
    void ReplaceSectionKeys(const std::string& section, const TIniFileLines::TEntries& entries,
                            const TIniFileLines::TOwnsKey& owns)
    {
        const std::size_t heading = FindSection(section);
        if (heading == npos) {
            if (!entries.empty())
                lines_.push_back("[" + section + "]");
            for (const auto& [key, value] : entries)
                lines_.push_back(key + "=" + value);
            return;
        }
        std::vector<std::size_t> key_lines;
        std::string name, value;
        for (std::size_t i = heading + 1, end = SectionEnd(heading); i < end; ++i) {
            if (IsEntry(lines_[i], name, value) && owns(name))
                key_lines.push_back(i);
        }
        const std::size_t kept = std::min(key_lines.size(), entries.size());
        for (std::size_t i = 0; i < kept; ++i) {
            const std::string line = entries[i].first + "=" + entries[i].second;
            std::string new_name, new_value;
            IsEntry(lines_[key_lines[i]], name, value);
            if (IsHeading(line, new_name) || !IsEntry(line, new_name, new_value) || !SameName(name, new_name)
                || value != new_value)
                lines_[key_lines[i]] = line;
        }
        std::size_t at = kept > 0 ? key_lines[kept - 1] + 1 : SectionEnd(heading);
        while (kept == 0 && at > heading + 1 && Trim(lines_[at - 1]).empty())
            --at;
        for (std::size_t i = kept; i < entries.size(); ++i, ++at)
            lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), entries[i].first + "=" + entries[i].second);
        for (std::size_t i = key_lines.size(); i-- > kept;)
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(key_lines[i]));
    }
    bool EraseSection(const std::string& section)
    {
        const std::size_t heading = FindSection(section);
        if (heading == npos)
            return false;
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(heading),
                     lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(heading)));
        return true;
    }
    bool DeleteKey(const std::string& section, const std::string& key)
    {
        const std::size_t at = FindKey(section, key);
        if (at == npos)
            return false;
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
        return true;
    }

    std::string Text() const
    {
        std::string text;
        for (const std::string& line : lines_)
            text += line + "\n";
        return text;
    }

private:
    static constexpr std::size_t npos = std::string::npos;

    static bool IsHeading(const std::string& line, std::string& name)
    {
        const std::string trimmed = Trim(line);
        if (trimmed.size() < 2 || trimmed.front() != '[')
            return false;
        const std::size_t close = trimmed.find(']');
        if (close == npos)
            return false;
        name = Trim(trimmed.substr(1, close - 1));
        return true;
    }
    static bool IsEntry(const std::string& line, std::string& key, std::string& value)
    {
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == ';')
            return false;
        const std::size_t equals = line.find('=');
        if (equals == npos)
            return false;
        key = Trim(line.substr(0, equals));
        value = Trim(line.substr(equals + 1));
        return !key.empty();
    }
    std::size_t FindSection(const std::string& section) const
    {
        std::string name;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (IsHeading(lines_[i], name) && SameName(name, section))
                return i;
        }
        return npos;
    }
    std::size_t SectionEnd(std::size_t heading) const
    {
        std::string name;
        std::size_t end = heading + 1;
        while (end < lines_.size() && !IsHeading(lines_[end], name))
            ++end;
        return end;
    }
    std::size_t FindKey(const std::string& section, const std::string& key, std::string* value = nullptr) const
    {
        const std::size_t heading = FindSection(section);
        if (heading == npos)
            return npos;
        std::string name, text;
        for (std::size_t i = heading + 1, end = SectionEnd(heading); i < end; ++i) {
            if (IsEntry(lines_[i], name, text) && SameName(name, key)) {
                if (value != nullptr)
                    *value = text;
                return i;
            }
        }
        return npos;
    }

    std::vector<std::string> lines_;
};

// Names in several spellings, with blanks, brackets, "=" and ";" where they
// change what a line is.
const std::vector<std::string> section_names = { "A", "a", " A", "b", "B ", "", "c]d", "[e", "x\ty" };
const std::vector<std::string> key_names = { "k",   "K",   " k", "v",  "V",   "w",   "",    "[k",
                                             "k=v", ";k",  "a]b", "k\r", "k0", "K1", "k12", "k1x" };
const std::vector<std::string> values = { "", "1", " 1 ", "\"q\"", "]", "x]", "=", "\n", " [A] " };

std::string Pick(std::mt19937& random, const std::vector<std::string>& from)
{
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
}

// A line of any kind, as a person or another program might write it.
std::string GeneratedLine(std::mt19937& random)
{
    switch (std::uniform_int_distribution<int>(0, 9)(random)) {
    case 0:
    case 1:
        return "[" + Pick(random, section_names) + "]" + (random() % 4 == 0 ? " ; note" : "");
    case 2:
        return "";
    case 3:
        return std::string(1 + random() % 3, random() % 2 ? ' ' : '\t') + (random() % 3 == 0 ? "\r" : "");
    case 4:
        return "; " + Pick(random, key_names) + "=" + Pick(random, values);
    case 5:
        return "no entry " + Pick(random, section_names);
    default:
        return Pick(random, key_names) + (random() % 3 ? "=" : " = ") + Pick(random, values);
    }
}

std::string GeneratedText(std::mt19937& random)
{
    std::string text;
    const int lines = static_cast<int>(random() % 14);
    for (int i = 0; i < lines; ++i)
        text += GeneratedLine(random) + (random() % 5 == 0 ? "\r\n" : "\n");
    if (random() % 4 == 0)
        text += GeneratedLine(random); // the last line without an end
    return text;
}

void ExpectSameAnswers(const TIniFileLines& lines, const RescanningOracle& oracle, const std::string& history)
{
    ASSERT_EQ(lines.Text(), oracle.Text()) << history;
    ASSERT_EQ(lines.Sections(), oracle.Sections()) << history;
    for (const std::string& section : section_names) {
        ASSERT_EQ(lines.HasSection(section), oracle.HasSection(section)) << history << section;
        ASSERT_EQ(lines.Keys(section), oracle.Keys(section)) << history << section;
        for (const std::string& key : key_names) {
            const std::optional<std::string_view> value = lines.Value(section, key);
            ASSERT_EQ(value ? std::optional<std::string>(*value) : std::nullopt, oracle.Value(section, key))
                << history << "[" << section << "] " << key;
        }
    }
}

} // namespace

// Whose keys a section's keys are replaced as: every key, or a counted
// list's ("v", and "k" with a number), the others being another writer's.
struct TOwner {
    const char* name;
    TIniFileLines::TOwnsKey owns;
};
const std::vector<TOwner> owners = {
    { "every key", [](std::string_view) { return true; } },
    { "a counted list's", CountedListKeys("v", "k") },
};

// The entries a section's keys are replaced with, of keys the owner owns:
// its own as they read, the same with one more, one less or one changed,
// or any.
TIniFileLines::TEntries GeneratedEntries(std::mt19937& random, const RescanningOracle& oracle,
                                         const std::string& section, const TIniFileLines::TOwnsKey& owns)
{
    std::vector<std::string> owned;
    std::copy_if(key_names.begin(), key_names.end(), std::back_inserter(owned), owns);
    TIniFileLines::TEntries entries;
    if (random() % 2 == 0) {
        for (const std::string& key : oracle.Keys(section)) {
            if (owns(key))
                entries.emplace_back(key, *oracle.Value(section, key));
        }
        switch (random() % 4) {
        case 0:
            entries.emplace_back(Pick(random, owned), Pick(random, values));
            break;
        case 1:
            if (!entries.empty())
                entries.pop_back();
            break;
        case 2:
            if (!entries.empty())
                entries[random() % entries.size()].second = Pick(random, values);
            break;
        }
        return entries;
    }
    for (int i = static_cast<int>(random() % 5); i > 0; --i)
        entries.emplace_back(Pick(random, owned), Pick(random, values));
    return entries;
}

// The text after every step, and every answer after some of them: a
// section that nothing has read in between is written as it was read.
TEST(IniFileLines, AgreesWithARescanningOracleOnGeneratedEdits)
{
    std::mt19937 random(59);
    for (int file = 0; file < 1000; ++file) {
        const std::string text = GeneratedText(random);
        TIniFileLines lines(text);
        RescanningOracle oracle(text);
        std::string history = "file: " + text + "\n";
        ASSERT_EQ(lines.Text(), oracle.Text()) << history;
        if (random() % 2 == 0)
            ExpectSameAnswers(lines, oracle, history);
        for (int step = 0; step < 12; ++step) {
            const std::string section = Pick(random, section_names);
            const std::string key = Pick(random, key_names);
            switch (random() % 6) {
            case 0:
                history += "erase [" + section + "]\n";
                ASSERT_EQ(lines.EraseSection(section), oracle.EraseSection(section)) << history;
                break;
            case 1:
                history += "delete [" + section + "] " + key + "\n";
                ASSERT_EQ(lines.DeleteKey(section, key), oracle.DeleteKey(section, key)) << history;
                break;
            case 2: {
                const TOwner& owner = owners[random() % owners.size()];
                const TIniFileLines::TEntries entries = GeneratedEntries(random, oracle, section, owner.owns);
                history += std::string("replace ") + owner.name + " keys of [" + section + "] with";
                for (const auto& [entry_key, value] : entries)
                    history += " " + entry_key + "=" + value + ";";
                history += "\n";
                lines.ReplaceSectionKeys(section, entries, owner.owns);
                oracle.ReplaceSectionKeys(section, entries, owner.owns);
                break;
            }
            default: {
                const std::string value = Pick(random, values);
                history += "write [" + section + "] " + key + "=" + value + "\n";
                lines.Write(section, key, value);
                oracle.Write(section, key, value);
            }
            }
            ASSERT_EQ(lines.Text(), oracle.Text()) << history;
            if (random() % 3 == 0)
                ExpectSameAnswers(lines, oracle, history);
        }
        ExpectSameAnswers(lines, oracle, history);
    }
}

// A counted list owns its count and its prefix with a number, in any
// case; a key that only looks like them is another writer's.
TEST(IniFileLines, ACountedListOwnsItsCountAndNumberedKeys)
{
    const auto owns = CountedListKeys("HistoryCount", "History");
    const struct {
        const char* key;
        bool owned;
    } cases[] = {
        { "HistoryCount", true }, { "historycount", true }, { "History0", true },  { "HISTORY12", true },
        { "History007", true },   { "History", false },     { "History-1", false }, { "History1a", false },
        { "History 1", false },   { "MyKey", false },       { "Count", false },     { "HistoryCount2", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(owns(c.key), c.owned) << c.key;
}

// A section of many keys, which its table finds by their hashes: keys
// written, deleted (duplicates among them) and written again in any order,
// growing and emptying the table, are found as the oracle finds them.
TEST(IniFileLines, AgreesWithTheOracleOnASectionOfManyKeys)
{
    std::mt19937 random(300);
    const auto name = [&](int number) {
        std::string key = "Key" + std::to_string(number);
        key[random() % 3] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[random() % 3])));
        return key;
    };
    std::string text = "[S]\n";
    for (int i = 0; i < 200; ++i)
        text += name(static_cast<int>(random() % 150)) + "=" + std::to_string(i) + "\n";
    TIniFileLines lines(text);
    RescanningOracle oracle(text);
    for (int step = 0; step < 600; ++step) {
        const std::string key = name(static_cast<int>(random() % 180));
        if (random() % 2 == 0) {
            ASSERT_EQ(lines.DeleteKey("S", key), oracle.DeleteKey("S", key)) << key;
        } else {
            lines.Write("s", key, std::to_string(step));
            oracle.Write("s", key, std::to_string(step));
        }
        for (int number = 0; number < 180; number += 7) {
            const std::optional<std::string_view> value = lines.Value("S", "key" + std::to_string(number));
            ASSERT_EQ(value ? std::optional<std::string>(*value) : std::nullopt,
                      oracle.Value("S", "key" + std::to_string(number)))
                << step;
        }
    }
    EXPECT_EQ(lines.Keys("S"), oracle.Keys("S"));
    EXPECT_EQ(lines.Text(), oracle.Text());
}

// The blank lines that end a section stay at its end as keys come and go,
// also those between keys once the keys after them are gone.
TEST(IniFileLines, NewKeysGoBeforeTheBlankLinesThatEndTheirSection)
{
    TIniFileLines lines("[A]\na=1\n\nb=2\n \t\n\r\n[B]\n");
    lines.Write("A", "c", "3");
    EXPECT_EQ(lines.Text(), "[A]\na=1\n\nb=2\nc=3\n \t\n\n[B]\n");
    lines.DeleteKey("A", "c");
    lines.DeleteKey("A", "b");
    lines.Write("A", "d", "4");
    EXPECT_EQ(lines.Text(), "[A]\na=1\nd=4\n\n \t\n\n[B]\n");
    lines.DeleteKey("A", "a");
    lines.DeleteKey("A", "d");
    lines.Write("a", "e", "5");
    EXPECT_EQ(lines.Text(), "[A]\ne=5\n\n \t\n\n[B]\n");

    TIniFileLines ending_with_a_key("[A]\na=1\n\nb=2\n[B]\n");
    ending_with_a_key.DeleteKey("A", "b");
    ending_with_a_key.Write("A", "c", "3");
    EXPECT_EQ(ending_with_a_key.Text(), "[A]\na=1\nc=3\n\n[B]\n");
}

// Without a text, a write makes the first section.
TEST(IniFileLines, AnEmptyTextTakesAWrite)
{
    TIniFileLines lines;
    EXPECT_EQ(lines.Text(), "");
    EXPECT_EQ(lines.Sections(), std::vector<std::string>());
    lines.Write("S", "k", "");
    EXPECT_EQ(lines.Text(), "[S]\nk=\n");
}

// Of duplicates the first counts, and the next once the first is gone.
TEST(IniFileLines, TheNextDuplicateCountsOnceTheFirstIsGone)
{
    TIniFileLines lines("[S]\nk=1\nK=2\n[s]\nk=3\n");
    EXPECT_EQ(lines.Value("S", "k"), "1");
    lines.DeleteKey("S", "K");
    EXPECT_EQ(lines.Value("S", "k"), "2");
    lines.DeleteKey("S", "k");
    EXPECT_EQ(lines.Value("S", "k"), std::nullopt);
    lines.EraseSection("s");
    EXPECT_EQ(lines.Value("S", "k"), "3");
    EXPECT_EQ(lines.Sections(), std::vector<std::string> { "s" });
}
