// The image output job on a small frame (a line, a solid, a circle, a text
// and an image, 20 x 15 mm at 254 dpi: 200 x 150 pixels, ten a
// millimetre): each file type and depth read back by Qt's readers and by our
// own BMP loader, the same file whether drawn in bands or at once, JPEG at
// the chosen quality, the size checks, the log lines, and the failures:
// cancel, abort and a write that fails.

#include "tests/platform/CanvasPictures.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/FileKinds.h"
#include "tests/support/RefusalPrinting.h"
#include "tests/support/StandInElem.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unreadable.h"

#include "core/DebugLog.h"
#include "document/ZhdData.h"
#include "elements/KCircle.h"
#include "elements/KLine.h"
#include "elements/KMoji.h"
#include "elements/KSolid.h"
#include "platform/BmpFile.h"
#include "platform/FileSystem.h"
#include "platform/ImageCanvas.h"
#include "platform/ReplacingFile.h"
#include "platform/Metafile.h"
#include "platform/ShiftJis.h"
#include "print/ColourDepth.h"
#include "print/ImageOutput.h"
#include "print/JobView.h"
#include "print/MetafileCanvas.h"
#include "print/MetafileSink.h"
#include "print/BandCanvas.h"
#include "print/OutputImage.h"
#include "render/DrawPens.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <functional>
#include <optional>
#include <numbers>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int width = 200;
constexpr int height = 150;
// 254 dpi: ten pixels a millimetre, 10 000 pixels a metre.
constexpr int dpi = 254;
constexpr int pixels_per_metre = 10000;

// Points of the frame and the colour the drawing gives them.
struct KnownPoint {
    const char* what;
    int x;
    int y;
    TColor colour;
};
constexpr KnownPoint known_points[] = {
    { "line", 150, 25, red },
    { "solid", 150, 115, blue },
    { "image", 40, 130, red },
    { "background", 190, 5, white },
};

TColor ColourOf(QRgb pixel)
{
    return PackColor(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

// What a depth keeps of the drawing's colours: all of them from 4 bits on
// (the standard colours), black and white at 1 bit.
TColor AtDepth(TColor colour, int bits)
{
    return bits == 1 && colour != white ? black : colour;
}

TImageOutputSettings Settings(const std::string& extension, int bits, int quality = 50)
{
    TImageOutputSettings settings;
    settings.Extension = extension;
    settings.WidthMm = 20;
    settings.HeightMm = 15;
    settings.PixelWidth = width;
    settings.PixelHeight = height;
    settings.Dpi = dpi;
    settings.BitCount = bits;
    settings.JpegQuality = quality;
    return settings;
}

// An element that presses the abort button while it is drawn.
class AbortingElem final : public StandInElem {
public:
    AbortingElem() : StandInElem(TZhdElem::LineCode) {}
    void GetExtent(TBPoint& min, TBPoint& max, const TZhdData&, int) const override
    {
        min = TBPoint();
        max = TBPoint();
    }
    int Draw(TCanvas&, TZhdData& document) override
    {
        document.GetInfoRegPtr().AbortFlag = 1;
        return 1;
    }
};

// The job's counters as an element saw them when it was drawn.
struct SeenCounters {
    int drawn;
    int total;
    int pages_done;
    int pages;
    bool operator==(const SeenCounters&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SeenCounters& seen)
{
    return out << seen.drawn << " / " << seen.total << ", page " << seen.pages_done << " / " << seen.pages;
}

// An element from one drawing point to another that notes the job's
// counters each time it is drawn.
class CounterSpy final : public StandInElem {
public:
    CounterSpy(TBPoint from, TBPoint to, std::vector<SeenCounters>& seen)
        : StandInElem(TZhdElem::LineCode), from_(from), to_(to), seen_(seen)
    {
    }
    void GetExtent(TBPoint& min, TBPoint& max, const TZhdData&, int) const override
    {
        min = from_;
        max = to_;
    }
    int Draw(TCanvas&, TZhdData& document) override
    {
        const TInfoREG& info = document.GetInfoRegPtr();
        seen_.push_back({ info.ElementsDrawn, info.ElementTotal, info.PagesDone, info.PageTotal });
        return 1;
    }

private:
    TBPoint from_;
    TBPoint to_;
    std::vector<SeenCounters>& seen_;
};

class ImageOutput : public ::testing::Test {
protected:
    ImageOutput()
    {
        UseTestScreen();
        TBitmap photo(8, 4, TPixelFormat::Rgb24);
        photo.Fill(red);
        EXPECT_EQ(WriteBmpFile(temp.File("photo.bmp"), photo), TSaveStatus::Saved);
        document.GetHeadPtr().SetFileName(temp.File("plan.zhd").string());
        TZhdZoomF frame;
        frame.SetScale(1.0);
        document.GetHeadPtr().SetPrinterArea(frame);
        auto& pens = document.GetPrtPenMapPtr();
        pens["B"].SetColor(white);
        // Pen 2 one pixel wide; the others as wide as the print pens are.
        pens["2"].SetColor(red);
        pens["2"].SetWidth(1);
        pens["3"].SetColor(blue);
        pens["4"].SetColor(green);
        Info().ColorPrint = 1;
        Info().LineWidthDisplay = 0;

        // The frame's drawing point (x, y) is the pixel (100 + 10 x, 75 - 10 y).
        TZhdElemList& list = document.GetElemListPtr();
        auto line = boost::make_shared<TKLine>();
        line->SetLine(TBPoint(-10, 5), TBPoint(10, 5));
        line->SetPenColor(2);
        list.Append(line);
        auto solid = boost::make_shared<TKSolid>();
        solid->SetSolid(TBPoint(2, -6), TBPoint(8, -6), TBPoint(8, -2), TBPoint(2, -2), 0);
        solid->SetPenColor(3);
        list.Append(solid);
        auto circle = boost::make_shared<TKCircle>(TBPoint(5.0, 0.5), 2, TAngle(), TAngle(2 * std::numbers::pi),
                                                   TAngle(), 1.0, 1);
        circle->SetPenColor(4);
        list.Append(circle);
        auto text = boost::make_shared<TKMoji>(TBPoint(-9.0, 0.0), TBPoint(-3.0, 0.0), TZhdaMoji(3, 3, 0, 1), 4,
                                               TAngle(), "", "AB");
        text->SetPenColor(4);
        list.Append(text);
        list.Append(boost::make_shared<TKMoji>(TBPoint(-9.0, -7.0), TBPoint(-3.0, -7.0), TZhdaMoji(3, 3, 0, 1), 1,
                                               TAngle(), "", "^@BMphoto.bmp,6,3"));
        document.RefreshLayerStates();

        host.job = WindowlessJobHost();
        host.job.caption = [this] { return caption; };
        host.job.set_caption = [this](const std::string& shown) {
            caption = shown;
            captions.push_back(shown);
        };
        host.job.window_title = "Zuview";
        host.job.drawing_path = temp.File("plan.zhd").string();
        host.choose_file = [this](const std::string& extension) -> std::optional<std::filesystem::path> {
            ++asked;
            if (cancel)
                return std::nullopt;
            return target.empty() ? temp.File("out." + extension) : target;
        };
        host.show_file = [](const std::filesystem::path&) {};
        host.show_stage = [this](const TImageOutputStage& stage) { stages.push_back(stage); };
        host.physical_memory = PhysicalMemoryBytes();
    }

    TInfoREG& Info() { return document.GetInfoRegPtr(); }

    // The frame holding only a green text of characters `size` mm high and
    // wide, turned by the angle about its start.
    void OnlyText(const std::string& bytes, double degrees, double size = 3, TBPoint start = TBPoint(-3.0, -3.0))
    {
        const TAngle angle(degrees * std::numbers::pi / 180);
        auto text = boost::make_shared<TKMoji>(start, start, TZhdaMoji(size, size, 0, 1), 4, angle, "", bytes);
        TBPoint end;
        start.PolarOffset(text->GetTextWidth(), angle, end);
        text->SetEnd(end);
        text->SetPenColor(4);
        document.GetElemListPtr().Clear();
        document.GetElemListPtr().Append(text);
        document.RefreshLayerStates();
    }

    // The frame's metafile of the extension played back onto a white image of
    // the frame's size.
    TBitmap PlayedMetafile(const std::string& extension)
    {
        EXPECT_EQ(Output(Settings(extension, 24)).result, TImageOutputResult::Written);
        return PlayedFile(extension);
    }

    // The metafile the job wrote, played back so.
    TBitmap PlayedFile(const std::string& extension)
    {
        TMetafile metafile;
        EXPECT_EQ(metafile.LoadFromBytes(ReadWholeFile(temp.File("out." + extension)).bytes).status,
                  TLoadStatus::Loaded);
        TImageCanvas played(width, height, white);
        metafile.Play(played, { 0, 0, width, height });
        return played.Bitmap();
    }

    // How many pixels of each metafile of the frame, played back, differ from
    // its 24-bit BMP.
    std::vector<int> MetafilePixelsUnlikeTheBitmap()
    {
        EXPECT_EQ(Output(Settings("bmp", 24)).result, TImageOutputResult::Written);
        const QImage bitmap(QString::fromStdString(temp.File("out.bmp").string()));
        EXPECT_FALSE(bitmap.isNull());
        std::vector<int> differing;
        for (const char* extension : { "emf", "wmf" }) {
            const TBitmap played = PlayedMetafile(extension);
            int different = 0;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x)
                    different += played.GetPixel(x, y) != ColourOf(bitmap.pixel(x, y)) ? 1 : 0;
            }
            differing.push_back(different);
        }
        return differing;
    }

    TImageOutputOutcome Output(const TImageOutputSettings& settings)
    {
        return OutputContinuation(document, settings, host);
    }

    // The frame's file drawn as the job draws it, in bands of `band_rows`
    // rows, on an image made in `made_in` (which the drawing fills over
    // unless it is the paper's colour).
    std::vector<std::uint8_t> DrawnOnImageMadeIn(TColor made_in, const TImageOutputSettings& settings, int band_rows)
    {
        const std::filesystem::path file = temp.File("drawn." + settings.Extension);
        const TJobViewLines no_lines { "", u8"", u8"", u8"", u8"", "" };
        TJobTimer timer;
        const int line_width_display = SetUpJobView(document, { 20, 15, width, height }, timer, no_lines);
        const auto image = MakeOutputImage(settings, std::make_unique<TOutputFile>(file),
                                           std::uint64_t { 4 } * width * static_cast<std::uint64_t>(band_rows));
        EXPECT_TRUE(image && image->Clear(made_in));
        if (image) {
            image->Draw([&](TCanvas& canvas) { document.GetElemListPtr().Draw(canvas, document); }, {});
            EXPECT_EQ(image->Save(), TImageSaveStatus::Saved);
        }
        EndJobView(document, line_width_display, timer, no_lines);
        return ReadWholeFile(file).bytes;
    }

    TempDir temp;
    TZhdData document;
    TImageOutputHost host;
    std::string caption = "Zuview - plan.zhd";
    std::vector<std::string> captions;
    std::vector<TImageOutputStage> stages;
    std::filesystem::path target;
    bool cancel = false;
    int asked = 0;
};

} // namespace

