#include "platform/CanvasRaster.h"

// How the image canvas turns figures into pixels.
//
// A pixel (x, y) is the unit square whose centre is (x + 0.5, y + 0.5) in
// the continuous plane; integer coordinates name pixels. Nothing is
// antialiased: a pixel is painted or it is not, by copying the colour or by
// NOT (colour XOR pixel), which undoes itself when done twice.
//
// One-pixel lines step along their longer axis and take, at every step i,
// the pixel nearest to the ideal line, a tie going to the larger
// coordinate; that is the same pixel whichever end the line starts from.
// The step of the end point is left out. The pixel of step i is computed
// exactly (128-bit integers) at the first step on the buffer and followed
// from there with the usual error term, so a line from INT_MIN to INT_MAX
// costs only the steps that can fall on the buffer.
//
// Polygons are filled by scanning rows: an edge crosses the rows whose
// centres lie between its ends, the crossings of a row are sorted and every
// second gap is filled (even-odd); a pixel belongs to a gap when its centre
// does. Row centres fall halfway between integer vertices, so no crossing is
// ever a vertex, and every crossing is followed in exact integers.
//
// An ellipse in the box [left, right) x [top, bottom) is the curve through
// the centres of the box's outermost pixels: semi-axes a = (width - 1) / 2
// and b = (height - 1) / 2. Its one-pixel outline takes in each row the
// pixels whose columns the curve crosses within that row (its flat part)
// and at least the pixel nearest to the curve at the row's centre (its
// steep part), so the outline is connected, touches all four sides of the
// box and never leaves it. The brush fills the pixels between the row's two
// outline runs, or with a clear pen both runs and what lies between, so
// the figure covers the same pixels whatever the pen. A wider pen is centred
// on the same curve: it takes the pixels inside the ellipse grown by half
// its width and not inside the one shrunk by half its width, and the brush
// fills that inner one. Rows are mirrored about the centre, so the figure
// is symmetric in both axes.
//
// A wide line of pen width w takes the pixels whose centres lie within w/2
// of one of its sides: the union of the capsules around the sides, which
// gives round ends and round joins. An odd width is centred on the pixel
// centres of its points, an even one on their corners, so that its edges
// fall between pixels either way. Measured in half pixels every point of
// this rule is an integer; "within" is taken as "at most", though by parity
// no pixel centre is ever exactly w/2 from a side with integer ends, so
// "less than" would take the same pixels. A capsule is convex, so its slice
// of a row is one run, the hull of the slices of its two end discs and of
// the band between them. Each is exact: the discs by integer square roots
// (a table of them for the usual pens), the band by bounds linear in the
// row once the side's radius times its length is rounded down, followed
// from row to row as quotient and remainder; in 64-bit integers, or in 128
// where a point lies towards the ends of int. Rows are swept from top to
// bottom with the capsules that reach them, and a row's runs are merged
// before they are painted, so that a not-XOR pen paints every pixel once
// however the sides overlap. The cost is the rows of the capsules on the
// buffer and a sort of each row's few runs; the memory is a capsule a side.
//
// Why not the painter's own figures: its one-pixel lines leave out the
// first pixel instead of the last when they run right to left or upward,
// its ellipses are Bezier curves whose error grows with the radius (at a
// radius of 10^4 pixels a circle is drawn two pixels off, at 10^5 it misses
// the picture), and its hatch brushes under a raster operation paint the
// gaps of the hatch as well. Its wide lines stray from the rule above by a
// pixel here and there, and stroking them (round ends made of curves, the
// outline then filled) took most of the time of a print-resolution image.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace canvas_raster {

