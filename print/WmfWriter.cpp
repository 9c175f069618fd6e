// The WMF record writer: the placeable header (bounding box in pixels, 96
// units per inch), a memory-metafile header, the window set to the
// picture's pixels, then records of 16-bit coordinates; text in Shift-JIS
// (CP932) as the drawings keep it, bitmaps as StretchDIB, brush fills as
// PatBlt.
//
// Lines, polylines and polygons that reach beyond 16 bits are clipped to the
// 16-bit range, so that what shows on the picture keeps its slope; other
// coordinates are clamped (MetafileWriter.h). A font's height and width
// are 16 bits too: text in a higher or wider font comes as outlines. A
// polyline of more than 32 767 points goes out in pieces that share their
// end points; a polygon that many points long as a polygon set of one ring
// (up to 65 535 points; a longer one is left out).

#include "print/MetafileWriter.h"

#include "platform/MetafilePlayer.h"
#include "platform/MetafileRecordTable.h"
#include "platform/Stream.h"
#include "print/PolygonClip.h"
#include "render/DeviceClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace metafile;

namespace {

constexpr std::uint16_t UnitsPerInch = 96;
constexpr std::size_t MostPointsPerRecord = std::numeric_limits<std::int16_t>::max();
constexpr std::size_t MostRingPoints = std::numeric_limits<std::uint16_t>::max();

std::int16_t Clamp16(long long value)
{
    return static_cast<std::int16_t>(std::clamp<long long>(value, std::numeric_limits<std::int16_t>::min(),
        std::numeric_limits<std::int16_t>::max()));
}

bool Fits16(long long value)
{
    return value == Clamp16(value);
}

bool Fits16(TPointI point)
{
    return Fits16(point.x) && Fits16(point.y);
}

bool AllFit16(std::span<const TPointI> points)
{
    return std::all_of(points.begin(), points.end(), [](TPointI point) { return Fits16(point); });
}

constexpr TClipBox Range16 { std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::min(),
    std::numeric_limits<std::int16_t>::max(), std::numeric_limits<std::int16_t>::max() };

TPointI RoundedPoint(double x, double y)
{
    return { static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)) };
}

// The part of a -> b within the 16-bit range; false when none is.
bool ClipTo16(TPointI a, TPointI b, TPointI& clipped_a, TPointI& clipped_b)
{
    double t0 = 0.0;
    double t1 = 1.0;
    const TBPoint from(a.x, a.y);
    const TBPoint to(b.x, b.y);
    if (!ClipParameters(from, to, Range16, t0, t1))
        return false;
    const double dx = to.GetX() - from.GetX();
    const double dy = to.GetY() - from.GetY();
    clipped_a = t0 == 0.0 ? a : RoundedPoint(from.GetX() + t0 * dx, from.GetY() + t0 * dy);
    clipped_b = t1 == 1.0 ? b : RoundedPoint(from.GetX() + t1 * dx, from.GetY() + t1 * dy);
    return true;
}

// A polygon cut to the 16-bit range; its fill within the range is the
// polygon's.
std::vector<TPointI> PolygonWithin16(std::span<const TPointI> points)
{
    std::vector<TPointD> ring;
    ring.reserve(points.size());
    for (const TPointI point : points)
        ring.push_back({ static_cast<double>(point.x), static_cast<double>(point.y) });
    std::vector<TPointI> within;
    for (const TPointD& p : PolygonWithinBox(ring, Range16))
        within.push_back(RoundedPoint(p.x, p.y));
    return within;
}

WmfYX YX(TPointI point)
{
    return { Clamp16(point.y), Clamp16(point.x) };
}

constexpr std::size_t HeaderSize = SizeOf<WmfPlaceableHeader>() + SizeOf<WmfHeader>();
// The header counts the file's 16-bit words in 32 bits: its own and the
// records', not the placeable header's.
constexpr std::uint64_t MostRecordBytes
    = std::uint64_t { std::numeric_limits<std::uint32_t>::max() } * 2 + 1 - SizeOf<WmfHeader>();

class TWmfWriter final : public TMetafileWriter {
public:
    TWmfWriter(int width, int height, TMetafileSink& file)
        : width_(width)
        , height_(height)
        , output_(file, HeaderSize, MostRecordBytes)
    {
        Record<WmfSetMapMode>(WmfWord { MapAnisotropic });
        Record<WmfSetWindowOrg>(WmfYX { 0, 0 });
        Record<WmfSetWindowExt>(WmfYX { Clamp16(height), Clamp16(width) });
        Record<WmfSetBkMode>(WmfWord { BackgroundTransparent });
    }

    void CreatePen(int, const TPen& pen) override
    {
        WmfLogPen params;
        params.style = PenStyleCode(pen.style);
        params.width = pen.width > 1 ? Clamp16(pen.width) : std::int16_t { 0 };
        params.color = static_cast<ColorRef>(pen.color) & 0xFFFFFF;
        Record<WmfCreatePenIndirect>(params);
    }

