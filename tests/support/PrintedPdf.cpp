/*
 * Supports print tests that send a job to a CUPS queue that writes PDFs, and then read the PDF.
 * The queue and its output folder come from environment variables. LastCupsJobId marks the highest
 * job number before the test prints, and WaitForCupsJob polls the scheduler through ipptool until
 * a later job whose name ends as the test expects has ended. CollectCupsPdf then moves that job's
 * PDF to the test's path. The PDF is read by shell commands whose output is captured in a
 * temporary file: pdftocairo's SVG is parsed into straight segments in millimetres, pdftoppm gives
 * a grey picture, pdfinfo the title and pdftotext the text.
 */
#include "tests/support/PrintedPdf.h"

#include "tests/support/TempDir.h"
#include "tests/support/Wait.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <utility>

namespace {

// There are 72 points and 25.4 mm to an inch, so one point is about 0.3528 mm; a width of 595
// points gives about 209.9 mm.
constexpr double millimetres_per_point = 25.4 / 72;

// What the command writes on its standard output; nothing when it fails.
std::optional<std::string> CommandOutput(const std::string& command)
{
    const TempDir temp;
    const std::filesystem::path output = temp.File("output");
    // Any nonzero status from the shell, including a command it cannot find, yields nothing rather
    // than partial output.
    if (std::system((command + " > '" + output.string() + "'").c_str()) != 0)
        return std::nullopt;
    return ReadFileBytes(output);
}

constexpr auto cups_job_wait = std::chrono::seconds(ZUVIEW_CUPS_JOB_WAIT_SECONDS);
// With a 30-second allowance, this interval gives up to about 150 questions to the scheduler.
constexpr auto cups_poll = std::chrono::milliseconds(200);

// What the scheduler tells of jobs, through ipptool: IPP requests whose CSV
// answer is a head line, then a line a job with its number, state and name
// (in quotes when it holds a comma). The user's own jobs, ended ones too,
// by Get-Jobs; one job by its number by Get-Job-Attributes. Get-Jobs leaves
// out the name of a job that has ended, which the other still tells.
std::string JobRequest(const std::string& operation, const std::string& attributes)
{
    // $uri and $user are filled in by ipptool from the URI on its command line and from the user
    // running it; $job comes from the -d job= definition that AskForJobs passes. STATUS makes any
    // answer other than successful-ok a failure, and the three DISPLAY lines give the CSV columns
    // in the order that AskForJobs' pattern reads.
    return "{\n OPERATION " + operation
        + "\n GROUP operation-attributes-tag"
          "\n ATTR charset attributes-charset utf-8"
          "\n ATTR language attributes-natural-language en"
          "\n ATTR uri printer-uri $uri"
          "\n ATTR name requesting-user-name $user\n"
        + attributes
        + " ATTR keyword requested-attributes job-id,job-state,job-name"
          "\n STATUS successful-ok"
          "\n DISPLAY job-id\n DISPLAY job-state\n DISPLAY job-name\n}\n";
}

// which-jobs all, together with my-jobs true, lists only the requesting user's jobs, ended ones
// included.
const std::string users_jobs_request =
    JobRequest("Get-Jobs", " ATTR keyword which-jobs all\n ATTR boolean my-jobs true\n");
// Get-Jobs is sent with job=0, which its request never uses.
const std::string one_job_request = JobRequest("Get-Job-Attributes", " ATTR integer job-id $job\n");

struct TNamedJob {
    TCupsJob job;
    std::string name;
};

// Nothing when the scheduler does not answer.
std::optional<std::vector<TNamedJob>> AskForJobs(const TCupsPdfQueue& queue, const std::string& request,
                                                 int job_id = 0)
{
    const TempDir temp;
    const std::filesystem::path file = temp.Write("request.test", request);
    // -c asks for CSV output and -T 10 for a ten-second timeout; the queue's name goes into a
    // localhost IPP URI.
    const std::optional<std::string> answer = CommandOutput("ipptool -c -T 10 -d job=" + std::to_string(job_id)
                                                            + " 'ipp://localhost/printers/" + queue.queue + "' '"
                                                            + file.string() + "'");
    if (!answer)
        return std::nullopt;
    // A job line is digits, a lower-case state keyword such as "processing", then everything after
    // the second comma as the name, commas included. The head line does not start with digits, so
    // it is skipped.
    static const std::regex line(R"(^(\d+),([a-z-]+),(.*)$)");
    std::vector<TNamedJob> jobs;
    std::istringstream lines(*answer);
    for (std::string text; std::getline(lines, text);) {
        std::smatch found;
        if (!std::regex_match(text, found, line))
            continue;
        std::string name = found[3];
        // Only one surrounding pair of quotes is removed: "\"a,b\"" becomes "a,b", and the text
        // between the quotes is left as it is.
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
            name = name.substr(1, name.size() - 2);
        jobs.push_back({ { std::stoi(found[1]), found[2] }, name });
    }
    return jobs;
}

std::optional<TNamedJob> JobNumbered(const TCupsPdfQueue& queue, int id)
{
    const std::optional<std::vector<TNamedJob>> jobs = AskForJobs(queue, one_job_request, id);
    // No answer, no job line or several job lines all count as not found.
    if (!jobs || jobs->size() != 1)
        return std::nullopt;
    return jobs->front();
}

// The test's job among the user's jobs sent after the mark, looked at one
// by one for their names.
std::optional<TCupsJob> FindJob(const TCupsPdfQueue& queue, const TCupsJobOfTest& wanted)
{
    const std::optional<std::vector<TNamedJob>> jobs = AskForJobs(queue, users_jobs_request);
    if (!jobs)
        return std::nullopt;
    for (const TNamedJob& listed : *jobs) {
        // Jobs numbered at or below the mark were there before the test printed, so their names
        // are not asked for.
        if (listed.job.id <= wanted.after_id)
            continue;
        // Get-Jobs leaves out the names of ended jobs, so each candidate is asked for by its
        // number; the first, in listing order, whose name ends with name_end is taken.
        const std::optional<TNamedJob> named = JobNumbered(queue, listed.job.id);
        if (named && named->name.ends_with(wanted.name_end))
            return named->job;
    }
    return std::nullopt;
}

bool HasEnded(const TCupsJob& job)
{
    // These are the job states that do not change any more; any other state keeps the wait going.
    return job.state == "completed" || job.state == "canceled" || job.state == "aborted";
}

// The PDF of the folder whose name begins with `file_start` and "_".
std::optional<std::filesystem::path> FindJobFile(const std::filesystem::path& folder, const std::string& file_start)
{
    std::error_code error;
    // If the folder cannot be opened, the error is set, the loop runs no times and nothing is
    // returned.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // For file_start "job7", "job7_a.pdf" matches but "job70_a.pdf" does not, thanks to the
        // "_". Of several matches, the first in directory order is taken.
        if (name.starts_with(file_start + "_") && entry.path().extension() == ".pdf")
            return entry.path();
    }
    return std::nullopt;
}

