#include "print/PrintJob.h"

#include "print/JobView.h"

#include "document/GroupLayer.h"
#include "document/SjFormat.h"
#include "document/ZhdData.h"
#include "platform/Canvas.h"
#include "platform/ShiftJis.h"

#include <vector>

// The page loop. The page is the printer's printable area, taken as the
// paper; the view on it and the turn of a turned frame are JobView's.
//
// The pages are copies of the header, one per printable group or layer that
// holds elements, or the header alone; after the pages the header as it was
// is kept once more to put the screen back. Messages are pumped at the start
// of each page and, inside a page, by the element drawing; an abort ends the
// page in progress (the drawing stops after the element that saw it), and no
// later page starts. A printer that will not take a new page ends the job
// with its own result; the dialog tells the user and still ends the document.

namespace {

bool HasElements(const TZhdElemList& list, int group)
{
    return list.GetGroupElemCount(group) != 0 || list.GetGroupTextCount(group) != 0;
}

bool HasElements(const TZhdElemList& list, int group, int layer)
{
    return list.GetLayerElemCount(group, layer) != 0 || list.GetLayerTextCount(group, layer) != 0;
}

// One header per page, then the header as it was.
std::vector<TZhdHead> PageList(const TZhdData& document)
{
    const TInfoREG& info = document.GetInfoRegPtr();
    const TZhdHead& head = document.GetHeadPtr();
    const TZhdElemList& list = document.GetElemListPtr();
    std::vector<TZhdHead> pages;
    if (info.GroupContinuation != 0) {
        for (int g = 0; g < GroupsPerDrawing; ++g) {
            TZhdHead page = head;
            if (page.SelectGroupForPrint(g, info.GreyDisplayOnly) != 0 && HasElements(list, g))
                pages.push_back(std::move(page));
        }
    } else if (info.LayerContinuation != 0) {
        for (int g = 0; g < GroupsPerDrawing; ++g) {
            for (int l = 0; l < LayersPerGroup; ++l) {
                TZhdHead page = head;
                if (page.SelectLayerForPrint(g, l, info.GreyDisplayOnly) != 0 && HasElements(list, g, l))
                    pages.push_back(std::move(page));
            }
        }
    } else {
        pages.push_back(head);
    }
    pages.push_back(head);
    return pages;
}

constexpr TJobViewLines printer_lines { "<==== PRINTER! ====>", u8"#prt0：%.8f秒", u8"#prtangle ：%.8f秒",
                                        u8"#prt1：%.8f秒", u8"#prt2：%.8f秒", "</==== PRINTER! ====>" };

// The page is the printer's printable area, taken as the paper.
TJobOutputArea PrinterPage(const TPrintDevice& device)
{
    return { device.PageWidth() * (25.4 / device.DpiX()), device.PageHeight() * (25.4 / device.DpiY()),
             device.PageWidth(), device.PageHeight() };
}

void ShowPageOnScreen(const TPrintJobHost& host, const TZhdHead& head)
{
    if (host.displayed == nullptr)
        return;
    host.displayed->SetHead(head);
    host.displayed->RefreshLayerStates();
    host.redraw();
}

// Draws one page on the device's current page.
void DrawPage(TZhdData& document, TCanvas& canvas)
{
    TInfoREG& info = document.GetInfoRegPtr();
    std::vector<int> text_images;
    if (info.SpecialMemory == 0) {
        document.GetElemListPtr().DrawRasters(canvas, document, text_images);
        // Composited once: the following pages draw the colour images
        // plainly.
        info.ColorTransparent = 0;
    }
    document.GetElemListPtr().Draw(canvas, document);
    if (info.SpecialMemory == 0)
        document.GetElemListPtr().ClearTextImages(0, text_images);
}

TPrintJobResult PrintPages(TZhdData& document, TPrintDevice& device, const TPrintJobHost& host,
    const std::vector<TZhdHead>& pages)
{
    TInfoREG& info = document.GetInfoRegPtr();
    const bool per_page_screen = info.GroupContinuation != 0 || info.LayerContinuation != 0;
    for (std::size_t p = 0; p + 1 < pages.size(); ++p) {
        host.process_messages();
        info.ElementsDrawn = 0;
        info.ElementTotal = 0;
        if (p != 0 && !device.NewPage())
            return TPrintJobResult::PrinterFailed;
        document.SetHead(pages[p]);
        document.RefreshLayerStates();
        if (per_page_screen)
            ShowPageOnScreen(host, pages[p]);
        DrawPage(document, device.Canvas());
        ++info.PagesDone;
        if (info.AbortFlag != 0) {
            info.AbortFlag = 0;
            LogJobLine("Printing Abort!");
            return TPrintJobResult::Aborted;
        }
    }
    return TPrintJobResult::Finished;
}

} // namespace

TPrintJobHost WindowlessJobHost()
{
    TPrintJobHost host;
    host.redraw = [] {};
    host.caption = [] { return std::string(); };
    host.set_caption = [](const std::string&) {};
    host.process_messages = [] {};
    host.restore_focus = [] {};
    return host;
}

TPrintJobResult Continuation(TZhdData& document, TPrintDevice& device, const TPrintJobHost& host)
{
    TJobTimer timer;
    const std::string caption = host.caption();
    TInfoREG& info = document.GetInfoRegPtr();
    info.AbortFlag = 0;
    info.ElementsDrawn = 0;
    info.ElementTotal = 0;
    info.PagesDone = 0;
    info.PageTotal = 0;
    // A device without a page or a resolution has no paper to map onto.
    if (device.PageWidth() < 1 || device.PageHeight() < 1 || device.DpiX() < 1 || device.DpiY() < 1)
        return TPrintJobResult::PrinterFailed;

    const int line_width_display = SetUpJobView(document, PrinterPage(device), timer, printer_lines);

    const std::vector<TZhdHead> pages = PageList(document);
    info.PageTotal = static_cast<int>(pages.size()) - 1;
    host.set_caption(JobCaption(host.window_title, u8" - 印刷中... - ", host.drawing_path));

    const TPrintJobResult result = PrintPages(document, device, host, pages);

    if (host.displayed != nullptr) {
        host.displayed->SetHead(pages.back());
        host.displayed->RefreshLayerStates();
        if (info.GroupContinuation != 0 || info.LayerContinuation != 0)
            host.redraw();
    }
    host.set_caption(caption);
    EndJobView(document, line_width_display, timer, printer_lines);
    host.restore_focus();
    return result;
}

std::string CannotPrintMessage(const std::string& printer_name)
{
    return SjPrintf(u8"%s に印刷できません．", printer_name.c_str());
}
