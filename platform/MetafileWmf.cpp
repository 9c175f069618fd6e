// WMF: header parsing and record playing.
//
// A record is { u32 size in words, u16 function, parameters }. Each record's
// parameters are read from a span that ends where the record ends, so a
// count that claims more than the record holds fails its read instead of
// reaching into the next record. The walk over the records is
// MetafileRecordWalk.h's.

#include "platform/MetafileDib.h"
#include "platform/MetafileFormats.h"
#include "platform/MetafileRecordTable.h"
#include "platform/MetafileRecordWalk.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace metafile {

namespace {

// The parameters of a record: what follows its head.
std::span<const std::uint8_t> Parameters(std::span<const std::uint8_t> record)
{
    return record.subspan(WmfRecordHeadSize);
}

// Text bytes of a record: `length` bytes at `offset`, none when they do not
// fit.
std::optional<std::string_view> TextAt(std::span<const std::uint8_t> params, std::size_t offset, int length)
{
    if (length < 0 || offset > params.size() || static_cast<std::size_t>(length) > params.size() - offset)
        return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(params.data() + offset), static_cast<std::size_t>(length));
}

constexpr std::size_t PaddedToWord(std::size_t length)
{
    return (length + 1) & ~std::size_t { 1 };
}

// Points of Polygon and Polyline: i16 count, then the points.
std::vector<TPointI> ReadPoints(std::span<const std::uint8_t> params, std::size_t offset, std::size_t count)
{
    std::vector<TPointI> points;
    if (count > (params.size() - std::min(offset, params.size())) / SizeOf<WmfPoint>())
        return points;
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        WmfPoint point;
        (void)ReadLayout(params, offset + i * SizeOf<WmfPoint>(), point);
        points.push_back({ point.x, point.y });
    }
    return points;
}

TGraphicObject ReadFont(std::span<const std::uint8_t> params)
{
    WmfLogFont logical;
    (void)ReadLayout(params, 0, logical);
    const auto face_bytes = params.subspan(std::min(SizeOf<WmfLogFont>(), params.size()));
    const auto face_end = std::find(face_bytes.begin(), face_bytes.begin() + static_cast<std::ptrdiff_t>(std::min(face_bytes.size(), WmfFaceNameBytes)), 0);
    TLogicalFont font;
    font.height = logical.height;
    font.width = logical.width;
    font.escapement = logical.escapement;
    font.weight = logical.weight == 0 ? 400 : logical.weight;
    font.italic = logical.italic != 0;
    font.underline = logical.underline != 0;
    font.strike_out = logical.strike_out != 0;
    // The face is code-page text already: the canvas takes its bytes.
    font.face.assign(face_bytes.begin(), face_end);
    return font;
}

// TextOut: the bytes padded to an even count, then the start point.
void PlayTextOut(const WmfCount& length, TRecordBytes record, TMetafilePlayer& player)
{
    const std::optional<std::string_view> text = TextAt(record.bytes, record.rest_at, length.count);
    WmfYX start;
    if (text && ReadLayout(record.bytes, record.rest_at + PaddedToWord(length.count), start))
        player.TextOut(start.x, start.y, *text, std::nullopt);
}

void PlayExtTextOut(const WmfExtTextOutHead& head, TRecordBytes record, TMetafilePlayer& player)
{
    std::size_t at = record.rest_at;
    std::optional<TRectI> opaque_box;
    if ((head.options & (TextOpaque | TextClipped)) != 0) {
        WmfRect box;
        if (!ReadLayout(record.bytes, at, box))
            return;
        at += SizeOf<WmfRect>();
        // The canvas cannot clip; only the opaque box is drawn.
        if ((head.options & TextOpaque) != 0)
            opaque_box = TRectI { box.left, box.top, box.right, box.bottom };
    }
    if (const std::optional<std::string_view> text = TextAt(record.bytes, at, head.length))
        player.TextOut(head.x, head.y, *text, opaque_box);
}

