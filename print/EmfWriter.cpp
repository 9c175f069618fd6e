// The EMF record writer: records in device pixels (the default mapping,
// one logical unit per pixel), 16-bit point lists where every point fits,
// text in UTF-16, bitmaps as StretchDIBits, brush fills as PatBlt (BitBlt
// without a source).
//
// The header holds the picture in three forms that agree exactly:
// - bounds: pixels 0 .. width - 1 and 0 .. height - 1, both ends inside;
// - frame: the picture's size in 0.01 mm at 96 dpi, rounded to whole
//   hundredths;
// - the reference device: its size in pixels over its size in millimetres
//   is the resolution that turns the frame back into the picture's pixels,
//   the picture's pixels a hundredfold over the frame's hundredths of a
//   millimetre. Players that scale by the device (ours does) then put
//   every pixel exactly where it was drawn, even a point far off the
//   picture, which a rounded 96 dpi device would move.

#include "print/MetafileWriter.h"

#include "platform/MetafilePlayer.h"
#include "platform/MetafileRecordTable.h"
#include "platform/ShiftJis.h"
#include "platform/Stream.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace metafile;

namespace {

constexpr double ReferenceDpi = 96;

std::int32_t HundredthsOfMm(int pixels)
{
    return static_cast<std::int32_t>(std::lround(pixels * 2540.0 / ReferenceDpi));
}

// Both corners inside.
EmfRectL InclusiveBounds(const TRectI& rect)
{
    return { std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right) - 1,
        std::max(rect.top, rect.bottom) - 1 };
}

EmfRectL BoundsOf(std::span<const TPointI> points)
{
    EmfRectL bounds { points[0].x, points[0].y, points[0].x, points[0].y };
    for (const TPointI& point : points) {
        bounds.left = std::min(bounds.left, point.x);
        bounds.top = std::min(bounds.top, point.y);
        bounds.right = std::max(bounds.right, point.x);
        bounds.bottom = std::max(bounds.bottom, point.y);
    }
    return bounds;
}

// The destination of a bitmap record: corner and size (negative for a
// mirrored picture), and the bounds it covers.
template<typename Params>
void PlaceAt(Params& params, const TRectI& dest)
{
    params.bounds = InclusiveBounds(dest);
    params.dest_x = dest.left;
    params.dest_y = dest.top;
    params.dest_width = dest.right - dest.left;
    params.dest_height = dest.bottom - dest.top;
}

bool FitsShort(const EmfRectL& bounds)
{
    constexpr int low = std::numeric_limits<std::int16_t>::min();
    constexpr int high = std::numeric_limits<std::int16_t>::max();
    return bounds.left >= low && bounds.top >= low && bounds.right <= high && bounds.bottom <= high;
}

constexpr std::size_t HeaderSize = EmfRecordHeadSize + SizeOf<EmfHeader>() + SizeOf<EmfHeaderExtensions>();
// The header counts the file's bytes, itself included, in 32 bits: a
// larger file cannot be written.
constexpr std::uint64_t MostRecordBytes = std::numeric_limits<std::uint32_t>::max() - HeaderSize;

class TEmfWriter final : public TMetafileWriter {
public:
    TEmfWriter(int width, int height, TMetafileSink& file)
        : width_(width)
        , height_(height)
        , output_(file, HeaderSize, MostRecordBytes)
    {
        Record<EmfSetBkMode>(EmfDword { BackgroundTransparent });
    }

    void CreatePen(int slot, const TPen& pen) override
    {
        EmfCreatePenParams params;
        params.index = IndexOf(slot);
        params.style = PenStyleCode(pen.style);
        params.width.x = pen.width > 1 ? pen.width : 0;
        params.color = static_cast<ColorRef>(pen.color) & 0xFFFFFF;
        Record<EmfCreatePen>(params);
    }

    void CreateBrush(int slot, const TBrush& brush) override
    {
        EmfCreateBrushParams params;
        params.index = IndexOf(slot);
        params.style = BrushStyleCode(brush.style);
        params.color = static_cast<ColorRef>(brush.color) & 0xFFFFFF;
        params.hatch = brush.style == TBrushStyle::DiagCross ? HatchDiagCross : 0;
        Record<EmfCreateBrushIndirect>(params);
    }