bool MoveFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    // rename fails, for example, when the two paths lie on different file systems.
    std::filesystem::rename(from, to, error);
    if (!error)
        return true;
    // Across file systems: copied, then the queue's file goes.
    error.clear();
    // overwrite_existing lets a PDF already at `to` be replaced.
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        return false;
    std::filesystem::remove(from, error);
    return true;
}

using TMatrix = std::array<double, 6>;

// Reads transform="matrix(a b c d e f)" into six numbers in that order; without the attribute the
// identity is returned. Extra numbers are ignored and missing ones keep their identity value:
// "matrix(2 0 0 2)" gives {2,0,0,2,0,0}.
TMatrix PathMatrix(const std::string& element, const std::regex& number)
{
    static const std::regex matrix(R"re(transform="matrix\(([^)]*)\)")re");
    TMatrix m { 1, 0, 0, 1, 0, 0 };
    std::smatch transform;
    if (!std::regex_search(element, transform, matrix))
        return m;
    const std::string values = transform[1];
    std::size_t i = 0;
    for (auto n = std::sregex_iterator(values.begin(), values.end(), number);
         n != std::sregex_iterator() && i < m.size(); ++n)
        m[i++] = std::stod(n->str());
    return m;
}

bool IsUnfilled(const std::string& element)
{
    // A fill given as an attribute or inside a style both count; a path with neither is taken as
    // filled.
    return element.find("fill=\"none\"") != std::string::npos || element.find("fill:none") != std::string::npos;
}