namespace {

__extension__ typedef __int128 TInt128;

std::uint32_t NotXor(std::uint32_t source, std::uint32_t destination)
{
    return 0xFF000000u | (~(source ^ destination) & 0x00FFFFFFu);
}

void PaintPixel(std::uint32_t& pixel, const TPaint& paint)
{
    pixel = paint.mode == TPenMode::Copy ? paint.pixel : NotXor(paint.pixel, pixel);
}

// Paints [left, right) of row y, as far as it lies on the buffer.
void PaintSpan(const TPixels& pixels, std::int64_t y, std::int64_t left, std::int64_t right, const TPaint& paint)
{
    if (y < 0 || y >= pixels.height)
        return;
    left = std::max<std::int64_t>(left, 0);
    right = std::min<std::int64_t>(right, pixels.width);
    if (left >= right)
        return;
    std::uint32_t* row = pixels.bits + y * pixels.stride;
    if (paint.hatched) {
        for (std::int64_t x = left; x < right; ++x) {
            if (IsHatchPixel(x, y))
                PaintPixel(row[x], paint);
        }
    } else if (paint.mode == TPenMode::Copy) {
        std::fill(row + left, row + right, paint.pixel);
    } else {
        for (std::int64_t x = left; x < right; ++x)
            row[x] = NotXor(paint.pixel, row[x]);
    }
}

// For values far beyond any buffer; keeps conversions defined.
std::int64_t ClampToInt64(double value)
{
    constexpr double limit = 4.0e18;
    return static_cast<std::int64_t>(std::clamp(value, -limit, limit));
}

// floor(numerator / denominator); in 64 bits when the numerator fits, as it
// nearly always does: dividing 128 bits is several times slower, and every
// side of a wide line divides six times.
TInt128 FloorDiv(TInt128 numerator, std::int64_t denominator)
{
    if (numerator >= INT64_MIN && numerator <= INT64_MAX) {
        const auto small = static_cast<std::int64_t>(numerator);
        std::int64_t quotient = small / denominator;
        if (small % denominator != 0 && (small < 0) != (denominator < 0))
            --quotient;
        return quotient;
    }
    TInt128 quotient = numerator / denominator;
    if (numerator % denominator != 0 && (numerator < 0) != (denominator < 0))
        --quotient;
    return quotient;
}

// floor((start + i step) / denominator) for the rows i = 0, 1, 2, ...
// (denominator > 0), followed from row to row as quotient and remainder;
// TWide holds the quotients.
template <typename TWide>
class TFloorSteps {
public:
    TFloorSteps() = default;
    TFloorSteps(TInt128 start, std::int64_t step, std::int64_t denominator)
        : denominator_(denominator)
        , quotient_step_(static_cast<std::int64_t>(FloorDiv(step, denominator)))
        , remainder_step_(step - quotient_step_ * denominator)
    {
        const TInt128 quotient = FloorDiv(start, denominator);
        quotient_ = static_cast<TWide>(quotient);
        remainder_ = static_cast<std::int64_t>(start - quotient * denominator);
    }

    TWide Value() const { return quotient_; }

    // Without a branch: whether the remainder carries is as good as random.
    void Advance()
    {
        remainder_ += remainder_step_;
        const std::int64_t carry = remainder_ >= denominator_ ? 1 : 0;
        remainder_ -= denominator_ & -carry;
        quotient_ += quotient_step_ + carry;
    }

private:
    std::int64_t denominator_ = 1;
    std::int64_t quotient_step_ = 0;
    std::int64_t remainder_step_ = 0;
    TWide quotient_ = 0;
    std::int64_t remainder_ = 0;
};

} // namespace

std::uint32_t PixelFromColor(TColor color)
{
    const auto bits = static_cast<std::uint32_t>(color);
    return 0xFF000000u | ((bits & 0xFFu) << 16) | (bits & 0xFF00u) | ((bits >> 16) & 0xFFu);
}

