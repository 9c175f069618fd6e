#include "platform/TextRaster.h"

#include "platform/BoundedCache.h"
#include "platform/ShiftJis.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace text_raster {

namespace {

using font_engine::TGlyphKey;
using font_engine::TGlyphKeyHash;
using font_engine::TGlyphShape;
using font_engine::TMonoBitmap;
using font_engine::TScaledFont;

constexpr std::int64_t kept_glyph_pixels_limit = 256 * 256;
constexpr std::size_t glyph_cache_bytes_limit = std::size_t { 16 } << 20;
constexpr std::size_t glyph_cache_entries_limit = std::size_t { 1 } << 16;

// A glyph's pixels as runs along its rows, relative to its origin: a glyph
// of a few pixels is a few runs, each one fill, and most glyphs lie wholly
// on the buffer, where the runs are painted without clipping.
struct TRun {
    int y = 0;
    int x = 0;
    int length = 0;
};

struct TGlyphRuns {
    // The box of the runs ([left, right) x [top, bottom)); empty without runs.
    TRectI box;
    std::vector<TRun> runs;
};

struct TGlyphImage {
    double advance = 0;
    // Whether `runs` hold the glyph; a glyph too large to keep is rasterized
    // from its shape at each drawing.
    bool kept = false;
    TGlyphRuns runs;
};

TTextWork& ThreadWork()
{
    thread_local TTextWork work;
    return work;
}

// font_engine::Rasterize, its pixels counted.
TMonoBitmap RasterizeCounted(
    const TGlyphShape& shape, std::int64_t origin_x, std::int64_t origin_y, const TRectI& window)
{
    TMonoBitmap bitmap = font_engine::Rasterize(shape, origin_x, origin_y, window);
    ThreadWork().pixels_rasterized += std::int64_t { bitmap.width } * bitmap.rows;
    ThreadWork().shapes_refused += bitmap.refused ? 1 : 0;
    return bitmap;
}

// The runs of set pixels of the bitmap, row by row.
TGlyphRuns RunsOf(const TMonoBitmap& bitmap)
{
    TGlyphRuns glyph;
    const auto set = [](const std::uint8_t* bits, int column) { return (bits[column / 8] & (0x80u >> (column % 8))) != 0; };
    int left = bitmap.width, right = 0, top = bitmap.rows, bottom = 0;
    for (int row = 0; row < bitmap.rows; ++row) {
        const std::uint8_t* bits
            = bitmap.bits.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.pitch);
        for (int column = 0; column < bitmap.width;) {
            if (!set(bits, column)) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < bitmap.width && set(bits, column))
                ++column;
            glyph.runs.push_back({ bitmap.top + row, bitmap.left + first, column - first });
            left = std::min(left, first), right = std::max(right, column);
            top = std::min(top, row), bottom = std::max(bottom, row + 1);
        }
    }
    if (!glyph.runs.empty())
        glyph.box = { bitmap.left + left, bitmap.top + top, bitmap.left + right, bitmap.top + bottom };
    return glyph;
}

using TGlyphCache = TBoundedCache<TGlyphKey, std::shared_ptr<const TGlyphImage>, TGlyphKeyHash>;

TGlyphCache& GlyphCache()
{
    static TGlyphCache cache(glyph_cache_entries_limit, glyph_cache_bytes_limit);
    return cache;
}

std::size_t GlyphBytes(const TGlyphImage& glyph)
{
    return glyph.runs.runs.size() * sizeof(TRun) + sizeof(TGlyphImage);
}

// The glyphs this thread drew last, by a slot of their key: most texts of a
// drawing use a few fonts and characters, and this finds them without the
// lock and the bookkeeping of the shared cache. A glyph never changes for
// its key (font identities are not reused), so a slot is never stale.
//
// A drawing of many texts at many angles uses tens of thousands of glyphs
// at each redraw, so the slots are many: 16384 of 32 bytes, half a
// megabyte a drawing thread. A slot keeps its glyph alive, so only glyphs
// of at most a kilobyte (a character some sixty pixels high) get one: the
// slots then hold at most 16 MiB beyond the cache's budget, and a larger
// glyph, whose pixels cost far more than finding it, is found in the
// shared cache each time.
struct TRecentGlyph {
    TGlyphKey key;
    std::shared_ptr<const TGlyphImage> glyph;
};
constexpr std::size_t recent_glyph_slots = 16384;
constexpr std::size_t recent_glyph_bytes_limit = 1024;

