// EMF: header parsing and record playing.
//
// A record is { u32 type, u32 size in bytes, parameters }; offsets inside a
// record (text, bitmaps) count from the record's start. Every record is read
// from a span that ends where it ends, and every count is checked against
// that span before anything is allocated for it. The walk over the records
// is MetafileRecordWalk.h's.

#include "platform/MetafileDib.h"
#include "platform/MetafileFormats.h"
#include "platform/MetafileRecordTable.h"
#include "platform/MetafileRecordWalk.h"
#include "platform/ShiftJis.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace metafile {

namespace {

// The bytes [offset, offset + size) of a record; none when they do not fit.
std::optional<std::span<const std::uint8_t>> Part(std::span<const std::uint8_t> record, std::uint64_t offset, std::uint64_t size)
{
    // The first test keeps the subtraction from wrapping; comparing size with what is left after
    // offset avoids adding offset and size. For a 40-byte record, offset 36 and size 8 give none,
    // since only 4 bytes remain.
    if (offset > record.size() || size > record.size() - offset)
        return std::nullopt;
    return record.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
}

// Encodes one code point as one to four UTF-8 bytes. For example, U+00E9 becomes 0xC3 0xA9: 0xC0 |
// (0xE9 >> 6) and 0x80 | (0xE9 & 0x3F).
void AppendUtf8(std::string& out, std::uint32_t code)
{
    const auto byte = [&out](std::uint32_t value) { out.push_back(static_cast<char>(value)); };
    if (code < 0x80) {
        byte(code);
    } else if (code < 0x800) {
        byte(0xC0 | (code >> 6));
        byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        byte(0xE0 | (code >> 12));
        byte(0x80 | ((code >> 6) & 0x3F));
        byte(0x80 | (code & 0x3F));
    } else {
        byte(0xF0 | (code >> 18));
        byte(0x80 | ((code >> 12) & 0x3F));
        byte(0x80 | ((code >> 6) & 0x3F));
        byte(0x80 | (code & 0x3F));
    }
}

// UTF-16 units to Shift-JIS through UTF-8, the converter's input. U+FFFD,
// and a lone surrogate with it, says the text held no character there: it
// becomes a byte that is no character, which the canvas draws as the
// missing-character glyph as it drew the text the file was written from. A
// character without a Shift-JIS code becomes "?".
std::string Utf16ToSjis(std::span<const std::uint16_t> units)
{
    // The output is built in runs. UTF-8 collects until a no-character mark, then that run is
    // converted and the mark byte follows it, so the marks keep their places among the characters.
    std::string sjis;
    std::string utf8;
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t code = units[i];
        const bool high = code >= 0xD800 && code <= 0xDBFF;
        // A high surrogate joins the following low surrogate into one code point. D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the low unit is consumed.
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        if (code == 0xFFFD) {
            sjis += Utf8ToSjis(utf8);
            sjis += NoCharacterByte;
            utf8.clear();
        } else {
            AppendUtf8(utf8, code);
        }
    }
    // Converts whatever remains after the last mark.
    return sjis + Utf8ToSjis(utf8);
}

// Reads little-endian 16-bit units. An odd trailing byte is dropped because the count is
// bytes.size() / 2.
std::vector<std::uint16_t> Utf16Units(std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint16_t> units(bytes.size() / 2);
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return units;
}

// Turns an EMF font record into the player's logical font. Height and width stay in logical units;
// the player scales them when it draws.
TGraphicObject FontOf(const EmfCreateFontParams& params)
{
    TLogicalFont font;
    font.height = params.height;
    font.width = params.width;
    font.escapement = params.escapement;
    // A weight of zero, a negative weight or one above 1000 plays as 400.
    font.weight = params.weight <= 0 || params.weight > 1000 ? 400 : params.weight;
    font.italic = params.italic != 0;
    font.underline = params.underline != 0;
    font.strike_out = params.strike_out != 0;
    // The face name ends at the first zero unit, or at the array's end when it has none.
    const auto end = std::find(params.face.begin(), params.face.end(), 0);
    font.face = Utf16ToSjis(std::span(params.face.begin(), end));
    return font;
}