TColor ColorFromPixel(std::uint32_t pixel)
{
    return static_cast<TColor>(((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16));
}

bool IsHatchPixel(std::int64_t x, std::int64_t y)
{
    return ((x - y) & 7) == 0 || ((x + y) & 7) == 7;
}

void FillRect(const TPixels& pixels, const TRectI& rect, const TPaint& paint)
{
    const std::int64_t top = std::max<std::int64_t>(rect.top, 0);
    const std::int64_t bottom = std::min<std::int64_t>(rect.bottom, pixels.height);
    for (std::int64_t y = top; y < bottom; ++y)
        PaintSpan(pixels, y, rect.left, rect.right, paint);
}

void DrawThinLine(const TPixels& pixels, TPointI from, TPointI to, const TPaint& paint, int* dot_phase)
{
    const std::int64_t dx = std::int64_t { to.x } - from.x;
    const std::int64_t dy = std::int64_t { to.y } - from.y;
    const std::int64_t steps = std::max(std::abs(dx), std::abs(dy));
    const int phase = dot_phase != nullptr ? *dot_phase : 0;
    if (dot_phase != nullptr)
        *dot_phase = static_cast<int>((phase + steps) % dot_period);
    if (steps == 0 || pixels.width <= 0 || pixels.height <= 0)
        return;

    // The pixel of step 0 is `from` itself: a line of one step is that pixel.
    // Arcs are drawn as polylines of such steps.
    if (steps == 1) {
        if (from.x >= 0 && from.y >= 0 && from.x < pixels.width && from.y < pixels.height
            && (dot_phase == nullptr || phase % dot_period == 0))
            PaintPixel(pixels.bits[std::int64_t { from.y } * pixels.stride + from.x], paint);
        return;
    }
    // Along an axis the minor coordinate never moves: a run of the row, or
    // of the column.
    if (dot_phase == nullptr && dy == 0) {
        const std::int64_t left = dx > 0 ? from.x : std::int64_t { to.x } + 1;
        PaintSpan(pixels, from.y, left, left + steps, paint);
        return;
    }
    if (dot_phase == nullptr && dx == 0) {
        if (from.x < 0 || from.x >= pixels.width)
            return;
        const std::int64_t first_row = dy > 0 ? from.y : std::int64_t { to.y } + 1;
        const std::int64_t top = std::max<std::int64_t>(first_row, 0);
        const std::int64_t bottom = std::min<std::int64_t>(first_row + steps, pixels.height);
        for (std::int64_t y = top; y < bottom; ++y)
            PaintPixel(pixels.bits[y * pixels.stride + from.x], paint);
        return;
    }

    const bool x_major = std::abs(dx) >= std::abs(dy);
    const std::int64_t major_start = x_major ? from.x : from.y;
    const std::int64_t minor_start = x_major ? from.y : from.x;
    const std::int64_t major_step = (x_major ? dx : dy) > 0 ? 1 : -1;
    const std::int64_t minor_delta = x_major ? dy : dx;
    const std::int64_t major_size = x_major ? pixels.width : pixels.height;
    const std::int64_t minor_size = x_major ? pixels.height : pixels.width;

    // The steps whose major coordinate lies on the buffer...
    std::int64_t first = 0;
    std::int64_t last = steps - 1;
    if (major_step > 0) {
        first = std::max(first, -major_start);
        last = std::min(last, major_size - 1 - major_start);
    } else {
        first = std::max(first, major_start - (major_size - 1));
        last = std::min(last, major_start);
    }
    // ...and whose minor coordinate may: it moves steadily, so an estimate
    // widened by two steps loses no pixel; each pixel is checked below.
    if (minor_delta == 0) {
        if (minor_start < 0 || minor_start >= minor_size)
            return;
    } else {
        const double steps_per_minor = static_cast<double>(steps) / static_cast<double>(minor_delta);
        double from_step = static_cast<double>(-1 - minor_start) * steps_per_minor;
        double to_step = static_cast<double>(minor_size - minor_start) * steps_per_minor;
        if (from_step > to_step)
            std::swap(from_step, to_step);
        first = std::max(first, ClampToInt64(std::floor(from_step)) - 2);
        last = std::min(last, ClampToInt64(std::ceil(to_step)) + 2);
    }
    if (first > last)
        return;

    // minor(i) = minor_start + floor((2 i minor_delta + steps) / (2 steps)),
    // the ideal line rounded half up; kept as quotient and remainder.
    const std::int64_t denominator = 2 * steps;
    const TInt128 numerator = TInt128 { 2 } * first * minor_delta + steps;
    const auto quotient = static_cast<std::int64_t>(FloorDiv(numerator, denominator));
    std::int64_t remainder = static_cast<std::int64_t>(numerator - TInt128 { quotient } * denominator);
    std::int64_t minor = minor_start + quotient;
    const std::int64_t remainder_step = 2 * minor_delta;
    std::int64_t major = major_start + major_step * first;
    for (std::int64_t step = first; step <= last; ++step, major += major_step) {
        if (minor >= 0 && minor < minor_size && (dot_phase == nullptr || (phase + step) % dot_period == 0)) {
            const std::int64_t x = x_major ? major : minor;
            const std::int64_t y = x_major ? minor : major;
            PaintPixel(pixels.bits[y * pixels.stride + x], paint);
        }
        remainder += remainder_step;
        if (remainder >= denominator) {
            remainder -= denominator;
            ++minor;
        } else if (remainder < 0) {
            remainder += denominator;
            --minor;
        }
    }
}

namespace {

// An edge of a polygon while rows are scanned. Its crossing with the centre
// line of row y is at x = x_top + (y + 0.5 - y_top) dx / dy; the row's
// pixels from Key() = ceil(x - 0.5) on have their centres at or right of
// it. With N = (x - 0.5) 2 dy, which grows by 2 dx a row, the key is
// -floor(-N / (2 dy)).
struct TEdge {
    std::int64_t first_row = 0;
    std::int64_t end_row = 0;
    TFloorSteps<std::int64_t> negated_key;

    std::int64_t Key() const { return -negated_key.Value(); }
    void Advance() { negated_key.Advance(); }
};

// The edge from a to b over the rows of the buffer it crosses; false when
// it crosses none.
bool MakeEdge(TPointI a, TPointI b, int buffer_height, TEdge& edge)
{
    if (a.y == b.y)
        return false;
    if (a.y > b.y)
        std::swap(a, b);
    edge.first_row = std::max<std::int64_t>(a.y, 0);
    edge.end_row = std::min<std::int64_t>(b.y, buffer_height);
    if (edge.first_row >= edge.end_row)
        return false;
    const std::int64_t dx = std::int64_t { b.x } - a.x;
    const std::int64_t dy = std::int64_t { b.y } - a.y;
    // N(y) = (2 x_top - 1) dy + (2 (y - y_top) + 1) dx.
    const TInt128 n = TInt128 { 2 * std::int64_t { a.x } - 1 } * dy + TInt128 { 2 * (edge.first_row - a.y) + 1 } * dx;
    edge.negated_key = TFloorSteps<std::int64_t>(-n, -2 * dx, 2 * dy);
    return true;
}

} // namespace

void FillPolygon(const TPixels& pixels, std::span<const TPointI> points, const TPaint& paint)
{
    if (points.size() < 3 || pixels.width <= 0 || pixels.height <= 0)
        return;
    std::vector<TEdge> edges;
    edges.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        TEdge edge;
        if (MakeEdge(points[i], points[(i + 1) % points.size()], pixels.height, edge))
            edges.push_back(edge);
    }
    if (edges.empty())
        return;
    std::sort(edges.begin(), edges.end(), [](const TEdge& a, const TEdge& b) { return a.first_row < b.first_row; });

    std::vector<TEdge> active;
    std::vector<std::int64_t> keys;
    std::size_t next = 0;
    std::int64_t row = edges.front().first_row;
    while (next < edges.size() || !active.empty()) {
        if (active.empty())
            row = std::max(row, edges[next].first_row);
        while (next < edges.size() && edges[next].first_row == row)
            active.push_back(edges[next++]);
        keys.clear();
        for (const TEdge& edge : active)
            keys.push_back(edge.Key());
        std::sort(keys.begin(), keys.end());
        for (std::size_t k = 0; k + 1 < keys.size(); k += 2)
            PaintSpan(pixels, row, keys[k], keys[k + 1], paint);
        ++row;
        for (TEdge& edge : active)
            edge.Advance();
        std::erase_if(active, [row](const TEdge& edge) { return edge.end_row <= row; });
    }
}

