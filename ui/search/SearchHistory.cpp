#include "ui/search/SearchHistory.h"

#include "platform/AsciiCase.h"
#include "platform/FileSystem.h"
#include "platform/ShiftJis.h"
#include "platform/ui/QtText.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Bytes read from the file at a time.
constexpr std::size_t read_chunk = 64u << 10;

// A file read a line at a time, through a buffer that holds a chunk and the
// line being read; never more than MaxSearchHistoryBytes of it.
class TLineReader {
public:
    explicit TLineReader(const std::filesystem::path& path) : file_(path, std::ios::binary) {}

    // The next line: it ends at a line feed, with a carriage return before it
    // dropped; a last line without a line feed counts too, unless the bound
    // cut it. Valid until the next call; false when no line is left.
    bool Next(std::string_view& line)
    {
        for (std::size_t searched = start_;;) {
            const std::size_t end = buffer_.find('\n', searched);
            if (end != std::string::npos)
                return Take(end, true, line);
            const std::size_t line_so_far = buffer_.size() - start_;
            if (!ReadChunk())
                break;
            searched = line_so_far;
        }
        return start_ < buffer_.size() && FileEnded() && Take(buffer_.size(), false, line);
    }

    // Whether the file goes on beyond the lines taken.
    bool Cut() { return start_ < buffer_.size() || !FileEnded(); }
    std::uint64_t BytesRead() const { return read_; }

private:
    bool Take(std::size_t end, bool line_feed, std::string_view& line)
    {
        const std::size_t start = std::exchange(start_, line_feed ? end + 1 : end);
        if (line_feed && end > start && buffer_[end - 1] == '\r')
            --end;
        line = std::string_view(buffer_).substr(start, end - start);
        return true;
    }

    // Appends the next chunk to the line being read, which moves to the
    // front; false when nothing more may or can be read.
    bool ReadChunk()
    {
        if (ended_ || read_ >= MaxSearchHistoryBytes)
            return false;
        buffer_.erase(0, start_);
        start_ = 0;
        const std::size_t asked = static_cast<std::size_t>(std::min<std::uint64_t>(read_chunk, MaxSearchHistoryBytes - read_));
        const std::size_t held = buffer_.size();
        buffer_.resize(held + asked);
        file_.read(buffer_.data() + held, static_cast<std::streamsize>(asked));
        const auto got = static_cast<std::size_t>(file_.gcount());
        buffer_.resize(held + got);
        read_ += got;
        ended_ = got < asked;
        return got > 0;
    }

    bool FileEnded()
    {
        if (!ended_ && file_.peek() == std::char_traits<char>::eof())
            ended_ = true;
        return ended_;
    }

    std::ifstream file_;
    std::string buffer_;
    // Where the next line begins in the buffer.
    std::size_t start_ = 0;
    std::uint64_t read_ = 0;
    bool ended_ = false;
};

// The lines a read keeps, still bytes, and whether every line it read was
// valid UTF-8: a file is read as UTF-8 or as Shift-JIS as a whole, never
// line by line.
struct TKeptLines {
    std::vector<std::string> lines;
    bool utf8 = true;
};

TSearchHistoryRead Decoded(const TKeptLines& kept, TLineReader& reader)
{
    TSearchHistoryRead read;
    for (const std::string& line : kept.lines) {
        read.items.push_back(kept.utf8 ? QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()))
                                       : SjisText(line));
    }
    read.cut = reader.Cut();
    read.bytes_read = reader.BytesRead();
    return read;
}

// The file's lines, each turned into what is kept of it (nothing, for a
// line that keeps nothing), until `most` are kept or the bound is reached.
template <typename KeptOf>
TSearchHistoryRead ReadKept(const std::filesystem::path& path, int most, KeptOf&& kept_of)
{
    TLineReader reader(path);
    TKeptLines kept;
    std::string_view line;
    while (static_cast<int>(kept.lines.size()) < most && reader.Next(line)) {
        kept.utf8 = kept.utf8 && IsValidUtf8(line);
        if (const std::optional<std::string_view> part = kept_of(line))
            kept.lines.emplace_back(*part);
    }
    return Decoded(kept, reader);
}

bool IsBlank(char byte)
{
    return static_cast<unsigned char>(byte) <= 0x20;
}

// The point name of a SIMA line, as bytes: the third comma-separated field
// of an "A01" line, blanks and control characters off both ends; empty for
// any other line. A comma is never part of a Shift-JIS or UTF-8 character.
std::string_view PointName(std::string_view line)
{
    if (!line.starts_with("A01"))
        return {};
    const std::size_t first = line.find(',');
    const std::size_t second = first == std::string_view::npos ? first : line.find(',', first + 1);
    if (second == std::string_view::npos)
        return {};
    std::string_view name = line.substr(second + 1);
    name = name.substr(0, name.find(','));
    while (!name.empty() && IsBlank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && IsBlank(name.back()))
        name.remove_suffix(1);
    return name;
}

} // namespace

bool IsSimaFile(const std::filesystem::path& path)
{
    return HasExtensionIgnoringCase(path, ".sim");
}

TSearchHistoryRead ReadSearchHistoryLines(const std::filesystem::path& path)
{
    return ReadKept(path, MaxSearchHistoryItems, [](std::string_view line) { return std::optional(line); });
}

TSearchHistoryRead ReadSimaPointNames(const std::filesystem::path& path, int max_names)
{
    return ReadKept(path, max_names, [](std::string_view line) {
        const std::string_view name = PointName(line);
        return name.empty() ? std::nullopt : std::optional(name);
    });
}

TFileRefusal WriteSearchHistoryLines(const std::filesystem::path& path, const QStringList& items)
{
    QByteArray text;
    for (const QString& item : items) {
        text += item.toUtf8();
        text += '\n';
    }
    return WriteWholeFileWithReason(path, std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
}
