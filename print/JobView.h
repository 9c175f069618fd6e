#pragma once

// What the print job and the image output share: the view that maps the
// print frame onto the output (the printer's page or the image), the turn
// that makes a turned frame upright, and their timing lines in the debug
// log.
//
// The frame's centre and scale are the header's printer area, its angle the
// view's print angle. The output's millimetres and pixels become the view's
// output area, so that one millimetre of the frame is one millimetre of
// output at 100 %. A turned frame is made upright by turning the copy's
// elements (and the view's centre) about the drawing's origin by the
// negated angle, once per job: the frame's content then stands upright
// around the frame's centre, and the output keeps its own orientation.

#include <chrono>
#include <string>

class TZhdData;

// The job's timing lines: seconds since the last one (or the start), after
// which the lap starts again.
class TJobTimer {
public:
    void LogLap(const char8_t* format);
    void LogTotal(const char8_t* format);

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lap_ = start_;
};

// A line of the debug log, when the log is on.
void LogJobLine(const std::string& line);

// The main window's caption while a job runs (Shift-JIS): the window title,
// what the job does and the drawing's path.
std::string JobCaption(const std::string& window_title, const char8_t* doing, const std::string& drawing_path);

// The output a job draws on.
struct TJobOutputArea {
    double width_mm = 0;
    double height_mm = 0;
    int pixel_width = 0;
    int pixel_height = 0;
};

// The log lines that name the job.
struct TJobViewLines {
    const char* begin;       // "<==== PRINTER! ====>"
    const char8_t* lap;      // "#prt0：%.8f秒"
    const char8_t* turn_lap; // "#prtangle ：%.8f秒"
    const char8_t* end_lap;  // "#prt1：%.8f秒"
    const char8_t* total;    // "#prt2：%.8f秒"
    const char* end;         // "</==== PRINTER! ====>"
};

// Sets the working copy up for a job on the area: output-job flag 1, line
// widths shown, the view on the frame, the elements turned; logs the
// opening lines. Returns the line-width display flag as it was.
int SetUpJobView(TZhdData& document, const TJobOutputArea& area, TJobTimer& timer, const TJobViewLines& lines);
// Logs the closing lines and puts the flags back.
void EndJobView(TZhdData& document, int line_width_display, TJobTimer& timer, const TJobViewLines& lines);