namespace {

// Positions on a row measured from the ellipse's centre column. The centre
// lies on a pixel centre or halfway between two, so the pixels sit at
// offsets k + parity (parity 0 or 0.5).
struct TOffsets {
    double parity = 0;

    double AtMost(double value) const { return std::floor(value - parity) + parity; }
    double Below(double value) const { return std::ceil(value - parity) - 1 + parity; }
    double Above(double value) const { return std::floor(value - parity) + 1 + parity; }
    double Nearest(double value) const { return std::floor(value - parity + 0.5) + parity; }
};

// Half the width of the ellipse with semi-axes a and b at height u from its
// centre (0 <= u <= b, b > 0); written without 1 - (u/b)^2, which loses
// the digits that matter near the top of a large ellipse.
double HalfWidthAt(double a, double b, double u)
{
    return a * std::sqrt((b - u) * (b + u)) / b;
}

class TEllipseRaster {
public:
    TEllipseRaster(const TPixels& pixels, const TRectI& box, const TEllipseStyle& style)
        : pixels_(pixels)
        , style_(style)
    {
        const std::int64_t left = std::min(box.left, box.right);
        const std::int64_t right = std::max(box.left, box.right);
        const std::int64_t top = std::min(box.top, box.bottom);
        const std::int64_t bottom = std::max(box.top, box.bottom);
        empty_ = left == right || top == bottom;
        a_ = static_cast<double>(right - left - 1) / 2;
        b_ = static_cast<double>(bottom - top - 1) / 2;
        cx_ = static_cast<double>(left) + a_;
        cy_ = static_cast<double>(top) + b_;
        offsets_.parity = cx_ - std::floor(cx_);
        const double a = std::max(a_, 0.5);
        const double b = std::max(b_, 0.5);
        perimeter_ = std::numbers::pi * (3 * (a + b) - std::sqrt((3 * a + b) * (a + 3 * b)));
    }