    void CreateFont(int slot, const TFont& font) override
    {
        EmfCreateFontParams params;
        params.index = IndexOf(slot);
        params.height = font.height;
        params.width = font.width;
        params.escapement = font.escapement;
        params.orientation = font.escapement;
        params.weight = font.weight;
        params.italic = font.italic ? 1 : 0;
        params.underline = font.underline ? 1 : 0;
        params.strike_out = font.strike_out ? 1 : 0;
        params.charset = ShiftJisCharset;
        // The canvas draws glyphs without smoothing.
        params.quality = 3;
        // 31 units and the terminating NUL; a longer name is cut.
        const std::u16string face = SjisToUtf16(font.face);
        std::copy_n(face.begin(), std::min<std::size_t>(face.size(), params.face.size() - 1), params.face.begin());
        Record<EmfExtCreateFontIndirectW>(params);
    }

    // 32 bits hold every font the canvas draws (FontEngine.h).
    bool FontFits(const TFont&) const override { return true; }

    void Select(int slot) override { Record<EmfSelectObject>(EmfDword { IndexOf(slot) }); }
    void Delete(int slot) override { Record<EmfDeleteObject>(EmfDword { IndexOf(slot) }); }
    void SetTextColor(TColor color) override { Record<EmfSetTextColor>(EmfDword { static_cast<ColorRef>(color) & 0xFFFFFF }); }
    void SetPenMode(TPenMode mode) override
    {
        Record<EmfSetRop2>(EmfDword { mode == TPenMode::NotXor ? DrawNotXorPen : DrawCopyPen });
    }

    void MoveTo(TPointI point) override { Record<EmfMoveToEx>(EmfPointL { point.x, point.y }); }
    void LineTo(TPointI point) override { Record<EmfLineTo>(EmfPointL { point.x, point.y }); }

    void Polyline(std::span<const TPointI> points) override { Poly<EmfPolyline16, EmfPolylineRecord>(points); }
    void Polygon(std::span<const TPointI> points) override { Poly<EmfPolygon16, EmfPolygonRecord>(points); }

    void Ellipse(const TRectI& box) override { Record<EmfEllipse>(EmfRectL { box.left, box.top, box.right, box.bottom }); }

    void FillRect(const TRectI& rect) override
    {
        EmfBitBltParams params;
        PlaceAt(params, rect);
        params.raster_operation = PatternCopy;
        Record<EmfBitBlt>(params);
    }

    void SetPixel(TPointI point, TColor color) override
    {
        Record<EmfSetPixelV>(EmfSetPixelParams { { point.x, point.y }, static_cast<ColorRef>(color) & 0xFFFFFF });
    }