// A pen whose brush style is BrushNull draws nothing, whatever its line style. A pen without the
// geometric bit is cosmetic, so its width is not scaled. Only the low 24 bits of the colour are
// kept.
TLogicalPen PenOf(const EmfExtCreatePenParams& params)
{
    TLogicalPen pen;
    pen.style = params.brush_style == BrushNull ? TPenStyle::Clear : PenStyleOf(params.style);
    pen.width = params.width;
    pen.cosmetic = (params.style & PenGeometric) == 0;
    pen.color = static_cast<TColor>(params.color & 0xFFFFFF);
    return pen;
}

// Points of a record: `count` points of PointL (8 bytes) or PointS (4
// bytes) at `offset`; empty when they do not all fit.
template<typename Point>
std::vector<TPointI> ReadPoints(std::span<const std::uint8_t> record, std::size_t offset, std::uint64_t count)
{
    std::vector<TPointI> points;
    // The division bounds the count without multiplying it, so a huge count cannot overflow. A
    // 100-byte record with points at offset 28 holds at most 72 / 4 = 18 PointS.
    if (offset > record.size() || count > (record.size() - offset) / SizeOf<Point>())
        return points;
    points.reserve(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        Point point;
        (void)ReadLayout(record, offset + i * SizeOf<Point>(), point);
        points.push_back({ point.x, point.y });
    }
    return points;
}

// Gives either all head.count points or none. A count of zero also gives none, so the callers draw
// nothing.
template<typename Point>
std::vector<TPointI> PolyPoints(const EmfPolyHead& head, TRecordBytes record)
{
    std::vector<TPointI> points = ReadPoints<Point>(record.bytes, record.rest_at, head.count);
    if (points.size() != head.count)
        points.clear();
    return points;
}

template<typename Point>
void PlayPolyline(const EmfPolyHead& head, TRecordBytes record, TMetafilePlayer& player)
{
    if (const std::vector<TPointI> points = PolyPoints<Point>(head, record); !points.empty())
        player.Polyline(points);
}

template<typename Point>
void PlayPolygon(const EmfPolyHead& head, TRecordBytes record, TMetafilePlayer& player)
{
    if (const std::vector<TPointI> points = PolyPoints<Point>(head, record); !points.empty())
        player.Polygon(points);
}

constexpr auto PlayPolyline32 = PlayPolyline<EmfPointL>;
constexpr auto PlayPolyline16 = PlayPolyline<EmfPointS>;
constexpr auto PlayPolygon32 = PlayPolygon<EmfPointL>;
constexpr auto PlayPolygon16 = PlayPolygon<EmfPointS>;

// A u32 point count per polygon, then all the points.
template<typename Point>
void PlayPolyPolygon(const EmfPolyPolyHead& head, TRecordBytes record, TMetafilePlayer& player)
{
    // The counts start right after the fixed part. min keeps the subtraction from going below zero
    // when that offset already lies past the record.
    const std::size_t counts_at = record.rest_at;
    // The polygon count is checked against the bytes left, at 4 bytes per count, before the counts
    // vector is allocated.
    if (head.polygons == 0 || head.polygons > (record.bytes.size() - std::min(counts_at, record.bytes.size())) / 4)
        return;
    std::vector<std::uint32_t> counts(head.polygons);
    // Summed in 64 bits, so many large u32 counts cannot overflow. The sum must match the header's
    // point total or the record is skipped.
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        EmfDword count;
        (void)ReadLayout(record.bytes, counts_at + 4 * i, count);
        counts[i] = count.value;
        total += count.value;
    }
    if (total != head.points)
        return;
    // The points follow the last count. Their offset is within the record, because the check above
    // proved all counts fit.
    const std::vector<TPointI> points = ReadPoints<Point>(record.bytes, counts_at + 4 * counts.size(), total);
    if (!points.empty() && points.size() == total)
        player.PolyPolygon(points, counts);
}

constexpr auto PlayPolyPolygon32 = PlayPolyPolygon<EmfPointL>;
constexpr auto PlayPolyPolygon16 = PlayPolyPolygon<EmfPointS>;