    void Draw()
    {
        if (empty_ || pixels_.width <= 0 || pixels_.height <= 0)
            return;
        const bool wide = style_.outline != nullptr && style_.pen_width > 1;
        const double half_pen = wide ? style_.pen_width / 2.0 : 0.0;
        const std::int64_t first_row = std::max<std::int64_t>(0, ClampToInt64(std::ceil(cy_ - b_ - half_pen)));
        const std::int64_t last_row = std::min<std::int64_t>(pixels_.height - 1, ClampToInt64(std::floor(cy_ + b_ + half_pen)));
        for (std::int64_t y = first_row; y <= last_row; ++y) {
            const double u = std::abs(static_cast<double>(y) - cy_);
            if (wide)
                DrawWideRow(y, u, half_pen);
            else
                DrawThinRow(y, u);
        }
    }

private:
    std::int64_t Column(double offset) const { return ClampToInt64(cx_ + offset); }

    // The pixels at offsets [from, to] and their mirror images [-to, -from];
    // once when they meet.
    void PaintMirrored(std::int64_t y, double from, double to, const TPaint& paint, bool dotted) const
    {
        if (from > to)
            return;
        if (from == 0) {
            PaintRun(y, -to, to, paint, dotted);
        } else {
            PaintRun(y, -to, -from, paint, dotted);
            PaintRun(y, from, to, paint, dotted);
        }
    }

    void PaintRun(std::int64_t y, double from, double to, const TPaint& paint, bool dotted) const
    {
        const std::int64_t left = Column(from);
        const std::int64_t right = Column(to) + 1;
        if (!dotted) {
            PaintSpan(pixels_, y, left, right, paint);
            return;
        }
        for (std::int64_t x = std::max<std::int64_t>(left, 0); x < std::min<std::int64_t>(right, pixels_.width); ++x) {
            if (IsDot(x, y))
                PaintSpan(pixels_, y, x, x + 1, paint);
        }
    }

    // Dots counted along the outline, by the angle around the centre.
    bool IsDot(std::int64_t x, std::int64_t y) const
    {
        const double angle = std::atan2((static_cast<double>(y) - cy_) / std::max(b_, 0.5),
            (static_cast<double>(x) - cx_) / std::max(a_, 0.5));
        const double along = (angle + std::numbers::pi) / (2 * std::numbers::pi) * perimeter_;
        return ClampToInt64(std::floor(along)) % dot_period == 0;
    }

    void DrawThinRow(std::int64_t y, double u) const
    {
        // The outermost offset the figure takes in this row (`outer`) and
        // the first one of its outline (`inner`).
        double inner = 0;
        double outer = 0;
        if (b_ == 0) {
            // A box one pixel high: the outline is the whole row.
            inner = offsets_.parity;
            outer = a_;
        } else {
            const double near_half_width = HalfWidthAt(a_, b_, std::max(u - 0.5, 0.0));
            const double far_half_width = HalfWidthAt(a_, b_, std::min(u + 0.5, b_));
            const double nearest = offsets_.Nearest(HalfWidthAt(a_, b_, u));
            inner = std::min(offsets_.Above(far_half_width), nearest);
            outer = std::max(offsets_.AtMost(near_half_width), nearest);
        }
        if (style_.outline == nullptr) {
            if (style_.fill != nullptr)
                PaintMirrored(y, offsets_.parity, outer, *style_.fill, false);
            return;
        }
        if (style_.fill != nullptr)
            PaintMirrored(y, offsets_.parity, inner - 1, *style_.fill, false);
        PaintMirrored(y, inner, outer, *style_.outline, style_.dotted);
    }

    void DrawWideRow(std::int64_t y, double u, double half_pen) const
    {
        const double outer_a = a_ + half_pen;
        const double outer_b = b_ + half_pen;
        if (u > outer_b)
            return;
        const double outer = offsets_.AtMost(HalfWidthAt(outer_a, outer_b, u));
        // Offsets strictly inside the shrunk ellipse, if any.
        double inside = -1;
        const double inner_a = a_ - half_pen;
        const double inner_b = b_ - half_pen;
        if (inner_a > 0 && inner_b > 0 && u < inner_b)
            inside = offsets_.Below(HalfWidthAt(inner_a, inner_b, u));
        if (inside < 0) {
            PaintMirrored(y, offsets_.parity, outer, *style_.outline, false);
            return;
        }
        if (style_.fill != nullptr)
            PaintMirrored(y, offsets_.parity, inside, *style_.fill, false);
        PaintMirrored(y, inside + 1, outer, *style_.outline, false);
    }

    const TPixels& pixels_;
    const TEllipseStyle& style_;
    bool empty_ = true;
    double a_ = 0;
    double b_ = 0;
    double cx_ = 0;
    double cy_ = 0;
    double perimeter_ = 0;
    TOffsets offsets_;
};

} // namespace