TRecentGlyph& RecentGlyphSlot(const TGlyphKey& key)
{
    thread_local std::vector<TRecentGlyph> recent(recent_glyph_slots);
    return recent[TGlyphKeyHash {}(key) % recent_glyph_slots];
}

std::shared_ptr<const TGlyphImage> SharedGlyphImage(const TScaledFont& scaled, unsigned int code)
{
    const TGlyphKey key { scaled.Id(), code };
    if (std::optional<std::shared_ptr<const TGlyphImage>> glyph = GlyphCache().Find(key))
        return *std::move(glyph);
    auto glyph = std::make_shared<TGlyphImage>();
    const TGlyphShape shape = scaled.Shape(code);
    glyph->advance = shape.advance;
    const TRectI bounds = font_engine::ShapeBounds(shape);
    const std::int64_t pixels = std::int64_t { bounds.right - bounds.left } * (bounds.bottom - bounds.top);
    if (pixels <= kept_glyph_pixels_limit) {
        glyph->kept = true;
        glyph->runs = RunsOf(RasterizeCounted(shape, 0, 0, bounds));
    }
    const std::size_t bytes = GlyphBytes(*glyph);
    return GlyphCache().Keep(key, std::move(glyph), bytes);
}

// The glyph, valid until the thread asks for the next one.
const TGlyphImage& GlyphImage(const TScaledFont& scaled, unsigned int code)
{
    const TGlyphKey key { scaled.Id(), code };
    TRecentGlyph& slot = RecentGlyphSlot(key);
    if (slot.glyph && slot.key == key)
        return *slot.glyph;
    std::shared_ptr<const TGlyphImage> glyph = SharedGlyphImage(scaled, code);
    if (GlyphBytes(*glyph) <= recent_glyph_bytes_limit) {
        slot = { key, std::move(glyph) };
        return *slot.glyph;
    }
    thread_local std::shared_ptr<const TGlyphImage> large;
    large = std::move(glyph);
    return *large;
}

// The runs moved by (x, y), clipped to the buffer.
void Paint(const canvas_raster::TPixels& pixels, const TGlyphRuns& glyph, std::int64_t x, std::int64_t y,
    std::uint32_t pixel)
{
    if (glyph.runs.empty())
        return;
    const bool inside = x + glyph.box.left >= 0 && y + glyph.box.top >= 0 && x + glyph.box.right <= pixels.width
        && y + glyph.box.bottom <= pixels.height;
    if (inside) {
        std::uint32_t* const origin = pixels.bits + y * pixels.stride + x;
        for (const TRun& run : glyph.runs)
            std::fill_n(origin + run.y * pixels.stride + run.x, run.length, pixel);
        return;
    }
    for (const TRun& run : glyph.runs) {
        const std::int64_t row = y + run.y;
        if (row < 0 || row >= pixels.height)
            continue;
        const std::int64_t from = std::max<std::int64_t>(x + run.x, 0);
        const std::int64_t to = std::min<std::int64_t>(x + run.x + run.length, pixels.width);
        if (from < to)
            std::fill(pixels.bits + row * pixels.stride + from, pixels.bits + row * pixels.stride + to, pixel);
    }
}

// A shape rasterized at each drawing: only its part on the buffer.
void PaintShape(
    const canvas_raster::TPixels& pixels, const TGlyphShape& shape, std::int64_t x, std::int64_t y, std::uint32_t pixel)
{
    const TRectI bounds = font_engine::ShapeBounds(shape);
    const TRectI window { static_cast<int>(std::clamp<std::int64_t>(x + bounds.left, 0, pixels.width)),
        static_cast<int>(std::clamp<std::int64_t>(y + bounds.top, 0, pixels.height)),
        static_cast<int>(std::clamp<std::int64_t>(x + bounds.right, 0, pixels.width)),
        static_cast<int>(std::clamp<std::int64_t>(y + bounds.bottom, 0, pixels.height)) };
    if (window.right <= window.left || window.bottom <= window.top)
        return;
    Paint(pixels, RunsOf(RasterizeCounted(shape, x, y, window)), 0, 0, pixel);
}

