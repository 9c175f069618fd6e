/*
 * Sets the working copy up for an output job and puts it back after. SetUpJobView marks the job,
 * sets line width display to 1, aims the view at the printer area at the output size, and turns
 * every element by the print angle. It returns the line width display it replaced. EndJobView,
 * given that value after drawing, restores it and clears the mark, but leaves the elements turned.
 * Each log line is written only while the debug log is on.
 */
#include "print/JobView.h"

#include "core/BPoint.h"
#include "core/DebugLog.h"
#include "document/SjFormat.h"
#include "document/ZhdData.h"
#include "elements/ZhdElem.h"
#include "platform/ShiftJis.h"
#include "platform/Tick.h"

namespace {

void SetUpView(TInfoREG& info, const TZhdHead& head, const TJobOutputArea& area)
{
    const TZhdZoom frame(head.GetPrinterArea());
    info.SetScreenWidthMM(area.width_mm);
    info.SetScreenHeightMM(area.height_mm);
    info.SetPixelWidth(area.pixel_width);
    info.SetPixelHeight(area.pixel_height);
    info.SetViewKeepPrevious(frame);
    // The view's corner is turned by the same negated print angle that TurnElements gives the
    // elements.
    if (info.PrintAngle != 0) {
        TZhdZoom view = info.GetView();
        TBPoint turned;
        RotatePoint(view, TAngle(-info.PrintAngle), turned);
        view.SetXY(turned.GetX(), turned.GetY());
        info.SetViewKeepPrevious(view);
    }
}

void TurnElements(TZhdData& document, double angle)
{
    TZhdElemList& list = document.GetElemListPtr();
    // Each element turns about (0,0) at scale 1; EndJobView does not turn them back.
    for (auto at = list.Begin(); at != list.End(); ++at)
        (*at)->Transform(document, 0, 0, TAngle(-angle), 1, 1);
}

} // namespace

void TJobTimer::LogLap(const char8_t* format)
{
    LogJobLine(SjPrintf(format, SecondsSince(lap_)));
    // Restarting the lap here makes each lap line time only the stage since the previous lap.
    lap_ = Clock::now();
}

void TJobTimer::LogTotal(const char8_t* format)
{
    LogJobLine(SjPrintf(format, SecondsSince(start_)));
}

void LogJobLine(const std::string& line)
{
    if (DebugLogEnabled())
        WriteDebugLog(line);
}

std::string JobCaption(const std::string& window_title, const char8_t* doing, const std::string& drawing_path)
{
    std::string caption = window_title;
    caption += sj(doing);
    caption += drawing_path;
    return caption;
}

int SetUpJobView(TZhdData& document, const TJobOutputArea& area, TJobTimer& timer, const TJobViewLines& lines)
{
    TInfoREG& info = document.GetInfoRegPtr();
    info.OutputJob = 1;
    // Returned so that EndJobView can restore it; it stays 1 for the whole job.
    const int line_width_display = info.LineWidthDisplay;
    info.LineWidthDisplay = 1;
    SetUpView(info, document.GetHeadPtr(), area);
    LogJobLine(lines.begin);
    const double width = info.GetPixelWidth();
    const double height = info.GetPixelHeight();
    // Size is megabytes at 3 bytes a pixel: 2000 by 1000 pixels gives 6000000 / 1048576 ≈ 5.72.
    LogJobLine(StringPrintf("PWidth=%.3f PHeight=%.3f Width=%.0f Height=%.0f Size=%.2f", info.GetScreenWidthMM(),
        info.GetScreenHeightMM(), width, height, width * height * 3 / 1024 / 1024));
    timer.LogLap(lines.lap);
    if (info.PrintAngle != 0) {
        TurnElements(document, info.PrintAngle);
        timer.LogLap(lines.turn_lap);
    }
    return line_width_display;
}

void EndJobView(TZhdData& document, int line_width_display, TJobTimer& timer, const TJobViewLines& lines)
{
    timer.LogLap(lines.end_lap);
    timer.LogTotal(lines.total);
    LogJobLine(lines.end);
    TInfoREG& info = document.GetInfoRegPtr();
    info.LineWidthDisplay = line_width_display;
    info.OutputJob = 0;
}