// Polygon, Polyline: a signed count, then the points.
std::vector<TPointI> CountedPoints(const WmfCount& count, TRecordBytes record)
{
    const auto wanted = static_cast<std::size_t>(std::max<std::int16_t>(0, static_cast<std::int16_t>(count.count)));
    std::vector<TPointI> points = ReadPoints(record.bytes, record.rest_at, wanted);
    if (points.size() != wanted)
        points.clear();
    return points;
}

void PlayPolyline(const WmfCount& count, TRecordBytes record, TMetafilePlayer& player)
{
    if (const std::vector<TPointI> points = CountedPoints(count, record); !points.empty())
        player.Polyline(points);
}

void PlayPolygon(const WmfCount& count, TRecordBytes record, TMetafilePlayer& player)
{
    if (const std::vector<TPointI> points = CountedPoints(count, record); !points.empty())
        player.Polygon(points);
}

// A u16 point count per polygon, then all the points.
void PlayPolyPolygon(const WmfCount& polygons, TRecordBytes record, TMetafilePlayer& player)
{
    const std::span<const std::uint8_t> params = record.bytes;
    if (polygons.count > (params.size() - record.rest_at) / 2)
        return;
    std::vector<std::uint32_t> counts(polygons.count);
    std::size_t total = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        WmfCount count;
        if (!ReadLayout(params, record.rest_at + 2 * i, count))
            return;
        counts[i] = count.count;
        total += count.count;
    }
    const std::size_t points_at = record.rest_at + 2 * counts.size();
    const std::vector<TPointI> points = ReadPoints(params, points_at, total);
    if (points.size() == total && total > 0)
        player.PolyPolygon(points, counts);
}

// StretchDIB and DIBStretchBlt: only plain copies are drawn. The mask
// operations that other raster operations make up need the destination's
// pixels, which a canvas of commands does not have.
template<typename Layout>
void PlayStretch(const Layout& stretch, TRecordBytes record, TMetafilePlayer& player)
{
    if (stretch.raster_operation != SourceCopy)
        return;
    const std::optional<TBitmap> bitmap = ReadPackedDib(record.bytes.subspan(record.rest_at));
    if (!bitmap)
        return;
    const std::optional<TBitmap> part
        = SourcePart(*bitmap, stretch.source_x, stretch.source_y, stretch.source_width, stretch.source_height);
    if (part)
        player.StretchBitmap(stretch.dest_x, stretch.dest_y, stretch.dest_width, stretch.dest_height, *part);
}

constexpr auto PlayStretchDib = PlayStretch<WmfStretchDibParams>;
constexpr auto PlayDibStretchBlt = PlayStretch<WmfDibStretchBltParams>;

void PlayPatBlt(const WmfPatBltParams& blt, TRecordBytes, TMetafilePlayer& player)
{
    if (blt.raster_operation == PatternCopy)
        player.FillRect(blt.x, blt.y, blt.width, blt.height);
}

void PlayCreatePen(const WmfLogPen& pen, TRecordBytes, TMetafilePlayer& player)
{
    player.CreateInFreeSlot(
        TLogicalPen { PenStyleOf(pen.style), static_cast<double>(pen.width), false, static_cast<TColor>(pen.color & 0xFFFFFF) });
}

void PlayCreateBrush(const WmfLogBrush& brush, TRecordBytes, TMetafilePlayer& player)
{
    player.CreateInFreeSlot(BrushOf(brush.style, brush.color));
}

void PlayCreateFont(const WmfLogFont&, TRecordBytes record, TMetafilePlayer& player)
{
    player.CreateInFreeSlot(ReadFont(record.bytes));
}

// Palettes, regions and pattern brushes are not drawn with, but take a slot.
void PlayCreateOther(const NoFields&, TRecordBytes, TMetafilePlayer& player) { player.CreateInFreeSlot(TOtherObject {}); }