TEST_F(ImageOutput, EachDepthAndTypeReadsBackWithItsColoursTableAndResolution)
{
    const struct {
        const char* extension;
        int bits;
        std::size_t palette;
    } cases[] = {
        { "bmp", 1, 2 }, { "bmp", 4, 16 }, { "bmp", 8, 256 }, { "bmp", 16, 0 }, { "bmp", 24, 0 }, { "jpg", 24, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + " " + std::to_string(c.bits));
        const std::filesystem::path file = temp.File("out." + std::string(c.extension));
        const double view_scale = Info().GetView().GetScale();
        const TImageOutputOutcome outcome = Output(Settings(c.extension, c.bits));
        EXPECT_EQ(outcome.result, TImageOutputResult::Written);
        EXPECT_EQ(outcome.file, file);
        EXPECT_FALSE(outcome.aborted);
        EXPECT_EQ(Info().OutputJob, 0);
        EXPECT_EQ(Info().GetView().GetScale(), view_scale) << "the view state is put back";

        const QImage qt(QString::fromStdString(file.string()));
        ASSERT_FALSE(qt.isNull());
        EXPECT_EQ(qt.width(), width);
        EXPECT_EQ(qt.height(), height);
        EXPECT_EQ(qt.dotsPerMeterX(), pixels_per_metre);
        EXPECT_EQ(qt.dotsPerMeterY(), pixels_per_metre);
        const bool jpeg = std::string(c.extension) == "jpg";
        for (const KnownPoint& point : known_points) {
            if (jpeg && std::string(point.what) == "line")
                continue; // a one-pixel line is smeared by the compression
            const TColor expected = AtDepth(point.colour, c.bits);
            const QRgb got = qt.pixel(point.x, point.y);
            // Qt widens 5-bit channels by a shift (31 is 248), our loader
            // to the full range (31 is 255).
            const int tolerance = jpeg ? 40 : c.bits == 16 ? 7 : 0;
            EXPECT_NEAR(qRed(got), expected & 0xFF, tolerance) << point.what;
            EXPECT_NEAR(qGreen(got), (expected >> 8) & 0xFF, tolerance) << point.what;
            EXPECT_NEAR(qBlue(got), (expected >> 16) & 0xFF, tolerance) << point.what;
        }
        // The text and the circle are drawn in green (black at 1 bit).
        int text_pixels = 0;
        for (int y = 35; y < 80; ++y) {
            for (int x = 0; x < 90; ++x)
                text_pixels += ColourOf(qt.pixel(x, y)) != white ? 1 : 0;
        }
        EXPECT_GT(text_pixels, 20);
        if (jpeg) {
            std::filesystem::copy_file(file, TestArtefactPath("image_output.jpg"),
                                       std::filesystem::copy_options::overwrite_existing);
            continue;
        }

        // Our loader reads the same picture, table and resolution.
        const TBmpResult ours = ReadBmpFile(file);
        ASSERT_EQ(ours.status, TBmpStatus::Loaded);
        EXPECT_EQ(ours.info.bit_count, c.bits);
        EXPECT_EQ(ours.info.density_x, pixels_per_metre);
        EXPECT_EQ(ours.info.density_y, pixels_per_metre);
        EXPECT_EQ(ours.info.palette.size(), c.palette);
        for (const KnownPoint& point : known_points)
            EXPECT_EQ(ours.bitmap.GetPixel(point.x, point.y), AtDepth(point.colour, c.bits)) << point.what;
        EXPECT_EQ(ours.info.palette, DepthPalette(c.bits));
        EXPECT_EQ(qt.colorCount(), static_cast<int>(c.palette));
        const auto stored = [&](TColor colour) { return c.bits == 16 ? (colour >> 3) & 0x1F1F1F : colour; };
        int differing = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                differing += stored(ours.bitmap.GetPixel(x, y)) != stored(ColourOf(qt.pixel(x, y))) ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << "our loader and Qt's reader disagree";
        if (c.bits == 1) {
            EXPECT_EQ(ours.info.palette, (std::vector<TColor> { black, white })) << "black at 0, white at 1";
            EXPECT_EQ(ours.bitmap.PixelIndex(150, 115), 0);
            EXPECT_EQ(ours.bitmap.PixelIndex(190, 5), 1);
        }
        if (c.bits == 24) {
            std::filesystem::copy_file(file, TestArtefactPath("image_output.bmp"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
}

// Metafiles come from the metafile canvas's records: an enhanced one begins
// with its header record and signature, an old-style one with the
// placeable header's key; played back, each shows what the 24-bit BMP of
// the same frame shows.
TEST_F(ImageOutput, MetafilesShowWhatTheBitmapOfTheFrameShows)
{
    const auto u32_at = [](const std::vector<std::uint8_t>& bytes, std::size_t at) {
        return bytes.size() < at + 4 ? 0u
                                     : static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16
                                                                  | bytes[at + 3] << 24);
    };
    EXPECT_EQ(MetafilePixelsUnlikeTheBitmap(), (std::vector<int> { 0, 0 })) << "emf, wmf";
    for (const char* extension : { "emf", "wmf" }) {
        SCOPED_TRACE(extension);
        const std::filesystem::path file = temp.File(std::string("out.") + extension);
        const std::vector<std::uint8_t> bytes = ReadWholeFile(file).bytes;
        if (std::string(extension) == "emf") {
            EXPECT_EQ(u32_at(bytes, 0), 1u) << "the header record";
            EXPECT_EQ(u32_at(bytes, 40), 0x464D4520u) << "\" EMF\"";
        } else {
            EXPECT_EQ(u32_at(bytes, 0), 0x9AC6CDD7u) << "the placeable header";
        }
        std::filesystem::copy_file(file, TestArtefactPath(std::string("image_output.") + extension),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

// A WMF keeps a font's turn in 16 bits, up to 3276.7 degrees: a text turned
// further is written turned by what is left after its whole turns, as the
// bitmap draws it.
TEST_F(ImageOutput, ATextTurnedPastSixteenBitsShowsInTheMetafilesAsInTheBitmap)
{
    for (const double degrees : { 45.0, 3276.8, 3645.0, -3645.0, 36090.0 }) {
        SCOPED_TRACE(degrees);
        OnlyText("AB", degrees);
        EXPECT_EQ(MetafilePixelsUnlikeTheBitmap(), (std::vector<int> { 0, 0 })) << "emf, wmf";
    }
}

// A text 3 000 mm high at ten pixels a millimetre is drawn in a font 33 000
// pixels high, more than a WMF's 16 bits say: both metafiles ink where the
// bitmap inks and leave white what it leaves white, an edge at most a pixel
// apart. The frame shows the inner corner of the text's "L".
TEST_F(ImageOutput, ATextTooHighForSixteenBitsShowsInTheMetafilesAsInTheBitmap)
{
    OnlyText("L", 0, 3000, TBPoint(-432.6, -677.8));
    ASSERT_EQ(Output(Settings("bmp", 24)).result, TImageOutputResult::Written);
    const TBmpResult bitmap = ReadBmpFile(temp.File("out.bmp"));
    ASSERT_EQ(bitmap.status, TBmpStatus::Loaded);
    int ink = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            ink += bitmap.bitmap.GetPixel(x, y) != white ? 1 : 0;
    }
    ASSERT_GE(ink, width * height / 10) << "the frame shows the character";
    ASSERT_GE(width * height - ink, width * height / 10) << "and what lies beside it";
    for (const char* extension : { "emf", "wmf" }) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(PixelsUnlikeAwayFromEdges(bitmap.bitmap, PlayedMetafile(extension)), 0);
    }
}

// Bytes that are no Shift-JIS character draw the face's missing-character
// glyph, one for each character as the text's walks count them; an EMF keeps
// text in UTF-16, where each is one U+FFFD, and shows the same glyph.
TEST_F(ImageOutput, BytesThatAreNoCharacterShowInTheMetafilesAsInTheBitmap)
{
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        { "0x80", "A\x80" "B" },
        { "0xA0", "A\xA0" "B" },
        { "0xFD to 0xFF", "A\xFD\xFE\xFF" "B" },
        { "a lead byte at the end", "AB\x82" },
        { "an unassigned pair", "A\xEB\x40" "B" },
        { "a lead byte before a byte that trails nothing", "A\x81\x20" "B" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnlyText(c.bytes, 0);
        EXPECT_EQ(MetafilePixelsUnlikeTheBitmap(), (std::vector<int> { 0, 0 })) << "emf, wmf";
    }
}

// The frame drawn in bands of eight rows (19 bands, the last one short) and
// in one band gives the same file at every banded depth: lines, the solid,
// the circle, the text and the image cross the bands' borders, and a pen
// ten pixels wide along row 60 reaches into the band below its own, which
// must not leave it out.
TEST_F(ImageOutput, BandsGiveTheSameFileAsOneBand)
{
    document.GetPrtPenMapPtr()["5"].SetColor(black);
    document.GetPrtPenMapPtr()["5"].SetWidth(100);
    auto wide = boost::make_shared<TKLine>();
    wide->SetLine(TBPoint(-8.0, 1.5), TBPoint(8.0, 1.5));
    wide->SetPenColor(5);
    document.GetElemListPtr().Append(wide);
    const TJobOutputArea area { 20, 15, width, height };
    TJobTimer timer;
    SetUpJobView(document, area, timer, { "", u8"", u8"", u8"", u8"", "" });
    for (const int bits : { 1, 4, 8, 16 }) {
        SCOPED_TRACE(bits);
        std::vector<std::vector<std::uint8_t>> files;
        for (const std::uint64_t band_bytes : { std::uint64_t { 8 * 4 * width }, BandBytes }) {
            const std::filesystem::path file = temp.File("bands.bmp");
            const auto image = MakeOutputImage(Settings("bmp", bits), std::make_unique<TOutputFile>(file), band_bytes);
            ASSERT_TRUE(image);
            ASSERT_TRUE(image->Clear(DrawingBackground(document)));
            int bands = 0;
            image->Draw(
                [&](TCanvas& canvas) {
                    ++bands;
                    document.GetElemListPtr().Draw(canvas, document);
                },
                {});
            EXPECT_EQ(bands, band_bytes == BandBytes ? 1 : 19);
            ASSERT_EQ(image->Save(), TImageSaveStatus::Saved);
            files.push_back(ReadWholeFile(file).bytes);
        }
        EXPECT_EQ(files[0], files[1]);
    }
}

// A metafile keeps figures: an arc solid there is filled through chords
// within half a pixel of its arc, as an arc line is, not through a point for
// every pixel of its outline. A sector 10 mm across in a frame of 2 000 000
// pixels (100 000 a millimetre) has an outline of some 3 000 000 pixels.
TEST_F(ImageOutput, AnArcSolidInALargeMetafileIsItsChords)
{
    document.GetElemListPtr().Clear();
    auto sector = boost::make_shared<TKSolid>();
    sector->SetPenStyle(101);
    sector->SetSolid(TBPoint(0.0, 0.0), TBPoint(5.0, 1.0), TBPoint(0.0, std::numbers::pi / 6),
                     TBPoint(5 * std::numbers::pi / 3, 0.0), 0);
    sector->SetPenColor(3);
    document.GetElemListPtr().Append(sector);
    TImageOutputSettings settings = Settings("emf", 24);
    settings.PixelWidth = 2000000;
    settings.PixelHeight = 1500000;
    ASSERT_EQ(Output(settings).result, TImageOutputResult::Written);
    const std::vector<std::uint8_t> bytes = ReadWholeFile(temp.File("out.emf")).bytes;
    EXPECT_GT(bytes.size(), 1000u);
    EXPECT_LT(bytes.size(), 200000u);
}

// Quality 50 (the list's index 3) is what the file was written with: Qt's
// writer at 50 makes these very bytes from the same picture, and at 90
// other ones.
TEST_F(ImageOutput, JpegIsWrittenAtTheChosenQuality)
{
    ASSERT_EQ(Output(Settings("bmp", 24)).result, TImageOutputResult::Written);
    ASSERT_EQ(Output(Settings("jpg", 24, 50)).result, TImageOutputResult::Written);
    QImage picture(QString::fromStdString(temp.File("out.bmp").string()));
    picture = picture.convertToFormat(QImage::Format_RGB32);
    const std::vector<std::uint8_t> written = ReadWholeFile(temp.File("out.jpg")).bytes;
    const auto encoded = [&](int quality) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        EXPECT_TRUE(writer.write(picture));
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(written, encoded(50));
    EXPECT_NE(written, encoded(90));
}

TEST_F(ImageOutput, SizesThatCannotBeMadeAreRefused)
{
    constexpr std::uint64_t eight_gib = std::uint64_t { 8 } << 30;
    // Enough memory for any of these, so that the file's own limits decide.
    constexpr std::uint64_t one_tib = std::uint64_t { 1 } << 40;
    const auto with = [](const char* extension, double mm, int pixels, int bits = 24, int rows = 150) {
        TImageOutputSettings settings = Settings(extension, bits);
        settings.WidthMm = mm;
        settings.PixelWidth = pixels;
        settings.PixelHeight = rows;
        return settings;
    };
    const struct {
        const char* name;
        TImageOutputSettings settings;
        bool refused;
        std::uint64_t memory = eight_gib;
    } cases[] = {
        { "the frame", Settings("bmp", 24), false },
        { "no width", with("bmp", 0, 0), true },
        { "negative", with("bmp", -20, -200), true },
        { "not finite", with("bmp", std::nan(""), 200), true },
        { "infinite", with("jpg", HUGE_VAL, 200), true },
        { "zero pixels", with("emf", 20, 0), true },
        { "unknown type", with("png", 20, 200), true },
        { "wmf at the 16-bit limit", with("wmf", 20, WmfMaxPixels), false },
        { "wmf past it", with("wmf", 20, WmfMaxPixels + 1), true },
        { "emf past the wmf limit", with("emf", 20, WmfMaxPixels + 1), false },
        { "emf at its own limit", with("emf", 20, EmfMaxPixels), false },
        { "emf past it", with("emf", 20, EmfMaxPixels + 1), true },
        { "jpeg at libjpeg's limit", with("jpg", 20, JpegMaxPixels, 24, 100), false, one_tib },
        { "jpeg past it", with("jpg", 20, JpegMaxPixels + 1, 24, 100), true, one_tib },
        // 4 GiB of 32-bit pixels against half of 8 GiB.
        { "24 bits at half the memory", with("bmp", 20, 1 << 20, 24, 1024), false },
        { "24 bits past half", with("bmp", 20, (1 << 20) + 1, 24, 1024), true },
        // 1 bit: 2^27 bytes of rows and a band: far below.
        { "1 bit", with("bmp", 20, 1 << 20, 1, 1024), false },
        // 111 000 bytes a row: 37 000 rows fit a BMP's 32-bit file size,
        // 38 000 do not, however much memory there is.
        { "bmp below 4 GiB", with("bmp", 20, 37000, 24, 37000), false, one_tib },
        { "bmp past 4 GiB", with("bmp", 20, 37000, 24, 38700), true, one_tib },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OutputImageTooLarge(c.settings, c.memory), c.refused);
    }
}

// 2000 x 2000 mm at 9600 dpi: refused at once, before the save dialog,
// with nothing written and the caption never touched.
TEST_F(ImageOutput, AnImageTooLargeIsRefusedBeforeAnythingIsAskedOrMade)
{
    TImageOutputSettings settings = Settings("bmp", 24);
    settings.WidthMm = settings.HeightMm = 2000;
    settings.Dpi = 9600;
    settings.PixelWidth = settings.PixelHeight = 755906;
    const TImageOutputOutcome outcome = Output(settings);
    EXPECT_EQ(outcome.result, TImageOutputResult::TooLarge);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(captions.empty());
    EXPECT_EQ(temp.FileNames(), std::vector<std::string> { "photo.bmp" });
    EXPECT_EQ(ImageTooLargeMessage(),
              sj(u8"イメージサイズが大きすぎます．\nサイズを小さくするか，\n解像度を下げるか，\n色数を下げるかして下さい．"));
    EXPECT_EQ(ImageErrorCaption(), sj(u8"エラー"));
}

TEST_F(ImageOutput, ACancelledSaveDialogWritesNothingAndEndsNormally)
{
    cancel = true;
    Info().LineWidthDisplay = 0;
    EXPECT_EQ(Output(Settings("bmp", 8)).result, TImageOutputResult::Cancelled);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(captions.empty());
    EXPECT_EQ(temp.FileNames(), std::vector<std::string> { "photo.bmp" });
    EXPECT_EQ(Info().OutputJob, 0);
    EXPECT_EQ(Info().LineWidthDisplay, 0);
}

// A stop before the file is chosen, taken at the run of the events before
// the save dialog or as it closed the save dialog (which then gives no
// file), writes nothing and is told as a stop; a cancel alone is none.
TEST_F(ImageOutput, AStopBeforeTheFileIsChosenIsAStopAndACancelIsNot)
{
    using R = TImageOutputResult;
    const struct {
        const char* when;
        bool stop_before_the_dialog;
        bool stop_closes_the_dialog;
        R result;
        bool aborted;
        int asked;
    } cases[] = {
        { "before the save dialog", true, false, R::Stopped, true, 0 },
        { "closing the save dialog", false, true, R::Stopped, true, 1 },
        { "save dialog cancelled", false, false, R::Cancelled, false, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        asked = 0;
        cancel = true;
        bool given = false;
        host.job.process_messages = [&] {
            if (c.stop_before_the_dialog && !given)
                Info().AbortFlag = 1;
            given = true;
        };
        const auto choose = host.choose_file;
        host.choose_file = [&](const std::string& extension) {
            if (c.stop_closes_the_dialog)
                Info().AbortFlag = 1;
            return choose(extension);
        };
        const TImageOutputOutcome outcome = Output(Settings("bmp", 24));
        host.choose_file = choose;
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.aborted, c.aborted);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(Info().AbortFlag, 0);
        EXPECT_EQ(temp.FileNames(), std::vector<std::string> { "photo.bmp" });
    }
}

// The counters the progress dialog shows go up from 0 to their total and
// never back: the element total is known before the first element is
// drawn, and a banded image counts each element once for every band it is
// drawn in. The one page is page 0 of 1 while it is drawn and 1 of 1 once
// the job has returned; the counters stay for the dialog to show.
TEST_F(ImageOutput, TheCountersGoUpToTheirTotalsThroughTheBands)
{
    std::vector<SeenCounters> seen;
    const auto spy = [&](double x1, double y1, double x2, double y2) {
        return boost::make_shared<CounterSpy>(TBPoint(x1, y1), TBPoint(x2, y2), seen);
    };
    // 1 bit, 2048 pixels wide: bands of 2048 rows. 5120 rows, 512 mm at ten
    // pixels a millimetre, are three bands, their borders 51.2 mm above and
    // 153.6 mm below the frame's centre.
    TImageOutputSettings banded = Settings("bmp", 1);
    banded.PixelWidth = 2048;
    banded.PixelHeight = 5120;
    banded.WidthMm = 204.8;
    banded.HeightMm = 512;
    const struct {
        const char* what;
        TImageOutputSettings settings;
        std::vector<TZhdElemPtr> elements;
        int total;
    } cases[] = {
        // The elements of the frame, each drawn once.
        { "24-bit BMP", Settings("bmp", 24), { spy(-5, 0, 5, 0), spy(0, -5, 0, 5), spy(8, 6, 9, 7) }, 3 },
        { "JPEG", Settings("jpg", 24), { spy(-5, 0, 5, 0), spy(0, -5, 0, 5), spy(8, 6, 9, 7) }, 3 },
        { "EMF", Settings("emf", 24), { spy(-5, 0, 5, 0), spy(0, -5, 0, 5), spy(8, 6, 9, 7) }, 3 },
        { "WMF", Settings("wmf", 24), { spy(-5, 0, 5, 0), spy(0, -5, 0, 5), spy(8, 6, 9, 7) }, 3 },
        // In the first band, through all three, in the second, in the third.
        { "banded BMP", banded, { spy(0, 200, 10, 200), spy(0, -200, 0, 200), spy(0, 0, 10, 0), spy(0, -200, 10, -200) },
          6 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        document.GetElemListPtr().Clear();
        for (const TZhdElemPtr& elem : c.elements)
            document.GetElemListPtr().Append(elem);
        document.RefreshLayerStates();
        seen.clear();
        EXPECT_EQ(Output(c.settings).result, TImageOutputResult::Written);
        std::vector<SeenCounters> expected;
        for (int drawn = 0; drawn < c.total; ++drawn)
            expected.push_back({ drawn, c.total, 0, 1 });
        EXPECT_EQ(seen, expected);
        EXPECT_EQ((SeenCounters { Info().ElementsDrawn, Info().ElementTotal, Info().PagesDone, Info().PageTotal }),
                  (SeenCounters { c.total, c.total, 1, 1 }));
    }
}

// The abort comes after the line: the file is still written, with the line
// and without the solid drawn after it.
TEST_F(ImageOutput, AnAbortedOutputWritesWhatWasDrawn)
{
    TZhdElemList& list = document.GetElemListPtr();
    std::vector<TZhdElemPtr> elements(list.Begin(), list.End());
    list.Clear();
    list.Append(elements[0]);
    list.Append(boost::make_shared<AbortingElem>());
    list.Append(elements[1]);
    document.RefreshLayerStates();
    for (const int bits : { 1, 24 }) {
        SCOPED_TRACE(bits);
        const TImageOutputOutcome outcome = Output(Settings("bmp", bits));
        EXPECT_EQ(outcome.result, TImageOutputResult::Written);
        EXPECT_TRUE(outcome.aborted);
        EXPECT_EQ(Info().AbortFlag, 0);
        const TBmpResult read = ReadBmpFile(temp.File("out.bmp"));
        ASSERT_EQ(read.status, TBmpStatus::Loaded);
        EXPECT_EQ(read.bitmap.GetPixel(150, 25), AtDepth(red, bits)) << "the line";
        EXPECT_EQ(read.bitmap.GetPixel(150, 115), white) << "no solid";
        EXPECT_EQ(captions.back(), "Zuview - plan.zhd");
    }
    for (const char* extension : { "emf", "wmf" }) {
        SCOPED_TRACE(extension);
        const TImageOutputOutcome outcome = Output(Settings(extension, 24));
        EXPECT_EQ(outcome.result, TImageOutputResult::Written);
        EXPECT_TRUE(outcome.aborted);
        const TBitmap played = PlayedFile(extension);
        EXPECT_EQ(played.GetPixel(150, 25), red) << "the line";
        EXPECT_EQ(played.GetPixel(150, 115), white) << "no solid";
    }
}

// A folder that is not there, and a file that grows past the process's
// file-size limit (a JPEG or a metafile within its records, whose size is
// not known before): no file and no temporary file is left, a file that
// was there stays as it was, and the job says so, and why. A BMP's size is
// known: it is refused before it is written.
TEST_F(ImageOutput, AFailedWriteLeavesNoFileAndIsNoSuccess)
{
    const struct {
        const char* extension;
        rlim_t file_size_limit;
        TImageOutputResult result;
        TFileRefusal refusal;
    } cases[] = { { "bmp", 20000, TImageOutputResult::OverFileSizeLimit, TFileRefusal::None },
                  { "jpg", 2000, TImageOutputResult::CannotWrite, TFileRefusal::OverSizeLimit },
                  { "emf", 400, TImageOutputResult::CannotWrite, TFileRefusal::OverSizeLimit },
                  { "wmf", 400, TImageOutputResult::CannotWrite, TFileRefusal::OverSizeLimit } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        const std::string name = std::string("out.") + c.extension;
        target = temp.File("missing") / name;
        EXPECT_EQ(Output(Settings(c.extension, 24)).result, TImageOutputResult::CannotWrite);
        EXPECT_EQ(temp.FileNames(), std::vector<std::string> { "photo.bmp" });

        target = temp.File(name);
        ASSERT_EQ(WriteWholeFile(target, std::string_view("old")), TSaveStatus::Saved);
        TImageOutputOutcome outcome;
        ASSERT_TRUE(WithFileSizeLimit(c.file_size_limit, [&] { outcome = Output(Settings(c.extension, 24)); }));
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.refusal, c.refusal);
        TReplacingFile::WaitForDropsBehind();
        EXPECT_EQ(temp.FileNames(), (std::vector<std::string> { name, "photo.bmp" }));
        const std::vector<std::uint8_t> old_bytes { 'o', 'l', 'd' };
        EXPECT_EQ(ReadWholeFile(target).bytes, old_bytes);
        std::filesystem::remove(target);
    }
    EXPECT_EQ(CannotWriteImageMessage("/tmp/a.bmp"), sj(u8"/tmp/a.bmp に書き込めません．"));
    EXPECT_EQ(CannotWriteImageMessage("/tmp/a.bmp", TFileRefusal::NoOtherEnd),
              sj(u8"/tmp/a.bmp に書き込めません．\nこの名前の先のデバイスか名前付きパイプ(FIFO)に，受け手がありません．"));
}

// The size of a BMP known before the work is the size of the file the job
// writes, at every depth, for widths whose rows end inside a byte, inside a
// 32-bit word and on one.
TEST_F(ImageOutput, ABmpsSizeIsKnownBeforeItIsWritten)
{
    for (const int bits : { 1, 4, 8, 16, 24 }) {
        for (const int pixels : { 1, 2, 3, 5, 7, 31, 33, 200 }) {
            SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(pixels) + " pixels wide");
            TImageOutputSettings settings = Settings("bmp", bits);
            settings.PixelWidth = pixels;
            settings.PixelHeight = 3;
            ASSERT_EQ(Output(settings).result, TImageOutputResult::Written);
            EXPECT_EQ(OutputFileBytes(settings), std::filesystem::file_size(temp.File("out.bmp")));
        }
    }
    for (const char* extension : { "jpg", "emf", "wmf" })
        EXPECT_EQ(OutputFileBytes(Settings(extension, 24)), std::nullopt) << extension;
}

// A BMP is refused when the process's file-size limit or the free space of
// the target's file system is below its size, the limit told first; one as
// large as either is not; a file whose size is not known is never refused.
TEST(ImageOutputRoom, AFileLargerThanItsRoomIsRefusedSayingWhich)
{
    using R = TImageOutputResult;
    const auto bmp = [](int bits) { return Settings("bmp", bits); };
    const std::uint64_t size_24 = *OutputFileBytes(bmp(24));
    const std::uint64_t size_1 = *OutputFileBytes(bmp(1));
    const struct {
        const char* name;
        TImageOutputSettings settings;
        TFileRoom room;
        std::optional<R> refused;
    } cases[] = {
        { "no limit, room unknown", bmp(24), {}, std::nullopt },
        { "limit at the size", bmp(24), { size_24, std::nullopt }, std::nullopt },
        { "limit below it", bmp(24), { size_24 - 1, std::nullopt }, R::OverFileSizeLimit },
        { "free space at the size", bmp(24), { std::nullopt, size_24 }, std::nullopt },
        { "free space below it", bmp(24), { std::nullopt, size_24 - 1 }, R::OverFreeSpace },
        { "both below it", bmp(24), { size_24 - 1, size_24 - 1 }, R::OverFileSizeLimit },
        { "1 bit fits where 24 do not", bmp(1), { size_1, size_1 }, std::nullopt },
        { "1 bit", bmp(1), { std::nullopt, size_1 - 1 }, R::OverFreeSpace },
        { "4 bits", bmp(4), { *OutputFileBytes(bmp(4)) - 1, std::nullopt }, R::OverFileSizeLimit },
        { "8 bits", bmp(8), { std::nullopt, *OutputFileBytes(bmp(8)) - 1 }, R::OverFreeSpace },
        { "jpeg", Settings("jpg", 24), { 1, 1 }, std::nullopt },
        { "emf", Settings("emf", 24), { 1, 1 }, std::nullopt },
        { "wmf", Settings("wmf", 24), { 1, 1 }, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TRoomRefusal> refusal = RefusedForRoom(c.settings, c.room);
        ASSERT_EQ(refusal.has_value(), c.refused.has_value());
        if (!refusal)
            continue;
        EXPECT_EQ(refusal->result, *c.refused);
        EXPECT_EQ(refusal->file_bytes, *OutputFileBytes(c.settings));
        EXPECT_EQ(refusal->room_bytes, refusal->result == R::OverFileSizeLimit ? *c.room.size_limit : *c.room.free_bytes);
    }
}

// Under a file-size limit below a BMP's size, the job refuses it as soon as
// the file is chosen: no stage begins, nothing is drawn, the caption is
// never changed, the file that was there stays and no temporary file is
// left; the outcome holds the sizes the message tells. At a limit of the
// file's size, the file is written.
TEST_F(ImageOutput, ABmpOverTheFileSizeLimitIsRefusedBeforeAnythingIsCounted)
{
    std::vector<SeenCounters> seen;
    document.GetElemListPtr().Append(boost::make_shared<CounterSpy>(TBPoint(-5, 0), TBPoint(5, 0), seen));
    document.RefreshLayerStates();
    target = temp.File("out.bmp");
    for (const int bits : { 1, 4, 8, 24 }) {
        SCOPED_TRACE(bits);
        ASSERT_EQ(WriteWholeFile(target, std::string_view("old")), TSaveStatus::Saved);
        const TImageOutputSettings settings = Settings("bmp", bits);
        const std::uint64_t bytes = *OutputFileBytes(settings);
        TImageOutputOutcome outcome;
        ASSERT_TRUE(WithFileSizeLimit(bytes - 1, [&] { outcome = Output(settings); }));
        EXPECT_EQ(outcome.result, TImageOutputResult::OverFileSizeLimit);
        EXPECT_EQ(outcome.file_bytes, bytes);
        EXPECT_EQ(outcome.room_bytes, bytes - 1);
        EXPECT_TRUE(stages.empty()) << "a stage began";
        EXPECT_TRUE(seen.empty()) << "an element was drawn";
        EXPECT_TRUE(captions.empty());
        TReplacingFile::WaitForDropsBehind();
        EXPECT_EQ(ReadFileBytes(target), "old");
        EXPECT_EQ(temp.FileNames(), (std::vector<std::string> { "out.bmp", "photo.bmp" }));

        ASSERT_TRUE(WithFileSizeLimit(bytes, [&] { outcome = Output(settings); }));
        EXPECT_EQ(outcome.result, TImageOutputResult::Written);
        EXPECT_EQ(std::filesystem::file_size(target), bytes);
        seen.clear();
        stages.clear();
        captions.clear();
    }
}

// The refusals name the file and say which room it lacks, with its size
// rounded up and the room down: in kilobytes below a megabyte, else in
// megabytes to a tenth.
TEST(ImageOutputRoom, TheRefusalSaysWhichRoomTheFileLacks)
{
    TImageOutputOutcome outcome;
    outcome.result = TImageOutputResult::OverFileSizeLimit;
    outcome.file_bytes = 7 * 1024 * 1024 + 1;
    outcome.room_bytes = 512 * 512 + 1023;
    EXPECT_EQ(RoomRefusalMessage("/tmp/a.bmp", outcome),
              sj(u8"/tmp/a.bmp に書き込めません．\nファイルの大きさ 7.1 MB が，\n"
                 u8"この環境のファイルサイズの上限 256 KB を超えています．\n"
                 u8"サイズを小さくするか，\n解像度を下げるか，\n色数を下げるかして下さい．"));
    outcome.result = TImageOutputResult::OverFreeSpace;
    outcome.file_bytes = 836 * 1024 * 1024;
    outcome.room_bytes = 836 * 1024 * 1024 - 1;
    EXPECT_EQ(RoomRefusalMessage("/tmp/a.bmp", outcome),
              sj(u8"/tmp/a.bmp に書き込めません．\nファイルの大きさ 836.0 MB に対して，\n"
                 u8"保存先のディスクの空きが 835.9 MB しかありません．\n"
                 u8"ディスクの空きを増やすか，\n保存先を変えるか，\nサイズを小さくして下さい．"));
}

// A metafile goes to its file as it is drawn, gathered into chunks, and its
// header over the file's start at the end: the file holds the very bytes
// the canvas gives in memory, across several chunks and around a record (a
// bitmap) larger than one, and it replaces the file that was there.
TEST(MetafileImage, TheFileHoldsTheBytesTheCanvasGivesInMemory)
{
    TBitmap photo(1000, 600, TPixelFormat::Rgb24);
    for (int y = 0; y < photo.Height(); ++y) {
        for (int x = 0; x < photo.Width(); ++x)
            photo.SetPixel(x, y, PackColor(x % 256, y % 256, (x + y) % 256));
    }
    const auto frame = [&photo](TCanvas& canvas) {
        for (int i = 0; i < 60000; ++i) {
            canvas.SetPen({ PackColor(i % 7 * 30, 0, 0), 1, TPenStyle::Solid, TPenMode::Copy });
            canvas.MoveTo(i % width, 0);
            canvas.LineTo(width - 1 - i % width, height - 1);
            if (i == 30000)
                canvas.StretchDraw({ 10, 10, 190, 140 }, photo);
        }
    };
    for (const TMetafileKind kind : { TMetafileKind::Emf, TMetafileKind::Wmf }) {
        const std::string extension = kind == TMetafileKind::Emf ? "emf" : "wmf";
        SCOPED_TRACE(extension);
        TempDir folder;
        const std::filesystem::path file = folder.File("out." + extension);
        ASSERT_EQ(WriteWholeFile(file, std::string_view("old")), TSaveStatus::Saved);
        const auto image = MakeOutputImage(Settings(extension, 24), std::make_unique<TOutputFile>(file));
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->Clear(white));
        image->Draw(frame, {});
        ASSERT_EQ(image->Save(), TImageSaveStatus::Saved);

        TMetafileBytes memory;
        TMetafileCanvas canvas(kind, width, height, memory);
        frame(canvas);
        ASSERT_TRUE(canvas.Finish());
        ASSERT_GT(memory.Bytes().size(), std::size_t { 3 } << 20) << "several chunks";
        EXPECT_TRUE(ReadWholeFile(file).bytes == memory.Bytes());
        EXPECT_EQ(folder.FileNames(), std::vector<std::string> { "out." + extension });
    }
}

// A target that cannot be written, in a folder that is not there or that
// cannot be written, or a name that is no regular file (a FIFO, a socket, a
// device, a link loop), is told before anything is counted or drawn, for
// every type, with the reason: the job shows no stage, draws nothing, never
// changes the caption, leaves no file and the name as it was.
TEST_F(ImageOutput, AnUnwritableTargetIsToldBeforeAnythingIsCountedOrDrawn)
{
    std::vector<SeenCounters> seen;
    document.GetElemListPtr().Append(boost::make_shared<CounterSpy>(TBPoint(-5, 0), TBPoint(5, 0), seen));
    document.RefreshLayerStates();
    const std::filesystem::path locked = temp.File("locked");
    std::filesystem::create_directory(locked);
    std::vector<std::string> made { "locked", "photo.bmp" };
    struct TTarget {
        std::string name;
        // The file's folder and the start of its name.
        std::filesystem::path stem;
        TFileRefusal refusal;
    };
    std::vector<TTarget> targets { { "a missing folder", temp.File("missing") / "out", TFileRefusal::MissingFolder },
                                   { "a folder that cannot be written", locked / "out", TFileRefusal::NoPermission } };
    const struct {
        const char* name;
        bool (*make)(const std::filesystem::path&);
        TFileRefusal refusal;
    } kinds[] = { { "fifo", MakeFifo, TFileRefusal::Fifo },
                  { "socket", MakeSocket, TFileRefusal::Socket },
                  { "device", MakeNullDevice, TFileRefusal::Device } };
    for (const auto& kind : kinds) {
        if (!kind.make(temp.File(kind.name)))
            continue;
        made.push_back(kind.name);
        targets.push_back({ std::string("a link to a ") + kind.name, temp.File(std::string("to-") + kind.name),
                            kind.refusal });
    }
    const std::pair<const char*, int> types[] = { { "bmp", 24 }, { "bmp", 1 }, { "jpg", 24 }, { "emf", 24 },
                                                  { "wmf", 24 } };
    for (const auto& type : types) {
        const std::string extension = type.first;
        const int bits = type.second;
        // Each kind at the name the type gives, through a link; a link loop.
        // (The bitmaps of two depths share their names.)
        for (const TTarget& t : targets) {
            const std::filesystem::path name = t.stem.string() + "." + extension;
            std::error_code there;
            if (t.stem.filename().string().starts_with("to-") && !std::filesystem::is_symlink(name, there))
                std::filesystem::create_symlink(t.stem.filename().string().substr(3), name);
        }
        std::error_code there;
        if (!std::filesystem::is_symlink(temp.File("loop." + extension), there))
            std::filesystem::create_symlink("loop." + extension, temp.File("loop." + extension));
        std::vector<TTarget> all = targets;
        all.push_back({ "a link loop", temp.File("loop"), TFileRefusal::LinkLoop });
        for (const TTarget& t : all) {
            SCOPED_TRACE(extension + " " + std::to_string(bits) + ", " + t.name);
            target = t.stem.string() + "." + extension;
            stages.clear();
            TImageOutputOutcome outcome;
            const auto output = [&] { outcome = Output(Settings(extension, bits)); };
            if (t.refusal != TFileRefusal::NoPermission)
                output();
            else if (!WithFolderUnwritable(locked, output))
                GTEST_SKIP() << "the folder stays writable here";
            EXPECT_EQ(outcome.result, TImageOutputResult::CannotWrite);
            EXPECT_EQ(outcome.refusal, t.refusal);
            EXPECT_EQ(outcome.file, target);
            EXPECT_TRUE(stages.empty()) << "a stage began";
            EXPECT_TRUE(seen.empty()) << "an element was drawn";
            EXPECT_TRUE(captions.empty());
            if (!t.stem.filename().string().starts_with("to-") && t.refusal != TFileRefusal::LinkLoop)
                continue;
            EXPECT_TRUE(std::filesystem::is_symlink(target)) << "the link is still a link";
            if (std::find(made.begin(), made.end(), target.filename().string()) == made.end())
                made.push_back(target.filename().string());
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(locked));
    std::sort(made.begin(), made.end());
    EXPECT_EQ(temp.FileNames(), made);
    for (const auto& kind : kinds) {
        std::error_code error;
        EXPECT_NE(std::filesystem::symlink_status(temp.File(kind.name), error).type(),
                  std::filesystem::file_type::regular)
            << kind.name << " was replaced";
    }
}

// A target whose name is as long as the file system takes is written new
// and replaced: the temporary file beside it takes a shorter name.
TEST_F(ImageOutput, ATargetOfTheLongestNameIsWrittenNewAndReplaced)
{
    const std::string name = std::string(251, 'n') + ".bmp";
    target = temp.File(name);
    for (const char* run : { "new", "replaced" }) {
        SCOPED_TRACE(run);
        EXPECT_EQ(Output(Settings("bmp", 24)).result, TImageOutputResult::Written);
        EXPECT_EQ(temp.FileNames(), (std::vector<std::string> { name, "photo.bmp" }));
    }
    EXPECT_EQ(ReadBmpFile(target).bitmap.GetPixel(150, 25), red);
}

// A paper of a colour other than white (the print pens' "B") is the colour
// the image is made in, and the drawing leaves it as it is: the file is
// the one made on an image made white, whose background the drawing fills
// itself, byte for byte; drawn at once and in bands of eight rows, which
// are made in the paper's colour anew for each band. A metafile keeps its
// background record.
TEST_F(ImageOutput, APaperNotWhiteComesOutAsTheDrawingFillsIt)
{
    const TColor paper = PackColor(0, 0, 128);
    document.GetPrtPenMapPtr()["B"].SetColor(paper);
    const struct {
        const char* extension;
        int bits;
    } cases[] = { { "bmp", 24 }, { "jpg", 24 }, { "bmp", 8 }, { "bmp", 4 }, { "bmp", 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + " " + std::to_string(c.bits));
        const TImageOutputSettings settings = Settings(c.extension, c.bits);
        const std::vector<std::uint8_t> filled_by_drawing = DrawnOnImageMadeIn(white, settings, height);
        ASSERT_EQ(Output(settings).result, TImageOutputResult::Written);
        EXPECT_TRUE(ReadWholeFile(temp.File(std::string("out.") + c.extension)).bytes == filled_by_drawing)
            << "the job's file";
        if (std::string(c.extension) == "bmp") {
            EXPECT_TRUE(DrawnOnImageMadeIn(paper, settings, 8) == filled_by_drawing) << "in bands of eight rows";
        }
    }
    ASSERT_EQ(Output(Settings("bmp", 24)).result, TImageOutputResult::Written);
    const TBmpResult bitmap = ReadBmpFile(temp.File("out.bmp"));
    EXPECT_EQ(bitmap.bitmap.GetPixel(190, 5), paper);
    EXPECT_EQ(bitmap.bitmap.GetPixel(150, 25), red);
    for (const char* extension : { "emf", "wmf" }) {
        SCOPED_TRACE(extension);
        EXPECT_EQ(PlayedMetafile(extension).GetPixel(190, 5), paper);
    }
}

// The drawing fills its background unless the canvas says it is of that
// colour already: a band canvas over a red image said to be white keeps
// its red where nothing is drawn; said to be of another colour, or of none,
// it is filled white.
TEST_F(ImageOutput, TheDrawingLeavesTheBackgroundOfACanvasMadeInItsColour)
{
    const struct {
        const char* what;
        std::optional<TColor> said;
        TColor background;
    } cases[] = {
        { "said to be white", white, red },
        { "said to be blue", blue, white },
        { "said nothing", std::nullopt, white },
    };
    const TJobViewLines no_lines { "", u8"", u8"", u8"", u8"", "" };
    TJobTimer timer;
    SetUpJobView(document, { 20, 15, width, height }, timer, no_lines);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(255, 0, 0));
        {
            TBandCanvas canvas(width, height, 0, image, c.said);
            document.GetElemListPtr().Draw(canvas, document);
            EXPECT_EQ(canvas.FilledWith(), std::nullopt) << "drawn on";
        }
        EXPECT_EQ(ColourOf(image.pixel(190, 5)), c.background);
        EXPECT_EQ(ColourOf(image.pixel(150, 25)), red) << "the line";
        EXPECT_EQ(ColourOf(image.pixel(150, 115)), blue) << "the solid";
    }
}

// The lines of a 1-bit output of a turned frame, in the order they come,
// the timings without their figures.
TEST_F(ImageOutput, TheLogTellsTheJobsSteps)
{
    Info().PrintAngle = std::numbers::pi / 2;
    std::ostringstream log;
    RedirectDebugLog(&log);
    EXPECT_EQ(Output(Settings("bmp", 1)).result, TImageOutputResult::Written);
    RedirectDebugLog(nullptr);
    std::vector<std::string> job_lines;
    std::istringstream lines(log.str());
    for (std::string line; std::getline(lines, line);) {
        const std::string utf8 = SjisToUtf8(line);
        if (utf8.starts_with("#output"))
            job_lines.push_back(utf8.substr(0, utf8.find("：")));
        else if (utf8.find("====") != std::string::npos || utf8.starts_with("PWidth") || utf8.starts_with("entry")
                 || utf8.starts_with("get") || utf8.starts_with("set") || utf8.find("Abort") != std::string::npos)
            job_lines.push_back(utf8);
    }
    EXPECT_EQ(job_lines,
              (std::vector<std::string> { "<==== pf1bit ====>", "#output ", "<==== OUTPUT! ====>",
                                          "PWidth=20.000 PHeight=15.000 Width=200 Height=150 Size=0.09", "#output0",
                                          "#outputangle ", "<==== pf1bit ====>", "entry= 2", "get0 00 00 00",
                                          "get1 ff ff ff", "set0 00 00 00", "set1 ff ff ff", "#output1", "#output2",
                                          "</==== OUTPUT! ====>" }));
}