void DrawEllipse(const TPixels& pixels, const TRectI& box, const TEllipseStyle& style)
{
    TEllipseRaster(pixels, box, style).Draw();
}

namespace {

// floor(sqrt(n)) for n < 2^126. Below 2^52 the double's root is off by at
// most one; above, one Newton step brings it that close.
template <typename TInteger>
TInteger IntegerSqrt(TInteger n)
{
    if (n <= 0)
        return 0;
    auto root = static_cast<TInteger>(std::sqrt(static_cast<double>(n)));
    if (n >= (TInteger { 1 } << 52))
        root = (root + n / root) / 2;
    while (root * root > n)
        --root;
    while ((root + 1) * (root + 1) <= n)
        ++root;
    return root;
}

// Pixels [left, right) of a row.
struct TRun {
    std::int64_t left = 0;
    std::int64_t right = 0;
};

// A wide line is followed in 64-bit integers when all its points lie within
// this many pixels of the origin, and in 128 bits otherwise (towards the
// ends of int): below it every bound a capsule steps stays under 2^62.
constexpr std::int64_t near_limit = std::int64_t { 1 } << 28;

// Beyond every coordinate and quotient of a capsule in TWide.
template <typename TWide>
constexpr TWide Unbounded()
{
    return TWide { 1 } << (sizeof(TWide) == sizeof(std::int64_t) ? 62 : 100);
}

// The integers u with factor * u in [least, most], where least and most
// move on by `step` a row: from ceil(least / factor) to floor(most /
// factor), or for factor 0 all of them while least <= 0 <= most.
template <typename TWide>
class TLinearRange {
public:
    TLinearRange() = default;
    TLinearRange(std::int64_t factor, TInt128 least, TInt128 most, std::int64_t step)
    {
        if (factor < 0) {
            factor = -factor;
            least = -least;
            most = -most;
            std::swap(least, most);
            step = -step;
        }
        factor_ = factor;
        least_ = static_cast<TWide>(least);
        most_ = static_cast<TWide>(most);
        step_ = step;
        if (factor != 0) {
            negated_low_ = TFloorSteps<TWide>(-least, -step, factor);
            high_ = TFloorSteps<TWide>(most, step, factor);
        }
    }

    // Narrows [low, high] to the range of the current row.
    void Narrow(TWide& low, TWide& high) const
    {
        if (factor_ != 0) {
            low = std::max(low, -negated_low_.Value());
            high = std::min(high, high_.Value());
        } else if (least_ > 0 || most_ < 0) {
            low = Unbounded<TWide>();
        }
    }

    void Advance()
    {
        if (factor_ != 0) {
            negated_low_.Advance();
            high_.Advance();
        } else {
            least_ += step_;
            most_ += step_;
        }
    }

private:
    std::int64_t factor_ = 0;
    TWide least_ = 0;
    TWide most_ = 0;
    std::int64_t step_ = 0;
    TFloorSteps<TWide> negated_low_;
    TFloorSteps<TWide> high_;
};

// floor(sqrt(radius^2 - rise^2)): the half width of the disc at an end of a
// side, `rise` away from its centre's row (|rise| <= radius). A drawing's
// sides share one radius, so the usual pens take the roots from a table
// filled as rows ask for them.
class TDiscHalfWidths {
public:
    explicit TDiscHalfWidths(std::int64_t radius)
        : radius_(radius)
    {
        if (radius_ < static_cast<std::int64_t>(table_.size()))
            std::fill_n(table_.begin(), radius_ + 1, -1);
    }