void PlaySave(const NoFields&, TRecordBytes, TMetafilePlayer& player) { player.Save(); }
void PlayRestore(const WmfWord& level, TRecordBytes, TMetafilePlayer& player) { player.Restore(static_cast<std::int16_t>(level.value)); }
void PlaySetMapMode(const WmfWord& mode, TRecordBytes, TMetafilePlayer& player) { player.SetMapMode(mode.value); }
void PlaySetRop2(const WmfWord& mode, TRecordBytes, TMetafilePlayer& player) { player.SetDrawMode(mode.value); }
void PlaySetTextColor(const WmfColor& color, TRecordBytes, TMetafilePlayer& player) { player.SetTextColor(color.color); }
void PlaySetBkColor(const WmfColor& color, TRecordBytes, TMetafilePlayer& player) { player.SetBkColor(color.color); }
void PlaySetWindowOrg(const WmfYX& at, TRecordBytes, TMetafilePlayer& player) { player.SetWindowOrg(at.x, at.y); }
void PlaySetWindowExt(const WmfYX& extent, TRecordBytes, TMetafilePlayer& player) { player.SetWindowExt(extent.x, extent.y); }
void PlaySetViewportOrg(const WmfYX& at, TRecordBytes, TMetafilePlayer& player) { player.SetViewportOrg(at.x, at.y); }
void PlaySetViewportExt(const WmfYX& extent, TRecordBytes, TMetafilePlayer& player) { player.SetViewportExt(extent.x, extent.y); }
void PlaySelectObject(const WmfWord& index, TRecordBytes, TMetafilePlayer& player) { player.Select(index.value); }
void PlayDeleteObject(const WmfWord& index, TRecordBytes, TMetafilePlayer& player) { player.Delete(index.value); }
void PlayMoveTo(const WmfYX& at, TRecordBytes, TMetafilePlayer& player) { player.MoveTo(at.x, at.y); }
void PlayLineTo(const WmfYX& at, TRecordBytes, TMetafilePlayer& player) { player.LineTo(at.x, at.y); }
void PlayRectangle(const WmfBox& box, TRecordBytes, TMetafilePlayer& player) { player.Rectangle(box.left, box.top, box.right, box.bottom); }
void PlayEllipse(const WmfBox& box, TRecordBytes, TMetafilePlayer& player) { player.Ellipse(box.left, box.top, box.right, box.bottom); }
void PlaySetPixel(const WmfSetPixelParams& pixel, TRecordBytes, TMetafilePlayer& player) { player.SetPixel(pixel.x, pixel.y, pixel.color); }

constexpr TRecordDispatch<TMetafilePlayer> WmfDispatch = ZUVIEW_RECORD_DISPATCH(ZUVIEW_WMF_RECORDS, TMetafilePlayer);

void PlayRecord(std::uint16_t function, std::span<const std::uint8_t> record, TMetafilePlayer& player)
{
    const TRecordPlay<TMetafilePlayer> play = WmfDispatch.Find(function);
    const bool played = play != nullptr && play(Parameters(record), 0, player);
    // A slot is taken even by an object the player cannot read, so that
    // later indexes stay right.
    if (!played && WmfCreatesObject(function))
        player.CreateInFreeSlot(TOtherObject {});
}

template<typename Layout>
std::optional<Layout> Read(std::span<const std::uint8_t> params)
{
    Layout layout;
    if (!ReadLayout(params, 0, layout))
        return std::nullopt;
    return layout;
}

bool HeaderIsSound(const WmfHeader& header)
{
    return (header.type == WmfMemory || header.type == WmfDisk) && header.header_words == 9
        && (header.version == WmfVersion1 || header.version == WmfVersion3);
}

// A file without a placeable header tells its size only through the window
// its records set; the first origin and extent found stand for the frame.
TFrame FrameFromWindow(std::span<const std::uint8_t> bytes, std::size_t begin)
{
    std::optional<WmfYX> origin;
    std::optional<WmfYX> extent;
    WalkRecords<WmfRecordHead>(bytes, begin, [&](std::uint16_t function, std::span<const std::uint8_t> record) {
        if (function == WmfSetWindowOrg && !origin)
            origin = Read<WmfYX>(Parameters(record));
        else if (function == WmfSetWindowExt && !extent)
            extent = Read<WmfYX>(Parameters(record));
    });
    if (!extent)
        return {};
    const WmfYX at = origin.value_or(WmfYX {});
    return { static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(extent->x),
        static_cast<double>(extent->y) };
}