// The pieces of one path's data ("M x y L x y C ... Z", absolute, as
// pdftocairo writes it), in millimetres.
void AddPathSegments(const std::string& data, const TMatrix& m, std::vector<TPaperSegment>& segments)
{
    // Commas and spaces match neither alternative, so they only separate the numbers.
    static const std::regex token(R"([MLCZmlcz]|[-+]?[0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)");
    const auto on_paper = [&](double x, double y) {
        // Applies x' = a x + c y + e and y' = b x + d y + f, then converts to millimetres: with
        // the identity matrix, point (72, 0) becomes (25.4, 0).
        return std::pair { (m[0] * x + m[2] * y + m[4]) * millimetres_per_point,
                           (m[1] * x + m[3] * y + m[5]) * millimetres_per_point };
    };
    char command = 'M';
    std::vector<double> numbers;
    std::pair<double, double> current {}, start {};
    const auto take_numbers = [&] {
        // A C carries two control points and an end point, six numbers, of which only the last
        // pair is kept, so a curve becomes one straight chord.
        const std::size_t per_point = command == 'C' ? 6 : 2;
        // Numbers gather until a whole point is present, so "L 10 20 30 40" yields two segments.
        if (numbers.size() < per_point)
            return;
        const auto end = on_paper(numbers[per_point - 2], numbers[per_point - 1]);
        // An M draws nothing; it sets where a later Z returns to.
        if (command == 'M')
            start = end;
        else
            segments.push_back({ current.first, current.second, end.first, end.second });
        current = end;
        numbers.clear();
        // Points after an M's first are lines.
        if (command == 'M')
            command = 'L';
    };
    for (auto at = std::sregex_iterator(data.begin(), data.end(), token); at != std::sregex_iterator(); ++at) {
        const std::string text = at->str();
        if (std::isalpha(static_cast<unsigned char>(text[0]))) {
            // Lower-case commands are handled as their upper-case ones.
            command = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
            // A new command drops the numbers left over from an incomplete point.
            numbers.clear();
            if (command == 'Z') {
                // Z adds a segment back to the subpath's start, even a zero-length one when the
                // current point is already there.
                segments.push_back({ current.first, current.second, start.first, start.second });
                current = start;
            }
            continue;
        }
        numbers.push_back(std::stod(text));
        take_numbers();
    }
}

} // namespace

std::optional<TCupsPdfQueue> CupsPdfQueueOfEnvironment()
{
    const char* queue = std::getenv("ZUVIEW_CUPS_PDF_QUEUE");
    const char* folder = std::getenv("ZUVIEW_CUPS_PDF_DIR");
    // Both variables must be set and non-empty; otherwise there is no queue for the tests.
    if (!queue || !folder || !*queue || !*folder)
        return std::nullopt;
    return TCupsPdfQueue { queue, folder };
}

std::optional<int> LastCupsJobId(const TCupsPdfQueue& queue)
{
    const std::optional<std::vector<TNamedJob>> jobs = AskForJobs(queue, users_jobs_request);
    if (!jobs)
        return std::nullopt;
    // Others' jobs are not listed, but a job of the user's is numbered
    // after them all the same.
    int last = 0;
    // If the user has no jobs listed, the mark is 0, so any job found later counts.
    for (const TNamedJob& listed : *jobs)
        last = std::max(last, listed.job.id);
    return last;
}

std::string TCupsJobWait::Told(const TCupsPdfQueue& queue) const
{
    // For example, for queue "pdf" and job 12 still processing: "job pdf-12 had not ended: it is
    // processing".
    if (!job)
        return "no job of this test came to the queue " + queue.queue;
    const std::string named = "job " + queue.queue + "-" + std::to_string(job->id);
    if (!ended)
        return named + " had not ended: it is " + job->state;
    return named + " ended " + job->state;
}

std::chrono::seconds CupsJobWait()
{
    return cups_job_wait;
}

TCupsJobWait WaitForCupsJob(const TCupsPdfQueue& queue, const TCupsJobOfTest& job, std::chrono::seconds allowed)
{
    TCupsJobWait wait;
    WaitUntil(
        [&] {
            // Found once by its name, the job is followed by its number.
            if (!wait.job) {
                wait.job = FindJob(queue, job);
            } else if (const std::optional<TNamedJob> seen = JobNumbered(queue, wait.job->id)) {
                wait.job = seen->job;
            }
            // ended is recomputed on each call, so the returned wait holds the state of the last
            // question.
            wait.ended = wait.job && HasEnded(*wait.job);
            return wait.ended;
        },
        allowed, cups_poll);
    return wait;
}