    std::int64_t At(std::int64_t rise) const
    {
        const std::int64_t distance = rise < 0 ? -rise : rise;
        if (radius_ >= static_cast<std::int64_t>(table_.size()))
            return IntegerSqrt(radius_ * radius_ - distance * distance);
        std::int32_t& half = table_[static_cast<std::size_t>(distance)];
        if (half < 0)
            half = static_cast<std::int32_t>(IntegerSqrt(radius_ * radius_ - distance * distance));
        return half;
    }

private:
    std::int64_t radius_;
    mutable std::array<std::int32_t, 256> table_;
};

// One side of a wide stroke in half-pixel units, with the centres of the
// pixels at odd coordinates and the pen's half width as its radius. Its
// rows are taken one after the other, from the first.
template <typename TWide>
class TCapsule {
public:
    TCapsule(TPointI from, TPointI to, std::int64_t pen_width, const TDiscHalfWidths& discs, const TPixels& pixels)
        : discs_(&discs)
        , width_(pixels.width)
        , radius_(pen_width)
    {
        const std::int64_t offset = pen_width % 2;
        from_x_ = 2 * std::int64_t { from.x } + offset;
        from_y_ = 2 * std::int64_t { from.y } + offset;
        to_x_ = 2 * std::int64_t { to.x } + offset;
        to_y_ = 2 * std::int64_t { to.y } + offset;

        // Row y's centre is 2y + 1: the rows within the radius of the ends'
        // heights, and none if the columns miss the buffer.
        const std::int64_t top = std::min(from_y_, to_y_) - radius_;
        const std::int64_t bottom = std::max(from_y_, to_y_) + radius_;
        const std::int64_t left = std::min(from_x_, to_x_) - radius_;
        const std::int64_t right = std::max(from_x_, to_x_) + radius_;
        first_row_ = std::max<std::int64_t>(top >> 1, 0);
        last_row_ = std::min<std::int64_t>((bottom - 1) >> 1, pixels.height - 1);
        if ((right - 1) >> 1 < 0 || left >> 1 >= pixels.width)
            last_row_ = first_row_ - 1;
        row_ = first_row_;

        // The band between the discs: with (u, v) a pixel centre less
        // `from`, its distance from the line at most the radius,
        // |u dy - v dx| <= radius |d|, rounded down to an integer; and its
        // foot on the side, 0 <= u dx + v dy <= |d|^2. v starts at the
        // first row and grows by 2 a row.
        const std::int64_t dx = to_x_ - from_x_;
        const std::int64_t dy = to_y_ - from_y_;
        const TInt128 length_squared = TInt128 { dx } * dx + TInt128 { dy } * dy;
        const TInt128 band = IntegerSqrt(TInt128 { radius_ } * radius_ * length_squared);
        const TInt128 v = 2 * first_row_ + 1 - from_y_;
        across_ = TLinearRange<TWide>(dy, v * dx - band, v * dx + band, 2 * dx);
        along_ = TLinearRange<TWide>(dx, -v * dy, length_squared - v * dy, -2 * dy);
    }

    std::int64_t FirstRow() const { return first_row_; }
    std::int64_t LastRow() const { return last_row_; }
    bool IsOnBuffer() const { return first_row_ <= last_row_; }

    // The capsule's pixels on the buffer in its next row, FirstRow() on the
    // first call; false when there are none.
    bool NextRun(TRun& run)
    {
        const std::int64_t y = 2 * row_ + 1;
        ++row_;
        TWide left = Unbounded<TWide>();
        TWide right = -Unbounded<TWide>();
        AddDisc(from_x_, y - from_y_, left, right);
        AddDisc(to_x_, y - to_y_, left, right);
        TWide low = -Unbounded<TWide>();
        TWide high = Unbounded<TWide>();
        across_.Narrow(low, high);
        along_.Narrow(low, high);
        across_.Advance();
        along_.Advance();
        if (low <= high) {
            left = std::min<TWide>(left, from_x_ + low);
            right = std::max<TWide>(right, from_x_ + high);
        }
        // The odd coordinates in [left, right] are the pixels' centres.
        const TWide first = std::max<TWide>(left >> 1, 0);
        const TWide last = std::min<TWide>((right - 1) >> 1, width_ - 1);
        if (first > last)
            return false;
        run = { static_cast<std::int64_t>(first), static_cast<std::int64_t>(last) + 1 };
        return true;
    }

private:
    // The disc at an end, `rise` below its centre.
    void AddDisc(std::int64_t centre_x, std::int64_t rise, TWide& left, TWide& right) const
    {
        if (rise < -radius_ || rise > radius_)
            return;
        const std::int64_t half = discs_->At(rise);
        left = std::min<TWide>(left, centre_x - half);
        right = std::max<TWide>(right, centre_x + half);
    }