// The rectangle follows the fixed part unless the options say it is absent.
template<bool Wide>
void PlayExtTextOut(const EmfExtTextOutParams& params, TRecordBytes record, TMetafilePlayer& player)
{
    // A box is read only when the options ask for an opaque fill and do not mark the box absent. A
    // box that does not fit drops the whole record.
    std::optional<TRectI> opaque_box;
    if ((params.options & TextNoRect) == 0 && (params.options & TextOpaque) != 0) {
        EmfRectL box;
        if (!ReadLayout(record.bytes, record.rest_at, box))
            return;
        opaque_box = TRectI { box.left, box.top, box.right, box.bottom };
    }
    // Characters are 2 bytes for the wide variant and 1 byte otherwise. The product is taken in 64
    // bits, so a large char count is simply rejected by Part.
    const std::uint64_t unit = Wide ? 2 : 1;
    const auto text = Part(record.bytes, params.string_offset, unit * params.chars);
    if (!text)
        return;
    // Wide text is converted from UTF-16; narrow text is passed on byte for byte.
    const std::string sjis = Wide ? Utf16ToSjis(Utf16Units(*text))
                                  : std::string(reinterpret_cast<const char*>(text->data()), text->size());
    player.TextOut(params.reference.x, params.reference.y, sjis, opaque_box);
}

constexpr auto PlayExtTextOutA = PlayExtTextOut<false>;
constexpr auto PlayExtTextOutW = PlayExtTextOut<true>;

// Only plain copies are drawn: the mask operations need the destination's
// pixels, which a canvas of commands does not have.
void PlayStretchDiBits(const EmfStretchDiBitsParams& params, TRecordBytes record, TMetafilePlayer& player)
{
    if (params.raster_operation != SourceCopy)
        return;
    // Both offsets count from the record's start. An empty bitmap info is refused, but the bits
    // may be empty, in which case ReadDib decides.
    const auto info = Part(record.bytes, params.bitmap_info_offset, params.bitmap_info_size);
    const auto bits = Part(record.bytes, params.bits_offset, params.bits_size);
    if (!info || !bits || info->empty())
        return;
    const std::optional<TBitmap> bitmap = ReadDib(*info, *bits);
    if (!bitmap)
        return;
    // Only the source rectangle the record names is stretched onto the destination rectangle.
    const std::optional<TBitmap> part
        = SourcePart(*bitmap, params.source_x, params.source_y, params.source_width, params.source_height);
    if (part)
        player.StretchBitmap(params.dest_x, params.dest_y, params.dest_width, params.dest_height, *part);
}

// Only the brush fill without a source (PatBlt) is drawn.
void PlayBitBlt(const EmfBitBltParams& params, TRecordBytes, TMetafilePlayer& player)
{
    // The fill uses the currently selected brush.
    if (params.raster_operation == PatternCopy && params.bitmap_info_size == 0)
        player.FillRect(params.dest_x, params.dest_y, params.dest_width, params.dest_height);
}

// Slot 0 stands for the metafile itself and never holds an object.
void CreateAt(std::uint32_t index, TGraphicObject object, TMetafilePlayer& player)
{
    // Object indexes at or above the header's handle count are refused in the player.
    if (index != 0)
        player.CreateAt(index, std::move(object));
}

void PlayCreatePen(const EmfCreatePenParams& pen, TRecordBytes, TMetafilePlayer& player)
{
    // Only the x of the width is used. The pen is not cosmetic, so a nonzero width is scaled with
    // the picture.
    CreateAt(pen.index,
        TLogicalPen { PenStyleOf(pen.style), static_cast<double>(pen.width.x), false, static_cast<TColor>(pen.color & 0xFFFFFF) },
        player);
}

void PlayExtCreatePen(const EmfExtCreatePenParams& pen, TRecordBytes, TMetafilePlayer& player)
{
    CreateAt(pen.index, PenOf(pen), player);
}

void PlayCreateBrush(const EmfCreateBrushParams& brush, TRecordBytes, TMetafilePlayer& player)
{
    CreateAt(brush.index, BrushOf(brush.style, brush.color), player);
}

void PlayCreateFont(const EmfCreateFontParams& font, TRecordBytes, TMetafilePlayer& player)
{
    CreateAt(font.index, FontOf(font), player);
}

void PlaySelectObject(const EmfDword& index, TRecordBytes, TMetafilePlayer& player)
{
    // The stock bit marks a built-in object; it is stripped to get the stock number.
    if ((index.value & EmfStockObjectBit) != 0)
        player.SelectStock(index.value & ~EmfStockObjectBit);
    else
        player.Select(index.value);
}