TCupsPdfCollection CollectCupsPdf(const TCupsPdfQueue& queue, const TCupsJobOfTest& job,
                                  const std::string& file_start, const std::filesystem::path& pdf,
                                  std::chrono::seconds allowed)
{
    const TCupsJobWait wait = WaitForCupsJob(queue, job, allowed);
    if (!wait.Completed())
        return { false, wait.Told(queue) };
    // The printer has written the file by the time its job completed.
    const std::optional<std::filesystem::path> file = FindJobFile(queue.folder, file_start);
    if (!file)
        return { false, wait.Told(queue) + ", but no PDF named " + file_start + "_... is in " + queue.folder.string() };
    if (!MoveFile(*file, pdf))
        return { false, wait.Told(queue) + ", but its PDF " + file->string() + " cannot be moved to " + pdf.string() };
    return { true, {} };
}

void TPaperBox::Add(double x, double y)
{
    // top takes the smallest y and bottom the largest, as y grows downward in the SVG's page.
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
}

TPaperBox BoxAround(const std::vector<TPaperSegment>& segments)
{
    // For segments (0,0)-(10,5) and (3,8)-(4,2), the box is left 0, right 10, top 0, bottom 8.
    TPaperBox box;
    for (const TPaperSegment& segment : segments) {
        box.Add(segment.x1, segment.y1);
        box.Add(segment.x2, segment.y2);
    }
    return box;
}

std::optional<std::string> PdfPageAsSvg(const std::filesystem::path& pdf)
{
    // Only page 1 is converted, and "-" sends the SVG to standard output for CommandOutput to
    // read.
    return CommandOutput("pdftocairo -svg -f 1 -l 1 '" + pdf.string() + "' -");
}

// pdftoppm's grey picture is a binary PGM: "P5", width, height and the
// largest grey (255), separated by white space, one more, then the bytes.
std::optional<TPaperPicture> PdfPageAsPicture(const std::filesystem::path& pdf, int page, int dpi)
{
    const std::string pages = " -f " + std::to_string(page) + " -l " + std::to_string(page);
    // -aa no and -aaVector no turn off smoothing of text and vector edges; with no output root
    // given, the PGM goes to standard output.
    const std::optional<std::string> pgm = CommandOutput("pdftoppm -gray -aa no -aaVector no -singlefile" + pages
                                                         + " -r " + std::to_string(dpi) + " '" + pdf.string() + "'");
    // The largest grey must be 255, so that each pixel is one byte; the single white-space
    // character after it belongs to the match, not to the pixels.
    static const std::regex header(R"(^P5\s+(\d+)\s+(\d+)\s+255\s)");
    std::smatch found;
    if (!pgm || !std::regex_search(*pgm, found, header))
        return std::nullopt;
    TPaperPicture picture { std::stoi(found[1]), std::stoi(found[2]), static_cast<double>(dpi),
                            pgm->substr(static_cast<std::size_t>(found.length(0))) };
    // A 2×3 picture must carry exactly 6 bytes after the header; any other count gives nothing.
    if (picture.greys.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
        return std::nullopt;
    return picture;
}

std::optional<std::string> PdfTitle(const std::filesystem::path& pdf)
{
    const std::optional<std::string> info = CommandOutput("pdfinfo '" + pdf.string() + "'");
    // multiline lets ^ and $ match at each line of pdfinfo's output; the title is the rest of the
    // line after "Title:" and its spaces.
    static const std::regex title(R"(^Title: +(.*)$)", std::regex::multiline);
    std::smatch found;
    if (!info || !std::regex_search(*info, found, title))
        return std::nullopt;
    return found[1].str();
}

std::optional<std::string> PdfText(const std::filesystem::path& pdf)
{
    // -enc UTF-8 sets the text's encoding, and "-" writes it to standard output.
    return CommandOutput("pdftotext -enc UTF-8 '" + pdf.string() + "' -");
}

std::vector<TPaperSegment> StrokedSegments(const std::string& svg)
{
    // Each <path ...> start tag is taken alone; its d and transform attributes are looked for
    // within that tag.
    static const std::regex path(R"(<path\b[^>]*>)");
    static const std::regex data(R"re(\bd="([^"]*)")re");
    static const std::regex number(R"([-+]?[0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)");
    std::vector<TPaperSegment> segments;
    for (auto at = std::sregex_iterator(svg.begin(), svg.end(), path); at != std::sregex_iterator(); ++at) {
        const std::string element = at->str();
        std::smatch found;
        if (!IsUnfilled(element) || !std::regex_search(element, found, data))
            continue;
        // Only a transform on the path tag itself is applied to its points.
        AddPathSegments(found[1], PathMatrix(element, number), segments);
    }
    return segments;
}
