// A QPrinter as the job's device: its page and resolution, a printer that
// cannot start its document answering so at every step, each page getting
// what was drawn on it, and the job's pages deflated at zlib's fastest level
// while every other deflate keeps zlib's default.

#include "print/QtPrinterDevice.h"

#include "tests/support/PrintedPdf.h"
#include "tests/support/TempDir.h"

#include "platform/Canvas.h"

#include <QPrinter>
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>

namespace {

// The second byte of a zlib stream's header: its level, 0x01 for the
// fastest, 0x9C for the default.
constexpr unsigned char fastest_level = 0x01;
constexpr unsigned char default_level = 0x9C;
// Where the program answers zlib's deflateInit_ (against a shared zlib).
constexpr unsigned char page_level = ZUVIEW_FAST_PAGE_DEFLATE ? fastest_level : default_level;

// The bytes through zlib's compress, or through compress2 at a level.
std::string Compressed(const std::string& bytes, std::optional<int> level = std::nullopt)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string packed(size, '\0');
    auto* to = reinterpret_cast<Bytef*>(packed.data());
    const auto* from = reinterpret_cast<const Bytef*>(bytes.data());
    const int status = level ? compress2(to, &size, from, static_cast<uLong>(bytes.size()), *level)
                             : compress(to, &size, from, static_cast<uLong>(bytes.size()));
    EXPECT_EQ(status, Z_OK);
    packed.resize(size);
    return packed;
}

std::string SomeText()
{
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "line " + std::to_string(i * 7919 % 1000) + " to " + std::to_string(i) + "\n";
    return text;
}

// The first bytes of the stream of the first page's content, as the PDF
// holds it: "/Contents n 0 R" in the page, then object n's stream.
std::string PageContentStreamStart(const std::string& pdf)
{
    std::smatch contents;
    if (!std::regex_search(pdf, contents, std::regex("/Contents (\\d+) 0 R")))
        return {};
    const std::size_t object = pdf.find("\n" + contents[1].str() + " 0 obj");
    const std::size_t stream = pdf.find("stream", object);
    if (object == std::string::npos || stream == std::string::npos)
        return {};
    std::size_t start = stream + 6;
    while (start < pdf.size() && (pdf[start] == '\r' || pdf[start] == '\n'))
        ++start;
    return pdf.substr(start, 2);
}

} // namespace

TEST(QtPrinterDevice, APrinterThatCannotStartRefusesEveryStep)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName("/nonexistent-folder/out.pdf");
    TQtPrinterDevice device(printer);
    EXPECT_EQ(device.Name(), "/nonexistent-folder/out.pdf");
    EXPECT_FALSE(device.BeginDoc("plan"));
    EXPECT_FALSE(device.Printing());
    EXPECT_FALSE(device.NewPage());
    EXPECT_FALSE(device.EndDoc());
    EXPECT_EQ(device.Canvas().GetPixel(0, 0), NoColor) << "drawing outside a document is harmless";
}

TEST(QtPrinterDevice, ThePageIsThePrintableAreaAtThePrintersResolution)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((std::filesystem::temp_directory_path() / "device.pdf").string()));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    TQtPrinterDevice device(printer);
    EXPECT_EQ(device.DpiX(), 1200);
    EXPECT_EQ(device.DpiY(), 1200);
    ASSERT_TRUE(device.BeginDoc("plan"));
    EXPECT_TRUE(device.Printing());
    // A4 less 10 mm each side, 190 x 277 mm, at 1200 dpi (Qt keeps the
    // paper in whole points).
    EXPECT_NEAR(device.PageWidth() * 25.4 / 1200, 190.0, 0.5);
    EXPECT_NEAR(device.PageHeight() * 25.4 / 1200, 277.0, 0.5);
    EXPECT_EQ(device.Canvas().Width(), device.PageWidth());
    EXPECT_TRUE(device.NewPage());
    EXPECT_TRUE(device.EndDoc());
    EXPECT_FALSE(device.Printing());
}

// The canvas keeps strokes to draw them together: a line drawn on the first
// page is on the first page, not on the one after it.
TEST(QtPrinterDevice, APagesStrokesEndWithThePage)
{
    const TempDir temp;
    const std::filesystem::path pdf = temp.File("pages.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    TQtPrinterDevice device(printer);
    ASSERT_TRUE(device.BeginDoc("plan"));
    device.Canvas().SetPen(TPen { PackColor(0, 0, 0), 2, TPenStyle::Solid, TPenMode::Copy });
    device.Canvas().MoveTo(100, 100);
    device.Canvas().LineTo(2000, 100);
    ASSERT_TRUE(device.NewPage());
    ASSERT_TRUE(device.EndDoc());
    const std::optional<std::string> svg = PdfPageAsSvg(pdf);
    ASSERT_TRUE(svg) << "pdftocairo cannot read " << pdf;
    EXPECT_EQ(StrokedSegments(*svg).size(), 1U);
}

// zlib's compress asks for the default level: outside a job it gets zlib's
// own default output, inside one the program's pages and everything else
// deflate at the fastest level, and after it the default again. The page's
// content stream says its level in its zlib header.
TEST(QtPrinterDevice, OnlyThePrintJobsPagesDeflateAtTheFastestLevel)
{
    const std::string text = SomeText();
    const std::string zlib_default = Compressed(text, 6);
    ASSERT_EQ(static_cast<unsigned char>(zlib_default[1]), default_level);
    EXPECT_EQ(Compressed(text), zlib_default) << "before the job";

    const TempDir temp;
    const std::filesystem::path pdf = temp.File("page.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    TQtPrinterDevice device(printer);
    ASSERT_TRUE(device.BeginDoc("plan"));
    EXPECT_EQ(static_cast<unsigned char>(Compressed(text)[1]), page_level) << "during the job";
    device.Canvas().SetPen(TPen { PackColor(0, 0, 0), 2, TPenStyle::Solid, TPenMode::Copy });
    for (int i = 0; i < 100; ++i) {
        device.Canvas().MoveTo(100, 100 + 20 * i);
        device.Canvas().LineTo(2000, 100 + 30 * i);
    }
    ASSERT_TRUE(device.EndDoc());
    EXPECT_EQ(Compressed(text), zlib_default) << "after the job";

    const std::string header = PageContentStreamStart(ReadFileBytes(pdf));
    ASSERT_EQ(header.size(), 2U) << "no page content stream in " << pdf;
    EXPECT_EQ(static_cast<unsigned char>(header[0]), 0x78) << "a zlib stream with a 32 KB window";
    EXPECT_EQ(static_cast<unsigned char>(header[1]), page_level);

    // A device that could not start its document leaves the level alone.
    QPrinter refused(QPrinter::HighResolution);
    refused.setOutputFormat(QPrinter::PdfFormat);
    refused.setOutputFileName("/nonexistent-folder/out.pdf");
    TQtPrinterDevice refusing(refused);
    EXPECT_FALSE(refusing.BeginDoc("plan"));
    EXPECT_EQ(Compressed(text), zlib_default) << "after a refused job";
}