    void CreateBrush(int, const TBrush& brush) override
    {
        WmfLogBrush params;
        params.style = BrushStyleCode(brush.style);
        params.color = static_cast<ColorRef>(brush.color) & 0xFFFFFF;
        params.hatch = brush.style == TBrushStyle::DiagCross ? HatchDiagCross : 0;
        Record<WmfCreateBrushIndirect>(params);
    }

    // The face name fills its 32 bytes, NUL-terminated when shorter; a
    // longer name is cut.
    void CreateFont(int, const TFont& font) override
    {
        WmfLogFont params;
        params.height = Clamp16(font.height);
        params.width = Clamp16(font.width);
        // 16 bits hold the turn only up to 3276.7 degrees: the whole turns
        // go first, as the canvas drops them, so the text keeps its direction.
        params.escapement = static_cast<std::int16_t>(NormalEscapement(font.escapement));
        params.orientation = params.escapement;
        params.weight = Clamp16(font.weight);
        params.italic = font.italic ? 1 : 0;
        params.underline = font.underline ? 1 : 0;
        params.strike_out = font.strike_out ? 1 : 0;
        params.charset = ShiftJisCharset;
        // The canvas draws glyphs without smoothing.
        params.quality = 3;
        std::array<std::uint8_t, WmfFaceNameBytes> face {};
        std::copy_n(font.face.begin(), std::min(font.face.size(), face.size()), face.begin());
        Record<WmfCreateFontIndirect>(params, std::span<const std::uint8_t>(face));
    }

    bool FontFits(const TFont& font) const override { return Fits16(font.height) && Fits16(font.width); }

    // The table's lowest free entry is the slot the canvas chose.
    void Select(int slot) override { Record<WmfSelectObject>(WmfWord { static_cast<std::uint16_t>(slot) }); }
    void Delete(int slot) override { Record<WmfDeleteObject>(WmfWord { static_cast<std::uint16_t>(slot) }); }
    void SetTextColor(TColor color) override { Record<WmfSetTextColor>(WmfColor { static_cast<ColorRef>(color) & 0xFFFFFF }); }
    void SetPenMode(TPenMode mode) override
    {
        Record<WmfSetRop2>(WmfWord { static_cast<std::uint16_t>(mode == TPenMode::NotXor ? DrawNotXorPen : DrawCopyPen) });
    }

    // A move beyond the range waits for the line that starts there.
    void MoveTo(TPointI point) override
    {
        pen_ = point;
        pen_written_ = Fits16(point);
        if (pen_written_)
            Record<WmfMoveTo>(YX(point));
    }

    void LineTo(TPointI point) override
    {
        const TPointI from = pen_;
        const bool from_written = pen_written_;
        pen_ = point;
        TPointI a;
        TPointI b;
        if (!ClipTo16(from, point, a, b)) {
            pen_written_ = false;
            return;
        }
        if (!from_written || a != from)
            Record<WmfMoveTo>(YX(a));
        Record<WmfLineTo>(YX(b));
        pen_written_ = b == point;
    }

    void Polyline(std::span<const TPointI> points) override
    {
        if (AllFit16(points))
            PolylineRecords(points);
        else
            ClippedPolyline(points);
    }

    void Polygon(std::span<const TPointI> points) override
    {
        if (AllFit16(points)) {
            PolygonRecords(points);
            return;
        }
        const std::vector<TPointI> within = PolygonWithin16(points);
        if (within.size() >= 3)
            PolygonRecords(within);
    }

    void PolylineRecords(std::span<const TPointI> points)
    {
        for (std::size_t first = 0;; first += MostPointsPerRecord - 1) {
            const std::size_t count = std::min(points.size() - first, MostPointsPerRecord);
            Record<WmfPolyline>(WmfCount { static_cast<std::uint16_t>(count) }, Points(points.subspan(first, count)));
            if (first + count >= points.size())
                break;
        }
    }

    // Runs of the polyline within the range, each its own polyline.
    void ClippedPolyline(std::span<const TPointI> points)
    {
        std::vector<TPointI> run;
        for (std::size_t i = 1; i < points.size(); ++i) {
            TPointI a;
            TPointI b;
            if (!ClipTo16(points[i - 1], points[i], a, b))
                continue;
            if (run.empty() || run.back() != a) {
                if (run.size() >= 2)
                    PolylineRecords(run);
                run.assign(1, a);
            }
            run.push_back(b);
        }
        if (run.size() >= 2)
            PolylineRecords(run);
    }

    void PolygonRecords(std::span<const TPointI> points)
    {
        if (points.size() <= MostPointsPerRecord) {
            Record<WmfPolygon>(WmfCount { static_cast<std::uint16_t>(points.size()) }, Points(points));
        } else if (points.size() <= MostRingPoints) {
            Record<WmfPolyPolygon>(WmfCount { 1 }, WmfCount { static_cast<std::uint16_t>(points.size()) }, Points(points));
        }
    }

    void Ellipse(const TRectI& box) override
    {
        Record<WmfEllipse>(WmfBox { Clamp16(box.bottom), Clamp16(box.right), Clamp16(box.top), Clamp16(box.left) });
    }

