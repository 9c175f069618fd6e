#pragma once

// Printed pages read back for measuring: the CUPS PDF queue the environment
// names (CI starts one), the PDF its printer writes for a job, and the
// stroked lines of a PDF page in millimetres of the paper, through the SVG
// that pdftocairo makes of it.

#include <chrono>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// A CUPS queue whose PDF printer writes each job as a PDF file into a
// folder, the file named after the job's title.
struct TCupsPdfQueue {
    std::string queue;
    std::filesystem::path folder;
};

// The queue of ZUVIEW_CUPS_PDF_QUEUE and ZUVIEW_CUPS_PDF_DIR, or nothing
// when either is not set.
std::optional<TCupsPdfQueue> CupsPdfQueueOfEnvironment();

// A job of the queue as the scheduler tells it: its number and its state
// ("pending", "pending-held", "processing", "processing-stopped",
// "canceled", "aborted" or "completed").
struct TCupsJob {
    int id = 0;
    std::string state;
};

// The number of the newest job the queue has had, 0 for none: a job sent
// later has a higher one. Nothing when the scheduler does not answer.
std::optional<int> LastCupsJobId(const TCupsPdfQueue& queue);

// The user's own job sent to the queue after job `after_id`, named
// (titled) with a name that ends with `name_end`.
struct TCupsJobOfTest {
    std::string name_end;
    int after_id = 0;
};

// How waiting for a job ended: the job as the scheduler last told it
// (none: no such job came), and whether it had ended by then, completed or
// failed (canceled, aborted).
struct TCupsJobWait {
    std::optional<TCupsJob> job;
    bool ended = false;
    bool Completed() const { return ended && job->state == "completed"; }
    // What the wait saw, for a failure message.
    std::string Told(const TCupsPdfQueue& queue) const;
};

// The time a test waits for its job to end, before the time factor
// (tests/support/Wait.h): jobs of others ahead of it in the queue are
// printed first.
std::chrono::seconds CupsJobWait();

// Waits until the scheduler says the job has ended, or `allowed` times the
// time factor passed (0: no waiting). Other jobs in the queue, ahead or
// behind, do not count.
TCupsJobWait WaitForCupsJob(const TCupsPdfQueue& queue, const TCupsJobOfTest& job,
                            std::chrono::seconds allowed = CupsJobWait());

// The PDF the queue's printer wrote for the job, moved to `pdf`, once the
// scheduler says the job completed. The printer names the file by the
// job's title, leaving out characters it does not take for file names
// ("$"), then "_" and more: `file_start` is the title as the file begins.
// Collected, or what went wrong: the job's state, or the missing file.
struct TCupsPdfCollection {
    bool collected = false;
    std::string failure;
};
TCupsPdfCollection CollectCupsPdf(const TCupsPdfQueue& queue, const TCupsJobOfTest& job,
                                  const std::string& file_start, const std::filesystem::path& pdf,
                                  std::chrono::seconds allowed = CupsJobWait());

// A line of the paper in millimetres from its top-left corner.
struct TPaperSegment {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
};

// The box around points of the paper, in millimetres from its top-left
// corner (y downwards).
struct TPaperBox {
    double left = std::numeric_limits<double>::max();
    double top = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    double bottom = std::numeric_limits<double>::lowest();

    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
    void Add(double x, double y);
};

TPaperBox BoxAround(const std::vector<TPaperSegment>& segments);

// The first page of the PDF as SVG (pdftocairo -svg); nothing when
// pdftocairo fails.
std::optional<std::string> PdfPageAsSvg(const std::filesystem::path& pdf);

// The document's title as pdfinfo tells it; nothing when pdfinfo fails or
// tells none.
std::optional<std::string> PdfTitle(const std::filesystem::path& pdf);

// The text of the PDF's pages as pdftotext reads it (UTF-8); nothing when
// pdftotext fails.
std::optional<std::string> PdfText(const std::filesystem::path& pdf);

// A page of a PDF as a viewer shows it: grey levels (0 black, 255
// white), one byte a pixel, rows from the top, at `dpi`, drawn without
// smoothing so that a hairline is a whole pixel.
struct TPaperPicture {
    int width = 0;
    int height = 0;
    double dpi = 0;
    std::string greys;

    int Grey(int x, int y) const
    {
        return static_cast<unsigned char>(greys[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)
                                                + static_cast<std::size_t>(x)]);
    }
};

// Page `page` (from 1); nothing when pdftoppm fails or writes no picture.
std::optional<TPaperPicture> PdfPageAsPicture(const std::filesystem::path& pdf, int page, int dpi);

// The straight pieces of the stroked (unfilled) paths of the SVG, each
// path's matrix applied. A curve counts as the line between its ends.
std::vector<TPaperSegment> StrokedSegments(const std::string& svg);