void PlayDeleteObject(const EmfDword& index, TRecordBytes, TMetafilePlayer& player) { player.Delete(index.value); }
void PlaySetMapMode(const EmfDword& mode, TRecordBytes, TMetafilePlayer& player) { player.SetMapMode(mode.value); }
void PlaySetRop2(const EmfDword& mode, TRecordBytes, TMetafilePlayer& player) { player.SetDrawMode(mode.value); }
void PlaySetTextColor(const EmfDword& color, TRecordBytes, TMetafilePlayer& player) { player.SetTextColor(color.value); }
void PlaySetBkColor(const EmfDword& color, TRecordBytes, TMetafilePlayer& player) { player.SetBkColor(color.value); }
void PlaySetWindowExt(const EmfSizeL& extent, TRecordBytes, TMetafilePlayer& player) { player.SetWindowExt(extent.cx, extent.cy); }
void PlaySetWindowOrg(const EmfPointL& at, TRecordBytes, TMetafilePlayer& player) { player.SetWindowOrg(at.x, at.y); }
void PlaySetViewportExt(const EmfSizeL& extent, TRecordBytes, TMetafilePlayer& player) { player.SetViewportExt(extent.cx, extent.cy); }
void PlaySetViewportOrg(const EmfPointL& at, TRecordBytes, TMetafilePlayer& player) { player.SetViewportOrg(at.x, at.y); }
void PlaySave(const NoFields&, TRecordBytes, TMetafilePlayer& player) { player.Save(); }
// The cast keeps a relative level, stored as a large u32, as the negative number the player's
// Restore expects.
void PlayRestore(const EmfDword& level, TRecordBytes, TMetafilePlayer& player) { player.Restore(static_cast<std::int32_t>(level.value)); }
void PlayMoveTo(const EmfPointL& at, TRecordBytes, TMetafilePlayer& player) { player.MoveTo(at.x, at.y); }
void PlayLineTo(const EmfPointL& at, TRecordBytes, TMetafilePlayer& player) { player.LineTo(at.x, at.y); }
void PlayRectangle(const EmfRectL& box, TRecordBytes, TMetafilePlayer& player) { player.Rectangle(box.left, box.top, box.right, box.bottom); }
void PlayEllipse(const EmfRectL& box, TRecordBytes, TMetafilePlayer& player) { player.Ellipse(box.left, box.top, box.right, box.bottom); }
void PlaySetPixel(const EmfSetPixelParams& pixel, TRecordBytes, TMetafilePlayer& player) { player.SetPixel(pixel.at.x, pixel.at.y, pixel.color); }

// The table of EMF record types and their handlers comes from the shared record list. Any type not
// in it is skipped.
constexpr TRecordDispatch<TMetafilePlayer> EmfDispatch = ZUVIEW_RECORD_DISPATCH(ZUVIEW_EMF_RECORDS, TMetafilePlayer);

void PlayRecord(std::uint32_t type, std::span<const std::uint8_t> record, TMetafilePlayer& player)
{
    // Each handler reads its fixed parameters after the 8-byte type and size head.
    if (const TRecordPlay<TMetafilePlayer> play = EmfDispatch.Find(type))
        play(record, EmfRecordHeadSize, player);
}

// The reference device's pixels per millimetre; a screen's 96 dpi when the
// header gives no sound device.
double PixelsPerMm(std::int32_t pixels, std::int32_t millimeters)
{
    // A reference device 1920 pixels wide on 508 mm gives about 3.78 pixels per mm; the fallback
    // 96 / 25.4 is about 3.78 as well.
    return pixels > 0 && millimeters > 0 ? static_cast<double>(pixels) / millimeters : 96 / 25.4;
}

