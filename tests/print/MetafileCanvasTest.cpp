// The metafile canvas against the raster canvas: a frame drawn into an EMF
// or WMF, read back by our own player and played onto an image of the same
// size, equals the frame drawn on that image directly, pixel for pixel
// (text included: both ends draw the same glyphs). Pillow stands in as a
// reader that is not ours for the headers.

#include "platform/FontEngine.h"
#include "platform/ImageCanvas.h"
#include "platform/Metafile.h"
#include "platform/MetafileRecords.h"
#include "platform/RecordingCanvas.h"
#include "platform/ShiftJis.h"
#include "print/MetafileCanvas.h"
#include "print/MetafileObjects.h"
#include "print/MetafileSink.h"
#include "tests/platform/CanvasPictures.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace cc = canvas_command;

namespace {

constexpr int width = 96;
constexpr int height = 64;
constexpr TColor key = green;

using Frame = std::function<void(TCanvas&)>;

TPen PenOf(TColor color, int pen_width = 1, TPenStyle style = TPenStyle::Solid, TPenMode mode = TPenMode::Copy)
{
    return { color, pen_width, style, mode };
}

// 3 x 2: red, key, blue / blue, red, key.
TBitmap Sprite()
{
    TBitmap bitmap(3, 2, TPixelFormat::Rgb24);
    const TColor colors[] = { red, key, blue, blue, red, key };
    for (int i = 0; i < 6; ++i)
        bitmap.SetPixel(i % 3, i / 3, colors[i]);
    return bitmap;
}

TFont BlueGothic(int font_height, int escapement = 0)
{
    TFont font = FontOf(u8"ＭＳ ゴシック", font_height, 0, escapement);
    font.color = blue;
    return font;
}

// Lines of several pens, a solid, hatches, an ellipse, text, pixels and
// images, with more distinct pens than the object shelf holds.
void DrawMixedFrame(TCanvas& canvas)
{
    canvas.SetBrush({ white, TBrushStyle::Solid });
    canvas.FillRect({ -10, -10, width + 10, height + 10 });
    const TPenStyle styles[] = { TPenStyle::Solid, TPenStyle::Dot };
    for (int i = 0; i < 24; ++i) {
        canvas.SetPen(PenOf(PackColor(10 * i, 255 - 10 * i, 7 * i), 1 + i % 3, styles[i % 2]));
        canvas.MoveTo(2 + 3 * i, 2);
        canvas.LineTo(20 + 3 * i, 30);
        canvas.LineTo(40 + 3 * i, 4);
    }
    canvas.SetPen(PenOf(red));
    canvas.MoveTo(10, 60);
    canvas.LineTo(5000, -3000); // far off the picture
    canvas.SetPen(PenOf(blue, 2));
    const TPointI wedge[] = { { 60, 30 }, { 90, 34 }, { 70, 60 } };
    canvas.SetBrush({ red, TBrushStyle::Solid });
    canvas.Polygon(wedge);
    canvas.SetBrush({ blue, TBrushStyle::DiagCross });
    canvas.FillRect({ 4, 40, 30, 62 });
    canvas.SetPen(PenOf(red, 1, TPenStyle::Solid, TPenMode::NotXor));
    canvas.SetBrush({ white, TBrushStyle::Clear });
    canvas.Ellipse(30, 20, 75, 55);
    const TPointI path[] = { { 0, 63 }, { 40, 45 }, { 95, 63 } };
    canvas.SetPen(PenOf(PackColor(0, 128, 0), 1, TPenStyle::Dot));
    canvas.Polyline(path);
    canvas.SetPixel(1, 1, red);
    canvas.SetPixel(-1, 5, red);
    canvas.SetFont(BlueGothic(14));
    canvas.TextOut(34, 8, sj(u8"図面A"));
    canvas.SetFont(BlueGothic(12, 900));
    canvas.TextOut(84, 50, "Zu");
    canvas.StretchDraw({ 70, 2, 94, 10 }, Sprite());
    canvas.StretchDraw({ 30, 60, 24, 48 }, Sprite()); // mirrored both ways
    canvas.StretchDrawTransparent({ 40, 36, 58, 52 }, Sprite(), key);
    canvas.StretchDrawTransparent({ 86, 56, 110, 80 }, Sprite(), key); // partly off the picture
}

std::vector<std::uint8_t> Written(TMetafileKind kind, const Frame& frame, int picture_width = width, int picture_height = height)
{
    TMetafileBytes file;
    TMetafileCanvas canvas(kind, picture_width, picture_height, file);
    frame(canvas);
    EXPECT_TRUE(canvas.Finish());
    return file.Bytes();
}

TBitmap Replayed(const std::vector<std::uint8_t>& file, int picture_width = width, int picture_height = height)
{
    TMetafile metafile;
    EXPECT_EQ(metafile.LoadFromBytes(file).status, TLoadStatus::Loaded);
    TImageCanvas image(picture_width, picture_height, PackColor(1, 2, 3));
    metafile.Play(image, { 0, 0, picture_width, picture_height });
    return image.Bitmap();
}

TBitmap DrawnDirectly(const Frame& frame, int picture_width = width, int picture_height = height)
{
    TImageCanvas image(picture_width, picture_height, PackColor(1, 2, 3));
    frame(image);
    return image.Bitmap();
}

int DifferentPixels(const TBitmap& a, const TBitmap& b)
{
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            count += a.GetPixel(x, y) != b.GetPixel(x, y) ? 1 : 0;
    return count;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct KindCase {
    const char* name;
    TMetafileKind kind;
    const char* extension;
    // The codes of the object records.
    std::uint32_t create_pen;
    std::uint32_t delete_object;
    std::uint32_t select_object;
    std::uint32_t text_out;
    // The largest font height and width the format holds.
    int largest_font;
};

const KindCase kinds[] = {
    { "Emf", TMetafileKind::Emf, "emf", metafile::EmfCreatePen, metafile::EmfDeleteObject, metafile::EmfSelectObject,
        metafile::EmfExtTextOutW, std::numeric_limits<int>::max() },
    { "Wmf", TMetafileKind::Wmf, "wmf", metafile::WmfCreatePenIndirect, metafile::WmfDeleteObject, metafile::WmfSelectObject,
        metafile::WmfTextOut, std::numeric_limits<std::int16_t>::max() },
};

class MetafileCanvasKinds : public testing::TestWithParam<KindCase> {};

} // namespace

TEST_P(MetafileCanvasKinds, ReplayEqualsTheFrameDrawnDirectly)
{
    const std::vector<std::uint8_t> file = Written(GetParam().kind, DrawMixedFrame);
    WriteFile(TestArtefactPath(std::string("metafile_canvas.") + GetParam().extension), file);
    const TBitmap direct = DrawnDirectly(DrawMixedFrame);
    const TBitmap replayed = Replayed(file);
    ASSERT_FALSE(direct.IsEmpty());
    EXPECT_EQ(DifferentPixels(direct, replayed), 0);
    // The picture's size comes back at 96 dpi.
    TMetafile metafile;
    ASSERT_EQ(metafile.LoadFromBytes(file).status, TLoadStatus::Loaded);
    EXPECT_NEAR(metafile.Frame().right, width * 2540 / 96, 1);
    EXPECT_NEAR(metafile.Frame().bottom, height * 2540 / 96, 1);
}

namespace {

// How many records of each code a file holds: EMF records after the header
// record, WMF records after the placeable and the standard header.
std::map<std::uint32_t, int> RecordCounts(const std::vector<std::uint8_t>& file, TMetafileKind kind)
{
    const auto u32 = [&file](std::size_t at) { return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | std::uint32_t { file[at + 3] } << 24; };
    std::map<std::uint32_t, int> counts;
    const bool emf = kind == TMetafileKind::Emf;
    for (std::size_t at = emf ? u32(4) : 40; at + 6 <= file.size();) {
        const std::uint32_t code = emf ? u32(at) : (file[at + 4] | file[at + 5] << 8);
        const std::uint32_t size = emf ? u32(at + 4) : u32(at) * 2;
        if (size == 0)
            break;
        ++counts[code];
        at += size;
    }
    return counts;
}

} // namespace

// Each distinct pen is created once and then selected again; past the
// shelf the pen used longest ago is deleted and its slot taken again, so
// the table stays bounded whatever the drawing.
TEST_P(MetafileCanvasKinds, ObjectsAreCreatedOncePerDistinctPenInABoundedTable)
{
    const auto frame = [](TCanvas& canvas) {
        const auto line = [&canvas](TColor color, int x) {
            canvas.SetPen(PenOf(color));
            canvas.MoveTo(x, 0);
            canvas.LineTo(x, 20);
        };
        for (int round = 0; round < 5; ++round)
            for (int i = 0; i < 10; ++i)
                line(PackColor(i + 1, 0, 0), i + round);
        for (int i = 0; i < 40; ++i)
            line(PackColor(0, i + 1, 0), i + 20);
    };
    const std::vector<std::uint8_t> file = Written(GetParam().kind, frame);
    EXPECT_EQ(DifferentPixels(DrawnDirectly(frame), Replayed(file)), 0);

    const bool emf = GetParam().kind == TMetafileKind::Emf;
    std::map<std::uint32_t, int> counts = RecordCounts(file, GetParam().kind);
    const int shelf = static_cast<int>(TMetafileObjects::PenShelf);
    EXPECT_EQ(counts[GetParam().create_pen], 10 + 40);
    EXPECT_EQ(counts[GetParam().delete_object], 10 + 40 - shelf);
    EXPECT_EQ(counts[GetParam().select_object], 5 * 10 + 40);
    // The table size: WMF header word 5 after the placeable header; EMF
    // header offset 48 after the record head (index 0 is the file's own).
    const std::size_t table = emf ? metafile::EmfRecordHeadSize + 48 : metafile::SizeOf<metafile::WmfPlaceableHeader>() + 10;
    EXPECT_EQ(file[table] | (file[table + 1] << 8), shelf + (emf ? 1 : 0));
}

// The canvas draws fonts up to 100 000 pixels high and wide; a WMF keeps a
// font's height and width in 16 bits. Text in a font the format holds is a
// text record and plays back pixel for pixel; in a larger one it is the
// fill of its characters' outlines and shows their ink where the raster
// does, an edge at most a pixel apart. Each text lies with the inner
// corner of its "L" on the picture, the same part of the glyph at every
// size.
TEST_P(MetafileCanvasKinds, TextInEveryFontTheCanvasDrawsShowsTheSameInk)
{
    const struct {
        const char* name;
        int font_height;
        int font_width;
        int escapement = 0;
    } cases[] = {
        { "ordinary", 40, 0 },
        { "the highest 16 bits hold", 32767, 0 },
        { "a pixel higher", 32768, 0 },
        { "33 000 pixels high", 33000, 0 },
        { "the highest the canvas draws", 100000, 0 },
        { "wider than 16 bits hold", 3000, 40000 },
        { "turned", 33000, 0, 900 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Frame frame = [&c](TCanvas& canvas) {
            canvas.SetBrush({ white, TBrushStyle::Solid });
            canvas.FillRect({ 0, 0, width, height });
            TFont font = FontOf(u8"ＭＳ ゴシック", c.font_height, c.font_width, c.escapement);
            font.color = blue;
            canvas.SetFont(font);
            // The face's "L" has its inner corner 315 of its 2048 units per
            // em along the base line (a half-width cell is 1024) and 268
            // above it, which lies 0.88 of the height below the cell's top.
            const double along = (c.font_width == 0 ? c.font_height / 2.0 : c.font_width) * 315 / 1024;
            const double down = c.font_height * (0.88 - 268.0 / 2048);
            const double turn = c.escapement * std::numbers::pi / 1800;
            canvas.TextOut(static_cast<int>(width / 2 - along * std::cos(turn) - down * std::sin(turn)),
                static_cast<int>(height / 2 + along * std::sin(turn) - down * std::cos(turn)), "L");
        };
        const TBitmap direct = DrawnDirectly(frame);
        const std::vector<std::uint8_t> file = Written(GetParam().kind, frame);
        const TBitmap replayed = Replayed(file);
        int ink = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ink += direct.GetPixel(x, y) == blue ? 1 : 0;
        ASSERT_GE(ink, 100) << "the picture shows the glyph";
        ASSERT_GE(width * height - ink, 100) << "and what lies beside it";
        const bool fits = c.font_height <= GetParam().largest_font && c.font_width <= GetParam().largest_font;
        EXPECT_EQ(RecordCounts(file, GetParam().kind)[GetParam().text_out], fits ? 1 : 0);
        if (fits)
            EXPECT_EQ(DifferentPixels(direct, replayed), 0);
        else
            EXPECT_EQ(PixelsUnlikeAwayFromEdges(direct, replayed), 0);
    }
}

// A text's glyphs and bands are filled together, overlapping where they
// cross; a metafile's polygon fills by the alternate rule, which would leave
// where two cross as a hole. The picture's middle lies where the stroke of a
// struck-out "L" (315 of 2048 units per em wide) leaves the bottom of the
// band: to its upper left both, each alone beside, nothing at the lower
// right.
TEST(MetafileCanvas, WmfTextTooHighKeepsItsInkWhereGlyphAndBandCross)
{
    TFont font = FontOf(u8"ＭＳ ゴシック", 33000);
    font.color = blue;
    font.strike_out = true;
    const std::shared_ptr<const font_engine::TScaledFont> scaled = font_engine::ScaledFont(font);
    ASSERT_TRUE(scaled);
    const double band_bottom = scaled->StrikeOutShape(0, 1).points[3].y;
    const Frame frame = [&](TCanvas& canvas) {
        canvas.SetBrush({ white, TBrushStyle::Solid });
        canvas.FillRect({ 0, 0, width, height });
        canvas.SetFont(font);
        canvas.TextOut(static_cast<int>(width / 2 - 33000 * 315.0 / 2048),
            static_cast<int>(height / 2 - (scaled->Ascent() - band_bottom)), "L");
    };
    const TBitmap direct = DrawnDirectly(frame);
    const TPointI quarters[] = { { width / 4, height / 4 }, { width * 3 / 4, height / 4 }, { width / 4, height * 3 / 4 },
        { width * 3 / 4, height * 3 / 4 } };
    const TColor expected[] = { blue, blue, blue, white };
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(direct.GetPixel(quarters[i].x, quarters[i].y), expected[i]) << "quarter " << i;
    EXPECT_EQ(PixelsUnlikeAwayFromEdges(direct, Replayed(Written(TMetafileKind::Wmf, frame))), 0);
}

namespace {

// A glyph 40 000 pixels high that a WMF holds only as outlines, and the
// text that draws it.
struct HugeGlyphCase {
    const char* name;
    const char8_t* face;
    const char8_t* text;
};

// Whether the glyph's outline (its control polygons, near enough) lies
// above, below, left and right of the point in the cell.
template<typename InCell>
bool Enclosed(const font_engine::TGlyphShape& shape, const InCell& in_cell, TPointD at)
{
    bool left = false, right = false, above = false, below = false;
    int first = 0;
    for (const int last : shape.contour_ends) {
        for (int i = first; i <= last; ++i) {
            const TPointD a = in_cell(shape.points[static_cast<std::size_t>(i)]);
            const TPointD b = in_cell(shape.points[static_cast<std::size_t>(i == last ? first : i + 1)]);
            if ((a.y <= at.y) != (b.y <= at.y)) {
                const double x = a.x + (at.y - a.y) * (b.x - a.x) / (b.y - a.y);
                (x < at.x ? left : right) = true;
            }
            if ((a.x <= at.x) != (b.x <= at.x)) {
                const double y = a.y + (at.x - a.x) * (b.y - a.y) / (b.x - a.x);
                (y < at.y ? above : below) = true;
            }
        }
        first = last + 1;
    }
    return left && right && above && below;
}

} // namespace

// A picture framed anywhere against a glyph 40 000 pixels high shows in its
// WMF what the bitmap shows, an edge at most a pixel apart: inside a
// letter's hole, across its edges, wholly inside its ink, and beside it.
// The placements are generated: half of them anywhere over the glyph's box,
// half around a point on its outline; the pictures from 8 to 64 pixels a
// side. Each kind of placement is met often enough in each face.
TEST(MetafileCanvas, WmfOfAHugeGlyphShowsWhatTheBitmapShowsWhereverThePictureLies)
{
    const HugeGlyphCase cases[] = {
        { "a Gothic O", u8"ＭＳ ゴシック", u8"O" },
        { "a Mincho O", u8"ＭＳ 明朝", u8"O" },
        { "a missing character's box", u8"DejaVu Sans", u8"図" },
        { "a Mincho kanji of many strokes", u8"ＭＳ 明朝", u8"鬱" },
    };
    constexpr int glyph_height = 40000;
    constexpr int placements = 300;
    for (const HugeGlyphCase& c : cases) {
        SCOPED_TRACE(c.name);
        TFont font = FontOf(c.face, glyph_height);
        font.color = blue;
        const std::string text = sj(c.text);
        const std::shared_ptr<const font_engine::TScaledFont> scaled = font_engine::ScaledFont(font);
        ASSERT_TRUE(scaled);
        unsigned int code = 0;
        ForEachCharacterCode(text, [&code](unsigned int each) { code = each; });
        const font_engine::TGlyphShape shape = scaled->Shape(code);
        ASSERT_FALSE(shape.points.empty());
        // The glyph's box and outline in the cell of a text drawn at (0, 0).
        const TRectI box = font_engine::ShapeBounds(shape);
        const auto in_cell = [&](const TPointD& point) {
            return TPointD { point.x, scaled->Ascent() - point.y };
        };
        std::mt19937 random(glyph_height + static_cast<unsigned int>(code));
        std::uniform_int_distribution<int> side(8, 64);
        std::uniform_real_distribution<double> unit(0, 1);
        std::vector<TPointD> on_outline;
        for (std::size_t i = 0; i < shape.points.size(); ++i) {
            if (shape.on_curve[i] != 0)
                on_outline.push_back(shape.points[i]);
        }
        ASSERT_FALSE(on_outline.empty());
        std::uniform_int_distribution<std::size_t> outline_point(0, on_outline.size() - 1);
        int empty = 0;
        int holes = 0;
        int full = 0;
        int mixed = 0;
        int failed = 0;
        for (int i = 0; i < placements; ++i) {
            const int picture_width = side(random);
            const int picture_height = side(random);
            // The picture's middle in the cell.
            TPointD middle;
            if (i % 2 == 0) {
                middle = { box.left + unit(random) * (box.right - box.left),
                    scaled->Ascent() + box.top + unit(random) * (box.bottom - box.top) };
            } else {
                const TPointD on = in_cell(on_outline[outline_point(random)]);
                middle = { on.x + (unit(random) - 0.5) * picture_width, on.y + (unit(random) - 0.5) * picture_height };
            }
            const TPointI text_at { static_cast<int>(std::lround(picture_width / 2.0 - middle.x)),
                static_cast<int>(std::lround(picture_height / 2.0 - middle.y)) };
            // The bitmap shows a pixel more on every side, where an edge
            // just off the picture lies.
            const auto frame_moved = [&](int by) {
                return [&, by](TCanvas& canvas) {
                    canvas.SetBrush({ white, TBrushStyle::Solid });
                    canvas.FillRect({ 0, 0, picture_width + 2 * by, picture_height + 2 * by });
                    canvas.SetFont(font);
                    canvas.TextOut(text_at.x + by, text_at.y + by, text);
                };
            };
            const TBitmap direct = DrawnDirectly(frame_moved(1), picture_width + 2, picture_height + 2);
            const TBitmap replayed = Replayed(
                Written(TMetafileKind::Wmf, frame_moved(0), picture_width, picture_height), picture_width, picture_height);
            int ink = 0;
            for (int y = 1; y <= picture_height; ++y)
                for (int x = 1; x <= picture_width; ++x)
                    ink += direct.GetPixel(x, y) == blue ? 1 : 0;
            (ink == 0 ? empty : ink == picture_width * picture_height ? full : mixed) += 1;
            holes += ink == 0 && Enclosed(shape, in_cell, middle) ? 1 : 0;
            const int unlike = PixelsUnlikeAwayFromEdges(direct, replayed, 1);
            if (unlike != 0 && ++failed <= 3) {
                ADD_FAILURE() << unlike << " pixels unlike on a picture of " << picture_width << " x " << picture_height
                              << " with the text at " << text_at.x << ", " << text_at.y << " (" << ink << " of ink)";
            }
        }
        EXPECT_EQ(failed, 0);
        EXPECT_GE(empty, 20) << "beside the glyph or inside its hole";
        EXPECT_GE(holes, 10) << "inside its hole";
        EXPECT_GE(full, 20) << "inside its ink";
        EXPECT_GE(mixed, 40) << "across its edges";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MetafileCanvasKinds, testing::ValuesIn(kinds),
    [](const testing::TestParamInfo<KindCase>& test) { return std::string(test.param.name); });

// A transparent bitmap over a wide picture is resampled in bands of rows;
// its pixels come back whole across the bands' edges.
TEST_P(MetafileCanvasKinds, TransparentBitmapAcrossBandsComesBackWhole)
{
    constexpr int wide = 4096;
    constexpr int tall = 1100; // a band of 1024 rows and one of the rest
    const auto frame = [](TCanvas& canvas) { canvas.StretchDrawTransparent({ -7, 3, wide + 9, tall - 2 }, Sprite(), key); };
    TMetafileBytes file;
    TMetafileCanvas metafile_canvas(GetParam().kind, wide, tall, file);
    frame(metafile_canvas);
    ASSERT_TRUE(metafile_canvas.Finish());
    TMetafile metafile;
    ASSERT_EQ(metafile.LoadFromBytes(file.Bytes()).status, TLoadStatus::Loaded);
    TImageCanvas replayed(wide, tall);
    metafile.Play(replayed, { 0, 0, wide, tall });
    TImageCanvas direct(wide, tall);
    frame(direct);
    EXPECT_TRUE(replayed.Bitmap() == direct.Bitmap());
}

// WMF keeps 16-bit coordinates: lines, polylines and polygons reaching
// beyond them are clipped there, so that what shows keeps its slope (a
// clamped end would tilt the line; 70 000 wrapped would come back as 4 464).
TEST(MetafileCanvas, WmfClipsFiguresReachingBeyondSixteenBits)
{
    const Frame frame = [](TCanvas& canvas) {
        canvas.SetPen(PenOf(PackColor(200, 0, 0)));
        canvas.MoveTo(-90000, 7);
        canvas.LineTo(90000, 60);
        canvas.LineTo(10, 70000);
        canvas.MoveTo(5, 5);
        canvas.LineTo(70000, -70000);
        canvas.MoveTo(10, 10);
        canvas.LineTo(100000, 50000);
        const TPointI far_polyline[] = { { 1, 2 }, { -40000, 30 }, { 40000, 50 }, { 20, 40 }, { 2, 90000 } };
        canvas.Polyline(far_polyline);
        canvas.SetBrush(TBrush { PackColor(0, 0, 200), TBrushStyle::Solid });
        const TPointI far_polygon[] = { { 0, 40 }, { 100000, 90000 }, { 100000, 110000 } };
        canvas.Polygon(far_polygon);
    };
    const std::vector<std::uint8_t> file = Written(TMetafileKind::Wmf, frame);
    EXPECT_EQ(DifferentPixels(DrawnDirectly(frame), Replayed(file)), 0);

    TMetafile metafile;
    ASSERT_EQ(metafile.LoadFromBytes(file).status, TLoadStatus::Loaded);
    TRecordingCanvas recording(width, height);
    metafile.Play(recording, { 0, 0, width, height });
    for (const TCanvasCommand& command : recording.Commands()) {
        if (const auto* line = std::get_if<cc::LineTo>(&command)) {
            EXPECT_LE(std::abs(line->point.x), 32768);
            EXPECT_LE(std::abs(line->point.y), 32768);
        }
    }
}

// An independent reader of the headers: Pillow identifies each file and
// reads its box. The EMF bounds hold both corners (Pillow's size is right
// minus left, one less than the pixels) and its frame gives 96 dpi; the WMF
// box is the pixels at 96 units per inch (Pillow scales it to 72 dpi).
TEST(MetafileCanvas, PillowReadsTheHeaders)
{
    if (std::system("/usr/bin/python3 -c 'import PIL.WmfImagePlugin' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3-pil is not installed";
    TempDir dir;
    const auto frame = [](TCanvas& canvas) {
        canvas.SetPen(PenOf(red));
        canvas.MoveTo(0, 0);
        canvas.LineTo(width, height);
    };
    WriteFile(dir.File("a.emf"), Written(TMetafileKind::Emf, frame));
    WriteFile(dir.File("a.wmf"), Written(TMetafileKind::Wmf, frame));
    const std::string script = "from PIL import Image\n"
                               "import sys\n"
                               "for name in sys.argv[1:]:\n"
                               "    im = Image.open(name)\n"
                               "    dpi = im.info['dpi']\n"
                               "    dpi = dpi if isinstance(dpi, tuple) else (dpi, dpi)\n"
                               "    print(im.format, im.size[0], im.size[1], *im.info['wmf_bbox'], *('%.3f' % d for d in dpi))\n";
    const std::filesystem::path script_path = dir.Write("read.py", script);
    const std::string command = "/usr/bin/python3 " + script_path.string() + " " + dir.File("a.emf").string() + " "
        + dir.File("a.wmf").string() + " > " + dir.File("out.txt").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::istringstream lines(ReadFileBytes(dir.File("out.txt")));
    std::string emf_line;
    std::string wmf_line;
    std::getline(lines, emf_line);
    std::getline(lines, wmf_line);
    // 96 x 64 pixels: a frame of 2540 x 1693 hundredths of a millimetre.
    const double emf_dpi_x = 2540.0 * (width - 1) / 2540;
    const double emf_dpi_y = 2540.0 * (height - 1) / 1693;
    char expected_emf[128];
    std::snprintf(expected_emf, sizeof expected_emf, "WMF %d %d 0 0 %d %d %.3f %.3f", width - 1, height - 1, width - 1,
        height - 1, emf_dpi_x, emf_dpi_y);
    EXPECT_EQ(emf_line, expected_emf);
    EXPECT_EQ(wmf_line, "WMF 72 48 0 0 96 64 72.000 72.000");
}
