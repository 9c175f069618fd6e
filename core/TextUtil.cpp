/*
 * Cuts byte texts into fields and lines, and wraps platform queries about files, disks and
 * numbers. SplitText either splits at a delimiter or hands off to SplitAtBlankRuns.
 * ReadTextFileLines and TTextLines both cut lines through SplitTextLines; TTextLines also keeps
 * each line's number so that ConversionErrorAt can name the source line. The platform helpers turn
 * a failed query into 0.
 */
#include "core/TextUtil.h"

#include "platform/FileSystem.h"
#include "platform/KanaFold.h"
#include "platform/Numbers.h"
#include "platform/ShiftJis.h"

#include <algorithm>
#include <cmath>

namespace {

// The cast keeps bytes from 128 up, such as Shift-JIS lead bytes, out of the white space; only
// control bytes and the blank count.
bool IsWhiteSpace(char c) { return static_cast<unsigned char>(c) <= 32; }

void SplitAtBlankRuns(const std::string& text, StringList& fields)
{
    // Trailing white space is cut first, so no empty last field arises; a blank found inside it is
    // clamped to end below.
    std::size_t end = text.size();
    while (end > 0 && IsWhiteSpace(text[end - 1]))
        --end;
    std::size_t i = 0;
    while (i < end) {
        // Only at the start can i rest on a blank, since the skip below always stops on a
        // non-white byte; so only a leading blank yields an empty field.
        if (text[i] == ' ') {
            fields.emplace_back();
        } else {
            // A field runs to the next blank only, so a tab inside it or just before that blank
            // stays: "ab\t c" gives "ab\t" and "c".
            std::size_t blank = text.find(' ', i);
            if (blank == std::string::npos || blank > end)
                blank = end;
            fields.emplace_back(text, i, blank - i);
            i = blank;
        }
        while (i < end && IsWhiteSpace(text[i]))
            ++i;
    }
}

} // namespace

int SplitText(const std::string& text, StringList& fields, const std::string& delimiter)
{
    fields.clear();
    if (delimiter.empty()) {
        SplitAtBlankRuns(text, fields);
        return static_cast<int>(fields.size());
    }
    if (text.empty())
        return 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = text.find(delimiter, start);
        if (found == std::string::npos) {
            fields.emplace_back(text, start);
            break;
        }
        fields.emplace_back(text, start, found - start);
        // Matches never overlap: the search resumes after the whole delimiter.
        start = found + delimiter.size();
    }
    return static_cast<int>(fields.size());
}

int SplitAtBlanks(const std::string& text, StringList& fields)
{
    fields.clear();
    // Only a leading blank yields an empty field; later runs of blanks are skipped whole.
    if (!text.empty() && text[0] == ' ')
        fields.emplace_back();
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t blank = text.find(' ', i);
        if (blank == std::string::npos)
            blank = text.size();
        fields.emplace_back(text, i, blank - i);
        i = blank;
    }
    return static_cast<int>(fields.size());
}

TLoadStatus ReadTextFileLines(const std::string& file_name, StringList& lines)
{
    const TFileBytes file = ReadWholeFile(NativePath(file_name));
    if (file.status == TLoadStatus::Loaded)
        SplitTextLines(file.Text(), lines);
    return file.status;
}

int SplitTextLines(std::string_view text, StringList& lines, std::vector<int>* line_numbers)
{
    // Everything from the first zero byte on is ignored.
    text = text.substr(0, text.find('\0'));
    lines.clear();
    if (line_numbers)
        line_numbers->clear();
    int line_number = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", i), text.size());
        if (end > i) {
            lines.emplace_back(text.substr(i, end - i));
            if (line_numbers)
                line_numbers->push_back(line_number);
        }
        i = end;
        if (i < text.size()) {
            // A CR LF pair is consumed as one line end; a lone CR or LF ends a line by itself.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            ++i;
            ++line_number;
        }
    }
    return static_cast<int>(lines.size());
}

std::string ToHalfWidthKatakana(const std::string& text)
{
    return FoldToHalfWidthKatakana(text);
}

std::uint64_t GetDiskFreeBytes(const std::string& folder)
{
    std::string path = folder;
    // The queried path always ends in a slash, also for an empty folder name.
    if (path.empty() || path.back() != '/')
        path += '/';
    DiskSpace space;
    if (!QueryDiskSpace(NativePath(path), space))
        return 0;
    if (!space.known)
        return UnknownDiskFreeBytes;
    // When the amount available to this user is 0, the total free bytes are returned.
    return space.available_to_user != 0 ? space.available_to_user : space.free_total;
}

int GetFileFlags(const std::string& path)
{
    FileFlags flags;
    if (!QueryFileFlags(NativePath(path), flags))
        return 0;
    return (flags.read_only ? 1 : 0) + (flags.hidden ? 2 : 0);
}

std::string FormatImageSize(double width_mm, double height_mm, double dpi, int bits_per_pixel)
{
    // Pixels round half up, and rows are padded to a multiple of 4 bytes. For example, 100 mm at
    // 300 dpi and 24 bits gives 1181 pixels and 3543-byte rows padded to 3544, so 4185464 bytes in
    // all, shown as "4.0 MB".
    const double pixel_width = std::trunc(width_mm / 25.4 * dpi + 0.5);
    const double pixel_height = std::trunc(height_mm / 25.4 * dpi + 0.5);
    const double bytes_per_pixel = bits_per_pixel * 0.125;
    const double row = pixel_width * bytes_per_pixel;
    const double row_whole = std::trunc(row);
    const double row_bytes = std::fmod(row_whole, 4.0) == 0 ? row_whole : (std::trunc(row / 4) + 1) * 4;
    double size = row_bytes * pixel_height;
    static const char* const units[] = { "Byte", "KB", "MB", "GB" };
    int steps = 0;
    // Scaling stops at GB, so a larger size shows as more than 1024 GB.
    while (size > 1024 && steps < 3) {
        size /= 1024;
        ++steps;
    }
    return StringPrintf("%.1f %s", size, units[steps]);
}

double TextToFloat(const std::string& text)
{
    double value = 0;
    if (text.empty() || !TryTextToFloat(text, value))
        return 0;
    return value;
}

TTextLines::TTextLines(std::string_view text)
{
    SplitTextLines(text, lines, &line_numbers);
}

TLoadResult TTextLines::ConversionErrorAt(int line_index) const
{
    // An index outside the lines gives the status alone, with no line number or text.
    if (line_index < 0 || static_cast<std::size_t>(line_index) >= lines.size())
        return TLoadStatus::ConversionError;
    const auto index = static_cast<std::size_t>(line_index);
    return { TLoadStatus::ConversionError, line_numbers[index], lines[index] };
}