void SetFrame(const EmfHeader& header, TParsedPicture& parsed)
{
    TPictureSetup& setup = parsed.setup;
    const EmfRectL& frame = header.frame;
    const EmfRectL& bounds = header.bounds;
    // The frame is in 0.01 mm. At 3.78 units per mm, a frame 21000 wide becomes 21000 × 3.78 / 100
    // = 793.8 page units. Differences are taken in double so right − left cannot overflow int.
    if (frame.right > frame.left && frame.bottom > frame.top) {
        setup.frame = { frame.left * setup.page_units_per_mm_x / 100, frame.top * setup.page_units_per_mm_y / 100,
            (static_cast<double>(frame.right) - frame.left) * setup.page_units_per_mm_x / 100,
            (static_cast<double>(frame.bottom) - frame.top) * setup.page_units_per_mm_y / 100 };
        parsed.frame_mm100 = { frame.left, frame.top, frame.right, frame.bottom };
    } else if (bounds.right >= bounds.left && bounds.bottom >= bounds.top) {
        // Bounds hold both corners; a frame needs the pixel past the last.
        setup.frame = { static_cast<double>(bounds.left), static_cast<double>(bounds.top),
            static_cast<double>(bounds.right) - bounds.left + 1, static_cast<double>(bounds.bottom) - bounds.top + 1 };
        // Converts back to 0.01 mm, clamped so the result fits in int.
        const auto mm100 = [](double pixels, double per_mm) {
            return static_cast<int>(std::clamp(std::round(pixels * 100 / per_mm), -2e9, 2e9));
        };
        parsed.frame_mm100 = { mm100(setup.frame.x, setup.page_units_per_mm_x),
            mm100(setup.frame.y, setup.page_units_per_mm_y),
            mm100(setup.frame.x + setup.frame.width, setup.page_units_per_mm_x),
            mm100(setup.frame.y + setup.frame.height, setup.page_units_per_mm_y) };
    }
}

} // namespace

bool IsEmf(std::span<const std::uint8_t> bytes)
{
    EmfRecordHead head;
    // The first record must be the header record.
    if (!ReadLayout(bytes, 0, head) || head.type != EmfHeaderRecord)
        return false;
    EmfHeader header;
    // A cut header still counts as one, so the load can tell it ran short.
    return !ReadLayout(bytes, EmfRecordHeadSize, header) || header.signature == EmfSignature;
}

TParsedPicture ParseEmf(std::span<const std::uint8_t> bytes)
{
    TParsedPicture parsed;
    EmfRecordHead head;
    EmfHeader header;
    // Too few bytes for the head and the fixed header means the file was cut short.
    if (!ReadLayout(bytes, 0, head) || !ReadLayout(bytes, EmfRecordHeadSize, header)) {
        parsed.status = TLoadStatus::RanShort;
        return parsed;
    }
    // The header record must at least hold its own fixed fields. A smaller claimed size is not
    // treated as EMF at all.
    if (head.type != EmfHeaderRecord || header.signature != EmfSignature
        || head.size < EmfRecordHeadSize + SizeOf<EmfHeader>()) {
        parsed.status = TLoadStatus::WrongMagic;
        return parsed;
    }
    // A header record that claims more than the file holds means the file was cut short.
    if (head.size > bytes.size()) {
        parsed.status = TLoadStatus::RanShort;
        return parsed;
    }
    // Records start after the whole header record, including any data it carries beyond the fixed
    // fields.
    parsed.records_begin = head.size;
    // This walk only finds where the records end. Without an end-of-file record the walk stops at
    // the cut and the status is RanShort, but the records before it are still kept.
    const auto [end, found_eof] = WalkRecords<EmfRecordHead>(bytes, parsed.records_begin, [](auto, auto) {});
    parsed.records_end = end;
    parsed.status = found_eof ? TLoadStatus::Loaded : TLoadStatus::RanShort;

    TPictureSetup& setup = parsed.setup;
    // The header's handle count bounds the object table.
    setup.object_slots = header.handles;
    setup.page_units_per_mm_x = PixelsPerMm(header.device.cx, header.millimeters.cx);
    setup.page_units_per_mm_y = PixelsPerMm(header.device.cy, header.millimeters.cy);
    // EMF playback starts in MapText, so page units are the reference device's pixels.
    setup.map_mode = MapText;
    SetFrame(header, parsed);
    return parsed;
}

void PlayEmf(std::span<const std::uint8_t> records, TMetafilePlayer& player)
{
    // The span already begins at the first record after the header, so the walk starts at 0.
    WalkRecords<EmfRecordHead>(records, 0, [&player](std::uint32_t type, std::span<const std::uint8_t> record) {
        PlayRecord(type, record, player);
    });
}

} // namespace metafile
