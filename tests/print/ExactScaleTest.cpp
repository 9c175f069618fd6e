// Printing to scale, measured on paper: a 100 mm square printed through
// QPrinter's PDF output, the PDF turned into SVG by pdftocairo, and the
// square's drawn lines read back in millimetres of the paper; and what the
// paper shows of lines that run past its printable area, the PDF turned into
// a picture by pdftoppm. The PDFs are kept among the test artefacts.

#include "tests/support/PrintedPdf.h"
#include "tests/support/TempDir.h"

#include "document/ZhdData.h"
#include "elements/KLine.h"
#include "print/PrintJob.h"
#include "print/QtPrinterDevice.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <numbers>
#include <optional>
#include <string>

namespace {

// Where a print goes: QPrinter's own PDF output, or a CUPS PDF queue.
struct Route {
    std::optional<TCupsPdfQueue> cups;
    bool ThroughCups() const { return cups.has_value(); }
};

void AddLine(TZhdData& document, double x1, double y1, double x2, double y2, int group = 0)
{
    auto made = boost::make_shared<TKLine>();
    made->SetLine(TBPoint(x1, y1), TBPoint(x2, y2));
    made->SetPenColor(1);
    made->SetGLayer(static_cast<std::uint16_t>(group));
    document.GetElemListPtr().Append(made);
}

// A print read back: its PDF, and the printable area the printer gave it in
// millimetres of the paper from its top-left corner.
struct Printed {
    std::filesystem::path pdf;
    TPaperBox printable;
};

// Prints the document on A4 portrait, with margins of `margin_mm` all
// round when they are given, through the route. The PDF is kept among the
// test artefacts as `name`.
Printed PrintOnA4(TZhdData& document, const std::string& name, const Route& route,
                  std::optional<double> margin_mm = std::nullopt)
{
    const std::string kept_name = route.ThroughCups() ? "cups-" + name : name;
    Printed printed { TestArtefactPath("print/" + kept_name + ".pdf"), {} };
    std::filesystem::create_directories(printed.pdf.parent_path());
    std::unique_ptr<QPrinter> printer;
    // A title of its own per run, so that an earlier run's file is never
    // taken for this one's.
    const std::string title = "zuview-" + kept_name + "-" + std::to_string(::getpid());
    // The job is this test's: named by its title, sent after the last job
    // the queue has now.
    TCupsJobOfTest job { title, 0 };
    if (route.ThroughCups()) {
        const std::optional<int> last_job = LastCupsJobId(*route.cups);
        EXPECT_TRUE(last_job) << "the scheduler does not tell the queue's jobs " << route.cups->queue;
        job.after_id = last_job.value_or(0);
        printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(QString::fromStdString(route.cups->queue)),
                                             QPrinter::HighResolution);
        EXPECT_EQ(printer->printerName().toStdString(), route.cups->queue);
    } else {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(printed.pdf.string()));
    }
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    if (margin_mm) {
        const double m = *margin_mm;
        EXPECT_TRUE(printer->setPageMargins(QMarginsF(m, m, m, m), QPageLayout::Millimeter));
    }
    const QRectF area = printer->pageLayout().paintRect(QPageLayout::Millimeter);
    printed.printable.Add(area.left(), area.top());
    printed.printable.Add(area.right(), area.bottom());
    TQtPrinterDevice device(*printer);
    EXPECT_TRUE(device.BeginDoc(title));
    EXPECT_EQ(Continuation(document, device, WindowlessJobHost()), TPrintJobResult::Finished);
    EXPECT_TRUE(device.EndDoc());
    printer.reset();
    if (route.ThroughCups()) {
        const TCupsPdfCollection collected = CollectCupsPdf(*route.cups, job, title, printed.pdf);
        EXPECT_TRUE(collected.collected) << "no PDF: " << collected.failure;
    }
    return printed;
}

// A 100 mm square around the origin, printed with the frame on the origin
// at `scale`, turned by `degrees`, on A4 portrait; the square as the paper
// shows it.
TPaperBox PrintSquare(const std::string& name, double scale, double degrees, const Route& route = {})
{
    TZhdData document;
    AddLine(document, -50, -50, 50, -50);
    AddLine(document, 50, -50, 50, 50);
    AddLine(document, 50, 50, -50, 50);
    AddLine(document, -50, 50, -50, -50);
    TZhdZoomF area;
    area.SetScale(scale);
    document.GetHeadPtr().SetPrinterArea(area);
    document.GetInfoRegPtr().PrintAngle = degrees * std::numbers::pi / 180;

    const Printed printed = PrintOnA4(document, name, route);
    const std::optional<std::string> svg = PdfPageAsSvg(printed.pdf);
    EXPECT_TRUE(svg) << "pdftocairo cannot read " << printed.pdf;
    return svg ? BoxAround(StrokedSegments(*svg)) : TPaperBox {};
}

struct ScaleCase {
    const char* name;
    double scale;
    double degrees;
    double side;
};