    const TDiscHalfWidths* discs_;
    std::int64_t width_;
    std::int64_t radius_;
    std::int64_t from_x_ = 0;
    std::int64_t from_y_ = 0;
    std::int64_t to_x_ = 0;
    std::int64_t to_y_ = 0;
    std::int64_t first_row_ = 0;
    std::int64_t last_row_ = -1;
    std::int64_t row_ = 0;
    TLinearRange<TWide> across_;
    TLinearRange<TWide> along_;
};

// A print-size buffer is far larger than the caches, and the rows of a wide
// line lie a buffer's width apart, beyond what the processor foresees, so
// painting a line waits on memory more than it computes. Each run of a
// line asks for the pixels a few rows further down as it is painted, where
// the line's next runs will about lie: it takes a fifth off the time of an
// A1 sheet at 300 dpi drawn with 18-pixel pens.
constexpr std::int64_t prefetch_rows = 4;

void PaintLineRun(const TPixels& pixels, std::int64_t y, const TRun& run, const TPaint& paint)
{
    const std::int64_t below = y + prefetch_rows;
    if (below < pixels.height) {
        const std::uint32_t* row = pixels.bits + below * pixels.stride;
        constexpr std::int64_t pixels_a_cache_line = 16;
        for (std::int64_t x = run.left; x < run.right; x += pixels_a_cache_line)
            __builtin_prefetch(row + x, 1);
        __builtin_prefetch(row + run.right - 1, 1);
    }
    PaintSpan(pixels, y, run.left, run.right, paint);
}

// Paints the union of the row's runs, each pixel once.
void PaintRunUnion(const TPixels& pixels, std::int64_t y, std::vector<TRun>& runs, const TPaint& paint)
{
    if (runs.empty())
        return;
    if (runs.size() > 1)
        std::sort(runs.begin(), runs.end(), [](const TRun& a, const TRun& b) { return a.left < b.left; });
    TRun merged = runs.front();
    for (const TRun& run : runs) {
        if (run.left > merged.right) {
            PaintLineRun(pixels, y, merged, paint);
            merged = run;
        } else {
            merged.right = std::max(merged.right, run.right);
        }
    }
    PaintLineRun(pixels, y, merged, paint);
}

// The sides of a wide line of pen width `width` (at most widest_pen), row
// by row.
template <typename TWide>
void DrawSides(const TPixels& pixels, std::span<const TPointI> points, std::size_t sides, std::int64_t width,
    const TPaint& paint)
{
    const TDiscHalfWidths discs(width);
    // A single side paints its runs as they come.
    if (sides == 1) {
        TCapsule<TWide> capsule(points[0], points[1], width, discs, pixels);
        for (std::int64_t row = capsule.FirstRow(); row <= capsule.LastRow(); ++row) {
            TRun run;
            if (capsule.NextRun(run))
                PaintLineRun(pixels, row, run, paint);
        }
        return;
    }
    std::vector<TCapsule<TWide>> capsules;
    capsules.reserve(sides);
    for (std::size_t i = 0; i < sides; ++i) {
        const TPointI from = points[i];
        const TPointI to = points[(i + 1) % points.size()];
        if (from == to)
            continue;
        const TCapsule<TWide> capsule(from, to, width, discs, pixels);
        if (capsule.IsOnBuffer())
            capsules.push_back(capsule);
    }
    if (capsules.empty())
        return;
    std::sort(capsules.begin(), capsules.end(),
        [](const TCapsule<TWide>& a, const TCapsule<TWide>& b) { return a.FirstRow() < b.FirstRow(); });

    // Rows from top to bottom with the capsules that reach them.
    std::vector<TCapsule<TWide>*> active;
    active.reserve(capsules.size());
    std::vector<TRun> runs;
    runs.reserve(capsules.size());
    std::size_t next = 0;
    std::int64_t row = capsules.front().FirstRow();
    while (next < capsules.size() || !active.empty()) {
        if (active.empty())
            row = std::max(row, capsules[next].FirstRow());
        while (next < capsules.size() && capsules[next].FirstRow() <= row)
            active.push_back(&capsules[next++]);
        runs.clear();
        for (TCapsule<TWide>* capsule : active) {
            TRun run;
            if (capsule->NextRun(run))
                runs.push_back(run);
        }
        PaintRunUnion(pixels, row, runs, paint);
        std::erase_if(active, [row](const TCapsule<TWide>* capsule) { return capsule->LastRow() <= row; });
        ++row;
    }
}

} // namespace

void DrawWidePath(const TPixels& pixels, std::span<const TPointI> points, bool closed, int pen_width, const TPaint& paint)
{
    if (points.size() < 2 || pixels.width <= 0 || pixels.height <= 0 || pen_width < 1)
        return;
    const std::int64_t width = std::min(pen_width, widest_pen);
    const std::size_t sides = closed && points.size() > 2 ? points.size() : points.size() - 1;
    if (sides == 1 && points[0] == points[1])
        return;
    const bool near = std::all_of(points.begin(), points.end(), [](const TPointI& p) {
        return std::abs(std::int64_t { p.x }) <= near_limit && std::abs(std::int64_t { p.y }) <= near_limit;
    });
    if (near)
        DrawSides<std::int64_t>(pixels, points, sides, width, paint);
    else
        DrawSides<TInt128>(pixels, points, sides, width, paint);
}

} // namespace canvas_raster