// Whether anything within `radius` of (x, y) can lie on the buffer.
bool Reaches(const canvas_raster::TPixels& pixels, double x, double y, double radius)
{
    return x + radius >= 0 && x - radius <= pixels.width && y + radius >= 0 && y - radius <= pixels.height;
}

// std::llround (to the nearest integer, halves away from zero) without a
// call into the maths library: a text asks for two at each character. The
// difference of a number and its integer part is exact, so the halves
// are found exactly.
std::int64_t RoundHalfAway(double value)
{
    constexpr double exact_limit = 4.0e18; // well inside the 64-bit integers
    if (!(std::fabs(value) < exact_limit))
        return std::llround(value);
    auto integer = static_cast<std::int64_t>(value);
    const double fraction = value - static_cast<double>(integer);
    if (fraction >= 0.5)
        ++integer;
    else if (fraction <= -0.5)
        --integer;
    return integer;
}

} // namespace

void DrawText(const canvas_raster::TPixels& pixels, const TScaledFont& scaled, const TFont& font, TPointI point,
    std::string_view text)
{
    if (pixels.bits == nullptr || text.empty())
        return;
    const TPointD along = scaled.Along();
    const TPointD down = scaled.Down();
    const double first_x = point.x + scaled.Ascent() * down.x;
    const double first_y = point.y + scaled.Ascent() * down.y;

    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i))
        ++characters;
    if (!Reaches(pixels, first_x, first_y, static_cast<double>(characters) * scaled.MaxAdvance() + scaled.InkRadius()))
        return;

    const std::uint32_t pixel = canvas_raster::PixelFromColor(font.color);
    TTextWork& work = ThreadWork();
    double pen = 0;
    ForEachCharacterCode(text, [&](unsigned int code) {
        const double x = first_x + pen * along.x;
        const double y = first_y + pen * along.y;
        const std::int64_t origin_x = RoundHalfAway(x);
        const std::int64_t origin_y = RoundHalfAway(y);
        const TGlyphImage& glyph = GlyphImage(scaled, code);
        ++work.characters_placed;
        pen += glyph.advance;
        if (glyph.kept)
            Paint(pixels, glyph.runs, origin_x, origin_y, pixel);
        else if (Reaches(pixels, x, y, scaled.InkRadius()))
            PaintShape(pixels, scaled.Shape(code), origin_x, origin_y, pixel);
    });

    if (!font.underline && !font.strike_out)
        return;
    // Only the part of the lines that can reach the buffer: a long text of
    // huge characters would give coordinates beyond the rasterizer's. A
    // band's cross-section stands square to the base line, so the part of
    // it over the buffer lies along the line between the buffer's nearest
    // and farthest corners; a pixel more on each side keeps the rounding
    // and the dropout control at the ends as they are.
    const std::int64_t line_x = std::llround(first_x);
    const std::int64_t line_y = std::llround(first_y);
    double nearest = INFINITY;
    double farthest = -INFINITY;
    for (const double corner_x : { 0.0, static_cast<double>(pixels.width) }) {
        for (const double corner_y : { 0.0, static_cast<double>(pixels.height) }) {
            const double along_line = (corner_x - static_cast<double>(line_x)) * along.x
                + (corner_y - static_cast<double>(line_y)) * along.y;
            nearest = std::min(nearest, along_line);
            farthest = std::max(farthest, along_line);
        }
    }
    constexpr double band_margin = 2;
    const double from = std::max(0.0, nearest - band_margin);
    const double to = std::min(pen, farthest + band_margin);
    if (from >= to)
        return;
    if (font.underline)
        PaintShape(pixels, scaled.UnderlineShape(from, to), line_x, line_y, pixel);
    if (font.strike_out)
        PaintShape(pixels, scaled.StrikeOutShape(from, to), line_x, line_y, pixel);
}

double TextAdvance(const TScaledFont& scaled, std::string_view text)
{
    double advance = 0;
    ForEachCharacterCode(text, [&](unsigned int code) { advance += GlyphImage(scaled, code).advance; });
    return advance;
}

TTextWork ThreadTextWork()
{
    return ThreadWork();
}

} // namespace text_raster
