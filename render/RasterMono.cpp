/*
 * Holds a one-bit image as per-row lists of run starts and ends, and draws it. Also holds the
 * helpers for the image's colour file and for the row step. Every run accessor goes through
 * RunValue, which checks both row and run; outside the image, getters answer 0 and setters store
 * nothing. Draw clips the image to the view and sets a pen about one image row thick on the
 * device. It takes the row step from MonoRowPitch, optionally fills the visible area white, and
 * then draws each visible run of every stepped row as one segment.
 */
#include "render/RasterMono.h"

#include "core/DebugLog.h"
#include "document/SjFormat.h"
#include "document/ZhdData.h"
#include "platform/Canvas.h"
#include "platform/FileSystem.h"
#include "platform/MessagePump.h"
#include "platform/Numbers.h"
#include "platform/Tick.h"
#include "render/DeviceClip.h"
#include "render/InfoReg.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace {

constexpr TColor white = PackColor(255, 255, 255);
// A print job draws at most this many runs; rows are left out beyond it.
constexpr std::uint32_t MaxPrintedRuns = 3000000;
// Pitches and pen widths stay far inside an int whatever the figures.
constexpr double MaxStep = 1e9;

// NaN, zero and negative figures give 0, and larger ones are capped at MaxStep before the cast.
// For example, 2.9 gives 2 and 1e12 gives 1e9.
int Truncated(double value)
{
    if (!(value > 0))
        return 0;
    return static_cast<int>(std::min(value, MaxStep));
}

// The length of the decimal number at the start of the text: sign, digits,
// fraction and exponent; 0 when there is none.
std::size_t DecimalNumberLength(std::string_view text)
{
    // For example, "12.5e3x" gives 6 and ".5" gives 2. "7e" gives 1, because an exponent without
    // digits is not part of the number.
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0)
            ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // A sign or point with no digit, such as "-.", is not a number.
    if (mantissa == 0)
        return 0;
    const std::size_t before_exponent = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            i = before_exponent;
    }
    return i;
}

} // namespace