    void FillRect(const TRectI& rect) override
    {
        const std::int16_t left = Clamp16(rect.left);
        const std::int16_t top = Clamp16(rect.top);
        Record<WmfPatBlt>(WmfPatBltParams { PatternCopy, Clamp16(Clamp16(rect.bottom) - top),
            Clamp16(Clamp16(rect.right) - left), top, left });
    }

    void SetPixel(TPointI point, TColor color) override
    {
        Record<WmfSetPixel>(WmfSetPixelParams { static_cast<ColorRef>(color) & 0xFFFFFF, Clamp16(point.y), Clamp16(point.x) });
    }

    // The count is 16 bits and signed: a longer text is cut.
    void TextOut(TPointI point, std::string_view sjis_text) override
    {
        const std::string_view text = sjis_text.substr(0, MostPointsPerRecord);
        const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        const std::uint8_t padding[1] = { 0 };
        Record<WmfTextOut>(WmfCount { static_cast<std::uint16_t>(text.size()) }, bytes,
            std::span<const std::uint8_t>(padding, text.size() % 2), YX(point));
    }

    void StretchBitmap(const TRectI& dest, const TBitmap& bitmap) override
    {
        const TDibParts dib = DibOf(bitmap);
        if (dib.bytes.empty())
            return;
        WmfStretchDibParams params;
        params.raster_operation = SourceCopy;
        params.source_width = Clamp16(bitmap.Width());
        params.source_height = Clamp16(bitmap.Height());
        params.dest_x = Clamp16(dest.left);
        params.dest_y = Clamp16(dest.top);
        params.dest_width = Clamp16(static_cast<long long>(dest.right) - dest.left);
        params.dest_height = Clamp16(static_cast<long long>(dest.bottom) - dest.top);
        Record<WmfStretchDib>(params, std::span<const std::uint8_t>(dib.bytes));
    }

    bool CoordinatesFit(const TRectI& rect, const TBitmap& bitmap) const override
    {
        return Fits16(rect.left) && Fits16(rect.top) && Fits16(static_cast<long long>(rect.right) - rect.left)
            && Fits16(static_cast<long long>(rect.bottom) - rect.top) && Fits16(bitmap.Width()) && Fits16(bitmap.Height());
    }

    bool Finish(int slots) override
    {
        Record<WmfEof>(NoFields {});
        if (output_.Outgrown())
            return false;
        WmfPlaceableHeader placeable;
        placeable.right = Clamp16(width_);
        placeable.bottom = Clamp16(height_);
        placeable.units_per_inch = UnitsPerInch;
        placeable.checksum = PlaceableChecksum(placeable);
        WmfHeader header;
        // Readers take a placeable file's header for a memory metafile's.
        header.type = WmfMemory;
        header.file_words = static_cast<std::uint32_t>((SizeOf<WmfHeader>() + output_.RecordBytes()) / 2);
        header.object_count = static_cast<std::uint16_t>(slots);
        header.largest_record_words = largest_record_words_;

        TMemoryStream start;
        WriteLayout(start, placeable);
        WriteLayout(start, header);
        output_.PutHeader(start);
        return true;
    }

private:
    // Where the canvas's pen stands, and whether the file's pen stands there
    // too (not after a move or line end beyond the range).
    TPointI pen_ {};
    bool pen_written_ = true;

    static std::vector<WmfPoint> Points(std::span<const TPointI> points)
    {
        std::vector<WmfPoint> clamped(points.size());
        std::transform(points.begin(), points.end(), clamped.begin(), [](const TPointI& point) {
            return WmfPoint { Clamp16(point.x), Clamp16(point.y) };
        });
        return clamped;
    }

    // One record: its head, the code's fixed layout, the variable parts, a
    // zero to an even length; the size in words is set when it is known.
    template<auto Code, typename... Parts>
    void Record(const typename TRecordLayout<Code>::Type& fixed, const Parts&... parts)
    {
        TStream& record = output_.Begin();
        WriteLayout(record, WmfRecordHead { 0, Code });
        WriteLayout(record, fixed);
        (Put(record, parts), ...);
        if (record.GetSize() % 2 != 0)
            WriteU8(record, 0);
        const auto words = static_cast<std::uint32_t>(record.GetSize() / 2);
        record.SetPosition(0);
        WriteU32(record, words);
        output_.End();
        largest_record_words_ = std::max(largest_record_words_, words);
    }

    template<Layout T>
    static void Put(TStream& record, const T& part) { WriteLayout(record, part); }
    static void Put(TStream& record, const std::vector<WmfPoint>& points)
    {
        for (const WmfPoint& point : points)
            WriteLayout(record, point);
    }
    static void Put(TStream& record, std::span<const std::uint8_t> bytes) { record.Write(bytes.data(), bytes.size()); }

    int width_;
    int height_;
    TRecordOutput output_;
    std::uint32_t largest_record_words_ = 0;
};

} // namespace

std::unique_ptr<TMetafileWriter> MakeWmfWriter(int width, int height, TMetafileSink& file)
{
    return std::make_unique<TWmfWriter>(width, height, file);
}