// Without a placeable header the units per inch are unknown; a screen's
// 96 stands in.
constexpr double DefaultUnitsPerInch = 96;

TRectI FrameInHundredthsOfMm(const TFrame& frame, double units_per_inch)
{
    const TRectI page = FrameRect(frame);
    const auto scale = [units_per_inch](int value) {
        return static_cast<int>(std::clamp(value * 2540.0 / units_per_inch, -2e9, 2e9));
    };
    return { scale(page.left), scale(page.top), scale(page.right), scale(page.bottom) };
}

} // namespace

bool IsWmf(std::span<const std::uint8_t> bytes)
{
    WmfPlaceableHeader placeable;
    if (ReadLayout(bytes, 0, placeable) && placeable.key == WmfPlaceableKey)
        return true;
    WmfHeader header;
    (void)ReadLayout(bytes, 0, header);
    return bytes.size() >= 4 && (header.type == WmfMemory || header.type == WmfDisk) && header.header_words == 9;
}

TParsedPicture ParseWmf(std::span<const std::uint8_t> bytes)
{
    TParsedPicture parsed;
    WmfPlaceableHeader placeable;
    const bool has_placeable = ReadLayout(bytes, 0, placeable) && placeable.key == WmfPlaceableKey;
    const std::size_t header_at = has_placeable ? SizeOf<WmfPlaceableHeader>() : 0;
    WmfHeader header;
    if (!ReadLayout(bytes, header_at, header)) {
        parsed.status = TLoadStatus::RanShort;
        return parsed;
    }
    if (!HeaderIsSound(header)) {
        parsed.status = TLoadStatus::WrongMagic;
        return parsed;
    }
    parsed.records_begin = header_at + SizeOf<WmfHeader>();
    const auto [end, found_eof] = WalkRecords<WmfRecordHead>(bytes, parsed.records_begin, [](auto, auto) {});
    parsed.records_end = end;
    parsed.status = found_eof ? TLoadStatus::Loaded : TLoadStatus::RanShort;

    TPictureSetup& setup = parsed.setup;
    setup.object_slots = header.object_count;
    double units_per_inch = DefaultUnitsPerInch;
    TFrame frame;
    if (has_placeable) {
        // The checksum is not checked: writers that get it wrong are common
        // and the bounding box is still right.
        if (placeable.units_per_inch != 0)
            units_per_inch = placeable.units_per_inch;
        frame = { static_cast<double>(placeable.left), static_cast<double>(placeable.top),
            static_cast<double>(placeable.right - placeable.left), static_cast<double>(placeable.bottom - placeable.top) };
    }
    if (frame.width == 0 || frame.height == 0)
        frame = FrameFromWindow(bytes.first(parsed.records_end), parsed.records_begin);
    setup.frame = frame;
    setup.page_units_per_mm_x = units_per_inch / 25.4;
    setup.page_units_per_mm_y = units_per_inch / 25.4;
    // Played as into a rectangle: the window (the frame until the records
    // set their own) lands on the frame, which lands on the destination.
    setup.map_mode = MapAnisotropic;
    if (frame.width != 0 && frame.height != 0) {
        setup.window = frame;
        setup.viewport = frame;
        parsed.frame_mm100 = FrameInHundredthsOfMm(frame, units_per_inch);
    }
    return parsed;
}

void PlayWmf(std::span<const std::uint8_t> records, TMetafilePlayer& player)
{
    WalkRecords<WmfRecordHead>(records, 0, [&player](std::uint16_t function, std::span<const std::uint8_t> record) {
        PlayRecord(function, record, player);
    });
}

} // namespace metafile