const ScaleCase scale_cases[] = {
    { "square-100", 1.0, 0, 100 },
    { "square-50", 0.5, 0, 50 },
    { "square-100-turned-90", 1.0, 90, 100 },
};

void ExpectTrueScale(const Route& route)
{
    const TPaperBox upright = PrintSquare("square-reference", 1.0, 0, route);
    for (const ScaleCase& c : scale_cases) {
        SCOPED_TRACE(c.name);
        const TPaperBox box = PrintSquare(c.name, c.scale, c.degrees, route);
        EXPECT_NEAR(box.Width(), c.side, 0.1);
        EXPECT_NEAR(box.Height(), c.side, 0.1);
        // Centred where the upright square is: on the printable area's
        // centre.
        EXPECT_NEAR((box.left + box.right) / 2, (upright.left + upright.right) / 2, 0.1);
        EXPECT_NEAR((box.top + box.bottom) / 2, (upright.top + upright.bottom) / 2, 0.1);
    }
}

// How much of a printed page is inked: the box of its dark pixels and how
// many of them lie outside the printable area (a pixel the area's edge runs
// through may be inked), in millimetres of the paper.
struct Inked {
    TPaperBox box;
    int beyond_printable = 0;
};

Inked InkedOnPage(const Printed& printed, int page)
{
    constexpr int dpi = 72;
    const std::optional<TPaperPicture> paper = PdfPageAsPicture(printed.pdf, page, dpi);
    EXPECT_TRUE(paper) << "pdftoppm cannot read page " << page << " of " << printed.pdf;
    Inked inked;
    if (!paper)
        return inked;
    const double mm_per_pixel = 25.4 / dpi;
    const TPaperBox& area = printed.printable;
    for (int y = 0; y < paper->height; ++y) {
        for (int x = 0; x < paper->width; ++x) {
            if (paper->Grey(x, y) >= 128)
                continue;
            const double x_mm = (x + 0.5) * mm_per_pixel;
            const double y_mm = (y + 0.5) * mm_per_pixel;
            inked.box.Add(x_mm, y_mm);
            if (x_mm < area.left - mm_per_pixel || x_mm > area.right + mm_per_pixel
                || y_mm < area.top - mm_per_pixel || y_mm > area.bottom + mm_per_pixel)
                ++inked.beyond_printable;
        }
    }
    return inked;
}

// A grid of lines far longer than the paper, printed with margins of 20 mm
// on two pages (a page per group: the upright lines, then the level ones):
// each page shows its lines up to the printable area's edges and nothing in
// the margins, as a printer that cannot print there gives it.
void ExpectNothingBeyondThePrintableArea(const Route& route)
{
    TZhdData document;
    for (int at = -1000; at <= 1000; at += 25) {
        AddLine(document, at, -2000, at, 2000, 0);
        AddLine(document, -2000, at, 2000, at, 1);
    }
    document.GetInfoRegPtr().GroupContinuation = 1;
    const Printed printed = PrintOnA4(document, "grid-in-margins", route, 20.0);
    const TPaperBox& area = printed.printable;
    // A line runs to the edges it crosses; the lines are 25 mm apart.
    const double crossed = 1.0;
    const double spacing = 25.0;
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        const bool upright = page == 1;
        const Inked inked = InkedOnPage(printed, page);
        EXPECT_EQ(inked.beyond_printable, 0);
        EXPECT_NEAR(inked.box.left, area.left, upright ? spacing : crossed);
        EXPECT_NEAR(inked.box.right, area.right, upright ? spacing : crossed);
        EXPECT_NEAR(inked.box.top, area.top, upright ? crossed : spacing);
        EXPECT_NEAR(inked.box.bottom, area.bottom, upright ? crossed : spacing);
    }
}

} // namespace

TEST(ExactScale, ASquarePrintedToScaleMeasuresTrueOnPaper)
{
    ExpectTrueScale(Route {});
}

// The same through CUPS: CI starts a PDF queue (scripts/cups-pdf-queue.sh)
// and names it in the environment.
TEST(ExactScale, ASquarePrintedThroughCupsMeasuresTrueOnPaper)
{
    const std::optional<TCupsPdfQueue> queue = CupsPdfQueueOfEnvironment();
    if (!queue)
        GTEST_SKIP() << "no CUPS PDF queue named in ZUVIEW_CUPS_PDF_QUEUE";
    ExpectTrueScale(Route { queue });
}

TEST(PrintableArea, NothingIsPrintedInTheMargins)
{
    ExpectNothingBeyondThePrintableArea(Route {});
}

TEST(PrintableArea, NothingIsPrintedInTheMarginsThroughCups)
{
    const std::optional<TCupsPdfQueue> queue = CupsPdfQueueOfEnvironment();
    if (!queue)
        GTEST_SKIP() << "no CUPS PDF queue named in ZUVIEW_CUPS_PDF_QUEUE";
    ExpectNothingBeyondThePrintableArea(Route { queue });
}