    // No advances are given: players space the characters by the font.
    void TextOut(TPointI point, std::string_view sjis_text) override
    {
        const std::u16string text = SjisToUtf16(sjis_text);
        EmfExtTextOutParams params;
        params.bounds = { 0, 0, -1, -1 }; // not worked out
        params.x_scale = static_cast<float>(2540.0 / ReferenceDpi);
        params.y_scale = params.x_scale;
        params.reference = { point.x, point.y };
        params.chars = static_cast<std::uint32_t>(text.size());
        constexpr std::size_t rectangle_and_advances = SizeOf<EmfRectL>() + SizeOf<EmfDword>();
        params.string_offset
            = static_cast<std::uint32_t>(EmfRecordHeadSize + SizeOf<EmfExtTextOutParams>() + rectangle_and_advances);
        const auto units = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size() * 2);
        Record<EmfExtTextOutW>(params, EmfRectL { 0, 0, -1, -1 }, EmfDword { 0 }, units);
    }

    void StretchBitmap(const TRectI& dest, const TBitmap& bitmap) override
    {
        const TDibParts dib = DibOf(bitmap);
        if (dib.bytes.empty())
            return;
        EmfStretchDiBitsParams params;
        PlaceAt(params, dest);
        params.source_width = bitmap.Width();
        params.source_height = bitmap.Height();
        params.bitmap_info_offset = static_cast<std::uint32_t>(EmfRecordHeadSize + SizeOf<EmfStretchDiBitsParams>());
        params.bitmap_info_size = static_cast<std::uint32_t>(dib.info_size);
        params.bits_offset = params.bitmap_info_offset + params.bitmap_info_size;
        params.bits_size = static_cast<std::uint32_t>(dib.bytes.size() - dib.info_size);
        params.raster_operation = SourceCopy;
        Record<EmfStretchDiBits>(params, std::span<const std::uint8_t>(dib.bytes));
    }

    bool CoordinatesFit(const TRectI&, const TBitmap&) const override { return true; }

    bool Finish(int slots) override
    {
        Record<EmfEofRecord>(EmfEofParams {});
        if (output_.Outgrown())
            return false;
        const std::int32_t frame_width = HundredthsOfMm(width_);
        const std::int32_t frame_height = HundredthsOfMm(height_);
        EmfHeader header;
        header.bounds = InclusiveBounds({ 0, 0, width_, height_ });
        header.frame = { 0, 0, frame_width, frame_height };
        header.bytes = static_cast<std::uint32_t>(HeaderSize + output_.RecordBytes());
        header.records = records_ + 1;
        // Index 0 is the metafile's own.
        header.handles = static_cast<std::uint16_t>(slots + 1);
        header.device = { Hundredfold(width_), Hundredfold(height_) };
        header.millimeters = { frame_width, frame_height };
        EmfHeaderExtensions extensions;
        extensions.micrometers = { frame_width * 10, frame_height * 10 };

        TMemoryStream start;
        WriteLayout(start, EmfRecordHead { EmfHeaderRecord, static_cast<std::uint32_t>(HeaderSize) });
        WriteLayout(start, header);
        WriteLayout(start, extensions);
        output_.PutHeader(start);
        return true;
    }

private:
    static std::uint32_t IndexOf(int slot) { return static_cast<std::uint32_t>(slot) + 1; }

    static std::int32_t Hundredfold(int pixels)
    {
        return static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t { pixels } * 100, std::numeric_limits<std::int32_t>::max()));
    }

    template<EmfType Short, EmfType Long>
    void Poly(std::span<const TPointI> points)
    {
        const EmfPolyHead head { BoundsOf(points), static_cast<std::uint32_t>(points.size()) };
        if (FitsShort(head.bounds)) {
            std::vector<EmfPointS> shorts(points.size());
            std::transform(points.begin(), points.end(), shorts.begin(), [](const TPointI& point) {
                return EmfPointS { static_cast<std::int16_t>(point.x), static_cast<std::int16_t>(point.y) };
            });
            Record<Short>(head, std::span<const EmfPointS>(shorts));
        } else {
            std::vector<EmfPointL> longs(points.size());
            std::transform(points.begin(), points.end(), longs.begin(), [](const TPointI& point) {
                return EmfPointL { point.x, point.y };
            });
            Record<Long>(head, std::span<const EmfPointL>(longs));
        }
    }

    // One record: its head, the code's fixed layout, the variable parts,
    // zeros to a multiple of 4 bytes; the size is set when it is known.
    template<auto Code, typename... Parts>
    void Record(const typename TRecordLayout<Code>::Type& fixed, const Parts&... parts)
    {
        TStream& record = output_.Begin();
        WriteLayout(record, EmfRecordHead { Code, 0 });
        WriteLayout(record, fixed);
        (Put(record, parts), ...);
        while (record.GetSize() % 4 != 0)
            WriteU8(record, 0);
        const auto size = static_cast<std::uint32_t>(record.GetSize());
        record.SetPosition(4);
        WriteU32(record, size);
        output_.End();
        ++records_;
    }

    template<Layout T>
    static void Put(TStream& record, const T& part) { WriteLayout(record, part); }
    template<Layout T>
    static void Put(TStream& record, std::span<const T> parts)
    {
        for (const T& part : parts)
            WriteLayout(record, part);
    }
    static void Put(TStream& record, std::span<const std::uint8_t> bytes) { record.Write(bytes.data(), bytes.size()); }

    int width_;
    int height_;
    TRecordOutput output_;
    std::uint32_t records_ = 0;
};

} // namespace

std::unique_ptr<TMetafileWriter> MakeEmfWriter(int width, int height, TMetafileSink& file)
{
    return std::make_unique<TEmfWriter>(width, height, file);
}
