/*
 * Reads the program's debug log as it grows and picks apart the status line a redraw writes.
 * NewLines reopens the file on each call, seeks past the bytes already taken and returns only
 * whole lines, turned from Shift-JIS into UTF-8. ParseStatusLine takes the label before " | " and
 * four numbers that follow fixed keys.
 */
#include "tests/smoke/ProgramLog.h"

#include "platform/ShiftJis.h"
#include "tests/smoke/SmokeSupport.h"

#include <cstdlib>
#include <fstream>
#include <utility>

namespace smoke {

namespace {

// The number after `key` in `line`, if the line has it.
std::optional<double> NumberAfter(const std::string& line, const std::string& key)
{
    const std::size_t at = line.find(key);
    if (at == std::string::npos)
        return std::nullopt;
    const char* start = line.c_str() + at + key.size();
    char* end = nullptr;
    // strtod skips leading spaces and stops at the first character that is not part of a number;
    // end equal to start means no number follows the key.
    const double value = std::strtod(start, &end);
    if (end == start)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<TLoggedView> ParseStatusLine(const std::string& line)
{
    const std::size_t label_end = line.find(" | ");
    if (label_end == std::string::npos)
        return std::nullopt;
    const std::optional<double> scale = NumberAfter(line, Utf8(u8"画面倍率："));
    const std::optional<double> x = NumberAfter(line, Utf8(u8"中心座標 x: "));
    const std::optional<double> y = NumberAfter(line, " , y: ");
    const std::optional<double> mm_per_pixel = NumberAfter(line, "mm/pix(");
    if (!scale || !x || !y || !mm_per_pixel)
        return std::nullopt;
    return TLoggedView { line.substr(0, label_end), *scale, *x, *y, *mm_per_pixel };
}

bool IsRedraw(const std::string& line, const std::string& label)
{
    const std::optional<TLoggedView> view = ParseStatusLine(line);
    return view && view->label == label;
}

TProgramLog::TProgramLog(std::filesystem::path path)
    : path_(std::move(path))
{
}

std::vector<std::string> TProgramLog::NewLines()
{
    std::ifstream file(path_, std::ios::binary);
    std::vector<std::string> lines;
    // A log that cannot be opened or sought gives no lines and leaves read_ as it is.
    if (!file || !file.seekg(static_cast<std::streamoff>(read_)))
        return lines;
    std::string line;
    // A last line with no newline yet sets eof and is left out, since it may be half written;
    // read_ stays before it, so the next call reads it whole.
    while (std::getline(file, line) && !file.eof()) {
        // The 1 is the newline getline drops; in binary mode a carriage return stays in the line
        // and is counted in its size.
        read_ += line.size() + 1;
        lines.push_back(SjisToUtf8(line));
    }
    return lines;
}

} // namespace smoke