// Only the first line counts, after leading blanks. For example, " -3.9\r\n" gives -3. A first
// line that is empty or holds no number gives 0 rather than none.
std::optional<int> ParseColourFile(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::string_view line = text.substr(0, text.find_first_of("\r\n"));
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    const std::size_t length = DecimalNumberLength(line);
    if (length == 0)
        return 0;
    const double value = LeadingFloat(std::string(line.substr(0, length)));
    // The value is clamped before the cast because converting a double outside int's range is
    // undefined; 1e20 gives 2147483647.
    return static_cast<int>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

std::filesystem::path ColourFileBeside(const std::filesystem::path& image)
{
    std::filesystem::path appended = image;
    appended += ".col";
    return appended;
}

TFileRefusal WriteColourFile(const std::filesystem::path& image, int colour)
{
    // CR LF, as the colour files the drawings come with end their lines.
    return WriteWholeFileWithReason(ColourFileBeside(image), std::to_string(colour) + "\r\n");
}

std::optional<std::filesystem::path> FindColourFile(const std::filesystem::path& image)
{
    // For "a.bmp" it tries "a.bmp.col" and then "a.col"; when both exist, the appended name wins.
    const std::filesystem::path appended = ColourFileBeside(image);
    if (FileExists(appended))
        return appended;
    std::filesystem::path replaced = image;
    replaced.replace_extension(".col");
    if (FileExists(replaced))
        return replaced;
    return std::nullopt;
}

TMonoPitch MonoRowPitch(const TDrawSettings& settings, double view_scale, double image_scale_y,
                        std::uint32_t run_total)
{
    TMonoPitch result;
    if (settings.OutputJob != 0) {
        result.b = view_scale * image_scale_y;
        if (settings.MonoThin != 0 && (image_scale_y < 1.5 || result.b < 1.5))
            result.pitch = 2;
        if (settings.FileOutput == 0) {
            // The smallest pitch at or above the current one that keeps the
            // runs drawn within the limit.
            const auto needed = static_cast<int>(run_total / (MaxPrintedRuns + 1) + 1);
            // Example: 7,000,000 runs give needed = 7,000,000 / 3,000,001 + 1 = 3. The step jumps
            // from 1 straight to 3, leaving 2,333,333 runs. Without needed, the loop would climb
            // one step at a time.
            while (run_total / static_cast<std::uint32_t>(result.pitch) > MaxPrintedRuns)
                result.pitch = std::max(result.pitch + 1, needed);
        }
        return result;
    }
    result.b = view_scale * std::sqrt(image_scale_y);
    // b = 0.5 gives 1 / 0.5^1.7 ≈ 3.25, and adding 0.5 truncates to a step of 3. A b of 1 or more
    // always gives 1. b = 0 makes the quotient infinite, so Truncated caps it at MaxStep.
    result.pitch = std::max(Truncated(1 / std::pow(result.b, 1.7) + 0.5), 1);
    return result;
}

TRasterMono::TRasterMono()
{
    GetInfoPtr()->SetColor(TRGB(0));
}

TRGB TRasterMono::GetUnusedColor()
{
    // An image drawn in black (low 24 bits 0) gets 1, and any other colour gets 0. The answer
    // therefore always differs from the image's colour in those bits.
    return TRGB((GetInfoRef().GetColor().GetColor() & 0xFFFFFF) == 0 ? 1 : 0);
}

int TRasterMono::SetRunTotal(int total)
{
    // Stored as given. Draw passes it to MonoRowPitch as the run count that sizes the print step.
    runs_.total = static_cast<std::uint32_t>(total);
    return total;
}

TRasterMono* TRasterMono::SetRunStarts(std::vector<std::vector<std::uint32_t>> starts)
{
    // Replaces only the starts. Draw reads an ends row for every row of starts, so both lists are
    // set with the same number of rows.
    runs_.starts = std::move(starts);
    return this;
}

TRasterMono* TRasterMono::SetRunEnds(std::vector<std::vector<std::uint32_t>> ends)
{
    runs_.ends = std::move(ends);
    return this;
}

TRasterMono* TRasterMono::SetRunData(TMonoRunData runs)
{
    runs_ = std::move(runs);
    return this;
}

int TRasterMono::GetRunCount(int line) const
{
    if (runs_.starts.empty())
        return 0;
    if (line < 0 || static_cast<std::size_t>(line) >= runs_.starts.size())
        line = 0;
    return static_cast<int>(runs_.starts[static_cast<std::size_t>(line)].size());
}

const std::uint32_t* TRasterMono::RunValue(const std::vector<std::vector<std::uint32_t>>& values, int run,
                                           int line) const
{
    if (line < 0 || run < 0 || static_cast<std::size_t>(line) >= values.size())
        return nullptr;
    const std::vector<std::uint32_t>& row = values[static_cast<std::size_t>(line)];
    return static_cast<std::size_t>(run) < row.size() ? &row[static_cast<std::size_t>(run)] : nullptr;
}

std::uint32_t* TRasterMono::RunValue(std::vector<std::vector<std::uint32_t>>& values, int run, int line)
{
    const auto& constant = values;
    // Reuses the const lookup. Casting away const is defined here because values came in
    // non-const.
    return const_cast<std::uint32_t*>(std::as_const(*this).RunValue(constant, run, line));
}

int TRasterMono::GetRunStart(int run, int line) const
{
    const std::uint32_t* value = RunValue(runs_.starts, run, line);
    return value != nullptr ? static_cast<int>(*value) : 0;
}

int TRasterMono::SetRunStart(int run, int line, int value)
{
    std::uint32_t* stored = RunValue(runs_.starts, run, line);
    if (stored == nullptr)
        return 0;
    *stored = static_cast<std::uint32_t>(value);
    return value;
}

int TRasterMono::GetRunEnd(int run, int line) const
{
    const std::uint32_t* value = RunValue(runs_.ends, run, line);
    return value != nullptr ? static_cast<int>(*value) : 0;
}

int TRasterMono::SetRunEnd(int run, int line, int value)
{
    std::uint32_t* stored = RunValue(runs_.ends, run, line);
    if (stored == nullptr)
        return 0;
    *stored = static_cast<std::uint32_t>(value);
    return value;
}

int TRasterMono::GetRunStartScaled(int run, int line, double factor) const
{
    // Rounds half up for non-negative products: start 5 with factor 0.3 gives 1.5 + 0.5, which is
    // 2.
    return static_cast<int>(GetRunStart(run, line) * factor + 0.5);
}

int TRasterMono::GetRunEndScaled(int run, int line, double factor) const
{
    return static_cast<int>(GetRunEnd(run, line) * factor + 0.5);
}

int TRasterMono::GetRunLength(int run, int line) const
{
    return GetRunEnd(run, line) - GetRunStart(run, line);
}

int TRasterMono::GetRunLengthScaled(int run, int line, double factor) const
{
    // This is the difference of the rounded ends, not the rounded length. Start 1, end 2 and
    // factor 0.5 round to 1 and 1, giving a length of 0.
    return GetRunEndScaled(run, line, factor) - GetRunStartScaled(run, line, factor);
}

int TRasterMono::Draw(TCanvas& canvas, TZhdData& document, TBPoint lower_left, TBPoint upper_right, double,
                      double scale_y)
{
    const auto start = TClock::now();
    std::vector<TBPoint> polygon;
    int min_x = 0, max_x = 0, min_y = 0, max_y = 0;
    if (ClipToView(lower_left, upper_right, polygon, min_x, max_x, min_y, max_y) < 1)
        return 0;
    TInfoREG& info = document.GetInfoRegPtr();
    const TRasterInfo& raster = GetInfoRef();
    const double m = info.GetMMPerPixelY();
    // A view without a scale shows nothing and must not reach the divisions.
    if (!(scale_y > 0) || !(m > 0) || !std::isfinite(scale_y))
        return 0;
    canvas.SetPenColor(raster.GetColor().GetColor());
    canvas.SetPenStyle(TPenStyle::Solid);
    const double p1 = raster.GetHeight() / raster.GetNaturalHeightMM() * (1000.0 / raster.GetPpmY());
    // The + 0.999 makes Truncated round up, so a fraction widens the pen rather than narrowing it.
    // For example, 2.1 becomes 3.099 and then 3.
    const double p2 = p1 / (m / scale_y) + 0.999;
    canvas.SetPenWidth(Truncated(p2));
    const TMonoPitch pitch = MonoRowPitch(info, scale_y, raster.GetScaleY(), runs_.total);
    WriteDebugLog("zhddata.LCOLOR3:" + std::to_string(document.GetDrawColorMode()));
    // Unless Transparent is exactly 1, the clipped outline is filled white with the pen cleared,
    // so no border is drawn. The solid pen is restored for the runs.
    if (info.Transparent != 1) {
        std::vector<TPointI> points;
        for (const TBPoint& corner : polygon) {
            const TBPoint p = info.WorldToScreen(corner);
            points.push_back({ DeviceInt(p.GetX()), DeviceInt(p.GetY()) });
        }
        canvas.SetBrushColor(white);
        canvas.SetBrushStyle(TBrushStyle::Solid);
        canvas.SetPenStyle(TPenStyle::Clear);
        canvas.Polygon(points);
        canvas.SetPenStyle(TPenStyle::Solid);
    }
    // The clip's bounds are truncated image coordinates: the row of max_y is
    // (partly) in view too, and a bound one rounding short of the height
    // must not lose the bottom row.
    const int last_y = std::min(max_y, GetLineCount() - 1);
    // The rows go into no job counter: the image belongs to the text that
    // places it, which the counters count as one element. Rows added to the
    // total as they came would move it while the job runs, and rows skipped
    // by the pitch would leave the elements drawn short of it.
    std::uint32_t drawn = 0;
    // Rows skipped by the step are not drawn. Starting at max(min_y, 0) keeps a negative clip
    // bound from indexing the row vectors.
    for (int y = std::max(min_y, 0); y <= last_y; y += pitch.pitch) {
        // During an output job, pending messages are handled once per row. AbortFlag is read only
        // after a row ends, so a row in progress is always finished.
        if (info.OutputJob != 0)
            ProcessPendingMessages();
        const auto line = static_cast<std::size_t>(y);
        const std::vector<std::uint32_t>& starts = runs_.starts[line];
        const std::vector<std::uint32_t>& ends = runs_.ends[line];
        // The shorter of the two lists bounds the runs, so a row whose lists differ in length is
        // not read past either end.
        const std::size_t count = std::min(starts.size(), ends.size());
        for (std::size_t i = 0; i < count; ++i) {
            // Runs are taken to be in ascending order. Those ending left of min_x are skipped, and
            // the first run starting right of max_x ends the row. The int64 casts let values above
            // INT_MAX compare correctly with the int bounds.
            if (static_cast<std::int64_t>(ends[i]) < min_x)
                continue;
            if (static_cast<std::int64_t>(starts[i]) > max_x)
                break;
            // Empty runs draw nothing and are not counted in the answer.
            if (ends[i] == starts[i])
                continue;
            info.DrawSegmentRounded(canvas, PixelToWorld(static_cast<int>(starts[i]), y),
                                    PixelToWorld(static_cast<int>(ends[i]), y));
            ++drawn;
        }
        if (info.AbortFlag != 0)
            break;
    }
    WriteDebugLog("<BitmapMonoDraw>");
    WriteDebugLog(SjPrintf(u8"#draw    ：%.8f秒", SecondsSince(start)));
    WriteDebugLog(StringPrintf(
        "linecount:%u result=%u ppitch=%d bai=%f psy=%f pix1=%f pix2=%f penwidth=%d pencolor=%d", runs_.total, drawn,
        pitch.pitch, pitch.b, m, p1, p2, canvas.Pen().width, static_cast<int>(canvas.Pen().color)));
    WriteDebugLog("</BitmapMonoDraw>");
    return static_cast<int>(drawn);
}
