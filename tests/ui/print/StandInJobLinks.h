#pragma once

// The progress dialog linked to stand-ins, as a test shows it without the
// main window: the drawings and the job's kind the test keeps, a drawing
// in a user's folder, a printer "office" whose documents begin and end, and
// `job` as both the print and the image output, with no output file.

#include "ui/print/PrintAbort.h"

#include <QString>

#include <functional>
#include <string>
#include <utility>

inline TPrintAbortLinks StandInJobLinks(TZhdData& displayed, TZhdData& working_copy, int& kind,
                                        std::function<TJobResult(TZhdData&)> job)
{
    TPrintAbortLinks links;
    links.Displayed = &displayed;
    links.WorkingCopy = &working_copy;
    links.JobKind = &kind;
    links.DrawingPath = [] { return std::string("/home/user/drawings/plan.zhd"); };
    links.PrintTitle = [] { return std::string("/home/user/drawings/$$$plan.zhd"); };
    links.Printer.Name = [] { return QStringLiteral("office"); };
    links.Printer.Port = [] { return QStringLiteral("ipp://printhost/office"); };
    links.Printer.BeginDocument = [](const QString&) { return true; };
    links.Printer.EndDocument = [] { return true; };
    links.Print = job;
    links.Output = std::move(job);
    links.OutputFileName = [] { return QString(); };
    return links;
}
